// Places a mesh vertex for the main pass and keeps both this frame's and the last frame's clip
// positions, whose difference is the surface's motion on screen.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;

layout(location = 0) uniform mat4 model;
layout(location = 1) uniform mat4 previous_model;
layout(location = 2) uniform mat4 normal_matrix;
layout(location = 3) uniform mat4 view_projection;
layout(location = 4) uniform mat4 previous_view_projection;

out vec3 world_position;
out vec3 world_normal;
out vec4 clip_position;
out vec4 previous_clip_position;

void main() {
    vec4 world = model * vec4(position, 1.0);
    world_position = world.xyz;
    world_normal = mat3(normal_matrix) * normal;
    clip_position = view_projection * world;
    previous_clip_position = previous_view_projection * (previous_model * vec4(position, 1.0));
    gl_Position = clip_position;
}
