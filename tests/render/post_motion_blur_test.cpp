/*
 * Tests the motion blur pass on a 256x144 scene built from rectangles, each with a colour, a
 * screen velocity and a depth. Scene::add writes all three images for one rectangle. blur()
 * uploads them as 16-bit colour, 16-bit velocity and 32-bit depth, runs the pass with a projection
 * that uses the same near and far planes as the depths, and reads the result back as floats. The
 * tests cover a still image, smearing along one axis, a still foreground over a moving background,
 * and the reach limit of one tile.
 */
#include "gl_image.h"
#include "gl_test_context.h"
#include "post_test_images.h"
#include "render/post/motion_blur.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using test::SyntheticImage;

constexpr int width = 256;
constexpr int height = 144;
constexpr float near = 0.1f;
constexpr float far = 1000.0f;
// These are the same motion blur settings as in the post chain test.
const MotionBlur demo_blur{2.5f, 3};

struct Scene {
    SyntheticImage color{width, height};
    SyntheticImage velocity{width, height};
    // A depth of 1.0 puts the background on the far plane.
    SyntheticImage depth{width, height, glm::vec4(1.0f)};

    // A rectangle at `distance` moving `pixels_per_frame`.
    void add(int x0, int y0, int w, int h, float value, glm::vec2 pixels_per_frame, float distance) {
        color.fill_rect(x0, y0, w, h, glm::vec4(value, value, value, 1.0f));
        // Velocity is stored in UV units, so 8 px per frame across 256 px is 0.03125.
        const glm::vec2 uv = pixels_per_frame / glm::vec2(width, height);
        velocity.fill_rect(x0, y0, w, h, glm::vec4(uv, 0.0f, 0.0f));
        depth.fill_rect(x0, y0, w, h, glm::vec4(test::window_depth(distance, near, far)));
    }
};

class MotionBlurTest : public test::GlTest {
protected:
    test::FloatImage blur(const Scene& scene, const MotionBlur& settings = demo_blur) {
        const gl::Texture color = test::upload(GL_RGBA16F, scene.color);
        const gl::Texture velocity = test::upload(GL_RG16F, scene.velocity);
        const gl::Texture depth = test::upload(GL_DEPTH_COMPONENT32F, scene.depth);
        const PerspectiveProjection projection{0.785f, near, far};
        const GLuint result = pass.run({color.id(), velocity.id(), depth.id(), projection, {width, height}}, settings);
        return test::read_texture_float(result, width, height);
    }

    test::ContextFirst context;
    PostResources resources = make_post_resources();
    MotionBlurPass pass{resources};
};

TEST_F(MotionBlurTest, StillImageComesOutBitIdentical) {
    Scene scene;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) scene.color.at(x, y) = glm::vec4(float(x) / 7.0f, float(y) / 3.0f, 0.25f, 1.0f);
    // The reference is the upload read back, so it carries the same half-float rounding as the
    // pass input; values like x / 7 are not exact in 16 bits.
    const test::FloatImage input = test::read_texture_float(test::upload(GL_RGBA16F, scene.color).id(), width, height);
    // All velocities are zero, so each pixel must pass through unchanged.
    EXPECT_EQ(blur(scene).pixels, input.pixels);
}

// A bright square moving 8 px per frame with the shutter open 2.5 frames smears into a box blur of
// 20 px: each edge becomes a ramp whose 10 %-90 % width is 16 px, the light along the motion is kept,
// and nothing spreads across it.
TEST_F(MotionBlurTest, SquareSmearsIntoRampsAlongItsMotionOnly) {
    const glm::ivec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const glm::ivec2 direction : directions) {
        SCOPED_TRACE(testing::Message() << "direction " << direction.x << "," << direction.y);
        constexpr int side = 40;
        // This places a 40x40 square at (108, 52), centred on the image.
        const glm::ivec2 corner(width / 2 - side / 2, height / 2 - side / 2);
        Scene scene;
        scene.add(corner.x, corner.y, side, side, 2.0f, glm::vec2(direction) * 8.0f, 5.0f);
        const test::FloatImage out = blur(scene);

        const bool horizontal = direction.x != 0;
        const int length = horizontal ? width : height;
        // Mean profile along the motion over every line through the square.
        std::vector<double> profile(static_cast<std::size_t>(length), 0.0);
        for (int across = 0; across < side; ++across) {
            for (int along = 0; along < length; ++along) {
                const int x = horizontal ? along : corner.x + across;
                const int y = horizontal ? corner.y + across : along;
                // Dividing each sample by side gives the mean profile over the 40 lines.
                profile[static_cast<std::size_t>(along)] += out.at(x, y).r / side;
            }
        }
        double sum = 0.0;
        for (const double v : profile) sum += v;
        // Each line through the square carries 40 px of value 2, so the mean profile sums to 80.
        EXPECT_NEAR(sum, 2.0 * side, 0.05 * 2.0 * side) << "light along the motion is kept";

        // The rising edge of the square starts at `start`; measure where the profile crosses 10 % and 90 %.
        const int start = horizontal ? corner.x : corner.y;
        const auto crossing = [&](double level) {
            for (int i = start - 20; i < start + 20; ++i) {
                // Returns the first index in a 40 px window around the edge that reaches `level`,
                // or the window's end if none does.
                if (profile[static_cast<std::size_t>(i)] >= level) return i;
            }
            return start + 20;
        };
        // A 20 px box blur of a step gives a ramp whose 10 %-90 % width is 0.8 x 20 = 16 px.
        EXPECT_NEAR(crossing(0.9 * 2.0) - crossing(0.1 * 2.0), 16, 3) << "ramp width";

        // Lines beside the square, 2 px off its sides across the motion, stay black.
        for (int along = 0; along < length; ++along) {
            // An offset of -2 is two pixels before the first row or column, and side + 1 is two
            // pixels past the last.
            for (const int offset : {-2, side + 1}) {
                const int x = horizontal ? along : corner.x + offset;
                const int y = horizontal ? corner.y + offset : along;
                ASSERT_EQ(out.at(x, y).r, 0.0f) << "at " << x << "," << y;
            }
        }
    }
}

TEST_F(MotionBlurTest, StillForegroundKeepsItsSilhouetteOverMovingBackground) {
    Scene scene;
    scene.add(0, 0, width, height, 1.0f, {8.0f, 0.0f}, 20.0f);
    constexpr int bar_x = 100;
    constexpr int bar_width = 30;
    // The bar is still and nearer (4 units) than the background (20 units).
    scene.add(bar_x, 0, bar_width, height, 0.25f, {0.0f, 0.0f}, 4.0f);
    const test::FloatImage out = blur(scene);
    for (int y = 0; y < height; ++y) {
        // The samples sit one pixel inside each edge of the bar, so only blur leaking over the
        // silhouette would change them.
        for (const int x : {bar_x + 1, bar_x + bar_width - 2}) {
            ASSERT_NEAR(out.at(x, y).r, 0.25f, 0.0025f) << "at " << x << "," << y;
        }
    }
}

TEST_F(MotionBlurTest, BlurStopsAtOneTileEachWay) {
    Scene scene;
    // A 4x4 square at x 120–123 moves 200 px per frame, far more than one tile.
    scene.add(120, 60, 4, 4, 1.0f, {200.0f, 0.0f}, 5.0f);
    const test::FloatImage out = blur(scene);
    for (int x = 0; x < width; ++x) {
        // Only columns within one tile_size of the square on either side may get light; the rest
        // of row 62 must stay exactly zero.
        const bool reachable = x >= 120 - MotionBlurPass::tile_size && x < 124 + MotionBlurPass::tile_size;
        if (!reachable) {
            ASSERT_EQ(out.at(x, 62).r, 0.0f) << "at x " << x;
        }
    }
}

}  // namespace
}  // namespace engine
