// The standard surface model: Lambert diffuse plus a GGX specular lobe with height-correlated
// Smith visibility and Schlick's Fresnel term. alpha is the perceptual roughness squared.
const float PI = 3.14159265358979;

float ggx_distribution(float n_dot_h, float alpha) {
    float a2 = alpha * alpha;
    float d = n_dot_h * n_dot_h * (a2 - 1.0) + 1.0;
    return a2 / (PI * d * d);
}

float smith_ggx_correlated_visibility(float n_dot_v, float n_dot_l, float alpha) {
    float a2 = alpha * alpha;
    float lambda_v = n_dot_l * sqrt(n_dot_v * n_dot_v * (1.0 - a2) + a2);
    float lambda_l = n_dot_v * sqrt(n_dot_l * n_dot_l * (1.0 - a2) + a2);
    return 0.5 / (lambda_v + lambda_l);
}

vec3 schlick_fresnel(vec3 f0, float v_dot_h) {
    float x = 1.0 - v_dot_h;
    float x2 = x * x;
    float f = x2 * x2 * x;
    return f0 + (vec3(1.0) - f0) * f;
}

// Reflected radiance per unit of irradiance arriving from l, times n.l.
vec3 standard_brdf_times_cosine(vec3 n, vec3 v, vec3 l, vec3 diffuse_color, vec3 f0, float alpha) {
    float n_dot_l = dot(n, l);
    if (n_dot_l <= 0.0) return vec3(0.0);
    float n_dot_v = max(dot(n, v), 1e-4);
    vec3 h = normalize(v + l);
    float n_dot_h = clamp(dot(n, h), 0.0, 1.0);
    float v_dot_h = clamp(dot(v, h), 0.0, 1.0);
    vec3 specular = ggx_distribution(n_dot_h, alpha) * smith_ggx_correlated_visibility(n_dot_v, n_dot_l, alpha) *
                    schlick_fresnel(f0, v_dot_h);
    return (diffuse_color / PI + specular) * n_dot_l;
}
