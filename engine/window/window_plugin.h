#pragma once

#include "app/app.h"
#include "window/window.h"

namespace engine {

// Spawns the primary window's record. A platform backend, where there is one, opens the real
// window from it.
struct WindowPlugin {
    Window primary_window;

    void build(App& app) { app.world().spawn(primary_window, PrimaryWindow{}); }
};

}  // namespace engine
