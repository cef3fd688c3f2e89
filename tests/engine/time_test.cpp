/*
 * Tests the time types. Duration::from_secs_f32 rounds to the nearest nanosecond, ties to even,
 * and exits with an error for negative, infinite, NaN or oversized input. The Clock clamps each
 * real delta, stands still while paused and wraps elapsed time. RepeatingTimer counts every period
 * finished in one tick and keeps the rest. RepeatingTimer::from_seconds is checked to share the
 * exact float conversion.
 */
#include "time/clock.h"
#include "time/duration.h"
#include "time/timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using engine::Clock;
using engine::Duration;
using engine::RepeatingTimer;

namespace {
// Shorthand for building durations from whole milliseconds.
Duration ms(std::uint64_t n) { return Duration::from_millis(n); }
}  // namespace

TEST(Duration, FromSecondsIsTheNearestNanosecondTiesToEven) {
    struct Case {
        float secs;
        std::uint64_t nanos;
    };
    // Expected values come from the exact float value, not its decimal spelling: 0.7f is slightly
    // below 0.7, so the result is 699,999,988 ns.
    const Case cases[] = {
        {0.7f, 699'999'988},  // the float nearest 0.7 lies below it
        {0.11f, 109'999'999},
        {0.5525f, 552'500'010},
        {0.405f, 405'000'001},
        {1.0f, 1'000'000'000},
        {0.0f, 0},
        {-0.0f, 0},
        {1e-9f, 1},
        {std::numeric_limits<float>::denorm_min(), 0},
        {1.0f / 1024.0f, 976'562},     // exactly 976562.5: down to even
        {3.0f / 1024.0f, 2'929'688},   // exactly 2929687.5: up to even
        {5.0f / 1024.0f, 4'882'812},   // exactly 4882812.5: down to even
        {120.0f, 120'000'000'000},
        {1.8e10f, 17'999'998'976'000'000'000u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Duration::from_secs_f32(c.secs).as_nanos(), c.nanos) << c.secs;
    }
}

TEST(DurationDeathTest, FromSecondsRejectsWhatIsNoDuration) {
    const char* negative = "cannot convert float seconds to Duration: value is negative";
    const char* too_big = "cannot convert float seconds to Duration: value is either too big or NaN";
    const struct {
        float secs;
        const char* message;
    } cases[] = {
        {-1.0f, negative},
        {-std::numeric_limits<float>::denorm_min(), negative},
        {-std::numeric_limits<float>::infinity(), negative},
        {std::numeric_limits<float>::infinity(), too_big},
        {std::numeric_limits<float>::quiet_NaN(), too_big},
        {1.9e10f, too_big},  // past 2^64 nanoseconds
    };
    for (const auto& c : cases) {
        // Each bad input must end the process with code 1 and the matching message.
        EXPECT_EXIT(Duration::from_secs_f32(c.secs), testing::ExitedWithCode(1), c.message) << c.secs;
    }
}

TEST(Duration, SecondsAsFloatKeepTheSubSecondPart) {
    EXPECT_EQ(Duration::from_secs(120).as_secs_f32(), 120.0f);
    // One nanosecond over 120 s is lost when converting to float, so the result is exactly 120.0f.
    EXPECT_EQ(Duration::from_nanos(120'000'000'001).as_secs_f32(), 120.0f);
    EXPECT_EQ(ms(250).as_secs_f32(), 0.25f);
    EXPECT_EQ((Duration::from_secs(3) + ms(500)).as_secs_f32(), 3.5f);
}

TEST(Clock, AdvancesByTheClampedDeltaAndStandsStillWhilePaused) {
    // Each step: what is done before the advance, the real delta, and what the clock reads after.
    enum class Action { None, Pause, Resume };
    struct Step {
        Action action;
        Duration real;
        Duration delta;
        Duration elapsed;
    };
    const Step steps[] = {
        {Action::None, ms(0), ms(0), ms(0)},
        {Action::None, ms(100), ms(100), ms(100)},
        {Action::None, ms(400), ms(250), ms(350)},  // clamped
        {Action::Pause, ms(100), ms(0), ms(350)},
        {Action::None, ms(100), ms(0), ms(350)},
        {Action::Resume, ms(100), ms(100), ms(450)},
        {Action::Resume, ms(50), ms(50), ms(500)},  // resuming a running clock changes nothing
    };
    Clock clock;
    for (const Step& s : steps) {
        if (s.action == Action::Pause) clock.pause();
        if (s.action == Action::Resume) clock.unpause();
        clock.advance(s.real);
        EXPECT_EQ(clock.delta(), s.delta);
        EXPECT_EQ(clock.elapsed(), s.elapsed);
        EXPECT_EQ(clock.delta_secs(), s.delta.as_secs_f32());
        EXPECT_EQ(clock.elapsed_secs(), s.elapsed.as_secs_f32());
    }
}

TEST(Clock, WrapsElapsedTimeAtTheWrapPeriod) {
    Clock clock;
    // 3600 s in steps of 0.25 s, and one more step.
    for (int i = 0; i < 3600 * 4 + 1; ++i) clock.advance(ms(250));
    EXPECT_EQ(clock.elapsed(), Duration::from_secs(3600) + ms(250));
    EXPECT_EQ(clock.elapsed_wrapped(), ms(250));
    EXPECT_EQ(clock.elapsed_secs_wrapped(), 0.25f);
}

TEST(RepeatingTimer, CountsEveryFinishInATickAndKeepsTheRemainder) {
    RepeatingTimer timer(ms(300));
    timer.tick(ms(200));
    EXPECT_EQ(timer.times_finished_this_tick(), 0u);
    EXPECT_EQ(timer.elapsed(), ms(200));

    // Traced: 200 + 750 = 950 ms = 3 × 300 + 50, so three finishes and 50 ms left over.
    timer.tick(ms(750));  // 950 ms in all: three periods and 50 ms
    EXPECT_EQ(timer.times_finished_this_tick(), 3u);
    EXPECT_EQ(timer.elapsed(), ms(50));

    timer.tick(ms(250));  // exactly one period
    EXPECT_EQ(timer.times_finished_this_tick(), 1u);
    EXPECT_EQ(timer.elapsed(), ms(0));
}

TEST(RepeatingTimer, SettingThePeriodLeavesElapsedTimeAndCount) {
    RepeatingTimer timer(ms(600));
    timer.tick(ms(500));
    // Elapsed is kept at 500 ms even though it already exceeds the new 450 ms period, and nothing
    // finishes until the next tick.
    timer.set_period(ms(450));
    EXPECT_EQ(timer.elapsed(), ms(500));
    EXPECT_EQ(timer.times_finished_this_tick(), 0u);
    // 500 + 250 = 750 ms, one 450 ms period finishes, and 300 ms remain.
    timer.tick(ms(250));
    EXPECT_EQ(timer.times_finished_this_tick(), 1u);
    EXPECT_EQ(timer.elapsed(), ms(300));
}

TEST(RepeatingTimer, AZeroPeriodFinishesOncePerTick) {
    RepeatingTimer timer(Duration{});
    timer.tick(ms(100));
    EXPECT_EQ(timer.times_finished_this_tick(), 1u);
    // With a zero period, even a zero-length tick counts exactly one finish and elapsed stays at
    // zero.
    timer.tick(ms(0));
    EXPECT_EQ(timer.times_finished_this_tick(), 1u);
    EXPECT_EQ(timer.elapsed(), ms(0));
}

TEST(RepeatingTimer, FromSecondsUsesTheExactConversion) {
    // Same nanosecond count as the 0.7f case of from_secs_f32 above.
    EXPECT_EQ(RepeatingTimer::from_seconds(0.7f).period().as_nanos(), 699'999'988u);
}
