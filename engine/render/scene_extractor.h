#pragma once

#include "ecs/entity.h"
#include "ecs/world.h"
#include "render/render_scene.h"

#include <map>
#include <optional>

namespace engine {

// Copies what the renderer needs out of the world, once per frame, and remembers each drawn
// entity's model matrix and the camera's view-projection for the next frame's motion vectors.
class SceneExtractor {
public:
    // The scene of the active 3D camera with the lowest order, or nothing without one.
    // `aspect` (width / height of the target) completes the camera's projection.
    std::optional<RenderScene> extract(World& world, float aspect);

private:
    std::map<Entity, glm::mat4> previous_models_;
    std::optional<glm::mat4> previous_view_projection_;
};

// The camera's view-projection matrix for a target of the given aspect ratio.
glm::mat4 view_projection(const RenderCamera& camera, float aspect);

}  // namespace engine
