/*
 * Builds the demo around the cube field. MainPlugin inserts the move timer and a Paused state,
 * runs setup at start-up, runs handle_state every update, and runs the four show systems as one
 * group only while the state is Running. setup spawns the cubes, an HDR camera with post effects,
 * and a shadow-casting light. handle_state turns keys and clock time into exit, fullscreen and
 * pause changes, and move_cam places the camera on its orbit from the clock.
 */
#include "main.h"

#include "app/schedule.h"
#include "cubes.h"
#include "render/camera.h"
#include "render/color.h"
#include "render/light.h"
#include "render/post_effects.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <numbers>
#include <vector>

using namespace engine;

namespace {

constexpr std::size_t cube_count = 15;
constexpr float show_length_secs = 120.0f;
constexpr glm::vec3 world_up(0.0f, 1.0f, 0.0f);

// With angle 0 the camera stands halfway between the +X and +Z axes.
constexpr float orbit_offset = std::numbers::pi_v<float> / 4.0f;
// Pins the exact bits of the single-precision constant, so any change in how it rounds fails the
// build.
static_assert(std::bit_cast<std::uint32_t>(orbit_offset) == 0x3F490FDBu);

// `count` distinct cells in the order of their first draw; a cell drawn again is dropped.
std::vector<GridCell> distinct_random_cells(std::size_t count) {
    std::vector<GridCell> cells;
    // The count must not exceed the grid's 27 cells, or no further distinct cell can be drawn and
    // the loop never ends.
    while (cells.size() < count) {
        const GridCell cell = random_cell();
        if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
    }
    return cells;
}

StandardMaterial cube_material() {
    return StandardMaterial{.base_color = Color::srgb(0.75f, 0.8f, 1.0f), .perceptual_roughness = 0.7f};
}

Camera hdr_camera_on_black() {
    Camera camera;
    camera.hdr = true;
    camera.clear_color = ClearColorConfig::custom(LinearRgba::black());
    return camera;
}

float orbit_speed(const RotCam& cam, float t) {
    if (t < cam.ramp_start) return 0.0f;
    // With ramp_start 20, ramp_duration 10 and max_speed 1, the speed at t=25 is 0.5 rad/s, and
    // from t=30 onward it stays at 1.
    if (t < cam.ramp_start + cam.ramp_duration) return (t - cam.ramp_start) * cam.max_speed / cam.ramp_duration;
    return cam.max_speed;
}

}  // namespace

void MainPlugin::build(App& app) const {
    // The show starts Paused, so after start-up only handle_state runs in Update until Space is
    // pressed.
    app.insert_resource(CubeController{})
        .insert_resource(AppState::Paused)
        .add_system(Schedule::Startup, setup)
        .add_system(Schedule::Update, handle_state)
        .add_group(Schedule::Update, group(update_cubes_state, update_cubes_in_world, move_cam, change_cube_speed)
                                         .run_if(not_paused_cond()));
}

void setup(Commands commands, Res<Assets<Mesh>> meshes, Res<Assets<StandardMaterial>> materials) {
    const Handle<Mesh> cube_mesh = meshes->add(Mesh::cuboid(glm::vec3(0.5f, 0.5f, 0.5f)));

    // Cubes get no transform of their own: they stand at the origin until the show first runs.
    for (const GridCell cell : distinct_random_cells(cube_count)) {
        // Each cube gets its own material asset, so one cube's glow does not touch the others.
        // previous_cell starts as the cube's own cell.
        commands.spawn(Cube{Resting{cell}, cell}, Mesh3d{cube_mesh}, MeshMaterial3d{materials->add(cube_material())});
    }

    const glm::vec3 camera_position(5.0f, 5.0f, 5.0f);
    // This starting pose looks from (5,5,5); move_cam's first run replaces it with radius 5 at
    // 45°, about (3.54, 5, 3.54).
    commands.spawn(Camera3d{}, hdr_camera_on_black(),
                   Transform::from_translation(camera_position).look_to(glm::vec3(0.0f) - camera_position, world_up),
                   RotCam{.angle = 0.0f,
                          .max_speed = 1.0f,
                          .height = 5.0f,
                          .radius = 5.0f,
                          .ramp_start = 20.0f,
                          .ramp_duration = 10.0f},
                   Bloom{}, DebandDither::Enabled, MotionBlur{.shutter_angle = 2.5f, .samples = 3},
                   ChromaticAberration{});

    commands.spawn(DirectionalLight{.illuminance = 1000.0f, .shadows_enabled = true},
                   Transform{}.look_to(glm::vec3(-1.0f, -2.0f, -3.0f), world_up));
}

void handle_state(Res<AppState> state, One<Window, const PrimaryWindow> window, Res<const KeyState> keys,
                  EventWriter<AppExit> exit, Res<VirtualClock> clock) {
    // Escape exits even while paused, and returning here skips the fullscreen and pause checks for
    // this frame.
    if (keys->just_pressed(KeyCode::Escape) || clock->elapsed_secs() > show_length_secs) {
        exit.send(AppExit::success());
        return;
    }
    if (keys->just_pressed(KeyCode::F)) {
        WindowMode& mode = window.get<Window>().mode;
        // Any mode that is not windowed, borderless included, switches back to windowed; windowed
        // switches to exclusive fullscreen.
        mode = mode.kind == WindowMode::Kind::Windowed
                   ? WindowMode::fullscreen(MonitorSelection::Current, VideoModeSelection::Current)
                   : WindowMode::windowed();
    }
    if (keys->just_pressed(KeyCode::Space)) {
        // The virtual clock is paused or unpaused together with the state, so its pause state
        // always matches the show's.
        const AppState old = *state;
        *state = old == AppState::Paused ? AppState::Running : AppState::Paused;
        if (old == AppState::Paused) {
            clock->unpause();
        } else {
            clock->pause();
        }
    }
}

void move_cam(One<Transform, RotCam> camera, Res<const Clock> clock) {
    RotCam& cam = camera.get<RotCam>();
    // At full speed of 1 rad/s and a delta of 0.016 s, the angle grows by 0.016 each frame, with
    // no wrap.
    cam.angle = orbit_speed(cam, clock->elapsed_secs_wrapped()) * clock->delta_secs() + cam.angle;

    // Only x and z follow the angle while the height stays fixed; the transform is rebuilt each
    // frame to face the origin.
    const float a = cam.angle + orbit_offset;
    const glm::vec3 position(std::cos(a) * cam.radius, cam.height, std::sin(a) * cam.radius);
    camera.get<Transform>() = Transform::from_translation(position).look_to(glm::vec3(0.0f) - position, world_up);
}
