#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Placement of an entity: scale, then rotation, then translation. The local forward axis is -Z,
// up is +Y and right is +X.
struct Transform {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static Transform from_translation(glm::vec3 translation) { return Transform{translation}; }

    // Turns the transform so that forward points along `direction` and up lies in the plane of
    // `direction` and `up`. A zero direction, or one parallel to `up`, falls back to a fixed
    // perpendicular so the result is always a proper rotation.
    Transform& look_to(glm::vec3 direction, glm::vec3 up);
    Transform& look_at(glm::vec3 target, glm::vec3 up) { return look_to(target - translation, up); }

    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, -1.0f); }
    glm::vec3 up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
    glm::vec3 right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::mat4 matrix() const;
};

}  // namespace engine
