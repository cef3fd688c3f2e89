#pragma once

#include "time/duration.h"

#include <chrono>

namespace engine {

// Where the frame loop gets real time from: the monotonic clock, or for tests a fixed step per
// frame that the test may change between frames.
class TimeSource {
public:
    static TimeSource monotonic() { return TimeSource(Kind::Monotonic, Duration()); }
    static TimeSource stepped(Duration step) { return TimeSource(Kind::Stepped, step); }

    // The real time since the previous lap; zero at the first lap of a monotonic source.
    Duration lap();
    // For stepped sources: what each later lap returns.
    void set_step(Duration step) { step_ = step; }

private:
    enum class Kind { Monotonic, Stepped };
    TimeSource(Kind kind, Duration step) : kind_(kind), step_(step) {}

    Kind kind_;
    Duration step_;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace engine
