#include "window/glfw_backend.h"

#include "core/fatal.h"
#include "window/glfw_keys.h"
#include "window/monitor_choice.h"

#include <glad/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct GlfwWindowState {
    GLFWwindow* window = nullptr;
    WindowMode applied;
    ScreenRect windowed;  // where the window was when it last left windowed mode
    std::vector<std::pair<int, int>> keys;  // GLFW key token and action, in arrival order
};

namespace {

struct GlfwError {
    int code = 0;
    std::string description;
};

GlfwError last_error;
std::unique_ptr<GlfwWindowState> the_state;

void on_glfw_error(int code, const char* description) {
    last_error = {code, description};
    // While starting, the error becomes part of the one start-up message instead.
    if (the_state) std::fprintf(stderr, "window system error: %s\n", description);
}

// At exit the window and its context go, but GLFW stays initialised: terminating it unloads the
// GL driver, so a GL call still made by a late destructor would jump into unmapped code instead of
// doing nothing, and leak checkers would blame the driver's never-freed tables on unknown code.
// The process takes the rest with it; no video mode was ever changed that needs restoring.
void close_window() {
    if (the_state) glfwDestroyWindow(the_state->window);
    the_state.reset();
}

void on_key(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    static_cast<GlfwWindowState*>(glfwGetWindowUserPointer(window))->keys.emplace_back(key, action);
}

std::string with_cause(std::string what) {
    if (!last_error.description.empty()) what += " (" + last_error.description + ")";
    return what;
}

ScreenRect window_rect(GLFWwindow* window) {
    ScreenRect r;
    glfwGetWindowPos(window, &r.x, &r.y);
    glfwGetWindowSize(window, &r.width, &r.height);
    return r;
}

// The monitor the window is on: the one it is fullscreen on, else the one it overlaps most, else
// the primary one. Null only when there is no monitor at all.
GLFWmonitor* current_monitor(GLFWwindow* window) {
    if (GLFWmonitor* fullscreen_on = glfwGetWindowMonitor(window)) return fullscreen_on;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    std::vector<ScreenRect> rects;
    std::vector<GLFWmonitor*> candidates;
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (!mode) continue;
        ScreenRect r{0, 0, mode->width, mode->height};
        glfwGetMonitorPos(monitors[i], &r.x, &r.y);
        rects.push_back(r);
        candidates.push_back(monitors[i]);
    }
    if (const auto best = monitor_overlapping_most(window_rect(window), rects)) return candidates[*best];
    return glfwGetPrimaryMonitor();
}

}  // namespace

std::variant<GlfwBackend, GlfwBackend::OpenError> GlfwBackend::open(const Window& record) {
    if (the_state) fatal_error("the primary window was already opened in this process");
    glfwSetErrorCallback(on_glfw_error);
    if (!glfwInit()) return OpenError{with_cause("cannot connect to the window system")};

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    last_error = {};
    GLFWwindow* window = glfwCreateWindow(static_cast<int>(record.resolution.width),
                                          static_cast<int>(record.resolution.height), record.title.c_str(),
                                          nullptr, nullptr);
    if (!window) {
        const int code = last_error.code;
        glfwTerminate();
        if (code == GLFW_VERSION_UNAVAILABLE) return OpenError{with_cause("OpenGL 4.5 core profile is not available")};
        if (code == GLFW_API_UNAVAILABLE) return OpenError{with_cause("OpenGL is not available")};
        return OpenError{with_cause("cannot create the window")};
    }
    glfwMakeContextCurrent(window);
    const int version = gladLoadGL(glfwGetProcAddress);
    if (GLAD_VERSION_MAJOR(version) * 10 + GLAD_VERSION_MINOR(version) < 45) {
        glfwDestroyWindow(window);
        glfwTerminate();
        if (version == 0) return OpenError{"cannot load the OpenGL functions"};
        return OpenError{"OpenGL 4.5 is required, the driver offers " + std::to_string(GLAD_VERSION_MAJOR(version)) +
                         "." + std::to_string(GLAD_VERSION_MINOR(version))};
    }
    // Requested, not relied on: some drivers ignore it, so pacing comes from measured frame time.
    glfwSwapInterval(1);

    the_state = std::make_unique<GlfwWindowState>();
    the_state->window = window;
    std::atexit(close_window);
    glfwSetWindowUserPointer(window, the_state.get());
    glfwSetKeyCallback(window, on_key);

    GlfwBackend backend(*the_state);
    backend.follow(record);
    return backend;
}

void GlfwBackend::poll_events() { glfwPollEvents(); }

void GlfwBackend::take_keys(KeyState& keys) {
    for (const auto& [key, action] : state_->keys) record_glfw_key(keys, key, action);
    state_->keys.clear();
}

bool GlfwBackend::close_requested() const { return glfwWindowShouldClose(state_->window) == GLFW_TRUE; }

void GlfwBackend::follow(const Window& record) {
    if (record.mode == state_->applied) return;
    GLFWwindow* window = state_->window;
    const WindowMode::Kind from = state_->applied.kind;
    state_->applied = record.mode;
    if (from == WindowMode::Kind::Windowed) state_->windowed = window_rect(window);
    if (from == WindowMode::Kind::BorderlessFullscreen) glfwSetWindowAttrib(window, GLFW_DECORATED, GLFW_TRUE);

    if (record.mode.kind == WindowMode::Kind::Windowed) {
        const ScreenRect& r = state_->windowed;
        glfwSetWindowMonitor(window, nullptr, r.x, r.y, r.width, r.height, GLFW_DONT_CARE);
        return;
    }
    // Monitor and video mode: the current ones are the only choices there are.
    GLFWmonitor* monitor = current_monitor(window);
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) {
        std::fprintf(stderr, "cannot go fullscreen: no monitor found\n");
        return;
    }
    if (record.mode.kind == WindowMode::Kind::Fullscreen) {
        glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        // Borderless: an undecorated window that covers the monitor, without taking it over.
        int x = 0;
        int y = 0;
        glfwGetMonitorPos(monitor, &x, &y);
        glfwSetWindowAttrib(window, GLFW_DECORATED, GLFW_FALSE);
        glfwSetWindowMonitor(window, nullptr, x, y, mode->width, mode->height, GLFW_DONT_CARE);
    }
}

void GlfwBackend::observe(Window& record, SurfaceSize& surface) const {
    GLFWwindow* window = state_->window;
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    // A minimised window keeps its size; only what can be drawn shrinks to nothing.
    if (width > 0 && height > 0) {
        record.resolution = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    }
    if (glfwGetWindowAttrib(window, GLFW_ICONIFIED)) {
        surface = {};
        return;
    }
    glfwGetFramebufferSize(window, &width, &height);
    surface = {static_cast<std::uint32_t>(std::max(width, 0)), static_cast<std::uint32_t>(std::max(height, 0))};
    if (surface.width == 0 || surface.height == 0) surface = {};
}

void GlfwBackend::present() { glfwSwapBuffers(state_->window); }

}  // namespace engine
