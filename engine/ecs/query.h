#pragma once

#include "ecs/world.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <tuple>
#include <type_traits>

namespace engine {

// Every entity that has all of Cs, visited in the storage order of the first of them. A const
// component type is read, a non-const one written; the constness is the declaration of access.
// Iteration yields C& for a single component and std::tuple<C1&, C2&, ...> otherwise.
template <class... Cs>
class Query {
    static_assert(sizeof...(Cs) > 0, "a query needs at least one component type");
    using First = std::remove_const_t<std::tuple_element_t<0, std::tuple<Cs...>>>;

public:
    using Item = std::conditional_t<sizeof...(Cs) == 1, std::tuple_element_t<0, std::tuple<Cs&...>>,
                                    std::tuple<Cs&...>>;

    explicit Query(World& world) : pools_{world.find_pool<std::remove_const_t<Cs>>()...} {}

    class Iterator {
    public:
        using value_type = std::conditional_t<sizeof...(Cs) == 1, std::remove_cvref_t<Item>, std::tuple<Cs&...>>;
        using reference = Item;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        Iterator() = default;
        Iterator(const Query* query, std::size_t position) : query_(query), position_(position) { skip(); }

        Item operator*() const { return query_->item_at(position_); }
        Iterator& operator++() {
            ++position_;
            skip();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.position_ == b.position_; }

    private:
        void skip() {
            while (position_ < query_->driver_size() && !query_->matches(position_)) ++position_;
        }
        const Query* query_ = nullptr;
        std::size_t position_ = 0;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, driver_size()); }

    std::size_t count() const {
        std::size_t n = 0;
        for (auto it = begin(); it != end(); ++it) ++n;
        return n;
    }
    // The components of one entity, if it matches.
    std::optional<std::tuple<Cs&...>> get(Entity entity) const {
        const bool all = ((std::get<Pool<std::remove_const_t<Cs>>*>(pools_) &&
                           std::get<Pool<std::remove_const_t<Cs>>*>(pools_)->contains(entity)) && ...);
        if (!all) return std::nullopt;
        return std::tuple<Cs&...>(*std::get<Pool<std::remove_const_t<Cs>>*>(pools_)->get(entity)...);
    }

private:
    std::size_t driver_size() const {
        const Pool<First>* driver = std::get<0>(pools_);
        return driver ? driver->size() : 0;
    }
    // Whether the driver's entity at `position` has the other components too.
    bool matches(std::size_t position) const {
        const Entity entity = std::get<0>(pools_)->entity_at(position);
        return std::apply([&](const Pool<First>*, const auto*... others) {
            return ((others && others->contains(entity)) && ...);
        }, pools_);
    }
    Item item_at(std::size_t position) const { return make_item(std::get<0>(pools_)->entity_at(position)); }
    Item make_item(Entity entity) const {
        if constexpr (sizeof...(Cs) == 1) {
            return *std::get<0>(pools_)->get(entity);
        } else {
            return Item(*std::get<Pool<std::remove_const_t<Cs>>*>(pools_)->get(entity)...);
        }
    }

    std::tuple<Pool<std::remove_const_t<Cs>>*...> pools_;
};

// The components of the one entity that has all of Cs. A system taking One<...> is skipped for
// the frame, silently, unless exactly one entity matches.
template <class... Cs>
class One {
public:
    explicit One(std::tuple<Cs&...> items) : items_(items) {}

    template <class C>
    C& get() const {
        return std::get<C&>(items_);
    }
    std::tuple<Cs&...> items() const { return items_; }

private:
    std::tuple<Cs&...> items_;
};

}  // namespace engine
