#include "Code/Helpers/Curve.h"

#include "Code/Helpers/Interpolation.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

CurveKey Key(float value, float time, CurveKeyKind kind)
{
    CurveKey key;
    key.value = value;
    key.time = time;
    key.kind = kind;
    return key;
}

TEST(CurveTest, SegmentsFollowTheirKind)
{
    const CurveKey flatStart = MakeCurveKey(0.0f, 0.0f, 90.0f, 0.2f, true);
    const CurveKey flatEnd = MakeCurveKey(1.0f, 1.0f, 90.0f, 0.2f, false);
    struct Case
    {
        const char* name;
        std::vector<CurveKey> keys;
        float x;
        float expected;
    };
    const Case cases[] = {
        {"linear", {Key(0, 0, CurveKeyKind::Linear), Key(4, 1, CurveKeyKind::Linear)}, 0.25f, 1.0f},
        {"an unknown kind is linear",
         {Key(0, 0, static_cast<CurveKeyKind>(7)), Key(4, 1, CurveKeyKind::Linear)}, 0.75f, 3.0f},
        {"Catmull-Rom through evenly spaced values",
         {Key(0, 0, CurveKeyKind::CatmullRom), Key(1, 1.0f / 3.0f, CurveKeyKind::CatmullRom),
          Key(2, 2.0f / 3.0f, CurveKeyKind::CatmullRom), Key(3, 1, CurveKeyKind::CatmullRom)},
         0.5f, 1.5f},
        // The last segment repeats its end value in place of a key after it.
        {"Catmull-Rom at the end",
         {Key(0, 0, CurveKeyKind::CatmullRom), Key(1, 0.5f, CurveKeyKind::CatmullRom),
          Key(2, 1, CurveKeyKind::CatmullRom)},
         0.75f, CatmullRom(0.0f, 1.0f, 2.0f, 2.0f, 0.5f)},
        // Flat handles hold the key values, which makes the segment a smooth step.
        {"Bezier with flat handles", {flatStart, flatEnd}, 0.25f, 0.15625f},
        {"Bezier into a plain key uses its value",
         {flatStart, Key(1, 1, CurveKeyKind::Linear)}, 0.5f, Bezier1D(0.0f, 0.0f, 1.0f, 1.0f, 0.5f)},
        {"second segment", {Key(0, 0, CurveKeyKind::Linear), Key(1, 0.5f, CurveKeyKind::Linear), Key(3, 1, CurveKeyKind::Linear)},
         0.75f, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Curve curve;
        curve.mKeys = c.keys;
        EXPECT_NEAR(curve.EvaluateAt(c.x), c.expected, 1e-6f);
    }
}

TEST(CurveTest, TheSegmentCursorOnlyMovesForward)
{
    Curve curve;
    curve.mKeys = {Key(0, 0, CurveKeyKind::Linear), Key(1, 0.5f, CurveKeyKind::Linear), Key(3, 1, CurveKeyKind::Linear)};
    EXPECT_FLOAT_EQ(curve.EvaluateAt(0.75f), 2.0f);
    EXPECT_EQ(curve.mSegment, 1u);
    // An earlier time stays on the later segment and extrapolates it.
    EXPECT_FLOAT_EQ(curve.EvaluateAt(0.25f), 0.0f);
    curve.MakeUndershoot();
    EXPECT_EQ(curve.mSegment, 0u);
}

TEST(CurveTest, FewerThanTwoKeysNeverReadPastTheList)
{
    Curve curve;
    EXPECT_EQ(curve.EvaluateAt(0.5f), 0.0f);
    curve.mKeys = {Key(0.7f, 0, CurveKeyKind::Bezier)};
    EXPECT_EQ(curve.EvaluateAt(0.5f), 0.7f);
}

TEST(CurveTest, EvaluateMapsOntoTheRangeAndEndsIdle)
{
    Curve curve;
    curve.MakeOvershoot(1.0f);
    curve.mFromValue = 100.0f;
    curve.mToValue = 300.0f;
    curve.mStartTime = 10.0f;
    curve.mDuration = 2.0f;
    EXPECT_EQ(curve.GetProgress(9.0f), 0.0f);
    EXPECT_EQ(curve.GetProgress(11.0f), 0.5f);
    EXPECT_EQ(curve.Evaluate(10.0f), 100.0f);
    EXPECT_TRUE(curve.IsActive());
    const float middle = curve.Evaluate(11.0f);
    EXPECT_GT(middle, 100.0f);
    EXPECT_LT(middle, 306.0f);
    EXPECT_EQ(curve.Evaluate(12.5f), 300.0f);
    EXPECT_FALSE(curve.IsActive());
    EXPECT_EQ(curve.GetKeyCount(), 0u);
    EXPECT_EQ(curve.mSegment, 0u);
}

TEST(CurveTest, GetKeyPastTheEndIsTheDefaultKey)
{
    Curve curve;
    curve.MakeUndershoot();
    const CurveKey key = curve.GetKey(4);
    EXPECT_EQ(key.value, 0.0f);
    EXPECT_EQ(key.time, 0.0f);
    EXPECT_EQ(key.kind, CurveKeyKind::CatmullRom);
    EXPECT_EQ(key.inHandle, (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(key.outHandle, (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(curve.GetKey(3).value, 1.0f);
}

TEST(CurveTest, HandlesPointAlongTheirAngle)
{
    struct Case
    {
        float angle, in, out;
        Vector2 inHandle, outHandle;
    };
    const Case cases[] = {
        {90.0f, 0.2f, 0.3f, {0.5f, 0.3f}, {0.5f, 0.8f}},  // flat: time offsets only
        {180.0f, 0.2f, 0.3f, {0.3f, 0.5f}, {0.8f, 0.5f}},
        {0.0f, 0.1f, 0.1f, {0.6f, 0.5f}, {0.4f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        CurveKey key = Key(0.5f, 0.5f, CurveKeyKind::Bezier);
        key.SetHandles(c.angle, c.in, c.out);
        EXPECT_NEAR(key.inHandle.x, c.inHandle.x, 1e-6f);
        EXPECT_NEAR(key.inHandle.y, c.inHandle.y, 1e-6f);
        EXPECT_NEAR(key.outHandle.x, c.outHandle.x, 1e-6f);
        EXPECT_NEAR(key.outHandle.y, c.outHandle.y, 1e-6f);
    }
    const CurveKey out = MakeCurveKey(1.0f, 0.5f, 90.0f, 0.25f, true);
    EXPECT_EQ(out.kind, CurveKeyKind::Bezier);
    EXPECT_NEAR(out.inHandle.y, 0.5f, 1e-6f);
    EXPECT_NEAR(out.outHandle.y, 0.75f, 1e-6f);
    const CurveKey in = MakeCurveKey(1.0f, 0.5f, 90.0f, 0.25f, false);
    EXPECT_NEAR(in.inHandle.y, 0.25f, 1e-6f);
    EXPECT_NEAR(in.outHandle.y, 0.5f, 1e-6f);
}

TEST(CurveTest, EaseKeysVaryWithinTheirJitter)
{
    for (int run = 0; run < 50; ++run)
    {
        Curve curve;
        curve.MakeEase(0.2f, 0.4f);
        ASSERT_EQ(curve.GetKeyCount(), 4u);
        EXPECT_EQ(curve.GetKey(0).value, 0.0f);
        EXPECT_EQ(curve.GetKey(3).value, 1.0f);
        EXPECT_EQ(curve.GetKey(3).time, 1.0f);
        const CurveKey a = curve.GetKey(1);
        const CurveKey b = curve.GetKey(2);
        EXPECT_GE(a.value, 0.02f - 0.008f - 1e-6f);
        EXPECT_LE(a.value, 0.02f + 0.008f + 1e-6f);
        EXPECT_GE(a.time, 0.2f - 0.012f - 1e-6f);
        EXPECT_LE(a.time, 0.2f + 0.012f + 1e-6f);
        EXPECT_GE(b.value, 0.9f - 0.016f - 1e-6f);
        EXPECT_LE(b.value, 0.9f + 0.016f + 1e-6f);
        EXPECT_GE(b.time, 0.6f - 0.024f - 1e-6f);
        EXPECT_LE(b.time, 0.6f + 0.024f + 1e-6f);
    }
    // Without ease values the inner keys fall away.
    Curve plain;
    plain.MakeEase(0.0f, 0.0f);
    EXPECT_EQ(plain.GetKeyCount(), 2u);
}

TEST(CurveTest, UndershootAndOvershootShapes)
{
    Curve undershoot;
    undershoot.MakeUndershoot();
    ASSERT_EQ(undershoot.GetKeyCount(), 4u);
    EXPECT_EQ(undershoot.GetKey(1).value, 0.95f);
    EXPECT_EQ(undershoot.GetKey(1).time, 0.65f);
    EXPECT_EQ(undershoot.GetKey(2).value, 0.99f);
    EXPECT_EQ(undershoot.GetKey(2).time, 0.82f);

    struct Case
    {
        float duration;
        float k;
    };
    const Case cases[] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {4.0f, 0.25f}, {20.0f, 0.1f}, {0.0f, 1.0f}, {-2.0f, 0.1f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.duration);
        Curve overshoot;
        overshoot.MakeOvershoot(c.duration);
        ASSERT_EQ(overshoot.GetKeyCount(), 4u);
        EXPECT_EQ(overshoot.GetKey(1).value, 1.02f);
        EXPECT_FLOAT_EQ(overshoot.GetKey(1).time, 1.0f - 0.4f * c.k);
        EXPECT_FLOAT_EQ(overshoot.GetKey(2).time, 1.0f - 0.18f * c.k);
        // The curve passes the target before it settles.
        float peak = 0.0f;
        for (int i = 0; i < 100; ++i)
            peak = std::max(peak, overshoot.EvaluateAt(static_cast<float>(i) / 100.0f));
        EXPECT_GT(peak, 1.0f);
    }
}

TEST(CurveTest, JitterStaysWithinItsSpread)
{
    EXPECT_EQ(Jitter(0.3f, 0.0f), 0.3f);
    for (int i = 0; i < 200; ++i)
    {
        const float value = Jitter(2.0f, 0.5f);
        EXPECT_GE(value, 1.5f);
        EXPECT_LE(value, 2.5f);
    }
}

}  // namespace
}  // namespace vel
