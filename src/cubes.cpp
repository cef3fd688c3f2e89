/*
 * Runs the cube field: easing curves, grid neighbour rules, random choice of mover and target, the
 * per-frame move cycle, the timer period ramp and each cube's transform and glow.
 * update_cubes_state first lists every occupied cell, then on a timer finish picks one mover and
 * its target from that same list, then advances all moves. update_cubes_in_world turns the
 * resulting states into positions and emissive colours.
 */
#include "cubes.h"

#include "core/fatal.h"
#include "time/duration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <ranges>

// ---- Easing curves ------------------------------------------------------------------------------
// Every formula below is evaluated one single-precision operation at a time in the written order
// (the build forbids contraction into fused multiply-adds); the results are fixed to the last bit.

namespace {

float quadratic_in_out(float p) {
    // Both halves are parabolas meeting at 0.5; the second equals 1 - 2(1-p)^2, so p=0.75 gives 3
    // - 1.125 - 1 = 0.875.
    if (p < 0.5f) return (p + p) * p;
    return (4.0f * p - (p + p) * p) - 1.0f;
}

float cubic_in_out(float p) {
    if (p < 0.5f) return ((4.0f * p) * p) * p;
    // f runs from -1 at p=0.5 to 0 at p=1, so this half gives 0.5*(-1)+1 = 0.5 at the joint,
    // matching 4*0.125 from the first half.
    const float f = (p + p) - 2.0f;
    return ((0.5f * f) * f) * f + 1.0f;
}

float sine_in_out(float p) { return (1.0f - std::cos(p * std::numbers::pi_v<float>)) * 0.5f; }

float exponential_in_out(float p) {
    // Fixed endpoints are needed because the formulas give exp2(-10)*0.5 at p=0 rather than 0, and
    // likewise fall short of 1 at p=1.
    if (p <= 0.0f) return 0.0f;
    if (p >= 1.0f) return 1.0f;
    if (p < 0.5f) return std::exp2(p * 20.0f - 10.0f) * 0.5f;
    return (std::exp2(10.0f - p * 20.0f) * -0.5f) + 1.0f;
}

// One parabolic arc of the bounce, a * p^2 + b * p + c.
float bounce_arc(float p, float a, float b, float c) { return ((a * p) * p + b * p) + c; }

float bounce_out(float p) {
    // The quotients of exact floats round to the nearest float of the fraction.
    constexpr float first_bound = 4.0f / 11.0f;
    constexpr float second_bound = 8.0f / 11.0f;
    constexpr float third_bound = 0.9f;
    // The first piece reaches 1 at p=4/11 (121*16/121/16); each later arc starts and ends at 1 at
    // its bounds and dips between them.
    if (p < first_bound) return ((121.0f * p) * p) * 0.0625f;
    if (p < second_bound) return bounce_arc(p, 363.0f / 40.0f, -99.0f / 10.0f, 17.0f / 5.0f);
    if (p < third_bound) return bounce_arc(p, 4356.0f / 361.0f, -35442.0f / 1805.0f, 16061.0f / 1805.0f);
    return bounce_arc(p, 54.0f / 5.0f, -513.0f / 25.0f, 268.0f / 25.0f);
}

}  // namespace

float ease(float progress, EaseKind kind) {
    // A NaN fails both comparisons and stays NaN.
    const float p = progress > 1.0f ? 1.0f : progress < 0.0f ? 0.0f : progress;
    switch (kind) {
        case EaseKind::QuadraticInOut: return quadratic_in_out(p);
        case EaseKind::CubicInOut: return cubic_in_out(p);
        case EaseKind::SineInOut: return sine_in_out(p);
        case EaseKind::ExponentialInOut: return exponential_in_out(p);
        case EaseKind::BounceOut: return bounce_out(p);
    }
    engine::fatal_error("internal error: entered unreachable code");
}

// ---- Grid cells and cube records ----------------------------------------------------------------

namespace {

GridCell shifted(GridCell cell, int dx, int dy, int dz) {
    // Callers add -1 only to coordinates at or above 0 and +1 only to those at or below 0, so the
    // int8 results stay within -1..1.
    return {static_cast<std::int8_t>(cell.x + dx), static_cast<std::int8_t>(cell.y + dy),
            static_cast<std::int8_t>(cell.z + dz)};
}

bool is_held(GridCell cell, std::span<const GridCell> occupied) {
    return std::ranges::find(occupied, cell) != occupied.end();
}

bool has_free_move(const Cube& cube, std::span<const GridCell> occupied) {
    // A moving cube is rejected before possible_moves, which ends the program for a cube that is
    // not resting.
    if (std::holds_alternative<Moving>(cube.state)) return false;
    const std::vector<GridCell> moves = possible_moves(cube);
    return std::ranges::any_of(moves, [&](GridCell move) { return !is_held(move, occupied); });
}

glm::vec3 world_position(GridCell cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)};
}

}  // namespace

GridCell random_cell() {
    engine::Rng& rng = engine::thread_rng();
    // Separate statements fix the order of the draws: x, then y, then z.
    const auto x = static_cast<std::int8_t>(rng.range_inclusive(-1, 1));
    const auto y = static_cast<std::int8_t>(rng.range_inclusive(-1, 1));
    const auto z = static_cast<std::int8_t>(rng.range_inclusive(-1, 1));
    return {x, y, z};
}

GridCell resting_cell(const Cube& cube) {
    const auto* resting = std::get_if<Resting>(&cube.state);
    if (!resting) engine::fatal_error("not yet implemented");
    return resting->cell;
}

std::vector<GridCell> possible_moves(const Cube& cube) {
    const GridCell cell = resting_cell(cube);
    std::vector<GridCell> moves;
    moves.reserve(6);
    // A coordinate at -1 can only rise, one at 1 can only fall, and one at 0 can go either way;
    // for example, (1,0,-1) yields (0,0,-1), (1,-1,-1), (1,1,-1) and (1,0,0).
    if (cell.x >= 0) moves.push_back(shifted(cell, -1, 0, 0));
    if (cell.y >= 0) moves.push_back(shifted(cell, 0, -1, 0));
    if (cell.z >= 0) moves.push_back(shifted(cell, 0, 0, -1));
    if (cell.x <= 0) moves.push_back(shifted(cell, 1, 0, 0));
    if (cell.y <= 0) moves.push_back(shifted(cell, 0, 1, 0));
    if (cell.z <= 0) moves.push_back(shifted(cell, 0, 0, 1));
    // This keeps a cube from sliding straight back. At spawn, previous_cell is the cube's own
    // cell, which is never a neighbour, so nothing is removed.
    std::erase(moves, cube.previous_cell);
    return moves;
}

// ---- Choice of mover and target -----------------------------------------------------------------
// Both choices walk the whole sequence once and keep the k-th candidate with probability 1/k.

Cube* choose_mover(const engine::Query<Cube>& cubes, std::span<const GridCell> occupied, engine::Rng& rng) {
    // Filtering before the draw makes it uniform over eligible cubes only; a null result means no
    // cube can move this time.
    return rng.choose_from(cubes | std::views::filter([&](const Cube& cube) { return has_free_move(cube, occupied); }));
}

std::optional<GridCell> choose_target(std::vector<GridCell> moves, std::span<const GridCell> occupied,
                                      engine::Rng& rng) {
    const GridCell* target =
        rng.choose_from(moves | std::views::filter([&](GridCell move) { return !is_held(move, occupied); }));
    if (!target) return std::nullopt;
    return *target;
}

GridCell target_of_mover(const Cube& mover, std::span<const GridCell> occupied, engine::Rng& rng) {
    if (!std::holds_alternative<Resting>(mover.state)) engine::fatal_error("internal error: entered unreachable code");
    const std::optional<GridCell> target = choose_target(possible_moves(mover), occupied, rng);
    if (!target) engine::fatal_error("internal error: the chosen cube has no free cell to move into");
    return *target;
}

// ---- Move cycle ---------------------------------------------------------------------------------

void Cube::start_move(GridCell target) {
    const auto* resting = std::get_if<Resting>(&state);
    if (!resting) engine::fatal_error("do not attempt to move a non-restful cube");
    static constexpr std::array picks{EaseKind::BounceOut, EaseKind::CubicInOut, EaseKind::QuadraticInOut,
                                      EaseKind::SineInOut, EaseKind::ExponentialInOut};
    // This draw uses the thread RNG after the mover and target draws, so each move consumes the
    // RNG in the order mover, target, curve.
    const EaseKind kind = *engine::thread_rng().choose(std::span<const EaseKind>(picks));
    const GridCell from = resting->cell;
    state = Moving{from, target, kind, 0.0f};
    // Storing the cell being left makes possible_moves drop it once the cube rests at its target.
    previous_cell = from;
}

void update_cubes_state(engine::Query<Cube> cubes, engine::Res<const engine::Clock> clock,
                        engine::Res<CubeController> controller) {
    controller->timer.tick(clock->delta());

    std::vector<GridCell> occupied;
    // The list is built before any move starts or ends this frame. A moving cube holds both ends
    // of its path, so no other cube can pick either end.
    for (const Cube& cube : cubes) {
        if (const auto* moving = std::get_if<Moving>(&cube.state)) {
            occupied.push_back(moving->from);
            occupied.push_back(moving->to);
        } else {
            occupied.push_back(std::get<Resting>(cube.state).cell);
        }
    }

    // However often the timer finished, one attempt; a finish with no possible mover is dropped.
    if (controller->timer.times_finished_this_tick() != 0) {
        engine::Rng& rng = engine::thread_rng();
        if (Cube* mover = choose_mover(cubes, occupied, rng)) {
            mover->start_move(target_of_mover(*mover, occupied, rng));
        }
    }

    const float delta = clock->delta_secs();
    for (Cube& cube : cubes) {
        auto* moving = std::get_if<Moving>(&cube.state);
        if (!moving) continue;
        // Progress advances by clock seconds, so each move lasts about one second whatever the
        // timer period. A move started this frame already gets this frame's delta.
        const float progress = moving->progress + delta;
        // Progress of 1 or more is never stored; the cube snaps to Resting at its target instead.
        if (progress >= 1.0f) {
            cube.state = Resting{moving->to};
        } else {
            moving->progress = progress;
        }
    }
}

// ---- Move timer ---------------------------------------------------------------------------------

void change_cube_speed(engine::Res<CubeController> controller, engine::Res<const engine::Clock> clock) {
    // Linear from 0.7 s at 0 s of clock time to 0.11 s at 120 s; deliberately not clamped.
    const float x = clock->elapsed_secs_wrapped();
    // For example, at 60 s: s=0.5, a=0.35 and b=0.055, giving a period of 0.405 s. At 0 s the
    // period is 0.7 s, matching the timer's initial period.
    const float s = x / 120.0f;
    const float a = (1.0f - s) * 0.7f;
    const float b = s * 0.11f;
    const float period = b + a;
    controller->timer.set_period(engine::Duration::from_secs_f32(period));
}

// ---- Cube presentation --------------------------------------------------------------------------

void update_cubes_in_world(engine::Query<const Cube, engine::Transform, const engine::MeshMaterial3d> cubes,
                           engine::Res<engine::Assets<engine::StandardMaterial>> materials) {
    for (auto&& [cube, transform, material] : cubes) {
        const auto* moving = std::get_if<Moving>(&cube.state);
        if (moving) {
            const float e = ease(moving->progress, moving->ease_kind);
            // With e=0.25, a move from (0,0,0) to (1,0,0) stands at x=0.25. BounceOut can give e=1
            // before the move ends.
            const float w = 1.0f - e;
            transform.translation = world_position(moving->from) * w + world_position(moving->to) * e;
        } else {
            transform.translation = world_position(std::get<Resting>(cube.state).cell);
        }

        // Taken for change every run, so the renderer prepares every cube's material again.
        engine::StandardMaterial* standard = materials->get_mut(material.handle);
        // A cube whose material handle has no asset still gets its position, but no glow.
        if (!standard) continue;
        if (moving) {
            // Glow rises from 0 at the start to 1 at mid-move and falls back, whatever the curve.
            const float t = moving->progress;
            // u runs from -1 to 1 as progress runs from 0 to 1; at t=0.25, u=-0.5, the glow is 0.5
            // and the emissive RGB is 0.75.
            const float u = (t + t) - 1.0f;
            const float glow = 1.0f - std::fabs(u);
            standard->emissive = {1.5f * glow, 1.5f * glow, 1.5f * glow, glow};
        } else {
            // Resting cubes are reset every run, which clears the glow left from their last moving
            // frame.
            standard->emissive = {0.0f, 0.0f, 0.0f, 0.0f};
        }
    }
}
