// One quad per tile whose 3x3 neighbourhood moves; the quads of the other tiles are moved outside the
// clip volume, so the gather runs only where there is something to blur. The neighbourhood's largest
// tile blur vector is found here, once per corner, and handed to every pixel of the tile: a pass of its
// own over the tiles would cost a full synchronisation of the rasteriser for a few thousand texels.

layout(binding = 3) uniform sampler2D u_tile_max;
uniform int u_tile_size;
uniform vec2 u_image_size;

flat out vec2 v_largest;

const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(0.0, 1.0), vec2(1.0, 0.0),
                                vec2(1.0, 1.0));

void main() {
    ivec2 tiles = textureSize(u_tile_max, 0);
    ivec2 tile = ivec2(gl_InstanceID % tiles.x, gl_InstanceID / tiles.x);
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
    v_largest = largest;
    bool moving = length(largest) >= 0.5;
    vec2 pixel = min((vec2(tile) + corners[gl_VertexID]) * float(u_tile_size), u_image_size);
    vec2 clip = pixel / u_image_size * 2.0 - 1.0;
    gl_Position = moving ? vec4(clip, 0.0, 1.0) : vec4(-2.0, -2.0, 0.0, 1.0);
}
