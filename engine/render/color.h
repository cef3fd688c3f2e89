#pragma once

namespace engine {

// A colour in linear light, components in [0, 1] for ordinary colours, above 1 for HDR values.
struct LinearRgba {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;

    static constexpr LinearRgba white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr LinearRgba black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    friend constexpr bool operator==(const LinearRgba&, const LinearRgba&) = default;
};

// A colour as the user gave it: sRGB-encoded components, or linear ones.
class Color {
public:
    static constexpr Color srgb(float r, float g, float b, float a = 1.0f) { return Color(Encoding::Srgb, {r, g, b, a}); }
    static constexpr Color linear(float r, float g, float b, float a = 1.0f) {
        return Color(Encoding::Linear, {r, g, b, a});
    }
    static constexpr Color linear(LinearRgba value) { return Color(Encoding::Linear, value); }

    bool is_srgb() const { return encoding_ == Encoding::Srgb; }
    // The components as given, in their own encoding.
    LinearRgba components() const { return components_; }
    // Decoded with the sRGB transfer function where needed; alpha is always linear.
    LinearRgba to_linear() const;

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    enum class Encoding { Srgb, Linear };
    constexpr Color(Encoding encoding, LinearRgba components) : encoding_(encoding), components_(components) {}
    Encoding encoding_;
    LinearRgba components_;
};

}  // namespace engine
