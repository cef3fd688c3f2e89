/*
 * Renders the demo's scene through the whole path and checks pixels of the result. Assets are
 * registered as World resources, sync_render_assets uploads them to the renderer, SceneExtractor
 * turns the World into a RenderScene, and render draws it. build_world must run before sync and
 * extraction, and sync must run again after an asset changes for the renderer to use the new
 * version.
 */
#include "render_fixture.h"

#include "asset/assets.h"
#include "render/camera.h"
#include "render/gl/asset_sync.h"
#include "render/light.h"
#include "render/material.h"
#include "render/post_effects.h"
#include "render/scene_extractor.h"

namespace engine {
namespace {

using test::RenderTest;

// The demo's scene, built from the same records the demo spawns, in one frozen moment: one
// cube caught halfway between two cells, glowing at full strength.
class DemoSceneTest : public RenderTest {
protected:
    // Spawns 14 resting cubes that share one mesh but each get their own material, one glowing
    // moving cube, an HDR camera with post effects, and a shadow-casting sun. The moving cube is
    // kept in moving_entity so a test can edit its material later.
    void build_world() {
        auto& meshes = world.insert_resource(Assets<Mesh>{});
        auto& materials = world.insert_resource(Assets<StandardMaterial>{});
        world.insert_resource(AmbientLight{});
        const Handle<Mesh> cube = meshes.add(Mesh::cuboid(glm::vec3(0.5f)));
        const glm::vec3 resting[] = {{1, 1, 1},  {0, 1, 1},  {1, 1, 0},   {-1, 1, 1},   {1, 1, -1},
                                     {0, 0, 0},  {1, 0, 1},  {-1, 0, 1},  {1, 0, -1},   {0, -1, 0},
                                     {1, -1, 1}, {0, -1, 1}, {-1, 0, 0},  {-1, -1, -1}};
        // Each call adds a fresh material to the Assets, so changing one cube's material leaves
        // the other cubes untouched.
        const auto spawn_cube = [&](glm::vec3 position, LinearRgba emissive) -> Entity {
            StandardMaterial material;
            material.base_color = Color::srgb(0.75f, 0.8f, 1.0f);
            material.perceptual_roughness = 0.7f;
            material.emissive = emissive;
            return world.spawn(Mesh3d{cube}, MeshMaterial3d{materials.add(material)}, Transform::from_translation(position));
        };
        // Resting cubes get zero emissive; only the moving cube glows, at 1.5 per channel.
        for (const glm::vec3 cell : resting) spawn_cube(cell, {0.0f, 0.0f, 0.0f, 0.0f});
        moving_entity = spawn_cube(moving_cube, {1.5f, 1.5f, 1.5f, 1.0f});

        Camera camera;
        camera.hdr = true;
        camera.clear_color = ClearColorConfig::custom(LinearRgba::black());
        Transform eye = Transform::from_translation({5.0f, 5.0f, 5.0f});
        // The eye sits at (5, 5, 5) and looks back along the same line toward the origin.
        eye.look_to({-5.0f, -5.0f, -5.0f}, {0.0f, 1.0f, 0.0f});
        world.spawn(Camera3d{}, camera, eye, Bloom{}, DebandDither::Enabled, MotionBlur{2.5f, 3}, ChromaticAberration{});
        DirectionalLight light;
        light.illuminance = 1000.0f;
        light.shadows_enabled = true;
        Transform sun;
        sun.look_to({-1.0f, -2.0f, -3.0f}, {0.0f, 1.0f, 0.0f});
        world.spawn(light, sun);
    }

    World world;
    SceneExtractor extractor;
    // An x of -0.5 lies halfway between the cells at x 0 and x -1.
    const glm::vec3 moving_cube{-0.5f, 1.0f, -1.0f};
    Entity moving_entity;
};

TEST_F(DemoSceneTest, PaleBlueWhiteCubesOnBlackWithTheMovingCubeNearWhite) {
    build_world();
    gl::sync_render_assets(world, *renderer);
    const std::optional<RenderScene> scene = extractor.extract(world, float(width) / float(height));
    ASSERT_TRUE(scene);
    // 14 resting cubes plus the moving one; the camera and the light are not meshes.
    ASSERT_EQ(scene->meshes.size(), 15u);
    render(*scene);
    const test::Rgba8Image image = output();
    keep_on_failure(hdr());

    for (const glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(width - 1, 0), glm::ivec2(0, height - 1),
                                    glm::ivec2(width - 1, height - 1)}) {
        const glm::u8vec4 p = image.at(corner.x, corner.y);
        // Black but for the dither's one code and the faint end of the widest bloom level.
        EXPECT_LE(std::max({p.r, p.g, p.b}), 4) << "background at " << corner.x << ", " << corner.y;
    }
    // Top faces of the upper layer: lit, pale, blue above green above red.
    for (const glm::vec3 top : {glm::vec3(1.0f, 1.5f, 1.0f), glm::vec3(-1.0f, 1.5f, 1.0f), glm::vec3(1.0f, 1.5f, -1.0f)}) {
        // The y = 1 cubes have their top faces at y 1.5, 0.5 above their centres, and pixel_of
        // maps each of these world points to an image pixel.
        const glm::ivec2 at = pixel_of(*scene, top);
        const glm::u8vec4 p = image.at(at.x, at.y);
        EXPECT_GT(p.b, p.g) << "top face of the cube at " << top.x << ", " << top.z;
        EXPECT_GT(p.g, p.r);
        EXPECT_GT(p.r, 40) << "lit, not dark";
    }
    // The top face of the moving cube, 0.5 above its centre.
    const glm::ivec2 glow = pixel_of(*scene, moving_cube + glm::vec3(0.0f, 0.5f, 0.0f));
    const glm::u8vec4 p = image.at(glow.x, glow.y);
    // With an emissive of 1.5 per channel, every 8-bit channel is expected to reach at least 200.
    EXPECT_GE(std::min({p.r, p.g, p.b}), 200) << "the moving cube glows near white";
}

TEST_F(DemoSceneTest, MaterialsRecordedAsModifiedArePreparedAgain) {
    build_world();
    gl::sync_render_assets(world, *renderer);
    const RenderScene scene = *extractor.extract(world, float(width) / float(height));
    render(scene);
    const glm::ivec2 at = pixel_of(scene, moving_cube + glm::vec3(0.0f, 0.5f, 0.0f));
    // This reads the HDR image, where values above 1 are kept, so the glow can be compared with
    // 1.5 directly.
    const float glowing = hdr().at(at.x, at.y).r;

    // Stop the glow the way the demo does: take the material for change and write black.
    auto& materials = world.resource<Assets<StandardMaterial>>();
    const Handle<StandardMaterial>& handle = world.get<MeshMaterial3d>(moving_entity)->handle;
    // get_mut hands out the material for change, and the test relies on this marking it modified
    // so that the next sync_render_assets prepares it again.
    materials.get_mut(handle)->emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    gl::sync_render_assets(world, *renderer);
    render(*extractor.extract(world, float(width) / float(height)));
    const float resting = hdr().at(at.x, at.y).r;
    EXPECT_GT(glowing, 1.5f);
    // The value is above 1.5 with the glow and below 0.5 without it, which shows the second render
    // used the re-prepared material, not the first upload.
    EXPECT_LT(resting, 0.5f);
}

}  // namespace
}  // namespace engine
