#pragma once

#include "app/app.h"
#include "headless_plugins.h"
#include "input/key_state.h"
#include "time/duration.h"
#include "time/time_source.h"

#include <initializer_list>

// Driving a headless application frame by frame.

// Keys pressed and released again before the next frame: each counts as just pressed in it.
inline void tap(engine::App& app, std::initializer_list<engine::KeyCode> keys) {
    auto& state = app.world().resource<engine::KeyState>();
    for (const engine::KeyCode key : keys) {
        state.record_press(key);
        state.record_release(key);
    }
}

// One frame whose real time is `step`.
inline void frame(engine::App& app, engine::Duration step = engine::HeadlessPlugins::default_step) {
    app.world().resource<engine::TimeSource>().set_step(step);
    app.update();
}

inline constexpr engine::Duration quarter_second = engine::Duration::from_millis(250);
