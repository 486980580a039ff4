/*
 * Turns float fractions into channel bytes and back, and builds new colours from old ones. LowByte
 * truncates and wraps for the With functions and the Vector4 constructor, while
 * ClampedFractionByte limits the fraction first for FromFloats. Sums and interpolation are limited
 * as integers by ClampByte instead. No function here changes its argument or keeps state between
 * calls.
 */
#include "Code/Helpers/Color.h"

#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/MathHelpers.h"

#include <algorithm>

namespace vel
{
namespace
{

// Channel shifts in the packed word, indexed by ColorChannel.
constexpr uint32_t kChannelShift[4] = {24, 0, 8, 16};

// Keeps only the low 8 bits of the truncated integer: 300 becomes 44 and -1 becomes 255.
uint8_t LowByte(float value)
{
    return static_cast<uint8_t>(TruncateToInt32(value));
}

uint8_t ClampedFractionByte(float fraction)
{
    // NaN fails both tests and counts as 0.
    const float clamped = fraction >= 0.0f ? std::min(fraction, 1.0f) : 0.0f;
    return static_cast<uint8_t>(TruncateToInt32(clamped * 255.0f));
}

Color WithChannelByte(Color colour, uint32_t shift, uint8_t value)
{
    return Color::FromPacked((colour.mPacked & ~(0xFFu << shift)) | (uint32_t{value} << shift));
}

uint8_t ChannelByte(Color colour, uint32_t shift)
{
    return static_cast<uint8_t>(colour.mPacked >> shift);
}

// Takes 64 bits so that a channel plus any int32 amount reaches the clamp without overflowing.
int32_t ClampByte(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, 255));
}

Color AddToColourChannels(Color colour, int64_t amount)
{
    return Color(static_cast<uint8_t>(ClampByte(colour.Red() + amount)),
                 static_cast<uint8_t>(ClampByte(colour.Green() + amount)),
                 static_cast<uint8_t>(ClampByte(colour.Blue() + amount)), colour.Alpha());
}

}  // namespace

Color::Color(const Vector4& rgba)
    : Color(LowByte(rgba.x * 255.0f), LowByte(rgba.y * 255.0f), LowByte(rgba.z * 255.0f), LowByte(rgba.w * 255.0f))
{
}

Color Color::FromFloats(float alpha, float blue, float green, float red)
{
    // The parameters run from alpha to red but the constructor takes red first, so the order is
    // reversed here.
    return Color(ClampedFractionByte(red), ClampedFractionByte(green), ClampedFractionByte(blue),
                 ClampedFractionByte(alpha));
}

Color Color::WithAlpha(Color colour, float fraction)
{
    return WithChannelByte(colour, 24, LowByte(255.0f * fraction));
}

Color Color::WithRed(Color colour, float fraction)
{
    return WithChannelByte(colour, 0, LowByte(255.0f * fraction));
}

Color Color::WithGreen(Color colour, float fraction)
{
    return WithChannelByte(colour, 8, LowByte(255.0f * fraction));
}

Color Color::WithBlue(Color colour, float fraction)
{
    return WithChannelByte(colour, 16, LowByte(255.0f * fraction));
}

Color Color::WithChannel(Color colour, float fraction, ColorChannel channel)
{
    const auto code = static_cast<uint8_t>(channel);
    // The enum can carry any uint8_t code and the shift table has four entries, so this check must
    // come before the lookup.
    if (code > static_cast<uint8_t>(ColorChannel::Blue))
        return colour;
    return WithChannelByte(colour, kChannelShift[code], LowByte(255.0f * fraction));
}

float Color::GetChannel(Color colour, ColorChannel channel)
{
    const auto code = static_cast<uint8_t>(channel);
    if (code > static_cast<uint8_t>(ColorChannel::Blue))
        return 1.0f;
    return static_cast<float>(ChannelByte(colour, kChannelShift[code])) / 255.0f;
}

Color Color::Brighten(Color colour, float fraction)
{
    return AddToColourChannels(colour, TruncateToInt32(255.0f * fraction));
}

Color Color::Darken(Color colour, float fraction)
{
    // Widened before negating, since the lowest int32 has no positive int32 counterpart. A
    // fraction of 0.5 subtracts 127, so a channel of 100 stops at 0.
    return AddToColourChannels(colour, -int64_t{TruncateToInt32(255.0f * fraction)});
}

Color Color::Multiply(Color a, Color b)
{
    // A factor of 255 leaves the other channel unchanged; 128 * 128 / 255 gives 64.
    return Color(static_cast<uint8_t>(a.Red() * b.Red() / 255), static_cast<uint8_t>(a.Green() * b.Green() / 255),
                 static_cast<uint8_t>(a.Blue() * b.Blue() / 255), static_cast<uint8_t>(a.Alpha() * b.Alpha() / 255));
}

Color Color::MultiplyAlpha(Color a, Color b)
{
    return WithAlphaByte(a, static_cast<uint8_t>(a.Alpha() * b.Alpha() / 255));
}

Color Color::Scaled(Color colour, float factor)
{
    const auto scale = [factor](uint8_t channel) {
        const float product = static_cast<float>(channel) * factor;
        // Limited before the cast, because converting an out-of-range float to uint8_t is
        // undefined; NaN fails both tests and gives 0.
        return static_cast<uint8_t>(product >= 255.0f ? 255.0f : (product > 0.0f ? product : 0.0f));
    };
    return Color(scale(colour.Red()), scale(colour.Green()), scale(colour.Blue()), scale(colour.Alpha()));
}

Color Color::MoveTowards(Color current, Color target, float step)
{
    auto channel = [step](uint8_t from, uint8_t to) {
        // The vel:: prefix is needed: inside this member the unqualified name would find
        // Color::MoveTowards.
        return vel::MoveTowards(static_cast<float>(from) / 255.0f, static_cast<float>(to) / 255.0f, step);
    };
    return FromFloats(channel(current.Alpha(), target.Alpha()), channel(current.Blue(), target.Blue()),
                      channel(current.Green(), target.Green()), channel(current.Red(), target.Red()));
}

Color LerpColorU32(Color a, Color b, float t)
{
    auto channel = [t](uint8_t from, uint8_t to) {
        const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
        // From 10 to 20 at t = 0.25 gives 12.5, truncated to 12; from 0 to 200 at t = 1.5 gives
        // 300, clamped to 255.
        return static_cast<uint8_t>(ClampByte(TruncateToInt32(value)));
    };
    return Color(channel(a.Red(), b.Red()), channel(a.Green(), b.Green()), channel(a.Blue(), b.Blue()),
                 channel(a.Alpha(), b.Alpha()));
}

}  // namespace vel
