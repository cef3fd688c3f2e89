/*
 * Checks monitor_overlapping_most, which takes a window rectangle and a list of monitor
 * rectangles, each as x, y, width, height. It returns the index of the monitor sharing the largest
 * area with the window, or nothing when no monitor shares a positive area.
 */
#include "window/monitor_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using engine::monitor_overlapping_most;
using engine::ScreenRect;

// Primary 1920x1080 at the origin, a 2560x1440 to its right, a 1280x1024 above the primary.
const std::vector<ScreenRect> desk = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}, {0, -1024, 1280, 1024}};

TEST(MonitorOverlappingMost, PicksTheMonitorWithTheLargestSharedArea) {
    struct Case {
        const char* what;
        ScreenRect window;
        std::optional<std::size_t> expected;
    };
    // On the seam the window covers 640 px of each monitor's width at full height, and the tie
    // goes to index 0. A window over the whole desk picks index 1, the largest monitor. Edge
    // contact and zero size share no area.
    const Case cases[] = {
        {"inside the primary", {320, 180, 1280, 720}, 0},
        {"inside the right one", {2000, 100, 1280, 720}, 1},
        {"mostly right", {1600, 100, 1280, 720}, 1},    // 320 px left, 960 px right
        {"mostly left", {1000, 100, 1280, 720}, 0},     // 920 px left, 360 px right
        {"straddles three, most on top", {600, -600, 1280, 720}, 2},
        {"below the primary's bottom edge, partly on the taller right one", {1800, 1100, 400, 300}, 1},
        {"exactly on the seam: the earlier one", {1280, 100, 1280, 720}, 0},
        {"bigger than the whole desk", {-5000, -5000, 20000, 20000}, 1},
        {"off every monitor", {5000, 5000, 640, 480}, std::nullopt},
        {"touching an edge only", {-640, 0, 640, 480}, std::nullopt},
        {"zero size", {100, 100, 0, 0}, std::nullopt},
        {"far beyond int range at its right edge", {2147483000, 0, 2000, 100}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(monitor_overlapping_most(c.window, desk), c.expected) << c.what;
    }
}

// An empty monitor list gives nothing.
TEST(MonitorOverlappingMost, NoMonitorsMeansNoChoice) {
    EXPECT_EQ(monitor_overlapping_most({0, 0, 1280, 720}, {}), std::nullopt);
}

}  // namespace
