// GameRun's frame-time report and pass timings, and the crypt's bloom drawn by tiles against the
// same bloom drawn by whole-screen blurs, both in one run on the same paused frame.
#include "GameRunTestSupport.h"
#include "Support/Pattern.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vel
{
namespace
{

struct Picture
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<unsigned char> mPixels;  // RGBA
};

Picture Load(const std::string& path)
{
    Picture picture;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &picture.mWidth, &picture.mHeight, &channels, 4);
    if (pixels != nullptr)
        picture.mPixels.assign(pixels, pixels + static_cast<size_t>(picture.mWidth) * picture.mHeight * 4);
    stbi_image_free(pixels);
    return picture;
}

struct Box
{
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
};

// The ImGui windows of an "imgui" line's report, in window pixels: the debug display that the
// pause key opens lists the shots as they are taken, so it differs from one shot to the next.
std::vector<Box> ImGuiWindows(const test::ToolRun& run)
{
    std::vector<Box> boxes;
    for (const std::string& line : run.LinesStartingWith("imgui-window "))
    {
        const size_t end = line.rfind("» ");
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        if (end != std::string::npos && std::sscanf(line.c_str() + end + 3, "%f %f %f %f", &x, &y, &w, &h) == 4)
            boxes.push_back({static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x + w) + 1,
                             static_cast<int>(y + h) + 1});
    }
    return boxes;
}

struct Difference
{
    int mLargest = 0;      // the largest channel difference
    size_t mDiffering = 0;  // pixels with any difference
    size_t mCompared = 0;
};

Difference Compare(const Picture& a, const Picture& b, const std::vector<Box>& skipped)
{
    Difference difference;
    for (int y = 0; y < a.mHeight; ++y)
    {
        for (int x = 0; x < a.mWidth; ++x)
        {
            bool skip = false;
            for (const Box& box : skipped)
                skip = skip || (x >= box.mLeft && x < box.mRight && y >= box.mTop && y < box.mBottom);
            if (skip)
                continue;
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(a.mWidth) + static_cast<size_t>(x)) * 4;
            int largest = 0;
            for (size_t channel = 0; channel < 3; ++channel)
                largest = std::max(largest, std::abs(static_cast<int>(a.mPixels[at + channel]) -
                                                     static_cast<int>(b.mPixels[at + channel])));
            difference.mLargest = std::max(difference.mLargest, largest);
            difference.mDiffering += largest > 0 ? 1 : 0;
            ++difference.mCompared;
        }
    }
    return difference;
}

class GameRunFramesTest : public test::GameRunScriptTest
{
};

// The crypt glows (its script moves the bloom to "CryptGlow"), and only the texts over the hero are
// bright enough to bloom: the tiles skip nearly the whole screen. The world is paused (the debug
// key P) so that the three shots show one frame: with tiles, with whole-screen blurs, and without
// bloom. The tiles draw the same picture; the last shot shows that there is a bloom to compare.
TEST_F(GameRunFramesTest, TheCryptsTiledBloomDrawsThePictureOfTheWholeScreenBlurs)
{
    const std::string tiled = mFolder.File("tiled.png");
    const std::string whole = mFolder.File("whole.png");
    const std::string none = mFolder.File("none.png");
    const test::ToolRun run = Run("wait map Crypt01 3000\n"
                                  "step 240\n"
                                  "key P\n"
                                  "step 10\n"
                                  "shot " + tiled + "\n"
                                  "option DrawBloomTiles=false\n"
                                  "step 5\n"
                                  "shot " + whole + "\n"
                                  "option DrawBloom=false\n"
                                  "step 5\n"
                                  "shot " + none + "\n"
                                  "imgui\n",
                                  "1280x720", {"-DirectLoadShell=false", "-DirectLoad=Crypt01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const Picture withTiles = Load(tiled);
    const Picture withWholeBlurs = Load(whole);
    const Picture withoutBloom = Load(none);
    ASSERT_EQ(withTiles.mWidth, 1280);
    ASSERT_EQ(withWholeBlurs.mWidth, 1280);
    ASSERT_EQ(withoutBloom.mWidth, 1280);
    const std::vector<Box> windows = ImGuiWindows(run);

    // The tiles interpolate their texture coordinates over a quad each rather than over one for the
    // screen: a filtered tap may take its 8-bit weight one step the other way, which moves a blurred
    // pixel by a level or two in a few places (23 pixels by at most 2 levels when measured).
    const Difference same = Compare(withTiles, withWholeBlurs, windows);
    EXPECT_GT(same.mCompared, 1280u * 720u / 2) << "most of the picture is compared";
    EXPECT_LE(same.mLargest, 2) << same.mDiffering << " pixels differ";
    EXPECT_LE(same.mDiffering, 100u) << "of " << same.mCompared;
    const Difference bloom = Compare(withTiles, withoutBloom, windows);
    EXPECT_GT(bloom.mDiffering, 500u) << "the texts over the hero bloom";
    EXPECT_GT(bloom.mLargest, 20);
}

// "frames N" waits for N presented frames and reports the main loop's and the render thread's time;
// "passes N" times the passes of N frames. Both need a count above 0.
TEST_F(GameRunFramesTest, FramesReportsTheFrameTimesAndPassesWhereTheCryptsFrameGoes)
{
    const test::ToolRun run = Run("wait map Crypt01 3000\n"
                                  "step 30\n"
                                  "frames 20\n"
                                  "passes 3\n",
                                  "320x180", {"-DirectLoadShell=false", "-DirectLoad=Crypt01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::string frames = run.Line("frames ");
    double mean = 0.0;
    double p95 = 0.0;
    double render = 0.0;
    ASSERT_EQ(std::sscanf(frames.c_str(), "frames 20 mean %lf p95 %lf render %lf", &mean, &p95, &render), 3)
        << frames;
    EXPECT_GT(mean, 0.0);
    EXPECT_GT(p95, 0.0);
    EXPECT_GT(render, 0.0);

    const test::Pattern pass("pass «[^»]+» «[^»]+» [0-9]+\\.[0-9]{3} [0-9]+\\.[0-9]");
    const std::vector<std::string> passes = run.LinesStartingWith("pass ");
    ASSERT_FALSE(passes.empty()) << run.mOutput;
    for (const std::string& line : passes)
        EXPECT_TRUE(pass.Matches(line)) << line;
    EXPECT_FALSE(run.LinesStartingWith("pass «present» «-» ").empty()) << run.mOutput;
    EXPECT_FALSE(run.LinesStartingWith("pass «BLOOM_MASK» «BloomMask» ").empty()) << run.mOutput;
    const std::string total = run.Line("passes ");
    double milliseconds = 0.0;
    ASSERT_EQ(std::sscanf(total.c_str(), "passes 3 total %lf", &milliseconds), 1) << total;
    EXPECT_GT(milliseconds, 0.0);

    for (const char* line : {"frames 0\n", "passes 0\n"})
        EXPECT_EQ(Run(line, "320x180").mExitCode, 1) << line;
}

}  // namespace
}  // namespace vel
