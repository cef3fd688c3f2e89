#pragma once

#include "app/system.h"
#include "ecs/world.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// The schedules of a frame, in the order they run:
//   First    the framework's own preparation: clock, input, event queues
//   Startup  once, in the first frame, before Update first runs
//   Update   the application's per-frame systems
//   Last     the framework's output: window changes, rendering
// Commands queued in a schedule are applied when that schedule ends.
enum class Schedule { First, Startup, Update, Last };

// Systems registered together, optionally under one collective run condition: the condition is
// evaluated once per schedule run, when the group is reached, and its answer holds for every
// member. A group declares no order among its members.
class SystemGroup {
public:
    template <class... Fs>
    explicit SystemGroup(Fs... functions) {
        (systems_.emplace_back(std::move(functions)), ...);
    }

    template <class F>
    SystemGroup&& run_if(F condition) && {
        condition_.emplace(std::move(condition));
        return std::move(*this);
    }

private:
    friend class ScheduleRunner;
    std::vector<System> systems_;
    std::optional<Condition> condition_;
};

template <class... Fs>
SystemGroup group(Fs... functions) {
    return SystemGroup(std::move(functions)...);
}

// The systems of one schedule. They run one after another in registration order, which is
// also the order the framework guarantees between any two systems that conflict.
class ScheduleRunner {
public:
    void add(SystemGroup group);
    void run(World& world);

    // Pairs of systems, by registration index, whose accesses conflict; a group's condition is
    // listed after the systems, in group order.
    std::vector<std::pair<std::size_t, std::size_t>> conflicts() const;
    std::size_t system_count() const;
    const Access& access(std::size_t index) const;

private:
    std::vector<SystemGroup> groups_;
};

}  // namespace engine
