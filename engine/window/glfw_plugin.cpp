#include "window/glfw_plugin.h"

#include "input/key_state.h"
#include "window/console_interrupt.h"
#include "window/glfw_backend.h"
#include "window/surface.h"
#include "window/window.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

std::optional<Entity> primary_window(World& world) {
    Pool<PrimaryWindow>* marked = world.find_pool<PrimaryWindow>();
    if (!marked) return std::nullopt;
    for (std::size_t i = 0; i < marked->size(); ++i) {
        if (world.has<Window>(marked->entity_at(i))) return marked->entity_at(i);
    }
    return std::nullopt;
}

// What the window system reports goes into the world before the frame's systems see it.
void take_platform_input(World& world, GlfwBackend& backend) {
    backend.take_keys(world.resource<KeyState>());
    if (const auto entity = primary_window(world)) {
        backend.observe(*world.get<Window>(*entity), world.resource<SurfaceSize>());
    }
}

void follow_window_record(One<Window, const PrimaryWindow> window, Res<GlfwBackend> backend,
                          Res<SurfaceSize> surface) {
    Window& record = window.get<Window>();
    backend->follow(record);
    backend->observe(record, *surface);
}

AppExit run_frames(App& app) {
    World& world = app.world();
    GlfwBackend& backend = world.resource<GlfwBackend>();
    for (;;) {
        backend.poll_events();
        // Exit codes as a shell reports a death by that signal; the program decides what to make of it.
        if (const int signal_number = interrupt_received()) {
            return AppExit::error(static_cast<std::uint8_t>(128 + signal_number));
        }
        if (backend.close_requested()) {
            if (const auto entity = primary_window(world)) world.despawn(*entity);
            return AppExit::success();
        }
        take_platform_input(world, backend);
        app.update();
        backend.present();
        if (const auto exit = app.exit_requested()) return *exit;
    }
}

}  // namespace

void GlfwPlugin::build(App& app) {
    World& world = app.world();
    const std::optional<Entity> entity = primary_window(world);
    if (!entity) fatal_error("GlfwPlugin needs the primary window's record: add WindowPlugin before it");
    // Before the window appears, so that an interrupt from then on ends the run cleanly.
    install_interrupt_handlers();

    auto opened = GlfwBackend::open(*world.get<Window>(*entity));
    if (auto* error = std::get_if<GlfwBackend::OpenError>(&opened)) {
        std::fprintf(stderr, "error: %s\n", error->message.c_str());
        std::exit(EXIT_FAILURE);
    }
    GlfwBackend& backend = world.insert_resource(std::get<GlfwBackend>(opened));
    SurfaceSize& surface = world.insert_resource(SurfaceSize{});
    backend.observe(*world.get<Window>(*entity), surface);

    // Last: after the frame's systems changed the record, before anything draws with the size.
    app.add_system(Schedule::Last, follow_window_record).set_runner(run_frames);
}

}  // namespace engine
