/*
 * Runs the whole post chain (bloom, motion blur, chromatic aberration, dither and tone mapping) on
 * a 256x144 scene and checks the 8-bit output. The input is a 20x20 square of 1.5, moving 2 px per
 * frame to the right at 7 units, over a background on the far plane. The test expects a near-white
 * centre and a halo along the row that falls with distance but stays above zero. On failure the
 * output is written as a PNG.
 */
#include "gl_test_context.h"
#include "post_test_images.h"
#include "render/post/post_chain.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::SyntheticImage;

constexpr int width = 256;
constexpr int height = 144;

// The demo's camera: every effect on, a glowing square sliding sideways over black.
class PostChainTest : public test::GlTest {};

TEST_F(PostChainTest, TurnsAGlowingMovingSquareIntoAWhitePatchWithAFallingHalo) {
    SyntheticImage color(width, height);
    color.fill_rect(118, 62, 20, 20, glm::vec4(1.5f, 1.5f, 1.5f, 1.0f));
    SyntheticImage velocity(width, height);
    // Velocity is in UV units, so 2 / 256 is 2 px per frame.
    velocity.fill_rect(118, 62, 20, 20, glm::vec4(2.0f / width, 0.0f, 0.0f, 0.0f));
    SyntheticImage depth(width, height, glm::vec4(1.0f));
    depth.fill_rect(118, 62, 20, 20, glm::vec4(test::window_depth(7.0f, 0.1f, 1000.0f)));
    const gl::Texture color_texture = test::upload(GL_RGBA16F, color);
    const gl::Texture velocity_texture = test::upload(GL_RG16F, velocity);
    const gl::Texture depth_texture = test::upload(GL_DEPTH_COMPONENT32F, depth);
    const PostTarget output = test::make_output(GL_RGBA8, width, height);

    PostInputs inputs;
    inputs.hdr_color = color_texture.id();
    inputs.velocity = velocity_texture.id();
    inputs.depth = depth_texture.id();
    inputs.size = {width, height};
    inputs.settings = {Bloom{}, MotionBlur{2.5f, 3}, ChromaticAberration{}, DebandDither::Enabled,
                       Tonemapping::TonyMcMapface};
    inputs.output_framebuffer = output.framebuffer.id();
    inputs.output_size = {width, height};
    PostChain chain;
    chain.run(inputs);
    const test::Rgba8Image image = test::read_framebuffer_rgba8(output.framebuffer.id(), width, height);

    // (128, 72) is the middle of the square, which covers x 118–137 and y 62–81.
    const glm::u8vec4 center = image.at(128, 72);
    for (int c = 0; c < 3; ++c) EXPECT_GE(center[c], 180) << "channel " << c;
    int previous = 256;
    // At 14 px to the right the sample is at x 142, already past the square's right edge at 137.
    for (const int distance : {14, 24, 40, 70}) {
        const int value = image.at(128 + distance, 72).g;
        EXPECT_LT(value, previous) << "at " << distance << " px right of the centre";
        EXPECT_GT(value, 0) << "at " << distance << " px right of the centre";
        previous = value;
    }
    if (HasFailure()) test::write_png(test::failed_image_path("post_chain"), image);
}

}  // namespace
}  // namespace engine
