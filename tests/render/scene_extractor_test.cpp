/*
 * Checks how SceneExtractor::extract turns a World into a RenderScene for a given aspect ratio:
 * which camera it draws through, which meshes it keeps, and how it takes the directional light,
 * the ambient light and the camera's post-processing settings. The extractor keeps records between
 * calls and uses them as the previous frame's model and view-projection matrices, so the order and
 * number of extract calls within a test matter.
 */
#include "render/scene_extractor.h"

#include "asset/assets.h"
#include "render/material.h"
#include "render/mesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class SceneExtractorTest : public ::testing::Test {
protected:
    // The x position marks which camera was chosen.
    Entity spawn_camera(std::int32_t order, bool active, float x) {
        Camera camera;
        camera.order = order;
        camera.is_active = active;
        return world.spawn(Camera3d{}, camera, Transform::from_translation({x, 0.0f, 0.0f}));
    }
    Entity spawn_mesh(glm::vec3 position, Visibility visibility = Visibility::Visible) {
        return world.spawn(Mesh3d{mesh}, MeshMaterial3d{material}, Transform::from_translation(position), visibility);
    }

    World world;
    Assets<Mesh> meshes;
    Assets<StandardMaterial> materials;
    // Members initialise in declaration order, so meshes and materials must stay declared before
    // the handles added to them.
    Handle<Mesh> mesh = meshes.add(Mesh::cuboid(glm::vec3(0.5f)));
    Handle<StandardMaterial> material = materials.add(StandardMaterial{});
    // One extractor serves each whole test, so the records from earlier extract calls carry into
    // later ones.
    SceneExtractor extractor;
};

// The second argument is the aspect ratio; with no camera at all, no scene comes back.
TEST_F(SceneExtractorTest, DrawsThroughTheActiveCameraOfLowestOrderOrNotAtAll) {
    EXPECT_FALSE(extractor.extract(world, 1.0f)) << "no camera";
    spawn_camera(0, false, 1.0f);
    EXPECT_FALSE(extractor.extract(world, 1.0f)) << "only an inactive camera";
    spawn_camera(2, true, 2.0f);
    // Order 1 beats order 2 even though it was spawned later; its x of 3 identifies it.
    spawn_camera(1, true, 3.0f);
    const std::optional<RenderScene> scene = extractor.extract(world, 1.0f);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->camera.transform.translation.x, 3.0f);
    // 2^9.7 ≈ 832, so the default exposure is about 1 / 998 ≈ 0.001.
    EXPECT_NEAR(scene->camera.exposure, 1.0f / (1.2f * std::exp2(9.7f)), 1e-9f) << "default exposure";
    EXPECT_FALSE(scene->light);
    EXPECT_EQ(scene->ambient.brightness, 0.0f) << "no ambient light resource, no ambient light";
}

TEST_F(SceneExtractorTest, KeepsTheLastFramesMatricesForMotion) {
    const Entity camera = spawn_camera(0, true, 0.0f);
    const Entity moving = spawn_mesh({0.0f, 0.0f, -5.0f});
    spawn_mesh({1.0f, 0.0f, -5.0f}, Visibility::Hidden);

    // On the first extract there is no earlier record: the previous model equals the current one
    // and the camera has no previous view-projection.
    const RenderScene first = *extractor.extract(world, 2.0f);
    ASSERT_EQ(first.meshes.size(), 1u) << "hidden meshes are not drawn";
    EXPECT_EQ(first.meshes[0].previous_model, first.meshes[0].model) << "a new entity has not moved";
    EXPECT_FALSE(first.camera.previous_view_projection);

    world.get<Transform>(moving)->translation.x = 0.5f;
    world.get<Transform>(camera)->translation.y = 1.0f;
    const RenderScene second = *extractor.extract(world, 2.0f);
    EXPECT_EQ(second.meshes[0].previous_model, first.meshes[0].model);
    EXPECT_EQ(second.meshes[0].model[3].x, 0.5f);
    ASSERT_TRUE(second.camera.previous_view_projection);
    // The previous view-projection is rebuilt from last frame's camera with the same aspect ratio
    // of 2.
    EXPECT_EQ(*second.camera.previous_view_projection, view_projection(first.camera, 2.0f));

    // A paused show: the same records again, so no motion at all.
    const RenderScene third = *extractor.extract(world, 2.0f);
    EXPECT_EQ(third.meshes[0].previous_model, third.meshes[0].model);
    EXPECT_EQ(*third.camera.previous_view_projection, view_projection(third.camera, 2.0f));
}

TEST_F(SceneExtractorTest, TakesTheLightAlongItsForwardAxisAndThePostSettingsOfTheCamera) {
    const Entity camera = spawn_camera(0, true, 0.0f);
    // Only motion blur and deband dither are inserted, so bloom stays unset.
    world.insert(camera, MotionBlur{2.5f, 3}, DebandDither::Enabled);
    DirectionalLight light;
    light.illuminance = 1000.0f;
    light.shadows_enabled = true;
    Transform sun;
    // The sun looks along (-1, -2, -3), and the light's direction is expected to be that forward
    // axis, normalised.
    sun.look_to({-1.0f, -2.0f, -3.0f}, {0.0f, 1.0f, 0.0f});
    world.spawn(light, sun);
    // A default AmbientLight resource should give a brightness of 80.
    world.insert_resource(AmbientLight{});

    const RenderScene scene = *extractor.extract(world, 1.0f);
    ASSERT_TRUE(scene.light);
    const glm::vec3 expected = glm::normalize(glm::vec3(-1.0f, -2.0f, -3.0f));
    EXPECT_NEAR(scene.light->direction.x, expected.x, 1e-6f);
    EXPECT_NEAR(scene.light->direction.y, expected.y, 1e-6f);
    EXPECT_NEAR(scene.light->direction.z, expected.z, 1e-6f);
    EXPECT_TRUE(scene.light->shadows_enabled);
    EXPECT_EQ(scene.light->cascades.cascade_count, 4u);
    EXPECT_EQ(scene.ambient.brightness, 80.0f);
    ASSERT_TRUE(scene.camera.motion_blur);
    EXPECT_EQ(scene.camera.motion_blur->shutter_angle, 2.5f);
    EXPECT_EQ(scene.camera.deband_dither, DebandDither::Enabled);
    EXPECT_FALSE(scene.camera.bloom);
}

}  // namespace
}  // namespace engine
