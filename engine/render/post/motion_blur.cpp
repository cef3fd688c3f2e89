/*
 * Blurs an HDR image along per-pixel motion in three draws. Two full-screen draws of one reduction
 * program shrink the velocity texture, first along x into a target one tile wide per tile and full
 * height, then along y into one texel per tile. A third draw puts one instanced quad per tile
 * through the gather program. The blurred target first receives a copy of the source colour, so
 * pixels the gather leaves alone keep it. Targets are rebuilt only when the size changes, and the
 * returned texture is overwritten by the next run.
 */
#include "render/post/motion_blur.h"

namespace engine {

MotionBlurPass::MotionBlurPass(const PostResources& resources)
    : resources_(resources),
      tile_max_(build_post_program({"post_motion_tile_max.frag.glsl"})),
      gather_(build_post_program("post_motion_tiles.vert.glsl", {"post_noise.glsl", "post_motion_blur.frag.glsl"})),
      tile_quads_(gl::create_vertex_array()) {
    // The half-length limit is passed in pixels and equals the tile edge, 20, to both programs.
    const auto max_half = static_cast<float>(tile_size);
    glProgramUniform1i(tile_max_.id(), uniform_location(tile_max_, "u_tile_size"), tile_size);
    glProgramUniform1f(tile_max_.id(), uniform_location(tile_max_, "u_max_half_length"), max_half);
    glProgramUniform1i(gather_.id(), uniform_location(gather_, "u_tile_size"), tile_size);
    glProgramUniform1f(gather_.id(), uniform_location(gather_, "u_max_half_length"), max_half);
}

void MotionBlurPass::resize(glm::uvec2 size) {
    // blurred_ is made last, so its size stands for all three targets; a zero size on the first
    // call returns before anything is allocated.
    if (blurred_.size == size) return;
    // Rounds up so partial tiles at the edges get a texel: 1920x1080 gives 96x54 tiles, and 1921
    // wide gives 97.
    const glm::uvec2 tiles = (size + glm::uvec2(tile_size - 1)) / glm::uvec2(tile_size);
    // Only the x axis is reduced by the first draw, so this target keeps the full height.
    tile_rows_ = make_post_target(GL_RG16F, {tiles.x, size.y});
    tiles_ = make_post_target(GL_RG16F, tiles);
    blurred_ = make_post_target(GL_RGBA16F, size);
}

GLuint MotionBlurPass::run(const MotionBlurSource& source, const MotionBlur& settings) {
    resize(source.size);
    // Velocity is per frame in UV units; the shutter stays open for shutter_angle frames, and the
    // blur extends half of that to each side of the pixel.
    const glm::vec2 to_half_pixels = glm::vec2(source.size) * (settings.shutter_angle * 0.5f);

    glUseProgram(tile_max_.id());
    glBindSampler(0, resources_.nearest.id());
    // At 1920x1080 and shutter_angle 0.5 the factor is (480, 270), so a velocity of 0.01 UV in x
    // becomes a half-length of 4.8 pixels.
    glProgramUniform2f(tile_max_.id(), uniform_location(tile_max_, "u_to_half_pixels"), to_half_pixels.x,
                       to_half_pixels.y);
    // u_step (1, 0) makes the first draw reduce along rows.
    glProgramUniform2i(tile_max_.id(), uniform_location(tile_max_, "u_step"), 1, 0);
    bind_for_drawing(tile_rows_);
    glBindTextureUnit(0, source.velocity);
    resources_.triangle.draw();

    // The row results were already scaled to half-pixels by the first draw, so the second uses a
    // factor of one and reduces along columns.
    glProgramUniform2f(tile_max_.id(), uniform_location(tile_max_, "u_to_half_pixels"), 1.0f, 1.0f);
    glProgramUniform2i(tile_max_.id(), uniform_location(tile_max_, "u_step"), 0, 1);
    bind_for_drawing(tiles_);
    // Reads what the first draw wrote, so the two draws must stay in this order.
    glBindTextureUnit(0, tile_rows_.texture.id());
    resources_.triangle.draw();

    // The gather reads raw velocity too, so it needs the same scale as the first draw.
    glProgramUniform2f(gather_.id(), uniform_location(gather_, "u_to_half_pixels"), to_half_pixels.x,
                       to_half_pixels.y);
    glProgramUniform1i(gather_.id(), uniform_location(gather_, "u_samples"), static_cast<GLint>(settings.samples));
    glProgramUniform2f(gather_.id(), uniform_location(gather_, "u_near_far"), source.projection.near,
                       source.projection.far);
    glProgramUniform2f(gather_.id(), uniform_location(gather_, "u_image_size"), float(source.size.x),
                       float(source.size.y));
    bind_for_drawing(blurred_);
    // Units 0 to 3 hold colour, velocity, depth and the tile maxima, each fetched with the nearest
    // sampler.
    const GLuint textures[] = {source.color, source.velocity, source.depth, tiles_.texture.id()};
    const GLuint samplers[] = {resources_.nearest.id(), resources_.nearest.id(), resources_.nearest.id(),
                               resources_.nearest.id()};
    glBindTextures(0, 4, textures);
    glBindSamplers(0, 4, samplers);
    // Still pixels keep their colour: a plain copy of the image is far cheaper than a pass over it, and
    // the gather then covers only the tiles whose neighbourhood moves.
    glCopyImageSubData(source.color, GL_TEXTURE_2D, 0, 0, 0, 0, blurred_.texture.id(), GL_TEXTURE_2D, 0, 0, 0, 0,
                       static_cast<GLsizei>(source.size.x), static_cast<GLsizei>(source.size.y), 1);
    // The copy above needs blurred_ at the source's size and format, which resize guarantees
    // before it runs.
    glUseProgram(gather_.id());
    glBindVertexArray(tile_quads_.id());
    // Six vertices per instance and one instance per tile, 5184 at 1920x1080; no vertex buffer is
    // bound here.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(tiles_.size.x * tiles_.size.y));
    return blurred_.texture.id();
}

}  // namespace engine
