#pragma once

#include "app/app.h"
#include "input/input_plugin.h"
#include "render/render_records_plugin.h"
#include "time/duration.h"
#include "time/time_plugin.h"
#include "window/window_plugin.h"

namespace engine {

// The default set without a window backend or a renderer, for tests: time advances by a fixed
// step per frame (change it through the TimeSource resource), and keys are recorded by hand
// on the KeyState resource.
struct HeadlessPlugins {
    static constexpr Duration default_step = Duration::from_nanos(16'666'667);

    void build(App& app) {
        app.add_plugins(TimePlugin{TimeSource::stepped(default_step)})
            .add_plugins(InputPlugin{})
            .add_plugins(WindowPlugin{})
            .add_plugins(RenderRecordsPlugin{});
    }
};

}  // namespace engine
