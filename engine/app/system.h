/*
 * Turns a plain function or lambda into a system or a run condition. Its parameter types are read
 * at compile time, both to declare what data it touches and to build each argument from the world
 * on every call. Signature reduces any callable to its result type and its decayed parameter
 * types, and both access_of and BasicSystem depend on it. BasicSystem creates per-parameter state
 * on the first run and then fetches every parameter. It calls the function only when all of them
 * were produced.
 */
#pragma once

#include "app/access.h"
#include "app/system_param.h"
#include "ecs/world.h"

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
// Lambdas and other function objects are described by the member-function pointer type of their
// call operator.
template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... Ps>
struct Signature<R (*)(Ps...)> {
    using Result = R;
    using Params = std::tuple<std::remove_cvref_t<Ps>...>;
};
template <class R, class... Ps>
struct Signature<R(Ps...)> : Signature<R (*)(Ps...)> {};
template <class C, class R, class... Ps>
struct Signature<R (C::*)(Ps...) const> : Signature<R (*)(Ps...)> {};
template <class C, class R, class... Ps>
struct Signature<R (C::*)(Ps...)> : Signature<R (*)(Ps...)> {};

template <class F>
using SignatureOf = Signature<std::remove_cvref_t<F>>;

// The tuple pointer only carries the types so the pack can be deduced; it is a null pointer and is
// never dereferenced.
template <class... Ps>
void declare_params(Access& access, std::tuple<Ps...>*) {
    (SystemParam<Ps>::declare(access), ...);
}
}  // namespace detail

// What a system or condition function touches, from its parameter types alone.
template <class F>
Access access_of(const F&) {
    Access access;
    detail::declare_params(access, static_cast<typename detail::SignatureOf<F>::Params*>(nullptr));
    return access;
}

// A function the framework calls with parameters it builds from the world.
// `run` returns the function's result, or nothing when a parameter skipped it for this frame.
template <class Result>
class BasicSystem {
public:
    template <class F>
    explicit BasicSystem(F function) : access_(access_of(function)), run_(bind(std::move(function))) {}

    const Access& access() const { return access_; }
    // For a system the optional holds true when the function ran, and for a condition it holds the
    // function's answer. It is empty in both cases when a parameter fetch failed.
    std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> run(World& world) { return run_(world); }

private:
    using Output = std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>>;

    template <class F>
    static std::function<Output(World&)> bind(F function) {
        using Params = typename detail::SignatureOf<F>::Params;
        static_assert(std::is_same_v<typename detail::SignatureOf<F>::Result, Result>,
                      "a system returns nothing and a run condition returns bool");
        return bind_params(std::move(function), static_cast<Params*>(nullptr));
    }
    template <class F, class... Ps>
    static std::function<Output(World&)> bind_params(F function, std::tuple<Ps...>*) {
        // State is made lazily on the first run because init needs the world. It sits behind a
        // shared_ptr, so copies of the std::function share one state, such as one EventReader
        // cursor.
        auto states = std::make_shared<std::optional<std::tuple<typename SystemParam<Ps>::State...>>>();
        return [function = std::move(function), states](World& world) mutable -> Output {
            if (!*states) states->emplace(SystemParam<Ps>::init(world)...);
            return std::apply(
                [&](auto&... state) -> Output {
                    // Every parameter is fetched before any is checked. For example, a One<Player>
                    // that matches zero entities gives nullopt here, and the function is not
                    // called.
                    std::tuple<std::optional<Ps>...> params{SystemParam<Ps>::fetch(world, state)...};
                    const bool all = std::apply([](const auto&... p) { return (p.has_value() && ...); }, params);
                    if (!all) return std::nullopt;
                    return std::apply(
                        [&](auto&... p) -> Output {
                            if constexpr (std::is_void_v<Result>) {
                                function(std::move(*p)...);
                                return true;
                            } else {
                                return function(std::move(*p)...);
                            }
                        },
                        params);
                },
                **states);
        };
    }

    Access access_;
    std::function<Output(World&)> run_;
};

using System = BasicSystem<void>;
using Condition = BasicSystem<bool>;

}  // namespace engine
