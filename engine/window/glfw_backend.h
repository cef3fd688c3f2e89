#pragma once

#include "input/key_state.h"
#include "window/surface.h"
#include "window/window.h"

#include <string>
#include <variant>

namespace engine {

struct GlfwWindowState;

// The real primary window, with an OpenGL 4.5 core context current on the thread that opened it.
// A handle: the window and its context stay until the process exits, because GL objects held in
// the world's resources are released when the application is destroyed, in no set order, and
// must still find their context.
class GlfwBackend {
public:
    struct OpenError {
        std::string message;  // one line that names what is missing
    };

    // Opens the window that the record describes: its title and size, then its mode. One per process.
    static std::variant<GlfwBackend, OpenError> open(const Window& record);

    // Handles the window system's pending events. Key transitions are kept for `take_keys`.
    void poll_events();
    void take_keys(KeyState& keys);
    // The user asked the window to close (the close button, the window manager's close).
    bool close_requested() const;

    // Makes the real window follow the record's mode when it differs from what was last applied.
    void follow(const Window& record);
    // Copies the real window's size into the record, and its drawable size into `surface`
    // (zero while minimised).
    void observe(Window& record, SurfaceSize& surface) const;

    void present();

private:
    explicit GlfwBackend(GlfwWindowState& state) : state_(&state) {}
    GlfwWindowState* state_;
};

}  // namespace engine
