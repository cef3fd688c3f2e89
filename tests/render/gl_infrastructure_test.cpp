/*
 * Checks the GL helpers that the render tests rely on. A fullscreen-triangle copy shader must
 * reproduce a float texture exactly. build_program must report its failures with the file names,
 * the source lines involved and the driver's log. Each test runs inside GlTest, so any GL error
 * raised during it also fails the test.
 */
#include "gl_image.h"
#include "gl_test_context.h"

#include "render/gl/fullscreen_triangle.h"
#include "render/gl/shader.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::GlTest;

class GlInfrastructureTest : public GlTest {};

TEST_F(GlInfrastructureTest, CopyPassReproducesItsSourceTexelForTexel) {
    constexpr int width = 16;
    constexpr int height = 8;
    std::vector<glm::vec4> texels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) texels.push_back({float(x) / 4.0f, float(y) * 2.0f, -1.0f, 0.5f});

    gl::Texture source = gl::create_texture(GL_TEXTURE_2D);
    glTextureStorage2D(source.id(), 1, GL_RGBA32F, width, height);
    glTextureSubImage2D(source.id(), 0, 0, 0, width, height, GL_RGBA, GL_FLOAT, texels.data());
    gl::Texture target = gl::create_texture(GL_TEXTURE_2D);
    glTextureStorage2D(target.id(), 1, GL_RGBA32F, width, height);
    gl::Framebuffer framebuffer = gl::create_framebuffer();
    glNamedFramebufferTexture(framebuffer.id(), GL_COLOR_ATTACHMENT0, target.id(), 0);

    gl::ProgramBuild copy = gl::build_program({{GL_VERTEX_SHADER, {"fullscreen_triangle.vert.glsl"}},
                                               {GL_FRAGMENT_SHADER, {"copy.frag.glsl"}}});
    ASSERT_TRUE(copy) << copy.error;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    glViewport(0, 0, width, height);
    glUseProgram(copy.program.id());
    glBindTextureUnit(0, source.id());
    gl::FullscreenTriangle().draw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const test::FloatImage result = test::read_texture_float(target.id(), width, height);
    // The comparison is exact, with no tolerance: each target texel must equal its source texel
    // unchanged.
    EXPECT_EQ(result.pixels, texels);
}

TEST_F(GlInfrastructureTest, BuildFailuresNameTheFilesAndCarryTheDriverLog) {
    const gl::ProgramBuild missing = gl::build_program({{GL_FRAGMENT_SHADER, {"no_such_file.frag.glsl"}}});
    EXPECT_FALSE(missing);
    // A file that cannot be found must be named in the error.
    EXPECT_NE(missing.error.find("no_such_file.frag.glsl"), std::string::npos) << missing.error;

    // Joining a file to itself redeclares everything in it.
    const gl::ProgramBuild broken = gl::build_program(
        {{GL_VERTEX_SHADER, {"fullscreen_triangle.vert.glsl", "fullscreen_triangle.vert.glsl"}},
         {GL_FRAGMENT_SHADER, {"copy.frag.glsl"}}});
    EXPECT_FALSE(broken);
    // The error maps the failing region of the joined source back to the file it came from and to
    // its line range.
    EXPECT_NE(broken.error.find("fullscreen_triangle.vert.glsl (lines 10-18)"), std::string::npos)
        << broken.error;
    const std::size_t log_start = broken.error.find("failed to compile:\n");
    ASSERT_NE(log_start, std::string::npos) << broken.error;
    // The marker is 19 characters long, so this requires at least two characters of driver log
    // after it.
    EXPECT_GT(broken.error.size(), log_start + 20) << "the driver's log follows";
}

}  // namespace
}  // namespace engine
