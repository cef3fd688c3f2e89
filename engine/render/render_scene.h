#pragma once

#include "asset/handle.h"
#include "render/camera.h"
#include "render/color.h"
#include "render/light.h"
#include "render/post_effects.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace engine {

// What the renderer draws in one frame, copied out of the world so that drawing reads nothing
// else. Matrices map world space to clip space with OpenGL's conventions.
struct RenderCamera {
    Transform transform;
    PerspectiveProjection projection;
    float exposure = 0.0f;  // 1 / (1.2 * 2^ev100)
    LinearRgba clear_color = LinearRgba::black();
    bool clear = true;
    std::uint32_t msaa_samples = 4;
    // Post settings.
    Tonemapping tonemapping = Tonemapping::TonyMcMapface;
    DebandDither deband_dither = DebandDither::Disabled;
    std::optional<Bloom> bloom;
    std::optional<MotionBlur> motion_blur;
    std::optional<ChromaticAberration> chromatic_aberration;
    // The last frame's view-projection; equal to this frame's on the first frame.
    std::optional<glm::mat4> previous_view_projection;
};

struct RenderMesh {
    AssetId mesh;
    AssetId material;
    glm::mat4 model{1.0f};
    // The model matrix of the frame before; equal to `model` when the entity is new.
    glm::mat4 previous_model{1.0f};
};

struct RenderDirectionalLight {
    glm::vec3 direction{0.0f, 0.0f, -1.0f};  // where the light travels, unit length
    LinearRgba color = LinearRgba::white();
    float illuminance = 0.0f;
    bool shadows_enabled = false;
    float shadow_depth_bias = 0.0f;
    float shadow_normal_bias = 0.0f;
    CascadeShadowConfig cascades;
};

struct RenderScene {
    RenderCamera camera;
    std::vector<RenderMesh> meshes;
    std::optional<RenderDirectionalLight> light;
    AmbientLight ambient;
};

// Exposure multiplier of a camera at `ev100`: the inverse of the largest luminance it records.
float exposure_from_ev100(float ev100);

}  // namespace engine
