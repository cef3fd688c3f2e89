// Cost of each post-processing pass at 1280x720, in units of one full-screen copy pass (RGBA16F to
// RGBA16F, one bilinear tap) timed in the same run: each iteration draws and waits with glFinish.
//
//     post_chain_bench [benchmark options]      (LP_NUM_THREADS=2 approximates a 2-core machine)
//
// The scene: black, with fifteen glowing 90x90 squares moving 8 px per frame in different directions
// (about an eighth of the screen), as the demo's cubes do under the orbiting camera.

#include "headless_gl_context.h"
#include "post_test_images.h"
#include "render/gl/shader.h"
#include "render/post/bloom.h"
#include "render/post/final_pass.h"
#include "render/post/motion_blur.h"
#include "render/post/post_chain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace engine;

namespace {

// Inputs, outputs and every pass use this size; make_inputs divides the velocity by it, so 8 px
// across becomes 8 / 1280 = 0.00625.
constexpr int width = 1280;
constexpr int height = 720;
constexpr float near = 0.1f;
constexpr float far = 1000.0f;


struct Inputs {
    gl::Texture color;
    gl::Texture velocity;
    gl::Texture depth;
};

// Lays the squares out on a 5 x 3 grid: square 7 sits at x = 80 + 2 x 230 = 540, y = 90 + 1 x 200
// = 290. The last square ends at 1000 + 90 = 1090 across and 490 + 90 = 580 down, inside the
// frame. The depth background is filled with 1.
Inputs make_inputs() {
    test::SyntheticImage color(width, height);
    test::SyntheticImage velocity(width, height);
    test::SyntheticImage depth(width, height, glm::vec4(1.0f));
    for (int i = 0; i < 15; ++i) {
        const int x = 80 + (i % 5) * 230;
        const int y = 90 + (i / 5) * 200;
        const float angle = float(i) * 0.7f;
        // Every third square (i = 0, 3, 6, 9, 12) is bright at 1.5, with blue at 1.1 times that;
        // the other ten stay at 0.2.
        const float value = i % 3 == 0 ? 1.5f : 0.2f;
        color.fill_rect(x, y, 90, 90, glm::vec4(value, value, value * 1.1f, 1.0f));
        // Each square moves 8 px along its own angle, and the angles are 0.7 rad apart: square 2,
        // at 1.4 rad, moves about (1.36, 7.88) px.
        velocity.fill_rect(x, y, 90, 90,
                           glm::vec4(8.0f * std::cos(angle) / width, 8.0f * std::sin(angle) / height, 0.0f, 0.0f));
        depth.fill_rect(x, y, 90, 90, glm::vec4(test::window_depth(6.0f + float(i) * 0.1f, near, far)));
    }
    return {test::upload(GL_RGBA16F, color), test::upload(GL_RG16F, velocity),
            test::upload(GL_DEPTH_COMPONENT32F, depth)};
}

struct Fixture {
    // The comma operator makes the GL context before make_inputs uploads anything; inputs is the
    // first member, so every later member that creates GL objects also finds the context.
    Fixture() : inputs((test::ensure_gl_test_context(), make_inputs())) {}
    Inputs inputs;
    PostResources resources = make_post_resources();
    MotionBlurPass motion_blur{resources};
    BloomPass bloom{resources};
    FinalPass final_pass{resources};
    PostChain chain;
    PostTarget hdr_output = test::make_output(GL_RGBA16F, width, height);
    PostTarget display_output = test::make_output(GL_RGBA8, width, height);
    // A failed shader build throws out of the Fixture constructor, and with it out of the first
    // call to fixture().
    gl::Program copy = [] {
        gl::ProgramBuild build = gl::build_program({{GL_VERTEX_SHADER, {"fullscreen_triangle.vert.glsl"}},
                                                    {GL_FRAGMENT_SHADER, {"copy.frag.glsl"}}});
        if (!build) throw std::runtime_error(build.error);
        return std::move(build.program);
    }();
};

Fixture& fixture() {
    // Built on first use and then shared by every benchmark in the process, so all of them reuse
    // the same textures, targets and pass objects.
    static Fixture instance;
    return instance;
}

const MotionBlur demo_blur{2.5f, 3};

// The clock starts with no glFinish: measure ends its warm-up and every timed draw with glFinish,
// so the GPU is already idle when each timing starts.
double seconds_of(const std::function<void()>& draw) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The unit of every result: the colour input drawn through the linear sampler into the RGBA16F
// output with one full-screen triangle.
void draw_copy() {
    Fixture& f = fixture();
    bind_for_drawing(f.hdr_output);
    glUseProgram(f.copy.id());
    glBindTextureUnit(0, f.inputs.color.id());
    glBindSampler(0, f.resources.linear.id());
    f.resources.triangle.draw();
}

// Each iteration times a copy pass right before the measured one; the median of their ratios holds while
// the load of a shared machine comes and goes.
void measure(benchmark::State& state, const std::function<void()>& draw) {
    // An untimed first draw keeps the one-time costs of first use out of the ratios.
    draw();
    glFinish();
    std::vector<double> ratios;
    double copies = 0.0;
    for (auto _ : state) {
        const double copy = seconds_of(draw_copy);
        const double seconds = seconds_of(draw);
        copies += copy;
        ratios.push_back(seconds / copy);
        // Only the measured pass is reported as iteration time; the copy before it feeds the ratio
        // alone.
        state.SetIterationTime(seconds);
    }
    // Median by partial sort; with an even count it takes the upper middle, e.g. index 2 of 4
    // ratios.
    std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
    state.counters["copy_units"] = ratios[ratios.size() / 2];
    state.counters["copy_ms"] = copies / double(state.iterations()) * 1e3;
}

GLuint blurred() {
    Fixture& f = fixture();
    const PerspectiveProjection projection{0.785f, near, far};
    return f.motion_blur.run(
        {f.inputs.color.id(), f.inputs.velocity.id(), f.inputs.depth.id(), projection, {width, height}}, demo_blur);
}

void BM_CopyPass(benchmark::State& state) { measure(state, draw_copy); }

void BM_MotionBlur(benchmark::State& state) {
    measure(state, [] { blurred(); });
}

void BM_Bloom(benchmark::State& state) {
    Fixture& f = fixture();
    measure(state, [&] { f.bloom.run(f.inputs.color.id(), {width, height}, Bloom{}); });
}

void BM_FinalPass(benchmark::State& state) {
    Fixture& f = fixture();
    // Bloom runs once here, outside the timing, so the final pass is measured alone on its result.
    const BloomComposite bloom = f.bloom.run(f.inputs.color.id(), {width, height}, Bloom{});
    FinalSettings settings{ChromaticAberration{}, Tonemapping::TonyMcMapface, DebandDither::Enabled};
    // 1: without chromatic aberration, to show its share.
    if (state.range(0) == 1) settings.chromatic_aberration.reset();
    measure(state, [&] {
        f.final_pass.run({f.inputs.color.id(), {width, height}, bloom.image, bloom.scene_weight, bloom.bloom_weight},
                         settings, f.display_output.framebuffer.id(), {width, height});
    });
}

// Gives the chain the same textures and settings that the single-pass benchmarks use.
void BM_WholeChain(benchmark::State& state) {
    Fixture& f = fixture();
    PostInputs inputs;
    inputs.hdr_color = f.inputs.color.id();
    inputs.velocity = f.inputs.velocity.id();
    inputs.depth = f.inputs.depth.id();
    inputs.projection = {0.785f, near, far};
    inputs.size = {width, height};
    inputs.settings = {Bloom{}, demo_blur, ChromaticAberration{}, DebandDither::Enabled, Tonemapping::TonyMcMapface};
    inputs.output_framebuffer = f.display_output.framebuffer.id();
    inputs.output_size = {width, height};
    measure(state, [&] { f.chain.run(inputs); });
}

}  // namespace

BENCHMARK(BM_CopyPass)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MotionBlur)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Bloom)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
// DenseRange(0, 1) gives two runs: 0 with chromatic aberration and 1 without.
BENCHMARK(BM_FinalPass)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WholeChain)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
