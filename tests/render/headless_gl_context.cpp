/*
 * Creates one windowless OpenGL 4.5 core debug context per process and gathers its errors.
 * create_context runs once, through ensure_gl_test_context. Its debug callback and take_gl_errors
 * share the errors vector under errors_mutex: the callback appends to it, and take_gl_errors
 * drains it together with the glGetError codes. If any setup step fails, the program prints that
 * step and the EGL error code, then exits with code 1.
 */
#include "headless_gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <glad/gl.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine::test {

namespace {

// Guards errors, which the debug callback appends to and take_gl_errors empties.
std::mutex errors_mutex;
std::vector<std::string> errors;

void GLAD_API_PTR on_debug_message(GLenum source, GLenum type, GLuint, GLenum, GLsizei length, const GLchar* message,
                               const void*) {
    // Compiler messages reach the caller through build_program's error already.
    if (type != GL_DEBUG_TYPE_ERROR || source == GL_DEBUG_SOURCE_SHADER_COMPILER) return;
    std::lock_guard lock(errors_mutex);
    // The message is copied using the given length rather than read up to a terminator.
    errors.emplace_back(message, static_cast<std::size_t>(length));
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "cannot create the headless OpenGL context: %s (EGL error 0x%04x)\n", what,
                 static_cast<unsigned>(eglGetError()));
    std::exit(1);
}

GLADapiproc load(const char* name) { return reinterpret_cast<GLADapiproc>(eglGetProcAddress(name)); }

void create_context() {
    const auto get_platform_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_platform_display) fail("eglGetPlatformDisplayEXT is missing");
    // The surfaceless platform gives a display that needs no window system.
    EGLDisplay display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) fail("no surfaceless EGL display");
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) fail("eglInitialize failed");
    if (!eglBindAPI(EGL_OPENGL_API)) fail("eglBindAPI(EGL_OPENGL_API) failed");
    // Asks for a config usable with desktop OpenGL, with 8 bits in each colour channel.
    const EGLint config_attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Only one config is requested, and a count of zero means that none matched.
    if (!eglChooseConfig(display, config_attributes, &config, 1, &count) || count == 0) fail("no EGL config");
    const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_CONTEXT_OPENGL_DEBUG, EGL_TRUE,
                                         EGL_NONE};
    // The debug attribute makes the driver send debug messages to the callback set up below.
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
    if (context == EGL_NO_CONTEXT) fail("no OpenGL 4.5 core context");
    // No draw or read surface is bound; tests render only into framebuffers they create
    // themselves.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) fail("eglMakeCurrent failed");
    if (gladLoadGL(load) == 0) fail("loading the OpenGL functions failed");
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous output calls on_debug_message inside the GL call that caused it, on this thread.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(on_debug_message, nullptr);
}

}  // namespace

void ensure_gl_test_context() {
    static std::once_flag once;
    std::call_once(once, create_context);
}

std::vector<std::string> take_gl_errors() {
    std::vector<std::string> result;
    // glGetError returns one flag per call, so it is called repeatedly until GL_NO_ERROR to
    // collect them all.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        char text[32];
        std::snprintf(text, sizeof text, "glGetError 0x%04x", error);
        result.emplace_back(text);
    }
    std::lock_guard lock(errors_mutex);
    result.insert(result.end(), errors.begin(), errors.end());
    // Clearing after copying means each message is reported only once.
    errors.clear();
    return result;
}

}  // namespace engine::test
