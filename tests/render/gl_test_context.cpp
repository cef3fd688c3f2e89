/*
 * SetUp makes the shared context current and discards earlier errors; TearDown fails the test once
 * for each new error.
 */
#include "gl_test_context.h"

#include "headless_gl_context.h"

namespace engine::test {

void GlTest::SetUp() {
    ensure_gl_test_context();
    take_gl_errors();
}

void GlTest::TearDown() {
    for (const std::string& error : take_gl_errors()) ADD_FAILURE() << "OpenGL error: " << error;
}

}  // namespace engine::test
