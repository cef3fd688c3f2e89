/*
 * Renders small cube scenes through the RenderTest fixture and checks what the resolve leaves in
 * the HDR, depth and velocity targets. Each test builds a RenderScene with scene_looking_at and
 * add_cube, calls render, then reads the targets back as FloatImages through hdr(), depth() and
 * velocity(), finding world points on screen with pixel_of. The tests cover how edge samples are
 * weighted, that bad radiance never reaches the output, that depth decides visibility in either
 * draw order, and how mesh and camera motion turn into velocity.
 */
#include "render_fixture.h"

#include "render/scene_extractor.h"

#include <glm/ext/matrix_transform.hpp>
#include <cmath>
#include <limits>
#include <set>

namespace engine {
namespace {

using test::RenderTest;

// Black base colour and zero reflectance leave emission as the only contribution, so the tests can
// expect the emissive value itself in the HDR image.
StandardMaterial glowing(glm::vec3 emissive) {
    StandardMaterial m;
    m.base_color = Color::linear(0.0f, 0.0f, 0.0f);
    m.reflectance = 0.0f;
    m.emissive = {emissive.r, emissive.g, emissive.b, 1.0f};
    return m;
}

class ResolveTest : public RenderTest {};

TEST_F(ResolveTest, EdgePixelsAreWeightedSoThatABrightSurfaceKeepsItsGradation) {
    // Four samples per pixel, k of them on a surface of value 50 and the rest black: weighted by
    // 1 / (1 + max), the pixel holds k * 50/51 / ((4 - k) + k/51).
    RenderScene scene = scene_looking_at({0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f});
    // Rolling the camera 0.3 rad about its view axis tilts the cube's edges against the pixel
    // grid, so edge pixels get 1, 2 and 3 covered samples, which the final check needs.
    scene.camera.transform.rotation = glm::angleAxis(0.3f, glm::vec3(0.0f, 0.0f, 1.0f)) * scene.camera.transform.rotation;
    add_cube(scene, {0.0f, 0.0f, 0.0f}, glowing(glm::vec3(50.0f)));
    render(scene);
    const test::FloatImage image = hdr();
    keep_on_failure(image);

    // A sample of value 50 weighs 1/51 and a black one weighs 1; for k = 2 the pixel is (100/51) /
    // (2 + 2/51) = 100/104 ≈ 0.96, for k = 1 about 0.32, for k = 3 about 2.78.
    const float w = 1.0f / 51.0f;
    std::vector<float> allowed{0.0f, 50.0f};
    for (const float k : {1.0f, 2.0f, 3.0f}) allowed.push_back(k * 50.0f * w / ((4.0f - k) + k * w));
    std::set<std::size_t> seen;
    for (const glm::vec4& p : image.pixels) {
        std::size_t match = allowed.size();
        for (std::size_t i = 0; i < allowed.size(); ++i) {
            if (std::abs(p.r - allowed[i]) <= allowed[i] * 0.002f + 1e-4f) match = i;
        }
        ASSERT_LT(match, allowed.size()) << "value " << p.r << " is no weighted mix of 0 and 50";
        seen.insert(match);
    }
    EXPECT_EQ(seen.size(), allowed.size()) << "a tilted edge covers every partial coverage";
}

TEST_F(ResolveTest, NonFiniteAndNegativeRadianceResolvesToFiniteNonNegativeValues) {
    struct Case {
        const char* name;
        float illuminance;
        glm::vec3 emissive;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"infinite emissive", 0.0f, {inf, 1.0f, inf}},
        {"NaN light", nan, {0.0f, 0.0f, 0.0f}},
        {"negative light", -5000.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        RenderScene scene = scene_looking_at({0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f});
        scene.light = RenderDirectionalLight{};
        scene.light->direction = {0.0f, 0.0f, -1.0f};
        scene.light->illuminance = c.illuminance;
        StandardMaterial material = glowing(c.emissive);
        // A white base colour lets the directional light reach the image, so a NaN or negative
        // illuminance really enters the shading.
        material.base_color = Color::linear(1.0f, 1.0f, 1.0f);
        add_cube(scene, {0.0f, 0.0f, 0.0f}, material);
        render(scene);
        int bad = 0;
        for (const glm::vec4& p : hdr().pixels) {
            // Counts each colour channel that is NaN, infinite or negative; alpha is not checked.
            for (int i = 0; i < 3; ++i) bad += !std::isfinite(p[i]) || p[i] < 0.0f;
        }
        EXPECT_EQ(bad, 0) << c.name;
    }
}

TEST_F(ResolveTest, NearerSurfacesHideFartherOnesWhateverTheDrawOrder) {
    for (const bool near_first : {true, false}) {
        RenderScene scene = scene_looking_at({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
        // The camera at z = 5 looks down -z, so the red cube at z = 1 is nearer than the blue one
        // at z = -1.
        const glm::vec3 near_center(0.3f, 0.0f, 1.0f);
        const glm::vec3 far_center(-0.3f, 0.0f, -1.0f);
        if (near_first) add_cube(scene, near_center, glowing({1.0f, 0.0f, 0.0f}));
        add_cube(scene, far_center, glowing({0.0f, 0.0f, 1.0f}));
        if (!near_first) add_cube(scene, near_center, glowing({1.0f, 0.0f, 0.0f}));
        render(scene);
        const test::FloatImage image = hdr();
        const test::FloatImage depths = depth();
        const glm::ivec2 overlap = pixel_of(scene, {0.0f, 0.0f, 1.5f});
        const glm::ivec2 far_only = pixel_of(scene, {-0.75f, 0.0f, -0.5f});
        EXPECT_EQ(image.at(overlap.x, overlap.y), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "near cube first: " << near_first;
        EXPECT_EQ(image.at(far_only.x, far_only.y), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) << "near cube first: " << near_first;
        EXPECT_LT(depths.at(overlap.x, overlap.y).r, depths.at(far_only.x, far_only.y).r);
        // Pixel (1, 1) is a corner with no cube, where depth should stay at the cleared value 1.0.
        EXPECT_EQ(depths.at(1, 1).r, 1.0f) << "background keeps the far plane";
    }
}

TEST_F(ResolveTest, VelocityIsTheScreenMotionOfTheSurfaceSinceTheLastFrame) {
    // A face-on cube moved right by 0.2 since the last frame while the camera stands still:
    // its face at depth 3 moves by 0.2 * P[0][0] / 3 in NDC, half that in texture units.
    RenderScene scene = scene_looking_at({0.0f, 0.0f, 3.5f}, {0.0f, 0.0f, 0.0f});
    add_cube(scene, {0.0f, 0.0f, 0.0f}, glowing({1.0f, 1.0f, 1.0f}));
    // The cube stands at the origin now and stood 0.2 further left last frame, so it moved +0.2 in
    // x.
    scene.meshes[0].previous_model = glm::translate(glm::mat4(1.0f), glm::vec3(-0.2f, 0.0f, 0.0f));
    render(scene);
    // P[0][0] of a perspective projection is 1 / (tan(fov_y / 2) * aspect); p00 = 1.5, for
    // example, gives 0.2 * 1.5 / 3 * 0.5 = 0.05.
    const float p00 = 1.0f / (std::tan(scene.camera.projection.fov_y * 0.5f) * (float(width) / float(height)));
    const float expected = 0.2f * p00 / 3.0f * 0.5f;
    const test::FloatImage v = velocity();
    const glm::vec4 centre = v.at(width / 2, height / 2);
    EXPECT_NEAR(centre.x, expected, 2e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_EQ(v.at(1, 1), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)) << "background";
    // Edge pixels take one surface's motion, never a blend of the cube's and the background's.
    for (const glm::vec4& p : v.pixels) {
        ASSERT_TRUE(std::abs(p.x) < 1e-4f || std::abs(p.x - centre.x) < 5e-4f) << p.x;
    }

    // A broken previous matrix yields no motion rather than NaN.
    scene.meshes[0].previous_model = glm::mat4(std::numeric_limits<float>::quiet_NaN());
    render(scene);
    for (const glm::vec4& p : velocity().pixels) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    // Nothing moved: no motion at all.
    scene.meshes[0].previous_model = scene.meshes[0].model;
    // Matching the previous view-projection to the current one also removes camera motion, so
    // velocity must be exactly zero.
    scene.camera.previous_view_projection = view_projection(scene.camera, float(width) / float(height));
    render(scene);
    for (const glm::vec4& p : velocity().pixels) ASSERT_EQ(glm::vec2(p), glm::vec2(0.0f));
}

}  // namespace
}  // namespace engine
