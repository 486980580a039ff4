#include "Code/Helpers/Color.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

struct Channels
{
    int red, green, blue, alpha;
};

void ExpectChannels(Color colour, Channels expected)
{
    EXPECT_EQ(colour.Red(), expected.red);
    EXPECT_EQ(colour.Green(), expected.green);
    EXPECT_EQ(colour.Blue(), expected.blue);
    EXPECT_EQ(colour.Alpha(), expected.alpha);
}

TEST(ColorTest, ArgbConstantsLandInMemoryOrder)
{
    const Color red(0xFFFF0000u);
    unsigned char bytes[4];
    std::memcpy(bytes, &red, sizeof bytes);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 255);
    EXPECT_EQ(red.mPacked, 0xFF0000FFu);
    EXPECT_EQ(red.ToArgb(), 0xFFFF0000u);
    static_assert(sizeof(Color) == 4);

    ExpectChannels(Color(0xFF00FF00u), {0, 255, 0, 255});
    ExpectChannels(Color(0xFF800080u), {0x80, 0, 0x80, 255});
    ExpectChannels(Color(0x11223344u), {0x22, 0x33, 0x44, 0x11});
    EXPECT_EQ(Color(0xFFFFFFFFu), Color(255, 255, 255, 255));
    EXPECT_EQ(Color(0xFF000000u), Color(0, 0, 0, 255));
}

TEST(ColorTest, FromFloatsClampsInAlphaBlueGreenRedOrder)
{
    ExpectChannels(Color::FromFloats(1.0f, 0.5f, -0.2f, 1.5f), {255, 0, 127, 255});
    ExpectChannels(Color::FromFloats(0.0f, 1.0f, 0.0f, 0.0f), {0, 0, 255, 0});
    ExpectChannels(Color::FromFloats(NAN, INFINITY, -INFINITY, 0.2f), {51, 0, 255, 0});
}

TEST(ColorTest, VectorConstructorDoesNotClamp)
{
    ExpectChannels(Color(Vector4{0.15f, 0.15f, 0.15f, 1.0f}), {38, 38, 38, 255});
    // 1.01 * 255 truncates to 257, whose low byte is 1; -0.01 * 255 truncates to -2, low byte 254.
    ExpectChannels(Color(Vector4{1.01f, -0.01f, 0.0f, 0.5f}), {1, 254, 0, 127});
    // Outside the integer range the truncation gives INT32_MIN, whose low byte is 0.
    ExpectChannels(Color(Vector4{1e10f, NAN, -1e10f, 1.0f}), {0, 0, 0, 255});
}

TEST(ColorTest, ChannelSettersKeepTheOtherChannels)
{
    const Color base(10, 20, 30, 40);
    ExpectChannels(Color::WithAlpha(base, 1.0f), {10, 20, 30, 255});
    ExpectChannels(Color::WithAlpha(base, 0.5f), {10, 20, 30, 127});
    ExpectChannels(Color::WithAlpha(base, 1.01f), {10, 20, 30, 1});
    ExpectChannels(Color::WithAlphaByte(base, 99), {10, 20, 30, 99});
    ExpectChannels(Color::WithRed(base, 1.0f), {255, 20, 30, 40});
    ExpectChannels(Color::WithGreen(base, 0.0f), {10, 0, 30, 40});
    ExpectChannels(Color::WithBlue(base, 0.2f), {10, 20, 51, 40});

    struct Case
    {
        ColorChannel channel;
        Channels expected;
        float read;
    };
    const Case cases[] = {
        {ColorChannel::Alpha, {10, 20, 30, 255}, 40 / 255.0f},
        {ColorChannel::Red, {255, 20, 30, 40}, 10 / 255.0f},
        {ColorChannel::Green, {10, 255, 30, 40}, 20 / 255.0f},
        {ColorChannel::Blue, {10, 20, 255, 40}, 30 / 255.0f},
        {static_cast<ColorChannel>(7), {10, 20, 30, 40}, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.channel));
        ExpectChannels(Color::WithChannel(base, 1.0f, c.channel), c.expected);
        EXPECT_FLOAT_EQ(Color::GetChannel(base, c.channel), c.read);
    }
}

TEST(ColorTest, BrightenAndDarkenClampAfterTheSum)
{
    const Color base(250, 10, 0, 77);
    ExpectChannels(Color::Brighten(base, 0.1f), {255, 35, 25, 77});
    ExpectChannels(Color::Darken(base, 0.1f), {225, 0, 0, 77});
    ExpectChannels(Color::Brighten(base, -0.1f), {225, 0, 0, 77});
    ExpectChannels(Color::Darken(base, -0.1f), {255, 35, 25, 77});
    ExpectChannels(Color::Brighten(base, 1e10f), {0, 0, 0, 77});  // a failed truncation darkens fully
}

TEST(ColorTest, MultiplyDividesBy255)
{
    const Color some(12, 200, 77, 130);
    EXPECT_EQ(Color::Multiply(Color(0xFFFFFFFFu), some), some);
    ExpectChannels(Color::Multiply(Color(128, 128, 128, 128), Color(128, 128, 128, 128)), {64, 64, 64, 64});
    ExpectChannels(Color::MultiplyAlpha(some, Color(0, 0, 0, 128)), {12, 200, 77, 65});
}

TEST(ColorTest, MoveTowardsStepsEachChannelWithoutDrift)
{
    for (int v = 0; v < 256; ++v)
    {
        const auto b = static_cast<uint8_t>(v);
        const Color colour(b, static_cast<uint8_t>(255 - v), b, static_cast<uint8_t>(v / 2));
        ASSERT_EQ(Color::MoveTowards(colour, colour, 0.1f), colour) << v;
    }
    // A step of 1/255 moves each channel by at most one unit, toward the target.
    const Color from(0, 100, 200, 255);
    const Color to(255, 100, 0, 0);
    const Color stepped = Color::MoveTowards(from, to, 1.0f / 255.0f);
    EXPECT_EQ(stepped.Red(), 1);
    EXPECT_EQ(stepped.Green(), 100);
    EXPECT_GE(stepped.Blue(), 199);
    EXPECT_LE(stepped.Blue(), 200);
    EXPECT_GE(stepped.Alpha(), 254);
    EXPECT_LE(stepped.Alpha(), 255);
    EXPECT_EQ(Color::MoveTowards(Color(0, 100, 200, 255), Color(255, 100, 0, 0), 1.0f), Color(255, 100, 0, 0));
}

TEST(ColorTest, LerpColorBlendsEveryChannel)
{
    const Color black(0xFF000000u);
    const Color white(0xFFFFFFFFu);
    EXPECT_EQ(LerpColorU32(black, white, 0.0f), black);
    EXPECT_EQ(LerpColorU32(black, white, 1.0f), white);
    ExpectChannels(LerpColorU32(black, white, 0.5f), {127, 127, 127, 255});
    ExpectChannels(LerpColorU32(Color(0, 0, 0, 0), Color(200, 100, 50, 255), 0.25f), {50, 25, 12, 63});
    EXPECT_EQ(LerpColorU32(black, white, 2.0f), white);  // clamped, not wrapped
    EXPECT_EQ(LerpColorU32(white, black, 2.0f), Color(0, 0, 0, 255));
}

}  // namespace
}  // namespace vel
