/*
 * Checks the GLFW bridge for keyboard input. key_code_from_glfw turns a GLFW key token into an
 * optional engine KeyCode, and record_glfw_key feeds a key and action into a KeyState. KeyState
 * only reports pressed, just_pressed and just_released after update(), so each step records its
 * events first and then calls update once, as one frame.
 */
#include "window/glfw_keys.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace {

using engine::KeyCode;
using engine::KeyState;

TEST(GlfwKeys, MapsPhysicalKeysToKeyCodes) {
    EXPECT_EQ(engine::key_code_from_glfw(GLFW_KEY_A), KeyCode::A);
    EXPECT_EQ(engine::key_code_from_glfw(GLFW_KEY_F), KeyCode::F);
    EXPECT_EQ(engine::key_code_from_glfw(GLFW_KEY_Z), KeyCode::Z);
    EXPECT_EQ(engine::key_code_from_glfw(GLFW_KEY_SPACE), KeyCode::Space);
    EXPECT_EQ(engine::key_code_from_glfw(GLFW_KEY_ESCAPE), KeyCode::Escape);
    EXPECT_EQ(engine::key_code_from_glfw(GLFW_KEY_ENTER), KeyCode::Enter);
    EXPECT_EQ(engine::key_code_from_glfw(GLFW_KEY_TAB), KeyCode::Tab);
    EXPECT_EQ(engine::key_code_from_glfw(GLFW_KEY_BACKSPACE), KeyCode::Backspace);
    // Keys the engine has no code for, and the "unknown key" token.
    EXPECT_EQ(engine::key_code_from_glfw(GLFW_KEY_KP_ENTER), std::nullopt);
    EXPECT_EQ(engine::key_code_from_glfw(GLFW_KEY_LEFT_SHIFT), std::nullopt);
    EXPECT_EQ(engine::key_code_from_glfw(GLFW_KEY_UNKNOWN), std::nullopt);
}

TEST(GlfwKeys, RecordsPressAndReleaseButNotRepeat) {
    KeyState keys;
    // A tap that arrives within one frame still counts.
    engine::record_glfw_key(keys, GLFW_KEY_SPACE, GLFW_PRESS);
    // Press and release before one update: both just flags are set, yet the key is not held
    // afterwards.
    engine::record_glfw_key(keys, GLFW_KEY_SPACE, GLFW_RELEASE);
    // A held key that the system auto-repeats, and a key without a code.
    engine::record_glfw_key(keys, GLFW_KEY_F, GLFW_PRESS);
    // A token with no code is recorded without effect.
    engine::record_glfw_key(keys, GLFW_KEY_UNKNOWN, GLFW_PRESS);
    keys.update();
    EXPECT_TRUE(keys.just_pressed(KeyCode::Space));
    EXPECT_TRUE(keys.just_released(KeyCode::Space));
    EXPECT_FALSE(keys.pressed(KeyCode::Space));
    EXPECT_TRUE(keys.just_pressed(KeyCode::F));

    // GLFW_REPEAT events leave F held without counting as a new press.
    engine::record_glfw_key(keys, GLFW_KEY_F, GLFW_REPEAT);
    engine::record_glfw_key(keys, GLFW_KEY_F, GLFW_REPEAT);
    keys.update();
    EXPECT_TRUE(keys.pressed(KeyCode::F));
    EXPECT_FALSE(keys.just_pressed(KeyCode::F));

    engine::record_glfw_key(keys, GLFW_KEY_F, GLFW_RELEASE);
    keys.update();
    EXPECT_TRUE(keys.just_released(KeyCode::F));
    EXPECT_FALSE(keys.pressed(KeyCode::F));
}

}  // namespace
