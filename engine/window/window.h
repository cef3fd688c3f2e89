#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Which monitor a fullscreen mode uses: the one the window overlaps most.
enum class MonitorSelection : std::uint8_t { Current };
// Which video mode exclusive fullscreen uses: the monitor's mode as it is, so no mode switch.
enum class VideoModeSelection : std::uint8_t { Current };

struct WindowMode {
    enum class Kind : std::uint8_t { Windowed, BorderlessFullscreen, Fullscreen };

    Kind kind = Kind::Windowed;
    MonitorSelection monitor = MonitorSelection::Current;
    VideoModeSelection video_mode = VideoModeSelection::Current;

    static constexpr WindowMode windowed() { return {}; }
    static constexpr WindowMode borderless_fullscreen(MonitorSelection monitor) {
        return {Kind::BorderlessFullscreen, monitor, VideoModeSelection::Current};
    }
    // Exclusive fullscreen.
    static constexpr WindowMode fullscreen(MonitorSelection monitor, VideoModeSelection video_mode) {
        return {Kind::Fullscreen, monitor, video_mode};
    }
    friend constexpr bool operator==(const WindowMode&, const WindowMode&) = default;
};

struct WindowResolution {
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
    friend constexpr bool operator==(const WindowResolution&, const WindowResolution&) = default;
};

// A window as the application sees it: plain data on an entity. Systems change the record and
// the platform backend makes the real window follow it.
struct Window {
    std::string title = "App";
    WindowResolution resolution;
    WindowMode mode;
};

// Marks the window that cameras render to unless told otherwise.
struct PrimaryWindow {};

}  // namespace engine
