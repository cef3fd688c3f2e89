#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// An entity id: a slot index and the generation of that slot. When an entity is despawned its
// slot's generation moves on, so an old id is recognised as stale instead of naming a newcomer.
struct Entity {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend constexpr auto operator<=>(Entity, Entity) = default;
};

}  // namespace engine
