#pragma once

#include "render/post/post_pass.h"
#include "render/post_effects.h"

#include <vector>

namespace engine {

// Sizes of the bloom chain: the first level's larger side is the largest mip dimension (never more than
// the image's), each further level halves, down to a shorter side of 2 pixels.
std::vector<glm::uvec2> bloom_level_sizes(glm::uvec2 image_size, std::uint32_t max_mip_dimension);

// The blend weight of each level, finest first: the intensity, raised towards the coarse levels by the
// low-frequency boost along t^(1 - curvature), faded out above the high-pass frequency, and with the
// boost scaled by (1 - intensity) so that an energy-conserving chain never weighs a level above 1.
std::vector<float> bloom_level_weights(const Bloom& settings, std::size_t level_count);

// How the final pass mixes the scene with the bloom image.
struct BloomComposite {
    GLuint image = 0;  // RGBA16F, of the first level's size; sample bilinearly
    float scene_weight = 1.0f;
    float bloom_weight = 0.0f;
};

// Downsamples the scene through the chain and blends it back up. The last step up, the tent over the
// first level, is drawn at the first level's size: with taps one texel apart it equals the same tent
// evaluated at every full-size pixel, once interpolated bilinearly, at a fraction of the cost; and there
// four bilinear taps give the tent's nine texel weights.
class BloomPass {
public:
    explicit BloomPass(const PostResources& resources);

    BloomComposite run(GLuint scene, glm::uvec2 size, const Bloom& settings);

private:
    void resize(glm::uvec2 size, std::uint32_t max_mip_dimension);

    const PostResources& resources_;
    gl::Program downsample_;
    gl::Program upsample_;
    gl::Program tent_;
    glm::uvec2 image_size_{0};
    std::uint32_t max_mip_dimension_ = 0;
    std::vector<PostTarget> levels_;
    PostTarget composite_;
};

}  // namespace engine
