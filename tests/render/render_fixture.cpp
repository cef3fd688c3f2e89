/*
 * Implements the RenderTest fixture. SetUp creates the renderer, prepares a unit cube mesh, and
 * makes an RGBA8 output texture with its framebuffer. Tests then build a scene with
 * scene_looking_at and add_cube, call render, and read back the frame targets or the output.
 * Images passed to keep_on_failure are written as PNGs in TearDown when the test has failed.
 */
#include "render_fixture.h"

#include "render/scene_extractor.h"

#include <glm/ext/matrix_transform.hpp>

namespace engine::test {

void RenderTest::SetUp() {
    GlTest::SetUp();
    gl::RendererBuild build = gl::Renderer::create();
    // An ASSERT failure in SetUp stops the test before its body runs, and build.error says why
    // creation failed.
    ASSERT_TRUE(build.renderer) << build.error;
    renderer = std::move(build.renderer);
    // A cuboid of half size 0.5 is the unit cube that add_cube scales.
    renderer->prepare_mesh(cube_mesh, Mesh::cuboid(glm::vec3(0.5f)));
    output_texture = gl::create_texture(GL_TEXTURE_2D);
    glTextureStorage2D(output_texture.id(), 1, GL_RGBA8, width, height);
    output_framebuffer = gl::create_framebuffer();
    glNamedFramebufferTexture(output_framebuffer.id(), GL_COLOR_ATTACHMENT0, output_texture.id(), 0);
}

void RenderTest::TearDown() {
    if (HasFailure()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        for (const auto& [suffix, image] : kept_) {
            const std::string path = failed_image_path(std::string(info->test_suite_name()) + "." + info->name() + "." + suffix);
            write_png(path, image);
            std::printf("actual image written to %s\n", path.c_str());
        }
    }
    // Releases the renderer before the base class's teardown runs.
    renderer.reset();
    GlTest::TearDown();
}

RenderScene RenderTest::scene_looking_at(glm::vec3 position, glm::vec3 target) {
    RenderScene scene;
    scene.camera.transform = Transform::from_translation(position);
    scene.camera.transform.look_at(target, glm::vec3(0.0f, 1.0f, 0.0f));
    scene.camera.exposure = exposure_from_ev100(9.7f);
    scene.ambient.brightness = 0.0f;
    return scene;
}

AssetId RenderTest::add_cube(RenderScene& scene, glm::vec3 center, const StandardMaterial& material,
                             glm::vec3 half_size) {
    // Material ids start at 100 and grow by one per cube, so each cube has its own material.
    const AssetId id{next_material_++};
    renderer->prepare_material(id, material);
    RenderMesh mesh;
    mesh.mesh = cube_mesh;
    mesh.material = id;
    // The unit cube is scaled by twice the half size, so a half_size of 1 gives a 2-unit cube.
    mesh.model = glm::scale(glm::translate(glm::mat4(1.0f), center), half_size * 2.0f);
    // The previous and current model matrices are equal, so the cube does not move between frames.
    mesh.previous_model = mesh.model;
    scene.meshes.push_back(mesh);
    return id;
}

void RenderTest::render(const RenderScene& scene) {
    renderer->render(scene, gl::OutputTarget{output_framebuffer.id(), {width, height}});
}

FloatImage RenderTest::hdr() const { return read_texture_float(renderer->frame_targets().color(), width, height); }
FloatImage RenderTest::velocity() const {
    return read_texture_float(renderer->frame_targets().velocity(), width, height);
}
FloatImage RenderTest::depth() const { return read_depth_texture(renderer->frame_targets().depth(), width, height); }
Rgba8Image RenderTest::output() const { return read_framebuffer_rgba8(output_framebuffer.id(), width, height); }

glm::ivec2 RenderTest::pixel_of(const RenderScene& scene, glm::vec3 world) const {
    const glm::vec4 clip = view_projection(scene.camera, float(width) / float(height)) * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // NDC [-1, 1] maps to [0, width) and [0, height). The cast truncates, so a point at NDC x 0
    // lands on column 128.
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * width), static_cast<int>((ndc.y * 0.5f + 0.5f) * height)};
}

void RenderTest::keep_on_failure(const FloatImage& image, const std::string& suffix) {
    kept_.emplace_back(suffix, image);
}

}  // namespace engine::test
