#pragma once

#include "render/gl/gl_object.h"

#include <glm/vec2.hpp>

namespace engine::gl {

// The main pass's multisampled images and their single-sample resolves, remade when the size
// or sample count changes.
//   colour   RGBA16F  pre-exposed radiance plus emissive
//   velocity RG16F    this frame's texture position minus the last frame's
//   depth    D32F (multisampled), R32F (resolved: window depth of the nearest sample)
class FrameTargets {
public:
    void ensure(glm::uvec2 size, int samples);

    glm::uvec2 size() const { return size_; }
    int samples() const { return samples_; }
    GLuint multisampled_framebuffer() const { return msaa_framebuffer_.id(); }
    GLuint resolved_framebuffer() const { return resolved_framebuffer_.id(); }
    GLuint msaa_color() const { return msaa_color_.id(); }
    GLuint msaa_velocity() const { return msaa_velocity_.id(); }
    GLuint msaa_depth() const { return msaa_depth_.id(); }
    GLuint color() const { return color_.id(); }
    GLuint velocity() const { return velocity_.id(); }
    GLuint depth() const { return depth_.id(); }

private:
    glm::uvec2 size_{0};
    int samples_ = 0;
    Texture msaa_color_;
    Texture msaa_velocity_;
    Texture msaa_depth_;
    Framebuffer msaa_framebuffer_;
    Texture color_;
    Texture velocity_;
    Texture depth_;
    Framebuffer resolved_framebuffer_;
};

}  // namespace engine::gl
