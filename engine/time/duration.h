#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// A non-negative span of time with nanosecond resolution. Arithmetic that would leave the
// range (negative or past about 584 years) is a broken invariant.
class Duration {
public:
    constexpr Duration() = default;

    static constexpr Duration from_nanos(std::uint64_t nanos) { return Duration(nanos); }
    static constexpr Duration from_millis(std::uint64_t millis) { return Duration(millis * 1'000'000); }
    static constexpr Duration from_secs(std::uint64_t secs) { return Duration(secs * nanos_per_sec); }
    // The nearest whole number of nanoseconds, ties to even, computed exactly from the float's
    // bits. A negative value, NaN or a value too large ends the program.
    static Duration from_secs_f32(float secs);

    constexpr std::uint64_t as_nanos() const { return nanos_; }
    // Whole seconds and the nanosecond remainder are converted separately, so elapsed times keep
    // their sub-second part as long as a float can hold it.
    float as_secs_f32() const;

    constexpr bool is_zero() const { return nanos_ == 0; }
    friend constexpr auto operator<=>(Duration, Duration) = default;

    Duration operator+(Duration other) const;
    Duration operator-(Duration other) const;
    Duration& operator+=(Duration other) { return *this = *this + other; }
    // Remainder of the division by a non-zero duration.
    Duration operator%(Duration other) const;

    static constexpr std::uint64_t nanos_per_sec = 1'000'000'000;

private:
    constexpr explicit Duration(std::uint64_t nanos) : nanos_(nanos) {}
    std::uint64_t nanos_ = 0;
};

}  // namespace engine
