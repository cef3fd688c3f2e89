#pragma once

#include "render/camera.h"
#include "render/color.h"
#include "render/post/post_pass.h"
#include "render/post_effects.h"

#include <array>
#include <optional>

namespace engine {

// The built-in fringe lookup texture of chromatic aberration, 3x1: red, green, blue.
constexpr std::array<LinearRgba, 3> default_fringe_lookup{LinearRgba{1.0f, 0.0f, 0.0f, 1.0f},
                                                          LinearRgba{0.0f, 1.0f, 0.0f, 1.0f},
                                                          LinearRgba{0.0f, 0.0f, 1.0f, 1.0f}};

struct FinalSource {
    GLuint scene = 0;  // RGBA16F HDR
    glm::uvec2 scene_size{0};
    GLuint bloom = 0;  // 0 = no bloom
    float scene_weight = 1.0f;
    float bloom_weight = 0.0f;
};

struct FinalSettings {
    std::optional<ChromaticAberration> chromatic_aberration;
    Tonemapping tonemapping = Tonemapping::TonyMcMapface;
    DebandDither deband_dither = DebandDither::Disabled;
};

// Chromatic aberration, the bloom composite, tone mapping, the sRGB encode and the deband dither in one
// full-screen pass into the output framebuffer, whose encoding is left to the shader.
class FinalPass {
public:
    // Bakes the tone-mapping table and uploads it.
    explicit FinalPass(const PostResources& resources);

    void run(const FinalSource& source, const FinalSettings& settings, GLuint output_framebuffer,
             glm::uvec2 output_size);

private:
    const PostResources& resources_;
    gl::Program program_;
    gl::Texture tonemap_lut_;
    gl::Texture no_bloom_;
};

}  // namespace engine
