/*
 * Tests the grid geometry of the cube field. possible_moves should list a resting cube's face
 * neighbours inside the 3×3×3 grid, in a fixed order and without its previous cell; resting_cell
 * should return the cell a resting cube stands in; random_cell should draw the 27 cells uniformly.
 * The table test pins the exact order. The exhaustive test checks counts and properties against
 * in_grid and face_neighbours, which restate the geometry without using the code under test.
 */
#include "cube_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace {

bool in_grid(GridCell c) { return std::abs(c.x) <= 1 && std::abs(c.y) <= 1 && std::abs(c.z) <= 1; }
// A Manhattan distance of exactly 1 excludes the cell itself (distance 0) and diagonal cells (2 or
// 3).
bool face_neighbours(GridCell a, GridCell b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) == 1;
}

struct MovesCase {
    const char* what;
    GridCell cell;
    GridCell previous;
    std::vector<GridCell> expected;
};

// The order is the −1 steps along x, y, z, then the +1 steps along x, y, z, each dropped if it
// leaves the grid. For example, for (0, 0, −1) the step to z = −2 is dropped, leaving five moves.
const MovesCase moves_cases[] = {
    {"centre, never moved", {0, 0, 0}, {0, 0, 0},
     {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"centre, came from above", {0, 0, 0}, {0, 1, 0}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, 1}}},
    {"face centre, never moved", {0, 0, -1}, {0, 0, -1},
     {{-1, 0, -1}, {0, -1, -1}, {1, 0, -1}, {0, 1, -1}, {0, 0, 0}}},
    {"face centre, came from the centre", {0, 1, 0}, {0, 0, 0}, {{-1, 1, 0}, {0, 1, -1}, {1, 1, 0}, {0, 1, 1}}},
    {"edge, never moved", {-1, 0, 1}, {-1, 0, 1}, {{-1, -1, 1}, {-1, 0, 0}, {0, 0, 1}, {-1, 1, 1}}},
    {"edge, came along x", {-1, 0, 1}, {0, 0, 1}, {{-1, -1, 1}, {-1, 0, 0}, {-1, 1, 1}}},
    {"corner, never moved", {1, 1, 1}, {1, 1, 1}, {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}},
    {"corner, came along y", {1, 1, 1}, {1, 0, 1}, {{0, 1, 1}, {1, 1, 0}}},
    {"opposite corner, never moved", {-1, -1, -1}, {-1, -1, -1}, {{0, -1, -1}, {-1, 0, -1}, {-1, -1, 0}}},
};

TEST(PossibleMoves, ListsFaceNeighboursLowerFirstWithoutThePreviousCell) {
    for (const MovesCase& c : moves_cases) {
        SCOPED_TRACE(c.what);
        // Comparing whole vectors checks the order as well as the contents.
        EXPECT_EQ(possible_moves(resting(c.cell, c.previous)), c.expected);
    }
}

// Over every cell and every previous cell a cube can have there: in-grid, distinct face
// neighbours, three to six of them before the previous cell is removed.
TEST(PossibleMoves, EveryCellAndPreviousCellGivesTwoToSixNeighbours) {
    for (GridCell cell : all_cells()) {
        // Each zero coordinate can step both ways and each ±1 coordinate only inwards, so a cell
        // has 3 + zeros neighbours: 3 at a corner, 6 at the centre.
        const auto zeros = (cell.x == 0) + (cell.y == 0) + (cell.z == 0);
        // The previous cell is either the cell itself (never moved) or any of its face neighbours.
        std::vector<GridCell> previous_cells{cell};
        for (GridCell other : all_cells())
            if (face_neighbours(cell, other)) previous_cells.push_back(other);

        for (GridCell previous : previous_cells) {
            const std::vector<GridCell> moves = possible_moves(resting(cell, previous));
            // For example, the edge (−1, 0, 1) has zeros = 1, so 4 moves; arriving from a
            // neighbour leaves 3. A corner arriving from a neighbour gives the minimum of 2.
            const auto expected = static_cast<std::size_t>(3 + zeros - (previous == cell ? 0 : 1));
            ASSERT_EQ(moves.size(), expected);
            for (GridCell move : moves) {
                EXPECT_TRUE(in_grid(move));
                EXPECT_TRUE(face_neighbours(cell, move));
                EXPECT_NE(move, previous);
                EXPECT_EQ(std::count(moves.begin(), moves.end(), move), 1);
            }
        }
    }
}

// Which cells other cubes hold does not matter here.
TEST(PossibleMoves, IgnoresOtherCubes) {
    CubeApp field;
    // All three neighbours of the corner are occupied, yet all three are still listed; occupancy
    // is only weighed when a target is chosen.
    const auto cube = field.spawn(resting({1, 1, 1}));
    field.spawn(resting({0, 1, 1}));
    field.spawn(resting({1, 0, 1}));
    field.spawn(resting({1, 1, 0}));
    EXPECT_EQ(possible_moves(field.cube(cube)), (std::vector<GridCell>{{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}));
}

TEST(RestingCell, IsTheCellTheCubeStandsIn) {
    // The result is the cell stood in, not the previous cell (0, 0, 1).
    EXPECT_EQ(resting_cell(resting({-1, 0, 1}, {0, 0, 1})), (GridCell{-1, 0, 1}));
}

// Seed 2024; 27,000 draws give each cell 1000 expected with a standard deviation of about 31:
// the bound of +-200 is more than six deviations, so no seed realistically fails it.
TEST(RandomCell, DrawsEveryCellEquallyOften) {
    // A fixed seed makes the counts repeatable from run to run.
    engine::seed_thread_rng(2024);
    constexpr int draws = 27'000;
    std::map<std::tuple<int, int, int>, int> counts;
    for (int i = 0; i < draws; ++i) {
        const GridCell cell = random_cell();
        ASSERT_TRUE(in_grid(cell));
        ++counts[{cell.x, cell.y, cell.z}];
    }
    // All 27 cells must appear, and nothing outside the grid.
    ASSERT_EQ(counts.size(), 27u);
    for (const auto& [cell, count] : counts) EXPECT_NEAR(count, 1000, 200);
}

}  // namespace
