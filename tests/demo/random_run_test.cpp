#include "cube_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Whole shows of two minutes of clock time with random frame deltas and pauses, checking after
// every frame the invariants of the cube records and that each move lasts one second of clock
// time counted in whole frames.

namespace {

using engine::Duration;

bool in_grid(GridCell c) { return std::abs(c.x) <= 1 && std::abs(c.y) <= 1 && std::abs(c.z) <= 1; }
bool face_neighbours(GridCell a, GridCell b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) == 1;
}
float coordinate(GridCell c, int axis) { return static_cast<float>(axis == 0 ? c.x : axis == 1 ? c.y : c.z); }
bool contains(const std::vector<GridCell>& cells, GridCell cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

std::vector<GridCell> held_cells(const std::vector<Cube>& cubes) {
    std::vector<GridCell> held;
    for (const Cube& cube : cubes) {
        if (const auto* move = std::get_if<Moving>(&cube.state)) {
            held.push_back(move->from);
            held.push_back(move->to);
        } else {
            held.push_back(std::get<Resting>(cube.state).cell);
        }
    }
    return held;
}

bool has_free_move(const Cube& cube, const std::vector<GridCell>& held) {
    if (!std::holds_alternative<Resting>(cube.state)) return false;
    const auto moves = possible_moves(cube);
    return std::any_of(moves.begin(), moves.end(), [&](GridCell move) { return !contains(held, move); });
}

// What the test remembers of one cube between frames.
struct Track {
    bool has_moved = false;
    GridCell last_from;
    float since_start = 0.0f;  // clock seconds since the current move started, summed per frame
};

class Show {
public:
    explicit Show(unsigned seed) : pace_(seed) {
        engine::seed_thread_rng(seed);
        field_.app.add_group(engine::Schedule::Update,
                             engine::group(update_cubes_state, update_cubes_in_world, change_cube_speed));
        std::vector<GridCell> cells;
        while (cells.size() < 15) {
            const GridCell cell = random_cell();
            if (!contains(cells, cell)) cells.push_back(cell);
        }
        for (GridCell cell : cells) field_.spawn(resting(cell));
        tracks_.resize(cells.size());
    }

    bool over() { return field_.clock().elapsed_secs() > 120.0f; }
    int moves_started() const { return moves_started_; }

    // One frame with a random delta, sometimes paused, then the checks.
    void frame() {
        if (std::uniform_int_distribution<int>(0, paused_ ? 9 : 79)(pace_) == 0) {
            paused_ = !paused_;
            paused_ ? field_.clock().pause() : field_.clock().unpause();
        }
        const std::vector<Cube> before = records();
        field_.step(next_step());
        check_frame(before);
    }

private:
    // Mostly uniform up to the clock's limit, with its edges: the limit itself, near-zero
    // steps, and steps the clock has to clamp.
    Duration next_step() {
        const std::uint64_t max = engine::Clock::max_delta.as_nanos();
        switch (std::uniform_int_distribution<int>(0, 9)(pace_)) {
            case 0: return engine::Clock::max_delta;
            case 1: return Duration::from_nanos(std::uniform_int_distribution<std::uint64_t>(0, 1'000'000)(pace_));
            case 2: return Duration::from_nanos(std::uniform_int_distribution<std::uint64_t>(max, 4 * max)(pace_));
            default: return Duration::from_nanos(std::uniform_int_distribution<std::uint64_t>(0, max)(pace_));
        }
    }

    std::vector<Cube> records() {
        std::vector<Cube> cubes;
        for (engine::Entity entity : field_.entities) cubes.push_back(field_.cube(entity));
        return cubes;
    }

    void check_frame(const std::vector<Cube>& before) {
        const float delta = field_.clock().delta_secs();
        const std::vector<GridCell> held_before = held_cells(before);
        const bool someone_could_move = std::any_of(before.begin(), before.end(),
                                                    [&](const Cube& cube) { return has_free_move(cube, held_before); });
        const std::vector<Cube> after = records();

        int starts = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE("cube " + std::to_string(i));
            check_step(before[i], after[i], held_before, delta, tracks_[i], starts);
            check_invariants(after[i], tracks_[i]);
            check_presentation(field_.entities[i], after[i]);
        }
        const bool finished = field_.timer().times_finished_this_tick() != 0;
        EXPECT_EQ(starts, finished && someone_could_move ? 1 : 0);
        moves_started_ += starts;

        // No two cubes hold a common cell.
        std::vector<GridCell> held = held_cells(after);
        for (std::size_t i = 0; i < held.size(); ++i) {
            for (std::size_t j = i + 1; j < held.size(); ++j) ASSERT_NE(held[i], held[j]);
        }
    }

    // The transition of one cube in one frame, and the one-second length of its moves.
    static void check_step(const Cube& was, const Cube& now, const std::vector<GridCell>& held_before, float delta,
                           Track& track, int& starts) {
        if (const auto* move = std::get_if<Moving>(&now.state)) {
            if (const auto* rest = std::get_if<Resting>(&was.state)) {
                ++starts;
                ASSERT_EQ(move->from, rest->cell);
                ASSERT_TRUE(contains(possible_moves(was), move->to));
                ASSERT_FALSE(contains(held_before, move->to));
                track = {true, move->from, delta};  // the start frame advances the move too
            } else {
                const Moving& old = std::get<Moving>(was.state);
                ASSERT_EQ(move->from, old.from);
                ASSERT_EQ(move->to, old.to);
                ASSERT_EQ(move->ease_kind, old.ease_kind);
                track.since_start = track.since_start + delta;
            }
            ASSERT_LT(track.since_start, 1.0f);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(move->progress), std::bit_cast<std::uint32_t>(track.since_start));
        } else if (const auto* old = std::get_if<Moving>(&was.state)) {
            track.since_start = track.since_start + delta;
            ASSERT_GE(track.since_start, 1.0f) << "landed early";
            ASSERT_EQ(std::get<Resting>(now.state).cell, old->to);
        } else {
            ASSERT_EQ(std::get<Resting>(now.state).cell, std::get<Resting>(was.state).cell);
        }
    }

    // One record on its own: cells in the grid, a move between face neighbours starting where the
    // cube last left, progress below one, a known curve, and the previous cell of a resting cube.
    static void check_invariants(const Cube& cube, const Track& track) {
        ASSERT_TRUE(in_grid(cube.previous_cell));
        if (const auto* move = std::get_if<Moving>(&cube.state)) {
            ASSERT_TRUE(in_grid(move->from));
            ASSERT_TRUE(in_grid(move->to));
            ASSERT_TRUE(face_neighbours(move->from, move->to));
            ASSERT_EQ(cube.previous_cell, move->from);
            ASSERT_GE(move->progress, 0.0f);
            ASSERT_LT(move->progress, 1.0f);
            const EaseKind k = move->ease_kind;
            ASSERT_TRUE(k == EaseKind::QuadraticInOut || k == EaseKind::CubicInOut || k == EaseKind::SineInOut ||
                        k == EaseKind::ExponentialInOut || k == EaseKind::BounceOut);
        } else {
            const GridCell cell = std::get<Resting>(cube.state).cell;
            ASSERT_TRUE(in_grid(cell));
            if (track.has_moved) {
                ASSERT_TRUE(face_neighbours(cube.previous_cell, cell));
                ASSERT_EQ(cube.previous_cell, track.last_from);
            } else {
                ASSERT_EQ(cube.previous_cell, cell);
            }
        }
    }

    // Presentation ran after the move cycle in this frame: a resting cube stands on its cell
    // unlit, a moving one lies between its cells.
    void check_presentation(engine::Entity entity, const Cube& cube) {
        const glm::vec3 at = field_.transform(entity).translation;
        if (const auto* move = std::get_if<Moving>(&cube.state)) {
            for (int axis = 0; axis < 3; ++axis) {
                const float from = coordinate(move->from, axis);
                const float to = coordinate(move->to, axis);
                // The bounce overshoots its target by a few ulps.
                ASSERT_GE(at[axis], std::min(from, to) - 1e-6f);
                ASSERT_LE(at[axis], std::max(from, to) + 1e-6f);
            }
        } else {
            const GridCell cell = std::get<Resting>(cube.state).cell;
            ASSERT_EQ(at, glm::vec3(cell.x, cell.y, cell.z));
            ASSERT_EQ(field_.material(entity).emissive, (engine::LinearRgba{0.0f, 0.0f, 0.0f, 0.0f}));
        }
    }

    std::mt19937_64 pace_;
    CubeApp field_;
    std::vector<Track> tracks_;
    bool paused_ = false;
    int moves_started_ = 0;
};

// Twelve shows, seeded 1 to 12, about 1000 frames each.
TEST(RandomRun, KeepsEveryInvariantInEveryFrame) {
    int frames = 0;
    int moves = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Show show(seed);
        for (int frame = 0; !show.over(); ++frame, ++frames) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", frame " + std::to_string(frame));
            show.frame();
            if (HasFailure()) return;
        }
        moves += show.moves_started();
    }
    EXPECT_GT(frames, 10'000);
    EXPECT_GT(moves, 2'000);
}

}  // namespace
