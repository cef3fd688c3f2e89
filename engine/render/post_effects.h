#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

// Camera components that switch on post-processing effects; their defaults are the usual settings.

enum class BloomCompositeMode : std::uint8_t { EnergyConserving, Additive };

struct BloomPrefilter {
    float threshold = 0.0f;
    float threshold_softness = 0.0f;
};

// Light scattering around bright areas, from a chain of down- and upsampled images.
struct Bloom {
    float intensity = 0.15f;
    // Extra weight of the widest levels, and how quickly it falls off (0 to 1).
    float low_frequency_boost = 0.7f;
    float low_frequency_boost_curvature = 0.95f;
    // 1 keeps every level; lower values drop the widest ones.
    float high_pass_frequency = 1.0f;
    BloomPrefilter prefilter;
    BloomCompositeMode composite_mode = BloomCompositeMode::EnergyConserving;
    // Largest dimension of the first (sharpest) level, in pixels.
    std::uint32_t max_mip_dimension = 512;
    glm::vec2 scale{1.0f};
};

// Noise added before 8-bit quantisation so that smooth gradients show no bands.
enum class DebandDither : std::uint8_t { Disabled, Enabled };

// Blur along each pixel's screen-space motion.
struct MotionBlur {
    // The exposure as a fraction of the frame interval: 1 is 360 degrees, above 1 streaks longer.
    float shutter_angle = 0.5f;
    std::uint32_t samples = 1;
};

// Colour fringes towards the image's edges, dispersing the colours of the built-in 3x1 lookup
// texture (red, green, blue).
struct ChromaticAberration {
    // Largest displacement, as a fraction of the image size at its corners.
    float intensity = 0.02f;
    std::uint32_t max_samples = 8;
};

}  // namespace engine
