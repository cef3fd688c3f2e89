/*
 * Implements Duration's checked arithmetic and float conversions; any result outside the range
 * ends the program through fatal_error instead of wrapping. from_secs_f32 reads the float's sign,
 * exponent and fraction directly, so the nanosecond count is rounded only once.
 */
#include "time/duration.h"

#include "core/fatal.h"

#include <bit>
#include <limits>

namespace engine {

namespace {
constexpr std::uint64_t max_nanos = std::numeric_limits<std::uint64_t>::max();

[[noreturn]] void too_big_or_nan() {
    fatal_error("cannot convert float seconds to Duration: value is either too big or NaN");
}

// value / 2^shift rounded to nearest, ties to even.
std::uint64_t shift_right_rounded(std::uint64_t value, unsigned shift) {
    if (shift >= 64) return 0;  // value < 2^55, so the quotient is below one half
    const std::uint64_t quotient = value >> shift;
    const std::uint64_t remainder = value & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // Callers pass shift >= 1, so half is defined; e.g. value 7, shift 1: quotient 3, remainder 1
    // equals half and 3 is odd, giving 4, while value 5 gives 2.
    const bool round_up = remainder > half || (remainder == half && (quotient & 1) != 0);
    return quotient + (round_up ? 1 : 0);
}
}  // namespace

Duration Duration::from_secs_f32(float secs) {
    const auto bits = std::bit_cast<std::uint32_t>(secs);
    const bool negative = (bits >> 31) != 0;
    const auto biased_exponent = static_cast<int>((bits >> 23) & 0xff);
    const std::uint32_t fraction = bits & 0x7fffff;

    // An all-ones exponent means infinity or NaN; only negative infinity gets the negative
    // message.
    if (biased_exponent == 0xff) {
        if (fraction == 0 && negative) fatal_error("cannot convert float seconds to Duration: value is negative");
        too_big_or_nan();
    }
    if (biased_exponent == 0 && fraction == 0) return Duration();  // +0 and -0
    if (negative) fatal_error("cannot convert float seconds to Duration: value is negative");

    // secs = mantissa * 2^exponent exactly; the product with 10^9 fits in 64 bits (< 2^54).
    const std::uint64_t mantissa = biased_exponent == 0 ? fraction : (fraction | 0x800000u);
    // Subnormals use exponent 1 without the implicit bit; e.g. 1.0f has biased exponent 127,
    // mantissa 2^23 and exponent -23, so 10^9 * 2^23 >> 23 gives 10^9 nanoseconds.
    const int exponent = (biased_exponent == 0 ? 1 : biased_exponent) - 127 - 23;
    const std::uint64_t scaled = mantissa * nanos_per_sec;
    if (exponent >= 0) {
        // Rejects a left shift that would push set bits past 64 bits.
        if (exponent >= 64 || scaled > (max_nanos >> exponent)) too_big_or_nan();
        return Duration(scaled << exponent);
    }
    return Duration(shift_right_rounded(scaled, static_cast<unsigned>(-exponent)));
}

float Duration::as_secs_f32() const {
    return static_cast<float>(nanos_ / nanos_per_sec) +
           static_cast<float>(nanos_ % nanos_per_sec) / static_cast<float>(nanos_per_sec);
}

Duration Duration::operator+(Duration other) const {
    // Checked before adding, since unsigned addition would silently wrap.
    if (other.nanos_ > max_nanos - nanos_) fatal_error("duration overflow");
    return Duration(nanos_ + other.nanos_);
}

Duration Duration::operator-(Duration other) const {
    if (other.nanos_ > nanos_) fatal_error("duration underflow");
    return Duration(nanos_ - other.nanos_);
}

Duration Duration::operator%(Duration other) const {
    if (other.nanos_ == 0) fatal_error("duration remainder by zero");
    return Duration(nanos_ % other.nanos_);
}

}  // namespace engine
