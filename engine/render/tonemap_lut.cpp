#include "render/tonemap_lut.h"

#include "core/fatal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr int last_index = tonemap_lut_size - 1;

// The unbounded last lattice plane: the transform has reached its limit to float precision at this stimulus.
constexpr float unbounded_stimulus = 1.0e12f;

// Constants fitted offline so that the transform keeps the character of its namesake.
struct Fit {
    // Brightness = dot(brightness_weights, c) + peak_weight * max(c): saturated colours look brighter than
    // their luminance says. The weights add up to 1, so that grey stays on the grey curve.
    float peak_weight;
    float red_weight;
    float blue_weight;
    // Desaturation weight per channel: grey * onset + ((grey + lift) / (1 + lift))^exponent.
    glm::vec3 onset;
    float lift;
    glm::vec3 exponents;

    constexpr glm::vec3 brightness_weights() const {
        return {red_weight, 1.0f - peak_weight - red_weight - blue_weight, blue_weight};
    }
};

constexpr Fit fit{
    .peak_weight = 0.69781f,
    .red_weight = 0.0203668f,
    .blue_weight = 0.0237791f,
    .onset = {0.194844f, 0.241051f, 0.243256f},
    .lift = -0.0695618f,
    .exponents = {8.93389f, 7.24761f, 13.4357f},
};

constexpr glm::vec3 luminance_weights{0.2126f, 0.7152f, 0.0722f};

// The grey axis: slightly above identity at the bottom, then a Reinhard-like shoulder towards 0.995.
float grey_curve(float x) { return (0.99463f * x * x + 3.27212f * x) / (x * x + 3.68192f * x + 2.96091f); }

// Exposed linear Rec.709 stimulus (each channel >= 0) to linear display-referred Rec.709 in [0, 1].
glm::vec3 display_transform(glm::vec3 stimulus) {
    const float peak = std::max({stimulus.r, stimulus.g, stimulus.b});
    if (peak <= 0.0f) return glm::vec3(0.0f);

    // Compress brightness, keeping the ratios of the channels (and so the hue).
    const float brightness = glm::dot(fit.brightness_weights(), stimulus) + fit.peak_weight * peak;
    const float grey = grey_curve(brightness);
    const glm::vec3 compressed = stimulus * (grey / brightness);

    // Colours desaturate towards the grey of the same brightness: gently as they brighten, then fast near
    // white so that they do not posterise there. Each channel goes at its own pace (green soonest, blue
    // last), which turns hues a little as they brighten.
    const float base = std::clamp((grey + fit.lift) / (1.0f + fit.lift), 0.0f, 1.0f);
    glm::vec3 weight;
    for (int i = 0; i < 3; ++i)
        weight[i] = std::min(1.0f, grey * fit.onset[i] + std::pow(base, fit.exponents[i]));
    const glm::vec3 desaturated = compressed + weight * (glm::vec3(grey) - compressed);

    // Bring colours outside the display's range back along the line to the grey of their own luminance.
    const float top = std::max({desaturated.r, desaturated.g, desaturated.b});
    if (top <= 1.0f) return desaturated;
    const float luminance = glm::dot(luminance_weights, desaturated);
    if (luminance >= 1.0f) return glm::vec3(1.0f);
    const float t = (1.0f - luminance) / (top - luminance);
    return glm::vec3(luminance) + t * (desaturated - glm::vec3(luminance));
}

float lattice_stimulus(int index) {
    if (index == last_index) return unbounded_stimulus;
    const float e = static_cast<float>(index) / static_cast<float>(last_index);
    return e / (1.0f - e);
}

std::size_t lut_index(int r, int g, int b) {
    return static_cast<std::size_t>(r + tonemap_lut_size * (g + tonemap_lut_size * b));
}

// The texel-space coordinate of one channel, as the shader computes it and the texture unit then applies.
float texel_coordinate(float channel) {
    const float x = channel > 0.0f ? std::min(channel, 65504.0f) : 0.0f;
    const float e = x / (x + 1.0f);
    const float size = static_cast<float>(tonemap_lut_size);
    const float uvw = e * (static_cast<float>(last_index) / size) + 0.5f / size;
    return uvw * size - 0.5f;
}

}  // namespace

std::vector<glm::vec3> bake_tonemap_lut() {
    float stimulus[tonemap_lut_size];
    for (int i = 0; i < tonemap_lut_size; ++i) stimulus[i] = lattice_stimulus(i);

    std::vector<glm::vec3> lut(static_cast<std::size_t>(tonemap_lut_size) * tonemap_lut_size * tonemap_lut_size);
    for (int b = 0; b < tonemap_lut_size; ++b)
        for (int g = 0; g < tonemap_lut_size; ++g)
            for (int r = 0; r < tonemap_lut_size; ++r)
                lut[lut_index(r, g, b)] = display_transform({stimulus[r], stimulus[g], stimulus[b]});
    return lut;
}

glm::vec3 sample_tonemap_lut(std::span<const glm::vec3> lut, glm::vec3 hdr) {
    if (lut.size() != static_cast<std::size_t>(tonemap_lut_size) * tonemap_lut_size * tonemap_lut_size)
        fatal_error("sample_tonemap_lut: the table must have tonemap_lut_size^3 entries");
    int lower[3];
    int upper[3];
    float fraction[3];
    for (int i = 0; i < 3; ++i) {
        const float t = std::clamp(texel_coordinate(hdr[i]), 0.0f, static_cast<float>(last_index));
        lower[i] = std::min(static_cast<int>(t), last_index);
        upper[i] = std::min(lower[i] + 1, last_index);
        fraction[i] = t - static_cast<float>(lower[i]);
    }
    glm::vec3 result(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        float weight = 1.0f;
        int index[3];
        for (int i = 0; i < 3; ++i) {
            const bool high = (corner >> i) & 1;
            index[i] = high ? upper[i] : lower[i];
            weight *= high ? fraction[i] : 1.0f - fraction[i];
        }
        result += weight * lut[lut_index(index[0], index[1], index[2])];
    }
    return result;
}

}  // namespace engine
