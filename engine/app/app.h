#pragma once

#include "app/schedule.h"
#include "core/fatal.h"
#include "core/type_key.h"
#include "ecs/events.h"
#include "ecs/world.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Sent to end the run. The frame in which it is sent is finished; then `App::run` returns it.
class AppExit {
public:
    static constexpr AppExit success() { return AppExit(0); }
    // `code` is not zero.
    static constexpr AppExit error(std::uint8_t code) { return AppExit(code); }

    constexpr bool is_success() const { return code_ == 0; }
    constexpr std::uint8_t code() const { return code_; }
    friend constexpr bool operator==(AppExit, AppExit) = default;

private:
    constexpr explicit AppExit(std::uint8_t code) : code_(code) {}
    std::uint8_t code_;
};

class App;

// Anything with `void build(App&)`. Each plugin type may be added to an application once.
template <class P>
concept Plugin = requires(P plugin, App& app) { plugin.build(app); };

// The application: a world, its schedules, and the runner that drives frames.
class App {
public:
    using Runner = std::function<AppExit(App&)>;

    App();

    // Builds the plugin at once. Adding a plugin type twice is a broken invariant.
    template <Plugin P>
    App& add_plugins(P plugin) {
        const TypeKey key = type_key<P>();
        if (std::find(plugins_.begin(), plugins_.end(), key) != plugins_.end()) {
            fatal_error("plugin " + std::string(type_name<P>()) + " was already added to this application");
        }
        plugins_.push_back(key);
        plugin.build(*this);
        return *this;
    }

    template <class R>
    App& insert_resource(R value) {
        world_.insert_resource(std::move(value));
        return *this;
    }

    // Registers the event type's queue and its per-frame update.
    template <class E>
    App& add_event() {
        if (!world_.find_resource<Events<E>>()) {
            world_.insert_resource(Events<E>());
            add_system(Schedule::First, [](Res<Events<E>> events) { events->update(); });
        }
        return *this;
    }

    template <class F>
    App& add_system(Schedule schedule, F system) {
        return add_group(schedule, SystemGroup(std::move(system)));
    }
    App& add_group(Schedule schedule, SystemGroup group) {
        runner_for(schedule).add(std::move(group));
        return *this;
    }

    // The frame loop that `run` hands control to; without one, `run` calls `update` until an
    // exit is requested.
    App& set_runner(Runner runner) {
        runner_ = std::move(runner);
        return *this;
    }
    AppExit run();

    // One frame: First, Startup (in the first frame only), Update, Last.
    void update();
    // The first exit sent during the last frame, if any.
    std::optional<AppExit> exit_requested() const;

    World& world() { return world_; }
    const ScheduleRunner& schedule(Schedule schedule) const {
        return schedules_[static_cast<std::size_t>(schedule)];
    }

private:
    ScheduleRunner& runner_for(Schedule schedule) { return schedules_[static_cast<std::size_t>(schedule)]; }

    World world_;
    std::array<ScheduleRunner, 4> schedules_;
    std::vector<TypeKey> plugins_;
    Runner runner_;
    bool started_ = false;
};

}  // namespace engine
