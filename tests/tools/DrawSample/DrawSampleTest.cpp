// The DrawSample tool's scenes, started as a program: the probed pixels of each scene's picture,
// the bounds of what it inked and, for the light shadow maps, the rows each map shadows.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The red of a probed pixel; -1 when it was not printed.
int Red(const test::ToolRun& run, int x, int y)
{
    // The spaces and the equals sign close the coordinates off, so a probe at x 1, y 3 cannot pick
    // up the line of 1, 32.
    const std::string prefix = "pixel " + std::to_string(x) + " " + std::to_string(y) + " = ";
    const std::string line = run.Line(prefix);
    // stoi stops at the first space, which leaves red, the first of the four numbers.
    return line.empty() ? -1 : std::stoi(line.substr(prefix.size()));
}

// The red, green, blue and alpha of a probed pixel; all -1 when it was not printed.
std::array<int, 4> Pixel(const test::ToolRun& run, int x, int y)
{
    const std::string prefix = "pixel " + std::to_string(x) + " " + std::to_string(y) + " = ";
    const std::string line = run.Line(prefix);
    std::array<int, 4> pixel = {-1, -1, -1, -1};
    if (!line.empty())
        sscanf(line.c_str() + prefix.size(), "%d %d %d %d", &pixel[0], &pixel[1], &pixel[2], &pixel[3]);
    return pixel;
}

// The rectangle around the drawn pixels. The defaults describe an empty picture and stay in place
// when no numbers are read.
struct Ink
{
    int mX = -1;
    int mY = -1;
    int mWidth = 0;
    int mHeight = 0;

    bool IsInside(int x, int y, int width, int height) const
    {
        // Right and bottom edges are compared as position plus size: inside 44, 22, 40, 20 means
        // ending by x 84 and y 42. The width test makes an empty picture count as outside, so a
        // scene that drew nothing fails the check.
        return mWidth > 0 && mX >= x && mY >= y && mX + mWidth <= x + width && mY + mHeight <= y + height;
    }
};

// The "ink" bounds; zero-sized for "ink none".
Ink InkOf(const test::ToolRun& run)
{
    Ink ink;
    // For "ink none" the first %d finds no number, so sscanf stores nothing and the defaults
    // remain.
    sscanf(run.Line("ink ").c_str(), "ink %d %d %d %d", &ink.mX, &ink.mY, &ink.mWidth, &ink.mHeight);
    return ink;
}

// Shared by the scene tests. They read the printed probes and bounds, not the picture, so it does
// not matter that every run writes to the same scene.png.
class DrawSampleTest : public testing::Test
{
protected:
    test::ToolRun Run(const std::string& scene, const std::vector<std::string>& probes,
                      const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> arguments = {mFolder.File("scene.png"), "--scene", scene};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        // Each probe needs its own flag: "16,16" and "60,10" become --probe 16,16 --probe 60,10.
        for (const std::string& probe : probes)
        {
            arguments.push_back("--probe");
            arguments.push_back(probe);
        }
        return test::RunTool("DrawSample", arguments);
    }

    test::TempDir mFolder;
};

TEST_F(DrawSampleTest, ShapesAreWhiteWhereTheyLieAndTheCircleIsHollow)
{
    // The first three points lie on shapes. The fourth is inside the circle whose rim passes
    // 119,31, and must keep the dark 32 of the background.
    const test::ToolRun run = Run("shapes", {"16,16", "60,10", "119,31", "100,32"});
    ASSERT_EQ(run.mExitCode, 0);
    EXPECT_TRUE(run.Has("pixel 16 16 = 255 255 255 255"));
    EXPECT_TRUE(run.Has("pixel 60 10 = 255 255 255 255"));
    EXPECT_TRUE(run.Has("pixel 119 31 = 255 255 255 255"));
    EXPECT_TRUE(run.Has("pixel 100 32 = 32 32 32 255"));
}

TEST_F(DrawSampleTest, BloomAndBlurLightTheDarkAroundTheSquare)
{
    const test::ToolRun bloom = Run("bloom", {"57,32", "70,32"});
    ASSERT_EQ(bloom.mExitCode, 0);
    // The probes lie outside the square, so any red there has spread from it. A probe missing from
    // the output reads -1 and fails too.
    EXPECT_GT(Red(bloom, 57, 32), 0);
    EXPECT_GT(Red(bloom, 70, 32), 0);
    const test::ToolRun blur = Run("blur", {"57,32", "71,32", "120,32"});
    ASSERT_EQ(blur.mExitCode, 0);
    // The blur must fade with distance: the point next to the square is brighter than one far to
    // its right.
    EXPECT_GT(Red(blur, 71, 32), Red(blur, 120, 32));
    EXPECT_GT(Red(blur, 57, 32), 0);
}

TEST_F(DrawSampleTest, GradingTurnsTheRedSpriteCyan)
{
    const test::ToolRun run = Run("grading", {"16,16"});
    ASSERT_EQ(run.mExitCode, 0);
    // Each channel is turned round: red 255, 0, 0 becomes 0, 255, 255.
    EXPECT_TRUE(run.Has("pixel 16 16 = 0 255 255 255"));
    // A scene name the tool does not know is refused with exit code 2.
    EXPECT_EQ(Run("sparkles", {}).mExitCode, 2);
}

TEST_F(DrawSampleTest, TheFigureStandsAtTheCentreWithARedBodyAndABlueOutline)
{
    const test::ToolRun run = Run("model", {"64,30", "59,30", "68,30"});
    ASSERT_EQ(run.mExitCode, 0);
    const Ink ink = InkOf(run);
    // The box spans x 32 to 96 and y 4 to 60, so it is centred on 64,32. The minimum height below
    // keeps a mere speck in the middle from passing.
    EXPECT_TRUE(ink.IsInside(32, 4, 64, 56)) << run.Line("ink");
    EXPECT_GE(ink.mHeight, 12);
    const std::array<int, 4> body = Pixel(run, 64, 30);
    // Limits instead of exact values leave room for shading while still requiring a clearly red
    // pixel.
    EXPECT_GT(body[0], 150);
    EXPECT_LT(body[1] + body[2], 60);
    // The outline's rim shows on at least one side of the body.
    bool blue = false;
    for (const std::array<int, 4>& rim : {Pixel(run, 59, 30), Pixel(run, 68, 30)})
        blue = blue || (rim[2] > 150 && rim[0] < 60 && rim[1] < 60);
    EXPECT_TRUE(blue);
}

TEST_F(DrawSampleTest, TheShadowLiesUnderTheFigureAndShrinksToNothingAsItRises)
{
    int area[3] = {};
    const char* const heights[] = {"0", "200", "400"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(heights[i]);
        const test::ToolRun run = Run("model-shadow", {"64,32"}, {"--height", heights[i]});
        ASSERT_EQ(run.mExitCode, 0);
        const Ink ink = InkOf(run);
        // "ink none" has width and height 0, so a vanished shadow gives an area of 0 without a
        // special case.
        area[i] = ink.mWidth * ink.mHeight;
        // At height 400 no shadow is expected, so there are no bounds or dark pixel to check.
        if (i == 2)
            continue;
        EXPECT_TRUE(ink.IsInside(44, 22, 40, 20)) << run.Line("ink") << ": within the cast quad";
        EXPECT_LT(Pixel(run, 64, 32)[0], 200) << "darker than the ground";
    }
    EXPECT_GT(area[0], area[1]);
    EXPECT_GT(area[1], 0);
    EXPECT_EQ(area[2], 0);

    // The runs above resolve a multisampled shadow pass into the target the cast samples; without
    // MSAA the cast samples the pass's own target.
    const test::ToolRun single = Run("model-shadow", {"64,32"}, {"--no-msaa"});
    ASSERT_EQ(single.mExitCode, 0);
    EXPECT_TRUE(InkOf(single).IsInside(44, 22, 40, 20)) << single.Line("ink");
    EXPECT_LT(Pixel(single, 64, 32)[0], 200);
}

TEST_F(DrawSampleTest, TheThumbnailFillsItsViewportOfTheSwatch)
{
    const test::ToolRun run = Run("thumbnail", {});
    ASSERT_EQ(run.mExitCode, 0);
    const Ink ink = InkOf(run);
    EXPECT_TRUE(ink.IsInside(0, 0, 64, 64)) << run.Line("ink");
    // The longer side must fill at least three quarters of the 64 pixel viewport, whether the
    // subject is tall or wide.
    EXPECT_GE(std::max(ink.mWidth, ink.mHeight), 48);
}

TEST_F(DrawSampleTest, TheOccludedLightsMapIsShadowedExactlyUnderTheOccluder)
{
    const test::ToolRun run = Run("shadow-maps", {"8,4", "120,4", "48,12"});
    ASSERT_EQ(run.mExitCode, 0);
    EXPECT_TRUE(run.Has("shadowmap 3 0"));
    EXPECT_TRUE(run.Has("shadowmap 7 1"));
    int first = -1;
    int last = -1;
    // sscanf returns the number of values it stored, so 2 means that both ends of the range were
    // read.
    ASSERT_EQ(sscanf(run.Line("occluder ").c_str(), "occluder %d %d", &first, &last), 2);
    int shadowFirst = -1;
    int shadowLast = -1;
    // The 0 is part of the fixed text and picks the first map; the two values after it are the
    // ends of its shadow.
    ASSERT_EQ(sscanf(run.Line("shadowrow 0 ").c_str(), "shadowrow 0 %d %d", &shadowFirst, &shadowLast), 2);
    // One pixel of tolerance at either end allows for rounding at the shadow's edges.
    EXPECT_NEAR(shadowFirst, first, 1);
    EXPECT_NEAR(shadowLast, last, 1);
    EXPECT_TRUE(run.Has("shadowrow 1 none"));
    // These two points lie in the first map but outside the shadowed range, so they must be fully
    // lit.
    EXPECT_EQ(Pixel(run, 8, 4)[0], 255);
    EXPECT_EQ(Pixel(run, 120, 4)[0], 255);
    EXPECT_EQ(Pixel(run, 48, 12)[0], 255) << "the other light's map is lit under the occluder too";
}

}  // namespace
}  // namespace vel
