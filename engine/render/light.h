#pragma once

#include "ecs/world.h"
#include "math/transform.h"
#include "render/color.h"
#include "render/visibility.h"

#include <cstdint>

namespace engine {

// How a directional light's shadow maps divide the view: `cascade_count` slices (the renderer
// uses at most 4) up to `maximum_distance` from the camera, split by a blend of logarithmic and
// uniform spacing.
struct CascadeShadowConfig {
    std::uint32_t cascade_count = 4;
    float minimum_distance = 0.1f;
    float maximum_distance = 100.0f;
    float split_lambda = 0.75f;  // 1 = logarithmic, 0 = uniform
    float overlap = 0.2f;        // blend band between cascades, as a fraction of a slice
    std::uint32_t resolution = 2048;
};

// Light from infinitely far away, shining along the entity's forward axis.
struct DirectionalLight {
    LinearRgba color = LinearRgba::white();
    float illuminance = 10000.0f;  // lux
    bool shadows_enabled = false;
    // Receivers are moved towards the light by this many world units before the depth test...
    float shadow_depth_bias = 0.02f;
    // ...and along their normal by this many shadow-map texels.
    float shadow_normal_bias = 1.8f;
    using required_components = Requires<CascadeShadowConfig, Transform, Visibility>;
};

// Light that reaches every surface from every direction, as a luminance in cd/m^2.
struct AmbientLight {
    LinearRgba color = LinearRgba::white();
    float brightness = 80.0f;
};

}  // namespace engine
