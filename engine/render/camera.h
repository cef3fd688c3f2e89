#pragma once

#include "ecs/world.h"
#include "math/transform.h"
#include "render/color.h"
#include "render/visibility.h"

#include <cstdint>
#include <numbers>

namespace engine {

enum class ClearColorKind : std::uint8_t { Default, Custom, None };

struct ClearColorConfig {
    ClearColorKind kind = ClearColorKind::Default;
    LinearRgba color;  // for Custom

    static constexpr ClearColorConfig custom(LinearRgba color) { return {ClearColorKind::Custom, color}; }
};

// Settings every camera has. A camera draws into the whole of the primary window.
struct Camera {
    // Render into a high-dynamic-range target before post-processing and tone mapping.
    bool hdr = false;
    ClearColorConfig clear_color;
    bool is_active = true;
    // Of several active cameras, the one with the lowest order is drawn.
    std::int32_t order = 0;
};

struct PerspectiveProjection {
    float fov_y = std::numbers::pi_v<float> / 4.0f;  // vertical field of view, radians
    float near = 0.1f;
    float far = 1000.0f;
};

// Camera exposure as EV at ISO 100; the renderer scales light by 1 / (1.2 * 2^ev100).
struct Exposure {
    float ev100 = 9.7f;
};

// The display transform from HDR to the screen. The first value is the default.
enum class Tonemapping : std::uint8_t {
    // A neutral, hue-stable transform that desaturates towards white as values rise.
    TonyMcMapface,
    None,
};

struct Msaa {
    std::uint8_t samples = 4;
};

// Colour grading; the framework applies only the identity grade.
struct ColorGrading {};

// Marks a camera of the 3D renderer and brings the settings it needs.
struct Camera3d {
    using required_components =
        Requires<Camera, PerspectiveProjection, Exposure, Tonemapping, Msaa, ColorGrading, Transform, Visibility>;
};

}  // namespace engine
