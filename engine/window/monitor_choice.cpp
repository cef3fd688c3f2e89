/*
 * Picks the monitor sharing the largest area with the window by intersecting the window's
 * rectangle with each monitor's rectangle in turn.
 */
#include "window/monitor_choice.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

std::int64_t overlap_area(const ScreenRect& a, const ScreenRect& b) {
    // 64-bit edges: x + width may not fit in an int for windows far off the desktop.
    const std::int64_t left = std::max<std::int64_t>(a.x, b.x);
    const std::int64_t top = std::max<std::int64_t>(a.y, b.y);
    const std::int64_t right = std::min(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
    const std::int64_t bottom = std::min(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
    // Rectangles that only touch give zero; for example, a window at x=1920 beside a monitor
    // spanning 0..1920 has right equal to left.
    if (right <= left || bottom <= top) return 0;
    return (right - left) * (bottom - top);
}

}  // namespace

std::optional<std::size_t> monitor_overlapping_most(const ScreenRect& window, std::span<const ScreenRect> monitors) {
    std::optional<std::size_t> best;
    std::int64_t best_area = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const std::int64_t area = overlap_area(window, monitors[i]);
        // Strict comparison keeps the earlier index on a tie, and starting at 0 leaves the result
        // empty when every overlap is zero.
        if (area > best_area) {
            best = i;
            best_area = area;
        }
    }
    return best;
}

}  // namespace engine
