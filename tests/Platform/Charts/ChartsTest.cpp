// The chart layer on a headless ImGui frame: points to pixels, the fixed ranges, markers, hover and
// the records.
#include "Platform/Charts/Charts.h"

#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vel
{
namespace
{

// The ImGui frame driver is a member, so it exists before SetUp creates the chart context and
// outlives the DestroyContext in TearDown. Plot is the shared way to a frame with known axes: the
// first y axis runs from 10 to 30 and the second from 15 to 75, over one x axis from -128 to 0.
class ChartsTest : public testing::Test
{
protected:
    void SetUp() override { Charts::CreateContext(); }
    void TearDown() override { Charts::DestroyContext(); }

    // One frame with a 400 x 200 plot at the window's cursor; `inside` runs within the plot.
    template <typename Inside>
    void Plot(Inside&& inside, ImVec2 mouse = ImVec2(-1.0f, -1.0f))
    {
        // Set before the frame begins, because ImGui takes its input at the frame's start. The
        // default of (-1, -1) lies outside the window, which sits at the origin, so a plot is not
        // hovered unless a test asks for it.
        ImGui::GetIO().MousePos = mouse;
        mImGui.Frame([&] {
            // Records would otherwise pile up over the frames of one test; with this, GetRecords
            // describes just the latest Plot call.
            Charts::ClearRecords();
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(500.0f, 300.0f));
            ImGui::Begin("chart window");
            Charts::Axis x;
            x.mMin = -128.0f;
            x.mMax = 0.0f;
            Charts::Axis y;
            y.mMin = 10.0f;
            y.mMax = 30.0f;
            Charts::Axis second;
            second.mMin = 15.0f;
            second.mMax = 75.0f;
            ASSERT_TRUE(Charts::BeginPlot("test_plot", ImVec2(400.0f, 200.0f), Charts::kPlotNoTitle, x, y, &second));
            inside();
            Charts::EndPlot();
            ImGui::End();
        });
    }

    test::ImGuiCapture mImGui;
};

// Checks a midpoint rather than fixed pixels, so padding and label sizes may change. -64 halves
// -128 to 0, 20 halves 10 to 30 and, on axis 1, 45 halves 15 to 75, so the two middle points must
// land on the same pixel.
TEST_F(ChartsTest, PointsMapLinearlyOntoThePlotAreaOfTheirAxis)
{
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f, middleX = 0.0f, middleY = 0.0f;
    float secondX = 0.0f, secondY = 0.0f;
    Plot([&] {
        Charts::PlotToPixel(-128.0f, 10.0f, 0, left, bottom);
        Charts::PlotToPixel(0.0f, 30.0f, 0, right, top);
        Charts::PlotToPixel(-64.0f, 20.0f, 0, middleX, middleY);
        Charts::PlotToPixel(-64.0f, 45.0f, 1, secondX, secondY);
    });
    EXPECT_LT(left, right);
    EXPECT_GT(bottom, top);  // y grows upward in the plot, downward on the screen
    EXPECT_FLOAT_EQ(middleX, (left + right) / 2.0f);
    EXPECT_FLOAT_EQ(middleY, (top + bottom) / 2.0f);
    // The middle of the second axis' range lies at the same height.
    EXPECT_FLOAT_EQ(secondX, middleX);
    EXPECT_FLOAT_EQ(secondY, middleY);
    // An upper bound only: the 400 pixels are the size of the whole plot, and its frame and labels
    // may take a part of them.
    EXPECT_LE(right - left, 400.0f);
}

// Needs two frames: the first finds the pixel of (-32, 20), the second puts the mouse there. That
// works because Plot lays out the same window and ranges each time.
TEST_F(ChartsTest, TheRecordKeepsSeriesAndMarkersAndTheMouseIsReadInPlotUnits)
{
    float centreX = 0.0f, centreY = 0.0f;
    Plot([&] { Charts::PlotToPixel(-32.0f, 20.0f, 0, centreX, centreY); });
    const float xs[] = {-2.0f, -1.0f};
    const float ys[] = {12.0f, 14.0f};
    bool hovered = false;
    float mouseX = 0.0f;
    Plot(
        [&] {
            Charts::PlotLine("ms", xs, ys, 2, 0, Charts::kDarkColor3);
            Charts::PlotVerticalMarker("##mouse_hover", -5.0f, 0xFF0000FFu);
            hovered = Charts::IsPlotHovered();
            mouseX = Charts::GetPlotMouseX();
        },
        ImVec2(centreX, centreY));
    EXPECT_TRUE(hovered);
    // 128 units over at most 400 pixels make a pixel at least 0.32 units wide, so the tolerance
    // leaves room for a mouse position rounded to whole pixels.
    EXPECT_NEAR(mouseX, -32.0f, 0.5f);
    const std::vector<Charts::PlotRecord>& records = Charts::GetRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].mTitle, "test_plot");
    ASSERT_EQ(records[0].mSeries.size(), 1u);
    EXPECT_EQ(records[0].mSeries[0].first, "ms");
    // The series is recorded with its point count, not its values.
    EXPECT_EQ(records[0].mSeries[0].second, 2);
    EXPECT_EQ(records[0].mMarkers, std::vector<std::string>{"##mouse_hover"});

    // Outside the plot the mouse hovers nothing.
    Plot([&] { hovered = Charts::IsPlotHovered(); }, ImVec2(480.0f, 290.0f));
    // (480, 290) is still inside the 500 x 300 window but beyond the 400 x 200 plot, so hovering
    // the window alone must not count.
    EXPECT_FALSE(hovered);
}

TEST_F(ChartsTest, AFittingPlotTakesItsRangesFromAllItsSeriesAndALogAxisSpacesDecadesEvenly)
{
    float low = 0.0f, high = 0.0f, zeroY = 0.0f, topY = 0.0f, ignored = 0.0f;
    mImGui.Frame([&] {
        Charts::ClearRecords();
        ImGui::Begin("chart window");
        Charts::Axis x;
        x.mFlags = Charts::ImPlotAxisFlags_AutoFit | Charts::ImPlotAxisFlags_NoLabel;
        x.mLabel = "hidden";
        Charts::Axis y;
        y.mFlags = Charts::ImPlotAxisFlags_AutoFit;
        ASSERT_TRUE(Charts::BeginPlot("bars", ImVec2(400.0f, 200.0f), Charts::ImPlotFlags_AntiAliased, x, y));
        const char* const ticks[] = {"a", "b", "c"};
        Charts::SetupXTicks(ticks, 3);
        const float first[] = {5.0f, 10.0f, 20.0f};
        // The tallest bar, 40, is in the second series while the first stops at 20, so a fit that
        // looked at one series only would miss it or the outer edge of the other.
        const float second[] = {40.0f, 1.0f, 2.0f};
        // Bars are 0.25 wide and shifted by 0.25 to either side of their index. The leftmost edge
        // is 0 - 0.25 - 0.125 = -0.375 and the rightmost 2 + 0.25 + 0.125 = 2.375, the x values
        // converted below.
        Charts::PlotBars("first", first, 3, 0.25f, -0.25f, 0xFF00FF00u);
        Charts::PlotBars("second", second, 3, 0.25f, 0.25f, 0xFFFF0000u);
        Charts::EndPlot();
        // The fitted ranges stay readable after the plot: bars from 0 up to the tallest, and every
        // bar's edges inside the x range.
        Charts::PlotToPixel(-0.375f, 0.0f, 0, low, zeroY);
        Charts::PlotToPixel(2.375f, 40.0f, 0, high, topY);
        Charts::PlotToPixel(0.0f, 0.0f, 0, ignored, ignored);
        ImGui::End();
    });
    ASSERT_EQ(Charts::GetRecords().size(), 1u);
    EXPECT_EQ(Charts::GetRecords()[0].mSeries,
              (std::vector<std::pair<std::string, int32_t>>{{"first", 3}, {"second", 3}}));
    EXPECT_LT(low, high);
    EXPECT_GT(zeroY, topY);

    float ten = 0.0f, hundred = 0.0f, thousand = 0.0f, y = 0.0f;
    mImGui.Frame([&] {
        ImGui::Begin("chart window");
        Charts::Axis x;
        x.mMin = 10.0f;
        x.mMax = 1000.0f;
        x.mFlags = Charts::ImPlotAxisFlags_LogScale;
        Charts::Axis values;
        ASSERT_TRUE(Charts::BeginPlot("log", ImVec2(400.0f, 200.0f), 0, x, values));
        Charts::PlotToPixel(10.0f, 0.0f, 0, ten, y);
        Charts::PlotToPixel(100.0f, 0.0f, 0, hundred, y);
        Charts::PlotToPixel(1000.0f, 0.0f, 0, thousand, y);
        Charts::EndPlot();
        ImGui::End();
    });
    // On a log scale 100 is halfway between 10 and 1000, one decade from each. A linear axis would
    // put it at 90 / 990, about a eleventh of the way.
    EXPECT_NEAR(hundred, (ten + thousand) / 2.0f, 0.01f);
}

}  // namespace
}  // namespace vel
