#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

// OKLab of a linear Rec.709 colour, and the colour difference measured in it.
inline glm::vec3 linear_rgb_to_oklab(glm::vec3 c) {
    const float l = 0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b;
    const float m = 0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b;
    const float s = 0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b;
    const float l3 = std::cbrt(l);
    const float m3 = std::cbrt(m);
    const float s3 = std::cbrt(s);
    return {0.2104542553f * l3 + 0.7936177850f * m3 - 0.0040720468f * s3,
            1.9779984951f * l3 - 2.4285922050f * m3 + 0.4505937099f * s3,
            0.0259040371f * l3 + 0.7827717662f * m3 - 0.8086757660f * s3};
}

// 100 x the OKLab distance: below about 1 to 2 two colours are hard to tell apart side by side.
inline float oklab_difference_x100(glm::vec3 a, glm::vec3 b) {
    return 100.0f * glm::distance(linear_rgb_to_oklab(a), linear_rgb_to_oklab(b));
}
