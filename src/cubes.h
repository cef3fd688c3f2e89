#pragma once

#include "app/system_param.h"
#include "asset/assets.h"
#include "ecs/query.h"
#include "math/transform.h"
#include "random/random.h"
#include "render/material.h"
#include "time/clock.h"
#include "time/timer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

// The cube field: fifteen cubes in a 3x3x3 grid that set off, one at a time and ever more often,
// to slide into free neighbouring cells.

// A cell of the grid; each coordinate is -1, 0 or 1, and the coordinates are the world position.
struct GridCell {
    std::int8_t x = 0;
    std::int8_t y = 0;
    std::int8_t z = 0;
    friend constexpr bool operator==(const GridCell&, const GridCell&) = default;
};

// The easing curve of one move.
enum class EaseKind : std::uint8_t { QuadraticInOut, CubicInOut, SineInOut, ExponentialInOut, BounceOut };

// The weight of the target cell at `progress` (clamped to 0..1) along the curve `kind`.
float ease(float progress, EaseKind kind);

struct Resting {
    GridCell cell;
};
struct Moving {
    GridCell from;
    GridCell to;
    EaseKind ease_kind;
    float progress;  // 0 at the start; the move ends instead of reaching 1
};
using CubeState = std::variant<Resting, Moving>;

struct Cube {
    CubeState state;
    GridCell previous_cell;  // the cell last left; the cube's own cell at spawn

    // Sets a resting cube moving towards `target` along a randomly drawn curve.
    void start_move(GridCell target);
};

// A uniformly drawn cell of the grid.
GridCell random_cell();
// The face neighbours a resting cube may move into, whether held or not, without its previous cell.
std::vector<GridCell> possible_moves(const Cube& cube);
// The cell of a resting cube.
GridCell resting_cell(const Cube& cube);

// A uniformly chosen resting cube with at least one possible move outside `occupied`.
Cube* choose_mover(const engine::Query<Cube>& cubes, std::span<const GridCell> occupied, engine::Rng& rng);
// A uniformly chosen entry of `moves` outside `occupied`.
std::optional<GridCell> choose_target(std::vector<GridCell> moves, std::span<const GridCell> occupied,
                                      engine::Rng& rng);
// The target of a cube that `choose_mover` returned for the same `occupied`; a mover that is not
// resting or has no free move is a broken invariant.
GridCell target_of_mover(const Cube& mover, std::span<const GridCell> occupied, engine::Rng& rng);

// The move timer: each time it finishes, at most one cube sets off.
struct CubeController {
    engine::RepeatingTimer timer = engine::RepeatingTimer::from_seconds(0.7f);
};

void update_cubes_state(engine::Query<Cube> cubes, engine::Res<const engine::Clock> clock,
                        engine::Res<CubeController> controller);
void change_cube_speed(engine::Res<CubeController> controller, engine::Res<const engine::Clock> clock);
void update_cubes_in_world(engine::Query<const Cube, engine::Transform, const engine::MeshMaterial3d> cubes,
                           engine::Res<engine::Assets<engine::StandardMaterial>> materials);
