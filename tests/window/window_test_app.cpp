// A small application on the default plugin set, for driving the real window from outside:
// Escape ends the run, F toggles exclusive fullscreen (from either fullscreen back to windowed),
// B goes borderless fullscreen, Space only reports. What a driver checks
// is printed on stdout, one line per fact.
#include "default_plugins.h"
#include "input/key_state.h"
#include "time/clock.h"
#include "window/surface.h"
#include "window/window.h"

#include <iostream>
#include <optional>

namespace {

using namespace engine;

void handle_keys(One<Window, const PrimaryWindow> window, Res<const KeyState> keys, Res<const Clock> clock,
                 EventWriter<AppExit> exit) {
    if (keys->just_pressed(KeyCode::Escape)) {
        exit.send(AppExit::success());
        return;
    }
    WindowMode& mode = window.get<Window>().mode;
    if (keys->just_pressed(KeyCode::F)) {
        const bool to_fullscreen = mode.kind == WindowMode::Kind::Windowed;
        mode = to_fullscreen ? WindowMode::fullscreen(MonitorSelection::Current, VideoModeSelection::Current)
                             : WindowMode::windowed();
        std::cout << (to_fullscreen ? "mode fullscreen" : "mode windowed") << std::endl;
    }
    if (keys->just_pressed(KeyCode::B)) {
        mode = WindowMode::borderless_fullscreen(MonitorSelection::Current);
        std::cout << "mode borderless" << std::endl;
    }
    if (keys->just_pressed(KeyCode::Space)) std::cout << "space elapsed=" << clock->elapsed_secs() << std::endl;
}

struct TestControls {
    void build(App& app) {
        app.add_system(Schedule::Update, handle_keys)
            .add_system(Schedule::Update, [reported = std::optional<SurfaceSize>()](Res<const SurfaceSize> size) mutable {
                if (reported && reported->width == size->width && reported->height == size->height) return;
                reported = *size;
                std::cout << "surface " << size->width << "x" << size->height << std::endl;
            });
    }
};

}  // namespace

int main() {
    App app;
    app.add_plugins(DefaultPlugins{}).add_plugins(TestControls{});
    app.run();
    return 0;
}
