#pragma once

#include "app/app.h"

namespace engine {

// Opens the real primary window from its record (WindowPlugin must come first) and installs the
// frame loop: events, one application frame, present; until an exit is requested, the window is
// closed, or the console interrupts the run. Failing to open the window ends the program with a
// one-line message on stderr and exit status 1.
struct GlfwPlugin {
    void build(App& app);
};

}  // namespace engine
