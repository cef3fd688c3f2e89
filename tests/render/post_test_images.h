#pragma once

#include "gl_image.h"
#include "headless_gl_context.h"
#include "render/post/post_pass.h"

#include <functional>
#include <glm/vec4.hpp>
#include <vector>

namespace engine::test {

// Synthetic inputs of the post passes, drawn on the CPU and uploaded.
struct SyntheticImage {
    int width = 0;
    int height = 0;
    std::vector<glm::vec4> texels;  // bottom-up, as GL stores them

    SyntheticImage(int w, int h, glm::vec4 fill = glm::vec4(0.0f))
        : width(w), height(h), texels(static_cast<std::size_t>(w * h), fill) {}
    glm::vec4& at(int x, int y) { return texels[static_cast<std::size_t>(y * width + x)]; }
    void fill_rect(int x0, int y0, int w, int h, glm::vec4 value) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) at(x, y) = value;
    }
};

// A texture of `format` (colour formats and GL_DEPTH_COMPONENT32F) holding the image; depth takes red.
gl::Texture upload(GLenum format, const SyntheticImage& image);

// The window depth of a point `distance` in front of a perspective camera (GL's default conventions).
float window_depth(float distance, float near, float far);

// First member of a fixture that creates GL objects in its member initialisers: they run before SetUp.
struct ContextFirst {
    ContextFirst() { ensure_gl_test_context(); }
};

// A single-level texture to draw into; RGBA32F keeps what a pass writes exactly.
PostTarget make_output(GLenum format, int width, int height);

}  // namespace engine::test
