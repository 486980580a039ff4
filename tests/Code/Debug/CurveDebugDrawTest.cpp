/*
 * Checks what a running curve's debug drawing sends to DrawManager, without a renderer. The
 * fixture fixes the design resolution and installs a recorder that appends each DrawRequest to a
 * list; the tests then draw and read the list back, telling the parts of the graph apart by kind
 * and line thickness. Resolution and recorder are static state, so both are put back after each
 * test.
 */
#include "Code/Helpers/Curve.h"

#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/World/World.h"

#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{

class CurveDebugDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedWidth = Resolution::sDesignWidth;
        mSavedHeight = Resolution::sDesignHeight;
        Resolution::sDesignWidth = 1920;
        Resolution::sDesignHeight = 1080;
        DrawManager::sRecorder = [this](const DrawRequest& request) { mRequests.push_back(request); };
        mCurve.MakeUndershoot();
        // The values run from 1 to 2, yet the drawn keys are expected between 0 and 1: the graph
        // shows progress along the curve, not its real values.
        mCurve.mFromValue = 1.0f;
        mCurve.mToValue = 2.0f;
        mCurve.mStartTime = 10.0f;
        mCurve.mDuration = 4.0f;
    }

    void TearDown() override
    {
        // The recorder captures this fixture and the static would outlive it, so a later draw
        // would write into a destroyed list.
        DrawManager::sRecorder = nullptr;
        Resolution::sDesignWidth = mSavedWidth;
        Resolution::sDesignHeight = mSavedHeight;
    }

    // Copies the matching requests in the order they were drawn, so front, back and index 9 have a
    // meaning. Exact float comparison works because 1.5, 2 and 3 have exact binary forms.
    std::vector<DrawRequest> Of(DrawRequest::Kind kind, float thickness) const
    {
        std::vector<DrawRequest> found;
        for (const DrawRequest& request : mRequests)
        {
            if (request.mKind == kind && request.mThickness == thickness)
                found.push_back(request);
        }
        return found;
    }

    Curve mCurve;
    std::vector<DrawRequest> mRequests;
    int32_t mSavedWidth = 0;
    int32_t mSavedHeight = 0;
};

// With a 1080-pixel design height one unit of the graph is 270 pixels, and the graph's origin
// (time 0, value 0) lies at (1582.5, 337.5).
constexpr float kUnit = 270.0f;
constexpr float kOriginX = 1582.5f;
constexpr float kOriginY = 337.5f;

// Screen y grows downwards, hence the minus for the value. The key at time 0.65, value 0.95 lands
// at (1758, 81).
void ExpectPoint(Vector2 point, float time, float value)
{
    EXPECT_NEAR(point.x, kOriginX + time * kUnit, 1e-3f);
    EXPECT_NEAR(point.y, kOriginY - value * kUnit, 1e-3f);
}

TEST_F(CurveDebugDrawTest, IdleCurvesDrawNothing)
{
    Curve idle;
    // A label is passed so that the empty list also proves that the text is skipped.
    idle.DrawDebug(Color(0xFFFF0000u), "X");
    EXPECT_TRUE(mRequests.empty());
}

TEST_F(CurveDebugDrawTest, DrawsSegmentsKeysHandlesProgressAndLabel)
{
    World world;
    world.mWorldTime = 12.0f;  // half way
    const Color red(0xFFFF0000u);
    mCurve.DrawDebug(red, "Zoom");

    // Ten lines per segment, from key to key.
    const std::vector<DrawRequest> segments = Of(DrawRequest::Kind::Line, 2.0f);
    // Four keys make three segments of ten lines; index 9 closes the first segment, at the second
    // key.
    ASSERT_EQ(segments.size(), 30u);
    ExpectPoint(segments.front().mStart, 0.0f, 0.0f);
    ExpectPoint(segments[9].mEnd, 0.65f, 0.95f);
    ExpectPoint(segments.back().mEnd, 1.0f, 1.0f);
    for (const DrawRequest& line : segments)
    {
        EXPECT_EQ(line.mColor, red);
        EXPECT_TRUE(line.mNoParallax);
        EXPECT_EQ(line.mParallax, 1.0f);
        EXPECT_EQ(line.mVerticalOffset, 0.0f);
    }

    // Every key of these shapes is a Bezier key: a square, and its two handles joined to it.
    const Color faded = Color::WithAlpha(red, 0.5f);
    std::vector<DrawRequest> keys;
    std::vector<DrawRequest> handles;
    for (const DrawRequest& request : mRequests)
    {
        if (request.mKind != DrawRequest::Kind::Rectangle)
            continue;
        EXPECT_EQ(request.mColor, faded);
        (request.mRectangle.width == 10.0f ? keys : handles).push_back(request);
    }
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(handles.size(), 8u);
    EXPECT_EQ(Of(DrawRequest::Kind::Line, 1.5f).size(), 8u);
    ExpectPoint(keys[1].mRectangle.GetCenter(), 0.65f, 0.95f);
    EXPECT_EQ(handles[0].mRectangle.width, 5.0f);

    const std::vector<DrawRequest> progress = Of(DrawRequest::Kind::Line, 3.0f);
    ASSERT_EQ(progress.size(), 1u);
    // The curve started at 10 and lasts 4, so time 12 gives (12 - 10) / 4 = 0.5 and the upright
    // line stands at x 1717.5.
    EXPECT_FLOAT_EQ(progress[0].mStart.x, kOriginX + 0.5f * kUnit);
    EXPECT_FLOAT_EQ(progress[0].mEnd.x, kOriginX + 0.5f * kUnit);
    EXPECT_FLOAT_EQ(progress[0].mStart.y, kOriginY - 2.25f * 135.0f);
    EXPECT_FLOAT_EQ(progress[0].mEnd.y, kOriginY + 135.0f);

    ASSERT_EQ(mRequests.back().mKind, DrawRequest::Kind::DebugString);
    EXPECT_EQ(mRequests.back().mText, "Zoom");
    EXPECT_EQ(mRequests.back().mColor, red);
    // The 16 are the eight handle squares and the eight lines that join them to their keys.
    EXPECT_EQ(mRequests.size(), 30u + 4u + 16u + 1u + 1u);
}

TEST_F(CurveDebugDrawTest, NoLabelNoText)
{
    mCurve.DrawDebug(Color(0xFF0000FFu), "");
    mCurve.DrawDebug(Color(0xFF0000FFu), nullptr);
    for (const DrawRequest& request : mRequests)
        EXPECT_NE(request.mKind, DrawRequest::Kind::DebugString);
}

}  // namespace
}  // namespace vel
