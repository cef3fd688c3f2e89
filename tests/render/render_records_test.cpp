/*
 * Checks render records computed on the CPU: the camera exposure for EV100 9.7, the default shadow
 * cascade split depths, and how a StandardMaterial is prepared in the metallic and non-metallic
 * cases.
 */
#include "render/prepared_material.h"
#include "render/render_scene.h"
#include "render/shadow_cascades.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RenderRecords, CameraExposureAndDefaultCascadeSplits) {
    // The expected value is 1 / (1.2 x 2^9.7) ≈ 1 / 998.1.
    EXPECT_NEAR(exposure_from_ev100(9.7f), 0.0010019f, 1e-7f);
    const std::vector<float> splits = cascade_split_depths(CascadeShadowConfig{});
    ASSERT_EQ(splits.size(), 4u);
    const float expected[] = {6.7f, 14.9f, 32.1f, 100.0f};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(splits[i], expected[i], 0.1f) << i;
}

TEST(RenderRecords, PreparedMaterialDecodesSrgbAndRemapsRoughnessAndReflectance) {
    StandardMaterial demo;
    demo.base_color = Color::srgb(0.75f, 0.8f, 1.0f);
    demo.perceptual_roughness = 0.7f;
    demo.emissive = {1.5f, 1.5f, 1.5f, 0.25f};
    const PreparedMaterial p = prepare_material(demo);
    // sRGB 0.75 decodes to 0.5225 and 0.8 decodes to 0.6038, while 1.0 stays 1.
    EXPECT_NEAR(p.diffuse_color.r, 0.5225f, 1e-4f);
    EXPECT_NEAR(p.diffuse_color.g, 0.6038f, 1e-4f);
    EXPECT_NEAR(p.diffuse_color.b, 1.0f, 1e-6f);
    // This is roughness squared: 0.7 x 0.7 = 0.49.
    EXPECT_NEAR(p.alpha, 0.49f, 1e-6f);
    EXPECT_NEAR(p.f0.r, 0.04f, 1e-6f);
    // Emissive keeps its colour; the fourth component, 0.25, is not part of the result.
    EXPECT_EQ(p.emissive, glm::vec3(1.5f));

    StandardMaterial metal;
    metal.base_color = Color::linear(0.9f, 0.5f, 0.2f);
    metal.metallic = 1.0f;
    const PreparedMaterial m = prepare_material(metal);
    // A fully metallic material has no diffuse colour and takes its base colour as f0.
    EXPECT_EQ(m.diffuse_color, glm::vec3(0.0f));
    EXPECT_NEAR(m.f0.g, 0.5f, 1e-6f);
}

}  // namespace
}  // namespace engine
