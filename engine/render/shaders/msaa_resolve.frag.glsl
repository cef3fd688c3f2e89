// Resolves the multisampled main pass. Colour samples are weighted by 1 / (1 + max channel) so
// that one very bright sample does not swamp an edge pixel; depth keeps the nearest sample and
// velocity that sample's value, since averaging motion across an edge invents motion. NaN,
// infinities and negative values are removed here, before any filter can spread them.
// Colour alpha 1 in every sample means one fragment (or the clear) wrote them all: depth and
// velocity are then read from one sample only, which keeps the pass cheap. SAMPLES is defined
// by the program build, so that the loops unroll.
layout(binding = 0) uniform sampler2DMS color_samples;
layout(binding = 1) uniform sampler2DMS velocity_samples;
layout(binding = 2) uniform sampler2DMS depth_samples;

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
    bool one_fragment = true;
    for (int s = 0; s < SAMPLES; ++s) {
        vec4 sample_color = texelFetch(color_samples, pixel, s);
        one_fragment = one_fragment && sample_color.a == 1.0;
        vec3 c = finite_non_negative(sample_color.rgb);
        float w = 1.0 / (1.0 + max(c.r, max(c.g, c.b)));
        sum += c * w;
        weight_sum += w;
    }
    out_color = vec4(sum / weight_sum, 1.0);
    // Inside a surface, or on the background, every sample holds the same depth and motion.
    int nearest_sample = 0;
    float nearest = texelFetch(depth_samples, pixel, 0).r;
    if (!one_fragment) {
        for (int s = 1; s < SAMPLES; ++s) {
            float d = texelFetch(depth_samples, pixel, s).r;
            if (d < nearest) {
                nearest = d;
                nearest_sample = s;
            }
        }
    }
    vec2 v = texelFetch(velocity_samples, pixel, nearest_sample).rg;
    out_velocity = (isnan(v.x) || isinf(v.x) || isnan(v.y) || isinf(v.y)) ? vec2(0.0) : v;
    out_depth = nearest;
}
