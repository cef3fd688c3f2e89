#pragma once

#include "render/gl/fullscreen_triangle.h"
#include "render/gl/gl_object.h"

#include <glm/vec2.hpp>
#include <initializer_list>
#include <string_view>

namespace engine {

// What every post pass draws into: a single-level colour texture and the framebuffer around it.
struct PostTarget {
    gl::Texture texture;
    gl::Framebuffer framebuffer;
    glm::uvec2 size{0};
};

PostTarget make_post_target(GLenum format, glm::uvec2 size);

// Binds the target's framebuffer and sets the viewport to all of it.
void bind_for_drawing(const PostTarget& target);

// A full-screen program: the shared triangle vertex shader and the fragment files, shared ones first.
// Throws std::runtime_error with the driver's log when the program does not build.
gl::Program build_post_program(std::initializer_list<std::string_view> fragment_files);
// The same with another vertex shader.
gl::Program build_post_program(std::string_view vertex_file, std::initializer_list<std::string_view> fragment_files);

GLint uniform_location(const gl::Program& program, const char* name);

// What the passes share. Sampler objects are bound next to each texture so that the passes never change
// the state of textures they do not own: bilinear for filtered taps, nearest for fetches of exact texels.
struct PostResources {
    gl::Sampler linear;
    gl::Sampler nearest;
    gl::FullscreenTriangle triangle;
};

PostResources make_post_resources();

}  // namespace engine
