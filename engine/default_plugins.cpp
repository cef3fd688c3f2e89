#include "default_plugins.h"

#include "input/input_plugin.h"
#include "render/render_records_plugin.h"
#include "time/time_plugin.h"
#include "window/glfw_plugin.h"
#include "window/window_plugin.h"

#include <glad/gl.h>

namespace engine {

namespace {

// Until a renderer draws the frame: every frame is plain black.
struct BlackFramePlugin {
    void build(App& app) {
        app.add_system(Schedule::Last, [] {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        });
    }
};

}  // namespace

void DefaultPlugins::build(App& app) {
    app.add_plugins(TimePlugin{TimeSource::monotonic()})
        .add_plugins(InputPlugin{})
        .add_plugins(WindowPlugin{})
        .add_plugins(RenderRecordsPlugin{})
        .add_plugins(GlfwPlugin{})
        .add_plugins(BlackFramePlugin{});
}

}  // namespace engine
