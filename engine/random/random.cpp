/*
 * Keeps one generator per thread, made on first use from two random_device draws unless
 * seed_thread_rng replaced it earlier.
 */
#include "random/random.h"

#include <optional>

namespace engine {

namespace {
std::uint64_t os_seed() {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}

thread_local std::optional<Rng> generator;
}  // namespace

Rng& thread_rng() {
    if (!generator) generator.emplace(os_seed());
    return *generator;
}

void seed_thread_rng(std::uint64_t seed) { generator.emplace(seed); }

}  // namespace engine
