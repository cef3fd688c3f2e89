/*
 * Keeps one depth texture array with a layer per shadow cascade and a depth-only framebuffer for
 * each layer, used to render into it. ensure rebuilds everything only when the resolution or layer
 * count changes, so it can be called every frame.
 */
#include "render/gl/shadow_maps.h"

namespace engine::gl {

void ShadowMaps::ensure(std::uint32_t resolution, std::uint32_t layers) {
    if (resolution == resolution_ && layers == layers_) return;
    resolution_ = resolution;
    layers_ = layers;
    texture_ = create_texture(GL_TEXTURE_2D_ARRAY);
    const auto size = static_cast<GLsizei>(resolution);
    // Immutable storage fixes the size, so any change needs the fresh texture created above rather
    // than a resize.
    glTextureStorage3D(texture_.id(), 1, GL_DEPTH_COMPONENT32F, size, size, static_cast<GLsizei>(layers));
    glTextureParameteri(texture_.id(), GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTextureParameteri(texture_.id(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTextureParameteri(texture_.id(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(texture_.id(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTextureParameteri(texture_.id(), GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTextureParameteri(texture_.id(), GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // layers must stay at or below 4, the size of framebuffers_; with draw and read buffers set to
    // none, each framebuffer is complete with its depth layer alone.
    for (std::uint32_t i = 0; i < layers; ++i) {
        framebuffers_[i] = create_framebuffer();
        glNamedFramebufferTextureLayer(framebuffers_[i].id(), GL_DEPTH_ATTACHMENT, texture_.id(), 0,
                                       static_cast<GLint>(i));
        glNamedFramebufferDrawBuffer(framebuffers_[i].id(), GL_NONE);
        glNamedFramebufferReadBuffer(framebuffers_[i].id(), GL_NONE);
    }
}

GLuint ShadowMaps::framebuffer(std::uint32_t layer) const { return framebuffers_[layer].id(); }

}  // namespace engine::gl
