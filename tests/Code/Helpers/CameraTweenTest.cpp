#include "Code/Helpers/CameraTween.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// The inner ease keys lie within the jitter of the shares easeIn and easeOut.
void ExpectEaseShares(const Curve& curve, float easeIn, float easeOut)
{
    ASSERT_EQ(curve.GetKeyCount(), 4u);
    EXPECT_NEAR(curve.GetKey(1).time, easeIn, 0.06f * easeIn + 1e-6f);
    EXPECT_NEAR(curve.GetKey(2).time, 1.0f - easeOut, 0.06f * easeOut + 1e-6f);
}

TEST(CameraTweenTest, PanEaseTimesAreSharesOfTheDuration)
{
    struct Case
    {
        float easeInTime, easeOutTime, easeIn, easeOut;
    };
    const Case cases[] = {
        {-1.0f, -1.0f, 0.12f, 0.5f},
        {0.5f, 1.0f, 0.25f, 0.5f},
        {0.2f, -3.0f, 0.1f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.easeInTime << ", " << c.easeOutTime);
        CameraTween tween;
        tween.StartPan({0.0f, 0.0f}, {100.0f, 50.0f}, 3.0f, 2.0f, c.easeInTime, c.easeOutTime);
        ExpectEaseShares(tween.mPanX, c.easeIn, c.easeOut);
        ExpectEaseShares(tween.mPanY, c.easeIn, c.easeOut);
    }
}

TEST(CameraTweenTest, TheVerticalPanStartsLaterAndEndsEarlier)
{
    CameraTween tween;
    tween.StartPan({10.0f, 20.0f}, {110.0f, 70.0f}, 3.0f, 2.0f, -1.0f, -1.0f);
    EXPECT_EQ(tween.mPanX.mStartTime, 3.0f);
    EXPECT_EQ(tween.mPanX.mDuration, 2.0f);
    EXPECT_EQ(tween.mPanX.mFromValue, 10.0f);
    EXPECT_EQ(tween.mPanX.mToValue, 110.0f);
    EXPECT_EQ(tween.mPanY.mStartTime, 3.1f);
    EXPECT_EQ(tween.mPanY.mDuration, 1.6f);
    EXPECT_EQ(tween.mPanY.mFromValue, 20.0f);
    EXPECT_EQ(tween.mPanY.mToValue, 70.0f);
}

TEST(CameraTweenTest, EvaluatePanFollowsAMovingTarget)
{
    CameraTween tween;
    EXPECT_EQ(tween.EvaluatePan(0.0f, {7.0f, 8.0f}), (Vector2{7.0f, 8.0f}));  // idle

    tween.StartPan({0.0f, 0.0f}, {100.0f, 100.0f}, 0.0f, 1.0f, -1.0f, -1.0f);
    EXPECT_EQ(tween.EvaluatePan(0.0f, {100.0f, 100.0f}), (Vector2{0.0f, 0.0f}));
    const Vector2 middle = tween.EvaluatePan(0.5f, {120.0f, 100.0f});
    EXPECT_GT(middle.x, 0.0f);
    EXPECT_LT(middle.x, 120.0f);
    // The vertical pan ends at 0.85 s, the horizontal one at 1 s.
    const Vector2 late = tween.EvaluatePan(0.9f, {130.0f, 90.0f});
    EXPECT_EQ(late.y, 90.0f);
    EXPECT_FALSE(tween.mPanY.IsActive());
    EXPECT_EQ(tween.EvaluatePan(1.0f, {140.0f, 95.0f}), (Vector2{140.0f, 95.0f}));
    EXPECT_FALSE(tween.mPanX.IsActive());
}

TEST(CameraTweenTest, ZoomShapeByName)
{
    struct Case
    {
        const char* name;
        float secondKeyValue;  // 0: an ease, whose inner values vary
    };
    const Case cases[] = {{"Ease", 0.0f}, {"Undershoot", 0.95f}, {"Overshoot", 1.02f}, {"ease", 1.02f}, {nullptr, 1.02f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        CameraTween tween;
        tween.StartZoom(1.0f, 2.0f, 5.0f, 3.0f, c.name);
        EXPECT_EQ(tween.mZoom.mFromValue, 1.0f);
        EXPECT_EQ(tween.mZoom.mToValue, 2.0f);
        EXPECT_EQ(tween.mZoom.mStartTime, 5.0f);
        EXPECT_EQ(tween.mZoom.mDuration, 3.0f);
        if (c.secondKeyValue == 0.0f)
            ExpectEaseShares(tween.mZoom, 0.12f, 0.4f);
        else
            EXPECT_EQ(tween.mZoom.GetKey(1).value, c.secondKeyValue);
    }
}

}  // namespace
}  // namespace vel
