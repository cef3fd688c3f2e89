// One step up the bloom chain: a 3x3 tent over the coarser level, one source texel (times the bloom
// scale) between taps. Blending mixes it into the finer level's image.

layout(binding = 0) uniform sampler2D u_source;
uniform vec2 u_destination_size;
uniform vec2 u_radius; // in source UV

out vec4 o_color;

vec3 tap(vec2 uv) {
    return texture(u_source, uv).rgb;
}

void main() {
    vec2 uv = gl_FragCoord.xy / u_destination_size;
    vec3 sum = tap(uv) * 4.0;
    sum += (tap(uv + vec2(-u_radius.x, 0.0)) + tap(uv + vec2(u_radius.x, 0.0)) + tap(uv + vec2(0.0, -u_radius.y))
          + tap(uv + vec2(0.0, u_radius.y))) * 2.0;
    sum += tap(uv - u_radius) + tap(uv + u_radius) + tap(uv + vec2(-u_radius.x, u_radius.y))
         + tap(uv + vec2(u_radius.x, -u_radius.y));
    o_color = vec4(sum * (1.0 / 16.0), 1.0);
}
