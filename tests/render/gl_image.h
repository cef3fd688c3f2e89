#pragma once

#include <glad/gl.h>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

// Pixels read back from GL, rows bottom-up as GL stores them: at(0, 0) is the bottom-left pixel.
template <class Pixel>
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
using FloatImage = Image<glm::vec4>;
using Rgba8Image = Image<glm::u8vec4>;

// Level `level` of a 2D texture, converted to float RGBA.
FloatImage read_texture_float(GLuint texture, int width, int height, int level = 0);
// A depth texture, depth in the red channel.
FloatImage read_depth_texture(GLuint texture, int width, int height);
// Colour attachment 0 of a framebuffer (0 = default), as 8-bit RGBA.
Rgba8Image read_framebuffer_rgba8(GLuint framebuffer, int width, int height);

// Writes a PNG top-down. Float images are clamped to [0, 1] and sRGB-encoded for viewing.
void write_png(const std::string& path, const Rgba8Image& image);
void write_png(const std::string& path, const FloatImage& image);

// Where a failed image test leaves its actual image: <test binary dir>/failed_images/<name>.png.
std::string failed_image_path(const std::string& name);

}  // namespace engine::test
