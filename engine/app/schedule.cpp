/*
 * Runs a schedule's system groups in the order they were added, skips a group whose condition does
 * not yield true, and applies the world's queued commands once after all groups. Systems and
 * conditions share one flat numbering, each group's systems and then its condition. access and
 * conflicts use that numbering to list every clashing pair once.
 */
#include "app/schedule.h"

#include "core/fatal.h"

namespace engine {

void ScheduleRunner::add(SystemGroup group) {
    if (group.condition_ && !group.condition_->access().read_only()) {
        fatal_error("a run condition may only read");
    }
    groups_.push_back(std::move(group));
}

void ScheduleRunner::run(World& world) {
    for (SystemGroup& group : groups_) {
        if (group.condition_ && !group.condition_->run(world).value_or(false)) continue;
        for (System& system : group.systems_) system.run(world);
    }
    world.apply_commands();
}

std::size_t ScheduleRunner::system_count() const {
    std::size_t n = 0;
    for (const SystemGroup& group : groups_) n += group.systems_.size() + (group.condition_ ? 1 : 0);
    return n;
}

const Access& ScheduleRunner::access(std::size_t index) const {
    for (const SystemGroup& group : groups_) {
        if (index < group.systems_.size()) return group.systems_[index].access();
        index -= group.systems_.size();
        // A group's condition is numbered right after its systems: a group of two systems with a
        // condition, then a group of one system, numbers as 0, 1, condition 2, then 3.
        if (group.condition_) {
            if (index == 0) return group.condition_->access();
            --index;
        }
    }
    fatal_error("system index out of range");
}

std::vector<std::pair<std::size_t, std::size_t>> ScheduleRunner::conflicts() const {
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    const std::size_t n = system_count();
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            if (access(a).conflicts_with(access(b))) pairs.emplace_back(a, b);
        }
    }
    return pairs;
}

}  // namespace engine
