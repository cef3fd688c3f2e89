#pragma once

#include "ecs/world.h"

#include <memory>
#include <tuple>
#include <utility>

namespace engine {

// A system's way to change the set of entities: each spawn reserves the entity's id at once,
// and the entity gets its components when the running schedule ends; until then no query
// sees it.
class Commands {
public:
    explicit Commands(World& world) : world_(&world) {}

    template <class... Cs>
    Entity spawn(Cs... components) {
        const Entity entity = world_->spawn_empty();
        world_->queue(std::make_unique<Insert<Cs...>>(entity, std::move(components)...));
        return entity;
    }

private:
    template <class... Cs>
    class Insert final : public Command {
    public:
        explicit Insert(Entity entity, Cs... components) : entity_(entity), components_(std::move(components)...) {}
        void apply(World& world) override {
            std::apply([&](Cs&... cs) { world.insert(entity_, std::move(cs)...); }, components_);
        }

    private:
        Entity entity_;
        std::tuple<Cs...> components_;
    };

    World* world_;
};

}  // namespace engine
