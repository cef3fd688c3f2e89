#pragma once

#include "app/app.h"
#include "time/clock.h"
#include "time/time_source.h"

namespace engine {

// The virtual clock, advanced at the start of every frame from the time source.
struct TimePlugin {
    TimeSource source = TimeSource::monotonic();

    void build(App& app) {
        app.insert_resource(Clock{}).insert_resource(source).add_system(
            Schedule::First, [](Res<Clock> clock, Res<TimeSource> time) { clock->advance(time->lap()); });
    }
};

}  // namespace engine
