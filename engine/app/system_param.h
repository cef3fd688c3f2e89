#pragma once

#include "app/access.h"
#include "ecs/commands.h"
#include "ecs/events.h"
#include "ecs/query.h"
#include "ecs/world.h"

#include <cstddef>
#include <optional>
#include <type_traits>

namespace engine {

// Shared (Res<const T>) or exclusive (Res<T>) access to the resource T. A missing resource is a
// broken invariant.
template <class T>
class Res {
public:
    explicit Res(T& value) : value_(&value) {}
    T* operator->() const { return value_; }
    T& operator*() const { return *value_; }

private:
    T* value_;
};

// How the framework builds each kind of system parameter from the world and which data it
// declares. One specialisation per parameter kind:
//   static void declare(Access&);       what the parameter reads and writes
//   struct State; State init(World&);   per-system state kept between runs
//   static std::optional<P> fetch(World&, State&);   nullopt skips the system for this frame
template <class P>
struct SystemParam {
    static_assert(!sizeof(P*),
                  "unsupported system parameter type: use Query<...>, One<...>, Res<T>, Res<const T>, "
                  "Commands, EventWriter<E> or EventReader<E>");
};

template <class... Cs>
struct SystemParam<Query<Cs...>> {
    struct State {};
    static State init(World&) { return {}; }
    static void declare(Access& access) { (declare_one<Cs>(access), ...); }
    static std::optional<Query<Cs...>> fetch(World& world, State&) { return Query<Cs...>(world); }

    template <class C>
    static void declare_one(Access& access) {
        if constexpr (std::is_const_v<C>) {
            access.read(component_key<std::remove_const_t<C>>());
        } else {
            access.write(component_key<C>());
        }
    }
};

template <class... Cs>
struct SystemParam<One<Cs...>> {
    using State = SystemParam<Query<Cs...>>::State;
    static State init(World&) { return {}; }
    static void declare(Access& access) { SystemParam<Query<Cs...>>::declare(access); }
    static std::optional<One<Cs...>> fetch(World& world, State&) {
        const Query<Cs...> query(world);
        auto it = query.begin();
        if (it == query.end()) return std::nullopt;
        auto&& first = *it;
        if (++it != query.end()) return std::nullopt;
        if constexpr (sizeof...(Cs) == 1) {
            return One<Cs...>(std::tuple<Cs&...>(first));
        } else {
            return One<Cs...>(first);
        }
    }
};

template <class T>
struct SystemParam<Res<T>> {
    struct State {};
    static State init(World&) { return {}; }
    static void declare(Access& access) {
        if constexpr (std::is_const_v<T>) {
            access.read(resource_key<std::remove_const_t<T>>());
        } else {
            access.write(resource_key<T>());
        }
    }
    static std::optional<Res<T>> fetch(World& world, State&) {
        return Res<T>(world.resource<std::remove_const_t<T>>());
    }
};

// Commands only queue work; they write the world's command queue and nothing else.
struct CommandQueueMarker;
template <>
struct SystemParam<Commands> {
    struct State {};
    static State init(World&) { return {}; }
    static void declare(Access& access) { access.write(resource_key<CommandQueueMarker>()); }
    static std::optional<Commands> fetch(World& world, State&) { return Commands(world); }
};

template <class E>
struct SystemParam<EventWriter<E>> {
    struct State {};
    static State init(World&) { return {}; }
    static void declare(Access& access) { access.write(resource_key<Events<E>>()); }
    static std::optional<EventWriter<E>> fetch(World& world, State&) {
        return EventWriter<E>(world.resource<Events<E>>());
    }
};

template <class E>
struct SystemParam<EventReader<E>> {
    struct State {
        std::size_t cursor = 0;
    };
    static State init(World&) { return {}; }
    static void declare(Access& access) { access.read(resource_key<Events<E>>()); }
    static std::optional<EventReader<E>> fetch(World& world, State& state) {
        return EventReader<E>(world.resource<Events<E>>(), state.cursor);
    }
};

}  // namespace engine
