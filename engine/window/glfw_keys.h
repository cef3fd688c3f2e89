#pragma once

#include "input/key_state.h"

#include <optional>

namespace engine {

// The key code of a GLFW key token (a physical key), if the engine has one for it.
std::optional<KeyCode> key_code_from_glfw(int glfw_key);

// Records one GLFW key event (token and action) as a transition. Key repeat is not a transition,
// and keys without a code are not recorded.
void record_glfw_key(KeyState& keys, int glfw_key, int glfw_action);

}  // namespace engine
