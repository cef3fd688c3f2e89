// One step down the bloom chain: 13 bilinear taps as five overlapping 2x2 boxes (Jimenez 2014), spaced
// in destination texels so that a first step of more than 2:1 is filtered as well as the halvings.
// On the first step, a Karis average weighs each box by 1 / (1 + luma) so that sub-pixel highlights do
// not flicker, and the optional threshold keeps only the light above it.

layout(binding = 0) uniform sampler2D u_source;
uniform vec2 u_destination_size;
uniform bool u_karis_average;
uniform bool u_threshold_enabled;
uniform float u_threshold;
uniform float u_threshold_knee;

out vec4 o_color;

float luma(vec3 color) {
    return dot(color, vec3(0.2126, 0.7152, 0.0722));
}

vec3 tap(vec2 uv, vec2 texel, float x, float y) {
    return texture(u_source, uv + texel * vec2(x, y)).rgb;
}

// The part of `color` above the threshold, with a quadratic knee below it.
vec3 above_threshold(vec3 color) {
    float brightness = max(color.r, max(color.g, color.b));
    float kept = brightness - u_threshold;
    if (u_threshold_knee > 0.0) {
        float soft = clamp(brightness - u_threshold + u_threshold_knee, 0.0, 2.0 * u_threshold_knee);
        kept = max(kept, soft * soft / (4.0 * u_threshold_knee));
    }
    return color * (max(kept, 0.0) / max(brightness, 1e-5));
}

void main() {
    vec2 texel = 1.0 / u_destination_size;
    vec2 uv = gl_FragCoord.xy * texel;

    vec3 a = tap(uv, texel, -1.0, 1.0);
    vec3 b = tap(uv, texel, 0.0, 1.0);
    vec3 c = tap(uv, texel, 1.0, 1.0);
    vec3 d = tap(uv, texel, -1.0, 0.0);
    vec3 e = tap(uv, texel, 0.0, 0.0);
    vec3 f = tap(uv, texel, 1.0, 0.0);
    vec3 g = tap(uv, texel, -1.0, -1.0);
    vec3 h = tap(uv, texel, 0.0, -1.0);
    vec3 i = tap(uv, texel, 1.0, -1.0);
    vec3 j = tap(uv, texel, -0.5, 0.5);
    vec3 k = tap(uv, texel, 0.5, 0.5);
    vec3 l = tap(uv, texel, -0.5, -0.5);
    vec3 m = tap(uv, texel, 0.5, -0.5);

    vec3 boxes[5] = vec3[5]((j + k + l + m) * 0.25, (a + b + d + e) * 0.25, (b + c + e + f) * 0.25,
                            (d + e + g + h) * 0.25, (e + f + h + i) * 0.25);
    float weights[5] = float[5](0.5, 0.125, 0.125, 0.125, 0.125);
    vec3 sum = vec3(0.0);
    float total_weight = 0.0;
    for (int n = 0; n < 5; ++n) {
        float weight = u_karis_average ? weights[n] / (1.0 + luma(boxes[n])) : weights[n];
        sum += boxes[n] * weight;
        total_weight += weight;
    }
    vec3 color = sum / total_weight;
    o_color = vec4(u_threshold_enabled ? above_threshold(color) : color, 1.0);
}
