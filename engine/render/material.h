#pragma once

#include "asset/handle.h"
#include "render/color.h"

namespace engine {

// The physically based material of the 3D renderer (metallic-roughness model).
struct StandardMaterial {
    Color base_color = Color::srgb(1.0f, 1.0f, 1.0f);
    // 0 (mirror-smooth) to 1 (rough); the renderer squares it.
    float perceptual_roughness = 0.5f;
    float metallic = 0.0f;
    // Specular reflectance at normal incidence of non-metals, remapped to 0.16 * r^2 (0.5 gives 4 %).
    float reflectance = 0.5f;
    // Light the surface gives off, added after exposure so that it looks equally bright under any
    // exposure. The alpha is not used by lighting.
    LinearRgba emissive = LinearRgba::black();
};

// The material an entity with a mesh is drawn with.
struct MeshMaterial3d {
    Handle<StandardMaterial> handle;
};

}  // namespace engine
