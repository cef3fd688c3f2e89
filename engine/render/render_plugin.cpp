/*
 * Adds one system at Schedule::Last that owns the renderer and scene extractor through state
 * shared with its lambda. Each frame it builds the renderer if needed, syncs asset changes, then
 * renders the extracted scene into the window or clears it. The system parameter declares reads of
 * every component and resource the extractor touches and writes to the mesh and material stores
 * that the sync modifies.
 */
#include "render/render_plugin.h"

#include "app/system_param.h"
#include "asset/assets.h"
#include "render/gl/asset_sync.h"
#include "render/gl/renderer.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/post_effects.h"
#include "render/scene_extractor.h"
#include "window/surface.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine {

namespace {

// The render system's view of the world: it reads the scene's records and drains the asset
// stores' change records.
struct RenderWorld {
    World* world;
};

struct RenderState {
    std::unique_ptr<gl::Renderer> renderer;
    SceneExtractor extractor;
};

void render_frame(RenderState& state, World& world) {
    // Built only on the first frame, once a context is current, and kept afterwards.
    if (!state.renderer) {
        gl::RendererBuild build = gl::Renderer::create();
        if (!build.renderer) {
            // Prints the first line of the error after the prefix and any remaining lines below
            // it.
            const std::size_t line_end = build.error.find('\n');
            std::fprintf(stderr, "error: cannot start the renderer: %s\n", build.error.substr(0, line_end).c_str());
            if (line_end != std::string::npos) std::fprintf(stderr, "%s\n", build.error.substr(line_end + 1).c_str());
            // A start-up failure, like a missing display: the run cannot begin, so no exit value.
            std::exit(EXIT_FAILURE);
        }
        state.renderer = std::move(build.renderer);
    }
    // Runs before the surface check, so asset changes are consumed even while the surface has zero
    // size.
    gl::sync_render_assets(world, *state.renderer);

    const SurfaceSize* surface = world.find_resource<SurfaceSize>();
    // A zero-sized surface skips drawing and also keeps the aspect division below from dividing by
    // zero.
    if (!surface || surface->width == 0 || surface->height == 0) return;
    // 1920x1080 gives 1.777...
    const float aspect = static_cast<float>(surface->width) / static_cast<float>(surface->height);
    const gl::OutputTarget window{0, {surface->width, surface->height}};
    // Skipped frames do not call extract, so its previous-frame matrices stay those of the last
    // drawn frame.
    if (const std::optional<RenderScene> scene = state.extractor.extract(world, aspect)) {
        state.renderer->render(*scene, window);
    } else {
        state.renderer->clear(window);  // no camera: black, not whatever the buffer held
    }
}

}  // namespace

template <>
struct SystemParam<RenderWorld> {
    struct State {};
    static State init(World&) { return {}; }
    // Lists every component and resource the extractor and renderer read.
    static void declare(Access& access) {
        for (const TypeKey key :
             {component_key<Camera3d>(), component_key<Camera>(), component_key<PerspectiveProjection>(),
              component_key<Exposure>(), component_key<Tonemapping>(), component_key<Msaa>(),
              component_key<Transform>(), component_key<Visibility>(), component_key<Bloom>(),
              component_key<MotionBlur>(), component_key<ChromaticAberration>(), component_key<DebandDither>(),
              component_key<Mesh3d>(), component_key<MeshMaterial3d>(), component_key<DirectionalLight>(),
              component_key<CascadeShadowConfig>(), resource_key<AmbientLight>(), resource_key<SurfaceSize>()}) {
            access.read(key);
        }
        access.write(resource_key<Assets<Mesh>>());
        access.write(resource_key<Assets<StandardMaterial>>());
    }
    static std::optional<RenderWorld> fetch(World& world, State&) { return RenderWorld{&world}; }
};

void RenderPlugin::build(App& app) {
    // The lambda holds a shared_ptr copy, keeping the renderer and extractor alive as long as the
    // system exists.
    auto state = std::make_shared<RenderState>();
    app.add_system(Schedule::Last, [state](RenderWorld view) { render_frame(*state, *view.world); });
}

}  // namespace engine
