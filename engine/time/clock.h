#pragma once

#include "time/duration.h"

namespace engine {

// The virtual clock that per-frame systems read: advanced once per frame, before the update
// schedule, by the real frame time clamped to `max_delta`; stands still while paused.
// A pause or resume takes effect at the next advance. The first frame's delta is zero.
class Clock {
public:
    static constexpr Duration max_delta = Duration::from_millis(250);
    static constexpr Duration wrap_period = Duration::from_secs(3600);

    void advance(Duration real_delta);

    Duration delta() const { return delta_; }
    float delta_secs() const { return delta_secs_; }
    Duration elapsed() const { return elapsed_; }
    float elapsed_secs() const { return elapsed_secs_; }
    // Elapsed time modulo `wrap_period`, for periodic animation that must stay precise.
    Duration elapsed_wrapped() const { return elapsed_wrapped_; }
    float elapsed_secs_wrapped() const { return elapsed_secs_wrapped_; }

    void pause() { paused_ = true; }
    void unpause() { paused_ = false; }
    bool is_paused() const { return paused_; }

private:
    Duration delta_;
    Duration elapsed_;
    Duration elapsed_wrapped_;
    float delta_secs_ = 0.0f;
    float elapsed_secs_ = 0.0f;
    float elapsed_secs_wrapped_ = 0.0f;
    bool paused_ = false;
};

// The clock as the framework keeps it. A system that pauses or resumes time takes this one;
// every other system reads the Clock resource, a copy taken from it when the frame starts, so
// reading time never conflicts with pausing it.
class VirtualClock : public Clock {};

}  // namespace engine
