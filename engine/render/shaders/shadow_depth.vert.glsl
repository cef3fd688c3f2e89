// Places a caster in one shadow cascade; only depth is written.
layout(location = 0) in vec3 position;
layout(location = 0) uniform mat4 world_to_clip;
layout(location = 1) uniform mat4 model;

void main() { gl_Position = world_to_clip * (model * vec4(position, 1.0)); }
