/*
 * Advances a repeating timer and counts the whole periods it passed.
 */
#include "time/timer.h"

#include <algorithm>
#include <limits>

namespace engine {

void RepeatingTimer::tick(Duration delta) {
    elapsed_ += delta;
    if (period_.is_zero()) {
        elapsed_ = Duration();
        times_finished_ = 1;
        return;
    }
    // E.g. period 1 s, elapsed 2.5 s: two finishes, 0.5 s kept; counts past the uint32 range are
    // capped.
    const std::uint64_t periods = elapsed_.as_nanos() / period_.as_nanos();
    times_finished_ = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(periods, std::numeric_limits<std::uint32_t>::max()));
    elapsed_ = elapsed_ % period_;
}

}  // namespace engine
