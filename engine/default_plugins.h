#pragma once

#include "app/app.h"

namespace engine {

// Everything an application on a real window needs: a monotonic clock, the keyboard, the primary
// window and its frame loop, the scene's stores, and the frame's output.
struct DefaultPlugins {
    void build(App& app);
};

}  // namespace engine
