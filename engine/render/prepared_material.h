#pragma once

#include "render/material.h"

#include <glm/vec3.hpp>

namespace engine {

// A standard material in the terms the shader uses.
struct PreparedMaterial {
    glm::vec3 diffuse_color{0.0f};  // linear, (1 - metallic) * base colour
    glm::vec3 f0{0.04f};            // reflectance at normal incidence
    float alpha = 0.25f;            // perceptual roughness squared
    glm::vec3 emissive{0.0f};       // linear radiance added after exposure; alpha ignored
};

PreparedMaterial prepare_material(const StandardMaterial& material);

}  // namespace engine
