/*
 * Checks how a window size is turned into the scale, offset and viewports that map a 1920 by 1080
 * design area onto it. Resolution keeps its results in static members, so they outlive each call
 * and each test; the tests call Resize and then read those members. The remaining tests cover the
 * log output, the refusal of bad sizes, the ordering of display modes and the release of their
 * list.
 */
#include "Code/Helpers/Resolution.h"

#include "Platform/Os/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
class ResolutionTest : public testing::Test
{
protected:
    // Resets only the inputs and the flag. Window size, scale and offset keep what the previous
    // test left, so a test that reads them has to call Resize first.
    void SetUp() override
    {
        Resolution::sDesignWidth = 1920;
        Resolution::sDesignHeight = 1080;
        Resolution::sNonUniformScale = false;
    }
};

struct ResizeCase
{
    int32_t mWidth, mHeight;
    Vector2 mScale;
    Vector2 mAspectScale;
    Vector2 mOffset;
    bool mNonUniform;
};

TEST_F(ResolutionTest, ResizeMapsTheDesignAreaOntoTheWindow)
{
    // The scale is the smaller of the two window-to-design ratios, and the offset is in design
    // units. For 3440x1440 the scale is 1440 / 1080 = 1.3333, the visible width 3440 / 1.3333 =
    // 2580, the aspect scale 2580 / 1920 = 1.34375 and the offset (2580 - 1920) / 2 = 330. At
    // 1366x768 the visible width is about 1920.9, and the fraction is dropped: aspect scale 1 and
    // offset 0, though the flag is still set.
    const std::vector<ResizeCase> cases = {
        {1920, 1080, {1, 1}, {1, 1}, {0, 0}, false},
        {3840, 2160, {2, 2}, {1, 1}, {0, 0}, false},
        {2560, 1080, {1, 1}, {1.3333334f, 1}, {320, 0}, true},
        {3440, 1440, {1.3333334f, 1.3333334f}, {1.34375f, 1}, {330, 0}, true},
        {1920, 1200, {1, 1}, {1, 1.1111112f}, {0, 60}, true},
        {1280, 1024, {0.6666667f, 0.6666667f}, {1, 1.4222223f}, {0, 228}, true},
        {1366, 768, {0.7111111f, 0.7111111f}, {1, 1}, {0, 0}, true},
        {1920, 1080, {1, 1}, {1, 1}, {0, 0}, false},
    };
    // The rows run in order on the same static state, and the last one checks that nothing of the
    // uneven sizes remains.
    for (const ResizeCase& c : cases)
    {
        const std::string size = std::to_string(c.mWidth) + "x" + std::to_string(c.mHeight);
        Resolution::Resize(c.mWidth, c.mHeight);
        EXPECT_EQ(Resolution::sWindowWidth, c.mWidth) << size;
        EXPECT_EQ(Resolution::sWindowHeight, c.mHeight) << size;
        EXPECT_EQ(Resolution::sFullViewport, Rectangle(0, 0, c.mWidth, c.mHeight)) << size;
        EXPECT_EQ(Resolution::sViewport, Rectangle(0, 0, c.mWidth, c.mHeight)) << size;
        EXPECT_FLOAT_EQ(Resolution::sScale.x, c.mScale.x) << size;
        EXPECT_FLOAT_EQ(Resolution::sScale.y, c.mScale.y) << size;
        EXPECT_FLOAT_EQ(Resolution::sAspectScale.x, c.mAspectScale.x) << size;
        EXPECT_FLOAT_EQ(Resolution::sAspectScale.y, c.mAspectScale.y) << size;
        EXPECT_FLOAT_EQ(Resolution::sDesignOffset.x, c.mOffset.x) << size;
        EXPECT_FLOAT_EQ(Resolution::sDesignOffset.y, c.mOffset.y) << size;
        EXPECT_EQ(Resolution::sNonUniformScale, c.mNonUniform) << size;
        EXPECT_EQ(Resolution::sScaleMatrix, Matrix4::Scale(c.mScale.x, c.mScale.y, 1.0f)) << size;
    }
}

TEST_F(ResolutionTest, NonUniformFlagClearsWhenTheWindowReturnsToSixteenByNine)
{
    Resolution::Resize(2560, 1080);
    EXPECT_TRUE(Resolution::sNonUniformScale);
    Resolution::Resize(1920, 1080);
    EXPECT_FALSE(Resolution::sNonUniformScale);
    EXPECT_EQ(Resolution::sDesignOffset, Vector2(0, 0));
}

TEST_F(ResolutionTest, ResizeLogsFiveLines)
{
    LogCapture capture;
    Resolution::Resize(2560, 1080);
    const std::vector<std::string> lines = capture.Lines();
    // Must stop the test on a mismatch, because the checks below index five lines.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("____________________________________Resolution::Resize __________________"),
              std::string::npos);
    EXPECT_NE(lines[1].find("VIEWPORT: X: 0  Y: 0 W: 2560 H: 1080"), std::string::npos);
    EXPECT_NE(lines[2].find("SCALE: X: 1.000000 Y: 1.000000"), std::string::npos);
    EXPECT_NE(lines[3].find("FULL_VIEWPORT: X: 0  Y: 0 W: 2560 H: 1080"), std::string::npos);
    EXPECT_NE(lines[4].find("____________________________________Resolution::Resize__________________"),
              std::string::npos);
}

// A size below one in either direction is logged and leaves the earlier results in place. The
// valid call comes first to give them known values.
TEST_F(ResolutionTest, ResizeRefusesSizesBelowOne)
{
    Resolution::Resize(1920, 1080);
    LogCapture capture;
    Resolution::Resize(0, 1080);
    Resolution::Resize(1920, -5);
    EXPECT_EQ(capture.Count("refused the window size"), 2u);
    EXPECT_EQ(Resolution::sWindowWidth, 1920);
    EXPECT_EQ(Resolution::sWindowHeight, 1080);
    EXPECT_EQ(Resolution::sScale, Vector2(1, 1));
}

TEST_F(ResolutionTest, ViewportSizeIsTheWindow)
{
    Resolution::Resize(1600, 900);
    int32_t width = 0;
    int32_t height = 0;
    Resolution::GetViewportSize(width, height);
    EXPECT_EQ(width, 1600);
    EXPECT_EQ(height, 900);
}

TEST_F(ResolutionTest, CompareDisplayModesOrdersByWidthThenHeight)
{
    const DisplayMode a{1280, 720};
    const DisplayMode b{1280, 1024};
    const DisplayMode c{1920, 1080};
    // Equal widths, so the height decides: 720 sorts before 1024. Only the sign of the result
    // matters.
    EXPECT_LT(Resolution::CompareDisplayModes(&a, &b), 0);
    EXPECT_GT(Resolution::CompareDisplayModes(&c, &b), 0);
    EXPECT_EQ(Resolution::CompareDisplayModes(&a, &a), 0);
}

TEST_F(ResolutionTest, ClearDisplayModesReleasesTheList)
{
    Resolution::ClearDisplayModes();
    EXPECT_TRUE(Resolution::sDisplayModes.empty());
    // A vector's clear() alone keeps its storage, so the capacity check demands that the memory is
    // given back too.
    EXPECT_EQ(Resolution::sDisplayModes.capacity(), 0u);
}

}  // namespace
}  // namespace vel
