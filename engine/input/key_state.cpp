/*
 * Applies the frame's recorded transitions in arrival order, then empties the queue so each
 * transition counts once.
 */
#include "input/key_state.h"

namespace engine {

void KeyState::update() {
    just_pressed_.reset();
    just_released_.reset();
    for (const Transition& t : pending_) {
        const std::size_t i = index(t.key);
        // Pressing a held key or releasing an up key changes nothing and sets no edge bit.
        if (t.down && !held_[i]) {
            held_[i] = true;
            just_pressed_[i] = true;
        } else if (!t.down && held_[i]) {
            held_[i] = false;
            just_released_[i] = true;
        }
    }
    pending_.clear();
}

}  // namespace engine
