/*
 * Tests the render-side records: Transform::look_to and its matrix, the cuboid mesh's faces, sRGB
 * decoding in Color, and the components that spawning a camera or a light brings along by default.
 */
#include "ecs/world.h"
#include "math/transform.h"
#include "render/camera.h"
#include "render/color.h"
#include "render/light.h"
#include "render/mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/epsilon.hpp>

using namespace engine;

namespace {
// Compares per component within 1e-6 so that vectors built by normalizing can be checked.
void expect_near(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
}
}  // namespace

TEST(Transform, LookToPointsForwardAlongTheDirectionWithUpInItsPlane) {
    // These directions are neither normalized nor aligned with an axis, except for two on an axis
    // that is not parallel to world up.
    const glm::vec3 directions[] = {{-5, -5, -5}, {-1, -2, -3}, {1, 0, 0}, {0, 0, -1}, {0.3f, -0.1f, 2.0f}};
    for (const glm::vec3 d : directions) {
        Transform t = Transform::from_translation({5, 5, 5});
        t.look_to(d, {0, 1, 0});
        expect_near(t.forward(), glm::normalize(d));
        EXPECT_NEAR(glm::dot(t.up(), t.forward()), 0.0f, 1e-6f);
        EXPECT_NEAR(t.right().y, 0.0f, 1e-6f);  // up lies in the plane of forward and world up
        EXPECT_GT(t.up().y, 0.0f);
        expect_near(t.translation, {5, 5, 5});
    }
}

TEST(Transform, LookToStaysAProperRotationForDegenerateDirections) {
    // The zero vector and vectors parallel to world up leave no plane to orient within; the
    // rotation must still be a unit quaternion.
    const glm::vec3 directions[] = {{0, 0, 0}, {0, 1, 0}, {0, -3, 0}};
    for (const glm::vec3 d : directions) {
        Transform t;
        t.look_to(d, {0, 1, 0});
        EXPECT_NEAR(glm::length(t.rotation), 1.0f, 1e-6f);
        EXPECT_NEAR(glm::dot(t.up(), t.forward()), 0.0f, 1e-6f);
    }
}

TEST(Transform, MatrixAppliesScaleThenRotationThenTranslation) {
    Transform t = Transform::from_translation({1, 2, 3});
    t.scale = {2, 2, 2};
    t.look_to({1, 0, 0}, {0, 1, 0});  // forward (-Z) turned to +X
    // Traced: (0,0,-1) is scaled to (0,0,-2), rotated so -Z becomes +X to give (2,0,0), then
    // translated by (1,2,3) to give (3,2,3).
    const glm::vec4 p = t.matrix() * glm::vec4(0, 0, -1, 1);
    expect_near(glm::vec3(p), {3, 2, 3});
}

TEST(Mesh, CuboidHasFlatFacesWoundCounterClockwiseFromOutside) {
    const Mesh mesh = Mesh::cuboid({0.5f, 1.0f, 1.5f});
    // Six faces with four vertices each give 24, so faces share no vertex and each keeps its own
    // flat normal; 36 indices are 12 triangles.
    ASSERT_EQ(mesh.positions.size(), 24u);
    ASSERT_EQ(mesh.normals.size(), 24u);
    ASSERT_EQ(mesh.uvs.size(), 24u);
    ASSERT_EQ(mesh.indices.size(), 36u);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]];
        const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
        const glm::vec3 n = mesh.normals[mesh.indices[i]];
        // A cross product pointing along the normal means counter-clockwise winding seen from
        // outside.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f);
        // Each vertex lies on its face plane: for the +Y face, n=(0,1,0), so a.y must equal the
        // half extent 1.0.
        EXPECT_NEAR(glm::dot(a, n), glm::dot(glm::abs(n), glm::vec3(0.5f, 1.0f, 1.5f)), 1e-6f);
    }
}

TEST(Color, SrgbIsDecodedToLinearLight) {
    const LinearRgba c = Color::srgb(0.75f, 0.8f, 1.0f, 0.5f).to_linear();
    EXPECT_NEAR(c.red, 0.522522f, 1e-5f);
    EXPECT_NEAR(c.green, 0.603827f, 1e-5f);
    EXPECT_EQ(c.blue, 1.0f);
    EXPECT_EQ(c.alpha, 0.5f);
    // 0.02 falls in the linear segment of the sRGB curve, so it decodes by a plain division by
    // 12.92; alpha is passed through unchanged.
    EXPECT_NEAR(Color::srgb(0.02f, 0, 0).to_linear().red, 0.02f / 12.92f, 1e-7f);
    EXPECT_EQ(Color::linear(0.2f, 0.3f, 0.4f).to_linear(), (LinearRgba{0.2f, 0.3f, 0.4f, 1.0f}));
}

TEST(RenderRecords, CamerasMeshesAndLightsBringTheirRequiredDefaults) {
    World world;
    // Only Camera3d is spawned; Camera, Exposure, Tonemapping, Msaa, the projection, ColorGrading
    // and Transform all come along with it. fov_y ≈ π/4.
    const Entity camera = world.spawn(Camera3d{});
    EXPECT_TRUE(world.has<Camera>(camera));
    EXPECT_EQ(world.get<Exposure>(camera)->ev100, 9.7f);
    EXPECT_EQ(*world.get<Tonemapping>(camera), Tonemapping::TonyMcMapface);
    EXPECT_EQ(world.get<Msaa>(camera)->samples, 4);
    EXPECT_FLOAT_EQ(world.get<PerspectiveProjection>(camera)->fov_y, 0.7853982f);
    EXPECT_TRUE(world.has<ColorGrading>(camera));
    EXPECT_TRUE(world.has<Transform>(camera));

    const Entity light = world.spawn(DirectionalLight{});
    EXPECT_TRUE(world.has<CascadeShadowConfig>(light));
    EXPECT_EQ(*world.get<Visibility>(light), Visibility::Visible);
    // Shadows are off by default, which is why the demo's light enables them itself.
    EXPECT_FALSE(world.get<DirectionalLight>(light)->shadows_enabled);
}
