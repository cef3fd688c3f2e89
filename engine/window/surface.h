#pragma once

#include <cstdint>

namespace engine {

// The primary window's drawable area in physical pixels, as the platform backend last saw it.
// Zero while the window is minimised: the renderer then draws nothing.
struct SurfaceSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

}  // namespace engine
