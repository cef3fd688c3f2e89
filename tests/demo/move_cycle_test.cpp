#include "cube_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Duration;

// The move cycle alone on a headless application, with the timer's period set by each test.
class MoveCycle : public ::testing::Test {
protected:
    MoveCycle() { field.app.add_system(engine::Schedule::Update, update_cubes_state); }

    void set_period(Duration period) { field.timer() = engine::RepeatingTimer(period); }
    const Moving& move_of(engine::Entity entity) { return std::get<Moving>(field.cube(entity).state); }
    bool rests(engine::Entity entity) { return std::holds_alternative<Resting>(field.cube(entity).state); }

    CubeApp field;
};

// The start frame advances the move too, and a progress of exactly 1.0 ends it.
TEST_F(MoveCycle, MoveAtQuarterSecondFramesLastsFourFrames) {
    set_period(quarter_second);
    const auto cube = field.spawn(resting({0, 0, 0}));

    for (float expected : {0.25f, 0.5f, 0.75f}) {
        field.step(quarter_second);
        ASSERT_FALSE(rests(cube));
        EXPECT_EQ(move_of(cube).progress, expected);
        EXPECT_EQ(move_of(cube).from, (GridCell{0, 0, 0}));
        EXPECT_EQ(field.cube(cube).previous_cell, (GridCell{0, 0, 0}));
    }
    const GridCell target = move_of(cube).to;

    field.step(quarter_second);
    ASSERT_TRUE(rests(cube));
    EXPECT_EQ(resting_cell(field.cube(cube)), target);
    EXPECT_EQ(field.cube(cube).previous_cell, (GridCell{0, 0, 0}));

    // The next move may not lead straight back.
    field.step(quarter_second);
    ASSERT_FALSE(rests(cube));
    EXPECT_EQ(move_of(cube).from, target);
    EXPECT_NE(move_of(cube).to, (GridCell{0, 0, 0}));
}

// A frame in which the timer does not finish still advances moves but draws nothing.
TEST_F(MoveCycle, FrameWithoutFinishOnlyAdvances) {
    set_period(Duration::from_secs(10));
    const auto mover = field.spawn(moving({0, 0, 0}, {0, 0, 1}, 0.25f));
    const auto sitter = field.spawn(resting({1, 1, 1}));
    engine::seed_thread_rng(3);
    engine::Rng untouched = engine::thread_rng();

    field.step(quarter_second);

    EXPECT_EQ(field.timer().times_finished_this_tick(), 0u);
    EXPECT_EQ(move_of(mover).progress, 0.5f);
    EXPECT_TRUE(rests(sitter));
    EXPECT_EQ(engine::thread_rng().below(1u << 30), untouched.below(1u << 30));
}

TEST_F(MoveCycle, SeveralFinishesInOneTickStartOneMove) {
    set_period(Duration::from_millis(10));
    const std::vector<GridCell> cells = all_cells();
    for (std::size_t i = 0; i < 15; ++i) field.spawn(resting(cells[i * 27 / 15]));

    field.step(quarter_second);

    EXPECT_EQ(field.timer().times_finished_this_tick(), 25u);
    EXPECT_EQ(field.moving_count(), 1);
}

// Twelve moving cubes and three resting ones hold all 27 cells: pairs along x in the planes
// x = -1 and 0, pairs along y in the plane x = 1, and (1, 1, z) resting.
class FullGrid : public MoveCycle {
protected:
    FullGrid() {
        for (std::int8_t y = -1; y <= 1; ++y)
            for (std::int8_t z = -1; z <= 1; ++z) field.spawn(moving({-1, y, z}, {0, y, z}, 0.0f));
        for (std::int8_t z = -1; z <= 1; ++z) field.spawn(moving({1, -1, z}, {1, 0, z}, 0.0f));
        for (std::int8_t z = -1; z <= 1; ++z) field.spawn(resting({1, 1, z}));
    }
};

// The finish comes in the frame in which all twelve land: landing cubes still hold both cells
// during the choice, nothing qualifies, and the finish is not remembered.
TEST_F(FullGrid, FinishWithNoQualifyingCubeIsLost) {
    set_period(Duration::from_secs(1));
    field.steps(3, quarter_second);
    ASSERT_EQ(field.moving_count(), 12);

    field.step(quarter_second);
    EXPECT_EQ(field.timer().times_finished_this_tick(), 1u);
    EXPECT_EQ(field.moving_count(), 0);

    for (int frame = 0; frame < 3; ++frame) {
        field.step(quarter_second);
        EXPECT_EQ(field.moving_count(), 0) << "frame " << frame;
    }
    field.step(quarter_second);
    EXPECT_EQ(field.timer().times_finished_this_tick(), 1u);
    EXPECT_EQ(field.moving_count(), 1);
}

// The resting corner's three neighbours are a `from` of one moving cube, a `to` of another and
// a `from` of a third: all count as held.
TEST_F(MoveCycle, MovingCubesHoldBothTheirCells) {
    set_period(quarter_second);
    const auto corner = field.spawn(resting({1, 1, 1}));
    field.spawn(moving({0, 1, 1}, {0, 1, 0}, 0.0f));
    field.spawn(moving({1, 0, 0}, {1, 0, 1}, 0.0f));
    field.spawn(moving({1, 1, 0}, {1, 1, -1}, 0.0f));

    field.step(quarter_second);

    EXPECT_EQ(field.timer().times_finished_this_tick(), 1u);
    EXPECT_TRUE(rests(corner));
    EXPECT_EQ(field.moving_count(), 3);
}

// A cube landing in a frame with a finish is not chosen in that frame, only from the next on.
TEST_F(MoveCycle, LandingCubeMovesAgainFromTheNextFrame) {
    set_period(quarter_second);
    const auto cube = field.spawn(moving({0, 0, 0}, {1, 0, 0}, 0.75f));

    field.step(quarter_second);
    ASSERT_TRUE(rests(cube));
    EXPECT_EQ(resting_cell(field.cube(cube)), (GridCell{1, 0, 0}));
    EXPECT_EQ(field.cube(cube).previous_cell, (GridCell{0, 0, 0}));

    field.step(quarter_second);
    ASSERT_FALSE(rests(cube));
    EXPECT_EQ(move_of(cube).from, (GridCell{1, 0, 0}));
    EXPECT_NE(move_of(cube).to, (GridCell{0, 0, 0}));
    EXPECT_EQ(move_of(cube).progress, 0.25f);
}

// A paused clock gives zero deltas: the timer and the moves stand still.
TEST_F(MoveCycle, PausedClockHoldsTimerAndMoves) {
    set_period(Duration::from_millis(300));
    const auto cube = field.spawn(moving({0, 0, 0}, {1, 0, 0}, 0.5f));
    field.spawn(resting({-1, -1, -1}));
    field.clock().pause();

    field.steps(10, quarter_second);

    EXPECT_EQ(field.timer().elapsed(), Duration());
    EXPECT_EQ(move_of(cube).progress, 0.5f);
    EXPECT_EQ(field.moving_count(), 1);
}

}  // namespace
