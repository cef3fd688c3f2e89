#pragma once

#include "headless_gl_context.h"

#include <gtest/gtest.h>

namespace engine::test {

// Base of GL tests: a headless context is current in every test, and any GL error reported
// during a test fails it.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace engine::test
