#pragma once

#include <string_view>

namespace engine {

// A process-wide identity for a type, without RTTI. Components and resources get separate
// keys so that one type may be both without their accesses being confused.
using TypeKey = const void*;

namespace detail {
template <class T, int Kind>
struct KeyTag {
    static constexpr char tag = 0;
};
}  // namespace detail

template <class T>
constexpr TypeKey component_key() { return &detail::KeyTag<T, 0>::tag; }
template <class T>
constexpr TypeKey resource_key() { return &detail::KeyTag<T, 1>::tag; }
template <class T>
constexpr TypeKey type_key() { return &detail::KeyTag<T, 2>::tag; }

// The type's name as the compiler spells it, for messages.
template <class T>
constexpr std::string_view type_name() {
#if defined(_MSC_VER) && !defined(__clang__)
    std::string_view s = __FUNCSIG__;
    const auto begin = s.find("type_name<") + 10;
    const auto end = s.rfind(">(void)");
#else
    std::string_view s = __PRETTY_FUNCTION__;
    const auto begin = s.find("T = ") + 4;
    const auto end = s.find_first_of(";]", begin);
#endif
    return s.substr(begin, end - begin);
}

}  // namespace engine
