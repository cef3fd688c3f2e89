/*
 * Tests the final pass (tone mapping, sRGB encoding, chromatic aberration and deband dither)
 * against references computed on the CPU. draw() uploads the scene as RGBA32F, runs the pass into
 * an output of the requested format and hands the target to a reader. draw_float reads a float
 * target, so encoded values come back unrounded, while draw_rgba8 reads the 8-bit codes that the
 * dither test needs. plain() turns every effect off except the chosen tone mapping, and each test
 * switches single effects on from there.
 */
#include "gl_test_context.h"
#include "post_test_images.h"
#include "render/post/final_pass.h"
#include "render/tonemap_lut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace engine {
namespace {

using test::SyntheticImage;

constexpr int width = 256;
constexpr int height = 144;

// Applies the standard sRGB transfer: linear below 0.0031308, a 1/2.4 power curve above it. For
// example, 0.18 encodes to about 0.461.
float srgb_encode(float linear) {
    return linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

// This is the inverse of srgb_encode, with its break at the encoded value 0.04045.
float srgb_decode(float encoded) {
    return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

class FinalPassTest : public test::GlTest {
protected:
    // Draws `scene` (RGBA32F, so the stimuli arrive exactly) into an output of `format`.
    template <class Read>
    auto draw(const SyntheticImage& scene, const FinalSettings& settings, GLenum format, Read read) {
        const gl::Texture texture = test::upload(GL_RGBA32F, scene);
        const PostTarget output = test::make_output(format, scene.width, scene.height);
        const glm::uvec2 size(scene.width, scene.height);
        // Input and output share one size, so each output pixel lines up with one input texel.
        pass.run({texture.id(), size}, settings, output.framebuffer.id(), size);
        return read(output);
    }

    test::FloatImage draw_float(const SyntheticImage& scene, const FinalSettings& settings) {
        return draw(scene, settings, GL_RGBA32F, [&](const PostTarget& output) {
            return test::read_texture_float(output.texture.id(), scene.width, scene.height);
        });
    }

    test::Rgba8Image draw_rgba8(const SyntheticImage& scene, const FinalSettings& settings) {
        return draw(scene, settings, GL_RGBA8, [&](const PostTarget& output) {
            return test::read_framebuffer_rgba8(output.framebuffer.id(), scene.width, scene.height);
        });
    }

    static FinalSettings plain(Tonemapping tonemapping = Tonemapping::None) {
        // These settings mean no chromatic aberration, the given tone mapping and no dither.
        return {std::nullopt, tonemapping, DebandDither::Disabled};
    }

    test::ContextFirst context;
    PostResources resources = make_post_resources();
    FinalPass pass{resources};
};

TEST_F(FinalPassTest, ToneMappingMatchesTheTableSampledOnTheCpu) {
    // A grid over each channel's range, from black through the shoulder to far above white.
    const float stimuli[] = {0.0f, 0.002f, 0.02f, 0.18f, 0.5f, 1.0f, 1.5f, 3.0f, 10.0f, 100.0f, 5000.0f};
    // This must equal the number of stimuli; 11 per channel gives 1331 colours.
    constexpr int n = 11;
    SyntheticImage scene(n * n, n);
    // Red varies fastest within a block of 11 columns, green picks the block and blue picks the
    // row, so the image is 121x11.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) scene.at(g * n + r, b) = glm::vec4(stimuli[r], stimuli[g], stimuli[b], 1.0f);

    const test::FloatImage out = draw_float(scene, plain(Tonemapping::TonyMcMapface));
    const std::vector<glm::vec3> lut = bake_tonemap_lut();
    float worst = 0.0f;
    for (int y = 0; y < scene.height; ++y) {
        for (int x = 0; x < scene.width; ++x) {
            const glm::vec3 expected = sample_tonemap_lut(lut, glm::vec3(scene.at(x, y)));
            for (int c = 0; c < 3; ++c) {
                // The pass writes encoded values, so the CPU lookup is encoded before the
                // comparison.
                worst = std::max(worst, std::fabs(out.at(x, y)[c] - srgb_encode(expected[c])));
            }
        }
    }
    EXPECT_LT(worst, 1e-3f) << "largest difference in encoded value";
}

TEST_F(FinalPassTest, WithoutToneMappingTheImageIsEncodedAndClipped) {
    const float stimuli[] = {0.0f, 0.001f, 0.0031308f, 0.18f, 0.5f, 1.0f, 7.0f};
    SyntheticImage scene(7, 1);
    // All four channels carry the stimulus, but only green is checked.
    for (int i = 0; i < 7; ++i) scene.at(i, 0) = glm::vec4(stimuli[i]);
    const test::FloatImage out = draw_float(scene, plain());
    for (int i = 0; i < 7; ++i) {
        // The stimulus 7.0 is clipped to 1.0 before encoding, and 0.0031308 sits right at the
        // break between the linear and power segments.
        EXPECT_NEAR(out.at(i, 0).g, srgb_encode(std::min(stimuli[i], 1.0f)), 2e-6f) << stimuli[i];
    }
}

TEST_F(FinalPassTest, AberrationLeavesFlatAreasAndTheCentreUnchanged) {
    FinalSettings settings = plain();
    settings.chromatic_aberration = ChromaticAberration{};

    const SyntheticImage flat(width, height, glm::vec4(0.3f, 0.6f, 0.1f, 1.0f));
    const test::FloatImage flat_out = draw_float(flat, settings);
    for (const glm::vec4& p : flat_out.pixels) {
        // Decoding back to linear checks that a flat colour is left as it was, within 1e-4.
        ASSERT_NEAR(srgb_decode(p.r), 0.3f, 1e-4f);
        ASSERT_NEAR(srgb_decode(p.g), 0.6f, 1e-4f);
        ASSERT_NEAR(srgb_decode(p.b), 0.1f, 1e-4f);
    }

    // A checkerboard, so any displacement would show; the centre of an even-sized image sits between
    // four pixels, all of them less than a pixel from it.
    SyntheticImage checker(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) checker.at(x, y) = glm::vec4(float((x + y) % 2));
    const test::FloatImage checker_out = draw_float(checker, settings);
    const test::FloatImage reference = draw_float(checker, plain());
    // (128, 72) and (127, 71) touch the centre point, each about 0.71 px away from it.
    for (const glm::ivec2 p : {glm::ivec2(width / 2, height / 2), glm::ivec2(width / 2 - 1, height / 2 - 1)}) {
        for (int c = 0; c < 3; ++c) {
            // The output is compared in linear values with the same checkerboard drawn without
            // aberration.
            EXPECT_NEAR(srgb_decode(checker_out.at(p.x, p.y)[c]), srgb_decode(reference.at(p.x, p.y)[c]), 0.02f);
        }
    }
}

// A one-pixel white line: red moves towards the centre and blue away from it, on opposite sides of green,
// apart by the centroid distance of the fringe weights (0.639 of the fringe), which grows linearly from
// the centre.
TEST_F(FinalPassTest, AberrationSeparatesTheChannelsOfALineTowardsTheEdge) {
    FinalSettings settings = plain();
    settings.chromatic_aberration = ChromaticAberration{0.05f, 8};
    for (const float position : {0.9f, 0.6f}) {
        SCOPED_TRACE(testing::Message() << "line at " << position << " of the width");
        // A position of 0.9 gives column 230, and 0.6 gives column 153.
        const int line = int(position * width);
        SyntheticImage scene(width, height);
        scene.fill_rect(line, 0, 1, height, glm::vec4(1.0f));
        const test::FloatImage out = draw_float(scene, settings);

        glm::dvec3 sum(0.0);
        glm::dvec3 moment(0.0);
        const int y = height / 2;
        // Measures 41 rows around the middle, each holding one white pixel per channel before
        // aberration.
        for (int rows = -20; rows <= 20; ++rows) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const double value = srgb_decode(out.at(x, y + rows)[c]);
                    sum[c] += value;
                    // x + 0.5 is the pixel centre, so an unshifted line's centroid lands on the
                    // middle of the line.
                    moment[c] += value * (x + 0.5);
                }
            }
        }
        const glm::dvec3 centroid = moment / sum;
        // This is the fringe in pixels: 0.05 of the width, scaled by the line's signed distance
        // from the centre. Column 230 gives 0.05 x 0.8008 x 256 ≈ 10.25 px, so blue and red should
        // be about 6.55 px apart. Column 153 gives about 2.55 px.
        const double fringe = 0.05 * (2.0 * (line + 0.5) / width - 1.0) * width;
        EXPECT_LT(centroid.r, centroid.g);
        EXPECT_GT(centroid.b, centroid.g);
        EXPECT_NEAR(centroid.b - centroid.r, 0.639 * fringe, 1.0);
        // The fringe grows across the image, so blue's copy is stretched and red's squeezed by a few %.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(sum[c], 41.0, 0.07 * 41.0) << "channel " << c << " keeps its light";
    }
}

// An encoded ramp from 0.20 to 0.25, flat bands of one code each without dither: with it every pixel is
// within one code of the undithered one, and the column means follow the ideal ramp.
TEST_F(FinalPassTest, DitherStaysWithinOneCodeAndFollowsTheRamp) {
    SyntheticImage scene(width, height);
    std::vector<double> ideal;
    for (int x = 0; x < width; ++x) {
        // The ramp spans 0.05 x 255 = 12.75 codes over 256 columns, so without dither each code
        // covers about 20 columns.
        const float encoded = 0.20f + 0.05f * (float(x) + 0.5f) / float(width);
        ideal.push_back(encoded * 255.0);
        scene.fill_rect(x, 0, 1, height, glm::vec4(srgb_decode(encoded), srgb_decode(encoded), srgb_decode(encoded), 1));
    }
    const test::Rgba8Image banded = draw_rgba8(scene, plain());
    FinalSettings dithered_settings = plain();
    dithered_settings.deband_dither = DebandDither::Enabled;
    const test::Rgba8Image dithered = draw_rgba8(scene, dithered_settings);

    double banded_error = 0.0;
    double dithered_error = 0.0;
    double mean_shift = 0.0;
    for (int x = 0; x < width; ++x) {
        std::set<int> codes;
        double column = 0.0;
        for (int y = 0; y < height; ++y) {
            for (int c = 0; c < 3; ++c) {
                const int code = dithered.at(x, y)[c];
                // Dither may move a channel by at most one code from the undithered result.
                ASSERT_LE(std::abs(code - int(banded.at(x, y)[c])), 1) << "at " << x << "," << y;
                codes.insert(code);
                column += code;
                mean_shift += code - int(banded.at(x, y)[c]);
            }
        }
        // Over 144 rows and three channels, each column must mix at least two codes.
        EXPECT_GE(codes.size(), 2u) << "column " << x;
        // The dithered column mean should land near the ideal code value, unlike a single banded
        // code.
        dithered_error += std::fabs(column / (3 * height) - ideal[std::size_t(x)]);
        // The columns are flat, so the banded error is read from red in the first row only.
        banded_error += std::fabs(banded.at(x, 0).r - ideal[std::size_t(x)]);
    }
    EXPECT_LT(dithered_error / width, 0.1);
    EXPECT_GT(banded_error / width, 0.2);
    // The average shift added by dither must match the average gap between the ideal and banded
    // codes. In that way dither removes the rounding bias without adding a bias of its own.
    EXPECT_LT(std::fabs(mean_shift / (3.0 * width * height) -
                        [&] {
                            double s = 0.0;
                            for (int x = 0; x < width; ++x) s += ideal[std::size_t(x)] - banded.at(x, 0).r;
                            return s / width;
                        }()),
              0.05);
}

}  // namespace
}  // namespace engine
