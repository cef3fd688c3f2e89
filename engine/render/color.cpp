/*
 * Decodes sRGB components with the piecewise sRGB curve; linear colours and alpha pass through
 * unchanged.
 */
#include "render/color.h"

#include <cmath>

namespace engine {

namespace {
// Below the 0.04045 knee the curve is linear, above it a 2.4 power.
float srgb_to_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
}  // namespace

LinearRgba Color::to_linear() const {
    if (encoding_ == Encoding::Linear) return components_;
    return {srgb_to_linear(components_.red), srgb_to_linear(components_.green), srgb_to_linear(components_.blue),
            components_.alpha};
}

}  // namespace engine
