/*
 * Tests the demo's startup system `setup`, which runs in a headless app for one frame and builds
 * the scene: fifteen resting cubes in distinct cells of a 3x3x3 grid, one shared cube mesh with a
 * material per cube, an HDR camera carrying an orbit component and post effects, and a
 * shadow-casting directional light. Each test builds its own SceneApp, so each checks a fresh
 * world after exactly one update. One test reseeds the thread generator before and after replaying
 * the cell draws, so that it can predict the order of the cells. Another runs twenty more frames
 * to show that startup work is never repeated.
 */
#include "keys.h"
#include "main.h"

#include "cubes.h"
#include "ecs/query.h"
#include "random/random.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/post_effects.h"
#include "render/visibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <set>
#include <tuple>
#include <variant>
#include <vector>

using namespace engine;

namespace {

// Start-up alone: what the first frame leaves in the world.
struct SceneApp {
    // Owns the whole app; the world under test lives inside it and dies with the SceneApp.
    App app;

    // The first update runs the Startup schedule, so `setup` has finished by the time the
    // constructor returns.
    SceneApp() {
        app.add_plugins(HeadlessPlugins{}).add_system(Schedule::Startup, setup);
        app.update();
    }
    World& world() { return app.world(); }
};

// std::get throws std::bad_variant_access unless the cube is Resting, so this only works on cubes
// that have not yet started to move.
GridCell cell_of(const Cube& cube) { return std::get<Resting>(cube.state).cell; }

// Collects cells in query order, so the draw-order test depends on the query yielding cubes in the
// order they were spawned.
std::vector<GridCell> cube_cells(World& world) {
    std::vector<GridCell> cells;
    for (const Cube& cube : Query<const Cube>(world)) cells.push_back(cell_of(cube));
    return cells;
}

// Directions built by normalizing carry rounding error, so components are compared within 1e-6
// instead of exactly.
void expect_near(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

}  // namespace

TEST(SceneSetup, FifteenRestingCubesInDistinctCells) {
    SceneApp scene;
    std::set<std::tuple<int, int, int>> distinct;
    for (auto [cube, transform, visibility] : Query<const Cube, const Transform, const Visibility>(scene.world())) {
        ASSERT_TRUE(std::holds_alternative<Resting>(cube.state));
        const GridCell cell = cell_of(cube);
        EXPECT_EQ(cube.previous_cell, cell);
        // Each axis is limited to -1..1, which gives 27 possible cells; fifteen distinct cells
        // among these means no two cubes overlap.
        for (const int coordinate : {cell.x, cell.y, cell.z}) {
            EXPECT_TRUE(coordinate >= -1 && coordinate <= 1) << coordinate;
        }
        distinct.insert({cell.x, cell.y, cell.z});
        // The framework's defaults: at the origin until the show first runs.
        EXPECT_EQ(transform.translation, glm::vec3(0.0f));
        EXPECT_EQ(transform.rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(transform.scale, glm::vec3(1.0f));
        EXPECT_EQ(visibility, Visibility::Visible);
    }
    // Together with the set size below, this shows that the count is not padded by cubes sharing a
    // cell.
    EXPECT_EQ(Query<const Cube>(scene.world()).count(), 15u);
    EXPECT_EQ(distinct.size(), 15u);
}

TEST(SceneSetup, CellsKeepTheOrderOfTheirFirstDraw) {
    // The same seed gives the same draws; setup must keep the first of each and drop repeats.
    constexpr std::uint64_t seed = 20240611;
    // Seeding the thread generator makes `random_cell` return the same sequence here and later
    // inside `setup`.
    seed_thread_rng(seed);
    std::vector<GridCell> expected;
    int draws = 0;
    // Replays the draws: a cell already seen is skipped, and drawing goes on until fifteen unique
    // cells exist.
    while (expected.size() < 15) {
        const GridCell cell = random_cell();
        ++draws;
        if (std::find(expected.begin(), expected.end(), cell) == expected.end()) expected.push_back(cell);
    }
    // Without a repeat, "keep the first" could not be told apart from taking the first fifteen
    // draws, so the seed must produce at least one duplicate.
    ASSERT_GT(draws, 15) << "choose another seed: this one draws no repeat before the fifteenth cell";

    // Reseeding rewinds the generator so that `setup` sees exactly the draws replayed above.
    seed_thread_rng(seed);
    SceneApp scene;
    EXPECT_EQ(cube_cells(scene.world()), expected);
}

TEST(SceneSetup, OneSharedMeshAndAMaterialPerCube) {
    SceneApp scene;
    auto& meshes = scene.world().resource<Assets<Mesh>>();
    auto& materials = scene.world().resource<Assets<StandardMaterial>>();
    // The single mesh is shared by all cubes, while each cube gets its own material asset, giving
    // fifteen.
    EXPECT_EQ(meshes.size(), 1u);
    EXPECT_EQ(materials.size(), 15u);

    std::set<AssetId> mesh_ids;
    std::set<AssetId> material_ids;
    for (auto [mesh, material] : Query<const Mesh3d, const MeshMaterial3d>(scene.world())) {
        mesh_ids.insert(mesh.handle.id());
        material_ids.insert(material.handle.id());

        const StandardMaterial* m = materials.get(material.handle);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->base_color, Color::srgb(0.75f, 0.8f, 1.0f, 1.0f));
        EXPECT_TRUE(m->base_color.is_srgb());
        EXPECT_EQ(m->perceptual_roughness, 0.7f);
        EXPECT_EQ(m->metallic, 0.0f);
        // Compared with the type's default, not a literal, so that only "left at default" is
        // asserted.
        EXPECT_EQ(m->reflectance, StandardMaterial{}.reflectance);
        EXPECT_EQ(m->emissive, LinearRgba::black());
    }
    EXPECT_EQ(mesh_ids.size(), 1u);
    EXPECT_EQ(material_ids.size(), 15u);

    // The one mesh id found in the loop; each vertex sits at ±0.5 on every axis, which is a unit
    // cube centred on the origin.
    const Mesh* mesh = meshes.get(*mesh_ids.begin());
    ASSERT_NE(mesh, nullptr);
    for (const glm::vec3 p : mesh->positions) {
        EXPECT_EQ(glm::vec3(std::abs(p.x), std::abs(p.y), std::abs(p.z)), glm::vec3(0.5f));
    }
}

TEST(SceneSetup, CameraWithItsOrbitAndPostEffects) {
    SceneApp scene;
    World& world = scene.world();
    ASSERT_EQ(Query<const Camera3d>(world).count(), 1u);
    ASSERT_EQ(Query<const RotCam>(world).count(), 1u);
    // Both counts are asserted to be 1 first, so dereferencing begin() is the only camera entity.
    auto [camera3d, camera, transform, orbit, bloom, deband, blur, aberration] =
        *Query<const Camera3d, const Camera, const Transform, const RotCam, const Bloom, const DebandDither,
               const MotionBlur, const ChromaticAberration>(world)
             .begin();

    EXPECT_TRUE(camera.hdr);
    EXPECT_EQ(camera.clear_color.kind, ClearColorKind::Custom);
    EXPECT_EQ(camera.clear_color.color, LinearRgba::black());
    EXPECT_TRUE(camera.is_active);
    EXPECT_EQ(camera.order, 0);

    // The camera sits at (5,5,5) and looks at the origin: its forward is (-1,-1,-1)/√3 ≈
    // (-0.577,-0.577,-0.577).
    EXPECT_EQ(transform.translation, glm::vec3(5.0f));
    EXPECT_EQ(transform.scale, glm::vec3(1.0f));
    expect_near(transform.forward(), glm::vec3(-1.0f) / std::sqrt(3.0f));
    // A zero right.y means no roll, and a positive up.y means the camera is upright rather than
    // upside down.
    EXPECT_NEAR(transform.right().y, 0.0f, 1e-6f);
    EXPECT_GT(transform.up().y, 0.0f);

    // The orbit starts at angle zero with the same height and radius as the starting position,
    // (5,5,5).
    EXPECT_EQ(orbit.angle, 0.0f);
    EXPECT_EQ(orbit.max_speed, 1.0f);
    EXPECT_EQ(orbit.height, 5.0f);
    EXPECT_EQ(orbit.radius, 5.0f);
    EXPECT_EQ(orbit.ramp_start, 20.0f);
    EXPECT_EQ(orbit.ramp_duration, 10.0f);

    const Bloom default_bloom;
    EXPECT_EQ(bloom.intensity, default_bloom.intensity);
    EXPECT_EQ(bloom.composite_mode, BloomCompositeMode::EnergyConserving);
    EXPECT_EQ(bloom.max_mip_dimension, default_bloom.max_mip_dimension);
    EXPECT_EQ(deband, DebandDither::Enabled);
    EXPECT_EQ(blur.shutter_angle, 2.5f);
    EXPECT_EQ(blur.samples, 3u);
    EXPECT_EQ(aberration.intensity, ChromaticAberration{}.intensity);
    EXPECT_EQ(aberration.max_samples, ChromaticAberration{}.max_samples);

    // What a 3D camera brings by default.
    ASSERT_EQ((Query<const Camera3d, const PerspectiveProjection, const Exposure, const Tonemapping, const Msaa,
                     const ColorGrading, const Visibility>(world)
                   .count()),
              1u);
    // std::get by type picks the Tonemapping reference out of the query's tuple.
    EXPECT_EQ(std::get<const Tonemapping&>(*Query<const Camera3d, const Tonemapping>(world).begin()),
              Tonemapping::TonyMcMapface);
}

TEST(SceneSetup, ShadowingDirectionalLight) {
    SceneApp scene;
    ASSERT_EQ(Query<const DirectionalLight>(scene.world()).count(), 1u);
    auto [light, transform] = *Query<const DirectionalLight, const Transform>(scene.world()).begin();
    EXPECT_EQ(light.illuminance, 1000.0f);
    EXPECT_TRUE(light.shadows_enabled);
    EXPECT_EQ(light.color, LinearRgba::white());
    EXPECT_EQ(light.shadow_depth_bias, DirectionalLight{}.shadow_depth_bias);
    EXPECT_EQ(light.shadow_normal_bias, DirectionalLight{}.shadow_normal_bias);
    EXPECT_EQ(transform.translation, glm::vec3(0.0f));
    // The light points along (-1,-2,-3)/√14 ≈ (-0.267,-0.535,-0.802); its translation stays at the
    // origin, since only its direction matters.
    expect_near(transform.forward(), glm::vec3(-1.0f, -2.0f, -3.0f) / std::sqrt(14.0f));
}

TEST(SceneSetup, RunsOnceOnly) {
    SceneApp scene;
    // Twenty further frames must leave every count unchanged; the material count also shows that
    // no assets were added again.
    for (int i = 0; i < 20; ++i) scene.app.update();
    EXPECT_EQ(Query<const Cube>(scene.world()).count(), 15u);
    EXPECT_EQ(Query<const RotCam>(scene.world()).count(), 1u);
    EXPECT_EQ(Query<const DirectionalLight>(scene.world()).count(), 1u);
    EXPECT_EQ(scene.world().resource<Assets<StandardMaterial>>().size(), 15u);
}
