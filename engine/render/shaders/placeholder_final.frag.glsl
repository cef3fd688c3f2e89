// Stand-in display transform until the post chain takes over: clamp and encode as sRGB.
layout(binding = 0) uniform sampler2D hdr_color;
layout(location = 0) out vec4 out_color;

vec3 srgb_encode(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, greaterThan(c, vec3(0.0031308)));
}

void main() {
    vec3 c = clamp(texelFetch(hdr_color, ivec2(gl_FragCoord.xy), 0).rgb, 0.0, 1.0);
    out_color = vec4(srgb_encode(c), 1.0);
}
