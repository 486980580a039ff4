/*
 * Checks which numbers count as valid, what the validity assert reports, and how close two floats
 * must be to count as equal.
 */
#include "Code/Helpers/ValidValue.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace vel
{
namespace
{

TEST(ValidValueTest, OnlyFiniteValuesAreValid)
{
    EXPECT_TRUE(IsValid(0.0f));
    EXPECT_TRUE(IsValid(-std::numeric_limits<float>::max()));
    EXPECT_TRUE(IsValid(std::numeric_limits<float>::denorm_min()));
    EXPECT_FALSE(IsValid(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(IsValid(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(IsValid(Vector2(1.0f, -std::numeric_limits<float>::infinity())));

    test::AssertRecorder asserts;
    const float angle = std::numeric_limits<float>::quiet_NaN();
    VEL_ASSERT_VALID(angle);
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "IsValid( angle )");
    // Searching back from position 0 makes this a prefix test, so the rest of the message is left
    // open.
    EXPECT_EQ(asserts.Records()[0].mMessage.rfind("invalid value at ", 0), 0u);
}

TEST(ValidValueTest, NearlyEqualUsesADenormalFloorAndARelativeTolerance)
{
    // Bit patterns 8 and 9 are 8 and 9 times the smallest positive float. They pin the absolute
    // floor exactly: a difference of 8 is still equal, 9 is not.
    const float floor = std::bit_cast<float>(uint32_t{8});
    const float aboveFloor = std::bit_cast<float>(uint32_t{9});
    struct Case
    {
        float a;
        float b;
        float mRelative;
        bool mEqual;
    };
    // Near 1000 the relative tolerance is about 1000 * 0.0001 = 0.1, so 0.05 apart passes and 0.5
    // fails. Next to zero it shrinks with the values, so 0.001 is not equal to 0.
    const Case cases[] = {
        {0.0f, floor, 0.0001f, true},
        {0.0f, aboveFloor, 0.0001f, false},
        {0.0f, 0.001f, 0.0001f, false},
        {1000.0f, 1000.05f, 0.0001f, true},
        {1000.0f, 1000.5f, 0.0001f, false},
        {-2.0f, -2.0f, 0.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearlyEqual(c.a, c.b, c.mRelative), c.mEqual) << c.a << " " << c.b;
}

}  // namespace
}  // namespace vel
