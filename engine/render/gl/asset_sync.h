#pragma once

#include "ecs/world.h"
#include "render/gl/renderer.h"

namespace engine::gl {

// Drains the mesh and material stores' change records: added and modified assets are prepared
// (again), removed ones are dropped from the renderer.
void sync_render_assets(World& world, Renderer& renderer);

}  // namespace engine::gl
