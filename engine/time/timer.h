#pragma once

#include "time/duration.h"

#include <cstdint>

namespace engine {

// A timer that starts over each time it reaches its period. One tick may finish it several
// times; the elapsed time then keeps only the remainder. A zero period finishes once per tick.
class RepeatingTimer {
public:
    explicit RepeatingTimer(Duration period) : period_(period) {}
    static RepeatingTimer from_seconds(float secs) { return RepeatingTimer(Duration::from_secs_f32(secs)); }

    void tick(Duration delta);

    std::uint32_t times_finished_this_tick() const { return times_finished_; }
    Duration elapsed() const { return elapsed_; }
    Duration period() const { return period_; }
    // Leaves the elapsed time and the last tick's count as they are.
    void set_period(Duration period) { period_ = period; }

private:
    Duration period_;
    Duration elapsed_;
    std::uint32_t times_finished_ = 0;
};

}  // namespace engine
