/*
 * Computes the bloom chain's level sizes and per-level weights, and runs the chain on the GPU. run
 * first downsamples the scene through every level, applying the threshold and Karis average only
 * on the first step. It then walks back up from the coarsest level, blending each tent-filtered
 * level into the next finer one, with the coarser level's weight as the constant alpha. A last
 * tent draw fills composite_ from the first level, and the returned weights tell the final pass
 * how to mix that image with the scene.
 */
#include "render/post/bloom.h"

#include "core/fatal.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<glm::uvec2> bloom_level_sizes(glm::uvec2 image_size, std::uint32_t max_mip_dimension) {
    if (max_mip_dimension == 0) fatal_error("bloom: the largest mip dimension must be at least 1 pixel");
    const std::uint32_t larger = std::max(image_size.x, image_size.y);
    const std::uint32_t first_larger = std::min(max_mip_dimension, larger);
    const auto scaled = [&](std::uint32_t side) {
        // For 1920x1080 with a largest mip dimension of 512, x becomes 512 and y becomes 1080 *
        // 512 / 1920 = 288.
        const double exact = static_cast<double>(side) * first_larger / larger;
        return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(exact)));
    };
    std::vector<glm::uvec2> sizes{{scaled(image_size.x), scaled(image_size.y)}};
    while (std::min(sizes.back().x, sizes.back().y) / 2 >= 2) sizes.push_back(sizes.back() / 2u);
    return sizes;
}

std::vector<float> bloom_level_weights(const Bloom& settings, std::size_t level_count) {
    std::vector<float> weights;
    const float intensity = settings.intensity;
    const float exponent = 1.0f - settings.low_frequency_boost_curvature;
    const float high_pass = settings.high_pass_frequency;
    for (std::size_t i = 0; i < level_count; ++i) {
        // 0 at the finest level, 1 at the coarsest.
        const float t = level_count > 1 ? static_cast<float>(i) / static_cast<float>(level_count - 1) : 0.0f;
        // The finest level gets no boost even when the exponent is 0, where pow(0, 0) would give
        // 1.
        const float boost_shape = t > 0.0f ? std::pow(t, exponent) : 0.0f;
        // The fade falls linearly from 1 at the high-pass frequency to 0 at the coarsest level;
        // with high_pass 0.5, t = 0.75 gives 0.5. A high_pass of 1 always takes the first branch,
        // so it never divides by zero.
        const float high_pass_fade = t <= high_pass ? 1.0f : (1.0f - t) / (1.0f - high_pass);
        // With intensity 0.15, boost 0.7 and shape 1: 0.15 + 0.85 * 0.7 = 0.745.
        const float boosted = intensity + (1.0f - intensity) * settings.low_frequency_boost * boost_shape;
        weights.push_back(std::clamp(boosted * high_pass_fade, 0.0f, 1.0f));
    }
    return weights;
}

BloomPass::BloomPass(const PostResources& resources)
    : resources_(resources),
      downsample_(build_post_program({"post_bloom_downsample.frag.glsl"})),
      upsample_(build_post_program({"post_bloom_upsample.frag.glsl"})),
      tent_(build_post_program({"post_bloom_tent.frag.glsl"})) {}

void BloomPass::resize(glm::uvec2 size, std::uint32_t max_mip_dimension) {
    // Targets are rebuilt only when the size or the largest mip dimension changes.
    if (image_size_ == size && max_mip_dimension_ == max_mip_dimension) return;
    image_size_ = size;
    max_mip_dimension_ = max_mip_dimension;
    levels_.clear();
    for (const glm::uvec2 level_size : bloom_level_sizes(size, max_mip_dimension)) {
        levels_.push_back(make_post_target(GL_RGBA16F, level_size));
    }
    // The composite matches the first level's size; the final pass filters it bilinearly up to
    // full size.
    composite_ = make_post_target(GL_RGBA16F, levels_.front().size);
}

BloomComposite BloomPass::run(GLuint scene, glm::uvec2 size, const Bloom& settings) {
    resize(size, settings.max_mip_dimension);
    const std::vector<float> weights = bloom_level_weights(settings, levels_.size());
    const GLuint program = downsample_.id();
    const BloomPrefilter& prefilter = settings.prefilter;

    glUseProgram(program);
    glBindSampler(0, resources_.linear.id());
    glProgramUniform1f(program, uniform_location(downsample_, "u_threshold"), prefilter.threshold);
    glProgramUniform1f(program, uniform_location(downsample_, "u_threshold_knee"),
                       prefilter.threshold * prefilter.threshold_softness);
    GLuint source = scene;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const PostTarget& level = levels_[i];
        const bool first = i == 0;
        glProgramUniform2f(program, uniform_location(downsample_, "u_destination_size"), float(level.size.x),
                           float(level.size.y));
        // Only the first step reads the full-resolution scene, so only it uses the Karis average
        // and, when the threshold is above 0, the threshold.
        glProgramUniform1i(program, uniform_location(downsample_, "u_karis_average"), first);
        glProgramUniform1i(program, uniform_location(downsample_, "u_threshold_enabled"),
                           first && prefilter.threshold > 0.0f);
        bind_for_drawing(level);
        glBindTextureUnit(0, source);
        resources_.triangle.draw();
        // Each following level downsamples the level just written.
        source = level.texture.id();
    }

    // Each finer level becomes a mix of its own image and the tent over the coarser result: a lerp by
    // the coarser level's weight, or an addition of the weighted tent.
    const bool additive = settings.composite_mode == BloomCompositeMode::Additive;
    const auto draw_tent = [&](const gl::Program& tent, float taps_apart, const PostTarget& from,
                               const PostTarget& to) {
        glUseProgram(tent.id());
        glProgramUniform2f(tent.id(), uniform_location(tent, "u_destination_size"), float(to.size.x),
                           float(to.size.y));
        glProgramUniform2f(tent.id(), uniform_location(tent, "u_radius"),
                           taps_apart * settings.scale.x / float(from.size.x),
                           taps_apart * settings.scale.y / float(from.size.y));
        bind_for_drawing(to);
        glBindTextureUnit(0, from.texture.id());
        resources_.triangle.draw();
    };
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // With constant alpha w, energy-conserving mode gives dst = src * w + dst * (1 - w), a lerp,
    // and additive mode gives dst + src * w.
    glBlendFunc(GL_CONSTANT_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_CONSTANT_ALPHA);
    // Runs from the coarsest level down to level 1, writing into level i - 1; with a single level
    // it doesn't run.
    for (std::size_t i = levels_.size() - 1; i > 0; --i) {
        glBlendColor(0.0f, 0.0f, 0.0f, weights[i]);
        draw_tent(upsample_, 1.0f, levels_[i], levels_[i - 1]);
    }
    glDisable(GL_BLEND);
    // Blending is off, so composite_ is overwritten instead of mixed with whatever it held before.
    draw_tent(tent_, 0.5f, levels_.front(), composite_);

    // In energy-conserving mode the scene keeps 1 minus the first level's weight: a weight of 0.3
    // gives scene 0.7 and bloom 0.3. Additive mode leaves the scene at 1.
    return {composite_.texture.id(), additive ? 1.0f : 1.0f - weights.front(), weights.front()};
}

}  // namespace engine
