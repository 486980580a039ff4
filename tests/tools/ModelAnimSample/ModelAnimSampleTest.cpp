// The model animation sample over the tree's content: the demo figure's walk reaches the audio,
// footstep, player and animation seams in its handler's order, the figure is measured with its
// lantern, its picture shows it over its ground shadow, and the bone budget is reported from the
// 200th figure on.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Runs the sample with a picture path in a temporary folder, then checks both the lines it printed
// and, for the walk, the pixels it drew. The printed bounds tell the pixel scan where to look, so
// they are parsed before the picture is loaded. Pixels are sorted by comparing them with this grey
// level of the backdrop: darker in all three channels counts as shadow, any other difference as
// figure.
constexpr int kBackdrop = 150;

// The content folder and the picture path are positional and come first; the caller's options
// follow them.
test::ToolRun RunSample(const std::string& picture, const std::vector<std::string>& arguments)
{
    std::vector<std::string> all = {test::DataPath("../../Content"), picture};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return test::RunTool("ModelAnimSample", all, test::ToolErrors::Discard);
}

// A rectangle in picture pixels, filled from the tool's bounds line. It may reach outside the
// picture, so the loops that use it clamp it first.
struct Box
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

TEST(ModelAnimSampleToolTest, TheWalksStepsReachTheSeamsInOrderAndTheFigureIsMeasuredAndDrawn)
{
    const test::TempDir folder;
    const std::string picture = folder.File("walk.png");
    const test::ToolRun run = RunSample(picture, {"--play", "DemoFigure_Walk", "--frames", "30"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Comparing the whole list fixes the order and the number of events: two steps in 30 frames,
    // at 10 and 20, with four lines each and nothing else.
    EXPECT_EQ(run.LinesStartingWith("event "),
              (std::vector<std::string>{"event 10 sound /SFX/DemoStep", "event 10 footstep DemoFootL",
                                        "event 10 spawn DemoDust", "event 10 rumble 0.5",
                                        "event 20 sound /SFX/DemoStep", "event 20 footstep DemoFootR",
                                        "event 20 spawn DemoDust", "event 20 rumble 0.5"}))
        << run.mOutput;
    EXPECT_TRUE(run.Has("bones 6")) << "four bones of the figure and two of its lantern\n" << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("ASSERT").empty()) << run.mOutput;

    Box bounds;
    // A missing line reads as an empty string, for which sscanf returns EOF and not 4. The
    // assertion then ends the test before the scan can use an empty box.
    ASSERT_EQ(std::sscanf(run.Line("bounds ").c_str(), "bounds %d %d %d %d", &bounds.x, &bounds.y, &bounds.width,
                          &bounds.height),
              4)
        << run.mOutput;
    EXPECT_GT(bounds.width, 0);
    EXPECT_GT(bounds.height, 0);
    int handX = 0;
    int handY = 0;
    int tipX = 0;
    int tipY = 0;
    ASSERT_EQ(std::sscanf(run.Line("marker Hand ").c_str(), "marker Hand %d %d", &handX, &handY), 2) << run.mOutput;
    ASSERT_EQ(std::sscanf(run.Line("marker LanternTip ").c_str(), "marker LanternTip %d %d", &tipX, &tipY), 2);
    EXPECT_TRUE(handX != tipX || handY != tipY) << run.mOutput;

    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes each pixel four bytes wide whatever the file stores; the file's
    // own count goes to channels.
    stbi_uc* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    // Rows lie one after another from the top. The cast comes before the multiplication, so the
    // offset is computed in size_t: in a picture 100 wide, (2, 1) is at byte (100 + 2) * 4 = 408.
    const auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * width + x) * 4; };
    // The figure's own colours inside its rectangle; the first row it inks is its top.
    int top = -1;
    int figurePixels = 0;
    for (int y = std::max(bounds.y, 0); y < std::min(bounds.y + bounds.height, height); ++y)
    {
        for (int x = std::max(bounds.x, 0); x < std::min(bounds.x + bounds.width, width); ++x)
        {
            const stbi_uc* pixel = at(x, y);
            // A pixel of 200 120 90 counts as figure since one channel is not below 150. One of
            // 100 100 100 is taken for shadow and 150 150 150 for bare backdrop.
            const bool darker = pixel[0] < kBackdrop && pixel[1] < kBackdrop && pixel[2] < kBackdrop;
            if (!darker && (pixel[0] != kBackdrop || pixel[1] != kBackdrop || pixel[2] != kBackdrop))
            {
                ++figurePixels;
                if (top < 0)
                    top = y;
            }
        }
    }
    EXPECT_GT(figurePixels, 0) << "the figure is drawn in its rectangle";
    // Below the figure's top the ground shadow darkens the backdrop.
    int shadowPixels = 0;
    // The test on top keeps the loop from running when no figure pixel was found; otherwise it
    // would start at row 0.
    for (int y = top + 1; top >= 0 && y < height; ++y)
    {
        // The search is one box width wider on each side, since the shadow need not lie under the
        // box: x 100 and width 50 give columns 50 to 199.
        for (int x = std::max(bounds.x - bounds.width, 0); x < std::min(bounds.x + 2 * bounds.width, width); ++x)
        {
            const stbi_uc* pixel = at(x, y);
            // The margin of 20 asks for every channel below 130, so a slight darkening does not
            // count.
            if (pixel[0] < kBackdrop - 20 && pixel[1] < kBackdrop - 20 && pixel[2] < kBackdrop - 20)
                ++shadowPixels;
        }
    }
    EXPECT_GT(shadowPixels, 0) << "the ground shadow lies below the figure";
    stbi_image_free(pixels);
    // Line gives an empty string when no line has this prefix, so the check passes when the tool
    // never prints it.
    EXPECT_EQ(run.Line("ink 0"), "") << run.mOutput;
}

TEST(ModelAnimSampleToolTest, TheBoneBudgetIsReportedOncePerStepFromTheTwoHundredthFigure)
{
    const test::TempDir folder;
    const test::ToolRun under = RunSample(folder.File("199.png"), {"--things", "199", "--frames", "3"});
    ASSERT_EQ(under.mExitCode, 0) << under.mOutput;
    EXPECT_TRUE(under.LinesStartingWith("ASSERT").empty()) << under.mOutput;
    // Six bones per figure: 199 * 6 = 1194 stays under the maximum of 1200.
    EXPECT_TRUE(under.Has("bones 1194")) << under.mOutput;

    const test::ToolRun over = RunSample(folder.File("200.png"), {"--things", "200", "--frames", "3"});
    ASSERT_EQ(over.mExitCode, 0) << over.mOutput;
    // 200 * 6 = 1200 only reaches the maximum, yet it is already reported, once in each of the
    // three frames.
    EXPECT_EQ(over.LinesStartingWith("ASSERT"),
              std::vector<std::string>(3, "ASSERT Active bone count is over budget for Model Animations MAX: 1200"))
        << over.mOutput;
}

TEST(ModelAnimSampleToolTest, BadArgumentsAreRefused)
{
    const test::TempDir folder;
    // The first list names its type so that the plain braces after it can be taken as the same
    // type.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--things", "0"}, {"--frames", "x"}, {"--probe", "1"}, {"--unknown"}})
        EXPECT_EQ(RunSample(folder.File("bad.png"), arguments).mExitCode, 2) << arguments.front();
}

}  // namespace
}  // namespace vel
