#pragma once

#include <span>
#include <string_view>

namespace engine::gl {

// A GLSL file of engine/render, compiled into the program by the build.
struct EmbeddedShader {
    std::string_view name;  // file name, e.g. "fullscreen_triangle.vert.glsl"
    std::string_view source;
};

// Every embedded file, in name order (defined by the generated embedded_shaders.cpp).
std::span<const EmbeddedShader> embedded_shaders();

// The named file, or nullptr when no such file was embedded.
const EmbeddedShader* find_embedded_shader(std::string_view name);

}  // namespace engine::gl
