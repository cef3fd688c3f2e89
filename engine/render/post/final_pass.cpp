/*
 * Runs a frame's last full-screen draw straight into the output framebuffer. It mixes the resolved
 * scene with the bloom composite, then applies chromatic aberration, tone mapping through a baked
 * 3D lookup table, and deband dither. The constructor builds the program, uploads the table once
 * and makes a one-texel black texture for frames without a bloom image. run sets every uniform on
 * each call, then binds scene, bloom and table to units 0 to 2 and draws one triangle.
 */
#include "render/post/final_pass.h"

#include "render/tonemap_lut.h"

#include <algorithm>

namespace engine {

namespace {

gl::Texture upload_tonemap_lut() {
    const std::vector<glm::vec3> table = bake_tonemap_lut();
    gl::Texture texture = gl::create_texture(GL_TEXTURE_3D);
    // One mip level of size³ RGB float texels.
    glTextureStorage3D(texture.id(), 1, GL_RGB32F, tonemap_lut_size, tonemap_lut_size, tonemap_lut_size);
    // Each texel is 12 bytes, so an alignment of 4 matches the tightly packed table without row
    // padding, whatever alignment was left set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Reads size³ RGB float triples from the table, x varying fastest, then y, then z.
    glTextureSubImage3D(texture.id(), 0, 0, 0, 0, tonemap_lut_size, tonemap_lut_size, tonemap_lut_size, GL_RGB,
                        GL_FLOAT, table.data());
    return texture;
}

// The fringe can never be drawn with fewer samples than the lookup texture has colours: with one or two,
// some channel would get no weight at all.
constexpr int fewest_fringe_samples = 3;

// Bound in place of a bloom image so the bloom unit always holds a valid texture; its weight is
// then 0.
gl::Texture make_black_texture() {
    gl::Texture texture = gl::create_texture(GL_TEXTURE_2D);
    glTextureStorage2D(texture.id(), 1, GL_RGBA16F, 1, 1);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glTextureSubImage2D(texture.id(), 0, 0, 0, 1, 1, GL_RGBA, GL_FLOAT, black);
    return texture;
}

void set_fringe_texels(const gl::Program& program, const std::array<LinearRgba, 3>& lookup) {
    // The three lookup colours are flattened into nine floats, RGB by RGB, for one vec3[3]
    // uniform.
    std::array<GLfloat, 9> texels{};
    for (std::size_t i = 0; i < lookup.size(); ++i) {
        texels[3 * i] = lookup[i].red;
        texels[3 * i + 1] = lookup[i].green;
        texels[3 * i + 2] = lookup[i].blue;
    }
    glProgramUniform3fv(program.id(), uniform_location(program, "u_fringe_texels"), 3, texels.data());
}

}  // namespace

FinalPass::FinalPass(const PostResources& resources)
    : resources_(resources),
      program_(build_post_program({"post_noise.glsl", "post_final.frag.glsl"})),
      tonemap_lut_(upload_tonemap_lut()),
      no_bloom_(make_black_texture()) {
    // The table's size never changes, so it is set once here rather than on every frame.
    glProgramUniform1f(program_.id(), uniform_location(program_, "u_tonemap_lut_size"), float(tonemap_lut_size));
}

void FinalPass::run(const FinalSource& source, const FinalSettings& settings, GLuint output_framebuffer,
                    glm::uvec2 output_size) {
    const GLuint program = program_.id();
    const std::optional<ChromaticAberration>& aberration = settings.chromatic_aberration;
    // Aberration counts as off both when it is absent and when its intensity is 0.
    const bool aberration_enabled = aberration && aberration->intensity != 0.0f;
    glProgramUniform2f(program, uniform_location(program_, "u_output_size"), float(output_size.x),
                       float(output_size.y));
    glProgramUniform2f(program, uniform_location(program_, "u_input_size"), float(source.scene_size.x),
                       float(source.scene_size.y));
    // Without aberration, one white-weighted sample at the pixel itself.
    const int min_samples = aberration_enabled ? fewest_fringe_samples : 1;
    // A requested maximum of 1 or 2 is raised to 3.
    const int max_samples =
        aberration_enabled ? std::max(fewest_fringe_samples, static_cast<int>(aberration->max_samples)) : 1;
    const LinearRgba white = LinearRgba::white();
    // White weights on every channel leave the single sample's colour unchanged.
    set_fringe_texels(program_, aberration_enabled ? default_fringe_lookup : std::array{white, white, white});
    glProgramUniform1f(program, uniform_location(program_, "u_aberration_intensity"),
                       aberration_enabled ? aberration->intensity : 0.0f);
    glProgramUniform1i(program, uniform_location(program_, "u_aberration_min_samples"), min_samples);
    glProgramUniform1i(program, uniform_location(program_, "u_aberration_max_samples"), max_samples);
    // A bloom image of 0 means none: the scene is then weighted 1 and bloom 0.
    const bool bloom_enabled = source.bloom != 0;
    glProgramUniform1f(program, uniform_location(program_, "u_scene_weight"),
                       bloom_enabled ? source.scene_weight : 1.0f);
    glProgramUniform1f(program, uniform_location(program_, "u_bloom_weight"),
                       bloom_enabled ? source.bloom_weight : 0.0f);
    glProgramUniform1i(program, uniform_location(program_, "u_tonemap_enabled"),
                       settings.tonemapping != Tonemapping::None);
    glProgramUniform1f(program, uniform_location(program_, "u_dither_amplitude"),
                       settings.deband_dither == DebandDither::Enabled ? 1.0f / 255.0f : 0.0f);

    // The output framebuffer and viewport are set here because earlier passes leave their own
    // targets bound.
    glBindFramebuffer(GL_FRAMEBUFFER, output_framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(output_size.x), static_cast<GLsizei>(output_size.y));
    glUseProgram(program);
    // Unit 0 holds the scene, unit 1 bloom and unit 2 the lookup table; the shared linear sampler
    // also interpolates the table between its entries.
    const GLuint textures[] = {source.scene, bloom_enabled ? source.bloom : no_bloom_.id(), tonemap_lut_.id()};
    const GLuint samplers[] = {resources_.linear.id(), resources_.linear.id(), resources_.linear.id()};
    glBindTextures(0, 3, textures);
    glBindSamplers(0, 3, samplers);
    resources_.triangle.draw();
}

}  // namespace engine
