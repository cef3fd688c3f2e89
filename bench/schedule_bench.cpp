// The cost of the framework's scheduling: one update-schedule run of a handful of systems over a
// few dozen entities, against the same work written as a plain loop over structs. Report the
// ratio, measured in one run: `build/release/bench/schedule_bench`.
#include "app/app.h"
#include "headless_plugins.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {
constexpr int entity_count = 48;

struct Position {
    float x = 0, y = 0, z = 0;
};
struct Velocity {
    float x = 1, y = 2, z = 3;
};
struct Glow {
    float value = 0;
};
struct Speed {
    float factor = 1.0f;
};

// Writes Position and reads Velocity and the Speed resource; the plain loop's first pass does the
// same arithmetic.
void integrate(Query<Position, const Velocity> q, Res<const Speed> speed) {
    for (auto [p, v] : q) {
        p.x += v.x * speed->factor;
        p.y += v.y * speed->factor;
        p.z += v.z * speed->factor;
    }
}
void glow(Query<const Position, Glow> q) {
    for (auto [p, g] : q) g.value = p.x * 0.5f;
}
// Shrinks the factor by 0.1% each update, to about 0.37 after a thousand updates.
void slow_down(Res<Speed> speed) { speed->factor *= 0.999f; }
void bounce(Query<Position> q) {
    for (Position& p : q) {
        // integrate runs before slow_down, so x after n updates is 1 + 0.999 + ... + 0.999^(n-1),
        // which stays below 1 / 0.001 = 1000 in exact arithmetic; this branch mostly costs just
        // its comparison.
        if (p.x > 1000.0f) p.x = 0.0f;
    }
}

// The same three components packed into one struct per entity, with no world or schedule around
// them.
struct Plain {
    Position position;
    Velocity velocity;
    Glow glow;
};

void BM_UpdateSchedule(benchmark::State& state) {
    App app;
    app.insert_resource(Speed{});
    for (int i = 0; i < entity_count; ++i) app.world().spawn(Position{}, Velocity{}, Glow{});
    app.add_system(Schedule::Update, integrate)
        .add_system(Schedule::Update, glow)
        .add_system(Schedule::Update, slow_down)
        .add_system(Schedule::Update, bounce);
    // A first, untimed update runs the Startup schedule, which App::update runs only in the first
    // frame, so the loop times steady frames.
    app.update();
    for (auto _ : state) {
        // Each iteration is one whole frame: First (with the AppExit queue's update), Update and
        // Last, each followed by a command flush.
        app.update();
        benchmark::ClobberMemory();
    }
}

void BM_PlainLoop(benchmark::State& state) {
    std::vector<Plain> items(entity_count);
    Speed speed;
    for (auto _ : state) {
        for (Plain& it : items) {
            it.position.x += it.velocity.x * speed.factor;
            it.position.y += it.velocity.y * speed.factor;
            it.position.z += it.velocity.z * speed.factor;
        }
        for (Plain& it : items) it.glow.value = it.position.x * 0.5f;
        speed.factor *= 0.999f;
        for (Plain& it : items) {
            if (it.position.x > 1000.0f) it.position.x = 0.0f;
        }
        // Keeps the compiler from dropping results that nothing reads.
        benchmark::DoNotOptimize(items.data());
        benchmark::ClobberMemory();
    }
}
}  // namespace

BENCHMARK(BM_UpdateSchedule);
BENCHMARK(BM_PlainLoop);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Both cases in one process, so the ratio survives a noisy machine.
    struct Reporter : benchmark::ConsoleReporter {
        double schedule_ns = 0, plain_ns = 0;
        // Keeps each case's adjusted CPU time, by name, as its runs are reported, then prints them
        // as usual.
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& run : runs) {
                if (run.benchmark_name() == "BM_UpdateSchedule") schedule_ns = run.GetAdjustedCPUTime();
                if (run.benchmark_name() == "BM_PlainLoop") plain_ns = run.GetAdjustedCPUTime();
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio is printed only when the plain loop ran, so filtering that case out prints
    // nothing.
    if (reporter.plain_ns > 0) std::printf("schedule / plain loop: %.1f\n", reporter.schedule_ns / reporter.plain_ns);
    benchmark::Shutdown();
}
