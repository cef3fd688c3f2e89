// Visibility of the directional light through its cascaded shadow maps.
const int MAX_CASCADES = 4;

layout(binding = 0) uniform sampler2DArrayShadow shadow_map;
layout(location = 21) uniform int cascade_count;  // 0: the light casts no shadows
layout(location = 22) uniform int cascade_used_mask;
layout(location = 23) uniform float shadow_depth_bias;   // world units towards the light
layout(location = 24) uniform float shadow_normal_bias;  // texels along the normal
layout(location = 25) uniform vec3 shadow_light_direction;
layout(location = 30) uniform mat4 cascade_world_to_clip[MAX_CASCADES];
layout(location = 34) uniform vec2 cascade_depth_range[MAX_CASCADES];  // view depth: start, end
layout(location = 38) uniform float cascade_texel_size[MAX_CASCADES];

float cascade_visibility(int cascade, vec3 position, vec3 normal) {
    if ((cascade_used_mask & (1 << cascade)) == 0) return 1.0;
    vec3 offset_position = position + normal * (shadow_normal_bias * cascade_texel_size[cascade]) -
                           shadow_light_direction * shadow_depth_bias;
    vec4 clip = cascade_world_to_clip[cascade] * vec4(offset_position, 1.0);
    vec3 coords = clip.xyz * 0.5 + 0.5;
    if (any(lessThan(coords.xy, vec2(0.0))) || any(greaterThan(coords.xy, vec2(1.0)))) return 1.0;
    // One bilinear comparison: 2x2 percentage-closer filtering. At the default resolution a
    // texel is smaller than a pixel at this distance, and wider kernels cost much more here.
    return texture(shadow_map, vec4(coords.xy, float(cascade), coords.z));
}

// Cascades overlap in a band at the end of each slice; there the two results are blended.
float directional_shadow(vec3 position, vec3 normal, float view_depth) {
    if (cascade_count == 0) return 1.0;
    for (int i = 0; i < cascade_count; ++i) {
        if (view_depth > cascade_depth_range[i].y) continue;
        float visibility = cascade_visibility(i, position, normal);
        if (i + 1 < cascade_count && view_depth > cascade_depth_range[i + 1].x) {
            float t = (view_depth - cascade_depth_range[i + 1].x) /
                      (cascade_depth_range[i].y - cascade_depth_range[i + 1].x);
            visibility = mix(visibility, cascade_visibility(i + 1, position, normal), t);
        }
        return visibility;
    }
    return 1.0;
}
