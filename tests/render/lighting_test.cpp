/*
 * Renders one cube face head-on under a chosen exposure, light and material, and compares the
 * centre pixel of the HDR image with values worked out by hand from the shading model.
 * facing_scene builds the scene; each test then sets the light and ambient, renders, and reads
 * centre(). The expected values use exposure = 1 / (1.2 * 2^EV100).
 */
#include "render_fixture.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

using test::RenderTest;

// A cube face at z = 0 seen straight on from +Z, filling the middle of the image.
class LightingTest : public RenderTest {
protected:
    RenderScene facing_scene(float ev100, const StandardMaterial& material) {
        RenderScene scene = scene_looking_at({0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 0.0f});
        // The tests expect this exposure to equal 1 / (1.2 * 2^EV100), which is about 0.001002 at
        // an EV100 of 9.7.
        scene.camera.exposure = exposure_from_ev100(ev100);
        add_cube(scene, {0.0f, 0.0f, -1.0f}, material, glm::vec3(1.0f));
        return scene;
    }
    // The middle pixel falls on the face, away from its edges.
    glm::vec4 centre() const { return hdr().at(width / 2, height / 2); }
};

StandardMaterial white_diffuse() {
    StandardMaterial m;
    m.base_color = Color::linear(1.0f, 1.0f, 1.0f);
    m.reflectance = 0.0f;  // no specular lobe: the face reads the Lambert term alone
    return m;
}

TEST_F(LightingTest, ExposedIlluminanceAndAmbientLuminanceGiveTheirAnalyticValues) {
    struct Case {
        float ev100;
        float lux;
        float ambient_luminance;
        float expected;
    };
    const float pi = std::numbers::pi_v<float>;
    // 2^9.7 ≈ 831.7, so the exposure is 1/998 ≈ 0.001002.
    const float exposure = 1.0f / (1.2f * std::exp2(9.7f));
    // A white diffuse face shows lux * exposure / pi, so 1000 * 0.001002 / 3.1416 ≈ 0.3189. One
    // more EV halves that, doubling the lux doubles it, and ambient luminance adds luminance *
    // exposure directly.
    const Case cases[] = {
        {9.7f, 1000.0f, 0.0f, 1000.0f * exposure / pi},           // 0.3189
        {10.7f, 1000.0f, 0.0f, 1000.0f * exposure / pi / 2.0f},   // one stop darker
        {9.7f, 2000.0f, 0.0f, 2000.0f * exposure / pi},           // twice the light
        {9.7f, 0.0f, 80.0f, 80.0f * exposure},                    // the default ambient light: 0.08
        {9.7f, 1000.0f, 80.0f, 1000.0f * exposure / pi + 80.0f * exposure},
    };
    for (const Case& c : cases) {
        RenderScene scene = facing_scene(c.ev100, white_diffuse());
        scene.light = RenderDirectionalLight{};
        // The light travels along -Z, straight into the face whose normal is +Z, so n.l = 1.
        scene.light->direction = {0.0f, 0.0f, -1.0f};
        scene.light->illuminance = c.lux;
        scene.ambient.brightness = c.ambient_luminance;
        render(scene);
        const glm::vec4 v = centre();
        EXPECT_NEAR(v.r, c.expected, 0.002f) << "EV100 " << c.ev100 << ", " << c.lux << " lux";
        EXPECT_NEAR(v.g, c.expected, 0.002f);
        EXPECT_NEAR(v.b, c.expected, 0.002f);
        // Pixels off the face must show the cleared background, with alpha 1.
        EXPECT_EQ(hdr().at(2, 2), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)) << "background";
    }
}

TEST_F(LightingTest, BaseColourIsDecodedFromSrgbAndSpecularFollowsTheStandardModel) {
    // The demo's material under a light along the view axis: the specular peak of GGX at
    // n.h = 1 is 1 / (pi alpha^2), times V = 1 / (4 n.l n.v) at normal incidence, times f0.
    StandardMaterial material;
    material.base_color = Color::srgb(0.75f, 0.8f, 1.0f);
    material.perceptual_roughness = 0.7f;
    RenderScene scene = facing_scene(9.7f, material);
    scene.light = RenderDirectionalLight{};
    scene.light->direction = {0.0f, 0.0f, -1.0f};
    scene.light->illuminance = 1000.0f;
    render(scene);
    const float pi = std::numbers::pi_v<float>;
    const float e = 1000.0f / (1.2f * std::exp2(9.7f));
    // 0.49 is the perceptual roughness 0.7 squared.
    const float alpha = 0.49f;
    // 0.04 / (pi * 0.2401) * 0.25 ≈ 0.0133.
    const float specular = 0.04f / (pi * alpha * alpha) * 0.25f;
    // These are sRGB 0.75, 0.8 and 1.0 decoded to linear. For red this gives (0.5225/pi + 0.0133)
    // * 1.002 ≈ 0.180.
    const glm::vec3 linear(0.5225f, 0.6038f, 1.0f);
    const glm::vec3 expected = (linear / pi + specular) * e;
    const glm::vec4 v = centre();
    EXPECT_NEAR(v.r, expected.r, 0.002f);
    EXPECT_NEAR(v.g, expected.g, 0.002f);
    EXPECT_NEAR(v.b, expected.b, 0.002f);
    EXPECT_GT(v.b, v.g);
    EXPECT_GT(v.g, v.r);
}

TEST_F(LightingTest, EmissiveIsAddedAfterExposureAndItsAlphaIsIgnored) {
    for (const float ev100 : {9.7f, 12.0f}) {
        // Alpha values of 1 and 0 must give the same pixel.
        for (const float alpha : {1.0f, 0.0f}) {
            StandardMaterial material;
            material.base_color = Color::linear(0.0f, 0.0f, 0.0f);
            material.reflectance = 0.0f;
            material.emissive = {1.5f, 1.5f, 1.5f, alpha};
            render(facing_scene(ev100, material));
            const glm::vec4 v = centre();
            // The result equals the emissive 1.5 at both EV100 values, so exposure is never
            // applied to emissive light.
            EXPECT_NEAR(v.r, 1.5f, 0.002f) << "EV100 " << ev100 << ", alpha " << alpha;
            EXPECT_NEAR(v.g, 1.5f, 0.002f);
            EXPECT_NEAR(v.b, 1.5f, 0.002f);
        }
    }
}

}  // namespace
}  // namespace engine
