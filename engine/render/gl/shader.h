#pragma once

#include "render/gl/gl_object.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {

// One stage of a program: embedded GLSL files joined in order after a "#version 450 core" line
// (the files have none of their own). Shared functions come first, the file with main() last.
struct ShaderStage {
    GLenum type;
    std::vector<std::string_view> files;
    // Lines placed between the #version line and the files, e.g. "#define SAMPLES 4\n".
    std::string defines = {};
};

// A linked program, or why there is none: `error` names the failing files and holds the
// driver's info log.
struct ProgramBuild {
    Program program;
    std::string error;
    explicit operator bool() const { return static_cast<bool>(program); }
};

ProgramBuild build_program(std::initializer_list<ShaderStage> stages);

}  // namespace engine::gl
