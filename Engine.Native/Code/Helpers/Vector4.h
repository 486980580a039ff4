#pragma once
// Vector4: four 32-bit floats x, y, z, w, a plain record for colours in float form and for the
// camera's four-component stepping. No SIMD; passed by value.

namespace vel
{

struct Vector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr bool operator==(const Vector4& o) const = default;
};

}  // namespace vel
