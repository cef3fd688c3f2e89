/*
 * Helpers every post pass uses: single-level render targets, full-screen programs that throw when
 * they do not build, uniform lookups that throw when a name is absent, and the shared samplers and
 * triangle.
 */
#include "render/post/post_pass.h"

#include "render/gl/shader.h"

#include <stdexcept>
#include <vector>

namespace engine {

PostTarget make_post_target(GLenum format, glm::uvec2 size) {
    PostTarget target{gl::create_texture(GL_TEXTURE_2D), gl::create_framebuffer(), size};
    // Immutable storage with one level, so a new size always means a new target, as
    // MotionBlurPass::resize does.
    glTextureStorage2D(target.texture.id(), 1, format, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glNamedFramebufferTexture(target.framebuffer.id(), GL_COLOR_ATTACHMENT0, target.texture.id(), 0);
    return target;
}

void bind_for_drawing(const PostTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.id());
    glViewport(0, 0, static_cast<GLsizei>(target.size.x), static_cast<GLsizei>(target.size.y));
}

gl::Program build_post_program(std::string_view vertex_file, std::initializer_list<std::string_view> fragment_files) {
    gl::ProgramBuild build = gl::build_program(
        {{GL_VERTEX_SHADER, {vertex_file}}, {GL_FRAGMENT_SHADER, std::vector<std::string_view>(fragment_files)}});
    // The thrown message is the build's error text.
    if (!build) throw std::runtime_error(build.error);
    return std::move(build.program);
}

gl::Program build_post_program(std::initializer_list<std::string_view> fragment_files) {
    return build_post_program("fullscreen_triangle.vert.glsl", fragment_files);
}

GLint uniform_location(const gl::Program& program, const char* name) {
    // GL returns -1 for any name that is not an active uniform, including one the compiler dropped
    // as unused, so a shader that stops reading a uniform makes the pass's constructor throw.
    const GLint location = glGetUniformLocation(program.id(), name);
    if (location < 0) throw std::runtime_error(std::string("post-processing shader has no uniform ") + name);

    return location;
}

namespace {
gl::Sampler make_clamped_sampler(GLenum filter) {
    gl::Sampler sampler = gl::create_sampler();
    glSamplerParameteri(sampler.id(), GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    glSamplerParameteri(sampler.id(), GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
    // Clamping all three axes makes taps beyond the border repeat edge texels instead of wrapping
    // to the far side.
    glSamplerParameteri(sampler.id(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler.id(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler.id(), GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return sampler;
}
}  // namespace

PostResources make_post_resources() {
    // Linear first, then nearest, in the order of PostResources' fields.
    return {make_clamped_sampler(GL_LINEAR), make_clamped_sampler(GL_NEAREST), gl::FullscreenTriangle()};
}

}  // namespace engine
