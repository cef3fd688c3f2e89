/*
 * Shared helpers for the cube tests. They include GoogleTest printing for GridCell, builders for
 * resting and moving Cube values, and the 27 cells of the grid from −1 to 1 on each axis. The main
 * helper is CubeApp, a headless App with a CubeController resource. Tests spawn cubes through
 * CubeApp, which records each entity and gives it a material of its own. They then drive frames
 * with step or steps, each of which sets the TimeSource step before App::update; accessors read
 * the cubes, transforms, materials, move timer and virtual clock back out of the world.
 */
#pragma once

#include "cubes.h"
#include "headless_plugins.h"

#include <cstdint>
#include <ostream>
#include <vector>

// GoogleTest calls PrintTo to show a GridCell in failure messages. The int{} conversions print
// each coordinate as a number even if it is stored in a character-sized type.
inline void PrintTo(const GridCell& cell, std::ostream* out) {
    *out << '(' << int{cell.x} << ", " << int{cell.y} << ", " << int{cell.z} << ')';
}

// A previous cell equal to the cell marks a cube that never moved; possible_moves then removes no
// neighbour.
inline Cube resting(GridCell cell) { return Cube{Resting{cell}, cell}; }
inline Cube resting(GridCell cell, GridCell previous) { return Cube{Resting{cell}, previous}; }
// The previous cell is the starting cell, the same value start_move records.
inline Cube moving(GridCell from, GridCell to, float progress, EaseKind kind = EaseKind::QuadraticInOut) {
    return Cube{Moving{from, to, kind, progress}, from};
}

// All 27 cells, x slowest.
inline std::vector<GridCell> all_cells() {
    // x changes slowest and z fastest, so the list starts (−1, −1, −1), (−1, −1, 0).
    std::vector<GridCell> cells;
    for (std::int8_t x = -1; x <= 1; ++x)
        for (std::int8_t y = -1; y <= 1; ++y)
            for (std::int8_t z = -1; z <= 1; ++z) cells.push_back({x, y, z});
    return cells;
}

// A headless application holding cube entities (cube, transform, own material) and the move
// timer. Each test registers the systems it exercises.
class CubeApp {
public:
    CubeApp() {
        app.add_plugins(engine::HeadlessPlugins{});
        app.insert_resource(CubeController{});
    }

    engine::Entity spawn(Cube cube, engine::Transform transform = {}) {
        // A fresh material per entity means material(entity) reads only that cube's own asset.
        auto handle = materials().add(engine::StandardMaterial{});
        const engine::Entity entity = app.world().spawn(cube, transform, engine::MeshMaterial3d{handle});
        // Only cubes spawned here are counted by moving_count.
        entities.push_back(entity);
        return entity;
    }

    // One frame whose clock delta is `delta` (unless the clock is paused).
    void step(engine::Duration delta) {
        // The virtual clock may still report a zero delta for this frame while it is paused.
        app.world().resource<engine::TimeSource>().set_step(delta);
        app.update();
    }
    void steps(int count, engine::Duration delta) {
        for (int i = 0; i < count; ++i) step(delta);
    }

    Cube& cube(engine::Entity entity) { return *app.world().get<Cube>(entity); }
    engine::Transform& transform(engine::Entity entity) { return *app.world().get<engine::Transform>(entity); }
    // Read without recording a modification.
    const engine::StandardMaterial& material(engine::Entity entity) {
        return *materials().get(app.world().get<engine::MeshMaterial3d>(entity)->handle);
    }
    engine::RepeatingTimer& timer() { return app.world().resource<CubeController>().timer; }
    engine::VirtualClock& clock() { return app.world().resource<engine::VirtualClock>(); }
    engine::Assets<engine::StandardMaterial>& materials() {
        return app.world().resource<engine::Assets<engine::StandardMaterial>>();
    }

    int moving_count() {
        int n = 0;
        // Counts the recorded entities whose state holds the Moving alternative.
        for (engine::Entity entity : entities) n += std::holds_alternative<Moving>(cube(entity).state) ? 1 : 0;
        return n;
    }

    engine::App app;
    std::vector<engine::Entity> entities;
};

constexpr engine::Duration quarter_second = engine::Duration::from_millis(250);
