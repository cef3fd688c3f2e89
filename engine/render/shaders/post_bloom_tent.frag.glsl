// The last step up the bloom chain, drawn at the first level's own size: four bilinear taps half a texel
// (times the bloom scale) off each texel centre weigh its 3x3 neighbourhood 1-2-1 in both directions,
// the same tent as the steps before. Sampled bilinearly at full size afterwards, this equals the tent
// evaluated at every full-size pixel, because the taps sit a whole texel apart.

layout(binding = 0) uniform sampler2D u_source;
uniform vec2 u_destination_size;
uniform vec2 u_radius; // half a source texel times the scale, in UV

out vec4 o_color;

vec3 tap(vec2 uv) {
    return texture(u_source, uv).rgb;
}

void main() {
    vec2 uv = gl_FragCoord.xy / u_destination_size;
    vec3 sum = tap(uv - u_radius) + tap(uv + u_radius) + tap(uv + vec2(-u_radius.x, u_radius.y))
             + tap(uv + vec2(u_radius.x, -u_radius.y));
    o_color = vec4(sum * 0.25, 1.0);
}
