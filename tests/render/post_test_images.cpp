/*
 * Turns test images drawn on the CPU into single-level GL textures, maps camera distances to
 * window depth, and creates output targets for the post passes.
 */
#include "post_test_images.h"

namespace engine::test {

gl::Texture upload(GLenum format, const SyntheticImage& image) {
    gl::Texture texture = gl::create_texture(GL_TEXTURE_2D);
    glTextureStorage2D(texture.id(), 1, format, image.width, image.height);
    if (format == GL_DEPTH_COMPONENT32F) {
        std::vector<float> depths;
        // A depth upload takes one float per texel, so only red is copied out.
        for (const glm::vec4& texel : image.texels) depths.push_back(texel.r);
        glTextureSubImage2D(texture.id(), 0, 0, 0, image.width, image.height, GL_DEPTH_COMPONENT, GL_FLOAT,
                            depths.data());
    } else {
        glTextureSubImage2D(texture.id(), 0, 0, 0, image.width, image.height, GL_RGBA, GL_FLOAT,
                            image.texels.data());
    }
    return texture;
}

float window_depth(float distance, float near, float far) {
    // Computes the perspective NDC depth: a distance equal to near gives -1, and a distance equal
    // to far gives 1.
    const float ndc = (far + near - 2.0f * near * far / distance) / (far - near);
    // Maps NDC [-1, 1] to window depth [0, 1].
    return ndc * 0.5f + 0.5f;
}

PostTarget make_output(GLenum format, int width, int height) {
    return make_post_target(format, {static_cast<unsigned>(width), static_cast<unsigned>(height)});
}

}  // namespace engine::test
