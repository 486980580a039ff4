#pragma once
// Float to integer truncation, and double to float narrowing, with a defined answer everywhere.
// Inside the target range a value is truncated toward zero, as a plain cast does. Outside it, and
// for NaN, the result is the "integer indefinite" value (the type's minimum) that the x86
// truncating conversion produces: the engine's conversions, display texts and rectangle helpers
// were always read with that answer, and a plain cast would leave it undefined.
#include <cstdint>
#include <limits>

namespace vel
{

constexpr int32_t kTruncationFailedInt32 = INT32_MIN;
constexpr int64_t kTruncationFailedInt64 = INT64_MIN;

// True when `value` truncated toward zero fits in a signed 32-bit integer (false for NaN).
constexpr bool FitsInt32(double value)
{
    return value > -2147483649.0 && value < 2147483648.0;
}

constexpr bool FitsInt64(double value)
{
    return value >= -9223372036854775808.0 && value < 9223372036854775808.0;
}

// Double to float as the hardware rounds it, with values that round beyond the float range
// becoming infinities (a plain cast leaves them undefined); NaN stays NaN.
constexpr float NarrowToFloat(double value)
{
    constexpr double kFloatOverflow = 0x1.ffffffp127;
    if (value >= kFloatOverflow)
        return std::numeric_limits<float>::infinity();
    if (value <= -kFloatOverflow)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

constexpr int32_t TruncateToInt32(double value)
{
    return FitsInt32(value) ? static_cast<int32_t>(value) : kTruncationFailedInt32;
}

constexpr int64_t TruncateToInt64(double value)
{
    return FitsInt64(value) ? static_cast<int64_t>(value) : kTruncationFailedInt64;
}

}  // namespace vel
