#include "oklab.h"
#include "render/tonemap_lut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

using namespace engine;

namespace {

const std::vector<glm::vec3>& baked() {
    static const std::vector<glm::vec3> lut = bake_tonemap_lut();
    return lut;
}

float srgb_encode(float linear) {
    return linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

float oklab_hue_degrees(glm::vec3 linear) {
    const glm::vec3 lab = linear_rgb_to_oklab(linear);
    return std::atan2(lab.z, lab.y) * 180.0f / std::numbers::pi_v<float>;
}

float hue_difference_degrees(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

float lattice_stimulus(int index) {
    const float e = static_cast<float>(index) / static_cast<float>(tonemap_lut_size - 1);
    return e / (1.0f - e);
}

std::size_t entry(int r, int g, int b) {
    return static_cast<std::size_t>(r + tonemap_lut_size * (g + tonemap_lut_size * b));
}

struct ReferenceRow {
    const char* name;
    glm::vec3 stimulus;
    glm::vec3 display;     // what the reference transform shows, linear
    float max_difference;  // 100 x OKLab distance our bake may be away from it
};

// The reference transform's output for stimuli of every kind. The bounds are what our bake measured on each
// row plus about 0.3, rounded up. Grey and the scene's pale colours stay within about 0.3 and 2.4; the largest
// misses are saturated primaries several stops up, where the reference fades to white along hue-specific
// paths. Black shows 0 where the reference shows 0.0001: far apart in OKLab, both are sRGB code 0.
const ReferenceRow reference_rows[] = {
    {"grey 0", {0.0f, 0.0f, 0.0f}, {0.0001f, 0.0001f, 0.0001f}, 5.0f},
    {"grey 0.01", {0.01f, 0.01f, 0.01f}, {0.0112f, 0.0112f, 0.0112f}, 0.5f},
    {"grey 0.05", {0.05f, 0.05f, 0.05f}, {0.0532f, 0.0532f, 0.0532f}, 0.5f},
    {"grey 0.18", {0.18f, 0.18f, 0.18f}, {0.1702f, 0.1701f, 0.1701f}, 0.4f},
    {"grey 0.5", {0.5f, 0.5f, 0.5f}, {0.3711f, 0.3707f, 0.3709f}, 0.4f},
    {"grey 1", {1.0f, 1.0f, 1.0f}, {0.5545f, 0.5538f, 0.5542f}, 0.4f},
    {"grey 2", {2.0f, 2.0f, 2.0f}, {0.7311f, 0.7303f, 0.7306f}, 0.5f},
    {"grey 4", {4.0f, 4.0f, 4.0f}, {0.8567f, 0.8550f, 0.8558f}, 0.5f},
    {"grey 8", {8.0f, 8.0f, 8.0f}, {0.9281f, 0.9262f, 0.9271f}, 0.5f},
    {"grey 16", {16.0f, 16.0f, 16.0f}, {0.9615f, 0.9605f, 0.9604f}, 0.6f},
    {"grey 64", {64.0f, 64.0f, 64.0f}, {0.9918f, 0.9916f, 0.9913f}, 0.4f},
    {"red 0.25", {0.25f, 0.0f, 0.0f}, {0.2414f, 0.0025f, 0.0014f}, 1.5f},
    {"red 1", {1.0f, 0.0f, 0.0f}, {0.6823f, 0.0269f, 0.0151f}, 3.6f},
    {"red 4", {4.0f, 0.0f, 0.0f}, {0.9815f, 0.1894f, 0.1233f}, 7.3f},
    {"red 16", {16.0f, 0.0f, 0.0f}, {1.0000f, 0.5787f, 0.4644f}, 10.2f},
    {"green 0.25", {0.0f, 0.25f, 0.0f}, {0.0054f, 0.2185f, 0.0028f}, 1.4f},
    {"green 1", {0.0f, 1.0f, 0.0f}, {0.0483f, 0.5325f, 0.0265f}, 3.0f},
    {"green 4", {0.0f, 4.0f, 0.0f}, {0.2443f, 0.8173f, 0.1629f}, 4.5f},
    {"green 16", {0.0f, 16.0f, 0.0f}, {0.6116f, 0.9322f, 0.5085f}, 7.5f},
    {"blue 0.25", {0.0f, 0.0f, 0.25f}, {0.0000f, 0.0033f, 0.2376f}, 2.6f},
    {"blue 1", {0.0f, 0.0f, 1.0f}, {0.0002f, 0.0358f, 0.6567f}, 6.0f},
    {"blue 4", {0.0f, 0.0f, 4.0f}, {0.0592f, 0.2483f, 0.9717f}, 8.9f},
    {"blue 16", {0.0f, 0.0f, 16.0f}, {0.3916f, 0.6985f, 1.0000f}, 10.6f},
    {"yellow 1", {1.0f, 1.0f, 0.0f}, {0.5587f, 0.5362f, 0.0674f}, 1.3f},
    {"yellow 4", {4.0f, 4.0f, 0.0f}, {0.8568f, 0.8211f, 0.3321f}, 2.5f},
    {"cyan 1", {0.0f, 1.0f, 1.0f}, {0.1039f, 0.5387f, 0.5593f}, 1.8f},
    {"cyan 4", {0.0f, 4.0f, 4.0f}, {0.4427f, 0.8291f, 0.8628f}, 2.4f},
    {"magenta 1", {1.0f, 0.0f, 1.0f}, {0.5631f, 0.0700f, 0.5512f}, 2.8f},
    {"magenta 4", {4.0f, 0.0f, 4.0f}, {0.8647f, 0.3386f, 0.8433f}, 3.4f},
    {"pale blue x0.1", {0.05225f, 0.06038f, 0.1f}, {0.0547f, 0.0630f, 0.1027f}, 0.5f},
    {"pale blue x0.3", {0.1568f, 0.1811f, 0.3f}, {0.1448f, 0.1662f, 0.2645f}, 0.6f},
    {"pale blue x1", {0.5225f, 0.6038f, 1.0f}, {0.3512f, 0.3977f, 0.5852f}, 1.5f},
    {"pale blue x3", {1.568f, 1.811f, 3.0f}, {0.6175f, 0.6766f, 0.8514f}, 2.7f},
    {"white 0.75", {0.75f, 0.75f, 0.75f}, {0.4773f, 0.4771f, 0.4772f}, 0.4f},
    {"white 1.5", {1.5f, 1.5f, 1.5f}, {0.6631f, 0.6627f, 0.6628f}, 0.4f},
    {"lit face", {0.1336f, 0.1544f, 0.2557f}, {0.1266f, 0.1455f, 0.2327f}, 0.6f},
    {"lit face + glow", {1.6336f, 1.6544f, 1.7557f}, {0.6780f, 0.6827f, 0.7064f}, 0.6f},
    {"orange 1", {1.0f, 0.5f, 0.1f}, {0.6054f, 0.3423f, 0.1043f}, 1.4f},
    {"orange 4", {4.0f, 2.0f, 0.4f}, {0.9069f, 0.6751f, 0.3451f}, 1.5f},
    {"sky 1", {0.5f, 0.7f, 1.0f}, {0.3428f, 0.4439f, 0.5832f}, 1.5f},
    {"sky 4", {2.0f, 2.8f, 4.0f}, {0.6807f, 0.7805f, 0.8876f}, 2.3f},
};

}  // namespace

TEST(TonemapLut, StaysCloseToTheReferenceTransform) {
    for (const ReferenceRow& row : reference_rows) {
        const glm::vec3 shown = sample_tonemap_lut(baked(), row.stimulus);
        EXPECT_LE(oklab_difference_x100(shown, row.display), row.max_difference) << row.name;
    }
}

TEST(TonemapLut, EntriesAreDisplayValues) {
    ASSERT_EQ(baked().size(), static_cast<std::size_t>(tonemap_lut_size * tonemap_lut_size * tonemap_lut_size));
    for (const glm::vec3& value : baked())
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(std::isfinite(value[i]));
            ASSERT_GE(value[i], 0.0f);
            ASSERT_LE(value[i], 1.0f);
        }
}

TEST(TonemapLut, BlackStaysBlackAndBadStimulusCountsAsBlack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const glm::vec3 stimulus : {glm::vec3(0.0f), glm::vec3(-1.0f), glm::vec3(-1e30f), glm::vec3(nan)}) {
        const glm::vec3 shown = sample_tonemap_lut(baked(), stimulus);
        for (int i = 0; i < 3; ++i) EXPECT_LE(srgb_encode(shown[i]) * 255.0f, 0.5f) << stimulus[i];
    }
}

TEST(TonemapLut, GreyRisesStrictlyTowardsWhite) {
    float previous = -1.0f;
    for (int i = 0; i < tonemap_lut_size; ++i) {
        const glm::vec3 grey = baked()[entry(i, i, i)];
        EXPECT_GT(grey.g, previous) << "lattice point " << i;
        EXPECT_NEAR(grey.r, grey.g, 1e-6f);
        EXPECT_NEAR(grey.b, grey.g, 1e-6f);
        previous = grey.g;
    }
    // Between lattice points a sample mixes in neighbours of a slightly different hue, whose luminance is
    // not quite that of the grey; the brightness may stall there but must not visibly fall back (the
    // reference's falls back by up to 0.001, ours by 0.003: a third of an 8-bit step at that level).
    float brightest = 0.0f;
    float largest_fall = 0.0f;
    for (float x = 0.001f; x < 65504.0f; x *= 1.02f) {
        const float luminance = glm::dot(sample_tonemap_lut(baked(), glm::vec3(x)), glm::vec3(0.2126f, 0.7152f, 0.0722f));
        largest_fall = std::max(largest_fall, brightest - luminance);
        brightest = std::max(brightest, luminance);
    }
    EXPECT_LE(largest_fall, 0.005f);
    EXPECT_GT(brightest, 0.99f);
}

// Saturated colours keep their hue while they are compressed, up to a few stops above 1, and their strongest
// channel stays the strongest. Blue turns the most (10 degrees at 4, towards cyan, like the reference's).
// A table in the wrong memory order or flipped fails this.
TEST(TonemapLut, SaturatedColoursKeepTheirHue) {
    const glm::vec3 colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 0.5f, 0.1f}};
    for (const glm::vec3 colour : colours)
        for (const float intensity : {0.05f, 0.25f, 1.0f, 2.0f, 4.0f}) {
            const glm::vec3 stimulus = colour * intensity;
            const glm::vec3 shown = sample_tonemap_lut(baked(), stimulus);
            const float turn = hue_difference_degrees(oklab_hue_degrees(shown), oklab_hue_degrees(stimulus));
            EXPECT_LE(turn, 12.0f) << colour.r << " " << colour.g << " " << colour.b << " x" << intensity;
            const int strongest = static_cast<int>(std::max_element(&colour[0], &colour[0] + 3) - &colour[0]);
            for (int i = 0; i < 3; ++i) {
                if (colour[i] < colour[strongest]) {
                    EXPECT_LT(shown[i], shown[strongest]);
                }
            }
        }
}

// A table that is affine in its indices reads back exactly affine in the texel coordinate: this pins the
// memory order, the half-texel mapping and the trilinear weights.
TEST(TonemapLutSampling, IsTrilinearBetweenTexelCentres) {
    std::vector<glm::vec3> ramp(baked().size());
    for (int b = 0; b < tonemap_lut_size; ++b)
        for (int g = 0; g < tonemap_lut_size; ++g)
            for (int r = 0; r < tonemap_lut_size; ++r)
                ramp[entry(r, g, b)] = glm::vec3(static_cast<float>(r), static_cast<float>(2 * g + b), static_cast<float>(3 * b)) / 256.0f;
    const auto expected = [](float r, float g, float b) { return glm::vec3(r, 2.0f * g + b, 3.0f * b) / 256.0f; };

    const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-4f; };
    EXPECT_TRUE(near(sample_tonemap_lut(ramp, glm::vec3(0.0f)), expected(0, 0, 0)));
    EXPECT_TRUE(near(sample_tonemap_lut(ramp, {lattice_stimulus(5), lattice_stimulus(17), lattice_stimulus(46)}),
                     expected(5, 17, 46)));
    // e = 0.5 lies halfway between texels 23 and 24; stimulus 1 / 3 at e = 0.25 at 11.75.
    EXPECT_TRUE(near(sample_tonemap_lut(ramp, {1.0f, 1.0f / 3.0f, 0.0f}), expected(23.5f, 11.75f, 0)));
    // Beyond the lattice the edge texel holds.
    EXPECT_TRUE(near(sample_tonemap_lut(ramp, {65504.0f, std::numeric_limits<float>::infinity(), -3.0f}),
                     expected(47, 47, 0)));
}

TEST(TonemapLutSampling, RefusesATableOfTheWrongSize) {
    const std::vector<glm::vec3> too_small(10);
    EXPECT_DEATH(sample_tonemap_lut(too_small, glm::vec3(1.0f)), "tonemap_lut_size");
}
