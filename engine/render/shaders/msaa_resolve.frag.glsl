// Resolves the multisampled colour. Samples are weighted by 1 / (1 + max channel) so that one
// very bright sample does not swamp an edge pixel. NaN, infinities and negative values are
// removed here, before any filter can spread them. SAMPLES is defined by the program build, so
// that the loop unrolls.
layout(binding = 0) uniform sampler2DMS color_samples;

layout(location = 0) out vec4 out_color;

vec3 finite_non_negative(vec3 c) {
    bvec3 bad = bvec3(isnan(c.x) || isinf(c.x), isnan(c.y) || isinf(c.y), isnan(c.z) || isinf(c.z));
    return max(mix(c, vec3(0.0), bad), vec3(0.0));
}

void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec3 sum = vec3(0.0);
    float weight_sum = 0.0;
    for (int s = 0; s < SAMPLES; ++s) {
        vec3 c = finite_non_negative(texelFetch(color_samples, pixel, s).rgb);
        float w = 1.0 / (1.0 + max(c.r, max(c.g, c.b)));
        sum += c * w;
        weight_sum += w;
    }
    out_color = vec4(sum / weight_sum, 1.0);
}
