/*
 * Manages entity ids and the command queue. Ids are reused from a free list, and despawn advances
 * the generation of the slot so that old ids no longer match.
 */
#include "ecs/world.h"

namespace engine {

Entity World::spawn_empty() {
    if (!free_indices_.empty()) {
        const std::uint32_t index = free_indices_.back();
        free_indices_.pop_back();
        alive_[index] = true;
        // A reused slot keeps the generation that despawn already advanced.
        return {index, generations_[index]};
    }
    generations_.push_back(0);
    alive_.push_back(true);
    return {static_cast<std::uint32_t>(generations_.size() - 1), 0};
}

bool World::is_alive(Entity entity) const {
    return entity.index < generations_.size() && alive_[entity.index] &&
           generations_[entity.index] == entity.generation;
}

void World::check_alive(Entity entity) const {
    if (!is_alive(entity)) fatal_error("entity is stale or was never spawned");
}

void World::despawn(Entity entity) {
    check_alive(entity);
    // Every pool is asked, since the entity's component types are not known here; pools without
    // the entity ignore the call.
    for (auto& [key, pool] : pools_) pool->remove(entity);
    alive_[entity.index] = false;
    ++generations_[entity.index];
    free_indices_.push_back(entity.index);
}

void World::apply_commands() {
    // Index loop: applying a command may queue more.
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        // Taking ownership first keeps the command alive if apply queues more and the vector
        // reallocates.
        std::unique_ptr<Command> command = std::move(commands_[i]);
        command->apply(*this);
    }
    commands_.clear();
}

}  // namespace engine
