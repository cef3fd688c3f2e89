#pragma once

#include "app/app.h"
#include "time/duration.h"
#include "time/time_source.h"

// Runs one frame of a headless application whose real frame time is `delta`.
inline void step(engine::App& app, engine::Duration delta) {
    app.world().resource<engine::TimeSource>().set_step(delta);
    app.update();
}
