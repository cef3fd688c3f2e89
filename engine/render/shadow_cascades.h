#pragma once

#include "render/render_scene.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

// A sphere that bounds something drawn, in world space.
struct BoundingSphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

// One slice of the view frustum and the orthographic light view that covers it.
struct ShadowCascade {
    float near_depth = 0.0f;  // view depth where the slice starts (its blend band included)
    float far_depth = 0.0f;   // and ends
    glm::mat4 world_to_clip{1.0f};  // projection * light_view
    glm::mat4 light_view{1.0f};     // world to light space: a rotation, the same for every cascade
    glm::mat4 projection{1.0f};     // orthographic, light space to clip space
    float texel_world_size = 0.0f;  // world size of one shadow-map texel
    // Something is drawn into the map and something is drawn within the slice; a cascade
    // lacking either is neither rendered nor sampled.
    bool used = false;
};

// View depths where cascade i ends: a blend of logarithmic and uniform spacing.
std::vector<float> cascade_split_depths(const CascadeShadowConfig& config);

// Fits each cascade with a sphere around its frustum slice, whose size does not depend on the
// camera's orientation, and snaps the light view to whole texels so that shadow edges stay put
// while the camera turns. The light view reaches towards the light far enough to take in every
// caster. `casters` are the bounds of everything that casts and receives shadows.
std::vector<ShadowCascade> fit_shadow_cascades(const RenderDirectionalLight& light, const RenderCamera& camera,
                                               float aspect, const std::vector<BoundingSphere>& casters);

}  // namespace engine
