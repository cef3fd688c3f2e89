#pragma once

#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace engine {

// The default display transform, baked into a cube of tonemap_lut_size^3 entries at start-up.
//
// Entry (i, j, k) sits at index i + 48 * (j + 48 * k): red index fastest, then green, then blue. It holds
// the transform of the exposed linear Rec.709 stimulus x = e / (1 - e), e = index / 47 per channel (the
// last plane, e = 1, holds the limit for unbounded input). Entries are LINEAR display-referred Rec.709 in
// [0, 1], not sRGB-encoded: the sRGB OETF comes after the lookup.
//
// How a shader samples it (upload as a 48^3 GL_TEXTURE_3D, width = red index, no flip; GL_LINEAR,
// GL_CLAMP_TO_EDGE on all three axes, mip level 0):
//     vec3 x = clamp(hdr, 0.0, 65504.0);          // no negative stimulus; infinity would give inf / inf
//     vec3 e = x / (x + 1.0);                     // [0, inf) -> [0, 1)
//     vec3 uvw = e * (47.0 / 48.0) + 0.5 / 48.0;  // [0, 1] -> first .. last texel centre
//     vec3 display_linear = texture(lut, uvw).rgb;
constexpr int tonemap_lut_size = 48;

// Bakes the table; takes a few milliseconds.
std::vector<glm::vec3> bake_tonemap_lut();

// Looks `hdr` up in `lut` (tonemap_lut_size^3 entries) exactly as the shader above does, trilinear
// between texel centres. Negative and NaN channels count as 0.
glm::vec3 sample_tonemap_lut(std::span<const glm::vec3> lut, glm::vec3 hdr);

}  // namespace engine
