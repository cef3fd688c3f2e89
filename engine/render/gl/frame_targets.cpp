/*
 * Creates the frame's GPU images and framebuffers and rebuilds all of them whenever ensure sees a
 * new size or sample request. The multisampled colour and depth take the main pass, the
 * single-sample colour receives the resolve, and velocity and depth share a framebuffer for their
 * own pass. Each framebuffer is checked for completeness, and an incomplete one ends the program
 * through fatal_error.
 */
#include "render/gl/frame_targets.h"

#include "core/fatal.h"

namespace engine::gl {

namespace {

Texture multisampled(GLenum format, glm::uvec2 size, int samples) {
    Texture texture = create_texture(GL_TEXTURE_2D_MULTISAMPLE);
    // GL_TRUE asks for fixed sample locations, the same pattern in every texel.
    glTextureStorage2DMultisample(texture.id(), samples, format, static_cast<GLsizei>(size.x),
                                  static_cast<GLsizei>(size.y), GL_TRUE);
    return texture;
}

Texture single(GLenum format, glm::uvec2 size) {
    Texture texture = create_texture(GL_TEXTURE_2D);
    glTextureStorage2D(texture.id(), 1, format, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    // Post passes filter colour; velocity and depth are read texel by texel.
    glTextureParameteri(texture.id(), GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTextureParameteri(texture.id(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTextureParameteri(texture.id(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(texture.id(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void check_complete(GLuint framebuffer) {
    const GLenum status = glCheckNamedFramebufferStatus(framebuffer, GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) fatal_error("the renderer's frame targets are incomplete");
}

}  // namespace

void FrameTargets::ensure(glm::uvec2 size, int samples) {
    // Comparing with the requested count, not the granted one, keeps a driver that rounds up from
    // forcing a rebuild every frame.
    if (size == size_ && samples == requested_samples_) return;
    size_ = size;
    requested_samples_ = samples;

    // Each assignment deletes the texture or framebuffer it replaces through Object's move
    // assignment.
    msaa_color_ = multisampled(GL_RGBA16F, size, samples);
    // The renderer builds its resolve program for this read-back count, not for the one asked for.
    glGetTextureLevelParameteriv(msaa_color_.id(), 0, GL_TEXTURE_SAMPLES, &samples_);
    msaa_depth_ = multisampled(GL_DEPTH_COMPONENT32F, size, samples);
    msaa_framebuffer_ = create_framebuffer();
    glNamedFramebufferTexture(msaa_framebuffer_.id(), GL_COLOR_ATTACHMENT0, msaa_color_.id(), 0);
    glNamedFramebufferTexture(msaa_framebuffer_.id(), GL_DEPTH_ATTACHMENT, msaa_depth_.id(), 0);
    check_complete(msaa_framebuffer_.id());

    color_ = single(GL_RGBA16F, size);
    resolved_framebuffer_ = create_framebuffer();
    glNamedFramebufferTexture(resolved_framebuffer_.id(), GL_COLOR_ATTACHMENT0, color_.id(), 0);
    check_complete(resolved_framebuffer_.id());

    velocity_ = single(GL_RG16F, size);
    depth_ = single(GL_DEPTH_COMPONENT32F, size);
    // Overrides the linear filtering single() set, so velocity and depth are read without
    // interpolation.
    for (const GLuint t : {velocity_.id(), depth_.id()}) {
        glTextureParameteri(t, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTextureParameteri(t, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    velocity_framebuffer_ = create_framebuffer();
    glNamedFramebufferTexture(velocity_framebuffer_.id(), GL_COLOR_ATTACHMENT0, velocity_.id(), 0);
    glNamedFramebufferTexture(velocity_framebuffer_.id(), GL_DEPTH_ATTACHMENT, depth_.id(), 0);
    check_complete(velocity_framebuffer_.id());
}

}  // namespace engine::gl
