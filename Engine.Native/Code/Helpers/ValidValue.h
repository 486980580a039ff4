#pragma once
// Float checks shared by things and their parts: validity (finite: neither NaN nor infinite), the
// nearly-equal test, and the report an invalid value raises ("invalid value at %s:%d" with the
// expression "IsValid( <value> )"), after which the caller goes on with the value it has.
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Vector2.h"

#include <cmath>

namespace vel
{

inline bool IsValid(float value)
{
    return std::isfinite(value);
}

inline bool IsValid(Vector2 value)
{
    return IsValid(value.x) && IsValid(value.y);
}

// True when |a - b| is at most the float whose bit pattern is 8 (a denormal near 1.12e-44), or at
// most max(|a|, |b|) * relative.
bool NearlyEqual(float a, float b, float relative);

}  // namespace vel

#define VEL_ASSERT_VALID(value) \
    VEL_CHECK(::vel::IsValid(value), "IsValid( " #value " )", nullptr, "invalid value at %s:%d", __FILE__, __LINE__)
