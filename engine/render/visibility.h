#pragma once

#include <cstdint>

namespace engine {

// Whether the renderer draws the entity.
enum class Visibility : std::uint8_t { Visible, Hidden };

}  // namespace engine
