#pragma once
// Vector2: two 32-bit floats for 2D positions, directions and sizes, passed by value. The view's
// y axis points down the screen. Arithmetic is component-wise; nothing here guards against NaN or
// a zero length (callers that may hold (0, 0) test for it before normalising).
#include <cmath>

namespace vel
{

struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2& o) const = default;
};

constexpr Vector2 operator*(float s, Vector2 v)
{
    return v * s;
}

constexpr Vector2 Vector2MulPerElem(Vector2 a, Vector2 b)
{
    return {a.x * b.x, a.y * b.y};
}

constexpr float Vector2Dot(Vector2 a, Vector2 b)
{
    return a.x * b.x + a.y * b.y;
}

constexpr float Vector2LengthSquared(Vector2 v)
{
    return v.x * v.x + v.y * v.y;
}

inline float Vector2Length(Vector2 v)
{
    return std::sqrt(Vector2LengthSquared(v));
}

// v divided by its length; (0, 0) gives NaN components.
inline Vector2 Vector2Normalize(Vector2 v)
{
    return v / Vector2Length(v);
}

// a + (b - a) * t; t is not clamped.
constexpr Vector2 Vector2Lerp(Vector2 a, Vector2 b, float t)
{
    return a + (b - a) * t;
}

}  // namespace vel
