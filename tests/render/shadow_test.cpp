#include "render_fixture.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

using test::RenderTest;

StandardMaterial matte_white() {
    StandardMaterial m;
    m.base_color = Color::linear(1.0f, 1.0f, 1.0f);
    m.reflectance = 0.0f;
    return m;
}

RenderDirectionalLight shadowing_light(glm::vec3 direction) {
    RenderDirectionalLight light;
    light.direction = glm::normalize(direction);
    light.illuminance = 1000.0f;
    light.shadows_enabled = true;
    light.shadow_depth_bias = DirectionalLight{}.shadow_depth_bias;
    light.shadow_normal_bias = DirectionalLight{}.shadow_normal_bias;
    return light;
}

class ShadowTest : public RenderTest {
protected:
    float exposure = exposure_from_ev100(9.7f);
    float ambient = 80.0f * exposure;
    float lit(float n_dot_l) const { return 1000.0f * exposure / std::numbers::pi_v<float> * n_dot_l + ambient; }
};

TEST_F(ShadowTest, AnOccluderDarkensWhatLiesBelowItToTheAmbientLevelOnly) {
    // Light straight down onto a wide slab; a cube floating above it casts a square shadow.
    RenderScene scene = scene_looking_at({0.0f, 6.0f, 6.0f}, {0.0f, 0.0f, 0.0f});
    scene.ambient.brightness = 80.0f;
    scene.light = shadowing_light({0.0f, -1.0f, 0.0f});
    add_cube(scene, {0.0f, -0.5f, 0.0f}, matte_white(), {3.0f, 0.5f, 3.0f});
    add_cube(scene, {0.0f, 1.5f, 0.0f}, matte_white());
    // Later passes of a frame may leave a sampler object bound; its parameters must not
    // replace the shadow map's depth comparison in the next frame.
    const gl::Sampler foreign = gl::create_sampler();
    glBindSampler(0, foreign.id());
    render(scene);
    const test::FloatImage image = hdr();
    keep_on_failure(image);

    for (const glm::vec3 shadowed : {glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.3f, 0.0f, 0.3f), glm::vec3(-0.3f, 0.0f, -0.2f)}) {
        const glm::ivec2 p = pixel_of(scene, shadowed);
        EXPECT_NEAR(image.at(p.x, p.y).g, ambient, 0.002f) << "shadowed point " << shadowed.x << ", " << shadowed.z;
    }
    for (const glm::vec3 open : {glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(-2.0f, 0.0f, 1.0f), glm::vec3(0.0f, 0.0f, 2.0f),
                                 glm::vec3(0.0f, 2.0f, 0.3f)}) {
        const glm::ivec2 p = pixel_of(scene, open);
        EXPECT_NEAR(image.at(p.x, p.y).g, lit(1.0f), 0.003f) << "lit point " << open.x << ", " << open.y << ", " << open.z;
    }
}

TEST_F(ShadowTest, LitFacesOfAnUnoccludedCubeAreFreeOfAcneEvenAtGrazingLight) {
    // The demo's view and light: the +X face receives the light at n.l = 0.267 only.
    RenderScene scene = scene_looking_at({5.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    scene.ambient.brightness = 80.0f;
    scene.light = shadowing_light({-1.0f, -2.0f, -3.0f});
    add_cube(scene, {0.0f, 0.0f, 0.0f}, matte_white());
    render(scene);
    const test::FloatImage image = hdr();
    keep_on_failure(image);

    const glm::vec3 l = -scene.light->direction;
    struct Face {
        glm::vec3 normal, u, v;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    int checked = 0;
    for (const Face& face : faces) {
        const float expected = lit(glm::dot(face.normal, l));
        // A grid over the face, kept away from its edges where pixels mix with neighbours.
        for (float a = -0.4f; a <= 0.41f; a += 0.1f) {
            for (float b = -0.4f; b <= 0.41f; b += 0.1f) {
                const glm::vec3 point = face.normal * 0.5f + face.u * a + face.v * b;
                const glm::ivec2 p = pixel_of(scene, point);
                const float value = image.at(p.x, p.y).g;
                EXPECT_NEAR(value, expected, expected * 0.01f) << "face (" << face.normal.x << face.normal.y
                                                               << face.normal.z << ") at " << a << ", " << b;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 3 * 81);
}

TEST_F(ShadowTest, CascadesWithoutCastersOrReceiversAreSkippedAndTheOthersStayPutWhileTheCameraTurns) {
    RenderScene scene = scene_looking_at({5.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    scene.light = shadowing_light({-1.0f, -2.0f, -3.0f});
    add_cube(scene, {0.0f, 0.0f, 0.0f}, matte_white());
    add_cube(scene, {2.0f, 2.0f, 2.0f}, matte_white());
    render(scene);
    const std::vector<ShadowCascade> before = renderer->cascades();
    ASSERT_EQ(before.size(), 4u);
    // The cubes lie 4.3-6.1 m and 7.8-9.5 m away: in the first slice (to 6.7 m) and the second.
    EXPECT_TRUE(before[0].used);
    EXPECT_TRUE(before[1].used);
    EXPECT_FALSE(before[2].used);
    EXPECT_FALSE(before[3].used);

    // Turning the camera in place moves each cascade by whole texels only.
    scene.camera.transform.look_at({0.2f, 0.1f, 0.0f}, {0.0f, 1.0f, 0.0f});
    render(scene);
    for (std::size_t i = 0; i < 2; ++i) {
        const ShadowCascade& after = renderer->cascades()[i];
        ASSERT_EQ(after.texel_world_size, before[i].texel_world_size);
        const glm::vec4 origin_before = before[i].world_to_clip * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        const glm::vec4 origin_after = after.world_to_clip * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        const float resolution = float(CascadeShadowConfig{}.resolution);
        for (int axis = 0; axis < 2; ++axis) {
            const float texels = (origin_after[axis] - origin_before[axis]) * 0.5f * resolution;
            EXPECT_NEAR(texels, std::round(texels), 1e-2f) << "cascade " << i << " axis " << axis;
        }
    }
}

}  // namespace
}  // namespace engine
