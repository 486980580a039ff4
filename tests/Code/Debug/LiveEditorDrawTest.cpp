// The editor's drawing primitives: the grid's rows from the view rectangle, link arrows, and
// outlines of few points, seen through the draw manager's recorder.
#include "Code/Debug/LiveEditorDisplay.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/World/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vel
{
namespace
{

// The recorder hook collects what the editor's drawing calls submit. Requests of other kinds are
// dropped, so each count below is a count of lines alone.
class LiveEditorDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        DrawManager::sRecorder = [this](const DrawRequest& request) {
            if (request.mKind == DrawRequest::Kind::Line)
                mLines.push_back(request);
        };
    }
    // The recorder is static and its lambda captures this fixture, so it must be cleared before
    // the object goes. A later draw would otherwise push into a destroyed vector.
    void TearDown() override { DrawManager::sRecorder = nullptr; }

    std::vector<DrawRequest> mLines;
};

TEST(LiveEditorGridTest, RowsStayAlignedToTheGridAndZoomingInOnlyLengthensThem)
{
    struct Case
    {
        Rectangle mView;
        int32_t mGrid;
    };
    // The origins are deliberately off the grid and partly negative: -777 is no multiple of 512,
    // nor -2047 of 64, so rounding on both sides of zero is exercised.
    const Case cases[] = {
        {Rectangle(0, 0, 1920, 1080), 16},
        {Rectangle(-777, 333, 1920, 1080), 512},
        {Rectangle(1001, -2047, 960, 540), 64},
    };
    for (const Case& c : cases)
    {
        const LiveEditor::GridLayout base = LiveEditor::GetGridLayout(c.mView, c.mGrid, 1.0f);
        // The left edge is held to two cells, the first row to one. In C++ a negative multiple
        // also leaves remainder 0, so the check works left of the origin too.
        EXPECT_EQ(base.mX0 % (2 * c.mGrid), 0) << c.mGrid;
        EXPECT_EQ(base.mFirstY % c.mGrid, 0) << c.mGrid;
        EXPECT_EQ(base.mStep, c.mGrid);
        EXPECT_LE(base.mX0, c.mView.x);
        EXPECT_LE(base.mFirstY, c.mView.y);
        EXPECT_GE(base.mEndY, c.mView.y + c.mView.height);
        // Zoomed out the range never shrinks below the unzoomed one; zoomed in it grows.
        const LiveEditor::GridLayout out = LiveEditor::GetGridLayout(c.mView, c.mGrid, 0.5f);
        EXPECT_EQ(out.mFirstY, base.mFirstY);
        EXPECT_EQ(out.mEndY, base.mEndY);
        const LiveEditor::GridLayout in = LiveEditor::GetGridLayout(c.mView, c.mGrid, 2.0f);
        EXPECT_LT(in.mFirstY, base.mFirstY);
        EXPECT_GT(in.mEndY, base.mEndY);
        EXPECT_EQ(in.mFirstY % c.mGrid, 0);
    }
    // Truncation towards zero: a view just left of the origin still starts a whole cell further.
    EXPECT_EQ(LiveEditor::GetGridLayout(Rectangle(-1, 0, 100, 100), 64, 1.0f).mX0, -128);
}

TEST_F(LiveEditorDrawTest, ArrowHeadsAreSixteenPixelsBelowEightyAndAFifthAbove)
{
    Camera::Instance().SetZoom(1.0f);
    struct Case
    {
        Vector2 mTo;
        float mHead;
    };
    // A fifth of 50 would be 10, so the 16 pixel minimum applies; a fifth of 200 is 40. The two
    // rules meet at 80.
    for (const Case& c : {Case{Vector2(50.0f, 0.0f), 16.0f}, Case{Vector2(0.0f, 200.0f), 40.0f}})
    {
        mLines.clear();
        LiveEditor::DrawLinkArrow(Vector2(), c.mTo, Color(0xFFADD8E6u));
        ASSERT_EQ(mLines.size(), 3u);
        // The head sits three quarters along the link, not at its tip: at (37.5, 0) for the first
        // case and (0, 150) for the second.
        const Vector2 head = Vector2Lerp(Vector2(), c.mTo, 0.75f);
        for (size_t i = 1; i < 3; ++i)
        {
            EXPECT_NEAR(mLines[i].mStart.x, head.x, 1e-3f);
            EXPECT_NEAR(mLines[i].mStart.y, head.y, 1e-3f);
            EXPECT_NEAR(Vector2Length(mLines[i].mEnd - mLines[i].mStart), c.mHead, 1e-3f);
            // The strokes point back towards the start, 30 degrees off the shaft.
            EXPECT_LT(Vector2Length(mLines[i].mEnd), Vector2Length(head));
        }
        EXPECT_TRUE(mLines[0].mNoParallax);
        EXPECT_FLOAT_EQ(mLines[0].mThickness, 4.0f);
    }
}

TEST_F(LiveEditorDrawTest, OutlinesCloseTheirLoopEvenForOneOrTwoPoints)
{
    // Two points give two lines, out and back over the same segment.
    LiveEditor::DrawOutlineLoop({Vector2(0.0f, 0.0f), Vector2(10.0f, 0.0f)}, Color(0xFFFFFFFFu), 1.0f, 2.0f);
    ASSERT_EQ(mLines.size(), 2u);
    EXPECT_EQ(mLines[0].mStart.x + 10.0f, mLines[0].mEnd.x);
    EXPECT_EQ(mLines[1].mStart.x, mLines[0].mEnd.x);
    EXPECT_EQ(mLines[1].mEnd.x, mLines[0].mStart.x);
    mLines.clear();
    // One point closes onto itself as a single line of no length.
    LiveEditor::DrawOutlineLoop({Vector2(5.0f, 5.0f)}, Color(0xFFFFFFFFu), 1.0f, 2.0f);
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_EQ(mLines[0].mStart.x, mLines[0].mEnd.x);
    EXPECT_EQ(mLines[0].mStart.y, mLines[0].mEnd.y);
    mLines.clear();
    LiveEditor::DrawAnimationOutline(nullptr, Color(0xFFFFFFFFu), 1.0f);
    EXPECT_TRUE(mLines.empty());
}

}  // namespace
}  // namespace vel
