#pragma once

#include "ecs/world.h"
#include "math/transform.h"
#include "render/color.h"
#include "render/visibility.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <numbers>
#include <optional>

namespace engine {

// Part of the render target to draw into, in physical pixels from the top-left corner.
struct Viewport {
    glm::uvec2 position{0};
    glm::uvec2 size{0};
};

enum class ClearColorKind : std::uint8_t { Default, Custom, None };

struct ClearColorConfig {
    ClearColorKind kind = ClearColorKind::Default;
    LinearRgba color;  // for Custom

    static constexpr ClearColorConfig custom(LinearRgba color) { return {ClearColorKind::Custom, color}; }
};

// Where a camera draws: the primary window is the only target the framework offers.
enum class RenderTarget : std::uint8_t { PrimaryWindow };

// Settings every camera has.
struct Camera {
    // Render into a high-dynamic-range target before post-processing and tone mapping.
    bool hdr = false;
    ClearColorConfig clear_color;
    bool is_active = true;
    // Cameras with a higher order draw later, over those with a lower one.
    std::int32_t order = 0;
    std::optional<Viewport> viewport;
    RenderTarget target = RenderTarget::PrimaryWindow;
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
