#include "cube_test_support.h"

#include <gtest/gtest.h>

// Broken invariants end the program with status 1 and a fixed message.

namespace {

using testing::ExitedWithCode;

const Cube sliding = moving({0, 0, 0}, {1, 0, 0}, 0.5f);

TEST(CubeFieldDeathTest, StartingAMovingCube) {
    EXPECT_EXIT(Cube(sliding).start_move({0, 1, 0}), ExitedWithCode(1), "do not attempt to move a non-restful cube");
}

TEST(CubeFieldDeathTest, AskingAMovingCubeForItsCellOrMoves) {
    EXPECT_EXIT(resting_cell(sliding), ExitedWithCode(1), "not yet implemented");
    EXPECT_EXIT(possible_moves(sliding), ExitedWithCode(1), "not yet implemented");
}

TEST(CubeFieldDeathTest, AMoverThatIsNotResting) {
    EXPECT_EXIT(target_of_mover(sliding, {}, engine::thread_rng()), ExitedWithCode(1),
                "internal error: entered unreachable code");
}

TEST(CubeFieldDeathTest, AMoverWithoutAFreeMove) {
    const Cube corner = resting({1, 1, 1});
    const std::vector<GridCell> held{{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    EXPECT_EXIT(target_of_mover(corner, held, engine::thread_rng()), ExitedWithCode(1),
                "internal error: the chosen cube has no free cell to move into");
}

// The formula turns negative past about 142.37 s of clock time; no run gets there, but if one
// did the period could not become a duration.
TEST(CubeFieldDeathTest, APeriodBelowZero) {
    engine::Clock clock;
    for (int i = 0; i < 600; ++i) clock.advance(quarter_second);
    CubeController controller;
    EXPECT_EXIT(change_cube_speed(engine::Res<CubeController>(controller), engine::Res<const engine::Clock>(clock)),
                ExitedWithCode(1), "cannot convert float seconds to Duration: value is negative");
}

}  // namespace
