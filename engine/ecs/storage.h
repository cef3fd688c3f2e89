/*
 * Stores the components of each type in a sparse set behind a type-erased base. A world can keep
 * pools of many types in one map this way, and still test for or remove an entity's component
 * without knowing its type.
 */
#pragma once

#include "ecs/entity.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

class ComponentPool {
public:
    virtual ~ComponentPool() = default;
    virtual bool contains(Entity entity) const = 0;
    virtual void remove(Entity entity) = 0;
};

// The components of one type: a sparse set. `sparse_` maps an entity's index to its place in the
// dense arrays, which stay packed; removal moves the last element into the gap.
template <class C>
class Pool final : public ComponentPool {
public:
    bool contains(Entity entity) const override { return find(entity) != npos; }

    C* get(Entity entity) {
        const std::uint32_t i = find(entity);
        return i == npos ? nullptr : &components_[i];
    }

    // Inserts or overwrites.
    void insert(Entity entity, C component) {
        if (const std::uint32_t i = find(entity); i != npos) {
            components_[i] = std::move(component);
            return;
        }
        // The sparse array grows to cover the index and fills new slots with npos. For example,
        // inserting index 5 into an empty pool creates six slots, five of them npos.
        if (entity.index >= sparse_.size()) sparse_.resize(entity.index + 1, npos);
        sparse_[entity.index] = static_cast<std::uint32_t>(entities_.size());
        entities_.push_back(entity);
        components_.push_back(std::move(component));
    }

    void remove(Entity entity) override {
        const std::uint32_t i = find(entity);
        if (i == npos) return;
        // Removing position 1 of three moves the element at 2 into 1. When the removed element is
        // itself the last, its sparse entry is first set to i and then overwritten with npos, so
        // it ends up cleared.
        const Entity last = entities_.back();
        entities_[i] = last;
        components_[i] = std::move(components_.back());
        sparse_[last.index] = i;
        entities_.pop_back();
        components_.pop_back();
        sparse_[entity.index] = npos;
    }

    std::size_t size() const { return entities_.size(); }
    Entity entity_at(std::size_t i) const { return entities_[i]; }
    C& component_at(std::size_t i) { return components_[i]; }

private:
    static constexpr std::uint32_t npos = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t find(Entity entity) const {
        if (entity.index >= sparse_.size()) return npos;
        const std::uint32_t i = sparse_[entity.index];
        // Comparing the whole id, generation included, makes a stale id miss even when its index
        // still has a slot.
        return i != npos && entities_[i] == entity ? i : npos;
    }

    std::vector<std::uint32_t> sparse_;
    std::vector<Entity> entities_;
    std::vector<C> components_;
};

}  // namespace engine
