/*
 * Checks that Oscillate swings between two bounds as a sine of the world time, and that it still
 * works without a World.
 */
#include "Code/Helpers/FlashState.h"

#include "Code/Helpers/MathHelpers.h"
#include "Code/World/World.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(OscillateTest, PulsesWithTheWorldTime)
{
    struct Case
    {
        float worldTime, speed, timeOffset, expected;
    };
    // The values fit 0.5 + 0.5 * sin(2 * speed * (time - offset)). Row four: time pi/2 less pi/4
    // gives sin(pi/2), so 1.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, 0.5f},
        {kPi / 4.0f, 1.0f, 0.0f, 1.0f},
        {kPi / 4.0f, 2.0f, 0.0f, 0.5f},
        {kPi / 2.0f, 1.0f, kPi / 4.0f, 1.0f},
        {3.0f * kPi / 4.0f, 1.0f, 0.0f, 0.0f},
    };
    World world;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.worldTime << " " << c.speed << " " << c.timeOffset);
        world.mWorldTime = c.worldTime;
        EXPECT_NEAR(Oscillate(0.0f, 1.0f, c.speed, c.timeOffset), c.expected, 1e-6f);
        EXPECT_NEAR(Oscillate(2.0f, 4.0f, c.speed, c.timeOffset), 2.0f + 2.0f * c.expected, 1e-5f);
    }
}

TEST(OscillateTest, WithoutAWorldTheTimeIsZero)
{
    ASSERT_EQ(World::Instance(), nullptr);
    // Time 0 gives 2 * 3 * -pi/12 = -pi/2, the lowest point.
    EXPECT_NEAR(Oscillate(0.0f, 1.0f, 3.0f, kPi / 12.0f), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace vel
