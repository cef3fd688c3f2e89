/*
 * Moves pixels between GL and memory for image tests. The readers copy a texture, a depth texture
 * or a framebuffer into Image structs that keep GL's bottom-up row order. write_png turns these
 * into PNG files written top-down, sRGB-encoding float images first, and failed_image_path says
 * where a failing test leaves its image.
 */
#include "gl_image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace engine::test {

FloatImage read_texture_float(GLuint texture, int width, int height, int level) {
    FloatImage image{width, height, std::vector<glm::vec4>(static_cast<std::size_t>(width * height))};
    // The byte size passed here lets GL refuse to write past the vector, which holds width*height
    // vec4s.
    glGetTextureImage(texture, level, GL_RGBA, GL_FLOAT, static_cast<GLsizei>(image.pixels.size() * sizeof(glm::vec4)),
                      image.pixels.data());
    return image;
}

FloatImage read_depth_texture(GLuint texture, int width, int height) {
    std::vector<float> depths(static_cast<std::size_t>(width * height));
    glGetTextureImage(texture, 0, GL_DEPTH_COMPONENT, GL_FLOAT, static_cast<GLsizei>(depths.size() * sizeof(float)),
                      depths.data());
    FloatImage image{width, height, {}};
    image.pixels.reserve(depths.size());
    // Depth goes into red, with green and blue 0 and alpha 1, so the float writer shows it as a
    // red image.
    for (const float d : depths) image.pixels.push_back({d, 0.0f, 0.0f, 1.0f});
    return image;
}

Rgba8Image read_framebuffer_rgba8(GLuint framebuffer, int width, int height) {
    Rgba8Image image{width, height, std::vector<glm::u8vec4>(static_cast<std::size_t>(width * height))};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Pack alignment 1 keeps the rows tightly packed, matching the vector's width*height layout.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // Restores the default read framebuffer so later reads are not aimed at this one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

void write_png(const std::string& path, const Rgba8Image& image) {
    // Creates any missing parent directories so a failing test can write into a fresh output tree.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here; the message is printed, and the cleanup below
    // still runs.
    if (setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "libpng failed writing %s\n", path.c_str());
    } else {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // GL rows run bottom-up, so writing from row height-1 down to 0 puts the top of the image
        // first in the PNG.
        for (int y = image.height - 1; y >= 0; --y) {
            png_write_row(png, reinterpret_cast<png_const_bytep>(&image.at(0, y)));
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void write_png(const std::string& path, const FloatImage& image) {
    const auto encode = [](float linear) {
        // Non-finite values become 1, so NaN and infinity show as full brightness rather than
        // going into the integer cast.
        const float c = std::clamp(std::isfinite(linear) ? linear : 1.0f, 0.0f, 1.0f);
        // Piecewise sRGB transfer: 0.5 gives 1.055*0.5^(1/2.4)-0.055 ≈ 0.735, and 0.735*255 ≈
        // 187.5 rounds to 188.
        const float srgb = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
        return static_cast<std::uint8_t>(std::lround(srgb * 255.0f));
    };
    Rgba8Image out{image.width, image.height, {}};
    out.pixels.reserve(image.pixels.size());
    // Alpha is written as 255 so the HDR alpha never makes the PNG transparent.
    for (const glm::vec4& p : image.pixels) out.pixels.push_back({encode(p.r), encode(p.g), encode(p.b), 255});
    write_png(path, out);
}

std::string failed_image_path(const std::string& name) {
    return std::string(GL_TEST_OUTPUT_DIR) + "/failed_images/" + name + ".png";
}

}  // namespace engine::test
