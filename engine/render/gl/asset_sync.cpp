/*
 * Mirrors the mesh and material stores' change events into the renderer, one store after the
 * other, uploading or dropping by asset id.
 */
#include "render/gl/asset_sync.h"

#include "asset/assets.h"
#include "render/material.h"
#include "render/mesh.h"

#include <type_traits>

namespace engine::gl {

namespace {

template <class T>
void sync(World& world, Renderer& renderer) {
    auto* assets = world.find_resource<Assets<T>>();
    // A world without this store has nothing to sync.
    if (!assets) return;
    for (const AssetEvent<T>& event : assets->drain_events()) {
        // A non-removal event whose asset is no longer in the store is also treated as a removal.
        const T* asset = event.kind == AssetEventKind::Removed ? nullptr : assets->get(event.id);
        // Only Mesh takes the mesh calls; every other T goes to the material calls.
        if constexpr (std::is_same_v<T, Mesh>) {
            if (asset) renderer.prepare_mesh(event.id, *asset);
            else renderer.remove_mesh(event.id);
        } else {
            if (asset) renderer.prepare_material(event.id, *asset);
            else renderer.remove_material(event.id);
        }
    }
}

}  // namespace

void sync_render_assets(World& world, Renderer& renderer) {
    sync<Mesh>(world, renderer);
    sync<StandardMaterial>(world, renderer);
}

}  // namespace engine::gl
