// One quad per tile whose 3x3 neighbourhood moves; the quads of the other tiles are moved outside the
// clip volume, so the gather runs only where there is something to blur.

layout(binding = 3) uniform sampler2D u_neighbor_max;
uniform int u_tile_size;
uniform vec2 u_image_size;

const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(0.0, 1.0), vec2(1.0, 0.0),
                                vec2(1.0, 1.0));

void main() {
    ivec2 tiles = textureSize(u_neighbor_max, 0);
    ivec2 tile = ivec2(gl_InstanceID % tiles.x, gl_InstanceID / tiles.x);
    bool moving = length(texelFetch(u_neighbor_max, tile, 0).xy) >= 0.5;
    vec2 pixel = min((vec2(tile) + corners[gl_VertexID]) * float(u_tile_size), u_image_size);
    vec2 clip = pixel / u_image_size * 2.0 - 1.0;
    gl_Position = moving ? vec4(clip, 0.0, 1.0) : vec4(-2.0, -2.0, 0.0, 1.0);
}
