/*
 * Advances the clock by one frame, with a zero delta while paused, then recomputes the float
 * seconds that readers get.
 */
#include "time/clock.h"

#include <algorithm>

namespace engine {

void Clock::advance(Duration real_delta) {
    delta_ = paused_ ? Duration() : std::min(real_delta, max_delta);
    elapsed_ += delta_;
    elapsed_wrapped_ = elapsed_ % wrap_period;
    delta_secs_ = delta_.as_secs_f32();
    elapsed_secs_ = elapsed_.as_secs_f32();
    elapsed_secs_wrapped_ = elapsed_wrapped_.as_secs_f32();
}

}  // namespace engine
