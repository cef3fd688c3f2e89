/*
 * Runs the post passes for one frame, passing each pass's output texture on to the next. All
 * passes hold references to one PostResources, so Passes builds it first and frees it last.
 */
#include "render/post/post_chain.h"

#include "render/post/bloom.h"
#include "render/post/final_pass.h"
#include "render/post/motion_blur.h"

namespace engine {

// Members are built in declaration order, so resources must stay above the passes that take a
// reference to it.
struct PostChain::Passes {
    PostResources resources = make_post_resources();
    MotionBlurPass motion_blur{resources};
    BloomPass bloom{resources};
    FinalPass final_pass{resources};
};

PostChain::PostChain() : passes_(std::make_unique<Passes>()) {}
PostChain::~PostChain() = default;

// The one place that orders the passes: blur happens while the shutter is open, bloom scatters the
// exposed (blurred) image, and everything after works on the finished HDR image.
void PostChain::run(const PostInputs& inputs) {
    const PostSettings& settings = inputs.settings;
    // The passes draw full-screen triangles without depth, culling or blending, so whatever state
    // the scene passes left is reset here.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_FRAMEBUFFER_SRGB);

    GLuint scene = inputs.hdr_color;
    // With motion blur absent, at zero samples or at a zero shutter angle, the HDR input goes
    // straight on.
    if (settings.motion_blur && settings.motion_blur->samples > 0 && settings.motion_blur->shutter_angle > 0.0f) {
        scene = passes_->motion_blur.run(
            {inputs.hdr_color, inputs.velocity, inputs.depth, inputs.projection, inputs.size}, *settings.motion_blur);
    }

    // Without bloom the defaults stay: no bloom texture, scene weight 1 and bloom weight 0.
    FinalSource final_source{scene, inputs.size};
    if (settings.bloom) {
        // Bloom reads the possibly blurred scene, not the raw input.
        const BloomComposite bloom = passes_->bloom.run(scene, inputs.size, *settings.bloom);
        final_source.bloom = bloom.image;
        final_source.scene_weight = bloom.scene_weight;
        final_source.bloom_weight = bloom.bloom_weight;
    }

    passes_->final_pass.run(final_source, {settings.chromatic_aberration, settings.tonemapping, settings.deband_dither},
                            inputs.output_framebuffer, inputs.output_size);
}

}  // namespace engine
