// Largest blur vector of each tile along one axis: run once across rows (from the velocity), then once
// down the columns (from the first result). Two thin passes keep many fragments busy where one pass
// over whole tiles would leave most of the rasteriser idle.

layout(binding = 0) uniform sampler2D u_source;
uniform ivec2 u_step;            // (1, 0) across rows, (0, 1) down columns
uniform int u_tile_size;
uniform vec2 u_to_half_pixels;   // source value -> half blur vector in pixels
uniform float u_max_half_length; // in pixels

out vec2 o_half_blur;

void main() {
    ivec2 source_size = textureSize(u_source, 0);
    ivec2 first = ivec2(gl_FragCoord.xy) * (ivec2(1) + u_step * (u_tile_size - 1));
    vec2 largest = vec2(0.0);
    float largest_squared = 0.0;
    for (int i = 0; i < u_tile_size; ++i) {
        ivec2 texel = first + u_step * i;
        if (texel.x >= source_size.x || texel.y >= source_size.y) {
            break;
        }
        vec2 half_blur = texelFetch(u_source, texel, 0).xy * u_to_half_pixels;
        float squared = dot(half_blur, half_blur);
        if (squared > largest_squared) {
            largest = half_blur;
            largest_squared = squared;
        }
    }
    float length_pixels = sqrt(largest_squared);
    o_half_blur = length_pixels > u_max_half_length ? largest * (u_max_half_length / length_pixels) : largest;
}
