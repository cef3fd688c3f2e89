#include "cube_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr std::array all_kinds{EaseKind::QuadraticInOut, EaseKind::CubicInOut, EaseKind::SineInOut,
                               EaseKind::ExponentialInOut, EaseKind::BounceOut};

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }
float from_bits(std::uint32_t value) { return std::bit_cast<float>(value); }

const char* name(EaseKind kind) {
    switch (kind) {
        case EaseKind::QuadraticInOut: return "QuadraticInOut";
        case EaseKind::CubicInOut: return "CubicInOut";
        case EaseKind::SineInOut: return "SineInOut";
        case EaseKind::ExponentialInOut: return "ExponentialInOut";
        case EaseKind::BounceOut: return "BounceOut";
    }
    return "?";
}

struct EaseCase {
    EaseKind kind;
    float progress;
    float expected;           // compared by bit pattern
    std::uint32_t ulps = 0;   // allowed distance in units in the last place
};

// Each expected literal is the shortest decimal of the exact float, so it converts back to it.
const EaseCase ease_cases[] = {
    {EaseKind::QuadraticInOut, 0.25f, 0.125f},
    {EaseKind::QuadraticInOut, 0.5f, 0.5f},
    {EaseKind::QuadraticInOut, 0.75f, 0.875f},
    {EaseKind::QuadraticInOut, 0.7f, 0.81999993f},  // subtraction order shows in the last bit
    {EaseKind::CubicInOut, 0.25f, 0.0625f},
    {EaseKind::CubicInOut, 0.5f, 0.5f},
    {EaseKind::CubicInOut, 0.75f, 0.9375f},
    // Cosine implementations may differ by one ulp at these two.
    {EaseKind::SineInOut, 0.25f, 0.1464466f, 1},
    {EaseKind::SineInOut, 0.5f, 0.5f},
    {EaseKind::SineInOut, 0.75f, 0.8535534f, 1},
    {EaseKind::ExponentialInOut, 0.25f, 0.015625f},
    {EaseKind::ExponentialInOut, 0.5f, 0.5f},
    {EaseKind::ExponentialInOut, 0.75f, 0.984375f},
    // Jumps at both ends: the smallest positive progress and the float just below 1.
    {EaseKind::ExponentialInOut, std::numeric_limits<float>::denorm_min(), 0.00048828125f},
    {EaseKind::ExponentialInOut, 0.99999994f, 0.9995117f},
    {EaseKind::BounceOut, 0.25f, 0.47265625f},
    {EaseKind::BounceOut, 0.5f, 0.71875024f},
    {EaseKind::BounceOut, 0.75f, 0.95886326f},
    {EaseKind::BounceOut, 0.6f, 0.72700024f},
    {EaseKind::BounceOut, 0.7f, 0.91674995f},
    {EaseKind::BounceOut, 0.875f, 0.95543385f},
    // The bounds compare strictly and the result is not clamped.
    {EaseKind::BounceOut, from_bits(0x3eba2e8c), 1.0000002f},
    {EaseKind::BounceOut, from_bits(0x3eba2e8b), 0.9999999f},
    {EaseKind::BounceOut, from_bits(0x3f3a2e8c), 0.99999905f},
    {EaseKind::BounceOut, from_bits(0x3f666666), 1.0f},
};

TEST(Ease, MatchesTheListedValuesBitForBit) {
    for (const EaseCase& c : ease_cases) {
        SCOPED_TRACE(std::string(name(c.kind)) + " at " + std::to_string(c.progress));
        const float result = ease(c.progress, c.kind);
        const auto distance = static_cast<std::int64_t>(bits(result)) - static_cast<std::int64_t>(bits(c.expected));
        EXPECT_LE(std::abs(distance), c.ulps) << "got " << result << " (0x" << std::hex << bits(result) << ")";
    }
}

TEST(Ease, EndPointsAreExactForEveryKind) {
    for (EaseKind kind : all_kinds) {
        SCOPED_TRACE(name(kind));
        EXPECT_EQ(bits(ease(0.0f, kind)), bits(0.0f));
        EXPECT_EQ(bits(ease(1.0f, kind)), bits(1.0f));
    }
}

TEST(Ease, ProgressOutsideTheMoveIsClamped) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    for (EaseKind kind : all_kinds) {
        SCOPED_TRACE(name(kind));
        for (float below : {-std::numeric_limits<float>::denorm_min(), -1e-30f, -1.0f, -1e30f, -infinity}) {
            EXPECT_EQ(bits(ease(below, kind)), bits(ease(0.0f, kind))) << below;
        }
        for (float above : {1.0000001f, 2.0f, 1e30f, infinity}) {
            EXPECT_EQ(bits(ease(above, kind)), bits(ease(1.0f, kind))) << above;
        }
    }
}

TEST(Ease, NanGivesNanForEveryKind) {
    for (EaseKind kind : all_kinds) {
        EXPECT_TRUE(std::isnan(ease(std::numeric_limits<float>::quiet_NaN(), kind))) << name(kind);
        EXPECT_TRUE(std::isnan(ease(-std::numeric_limits<float>::quiet_NaN(), kind))) << name(kind);
    }
}

// The four in-out curves rise steadily from 0 to 1 and are point-symmetric about the midpoint;
// a wrong arc or a swapped branch breaks one of these somewhere on a fine grid.
TEST(Ease, InOutCurvesRiseMonotonicallyAndMirrorAboutTheMidpoint) {
    constexpr int steps = 1 << 14;
    for (EaseKind kind : {EaseKind::QuadraticInOut, EaseKind::CubicInOut, EaseKind::SineInOut,
                          EaseKind::ExponentialInOut}) {
        SCOPED_TRACE(name(kind));
        float last = 0.0f;
        for (int i = 0; i <= steps; ++i) {
            const float p = static_cast<float>(i) / static_cast<float>(steps);
            const float e = ease(p, kind);
            ASSERT_GE(e, last) << "at " << p;
            ASSERT_LE(e, 1.0f) << "at " << p;
            ASSERT_NEAR(e + ease(1.0f - p, kind), 1.0f, 1e-6f) << "at " << p;
            last = e;
        }
    }
}

// The bounce touches 1 at each bound, never drops below 0.7 after the first impact, and stays
// within float rounding of 1 at its top.
TEST(Ease, BounceStaysBetweenItsLowestBounceAndOne) {
    constexpr int steps = 1 << 14;
    const float first_impact = from_bits(0x3eba2e8c);
    for (int i = 0; i <= steps; ++i) {
        const float p = static_cast<float>(i) / static_cast<float>(steps);
        const float e = ease(p, EaseKind::BounceOut);
        ASSERT_LE(e, 1.0000003f) << "at " << p;
        ASSERT_GE(e, p < first_impact ? 0.0f : 0.7f - 1e-6f) << "at " << p;
    }
}

}  // namespace
