// Motion over the last frame in texture units: this frame's position minus the last one.
in vec3 world_position;
in vec3 world_normal;
in vec4 clip_position;
in vec4 previous_clip_position;

layout(location = 0) out vec2 out_velocity;

void main() {
    vec2 v = (clip_position.xy / clip_position.w - previous_clip_position.xy / previous_clip_position.w) * 0.5;
    // A broken matrix must not spread NaN through the blur.
    out_velocity = any(isnan(v)) || any(isinf(v)) ? vec2(0.0) : v;
}
