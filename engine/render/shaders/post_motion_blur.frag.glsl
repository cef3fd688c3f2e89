// Motion blur as a gather along the neighbourhood's largest blur vector (after McGuire et al. 2012).
// Each of the few jittered samples stands for an equal share of the exposure: it shows its own colour
// where its motion reaches the centre (or the centre's motion reaches it, for what lies behind a moving
// centre), and the centre's colour otherwise, so a moving edge becomes the ramp of a box blur. Depth
// decides which of two overlapping motions is in front. Drawn only over tiles whose neighbourhood moves.

layout(binding = 0) uniform sampler2D u_color;
layout(binding = 1) uniform sampler2D u_velocity;
layout(binding = 2) uniform sampler2D u_depth;
uniform vec2 u_to_half_pixels;   // velocity -> half blur vector in pixels
uniform float u_max_half_length; // in pixels
uniform int u_samples;
uniform vec2 u_near_far;

flat in vec2 v_largest;  // the largest blur vector of the tile's 3x3 neighbourhood

out vec4 o_color;

const float soft_depth_extent = 0.1; // metres over which one surface fades behind another

float view_distance(ivec2 texel) {
    float ndc = texelFetch(u_depth, texel, 0).r * 2.0 - 1.0;
    float near = u_near_far.x;
    float far = u_near_far.y;
    return 2.0 * near * far / (far + near - ndc * (far - near));
}

float half_blur_length(ivec2 texel) {
    float length_pixels = length(texelFetch(u_velocity, texel, 0).xy * u_to_half_pixels);
    return clamp(length_pixels, 0.5, u_max_half_length);
}

// 1 where `front` is nearer than `back`, fading to 0 as it falls behind.
float in_front(float front, float back) {
    return clamp(1.0 - (front - back) / soft_depth_extent, 0.0, 1.0);
}

// 1 within a blur's reach, with a narrow smooth edge.
float reach(float distance_pixels, float half_length) {
    return 1.0 - smoothstep(0.95 * half_length, 1.05 * half_length, distance_pixels);
}

void main() {
    ivec2 center = ivec2(gl_FragCoord.xy);
    vec4 center_color = texelFetch(u_color, center, 0);
    vec2 largest = v_largest;
    ivec2 last = textureSize(u_color, 0) - 1;
    float center_half = half_blur_length(center);
    float center_distance = view_distance(center);
    vec3 change = vec3(0.0);
    float offset = gradient_noise(gl_FragCoord.xy);
    for (int k = 0; k < u_samples; ++k) {
        float t = (float(k) + offset) / float(u_samples) * 2.0 - 1.0;
        ivec2 texel = clamp(ivec2(floor(gl_FragCoord.xy + largest * t)), ivec2(0), last);
        float distance_pixels = length(vec2(texel - center));
        float sample_half = half_blur_length(texel);
        float sample_distance = view_distance(texel);
        float shown = min(in_front(sample_distance, center_distance) * reach(distance_pixels, sample_half)
                        + in_front(center_distance, sample_distance) * reach(distance_pixels, center_half), 1.0);
        change += (texelFetch(u_color, texel, 0).rgb - center_color.rgb) * shown;
    }
    o_color = vec4(center_color.rgb + change / float(u_samples), center_color.a);
}
