/*
 * Checks the bloom pass on synthetic HDR scenes drawn on the CPU: a flat image, a dim patch, a
 * bright point, and a bright patch beside a dim one. Each test goes through the fixture's bloom(),
 * which uploads the scene, runs the pass at 320x180 and reads back the first bloom level.
 * composite_sum and ring_mean then turn that level into full-size measures of total light and of
 * halo falloff. The fixture's context member is declared first, so a GL context exists before the
 * resources and the pass are built.
 */
#include "gl_test_context.h"
#include "post_test_images.h"
#include "render/post/bloom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {

using test::SyntheticImage;

// A 2.5:1 first step, as 1280x720 to 512 has.
constexpr int width = 320;
constexpr int height = 180;

Bloom test_bloom() {
    Bloom bloom;
    bloom.max_mip_dimension = 128;
    return bloom;
}

class BloomTest : public test::GlTest {
protected:
    struct Result {
        BloomComposite composite;
        test::FloatImage image;  // the bloom image, of the first level's size
    };

    Result bloom(const SyntheticImage& scene, const Bloom& settings) {
        const gl::Texture texture = test::upload(GL_RGBA16F, scene);
        const BloomComposite composite = pass.run(texture.id(), {width, height}, settings);
        // The first of the level sizes is the size of composite.image, which is needed to read it
        // back at the right dimensions.
        const glm::uvec2 size = bloom_level_sizes({width, height}, settings.max_mip_dimension).front();
        return {composite, test::read_texture_float(composite.image, int(size.x), int(size.y))};
    }

    // The light of the image once composited at full size: each bloom texel stands for this many pixels.
    static double composite_sum(const SyntheticImage& scene, const Result& result) {
        double scene_sum = 0.0;
        for (const glm::vec4& t : scene.texels) scene_sum += t.r;
        double bloom_sum = 0.0;
        for (const glm::vec4& t : result.image.pixels) bloom_sum += t.r;
        // With a 128x72 level, area = 57600 / 9216 = 6.25 pixels per texel. Only red is summed,
        // because the test scenes are grey.
        const double area = double(width * height) / double(result.image.width * result.image.height);
        return result.composite.scene_weight * scene_sum + result.composite.bloom_weight * bloom_sum * area;
    }

    // Mean red of the bloom texels whose full-size distance from `center` is about `radius` pixels.
    static double ring_mean(const test::FloatImage& image, glm::vec2 center, float radius) {
        const glm::vec2 scale(float(width) / float(image.width), float(height) / float(image.height));
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // Texel centres are mapped to full-size pixels, so texel (0, 0) sits at (1.25,
                // 1.25).
                const glm::vec2 position = (glm::vec2(x, y) + 0.5f) * scale;
                // A texel counts if its distance lies within one texel width (2.5 px) of the
                // radius, which gives a band about 5 px wide.
                if (std::fabs(glm::length(position - center) - radius) < scale.x) {
                    sum += image.at(x, y).r;
                    ++count;
                }
            }
        }
        return sum / count;
    }

    test::ContextFirst context;
    PostResources resources = make_post_resources();
    BloomPass pass{resources};
};

TEST_F(BloomTest, UniformImageStaysUniformUpToTheBorders) {
    const SyntheticImage scene(width, height, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    const Result result = bloom(scene, test_bloom());
    // The default composite mode splits the weight between scene and bloom so that the two add up
    // to one.
    EXPECT_FLOAT_EQ(result.composite.scene_weight + result.composite.bloom_weight, 1.0f);
    for (const glm::vec4& texel : result.image.pixels) {
        // This holds at the borders too, so edge sampling must not pull darkness in.
        ASSERT_NEAR(texel.r, 0.5f, 1e-3f);
        ASSERT_NEAR(texel.b, 0.5f, 1e-3f);
    }
}

// A dim patch, so that the Karis average of the first step weighs its edges almost like its inside: the
// energy-conserving chain only moves light around, the additive one adds the glow on top.
TEST_F(BloomTest, EnergyConservingKeepsTheLightAdditiveAddsToIt) {
    SyntheticImage scene(width, height);
    scene.fill_rect(150, 80, 16, 16, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
    // The total red of the 16x16 patch is 0.1 x 256 = 25.6.
    const double input = 0.1 * 16 * 16;

    Bloom conserving = test_bloom();
    EXPECT_NEAR(composite_sum(scene, bloom(scene, conserving)), input, 0.01 * input);

    Bloom additive = test_bloom();
    additive.composite_mode = BloomCompositeMode::Additive;
    const Result added = bloom(scene, additive);
    // Additive mode keeps the whole scene and puts the bloom on top, so the composite must exceed
    // the input by more than 10 %.
    EXPECT_FLOAT_EQ(added.composite.scene_weight, 1.0f);
    EXPECT_GT(composite_sum(scene, added), 1.1 * input);
}

TEST_F(BloomTest, HaloOfABrightPointFallsWithDistanceAndTheBoostWidensIt) {
    SyntheticImage scene(width, height);
    // The patch covers pixels 159–160 by 89–90, so it is centred on the corner point (160, 90).
    scene.fill_rect(159, 89, 2, 2, glm::vec4(1000.0f, 1000.0f, 1000.0f, 1.0f));
    const glm::vec2 center(160.0f, 90.0f);
    const float radii[] = {4.0f, 12.0f, 32.0f, 64.0f};

    const Result boosted = bloom(scene, test_bloom());
    double previous = INFINITY;
    for (const float radius : radii) {
        const double ring = ring_mean(boosted.image, center, radius);
        EXPECT_GT(ring, 0.0) << "radius " << radius;
        // The ring means must fall strictly at 4, 12, 32 and 64 px.
        EXPECT_LT(ring, previous) << "radius " << radius;
        previous = ring;
    }

    Bloom flat = test_bloom();
    flat.low_frequency_boost = 0.0f;
    const Result unboosted = bloom(scene, flat);
    // With the boost at zero, the 64 px ring must hold less than half of the boosted value.
    EXPECT_GT(ring_mean(boosted.image, center, 64.0f), 2.0 * ring_mean(unboosted.image, center, 64.0f));
}

TEST_F(BloomTest, ThresholdKeepsOnlyTheLightAboveIt) {
    SyntheticImage bright_only(width, height);
    bright_only.fill_rect(240, 80, 16, 16, glm::vec4(4.0f, 4.0f, 4.0f, 1.0f));
    SyntheticImage both = bright_only;
    // This copies the bright patch, so only the dim patch at x 40 tells the two scenes apart.
    both.fill_rect(40, 80, 16, 16, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
    Bloom thresholded = test_bloom();
    thresholded.prefilter.threshold = 1.0f;

    const test::FloatImage without_threshold = bloom(both, test_bloom()).image;
    const test::FloatImage kept = bloom(both, thresholded).image;
    const test::FloatImage kept_bright_only = bloom(bright_only, thresholded).image;
    // The first level is 128x72: texel (19, 35) lies over the dim patch, (99, 35) over the bright one.
    EXPECT_GT(without_threshold.at(19, 35).r, 0.01f) << "without a threshold even dim light blooms";
    // With the threshold on, what lies over the dim patch must be only the glow spread from the
    // bright patch, just as in the scene without the dim patch.
    EXPECT_NEAR(kept.at(19, 35).r, kept_bright_only.at(19, 35).r, 1e-5f) << "the dim patch is below the threshold";
    EXPECT_GT(kept.at(99, 35).r, 0.5f * without_threshold.at(99, 35).r) << "most of the bright patch is above it";
}

}  // namespace
}  // namespace engine
