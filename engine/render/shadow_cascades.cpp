#include "render/shadow_cascades.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

std::vector<float> cascade_split_depths(const CascadeShadowConfig& config) {
    std::vector<float> splits;
    const float n = config.minimum_distance;
    const float f = config.maximum_distance;
    for (std::uint32_t i = 1; i <= config.cascade_count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(config.cascade_count);
        const float logarithmic = n * std::pow(f / n, t);
        const float uniform = n + (f - n) * t;
        splits.push_back(config.split_lambda * logarithmic + (1.0f - config.split_lambda) * uniform);
    }
    splits.back() = f;
    return splits;
}

namespace {

// World to light space: a rotation only, so snapping in light space is stable under any camera
// motion. The light looks along -Z.
glm::mat4 light_rotation(glm::vec3 direction) {
    const glm::vec3 forward = glm::normalize(direction);
    const glm::vec3 up_hint = std::abs(forward.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 right = glm::normalize(glm::cross(forward, up_hint));
    const glm::vec3 up = glm::cross(right, forward);
    glm::mat4 m(1.0f);
    m[0][0] = right.x;
    m[1][0] = right.y;
    m[2][0] = right.z;
    m[0][1] = up.x;
    m[1][1] = up.y;
    m[2][1] = up.z;
    m[0][2] = -forward.x;
    m[1][2] = -forward.y;
    m[2][2] = -forward.z;
    return m;
}

// Centre distance along the view axis and radius of the smallest sphere through the corners
// of the slice [n, f] of a frustum whose corner rays leave the axis with slope k.
void slice_sphere(float n, float f, float k, float& center_depth, float& radius) {
    const float k2 = k * k;
    center_depth = std::min(0.5f * (f + n) * (1.0f + k2), f);
    const float dz = f - center_depth;
    radius = std::sqrt(dz * dz + f * f * k2);
    // Quantise so that rounding differences never change the map's scale from frame to frame.
    radius = std::ceil(radius * 16.0f) / 16.0f;
}

}  // namespace

std::vector<ShadowCascade> fit_shadow_cascades(const RenderDirectionalLight& light, const RenderCamera& camera,
                                               float aspect, const std::vector<BoundingSphere>& casters) {
    const CascadeShadowConfig& config = light.cascades;
    const std::vector<float> splits = cascade_split_depths(config);
    const glm::mat4 to_light = light_rotation(light.direction);
    const glm::vec3 view_forward = camera.transform.forward();
    const glm::vec3 eye = camera.transform.translation;
    const float k = std::tan(camera.projection.fov_y * 0.5f) * std::sqrt(1.0f + aspect * aspect);

    float caster_top = -INFINITY;  // the light-space z nearest the light over all casters
    for (const BoundingSphere& s : casters) caster_top = std::max(caster_top, (to_light * glm::vec4(s.center, 1.0f)).z + s.radius);

    std::vector<ShadowCascade> cascades;
    float previous_split = config.minimum_distance;
    for (std::size_t i = 0; i < splits.size(); ++i) {
        ShadowCascade cascade;
        // The blend band at the end of the previous slice is drawn from this cascade too.
        const float band = i == 0 ? 0.0f : config.overlap * (previous_split - (i == 1 ? config.minimum_distance : splits[i - 2]));
        cascade.near_depth = previous_split - band;
        cascade.far_depth = splits[i];
        float center_depth = 0.0f;
        float radius = 0.0f;
        slice_sphere(cascade.near_depth, cascade.far_depth, k, center_depth, radius);
        const glm::vec3 center = glm::vec3(to_light * glm::vec4(eye + view_forward * center_depth, 1.0f));
        const auto resolution = static_cast<float>(config.resolution);
        cascade.texel_world_size = 2.0f * radius / resolution;
        const float snapped_x = std::floor(center.x / cascade.texel_world_size) * cascade.texel_world_size;
        const float snapped_y = std::floor(center.y / cascade.texel_world_size) * cascade.texel_world_size;

        bool has_caster = false;
        bool has_receiver = false;
        for (const BoundingSphere& s : casters) {
            const glm::vec3 c = glm::vec3(to_light * glm::vec4(s.center, 1.0f));
            if (std::abs(c.x - snapped_x) <= radius + s.radius && std::abs(c.y - snapped_y) <= radius + s.radius &&
                c.z - s.radius <= center.z + radius) {
                has_caster = true;
            }
            const float depth = glm::dot(s.center - eye, view_forward);
            if (depth + s.radius >= cascade.near_depth && depth - s.radius <= cascade.far_depth) has_receiver = true;
        }
        cascade.used = has_caster && has_receiver;

        const float top = std::max(center.z + radius, caster_top);
        const float bottom = center.z - radius;
        // glm::ortho takes distances along -Z: near = -top, far = -bottom.
        const glm::mat4 projection =
            glm::ortho(snapped_x - radius, snapped_x + radius, snapped_y - radius, snapped_y + radius, -top, -bottom);
        cascade.light_view = to_light;
        cascade.projection = projection;
        cascade.world_to_clip = projection * to_light;
        cascades.push_back(cascade);
        previous_split = splits[i];
    }
    return cascades;
}

}  // namespace engine
