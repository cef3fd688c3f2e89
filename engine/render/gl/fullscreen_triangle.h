#pragma once

#include "render/gl/gl_object.h"

namespace engine::gl {

// Draws one triangle that covers the whole viewport, with no vertex buffer: pair it with the
// vertex shader fullscreen_triangle.vert.glsl, which gives the fragment shader `uv` in [0, 1]
// (0 at the bottom-left corner of the viewport).
class FullscreenTriangle {
public:
    FullscreenTriangle() : vertex_array_(create_vertex_array()) {}
    // Binds its own (empty) vertex array; the caller binds program, framebuffer and textures.
    void draw() const {
        glBindVertexArray(vertex_array_.id());
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

private:
    VertexArray vertex_array_;
};

}  // namespace engine::gl
