/*
 * Returns a stepped source's fixed step, or the steady-clock time since a monotonic source's
 * previous lap.
 */
#include "time/time_source.h"

namespace engine {

Duration TimeSource::lap() {
    if (kind_ == Kind::Stepped) return step_;
    const auto now = std::chrono::steady_clock::now();
    const auto nanos = started_ ? std::chrono::duration_cast<std::chrono::nanoseconds>(now - last_).count() : 0;
    started_ = true;
    last_ = now;
    return Duration::from_nanos(static_cast<std::uint64_t>(nanos));
}

}  // namespace engine
