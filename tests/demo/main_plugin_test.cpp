/*
 * Tests MainPlugin on headless apps. It covers the resources and systems the plugin installs,
 * pausing and resuming on Space, the show ending once the clock passes 120 s, run_demo's exit
 * status, and which systems' data accesses conflict. DemoApp adds HeadlessPlugins and then
 * MainPlugin, and exposes the world, the virtual clock, the camera's transform and a copy of every
 * cube. Tests drive it frame by frame with step and tap. same_cubes compares snapshots field by
 * field so a paused scene can be shown to stay exactly as it was.
 */
#include "keys.h"
#include "main.h"

#include "app/system.h"
#include "cubes.h"
#include "ecs/query.h"
#include "render/material.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <variant>
#include <vector>

using namespace engine;

namespace {

struct DemoApp {
    App app;

    DemoApp() { app.add_plugins(HeadlessPlugins{}).add_plugins(MainPlugin{}); }

    World& world() { return app.world(); }
    VirtualClock& clock() { return world().resource<VirtualClock>(); }
    // Takes the first entity that has both a Transform and a RotCam; a camera must already exist.
    const Transform& camera() { return std::get<Transform&>(*Query<Transform, const RotCam>(world()).begin()); }
    // Copies are taken so later frames cannot change a snapshot.
    std::vector<Cube> cubes() {
        std::vector<Cube> out;
        for (const Cube& cube : Query<const Cube>(world())) out.push_back(cube);
        return out;
    }
};

// The distance from the vertical axis, which is the orbit radius.
float horizontal_distance(glm::vec3 p) { return std::sqrt(p.x * p.x + p.z * p.z); }

bool same_state(const Cube& a, const Cube& b) {
    // Matching variant indices guarantee that b is Resting when a is, so resting_cell(b) is valid,
    // and Moving otherwise.
    if (a.previous_cell != b.previous_cell || a.state.index() != b.state.index()) return false;
    if (const auto* resting = std::get_if<Resting>(&a.state)) return resting->cell == resting_cell(b);
    const Moving& m = std::get<Moving>(a.state);
    const Moving& n = std::get<Moving>(b.state);
    // Progress is compared exactly, because a paused scene must not advance by even one step.
    return m.from == n.from && m.to == n.to && m.ease_kind == n.ease_kind && m.progress == n.progress;
}

bool same_cubes(const std::vector<Cube>& a, const std::vector<Cube>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_state(a[i], b[i])) return false;
    }
    return true;
}

// Every frame of a running show: the scene keeps its entities and the camera its orbit.
void expect_scene_intact(DemoApp& demo) {
    ASSERT_EQ(Query<const Cube>(demo.world()).count(), 15u);
    const glm::vec3 camera = demo.camera().translation;
    // Radius 5 and height 5, the orbit the camera keeps while the show runs.
    ASSERT_NEAR(horizontal_distance(camera), 5.0f, 1e-4f);
    ASSERT_EQ(camera.y, 5.0f);
}

}  // namespace

TEST(MainPlugin, InsertsTheResourcesAndRegistersTheSystems) {
    DemoApp demo;
    // The show starts paused and waits for Space.
    EXPECT_EQ(demo.world().resource<AppState>(), AppState::Paused);
    const RepeatingTimer& timer = demo.world().resource<CubeController>().timer;
    // A 0.7 s period whose timer has not yet counted any time.
    EXPECT_EQ(timer.period(), Duration::from_secs_f32(0.7f));
    EXPECT_TRUE(timer.elapsed().is_zero());
    EXPECT_EQ(demo.app.schedule(Schedule::Startup).system_count(), 1u);
    // handle_state, the four gated systems and their one condition.
    EXPECT_EQ(demo.app.schedule(Schedule::Update).system_count(), 6u);
}

TEST(MainPlugin, NothingMovesBeforeTheFirstSpace) {
    DemoApp demo;
    // The snapshot is taken after one frame, once the scene's cubes exist.
    step(demo.app, at_60fps);
    const std::vector<Cube> start = demo.cubes();
    ASSERT_EQ(start.size(), 15u);
    // 120 quarter-second frames make 30 s.
    for (int i = 0; i < 120; ++i) step(demo.app, quarter_second);  // past the first timer periods and the ramp

    EXPECT_TRUE(same_cubes(demo.cubes(), start));
    for (auto [transform, cube] : Query<const Transform, const Cube>(demo.world())) {
        // No cube transform has left the origin, so no cube has been placed in the world yet.
        EXPECT_EQ(transform.translation, glm::vec3(0.0f));
    }
    EXPECT_TRUE(demo.world().resource<CubeController>().timer.elapsed().is_zero());
    EXPECT_EQ(demo.camera().translation, glm::vec3(5.0f));
    // The clock keeps running while the show is paused: 30 s plus the first 60 fps frame.
    EXPECT_EQ(demo.clock().elapsed(), Duration::from_secs(30) + HeadlessPlugins::default_step);

    // Once running, the cubes go to their cells and the camera onto its orbit.
    tap(demo.app, {KeyCode::Space});
    step(demo.app, at_60fps);
    step(demo.app, at_60fps);
    // The camera left (5, 5, 5), whose horizontal distance is about 7.07, for the orbit of radius
    // 5.
    EXPECT_NEAR(horizontal_distance(demo.camera().translation), 5.0f, 1e-4f);
    for (auto [cube, transform] : Query<const Cube, const Transform>(demo.world())) {
        // Only resting cubes are checked, because a moving cube sits between cells.
        if (std::holds_alternative<Resting>(cube.state)) {
            const GridCell cell = resting_cell(cube);
            EXPECT_EQ(transform.translation, glm::vec3(cell.x, cell.y, cell.z));
        }
    }

    // A second Space stops the show again.
    tap(demo.app, {KeyCode::Space});
    step(demo.app, at_60fps);
    step(demo.app, at_60fps);
    const glm::vec3 paused_at = demo.camera().translation;
    const std::vector<Cube> paused = demo.cubes();
    // A full second at 60 fps changes neither the camera nor any cube.
    for (int i = 0; i < 60; ++i) step(demo.app, at_60fps);
    EXPECT_EQ(demo.camera().translation, paused_at);
    EXPECT_TRUE(same_cubes(demo.cubes(), paused));
}

TEST(MainPlugin, TheShowRunsTo120SecondsAt60Fps) {
    DemoApp demo;
    tap(demo.app, {KeyCode::Space});
    int frames = 0;
    bool any_cube_moved = false;
    float last_elapsed = 0.0f;
    while (!demo.app.exit_requested()) {
        // 8000 frames at 1/60 s is about 133 s, enough time for a show that ends at 120 s.
        ASSERT_LT(frames, 8000) << "the show did not end";
        last_elapsed = demo.clock().elapsed_secs();
        step(demo.app, at_60fps);
        ++frames;
        expect_scene_intact(demo);
        for (const Cube& cube : Query<const Cube>(demo.world())) {
            any_cube_moved = any_cube_moved || std::holds_alternative<Moving>(cube.state);
        }
    }
    EXPECT_EQ(*demo.app.exit_requested(), AppExit::success());
    // The last frame started at or before 120 s and ended after it, so the exit comes on the first
    // frame that crosses 120 s.
    EXPECT_LE(last_elapsed, 120.0f);
    EXPECT_GT(demo.clock().elapsed_secs(), 120.0f);
    EXPECT_TRUE(any_cube_moved);
}

namespace {

// Headless defaults whose runner drives frames of uneven length, a few of them beyond the
// clock's clamp, and presses Space in the first.
struct UnevenFrames {
    void build(App& app) {
        app.add_plugins(HeadlessPlugins{});
        // Space is recorded before the first update, so that frame starts the show.
        app.world().resource<KeyState>().record_press(KeyCode::Space);
        app.set_runner([](App& a) {
            // The 400 ms frame is the one longer than the clock's clamp. The zero-length frame
            // checks that a zero delta does no harm.
            constexpr std::array<std::uint64_t, 7> millis{16, 1, 33, 0, 7, 400, 90};
            for (std::size_t i = 0;; ++i) {
                a.world().resource<TimeSource>().set_step(Duration::from_millis(millis[i % millis.size()]));
                a.update();
                // The runner loops until an exit is requested and returns that exit.
                if (const auto exit = a.exit_requested()) return *exit;
            }
        });
    }
};

// Stands for an interrupted run, which reports an error value.
struct InterruptedRun {
    void build(App& app) {
        app.add_plugins(HeadlessPlugins{});
        app.set_runner([](App& a) {
            a.update();
            // One frame, then a nonzero error exit.
            return AppExit::error(130);
        });
    }
};

}  // namespace

TEST(MainPlugin, TheShowEndsAtUnevenFrameTimes) {
    App app;
    app.add_plugins(UnevenFrames{}).add_plugins(MainPlugin{});
    EXPECT_EQ(app.run(), AppExit::success());
    const Clock& clock = app.world().resource<Clock>();
    EXPECT_GT(clock.elapsed_secs(), 120.0f);
    // The overshoot past 120 s stays within a quarter second despite the 400 ms frame.
    EXPECT_LE(clock.elapsed_secs(), 120.25f);
    // Only one Space was ever pressed, so the state stays Running to the end.
    EXPECT_EQ(app.world().resource<AppState>(), AppState::Running);
}

TEST(MainPlugin, TheProgramEndsNormallyWhateverTheRunReports) {
    // Even the error exit of 130 from the runner becomes status 0.
    EXPECT_EQ(run_demo(InterruptedRun{}), 0);
    // The framework's own loop, never running the show: the limit still ends it.
    EXPECT_EQ(run_demo(HeadlessPlugins{}), 0);
}

TEST(MainPlugin, SystemsThatShareDataConflict) {
    struct Case {
        const char* pair;
        Access a;
        Access b;
        bool conflicts;
    };
    const Case cases[] = {
        {"update_cubes_state, change_cube_speed", access_of(update_cubes_state), access_of(change_cube_speed), true},
        {"update_cubes_state, update_cubes_in_world", access_of(update_cubes_state), access_of(update_cubes_in_world),
         true},
        {"update_cubes_in_world, move_cam", access_of(update_cubes_in_world), access_of(move_cam), true},
        {"handle_state, the condition", access_of(handle_state), access_of(not_paused_cond()), true},
        {"move_cam, update_cubes_state", access_of(move_cam), access_of(update_cubes_state), false},
        {"move_cam, change_cube_speed", access_of(move_cam), access_of(change_cube_speed), false},
        {"update_cubes_in_world, change_cube_speed", access_of(update_cubes_in_world), access_of(change_cube_speed),
         false},
        {"handle_state, update_cubes_in_world", access_of(handle_state), access_of(update_cubes_in_world), false},
        {"the condition, move_cam", access_of(not_paused_cond()), access_of(move_cam), false},
        {"the condition, update_cubes_state", access_of(not_paused_cond()), access_of(update_cubes_state), false},
        {"handle_state, move_cam", access_of(handle_state), access_of(move_cam), false},
        {"handle_state, update_cubes_state", access_of(handle_state), access_of(update_cubes_state), false},
        {"handle_state, change_cube_speed", access_of(handle_state), access_of(change_cube_speed), false},
    };
    for (const Case& c : cases) {
        // Conflicts are checked both ways to show the relation is symmetric.
        EXPECT_EQ(c.a.conflicts_with(c.b), c.conflicts) << c.pair;
        EXPECT_EQ(c.b.conflicts_with(c.a), c.conflicts) << c.pair;
    }
}

TEST(MainPlugin, OnlyTheFourNamedPairsOfTheUpdateScheduleConflict) {
    App app;
    app.add_plugins(MainPlugin{});
    // By registration: 0 handle_state, 1 update_cubes_state, 2 update_cubes_in_world, 3 move_cam,
    // 4 change_cube_speed, 5 the group's condition.
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
    // The indices follow registration order. The four pairs are exactly the four conflicting cases
    // above, each listed with its lower index first and sorted.
    EXPECT_EQ(app.schedule(Schedule::Update).conflicts(), (Pairs{{0, 5}, {1, 2}, {1, 4}, {2, 3}}));
}
