#pragma once

#include "gl_image.h"
#include "gl_test_context.h"

#include "render/gl/renderer.h"
#include "render/mesh.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace engine::test {

// A renderer drawing into an 8-bit offscreen target, with the scene's assets registered under
// small fixed ids.
class RenderTest : public GlTest {
protected:
    static constexpr int width = 256;
    static constexpr int height = 144;
    static constexpr AssetId cube_mesh{1};

    void SetUp() override;

    // A camera at `position` looking at `target`, clearing to black, no ambient, no light.
    static RenderScene scene_looking_at(glm::vec3 position, glm::vec3 target);
    // Adds an entity drawn with the unit cube (scaled by `half_size` * 2) and its own material.
    AssetId add_cube(RenderScene& scene, glm::vec3 center, const StandardMaterial& material,
                     glm::vec3 half_size = glm::vec3(0.5f));

    void render(const RenderScene& scene);
    FloatImage hdr() const;
    FloatImage velocity() const;
    FloatImage depth() const;
    Rgba8Image output() const;
    // Pixel (x from the left, y from the bottom) where a world point lands in the last frame.
    glm::ivec2 pixel_of(const RenderScene& scene, glm::vec3 world) const;
    // Keeps an image to write beside the build if the test fails.
    void keep_on_failure(const FloatImage& image, const std::string& suffix = "hdr");

    std::unique_ptr<gl::Renderer> renderer;
    gl::Texture output_texture;
    gl::Framebuffer output_framebuffer;

    void TearDown() override;

private:
    std::uint64_t next_material_ = 100;
    std::vector<std::pair<std::string, FloatImage>> kept_;
};

}  // namespace engine::test
