// Cost of each pass of the renderer at 1280x720 on the current OpenGL driver, in units of one
// full-screen copy pass (RGBA16F to RGBA16F, one texel per pixel) measured in the same run.
// Every timed region is bracketed by glFinish. BM_WholeFrame is the frame as the demo draws it.
//
//   build/release/bench/render_bench
//   LP_NUM_THREADS=2 build/release/bench/render_bench     (what a 2-core machine gets)
#include "headless_gl_context.h"

#include "render/gl/fullscreen_triangle.h"
#include "render/gl/renderer.h"
#include "render/gl/shader.h"
#include "render/scene_extractor.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <glm/ext/matrix_transform.hpp>
#include <vector>

namespace engine {
namespace {

constexpr glm::uvec2 frame_size{1280, 720};

// The demo's scene at one moment, with the demo camera's post settings: fifteen cubes, one of them
// halfway through a move, and the camera orbiting.
struct Fixture {
    // Made before any member that creates GL objects.
    struct Context {
        Context() { test::ensure_gl_test_context(); }
    } context;
    std::unique_ptr<gl::Renderer> renderer;
    RenderScene scene;
    gl::Texture output;
    gl::Framebuffer output_framebuffer;
    gl::Texture copy_source;
    gl::Texture copy_target;
    gl::Framebuffer copy_framebuffer;
    gl::Program copy;
    gl::FullscreenTriangle triangle;

    Fixture() {
        gl::RendererBuild build = gl::Renderer::create();
        if (!build.renderer) {
            std::fprintf(stderr, "error: %s\n", build.error.c_str());
            std::exit(1);
        }
        renderer = std::move(build.renderer);
        renderer->prepare_mesh(AssetId{1}, Mesh::cuboid(glm::vec3(0.5f)));
        StandardMaterial resting;
        resting.base_color = Color::srgb(0.75f, 0.8f, 1.0f);
        resting.perceptual_roughness = 0.7f;
        StandardMaterial moving = resting;
        moving.emissive = {1.5f, 1.5f, 1.5f, 1.0f};
        renderer->prepare_material(AssetId{1}, resting);
        renderer->prepare_material(AssetId{2}, moving);
        const glm::vec3 cells[] = {{1, 1, 1},  {0, 1, 1},  {1, 1, 0},  {-1, 1, 1}, {1, 1, -1},
                                   {0, 0, 0},  {1, 0, 1},  {-1, 0, 1}, {1, 0, -1}, {0, -1, 0},
                                   {1, -1, 1}, {0, -1, 1}, {-1, 0, 0}, {-1, -1, -1}};
        for (const glm::vec3 cell : cells) add(cell, cell, AssetId{1});
        add({-0.5f, 1.0f, -1.0f}, {-0.45f, 1.0f, -1.0f}, AssetId{2});

        scene.camera.transform = Transform::from_translation({5.0f, 5.0f, 5.0f});
        scene.camera.transform.look_at({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        scene.camera.exposure = exposure_from_ev100(9.7f);
        // The demo camera's post settings.
        scene.camera.bloom = Bloom{};
        scene.camera.deband_dither = DebandDither::Enabled;
        scene.camera.motion_blur = MotionBlur{2.5f, 3};
        scene.camera.chromatic_aberration = ChromaticAberration{};
        RenderCamera previous = scene.camera;
        previous.transform.translation = {5.1f, 5.0f, 4.9f};
        previous.transform.look_at({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        scene.camera.previous_view_projection =
            view_projection(previous, float(frame_size.x) / float(frame_size.y));
        RenderDirectionalLight light;
        light.direction = glm::normalize(glm::vec3(-1.0f, -2.0f, -3.0f));
        light.illuminance = 1000.0f;
        light.shadows_enabled = true;
        light.shadow_depth_bias = DirectionalLight{}.shadow_depth_bias;
        light.shadow_normal_bias = DirectionalLight{}.shadow_normal_bias;
        scene.light = light;

        output = gl::create_texture(GL_TEXTURE_2D);
        glTextureStorage2D(output.id(), 1, GL_RGBA8, frame_size.x, frame_size.y);
        output_framebuffer = gl::create_framebuffer();
        glNamedFramebufferTexture(output_framebuffer.id(), GL_COLOR_ATTACHMENT0, output.id(), 0);

        copy_source = gl::create_texture(GL_TEXTURE_2D);
        glTextureStorage2D(copy_source.id(), 1, GL_RGBA16F, frame_size.x, frame_size.y);
        copy_target = gl::create_texture(GL_TEXTURE_2D);
        glTextureStorage2D(copy_target.id(), 1, GL_RGBA16F, frame_size.x, frame_size.y);
        copy_framebuffer = gl::create_framebuffer();
        glNamedFramebufferTexture(copy_framebuffer.id(), GL_COLOR_ATTACHMENT0, copy_target.id(), 0);
        gl::ProgramBuild program = gl::build_program(
            {{GL_VERTEX_SHADER, {"fullscreen_triangle.vert.glsl"}}, {GL_FRAGMENT_SHADER, {"copy.frag.glsl"}}});
        copy = std::move(program.program);
        // One frame first, so that every pass finds the previous one's results.
        renderer->render(scene, target());
        glFinish();
    }

    void add(glm::vec3 now, glm::vec3 before, AssetId material) {
        RenderMesh mesh;
        mesh.mesh = AssetId{1};
        mesh.material = material;
        mesh.model = glm::translate(glm::mat4(1.0f), now);
        mesh.previous_model = glm::translate(glm::mat4(1.0f), before);
        scene.meshes.push_back(mesh);
    }
    gl::OutputTarget target() const { return {output_framebuffer.id(), frame_size}; }
    void copy_pass() {
        glBindFramebuffer(GL_FRAMEBUFFER, copy_framebuffer.id());
        glViewport(0, 0, frame_size.x, frame_size.y);
        glUseProgram(copy.id());
        glBindTextureUnit(0, copy_source.id());
        triangle.draw();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

double finished_seconds(const std::function<void()>& work) {
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    work();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times the work and, right after it, one copy pass; the median of their ratios
// holds even while the load of a shared machine comes and goes.
void time_gpu(benchmark::State& state, const std::function<void()>& work) {
    Fixture& f = fixture();
    std::vector<double> ratios;
    double copy_total = 0.0;
    for (auto _ : state) {
        const double seconds = finished_seconds(work);
        state.SetIterationTime(seconds);
        const double copy = finished_seconds([&f] { f.copy_pass(); });
        copy_total += copy;
        ratios.push_back(seconds / copy);
    }
    std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
    state.counters["copies"] = ratios[ratios.size() / 2];
    state.counters["copy_ms"] = 1000.0 * copy_total / static_cast<double>(state.iterations());
}

void BM_CopyPass(benchmark::State& state) {
    time_gpu(state, [] { fixture().copy_pass(); });
}
void BM_Pass(benchmark::State& state, gl::RenderPass pass) {
    time_gpu(state, [pass] { fixture().renderer->render_pass(pass, fixture().scene, fixture().target()); });
}
void BM_WholeFrame(benchmark::State& state) {
    time_gpu(state, [] { fixture().renderer->render(fixture().scene, fixture().target()); });
}

BENCHMARK(BM_CopyPass)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, shadows, gl::RenderPass::Shadows)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, velocity, gl::RenderPass::Velocity)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, main, gl::RenderPass::Main)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, resolve, gl::RenderPass::Resolve)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, final, gl::RenderPass::Final)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
