// Resolves the multisampled main pass. Colour samples are weighted by 1 / (1 + max channel) so
// that one very bright sample does not swamp an edge pixel; depth keeps the nearest sample and
// velocity that sample's value, since averaging motion across an edge invents motion. NaN,
// infinities and negative values are removed here, before any filter can spread them.
layout(binding = 0) uniform sampler2DMS color_samples;
layout(binding = 1) uniform sampler2DMS velocity_samples;
layout(binding = 2) uniform sampler2DMS depth_samples;
layout(location = 0) uniform int sample_count;

layout(location = 0) out vec4 out_color;
layout(location = 1) out vec2 out_velocity;
layout(location = 2) out float out_depth;

vec3 finite_non_negative(vec3 c) {
    bvec3 bad = bvec3(isnan(c.x) || isinf(c.x), isnan(c.y) || isinf(c.y), isnan(c.z) || isinf(c.z));
    return max(mix(c, vec3(0.0), bad), vec3(0.0));
}

void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec3 sum = vec3(0.0);
    float weight_sum = 0.0;
    float nearest = 2.0;
    int nearest_sample = 0;
    for (int s = 0; s < sample_count; ++s) {
        vec3 c = finite_non_negative(texelFetch(color_samples, pixel, s).rgb);
        float w = 1.0 / (1.0 + max(c.r, max(c.g, c.b)));
        sum += c * w;
        weight_sum += w;
        float d = texelFetch(depth_samples, pixel, s).r;
        if (d < nearest) {
            nearest = d;
            nearest_sample = s;
        }
    }
    out_color = vec4(sum / weight_sum, 1.0);
    vec2 v = texelFetch(velocity_samples, pixel, nearest_sample).rg;
    out_velocity = (isnan(v.x) || isinf(v.x) || isnan(v.y) || isinf(v.y)) ? vec2(0.0) : v;
    out_depth = nearest;
}
