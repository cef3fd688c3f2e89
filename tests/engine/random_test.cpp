#include "random/random.h"

#include <gtest/gtest.h>

#include <array>
#include <ranges>
#include <vector>

using engine::Rng;

// The statistical tests use fixed seeds, so they are deterministic; their bounds are wide
// enough (over 6 standard deviations) that any correct uniform generator passes with any seed.

TEST(Rng, RangeInclusiveHitsEveryValueUniformly) {
    Rng rng(1);
    std::array<int, 3> counts{};
    constexpr int draws = 30'000;
    for (int i = 0; i < draws; ++i) {
        const int v = rng.range_inclusive(-1, 1);
        ASSERT_GE(v, -1);
        ASSERT_LE(v, 1);
        ++counts[static_cast<std::size_t>(v + 1)];
    }
    for (const int c : counts) EXPECT_NEAR(c, draws / 3, 550);  // sd ~ 82
}

TEST(Rng, ChooseFromASequencePicksEachCandidateWithProbabilityOneOverN) {
    Rng rng(2);
    std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::array<int, 10> counts{};
    int filter_calls = 0;
    constexpr int draws = 20'000;
    for (int i = 0; i < draws; ++i) {
        // Only the even items are candidates; the filter still runs on all ten.
        auto evens = items | std::views::filter([&](int v) {
                         ++filter_calls;
                         return v % 2 == 0;
                     });
        const int* pick = rng.choose_from(evens);
        ASSERT_NE(pick, nullptr);
        ++counts[static_cast<std::size_t>(*pick)];
    }
    EXPECT_EQ(filter_calls, draws * 10);
    for (std::size_t v = 0; v < counts.size(); ++v) {
        if (v % 2 == 1) EXPECT_EQ(counts[v], 0);
        else EXPECT_NEAR(counts[v], draws / 5, 360);  // sd ~ 57
    }
}

TEST(Rng, EmptyChoicesGiveNothing) {
    Rng rng(3);
    std::vector<int> none;
    EXPECT_EQ(rng.choose_from(none), nullptr);
    EXPECT_EQ(rng.choose(std::span<int>(none)), nullptr);
    std::vector<int> one{7};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(*rng.choose_from(one), 7);
}

TEST(Rng, SeedingTheThreadGeneratorReproducesItsDraws) {
    engine::seed_thread_rng(42);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(engine::thread_rng().range_inclusive(0, 1000));
    engine::seed_thread_rng(42);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(engine::thread_rng().range_inclusive(0, 1000), first[static_cast<std::size_t>(i)]);
}
