/*
 * Runs the run-control system handle_state alone on a headless App whose AppState starts as
 * Paused. Each test drives frames with step, tap or direct key presses. It then reads the state
 * resource, the virtual clock, the primary window's mode and whether an exit was requested.
 * Together the tests cover Space toggling the state and the clock, F toggling fullscreen, Escape
 * exiting, and the exit once the clock passes 120 s. They also check that nothing happens when the
 * primary window is not unique, and that the not-paused condition only reads the state.
 */
#include "keys.h"
#include "main.h"

#include "ecs/query.h"
#include "window/window.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace engine;

namespace {

// The run control alone, as the plugin registers it, without the show it gates.
struct RunControlApp {
    App app;

    RunControlApp() {
        app.add_plugins(HeadlessPlugins{})
            .insert_resource(AppState::Paused)
            .add_system(Schedule::Update, handle_state);
    }

    AppState state() { return app.world().resource<AppState>(); }
    VirtualClock& clock() { return app.world().resource<VirtualClock>(); }
    // Returns the mode of the first window that the primary-window query yields, so at least one
    // such window must exist.
    WindowMode& mode() { return std::get<Window&>(*Query<Window, const PrimaryWindow>(app.world()).begin()).mode; }
    bool exited() const { return app.exit_requested().has_value(); }
};

// The mode F switches to from windowed: fullscreen on the current monitor with its current video
// mode.
const WindowMode exclusive_fullscreen = WindowMode::fullscreen(MonitorSelection::Current, VideoModeSelection::Current);

}  // namespace

TEST(RunControl, KeysOfOneFrame) {
    struct Case {
        const char* name;
        bool running_before;  // after a first Space; otherwise the paused start
        std::vector<KeyCode> keys;
        bool exits;
        AppState state_after;
        bool clock_paused_after;
        WindowMode mode_after;
    };
    const Case cases[] = {
        {"no key at the start", false, {}, false, AppState::Paused, false, WindowMode::windowed()},
        {"no key while running", true, {}, false, AppState::Running, false, WindowMode::windowed()},
        {"first Space leaves the clock running", false, {KeyCode::Space}, false, AppState::Running, false,
         WindowMode::windowed()},
        {"Space pauses a running show", true, {KeyCode::Space}, false, AppState::Paused, true, WindowMode::windowed()},
        {"F alone", false, {KeyCode::F}, false, AppState::Paused, false, exclusive_fullscreen},
        {"F and Space", true, {KeyCode::F, KeyCode::Space}, false, AppState::Paused, true, exclusive_fullscreen},
        {"other keys do nothing", true, {KeyCode::Enter, KeyCode::Q}, false, AppState::Running, false,
         WindowMode::windowed()},
        {"Escape", true, {KeyCode::Escape}, true, AppState::Running, false, WindowMode::windowed()},
        {"Escape and Space while running", true, {KeyCode::Escape, KeyCode::Space}, true, AppState::Running, false,
         WindowMode::windowed()},
        {"Escape and Space at the start", false, {KeyCode::Space, KeyCode::Escape}, true, AppState::Paused, false,
         WindowMode::windowed()},
        {"Escape and F", true, {KeyCode::F, KeyCode::Escape}, true, AppState::Running, false, WindowMode::windowed()},
        {"Escape, F and Space", true, {KeyCode::F, KeyCode::Space, KeyCode::Escape}, true, AppState::Running, false,
         WindowMode::windowed()},
    };
    // Each case gets a fresh app and one frame before any input. For the running cases, a tapped
    // Space and one more frame reach Running first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunControlApp run;
        step(run.app, at_60fps);
        if (c.running_before) {
            tap(run.app, {KeyCode::Space});
            step(run.app, at_60fps);
            ASSERT_EQ(run.state(), AppState::Running);
        }
        ASSERT_FALSE(run.exited());

        auto& keys = run.app.world().resource<KeyState>();
        // Every key of the case is pressed within the single frame that the checks then judge.
        for (const KeyCode key : c.keys) keys.record_press(key);
        step(run.app, at_60fps);

        // Whenever Escape is among the keys, the state, the clock and the window stay as they
        // were, whatever order the keys came in.
        EXPECT_EQ(run.exited(), c.exits);
        if (c.exits) {
            EXPECT_EQ(*run.app.exit_requested(), AppExit::success());
        }
        EXPECT_EQ(run.state(), c.state_after);
        EXPECT_EQ(run.clock().is_paused(), c.clock_paused_after);
        EXPECT_EQ(run.mode(), c.mode_after);
    }
}

TEST(RunControl, FTogglesBetweenWindowedAndExclusiveFullscreen) {
    struct Case {
        const char* name;
        WindowMode before;
        WindowMode after;
    };
    const Case cases[] = {
        {"windowed", WindowMode::windowed(), exclusive_fullscreen},
        {"exclusive fullscreen", exclusive_fullscreen, WindowMode::windowed()},
        {"borderless fullscreen", WindowMode::borderless_fullscreen(MonitorSelection::Current), WindowMode::windowed()},
    };
    // Any fullscreen mode, borderless included, goes back to windowed, while windowed goes to
    // exclusive fullscreen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunControlApp run;
        run.mode() = c.before;
        step(run.app, at_60fps);
        EXPECT_EQ(run.mode(), c.before) << "a frame without F leaves the window alone";
        tap(run.app, {KeyCode::F});
        step(run.app, at_60fps);
        EXPECT_EQ(run.mode(), c.after);
    }
}

TEST(RunControl, HeldKeysActOnce) {
    RunControlApp run;
    auto& keys = run.app.world().resource<KeyState>();
    keys.record_press(KeyCode::Space);
    keys.record_press(KeyCode::F);
    // Thirty frames with both keys held toggle the state and the window only once.
    for (int i = 0; i < 30; ++i) step(run.app, at_60fps);
    EXPECT_EQ(run.state(), AppState::Running);
    EXPECT_FALSE(run.clock().is_paused());
    EXPECT_EQ(run.mode(), exclusive_fullscreen);

    // The release frame is needed so that the next press counts as a new one and toggles again.
    keys.record_release(KeyCode::Space);
    keys.record_release(KeyCode::F);
    step(run.app, at_60fps);
    keys.record_press(KeyCode::Space);
    keys.record_press(KeyCode::F);
    step(run.app, at_60fps);
    EXPECT_EQ(run.state(), AppState::Paused);
    EXPECT_EQ(run.mode(), WindowMode::windowed());
}

TEST(RunControl, PauseStopsTheClockFromTheNextFrame) {
    RunControlApp run;
    for (int i = 0; i < 40; ++i) step(run.app, quarter_second);
    // 40 frames of 0.25 s give 10 s. The paused start is a state only and does not pause the
    // clock.
    EXPECT_EQ(run.clock().elapsed_secs(), 10.0f) << "the clock runs during the paused start";

    tap(run.app, {KeyCode::Space});
    step(run.app, quarter_second);
    EXPECT_EQ(run.state(), AppState::Running);
    EXPECT_EQ(run.clock().elapsed_secs(), 10.25f);

    tap(run.app, {KeyCode::Space});
    step(run.app, quarter_second);
    EXPECT_EQ(run.state(), AppState::Paused);
    // The clock's pause takes effect from the next frame, so elapsed time reaches 10.5 s and then
    // holds.
    EXPECT_EQ(run.clock().delta(), quarter_second) << "the frame of the pause still has its delta";
    for (int i = 0; i < 10; ++i) {
        step(run.app, quarter_second);
        EXPECT_TRUE(run.clock().delta().is_zero());
        EXPECT_EQ(run.clock().elapsed_secs(), 10.5f);
    }

    tap(run.app, {KeyCode::Space});
    step(run.app, quarter_second);
    EXPECT_EQ(run.state(), AppState::Running);
    EXPECT_FALSE(run.clock().is_paused());
    step(run.app, quarter_second);
    // 10.5 + 0.25 = 10.75 after two frames, so the frame that unpauses adds no time.
    EXPECT_EQ(run.clock().elapsed_secs(), 10.75f);
}

TEST(RunControl, EndsInTheFirstFrameBeyond120Seconds) {
    RunControlApp run;
    // 480 quarter seconds are exactly 120 s.
    for (int i = 1; i <= 480; ++i) {
        step(run.app, quarter_second);
        ASSERT_FALSE(run.exited()) << "frame " << i;
    }
    // 480 × 0.25 s = 120 s exactly. The exit needs elapsed time strictly above 120 s, so it comes
    // in frame 481.
    EXPECT_EQ(run.clock().elapsed_secs(), 120.0f);
    step(run.app, quarter_second);
    ASSERT_TRUE(run.exited());
    EXPECT_EQ(*run.app.exit_requested(), AppExit::success());
}

TEST(RunControl, TimePausedAfterTheShowRanDoesNotCount) {
    RunControlApp run;
    tap(run.app, {KeyCode::Space});
    for (int i = 0; i < 400; ++i) step(run.app, quarter_second);  // 100 s
    tap(run.app, {KeyCode::Space});
    step(run.app, quarter_second);
    ASSERT_EQ(run.state(), AppState::Paused);
    const float paused_at = run.clock().elapsed_secs();

    // These 1000 paused frames would be 250 s of steps, but the clock does not advance, so there
    // is no exit.
    for (int i = 0; i < 1000; ++i) {
        step(run.app, quarter_second);
        ASSERT_FALSE(run.exited());
    }
    EXPECT_EQ(run.clock().elapsed_secs(), paused_at);

    tap(run.app, {KeyCode::Space});
    float before = run.clock().elapsed_secs();
    for (int i = 0; i < 200 && !run.exited(); ++i) {
        before = run.clock().elapsed_secs();
        step(run.app, quarter_second);
    }
    ASSERT_TRUE(run.exited());
    // The exit is judged on clock time, so it comes in the first resumed frame that passes 120 s.
    EXPECT_LE(before, 120.0f);
    EXPECT_GT(run.clock().elapsed_secs(), 120.0f);
}

TEST(RunControl, DoesNothingWithoutExactlyOnePrimaryWindow) {
    RunControlApp run;
    // This adds a second primary window. After 491 frames (122.75 s), neither the end of the show
    // nor Escape with Space has any effect.
    run.app.world().spawn(Window{}, PrimaryWindow{});
    for (int i = 0; i < 490; ++i) step(run.app, quarter_second);
    tap(run.app, {KeyCode::Escape, KeyCode::Space});
    step(run.app, quarter_second);
    EXPECT_GT(run.clock().elapsed_secs(), 120.0f);
    EXPECT_FALSE(run.exited());
    EXPECT_EQ(run.state(), AppState::Paused);
}

TEST(RunControl, ConditionFollowsTheState) {
    World world;
    Condition condition(not_paused_cond());
    // The condition only reads the world. It is false while Paused and true while Running.
    EXPECT_TRUE(condition.access().read_only());
    world.insert_resource(AppState::Paused);
    EXPECT_FALSE(condition.run(world).value());
    world.insert_resource(AppState::Running);
    EXPECT_TRUE(condition.run(world).value());
}
