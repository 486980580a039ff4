#pragma once
// Vector3: three 32-bit floats in a four-lane record (the fourth lane w is padding, kept at 0 by
// every reader), for 3D positions and the font kerning triples. Passed by value.

namespace vel
{

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    constexpr bool operator==(const Vector3& o) const = default;
};

}  // namespace vel
