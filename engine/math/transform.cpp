/*
 * Builds a rotation from a look direction and turns scale, rotation and translation into one
 * matrix; the helpers replace degenerate vectors with fixed axes so no NaNs reach the rotation.
 */
#include "math/transform.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {
constexpr float tiny = 1e-12f;

glm::vec3 normalized_or(glm::vec3 v, glm::vec3 fallback) {
    const float length_squared = glm::dot(v, v);
    return length_squared > tiny ? v / std::sqrt(length_squared) : fallback;
}

// Any unit vector perpendicular to `v`.
glm::vec3 any_perpendicular(glm::vec3 v) {
    // Crossing with an axis far from v keeps the product long enough to normalize; X is used
    // unless v is close to it.
    const glm::vec3 axis = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}
}  // namespace

Transform& Transform::look_to(glm::vec3 direction, glm::vec3 up_hint) {
    const glm::vec3 forward_axis = normalized_or(direction, glm::vec3(0, 0, -1));
    // A direction parallel to up_hint gives a near-zero cross product, so any perpendicular serves
    // as right instead.
    const glm::vec3 right_axis = normalized_or(glm::cross(forward_axis, up_hint), any_perpendicular(forward_axis));
    const glm::vec3 up_axis = glm::cross(right_axis, forward_axis);
    // Columns right, up and -forward send local +X, +Y and -Z onto those axes.
    rotation = glm::normalize(glm::quat_cast(glm::mat3(right_axis, up_axis, -forward_axis)));
    return *this;
}

glm::mat4 Transform::matrix() const {
    glm::mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns applies scale before rotation; column 3 then holds the
    // translation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(translation, 1.0f);
    return m;
}

}  // namespace engine
