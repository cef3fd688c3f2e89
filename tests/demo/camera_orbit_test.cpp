/*
 * Tests move_cam, the system that orbits a RotCam camera around the vertical axis. Each test
 * builds an Orbit: a world of its own holding a Clock, one or more camera entities, and the clock
 * advanced in quarter-second steps. It then runs the system once or more and checks the RotCam
 * angle and the rewritten Transform. The cases show four things: the angular speed ramps linearly
 * from zero at ramp_start to max_speed at ramp_start + ramp_duration; the angle only grows by
 * speed times the clock delta; the camera stands at (radius·cos(angle + π/4), height,
 * radius·sin(angle + π/4)) facing the origin; and the run is skipped unless exactly one camera
 * exists.
 */
#include "keys.h"
#include "main.h"

#include "app/system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

using namespace engine;

namespace {

// Ramp from 20 s to 30 s with a full speed of 1 rad/s, so one quarter-second run at full speed
// adds exactly 0.25 to the angle.
constexpr RotCam spawn_orbit{.angle = 0.0f,
                             .max_speed = 1.0f,
                             .height = 5.0f,
                             .radius = 5.0f,
                             .ramp_start = 20.0f,
                             .ramp_duration = 10.0f};

// move_cam on a world of its own with a clock the test advances by hand.
struct Orbit {
    World world;
    System system{move_cam};

    Orbit() { world.insert_resource(Clock{}); }

    // clock_at only advances, so calling it with a time already reached leaves the clock and its
    // last delta as they are.
    Clock& clock() { return world.resource<Clock>(); }
    // The clock at `secs` (a multiple of 0.25), its last delta a quarter second.
    void clock_at(float secs) {
        while (clock().elapsed_secs() < secs) clock().advance(quarter_second);
    }
    // The default position lies off the orbit: horizontal distance √50 ≈ 7.07, not the radius 5.
    Entity camera(RotCam cam, Transform transform = Transform::from_translation({5.0f, 5.0f, 5.0f})) {
        return world.spawn(transform, cam);
    }
    // True when the system ran. It is false when the system was skipped, as it is with no camera
    // or with two.
    bool run() { return system.run(world).has_value(); }
};

void expect_near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Facing the origin, with the world's +Y up on the screen.
void expect_looks_at_origin(const Transform& transform) {
    // The forward direction must be the unit vector from the camera towards the origin.
    expect_near(transform.forward(), -glm::normalize(transform.translation));
    // A horizontal right vector means the camera has no roll.
    EXPECT_NEAR(transform.right().y, 0.0f, 1e-6f);
    EXPECT_GT(transform.up().y, 0.0f);
}

}  // namespace

TEST(CameraOrbit, SpeedFollowsTheRamp) {
    struct Case {
        float ramp_duration;
        float clock_secs;
        float angle_after;  // from 0, after one run with a 0.25 s delta
    };
    // Speed is max_speed · (clock − ramp_start) / ramp_duration between the bounds. For example,
    // at 22.5 s this gives 1 · 2.5 / 10 = 0.25 rad/s, and 0.25 · 0.25 s = 0.0625.
    const Case cases[] = {
        {10.0f, 19.75f, 0.0f},    // just before the ramp
        {10.0f, 20.0f, 0.0f},     // the ramp's start gives zero by the ramp formula
        {10.0f, 22.5f, 0.0625f},  // 0.25 rad/s
        {10.0f, 25.0f, 0.125f},   // 0.5 rad/s
        {10.0f, 30.0f, 0.25f},    // full speed at the ramp's end
        {10.0f, 110.0f, 0.25f},
        {0.0f, 19.75f, 0.0f},  // no ramp: a jump to full speed, without a division
        {0.0f, 20.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ramp " << c.ramp_duration << " s, clock " << c.clock_secs << " s");
        Orbit orbit;
        RotCam cam = spawn_orbit;
        cam.ramp_duration = c.ramp_duration;
        const Entity camera = orbit.camera(cam);
        orbit.clock_at(c.clock_secs);
        ASSERT_TRUE(orbit.run());
        // Exact equality holds because every expected angle is a small binary fraction that float
        // arithmetic reproduces exactly.
        EXPECT_EQ(orbit.world.get<RotCam>(camera)->angle, c.angle_after);
    }
}

TEST(CameraOrbit, FirstRunMovesTheCameraOntoTheOrbit) {
    Orbit orbit;
    const Entity camera = orbit.camera(spawn_orbit);
    // At 0.25 s the speed is still zero, so only the position is rewritten.
    orbit.clock_at(0.25f);
    ASSERT_TRUE(orbit.run());
    const Transform& transform = *orbit.world.get<Transform>(camera);
    // 3.5355339 = 5·cos(π/4) = 5·sin(π/4): the angle 0 is placed a quarter of a right angle past
    // the x axis.
    expect_near(transform.translation, {3.5355339f, 5.0f, 3.5355339f});
    expect_looks_at_origin(transform);
    EXPECT_EQ(transform.scale, glm::vec3(1.0f));
    EXPECT_EQ(orbit.world.get<RotCam>(camera)->angle, 0.0f);
}

TEST(CameraOrbit, GrowingAngleTurnsFromXTowardsZ) {
    Orbit orbit;
    RotCam cam = spawn_orbit;
    // An angle of π/4 adds to the built-in π/4 to give π/2: cos 0, sin 1, so the camera lands on
    // the z axis.
    cam.angle = 0.7853982f;
    const Entity camera = orbit.camera(cam);
    orbit.clock_at(0.25f);
    ASSERT_TRUE(orbit.run());
    expect_near(orbit.world.get<Transform>(camera)->translation, {0.0f, 5.0f, 5.0f});
}

TEST(CameraOrbit, AccumulatesAtFullSpeed) {
    Orbit orbit;
    const Entity camera = orbit.camera(spawn_orbit);
    orbit.clock_at(30.0f);
    // Each step runs at clock 30.25 s or later, past the ramp, so 8 · 0.25 s · 1 rad/s = 2.0.
    for (int i = 0; i < 8; ++i) {
        orbit.clock().advance(quarter_second);
        ASSERT_TRUE(orbit.run());
    }
    EXPECT_EQ(orbit.world.get<RotCam>(camera)->angle, 2.0f);
    const Transform& transform = *orbit.world.get<Transform>(camera);
    expect_near(transform.translation, {5.0f * std::cos(2.0f + 0.7853982f), 5.0f, 5.0f * std::sin(2.0f + 0.7853982f)});
    expect_looks_at_origin(transform);
}

TEST(CameraOrbit, ZeroDeltaStillRewritesTheWholeTransform) {
    Orbit orbit;
    RotCam cam = spawn_orbit;
    cam.angle = 1.0f;
    Transform elsewhere = Transform::from_translation({1.0f, -2.0f, 3.0f});
    elsewhere.rotation = glm::angleAxis(0.5f, glm::vec3(1.0f, 0.0f, 0.0f));
    elsewhere.scale = glm::vec3(2.0f);
    const Entity camera = orbit.camera(cam, elsewhere);
    orbit.clock_at(40.0f);
    // A paused clock still counts the advance call, but it reports a zero delta.
    orbit.clock().pause();
    orbit.clock().advance(quarter_second);
    ASSERT_TRUE(orbit.clock().delta().is_zero());

    ASSERT_TRUE(orbit.run());
    EXPECT_EQ(orbit.world.get<RotCam>(camera)->angle, 1.0f);
    const Transform& transform = *orbit.world.get<Transform>(camera);
    // 1.7853982 = 1 + π/4. The position follows the stored angle even though the angle did not
    // change.
    expect_near(transform.translation, {5.0f * std::cos(1.7853982f), 5.0f, 5.0f * std::sin(1.7853982f)});
    expect_looks_at_origin(transform);
    // The scale of 2 is reset to 1, and the rotation is replaced too.
    EXPECT_EQ(transform.scale, glm::vec3(1.0f));
}

TEST(CameraOrbit, SkipsWithoutExactlyOneCamera) {
    Orbit orbit;
    orbit.clock_at(40.0f);
    // A world with no camera: the run reports that it did not happen.
    EXPECT_FALSE(orbit.run());

    const Transform start = Transform::from_translation({5.0f, 5.0f, 5.0f});
    const Entity first = orbit.camera(spawn_orbit, start);
    const Entity second = orbit.camera(spawn_orbit, start);
    orbit.world.spawn(Transform{});  // a transform without an orbit does not count
    EXPECT_FALSE(orbit.run());
    // A skipped run leaves both cameras' angle and position untouched.
    for (const Entity camera : {first, second}) {
        EXPECT_EQ(orbit.world.get<RotCam>(camera)->angle, 0.0f);
        EXPECT_EQ(orbit.world.get<Transform>(camera)->translation, start.translation);
    }
}
