#include "cube_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using engine::Duration;

// A clock that reads `millis` of elapsed time, reached in steps of at most a quarter second.
engine::Clock clock_at(std::uint64_t millis) {
    engine::Clock clock;
    for (; millis >= 250; millis -= 250) clock.advance(quarter_second);
    clock.advance(Duration::from_millis(millis));
    return clock;
}

Duration period_at(std::uint64_t millis, CubeController controller = {}) {
    const engine::Clock clock = clock_at(millis);
    change_cube_speed(engine::Res<CubeController>(controller), engine::Res<const engine::Clock>(clock));
    return controller.timer.period();
}

TEST(MoveTimer, StartsAtSevenTenthsOfASecond) {
    EXPECT_EQ(CubeController{}.timer.period(), Duration::from_nanos(699'999'988));
    EXPECT_EQ(CubeController{}.timer.elapsed(), Duration());
}

TEST(MoveTimer, PeriodFallsLinearlyWithTheClock) {
    struct Row {
        std::uint64_t clock_millis;
        std::uint64_t period_nanos;
    };
    for (const Row row : {Row{0, 699'999'988}, Row{30'000, 552'499'950}, Row{60'000, 405'000'001},
                          Row{90'000, 257'499'993}, Row{120'000, 109'999'999}}) {
        EXPECT_EQ(period_at(row.clock_millis).as_nanos(), row.period_nanos) << "clock " << row.clock_millis << " ms";
    }
}

// The frame that passes 120 s still runs, so the period dips slightly below 0.11 s: no clamp.
TEST(MoveTimer, PeriodIsNotClampedPastTwoMinutes) {
    const Duration period = period_at(120'250);
    EXPECT_LT(period, Duration::from_nanos(109'999'999));
    EXPECT_NEAR(static_cast<double>(period.as_nanos()), 108'770'833.0, 100.0);
}

// Only the period changes: the elapsed time and the count of the last tick stay.
TEST(MoveTimer, SettingThePeriodKeepsElapsedTimeAndFinishes) {
    CubeController controller;
    controller.timer.tick(Duration::from_millis(800));
    ASSERT_EQ(controller.timer.times_finished_this_tick(), 1u);
    const Duration elapsed = controller.timer.elapsed();

    const engine::Clock clock = clock_at(60'000);
    change_cube_speed(engine::Res<CubeController>(controller), engine::Res<const engine::Clock>(clock));

    EXPECT_EQ(controller.timer.period(), Duration::from_nanos(405'000'001));
    EXPECT_EQ(controller.timer.elapsed(), elapsed);
    EXPECT_EQ(controller.timer.times_finished_this_tick(), 1u);
}

}  // namespace
