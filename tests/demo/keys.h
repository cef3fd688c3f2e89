#pragma once

#include "../support/frames.h"
#include "app/app.h"
#include "headless_plugins.h"
#include "input/key_state.h"
#include "time/duration.h"

#include <initializer_list>

// Keys pressed and released again before the next frame: each counts as just pressed in it.
inline void tap(engine::App& app, std::initializer_list<engine::KeyCode> keys) {
    auto& state = app.world().resource<engine::KeyState>();
    for (const engine::KeyCode key : keys) {
        state.record_press(key);
        state.record_release(key);
    }
}

inline constexpr engine::Duration at_60fps = engine::HeadlessPlugins::default_step;
inline constexpr engine::Duration quarter_second = engine::Duration::from_millis(250);
