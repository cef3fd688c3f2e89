/*
 * Wraps OpenGL object names in a move-only owner whose template argument picks the matching delete
 * call, plus one create function per kind using the glCreate entry points. A moved-from owner
 * holds 0, so its destructor deletes nothing, and assigning into an owner deletes what it held
 * first.
 */
#pragma once

#include <glad/gl.h>

#include <utility>

namespace engine::gl {

// Sole owner of one OpenGL object name: move-only, deleted with the object. Name 0 owns nothing.
template <void (*Delete)(GLuint)>
class Object {
public:
    Object() = default;
    explicit Object(GLuint id) : id_(id) {}
    // Taking the name and zeroing the source leaves exactly one owner to delete it.
    Object(Object&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Object& operator=(Object&& other) noexcept {
        // Without this check a self-move would delete the object and then adopt the already zeroed
        // name.
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() { reset(); }

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    void reset() {
        // Zeroing the name before deleting means the deleter is never called twice for it and
        // never with 0.
        if (id_ != 0) Delete(std::exchange(id_, 0));
    }
    GLuint id_ = 0;
};

namespace detail {
inline void delete_buffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void delete_texture(GLuint id) { glDeleteTextures(1, &id); }
inline void delete_framebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void delete_vertex_array(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void delete_sampler(GLuint id) { glDeleteSamplers(1, &id); }
inline void delete_query(GLuint id) { glDeleteQueries(1, &id); }
// Programs and shaders are deleted one at a time by name, not through a count and array like the
// calls above.
inline void delete_program(GLuint id) { glDeleteProgram(id); }
inline void delete_shader(GLuint id) { glDeleteShader(id); }
}  // namespace detail

using Buffer = Object<detail::delete_buffer>;
using Texture = Object<detail::delete_texture>;
using Framebuffer = Object<detail::delete_framebuffer>;
using VertexArray = Object<detail::delete_vertex_array>;
using Sampler = Object<detail::delete_sampler>;
using Query = Object<detail::delete_query>;
using Program = Object<detail::delete_program>;
using Shader = Object<detail::delete_shader>;

// glCreate both reserves the name and creates the object, so the name works with the named-object
// calls at once.
inline Buffer create_buffer() {
    GLuint id = 0;
    glCreateBuffers(1, &id);
    return Buffer(id);
}
inline Texture create_texture(GLenum target) {
    GLuint id = 0;
    glCreateTextures(target, 1, &id);
    return Texture(id);
}
inline Framebuffer create_framebuffer() {
    GLuint id = 0;
    glCreateFramebuffers(1, &id);
    return Framebuffer(id);
}
inline VertexArray create_vertex_array() {
    GLuint id = 0;
    glCreateVertexArrays(1, &id);
    return VertexArray(id);
}
inline Sampler create_sampler() {
    GLuint id = 0;
    glCreateSamplers(1, &id);
    return Sampler(id);
}
inline Query create_query(GLenum target) {
    GLuint id = 0;
    glCreateQueries(target, 1, &id);
    return Query(id);
}

}  // namespace engine::gl
