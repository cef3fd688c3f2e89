#pragma once

#include "render/gl/gl_object.h"

#include <glm/vec2.hpp>

namespace engine::gl {

// The images of one frame, remade when the size or sample count changes.
//   multisampled colour RGBA16F + depth D32F: the main pass (pre-exposed radiance + emissive)
//   colour   RGBA16F  the resolved colour
//   velocity RG16F    this frame's texture position minus the last frame's, per pixel centre
//   depth    D32F     window depth of the nearest surface at the pixel centre
// Velocity and depth come from a single-sample pass of their own: taking them out of the
// multisampled images costs several times more on a software rasteriser.
class FrameTargets {
public:
    void ensure(glm::uvec2 size, int samples);

    glm::uvec2 size() const { return size_; }
    // The samples the driver gave, which may exceed those asked for.
    int samples() const { return samples_; }
    GLuint multisampled_framebuffer() const { return msaa_framebuffer_.id(); }
    GLuint resolved_framebuffer() const { return resolved_framebuffer_.id(); }
    GLuint velocity_framebuffer() const { return velocity_framebuffer_.id(); }
    GLuint msaa_color() const { return msaa_color_.id(); }
    GLuint color() const { return color_.id(); }
    GLuint velocity() const { return velocity_.id(); }
    GLuint depth() const { return depth_.id(); }

private:
    glm::uvec2 size_{0};
    int requested_samples_ = 0;
    int samples_ = 0;
    Texture msaa_color_;
    Texture msaa_depth_;
    Framebuffer msaa_framebuffer_;
    Texture color_;
    Framebuffer resolved_framebuffer_;
    Texture velocity_;
    Texture depth_;
    Framebuffer velocity_framebuffer_;
};

}  // namespace engine::gl
