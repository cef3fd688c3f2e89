/*
 * Translates GLFW key tokens into the engine's key codes and feeds press and release events into a
 * KeyState, ignoring every other action and every unmapped key.
 */
#include "window/glfw_keys.h"

#include <GLFW/glfw3.h>

namespace engine {

std::optional<KeyCode> key_code_from_glfw(int glfw_key) {
    if (glfw_key >= GLFW_KEY_A && glfw_key <= GLFW_KEY_Z) {
        // Assumes KeyCode::A through Z run in the same order as GLFW's consecutive letter tokens;
        // for example, GLFW_KEY_C is two past A and becomes KeyCode::A plus 2.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (glfw_key - GLFW_KEY_A));
    }
    switch (glfw_key) {
        case GLFW_KEY_SPACE: return KeyCode::Space;
        case GLFW_KEY_ESCAPE: return KeyCode::Escape;
        case GLFW_KEY_ENTER: return KeyCode::Enter;
        case GLFW_KEY_TAB: return KeyCode::Tab;
        case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
        default: return std::nullopt;
    }
}

void record_glfw_key(KeyState& keys, int glfw_key, int glfw_action) {
    const std::optional<KeyCode> key = key_code_from_glfw(glfw_key);
    if (!key) return;
    if (glfw_action == GLFW_PRESS) {
        keys.record_press(*key);
    } else if (glfw_action == GLFW_RELEASE) {
        keys.record_release(*key);
    }
}

}  // namespace engine
