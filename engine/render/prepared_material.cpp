/*
 * Turns a StandardMaterial into shader terms: inputs are clamped to valid ranges and the linear
 * base colour is split between diffuse and specular by metallic.
 */
#include "render/prepared_material.h"

#include <algorithm>
#include <glm/common.hpp>

namespace engine {

PreparedMaterial prepare_material(const StandardMaterial& material) {
    const LinearRgba base = material.base_color.to_linear();
    const glm::vec3 base_color(base.red, base.green, base.blue);
    const float metallic = std::clamp(material.metallic, 0.0f, 1.0f);
    // Below ~0.089 the GGX lobe becomes too narrow for the half-float target.
    const float roughness = std::clamp(material.perceptual_roughness, 0.089f, 1.0f);
    const float reflectance = std::clamp(material.reflectance, 0.0f, 1.0f);
    PreparedMaterial prepared;
    prepared.diffuse_color = base_color * (1.0f - metallic);
    // A dielectric at reflectance 0.5 gets 0.16 * 0.25 = 0.04; at metallic 1 f0 is the base colour
    // itself.
    prepared.f0 = glm::vec3(0.16f * reflectance * reflectance * (1.0f - metallic)) + base_color * metallic;
    // The lowest roughness, 0.089, gives alpha of about 0.0079.
    prepared.alpha = roughness * roughness;
    // Negative emissive is clamped to zero.
    prepared.emissive = glm::max(glm::vec3(material.emissive.red, material.emissive.green, material.emissive.blue),
                                 glm::vec3(0.0f));
    return prepared;
}

}  // namespace engine
