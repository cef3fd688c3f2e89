// Closeness of the baked display transform to the reference table, as 100 x OKLab distance at the
// reference's own lattice points, and the cost of the bake.
//
//     tonemap_closeness [--reference=PATH] [benchmark options]
//
// PATH defaults to $TONEMAP_REFERENCE_LUT, else to the reference beside the repository.

#include "oklab.h"
#include "render/tonemap_lut.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int size = tonemap_lut_size;
// One entry per lattice point of the size-cubed table; load_reference expects exactly this many
// 4-byte texels after the header.
constexpr std::size_t entry_count = static_cast<std::size_t>(size) * size * size;
constexpr std::size_t dds_header_bytes = 148;  // magic, DDS_HEADER, DDS_HEADER_DXT10
constexpr std::uint32_t dxgi_format_rgb9e5 = 67;
constexpr std::uint32_t resource_dimension_3d = 4;

// Little-endian: bytes 01 02 00 00 give 0x0201 = 513. It has no bounds check; load_reference
// checks the file size before any read.
std::uint32_t read_u32(const std::vector<unsigned char>& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// Shared-exponent texel: three 9-bit mantissas, then a 5-bit exponent biased by 15.
glm::vec3 decode_rgb9e5(std::uint32_t texel) {
    // Subtracting the bias and the 9 mantissa bits turns each 9-bit mantissa into a fraction:
    // exponent field 15 with mantissa 256 gives 256 x 2^-9 = 0.5.
    const int exponent = static_cast<int>(texel >> 27) - 15 - 9;
    return {std::ldexp(static_cast<float>(texel & 511u), exponent),
            std::ldexp(static_cast<float>((texel >> 9) & 511u), exponent),
            std::ldexp(static_cast<float>((texel >> 18) & 511u), exponent)};
}

// The reference table, or an empty optional after printing why it cannot be used.
std::optional<std::vector<glm::vec3>> load_reference(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "tonemap_closeness: cannot open the reference table '%s'\n", path.c_str());
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Prints the reason and yields an empty result, so each check below is one line.
    const auto fail = [&](const char* why) {
        std::fprintf(stderr, "tonemap_closeness: '%s' is not a %d^3 RGB9E5 volume: %s\n", path.c_str(), size, why);
        return std::nullopt;
    };
    // The size check comes first, so every fixed offset read below lies inside the file.
    if (bytes.size() != dds_header_bytes + 4 * entry_count) return fail("wrong file size");
    if (std::memcmp(bytes.data(), "DDS ", 4) != 0) return fail("no DDS magic");
    if (std::memcmp(bytes.data() + 84, "DX10", 4) != 0) return fail("no DX10 header");
    if (read_u32(bytes, 128) != dxgi_format_rgb9e5) return fail("pixel format is not RGB9E5");
    if (read_u32(bytes, 132) != resource_dimension_3d) return fail("not a 3D texture");
    // Offsets 16, 12 and 24 are the DDS header's width, height and depth; all three must equal
    // size.
    if (read_u32(bytes, 16) != size || read_u32(bytes, 12) != size || read_u32(bytes, 24) != size)
        return fail("wrong dimensions");

    std::vector<glm::vec3> table(entry_count);
    // File order is kept, so red varies fastest: the entry is r + size x (g + size x b), the index
    // that measure uses.
    for (std::size_t i = 0; i < entry_count; ++i) table[i] = decode_rgb9e5(read_u32(bytes, dds_header_bytes + 4 * i));
    return table;
}

// The 8-bit sRGB code of a linear value: 1.0 gives 255, anything above 1 clamps to 255, and values
// at or below 0.0031308 use the linear segment.
float srgb_code(float linear) {
    const float encoded = linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return std::round(std::clamp(encoded, 0.0f, 1.0f) * 255.0f);
}

struct Closeness {
    double mean = 0;
    double p95 = 0;
    double max = 0;
    double max_code_difference = 0;  // of 8-bit sRGB, any channel
};

// Over the lattice points whose stimulus channels all have an index <= last_index (the unbounded plane,
// index 47, is left out: it holds each transform's own limit).
Closeness measure(const std::vector<glm::vec3>& ours, const std::vector<glm::vec3>& reference, int last_index) {
    std::vector<double> differences;
    Closeness c;
    for (int b = 0; b <= last_index; ++b)
        for (int g = 0; g <= last_index; ++g)
            for (int r = 0; r <= last_index; ++r) {
                const std::size_t i = static_cast<std::size_t>(r + size * (g + size * b));
                differences.push_back(oklab_difference_x100(ours[i], reference[i]));
                for (int k = 0; k < 3; ++k)
                    c.max_code_difference = std::max(
                        c.max_code_difference, static_cast<double>(std::fabs(srgb_code(ours[i][k]) - srgb_code(reference[i][k]))));
            }
    std::sort(differences.begin(), differences.end());
    double sum = 0;
    for (const double d : differences) sum += d;
    c.mean = sum / static_cast<double>(differences.size());
    // Linear between the two nearest ranks.
    const double rank = 0.95 * static_cast<double>(differences.size() - 1);
    const auto lower = static_cast<std::size_t>(rank);
    // Clamped so that a rank landing on the last element does not read past the end.
    const std::size_t upper = std::min(lower + 1, differences.size() - 1);
    c.p95 = differences[lower] + (rank - static_cast<double>(lower)) * (differences[upper] - differences[lower]);
    c.max = differences.back();
    return c;
}

// Lattice index of the largest stimulus at most `limit`: e = i / 47 <= limit / (limit + 1).
int last_index_up_to(double limit) {
    // For limit 1: 1 / 2 x 47 = 23.5, which gives index 23; for limit 4: 0.8 x 47 = 37.6, which
    // gives index 37. The 1e-9 keeps a product that should be a whole number from falling one
    // index short through rounding.
    return static_cast<int>(std::floor(limit / (limit + 1.0) * (size - 1) + 1e-9));
}

std::string reference_path;
// Set by main before the benchmarks run; it stays empty when the table cannot be loaded, and
// ClosenessToReference then reports an error.
std::optional<std::vector<glm::vec3>> reference;

void report(benchmark::State& state, const char* name, const Closeness& c) {
    const std::string prefix = name;
    state.counters[prefix + "_mean"] = c.mean;
    state.counters[prefix + "_p95"] = c.p95;
    state.counters[prefix + "_max"] = c.max;
    state.counters[prefix + "_max_8bit"] = c.max_code_difference;
    std::printf("  %-22s mean %5.2f  p95 %5.2f  max %5.2f  (max 8-bit sRGB difference %3.0f)\n", name, c.mean, c.p95,
                c.max, c.max_code_difference);
}

void ClosenessToReference(benchmark::State& state) {
    if (!reference) {
        state.SkipWithError("no reference table (see stderr)");
        return;
    }
    // Baked once, outside the loop: this benchmark reports closeness, not time.
    const std::vector<glm::vec3> ours = bake_tonemap_lut();
    struct Subset {
        const char* name;
        int last_index;
    };
    // size - 2 stops one short of the last index, which leaves out the unbounded plane; the other
    // two subsets keep only the points whose channels are all at most 4, or all at most 1.
    const Subset subsets[] = {{"all", size - 2}, {"max_channel_le_4", last_index_up_to(4.0)},
                              {"max_channel_le_1", last_index_up_to(1.0)}};
    std::printf("100 x OKLab distance to %s:\n", reference_path.c_str());
    for (auto _ : state) {
        for (const Subset& subset : subsets) report(state, subset.name, measure(ours, *reference, subset.last_index));
    }
}
// One iteration, so the table of results is printed once.
BENCHMARK(ClosenessToReference)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bake runs at start-up: its share of a 50 ms budget.
void BakeTonemapLut(benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(bake_tonemap_lut());
    // The loop's whole time divided by the iteration count; e.g. 5 ms per bake gives share_of_50ms
    // = 0.1.
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    const double per_bake = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_bake"] = per_bake;
    state.counters["share_of_50ms"] = per_bake / 50.0;
}
BENCHMARK(BakeTonemapLut)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const char* from_environment = std::getenv("TONEMAP_REFERENCE_LUT");
    // The environment variable overrides the built-in path, and --reference= overrides both.
    reference_path = from_environment ? from_environment : DEFAULT_REFERENCE_LUT;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        // 12 is the length of "--reference="; all other arguments, argv[0] included, pass on to
        // benchmark::Initialize.
        if (std::strncmp(argv[i], "--reference=", 12) == 0)
            reference_path = argv[i] + 12;
        else
            rest.push_back(argv[i]);
    }
    int rest_count = static_cast<int>(rest.size());
    benchmark::Initialize(&rest_count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(rest_count, rest.data())) return 2;
    // Loaded after the arguments are checked, so an unknown flag exits with 2 before the file is
    // read; a failed load still lets the bake benchmark run.
    reference = load_reference(reference_path);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Exits with 1 when the reference could not be loaded, even though the benchmarks ran.
    return reference ? 0 : 1;
}
