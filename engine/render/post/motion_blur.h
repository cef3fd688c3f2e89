#pragma once

#include "render/camera.h"
#include "render/post/post_pass.h"
#include "render/post_effects.h"

namespace engine {

struct MotionBlurSource {
    GLuint color = 0;     // RGBA16F
    GLuint velocity = 0;  // RG16F, current UV minus previous UV
    GLuint depth = 0;     // window depth of `projection`
    PerspectiveProjection projection;
    glm::uvec2 size{0};
};

// Blur along the screen motion of each pixel over the shutter time: the largest blur vector per tile,
// then per 3x3 tiles, then a jittered gather along it where that is not zero, an exact copy elsewhere.
// HDR in, HDR out.
class MotionBlurPass {
public:
    // Tiles are this many pixels square; no pixel blurs further than one tile each way, so the 3x3
    // neighbourhood always holds every motion that can reach a pixel.
    static constexpr int tile_size = 20;

    explicit MotionBlurPass(const PostResources& resources);

    // Returns the blurred image (RGBA16F of the source's size), owned by the pass until the next run.
    GLuint run(const MotionBlurSource& source, const MotionBlur& settings);

private:
    void resize(glm::uvec2 size);

    const PostResources& resources_;
    gl::Program tile_max_;
    gl::Program gather_;
    gl::VertexArray tile_quads_;
    PostTarget tile_rows_;
    PostTarget tiles_;
    PostTarget blurred_;
};

}  // namespace engine
