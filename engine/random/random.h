#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <ranges>
#include <span>
#include <type_traits>

namespace engine {

// A pseudo-random generator. Every draw is exactly uniform over its range (rejection sampling,
// no modulo bias).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : engine_(seed) {}

    // A uniform integer in [low, high]; low <= high.
    int range_inclusive(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    // A uniform index in [0, n); n > 0.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_); }
    // True with probability exactly 1/k; k > 0.
    bool one_in(std::size_t k) { return below(k) == 0; }

    // A uniform element of a list, or nullptr when it is empty.
    template <class T>
    T* choose(std::span<T> items) {
        return items.empty() ? nullptr : &items[below(items.size())];
    }

    // A uniform element of a sequence in one pass: the k-th element replaces the pick with
    // probability 1/k. Every element is visited, so a filtering view runs its filter on all of
    // them. Returns nullptr for an empty sequence.
    template <std::ranges::input_range R>
        requires std::is_lvalue_reference_v<std::ranges::range_reference_t<R>>
    auto choose_from(R&& sequence) -> std::remove_reference_t<std::ranges::range_reference_t<R>>* {
        std::remove_reference_t<std::ranges::range_reference_t<R>>* pick = nullptr;
        std::size_t seen = 0;
        for (auto& element : sequence) {
            if (one_in(++seen)) pick = &element;
        }
        return pick;
    }

private:
    std::mt19937_64 engine_;
};

// The calling thread's generator, seeded from the operating system on first use.
Rng& thread_rng();
// Replaces the calling thread's generator with a seeded one, so that a test can reproduce draws.
void seed_thread_rng(std::uint64_t seed);

}  // namespace engine
