#pragma once

#include "render/camera.h"
#include "render/post_effects.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>

namespace engine {

// A camera's post-processing settings for one frame, copied from its components.
struct PostSettings {
    std::optional<Bloom> bloom;
    std::optional<MotionBlur> motion_blur;
    std::optional<ChromaticAberration> chromatic_aberration;
    DebandDither deband_dither = DebandDither::Disabled;
    Tonemapping tonemapping = Tonemapping::TonyMcMapface;
};

// What the scene passes hand to post-processing: single-sample textures of one size.
struct PostInputs {
    // RGBA16F: pre-exposed radiance plus emissive; finite and non-negative.
    std::uint32_t hdr_color = 0;
    // RG16F: the screen motion over the last frame in UV units, current UV minus previous UV.
    std::uint32_t velocity = 0;
    // D32F or R32F: window depth in [0, 1] of the camera's perspective projection (GL's default depth range and
    // clip convention, near plane at 0); `projection` turns it into view distance.
    std::uint32_t depth = 0;
    PerspectiveProjection projection;
    glm::uvec2 size{0};
    PostSettings settings;
    // Where the encoded 8-bit image goes (0 = the window); drawn over its whole `output_size`.
    std::uint32_t output_framebuffer = 0;
    glm::uvec2 output_size{0};
};

// Motion blur, bloom, and one final pass (chromatic aberration, bloom composite, tone mapping, sRGB
// encode, deband dither). Needs a current OpenGL 4.5 context for its whole life; its textures follow the
// input size. Leaves depth, stencil and scissor tests, face culling, blending and GL_FRAMEBUFFER_SRGB
// disabled, and the output framebuffer bound. Throws std::runtime_error when a shader does not build.
class PostChain {
public:
    PostChain();
    ~PostChain();
    PostChain(const PostChain&) = delete;
    PostChain& operator=(const PostChain&) = delete;

    void run(const PostInputs& inputs);

private:
    struct Passes;
    std::unique_ptr<Passes> passes_;
};

}  // namespace engine
