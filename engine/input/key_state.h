#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

namespace engine {

// Keys by physical position on a US layout, whatever the user's layout prints on them.
enum class KeyCode : std::uint8_t {
    Space, Escape, Enter, Tab, Backspace,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Count
};

// The keyboard as systems see it during a frame. The platform records transitions as they
// arrive; `update` folds them into the state once per frame, so a press and a release that both
// arrive within one frame still make the key just pressed (and just released) in that frame.
class KeyState {
public:
    bool pressed(KeyCode key) const { return held_[index(key)]; }
    bool just_pressed(KeyCode key) const { return just_pressed_[index(key)]; }
    bool just_released(KeyCode key) const { return just_released_[index(key)]; }

    // Key repeat is not a transition; the platform must not record it.
    void record_press(KeyCode key) { pending_.push_back({key, true}); }
    void record_release(KeyCode key) { pending_.push_back({key, false}); }
    void update();

private:
    static constexpr std::size_t count = static_cast<std::size_t>(KeyCode::Count);
    static std::size_t index(KeyCode key) { return static_cast<std::size_t>(key); }

    struct Transition {
        KeyCode key;
        bool down;
    };
    std::vector<Transition> pending_;
    std::bitset<count> held_;
    std::bitset<count> just_pressed_;
    std::bitset<count> just_released_;
};

}  // namespace engine
