# Run as a script: writes OUTPUT, a C++ file holding every GLSL file of SOURCES (a ;-list) as a
cmake_minimum_required(VERSION 3.25)
# string literal, for engine::gl::embedded_shaders().
set(names "")
set(entries "")
list(SORT SOURCES COMPARE FILE_BASENAME)
foreach(path IN LISTS SOURCES)
  get_filename_component(name ${path} NAME)
  if(name IN_LIST names)
    message(FATAL_ERROR "two embedded shader files are named ${name}")
  endif()
  list(APPEND names ${name})
  file(READ ${path} text)
  if(text MATCHES "\\)glsl\"")
    message(FATAL_ERROR "${path} contains the literal's end marker )glsl\"")
  endif()
  string(APPEND entries "    {\"${name}\", R\"glsl(${text})glsl\"},\n")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from the GLSL files of engine/render by cmake/EmbedShaders.cmake; do not edit.
#include \"render/gl/embedded_shaders.h\"

#include <algorithm>
#include <iterator>

namespace engine::gl {

namespace {
constexpr EmbeddedShader shaders[] = {
${entries}};
}  // namespace

std::span<const EmbeddedShader> embedded_shaders() { return shaders; }

const EmbeddedShader* find_embedded_shader(std::string_view name) {
    const auto it = std::find_if(std::begin(shaders), std::end(shaders),
                                 [&](const EmbeddedShader& s) { return s.name == name; });
    return it == std::end(shaders) ? nullptr : &*it;
}

}  // namespace engine::gl
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
