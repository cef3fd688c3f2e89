#include "input/key_state.h"

#include <gtest/gtest.h>

#include <string>

using engine::KeyCode;
using engine::KeyState;

// Each frame's transitions, as the platform recorded them ('p' press, 'r' release), and the
// state after the frame's update.
TEST(KeyState, FoldsTheFramesTransitionsIntoHeldJustPressedAndJustReleased) {
    struct Frame {
        std::string transitions;
        bool held;
        bool just_pressed;
        bool just_released;
    };
    const Frame frames[] = {
        {"", false, false, false},
        {"p", true, true, false},
        {"", true, false, false},    // held: pressed only once
        {"p", true, false, false},   // a second press while held is no new press
        {"r", false, false, true},
        {"pr", false, true, true},   // a tap shorter than a frame still counts
        {"prp", true, true, true},
        {"rp", true, true, true},    // released and pressed again within the frame: a new press
    };
    KeyState keys;
    int n = 0;
    for (const Frame& f : frames) {
        for (const char t : f.transitions) {
            if (t == 'p') keys.record_press(KeyCode::Space);
            else keys.record_release(KeyCode::Space);
        }
        keys.update();
        EXPECT_EQ(keys.pressed(KeyCode::Space), f.held) << "frame " << n;
        EXPECT_EQ(keys.just_pressed(KeyCode::Space), f.just_pressed) << "frame " << n;
        EXPECT_EQ(keys.just_released(KeyCode::Space), f.just_released) << "frame " << n;
        EXPECT_FALSE(keys.pressed(KeyCode::F));
        ++n;
    }
}
