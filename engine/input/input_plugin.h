#pragma once

#include "app/app.h"
#include "input/key_state.h"

namespace engine {

// The keyboard state, updated at the start of every frame from what the platform recorded.
struct InputPlugin {
    void build(App& app) {
        app.insert_resource(KeyState{}).add_system(Schedule::First, [](Res<KeyState> keys) { keys->update(); });
    }
};

}  // namespace engine
