// Largest tile blur vector over each tile's 3x3 neighbourhood, so that a moving object smears over the
// still pixels next to it.

layout(binding = 0) uniform sampler2D u_tile_max;

out vec2 o_half_blur;

void main() {
    ivec2 tiles = textureSize(u_tile_max, 0);
    ivec2 tile = ivec2(gl_FragCoord.xy);
    vec2 largest = vec2(0.0);
    float largest_squared = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            ivec2 neighbor = tile + ivec2(x, y);
            if (any(lessThan(neighbor, ivec2(0))) || any(greaterThanEqual(neighbor, tiles))) {
                continue;
            }
            vec2 half_blur = texelFetch(u_tile_max, neighbor, 0).xy;
            float squared = dot(half_blur, half_blur);
            if (squared > largest_squared) {
                largest = half_blur;
                largest_squared = squared;
            }
        }
    }
    o_half_blur = largest;
}
