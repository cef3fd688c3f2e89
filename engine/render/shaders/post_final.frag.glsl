// Everything after the blur and the bloom chain, in one full-screen pass: chromatic aberration on the
// HDR image, the bloom composite, tone mapping through the 3D LUT, the sRGB encode, and the deband
// dither last, in the encoded domain just before 8-bit quantisation. Effects that are off are given
// neutral settings rather than skipped by branches, which the rasteriser would run on both sides.

layout(binding = 0) uniform sampler2D u_scene;
layout(binding = 1) uniform sampler2D u_bloom;
layout(binding = 2) uniform sampler3D u_tonemap_lut;
uniform vec2 u_output_size;
uniform vec2 u_input_size;

// Off: intensity 0, one sample, white texels, which is one plain tap.
uniform float u_aberration_intensity;
uniform int u_aberration_min_samples;
uniform int u_aberration_max_samples;
// The fringe lookup texture's texels, filtered here as a 3x1 linear, clamp-to-edge texture would be:
// the same weights without a texture fetch per sample.
uniform vec3 u_fringe_texels[3];

// Off: a black bloom image with weight 0.
uniform float u_scene_weight;
uniform float u_bloom_weight;

uniform bool u_tonemap_enabled;
uniform float u_tonemap_lut_size;
uniform float u_dither_amplitude; // 1/255 (one code) or 0

out vec4 o_color;

vec3 fringe_weight(float t) {
    float position = t * 3.0 - 0.5;
    return u_fringe_texels[0] * clamp(1.0 - position, 0.0, 1.0)
         + u_fringe_texels[1] * clamp(1.0 - abs(position - 1.0), 0.0, 1.0)
         + u_fringe_texels[2] * clamp(position - 1.0, 0.0, 1.0);
}

// Samples along the fringe are at most this many pixels apart (the jitter turns the steps into noise);
// sample counts beyond what that needs cost much and show nothing.
const float max_sample_spacing = 6.0;

// A short radial blur whose samples are tinted along the fringe colours, each channel normalised by its
// own weights so that flat areas and the image centre stay unchanged.
vec3 aberrated(vec2 uv) {
    vec2 fringe = -u_aberration_intensity * (uv * 2.0 - 1.0);
    int samples = clamp(int(ceil(length(fringe * u_input_size) / max_sample_spacing)), u_aberration_min_samples,
                        u_aberration_max_samples);
    float offset = gradient_noise(gl_FragCoord.xy) - 0.5;
    vec3 sum = vec3(0.0);
    vec3 total_weight = vec3(0.0);
    for (int k = 0; k < samples; ++k) {
        float t = (float(k) + 0.5 + offset) / float(samples);
        vec3 weight = fringe_weight(t);
        sum += texture(u_scene, uv + fringe * (t - 0.5)).rgb * weight;
        total_weight += weight;
    }
    return sum / total_weight;
}

// Each channel goes through x / (x + 1) to the LUT's texel centres; the result is linear display light.
vec3 tonemapped(vec3 stimulus) {
    vec3 x = clamp(stimulus, 0.0, 65504.0);
    vec3 encoded = x / (x + 1.0);
    float size = u_tonemap_lut_size;
    return texture(u_tonemap_lut, encoded * ((size - 1.0) / size) + 0.5 / size).rgb;
}

vec3 srgb_encode(vec3 linear) {
    vec3 low = linear * 12.92;
    vec3 high = 1.055 * pow(linear, vec3(1.0 / 2.4)) - 0.055;
    return mix(high, low, lessThanEqual(linear, vec3(0.0031308)));
}

uint hash(uint x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Triangular noise in (-1, 1) per channel: the sum of two uniform values, so the error it leaves does not
// depend on the signal; a function of the pixel alone, so images reproduce. Eight bits per uniform value
// are plenty for noise one code wide.
vec3 triangular_noise(uvec2 pixel) {
    uint first = hash(pixel.x ^ hash(pixel.y));
    uint second = hash(first);
    vec3 a = vec3(uvec3(first, first >> 8, first >> 16) & 255u);
    vec3 b = vec3(uvec3(second, second >> 8, second >> 16) & 255u);
    return (a + b + 1.0) * (1.0 / 256.0) - 1.0;
}

void main() {
    vec2 uv = gl_FragCoord.xy / u_output_size;
    vec3 color = aberrated(uv) * u_scene_weight + texture(u_bloom, uv).rgb * u_bloom_weight;
    vec3 display = u_tonemap_enabled ? tonemapped(color) : color;
    vec3 encoded = srgb_encode(clamp(display, 0.0, 1.0));
    o_color = vec4(encoded + triangular_noise(uvec2(gl_FragCoord.xy)) * u_dither_amplitude, 1.0);
}
