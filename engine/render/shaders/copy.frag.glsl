// Copies one texel per pixel: the unit of cost of full-screen passes.
layout(binding = 0) uniform sampler2D source;
in vec2 uv;
layout(location = 0) out vec4 color;

void main() { color = texture(source, uv); }
