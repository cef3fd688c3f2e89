#pragma once

#include "app/app.h"
#include "app/system_param.h"
#include "asset/assets.h"
#include "ecs/commands.h"
#include "ecs/events.h"
#include "ecs/query.h"
#include "input/key_state.h"
#include "math/transform.h"
#include "render/material.h"
#include "render/mesh.h"
#include "time/clock.h"
#include "window/window.h"

#include <cstdint>
#include <utility>

// The demo application: its plugin, scene set-up, run control and camera orbit.

// Whether the show runs. The cube field and the camera move only while Running.
enum class AppState : std::uint8_t { Running = 0, Paused = 1 };

// The camera's orbit around the vertical axis through the grid's centre, always looking at it.
struct RotCam {
    float angle;          // radians, accumulated from run to run and never wrapped
    float max_speed;      // radians per second
    float height;         // the camera's y
    float radius;         // distance from the vertical axis
    float ramp_start;     // clock seconds before which the camera stands still
    float ramp_duration;  // seconds over which the speed rises linearly to max_speed
};

// Inserts the demo's resources and registers every system of the demo with its schedule.
struct MainPlugin {
    void build(engine::App& app) const;
};

// Start-up: the shared cube mesh, fifteen cubes resting in distinct random cells with their own
// materials, the camera with its post effects, and the light.
void setup(engine::Commands commands, engine::Res<engine::Assets<engine::Mesh>> meshes,
           engine::Res<engine::Assets<engine::StandardMaterial>> materials);

// Escape or more than 120 s of clock time end the program; F toggles exclusive fullscreen;
// Space runs or pauses the show, and the clock with it.
void handle_state(engine::Res<AppState> state, engine::One<engine::Window, const engine::PrimaryWindow> window,
                  engine::Res<const engine::KeyState> keys, engine::EventWriter<engine::AppExit> exit,
                  engine::Res<engine::VirtualClock> clock);

// Advances the orbit angle and puts the camera at its place on the orbit, facing the centre.
void move_cam(engine::One<engine::Transform, RotCam> camera, engine::Res<const engine::Clock> clock);

// The run condition of the systems that move the show.
inline auto not_paused_cond() {
    return [](engine::Res<const AppState> state) { return *state == AppState::Running; };
}

// The program's whole life: the given default plugin set, the demo's plugin, and the run.
template <engine::Plugin DefaultSet>
int run_demo(DefaultSet defaults) {
    engine::App app;
    app.add_plugins(std::move(defaults)).add_plugins(MainPlugin{});
    // Every ending is a normal end of the program, an interrupted run's error value included.
    app.run();
    return 0;
}
