/*
 * Checks the pure functions that plan the bloom chain. bloom_level_sizes picks the size of each
 * mip level from the image size and a largest dimension, and bloom_level_weights gives each
 * level's blend weight from the Bloom settings. A zero largest dimension must end the process with
 * a message.
 */
#include "render/post/bloom.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BloomLevels, FirstLevelTakesTheLargestDimensionThenHalvesToAShortSideOfTwo) {
    struct Case {
        glm::uvec2 image;
        std::uint32_t max_mip_dimension;
        glm::uvec2 first;
        std::size_t count;
        glm::uvec2 last;
    };
    // For 1280x720 with a max of 512, the long side becomes 512 and the short side 720*512/1280 =
    // 288. Halving then runs 256x144 down to 4x2, eight levels, and stops once the short side
    // reaches 2.
    const Case cases[] = {
        {{1280, 720}, 512, {512, 288}, 8, {4, 2}},
        {{1920, 1080}, 512, {512, 288}, 8, {4, 2}},  // the same chain at any window size
        {{720, 1280}, 512, {288, 512}, 8, {2, 4}},
        {{320, 180}, 512, {320, 180}, 7, {5, 2}},  // never larger than the image
        {{320, 180}, 128, {128, 72}, 6, {4, 2}},
        {{3, 3}, 512, {3, 3}, 1, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.x << "x" << c.image.y << " max " << c.max_mip_dimension);
        const std::vector<glm::uvec2> sizes = bloom_level_sizes(c.image, c.max_mip_dimension);
        ASSERT_EQ(sizes.size(), c.count);
        EXPECT_EQ(sizes.front(), c.first);
        EXPECT_EQ(sizes.back(), c.last);
        // Each level must be exactly half the previous one, rounded down.
        for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_EQ(sizes[i], sizes[i - 1] / 2u);
    }
}

TEST(BloomLevels, ZeroLargestDimensionEndsWithAMessage) {
    // EXPECT_DEATH matches this message against what the dying process writes to stderr.
    EXPECT_DEATH(bloom_level_sizes({1280, 720}, 0), "bloom: the largest mip dimension must be at least 1 pixel");
}

TEST(BloomLevels, WeightsRiseFromTheIntensityTowardsTheCoarseLevels) {
    struct Case {
        const char* name;
        Bloom settings;
        std::vector<float> expected;
    };
    Bloom no_boost;
    no_boost.low_frequency_boost = 0.0f;
    Bloom high_pass;
    // With high pass 0.5, levels 4 to 7 of 8 are scaled by 6/7, 4/7, 2/7 and 0.
    high_pass.high_pass_frequency = 0.5f;
    // With the defaults the finest level gets 0.15 and coarser levels rise toward about 0.745;
    // with low_frequency_boost at 0, every level stays at 0.15.
    const Case cases[] = {
        {"defaults", Bloom{}, {0.150f, 0.690f, 0.709f, 0.720f, 0.729f, 0.735f, 0.740f, 0.745f}},
        {"no boost", no_boost, {0.15f, 0.15f, 0.15f, 0.15f, 0.15f, 0.15f, 0.15f, 0.15f}},
        // Above t = 0.5 the weights fall linearly to 0 at the coarsest level.
        {"high pass 0.5",
         high_pass,
         {0.150f, 0.690f, 0.709f, 0.720f, 0.729f * 6.0f / 7.0f, 0.735f * 4.0f / 7.0f, 0.740f * 2.0f / 7.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> weights = bloom_level_weights(c.settings, c.expected.size());
        ASSERT_EQ(weights.size(), c.expected.size());
        // A tolerance of 0.0015 allows for the expected values being rounded to three decimals.
        for (std::size_t i = 0; i < weights.size(); ++i) EXPECT_NEAR(weights[i], c.expected[i], 0.0015f) << i;
    }
}

}  // namespace
}  // namespace engine
