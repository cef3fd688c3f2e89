/*
 * Compiles embedded GLSL stages and links them into a program, turning each failure into a
 * readable error. build_program compiles the stages in order through compile, which sends the
 * driver a version line, the stage's defines, a line-number reset and then the joined embedded
 * files. The first stage that fails stops the build and leaves the program empty. Error texts name
 * the files through describe and end with the driver's log from the info_log helpers.
 */
#include "render/gl/shader.h"

#include "render/gl/embedded_shaders.h"

#include <algorithm>

namespace engine::gl {

namespace {

std::string stage_name(GLenum type) {
    switch (type) {
        case GL_VERTEX_SHADER: return "vertex";
        case GL_FRAGMENT_SHADER: return "fragment";
        case GL_GEOMETRY_SHADER: return "geometry";
        case GL_COMPUTE_SHADER: return "compute";
        default: return "unknown";
    }
}

// A shader's or a program's info log; the two query functions share their signatures.
std::string info_log(GLuint object, PFNGLGETSHADERIVPROC get_length, PFNGLGETSHADERINFOLOGPROC get_log) {
    GLint length = 0;
    get_length(object, GL_INFO_LOG_LENGTH, &length);
    // The buffer gets at least one byte even when the driver reports a length of 0, so data() has
    // somewhere to write; get_log is still given the reported length.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    get_log(object, length, nullptr, log.data());
    // The reported length counts the terminating NUL, so a 12-byte log keeps 11 characters; an
    // empty log is cut to an empty string.
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

std::string shader_log(GLuint shader) { return info_log(shader, glGetShaderiv, glGetShaderInfoLog); }
std::string program_log(GLuint program) { return info_log(program, glGetProgramiv, glGetProgramInfoLog); }

// "a.glsl (lines 1-20) + b.glsl (lines 21-57)": the driver numbers lines across the joined files.
std::string describe(const ShaderStage& stage) {
    std::string names;
    std::size_t first_line = 1;
    for (const std::string_view file : stage.files) {
        if (!names.empty()) names += " + ";
        names += std::string(file);
        const EmbeddedShader* embedded = find_embedded_shader(file);
        // Line ranges are given only when several files are joined; a file that isn't embedded is
        // named without a range.
        if (stage.files.size() > 1 && embedded) {
            const auto lines = static_cast<std::size_t>(std::count(embedded->source.begin(), embedded->source.end(), '\n'));
            names += " (lines " + std::to_string(first_line) + "-" + std::to_string(first_line + lines - 1) + ")";
            first_line += lines;
        }
    }
    return names;
}

// Compiles one stage; on failure returns an empty shader and sets `error`.
Shader compile(const ShaderStage& stage, std::string& error) {
    constexpr std::string_view version = "#version 450 core\n";
    // Placed after the defines, so the first file's first line is numbered 1 whatever the defines
    // hold, which is what describe's ranges rely on.
    constexpr std::string_view first_line = "#line 1\n";
    // Passing explicit lengths lets glShaderSource take string_views that need not end in a NUL;
    // empty defines become a zero-length piece.
    std::vector<const GLchar*> strings{version.data(), stage.defines.data(), first_line.data()};
    std::vector<GLint> lengths{static_cast<GLint>(version.size()), static_cast<GLint>(stage.defines.size()),
                               static_cast<GLint>(first_line.size())};
    for (const std::string_view file : stage.files) {
        const EmbeddedShader* embedded = find_embedded_shader(file);
        // A file missing from the embedded set is reported before any GL shader object is created.
        if (!embedded) {
            error = "shader file '" + std::string(file) + "' is not embedded in this program";
            return Shader();
        }
        strings.push_back(embedded->source.data());
        lengths.push_back(static_cast<GLint>(embedded->source.size()));
    }
    Shader shader(glCreateShader(stage.type));
    glShaderSource(shader.id(), static_cast<GLsizei>(strings.size()), strings.data(), lengths.data());
    glCompileShader(shader.id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = stage_name(stage.type) + " shader " + describe(stage) + " failed to compile:\n" + shader_log(shader.id());
        return Shader();
    }
    return shader;
}

}  // namespace

ProgramBuild build_program(std::initializer_list<ShaderStage> stages) {
    ProgramBuild result;
    std::vector<Shader> shaders;
    for (const ShaderStage& stage : stages) {
        Shader shader = compile(stage, result.error);
        // compile has already written result.error, so returning here leaves an empty program
        // beside the message.
        if (!shader) return result;
        shaders.push_back(std::move(shader));
    }
    Program program(glCreateProgram());
    for (const Shader& shader : shaders) glAttachShader(program.id(), shader.id());
    glLinkProgram(program.id());
    // Linking has already built the program's code, so the shaders are detached and their later
    // deletion is not held back by the attachment.
    for (const Shader& shader : shaders) glDetachShader(program.id(), shader.id());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string names;
        // A link error can't be pinned to one stage, so every stage is named, separated by commas.
        for (const ShaderStage& stage : stages) names += (names.empty() ? "" : ", ") + describe(stage);
        result.error = "program (" + names + ") failed to link:\n" + program_log(program.id());
        return result;
    }
    result.program = std::move(program);
    return result;
}

}  // namespace engine::gl
