/*
 * Drives frames: run hands control to a set runner, or else repeats update until an AppExit is
 * sent; update runs First, then Startup in the first frame only, then Update and Last.
 */
#include "app/app.h"

namespace engine {

// Registers the AppExit queue that exit_requested looks up.
App::App() { add_event<AppExit>(); }

AppExit App::run() {
    if (runner_) return runner_(*this);
    for (;;) {
        update();
        if (const auto exit = exit_requested()) return *exit;
    }
}

void App::update() {
    runner_for(Schedule::First).run(world_);
    if (!started_) {
        started_ = true;
        runner_for(Schedule::Startup).run(world_);
    }
    runner_for(Schedule::Update).run(world_);
    runner_for(Schedule::Last).run(world_);
}

std::optional<AppExit> App::exit_requested() const {
    const auto* events = world_.find_resource<Events<AppExit>>();
    if (!events || events->this_frame().empty()) return std::nullopt;
    return events->this_frame().front();
}

}  // namespace engine
