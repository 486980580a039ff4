#pragma once
// Color: four 8-bit channels packed in one 32-bit word, passed by value. In memory the bytes are
// red, green, blue, alpha, so the word read as a little-endian integer is 0xAABBGGRR. Constants are
// written in code as 0xAARRGGBB and go through the 32-bit constructor, which moves them into
// memory order. A fraction is a float where 0 means channel value 0 and 1 means 255. The channel
// operations are value functions: they return a new colour.
#include "Code/Helpers/Vector4.h"

#include <cstdint>

namespace vel
{

enum class ColorChannel : uint8_t
{
    Alpha = 0,
    Red = 1,
    Green = 2,
    Blue = 3,
};

struct Color
{
    uint32_t mPacked = 0;  // 0xAABBGGRR

    constexpr Color() = default;
    // Reads argb as 0xAARRGGBB.
    constexpr explicit Color(uint32_t argb)
        : mPacked((argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16))
    {
    }
    constexpr Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : mPacked(uint32_t{red} | (uint32_t{green} << 8) | (uint32_t{blue} << 16) | (uint32_t{alpha} << 24))
    {
    }
    // x red, y green, z blue, w alpha: each times 255, truncated, low 8 bits kept. Not clamped.
    explicit Color(const Vector4& rgba);

    static constexpr Color FromPacked(uint32_t abgr)
    {
        Color c;
        c.mPacked = abgr;
        return c;
    }
    // Each fraction is clamped to [0, 1] (NaN counts as 0), times 255, truncated. Note the order.
    static Color FromFloats(float alpha, float blue, float green, float red);

    constexpr uint8_t Red() const { return static_cast<uint8_t>(mPacked); }
    constexpr uint8_t Green() const { return static_cast<uint8_t>(mPacked >> 8); }
    constexpr uint8_t Blue() const { return static_cast<uint8_t>(mPacked >> 16); }
    constexpr uint8_t Alpha() const { return static_cast<uint8_t>(mPacked >> 24); }
    // The colour written back as 0xAARRGGBB.
    constexpr uint32_t ToArgb() const { return Color(mPacked).mPacked; }
    constexpr bool operator==(const Color& o) const = default;

    static constexpr Color WithAlphaByte(Color colour, uint8_t alpha)
    {
        return FromPacked((colour.mPacked & 0x00FFFFFFu) | (uint32_t{alpha} << 24));
    }
    // The channel becomes the low 8 bits of truncated 255 * fraction: unclamped, 1.01 gives 1.
    static Color WithAlpha(Color colour, float fraction);
    static Color WithRed(Color colour, float fraction);
    static Color WithGreen(Color colour, float fraction);
    static Color WithBlue(Color colour, float fraction);
    // Any channel code outside ColorChannel returns the colour unchanged.
    static Color WithChannel(Color colour, float fraction, ColorChannel channel);
    // The channel / 255; a code outside ColorChannel gives 1.
    static float GetChannel(Color colour, ColorChannel channel);
    // Adds truncated 255 * fraction to red, green and blue, clamped to [0, 255]; alpha kept.
    static Color Brighten(Color colour, float fraction);
    static Color Darken(Color colour, float fraction);
    // Every channel, alpha included: a * b / 255, truncated.
    static Color Multiply(Color a, Color b);
    static Color MultiplyAlpha(Color a, Color b);
    // Every channel, alpha included, times factor, truncated; a product outside [0, 255] stops at
    // the nearer end.
    static Color Scaled(Color colour, float factor);
    // Steps every channel toward target by step (a fraction per call).
    static Color MoveTowards(Color current, Color target, float step);
};

// Per-channel a + (b - a) * t, alpha included, in float, truncated and clamped to [0, 255]; t is
// not clamped.
Color LerpColorU32(Color a, Color b, float t);

}  // namespace vel
