#include "render/post/final_pass.h"

#include "render/tonemap_lut.h"

#include <algorithm>

namespace engine {

namespace {

gl::Texture upload_tonemap_lut() {
    const std::vector<glm::vec3> table = bake_tonemap_lut();
    gl::Texture texture = gl::create_texture(GL_TEXTURE_3D);
    glTextureStorage3D(texture.id(), 1, GL_RGB32F, tonemap_lut_size, tonemap_lut_size, tonemap_lut_size);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTextureSubImage3D(texture.id(), 0, 0, 0, 0, tonemap_lut_size, tonemap_lut_size, tonemap_lut_size, GL_RGB,
                        GL_FLOAT, table.data());
    return texture;
}

// The fringe can never be drawn with fewer samples than the lookup texture has colours: with one or two,
// some channel would get no weight at all.
constexpr int fewest_fringe_samples = 3;

}  // namespace

FinalPass::FinalPass(const PostResources& resources)
    : resources_(resources),
      program_(build_post_program({"post_noise.glsl", "post_final.frag.glsl"})),
      tonemap_lut_(upload_tonemap_lut()) {
    const GLuint program = program_.id();
    glProgramUniform1f(program, uniform_location(program_, "u_tonemap_lut_size"), float(tonemap_lut_size));
    GLfloat texels[3 * default_fringe_lookup.size()];
    for (std::size_t i = 0; i < default_fringe_lookup.size(); ++i) {
        texels[3 * i] = default_fringe_lookup[i].red;
        texels[3 * i + 1] = default_fringe_lookup[i].green;
        texels[3 * i + 2] = default_fringe_lookup[i].blue;
    }
    glProgramUniform3fv(program, uniform_location(program_, "u_fringe_texels"), 3, texels);
}

void FinalPass::run(const FinalSource& source, const FinalSettings& settings, GLuint output_framebuffer,
                    glm::uvec2 output_size) {
    const GLuint program = program_.id();
    const std::optional<ChromaticAberration>& aberration = settings.chromatic_aberration;
    const bool aberration_enabled = aberration && aberration->intensity != 0.0f;
    glProgramUniform2f(program, uniform_location(program_, "u_output_size"), float(output_size.x),
                       float(output_size.y));
    glProgramUniform2f(program, uniform_location(program_, "u_input_size"), float(source.scene_size.x),
                       float(source.scene_size.y));
    glProgramUniform1i(program, uniform_location(program_, "u_aberration_enabled"), aberration_enabled);
    if (aberration_enabled) {
        glProgramUniform1f(program, uniform_location(program_, "u_aberration_intensity"), aberration->intensity);
        glProgramUniform1i(program, uniform_location(program_, "u_aberration_max_samples"),
                           std::max(fewest_fringe_samples, static_cast<int>(aberration->max_samples)));
    }
    glProgramUniform1i(program, uniform_location(program_, "u_bloom_enabled"), source.bloom != 0);
    glProgramUniform1f(program, uniform_location(program_, "u_scene_weight"), source.scene_weight);
    glProgramUniform1f(program, uniform_location(program_, "u_bloom_weight"), source.bloom_weight);
    glProgramUniform1i(program, uniform_location(program_, "u_tonemap_enabled"),
                       settings.tonemapping != Tonemapping::None);
    glProgramUniform1i(program, uniform_location(program_, "u_dither_enabled"),
                       settings.deband_dither == DebandDither::Enabled);

    glBindFramebuffer(GL_FRAMEBUFFER, output_framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(output_size.x), static_cast<GLsizei>(output_size.y));
    glUseProgram(program);
    const GLuint textures[] = {source.scene, source.bloom, tonemap_lut_.id()};
    const GLuint samplers[] = {resources_.linear.id(), resources_.linear.id(), resources_.linear.id()};
    glBindTextures(0, 3, textures);
    glBindSamplers(0, 3, samplers);
    resources_.triangle.draw();
}

}  // namespace engine
