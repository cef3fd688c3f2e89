#pragma once

#include "app/app.h"

namespace engine {

// Draws the world's active 3D camera view into the primary window at the end of every frame
// (Schedule::Last), at the size SurfaceSize gives, with the OpenGL context current on the
// calling thread. The first frame builds the GPU programs; should that fail, the error goes to
// stderr and the program exits with status 1.
struct RenderPlugin {
    void build(App& app);
};

}  // namespace engine
