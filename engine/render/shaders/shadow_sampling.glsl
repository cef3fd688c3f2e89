// Visibility of the directional light through its cascaded shadow maps. Every cascade shares
// the light's rotation; each adds its own scale and offset into map coordinates. Cascade data
// is picked with constant indices: a per-pixel index into uniform arrays costs a gather per
// pixel on a software rasteriser.
const int MAX_CASCADES = 4;

layout(binding = 0) uniform sampler2DArrayShadow shadow_map;
layout(location = 21) uniform int cascade_count;  // 0: the light casts no shadows
layout(location = 22) uniform int cascade_used_mask;
layout(location = 23) uniform float shadow_depth_bias;   // world units towards the light
layout(location = 24) uniform float shadow_normal_bias;  // texels along the normal
layout(location = 25) uniform vec3 shadow_light_direction;
layout(location = 26) uniform mat4 light_from_world;
layout(location = 30) uniform vec3 cascade_scale[MAX_CASCADES];   // light space to map coordinates
layout(location = 34) uniform vec3 cascade_offset[MAX_CASCADES];
layout(location = 38) uniform vec2 cascade_depth_range[MAX_CASCADES];  // view depth: start, end
layout(location = 42) uniform float cascade_texel_size[MAX_CASCADES];

vec3 pick(vec3 values[MAX_CASCADES], int i) {
    return i == 0 ? values[0] : i == 1 ? values[1] : i == 2 ? values[2] : values[3];
}

float pick(float values[MAX_CASCADES], int i) {
    return i == 0 ? values[0] : i == 1 ? values[1] : i == 2 ? values[2] : values[3];
}

// One bilinear comparison: 2x2 percentage-closer filtering. At the default resolution a texel
// is smaller than a pixel at this scene's distances, and wider kernels cost much more here.
float cascade_visibility(int cascade, vec3 position, vec3 normal) {
    vec3 offset_position = position + normal * (shadow_normal_bias * pick(cascade_texel_size, cascade)) -
                           shadow_light_direction * shadow_depth_bias;
    vec3 light_space = (light_from_world * vec4(offset_position, 1.0)).xyz;
    vec3 coords = light_space * pick(cascade_scale, cascade) + pick(cascade_offset, cascade);
    bool outside = any(lessThan(coords.xy, vec2(0.0))) || any(greaterThan(coords.xy, vec2(1.0))) ||
                   ((cascade_used_mask >> cascade) & 1) == 0;
    float visibility = texture(shadow_map, vec4(coords.xy, float(cascade), coords.z));
    return outside ? 1.0 : visibility;
}

// Cascades overlap in a band at the end of each slice; there the two results are blended.
float directional_shadow(vec3 position, vec3 normal, float view_depth) {
    if (cascade_count == 0) return 1.0;
    int cascade = 0;
    for (int k = 0; k < MAX_CASCADES - 1; ++k) {
        cascade += (k + 1 < cascade_count && view_depth > cascade_depth_range[k].y) ? 1 : 0;
    }
    float far_end = cascade == 0 ? cascade_depth_range[0].y : cascade == 1 ? cascade_depth_range[1].y
                  : cascade == 2 ? cascade_depth_range[2].y : cascade_depth_range[3].y;
    if (view_depth > far_end) return 1.0;
    float visibility = cascade_visibility(cascade, position, normal);
    int next = min(cascade + 1, MAX_CASCADES - 1);
    float band_start = next == 1 ? cascade_depth_range[1].x : next == 2 ? cascade_depth_range[2].x
                     : cascade_depth_range[3].x;
    if (cascade + 1 < cascade_count && view_depth > band_start) {
        float t = (view_depth - band_start) / (far_end - band_start);
        visibility = mix(visibility, cascade_visibility(next, position, normal), t);
    }
    return visibility;
}
