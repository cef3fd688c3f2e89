/*
 * Registers the standard plugins on an app in this order: clock, input, window, render records,
 * the GLFW backend, then the renderer.
 */
#include "default_plugins.h"

#include "input/input_plugin.h"
#include "render/render_plugin.h"
#include "render/render_records_plugin.h"
#include "time/time_plugin.h"
#include "window/glfw_plugin.h"
#include "window/window_plugin.h"

namespace engine {

void DefaultPlugins::build(App& app) {
    app.add_plugins(TimePlugin{TimeSource::monotonic()})
        .add_plugins(InputPlugin{})
        .add_plugins(WindowPlugin{})
        .add_plugins(RenderRecordsPlugin{})
        .add_plugins(GlfwPlugin{})
        .add_plugins(RenderPlugin{});
}

}  // namespace engine
