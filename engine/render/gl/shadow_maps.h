#pragma once

#include "render/gl/gl_object.h"

#include <cstdint>

namespace engine::gl {

// One D32F layer per cascade, compared in hardware (sampler2DArrayShadow, bilinear).
class ShadowMaps {
public:
    void ensure(std::uint32_t resolution, std::uint32_t layers);
    GLuint texture() const { return texture_.id(); }
    // Framebuffer with layer `layer` as its depth attachment.
    GLuint framebuffer(std::uint32_t layer) const;
    std::uint32_t resolution() const { return resolution_; }

private:
    std::uint32_t resolution_ = 0;
    std::uint32_t layers_ = 0;
    Texture texture_;
    Framebuffer framebuffers_[4];
};

}  // namespace engine::gl
