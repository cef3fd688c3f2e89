// The standard material lit by one directional light and the ambient light. Lighting is
// multiplied by the camera's exposure here; emissive light is added after it.
in vec3 world_position;
in vec3 world_normal;
in vec4 clip_position;
in vec4 previous_clip_position;

layout(location = 10) uniform vec3 camera_position;
layout(location = 11) uniform vec3 camera_forward;
layout(location = 12) uniform vec3 light_direction;  // where the light travels
layout(location = 13) uniform vec3 light_radiance;   // colour * illuminance * exposure
layout(location = 14) uniform vec3 ambient_radiance; // colour * luminance * exposure
layout(location = 15) uniform vec3 diffuse_color;
layout(location = 16) uniform float alpha;
layout(location = 17) uniform vec3 f0;
layout(location = 18) uniform vec3 emissive;

layout(location = 0) out vec4 out_color;

void main() {
    vec3 n = normalize(world_normal);
    vec3 v = normalize(camera_position - world_position);
    vec3 l = -light_direction;
    float view_depth = dot(world_position - camera_position, camera_forward);
    vec3 direct = vec3(0.0);
    if (dot(n, l) > 0.0) {
        direct = standard_brdf_times_cosine(n, v, l, diffuse_color, f0, alpha) * light_radiance *
                 directional_shadow(world_position, n, view_depth);
    }
    out_color = vec4(direct + diffuse_color * ambient_radiance + emissive, 1.0);
}
