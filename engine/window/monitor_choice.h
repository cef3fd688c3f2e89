#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace engine {

// A rectangle on the virtual desktop, in screen coordinates.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The monitor that the window overlaps most, by area; on a tie the earlier one (the platform lists
// the primary monitor first). Nothing when the window overlaps no monitor at all.
std::optional<std::size_t> monitor_overlapping_most(const ScreenRect& window, std::span<const ScreenRect> monitors);

}  // namespace engine
