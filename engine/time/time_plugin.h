#pragma once

#include "app/app.h"
#include "time/clock.h"
#include "time/time_source.h"

namespace engine {

// The virtual clock, advanced at the start of every frame from the time source; systems read
// its copy, Clock.
struct TimePlugin {
    TimeSource source = TimeSource::monotonic();

    void build(App& app) {
        app.insert_resource(VirtualClock{}).insert_resource(Clock{}).insert_resource(source).add_system(
            Schedule::First, [](Res<VirtualClock> virtual_clock, Res<Clock> clock, Res<TimeSource> time) {
                virtual_clock->advance(time->lap());
                *clock = *virtual_clock;
            });
    }
};

}  // namespace engine
