#pragma once

#include <string>
#include <vector>

namespace engine::test {

// Makes an OpenGL 4.5 core debug context current on this thread, without any window: EGL on
// Mesa's surfaceless platform, GL functions loaded by glad. One per process, made on first use;
// a failure to make it ends the program with a message.
void ensure_gl_test_context();

// Debug messages of type error, and glGetError results, since the last call.
std::vector<std::string> take_gl_errors();

}  // namespace engine::test
