#include "cube_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

using Cells = std::vector<GridCell>;

Cube* mover_in(engine::World& world, const Cells& occupied) {
    return choose_mover(engine::Query<Cube>(world), occupied, engine::thread_rng());
}

// ---- Who can move -------------------------------------------------------------------------------

TEST(ChooseMover, FindsNothingWithoutCubesOrWhenAllMove) {
    engine::World empty;
    EXPECT_EQ(mover_in(empty, {}), nullptr);

    engine::World all_moving;
    all_moving.spawn(moving({0, 0, 0}, {1, 0, 0}, 0.5f));
    all_moving.spawn(moving({-1, -1, -1}, {0, -1, -1}, 0.0f));
    EXPECT_EQ(mover_in(all_moving, {{0, 0, 0}, {1, 0, 0}, {-1, -1, -1}, {0, -1, -1}}), nullptr);
}

// The corner's only free neighbour is the cell it came from, which it may not go back to.
TEST(ChooseMover, SkipsACubeWhoseOnlyFreeNeighbourIsItsPreviousCell) {
    engine::World world;
    world.spawn(resting({1, 1, 1}, {1, 1, 0}));
    EXPECT_EQ(mover_in(world, {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}}), nullptr);
}

// (0, 1, 0) agrees with the move (0, 1, 1) in two coordinates only, so that move is free.
TEST(ChooseMover, CountsOnlyExactMatchesAsHeld) {
    engine::World world;
    const auto entity = world.spawn(resting({1, 1, 1}, {1, 1, 0}));
    const Cells occupied{{1, 1, 1}, {1, 0, 1}, {0, 1, 0}};
    Cube* mover = mover_in(world, occupied);
    ASSERT_EQ(mover, world.get<Cube>(entity));
    EXPECT_EQ(choose_target(possible_moves(*mover), occupied, engine::thread_rng()), (GridCell{0, 1, 1}));
}

// ---- Which cell -----------------------------------------------------------------------------------

TEST(ChooseTarget, FindsNothingWhenNoMoveIsFree) {
    EXPECT_EQ(choose_target({}, {}, engine::thread_rng()), std::nullopt);
    const Cells held{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    EXPECT_EQ(choose_target({{0, 1, 1}, {1, 0, 1}}, held, engine::thread_rng()), std::nullopt);
}

TEST(ChooseTarget, AlwaysReturnsTheSingleFreeMove) {
    engine::seed_thread_rng(7);
    const Cells moves{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}};
    const Cells occupied{{-1, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(choose_target(moves, occupied, engine::thread_rng()), (GridCell{0, -1, 0}));
    }
}

// ---- Uniformity ---------------------------------------------------------------------------------------
// Three candidate movers: A with one free move, B with five, C with two; D moves and E has
// every move held, so neither is a candidate. The cubes are visited in both orders.

constexpr GridCell cell_a{1, 1, 1};
constexpr GridCell cell_b{0, 0, 0};
constexpr GridCell cell_c{-1, -1, -1};
const Cells held_cells{cell_a, cell_b, cell_c, {0, 1, 1}, {-1, 1, -1}, {0, 1, -1}, {-1, 0, -1}, {-1, 1, 0},
                       {1, -1, 1}, {1, -1, 0}};

struct Field {
    engine::World world;
    engine::Entity a, b, c;
};

void fill(Field& field, bool reversed) {
    std::array<Cube, 5> cubes{resting(cell_a, {1, 1, 0}),  // free: (1, 0, 1)
                              resting(cell_b, {1, 0, 0}),  // free: all five
                              resting(cell_c),             // free: (0, -1, -1), (-1, -1, 0)
                              moving({1, -1, 1}, {1, -1, 0}, 0.5f),
                              resting({-1, 1, -1})};
    std::array<engine::Entity, 5> entities;
    for (std::size_t n = 0; n < cubes.size(); ++n) {
        const std::size_t i = reversed ? cubes.size() - 1 - n : n;
        entities[i] = field.world.spawn(cubes[i]);
    }
    field.a = entities[0];
    field.b = entities[1];
    field.c = entities[2];
}

// Seed 99 for each order; 30,000 choices give each candidate 10,000 expected with a standard
// deviation of about 82, and the bound +-500 is six deviations. B's 10,000 targets spread over
// five cells, 2000 expected each with a deviation of 40: the bound +-300 is seven.
TEST(ChooseMover, PicksEachCandidateEquallyOftenWhateverItsFreeMovesOrTheOrder) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        engine::seed_thread_rng(99);
        Field field;
        fill(field, reversed);
        std::map<const Cube*, int> movers;
        std::map<std::tuple<int, int, int>, int> targets_of_b;
        constexpr int draws = 30'000;
        for (int i = 0; i < draws; ++i) {
            Cube* mover = mover_in(field.world, held_cells);
            ASSERT_NE(mover, nullptr);
            ++movers[mover];
            const GridCell target = target_of_mover(*mover, held_cells, engine::thread_rng());
            if (mover == field.world.get<Cube>(field.a)) {
                ASSERT_EQ(target, (GridCell{1, 0, 1}));
            } else if (mover == field.world.get<Cube>(field.b)) {
                ++targets_of_b[{target.x, target.y, target.z}];
            }
        }
        ASSERT_EQ(movers.size(), 3u);
        for (engine::Entity candidate : {field.a, field.b, field.c}) {
            EXPECT_NEAR(movers[field.world.get<Cube>(candidate)], draws / 3, 500);
        }
        ASSERT_EQ(targets_of_b.size(), 5u);
        const int b_moves = movers[field.world.get<Cube>(field.b)];
        for (const auto& [cell, count] : targets_of_b) EXPECT_NEAR(count, b_moves / 5, 300);
    }
}

// Seed 5; 50,000 starts give each kind 10,000 expected with a standard deviation of about 89:
// the bound +-550 is six deviations.
TEST(StartMove, DrawsEachEasingKindEquallyOften) {
    engine::seed_thread_rng(5);
    std::map<EaseKind, int> kinds;
    constexpr int draws = 50'000;
    for (int i = 0; i < draws; ++i) {
        Cube cube = resting({0, 0, 0}, {0, 1, 0});
        cube.start_move({1, 0, 0});
        const Moving& move = std::get<Moving>(cube.state);
        ASSERT_EQ(move.from, (GridCell{0, 0, 0}));
        ASSERT_EQ(move.to, (GridCell{1, 0, 0}));
        ASSERT_EQ(move.progress, 0.0f);
        ASSERT_EQ(cube.previous_cell, (GridCell{0, 0, 0}));
        ++kinds[move.ease_kind];
    }
    ASSERT_EQ(kinds.size(), 5u);
    for (const auto& [kind, count] : kinds) EXPECT_NEAR(count, draws / 5, 550);
}

}  // namespace
