#pragma once

#include "core/fatal.h"
#include "core/type_key.h"
#include "ecs/entity.h"
#include "ecs/storage.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Declared inside a component type as `using required_components = Requires<A, B>;`: whenever
// the component is inserted on an entity that lacks A or B, a default A or B is inserted too,
// and their own requirements after them.
template <class... Cs>
struct Requires {};

class World;

// A change to the world recorded now and applied later, at the end of the running schedule.
class Command {
public:
    virtual ~Command() = default;
    virtual void apply(World& world) = 0;
};

// Entities with their components, and resources (one value per type).
class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Entity spawn_empty();
    template <class... Cs>
    Entity spawn(Cs... components) {
        const Entity entity = spawn_empty();
        insert(entity, std::move(components)...);
        return entity;
    }
    // Inserts (or overwrites) the components, then the defaults of what they require.
    template <class... Cs>
    void insert(Entity entity, Cs... components) {
        check_alive(entity);
        (pool<Cs>().insert(entity, std::move(components)), ...);
        (insert_required<Cs>(entity), ...);
    }
    void despawn(Entity entity);
    bool is_alive(Entity entity) const;

    template <class C>
    C* get(Entity entity) {
        Pool<C>* p = find_pool<C>();
        return p ? p->get(entity) : nullptr;
    }
    template <class C>
    bool has(Entity entity) {
        return get<C>(entity) != nullptr;
    }

    // The pool of C, or nullptr if no C was ever inserted.
    template <class C>
    Pool<C>* find_pool() {
        const auto it = pools_.find(component_key<C>());
        return it == pools_.end() ? nullptr : static_cast<Pool<C>*>(it->second.get());
    }
    template <class C>
    Pool<C>& pool() {
        auto& slot = pools_[component_key<C>()];
        if (!slot) slot = std::make_unique<Pool<C>>();
        return *static_cast<Pool<C>*>(slot.get());
    }

    // Inserts or replaces the resource of type R.
    template <class R>
    R& insert_resource(R value) {
        auto box = std::make_unique<ResourceValue<R>>(std::move(value));
        R& stored = box->value;
        resources_[resource_key<R>()] = std::move(box);
        return stored;
    }
    template <class R>
    R* find_resource() {
        const auto it = resources_.find(resource_key<R>());
        return it == resources_.end() ? nullptr : &static_cast<ResourceValue<R>*>(it->second.get())->value;
    }
    template <class R>
    const R* find_resource() const {
        return const_cast<World*>(this)->find_resource<R>();
    }
    // The resource of type R; a missing one is a broken invariant.
    template <class R>
    R& resource() {
        R* r = find_resource<R>();
        if (!r) fatal_error("missing resource " + std::string(type_name<R>()));
        return *r;
    }

    void queue(std::unique_ptr<Command> command) { commands_.push_back(std::move(command)); }
    // Applies queued commands in the order they were queued, including any they queue themselves.
    void apply_commands();

private:
    struct ResourceBox {
        virtual ~ResourceBox() = default;
    };
    template <class R>
    struct ResourceValue final : ResourceBox {
        explicit ResourceValue(R v) : value(std::move(v)) {}
        R value;
    };

    template <class C>
    void insert_required(Entity entity) {
        if constexpr (requires { typename C::required_components; }) {
            insert_defaults(entity, typename C::required_components{});
        }
    }
    template <class... Rs>
    void insert_defaults(Entity entity, Requires<Rs...>) {
        (insert_default_if_missing<Rs>(entity), ...);
    }
    template <class R>
    void insert_default_if_missing(Entity entity) {
        if (has<R>(entity)) return;
        pool<R>().insert(entity, R{});
        insert_required<R>(entity);
    }
    void check_alive(Entity entity) const;

    std::vector<std::uint32_t> generations_;
    std::vector<bool> alive_;
    std::vector<std::uint32_t> free_indices_;
    std::unordered_map<TypeKey, std::unique_ptr<ComponentPool>> pools_;
    std::unordered_map<TypeKey, std::unique_ptr<ResourceBox>> resources_;
    std::vector<std::unique_ptr<Command>> commands_;
};

}  // namespace engine
