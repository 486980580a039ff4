// The full-screen switch of the graphics settings in the game program itself, driven by GameRun:
// the game takes the screen's size and back, its picture fills each frame, and clicks land on the
// buttons drawn there.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// SDL's offscreen driver shows one display of this size.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 360;
constexpr float kDesignWidth = 1920.0f;
constexpr float kDesignHeight = 1080.0f;

// The settings' Back button in design units, as the settings layout places it on a 16:9 frame.
constexpr float kBackLeft = 1640.0f;
constexpr float kBackTop = 976.0f;
constexpr float kBackRight = 1880.0f;
constexpr float kBackBottom = 1024.0f;

// How many pixels of a shot inside a box of the design space are bright (a channel at 128 or
// more). The box is mapped by the shot's own size: the design width fills the frame and the
// design area is centred on its height, so a picture drawn at any other size misses the box.
int BrightPixelsInDesignBox(const std::string& path, float left, float top, float right, float bottom)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr)
        return -1;
    const float scale = static_cast<float>(width) / kDesignWidth;
    const float offsetY = (static_cast<float>(height) - kDesignHeight * scale) * 0.5f;
    const int x0 = std::max(0, static_cast<int>(left * scale));
    const int x1 = std::min(width, static_cast<int>(right * scale));
    const int y0 = std::max(0, static_cast<int>(top * scale + offsetY));
    const int y1 = std::min(height, static_cast<int>(bottom * scale + offsetY));
    int bright = 0;
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            const stbi_uc* pixel = pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
            if (std::max({pixel[0], pixel[1], pixel[2]}) >= 128)
                ++bright;
        }
    }
    stbi_image_free(pixels);
    return bright;
}

TEST(GameRunFullScreenTest, FullScreenTakesTheScreensSizeAndBackAndClicksHitTheDrawnButtons)
{
    test::TempDir folder;
    const test::ScopedEnv data("XDG_DATA_HOME", folder.File("data").c_str());
    const test::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().c_str());
    const test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    const std::string full = folder.File("full.png");
    const std::string window = folder.File("window.png");
    // On the 4:3 screen the design area is centred on its height: the menus move down by
    // (1920 * 3 / 4 - 1080) / 2 = 180 design units, so the toggle at 250 lies at 430 there.
    folder.Write("script.txt", "wait AnnouncementScreen\n"
                               "step 60\n"
                               "key Space\n"
                               "wait MainMenuScreen\n"
                               "step 30\n"
                               "click 960 610\n"
                               "wait MiscSettingsScreen\n"
                               "step 30\n"
                               "click 240 346\n"
                               "step 30\n"
                               "click 1320 250\n"
                               "step 10\n"
                               "shot " +
                                   full +
                                   "\n"
                                   "texts\n"
                                   "click 1320 430\n"
                                   "step 10\n"
                                   "shot " +
                                   window +
                                   "\n"
                                   "texts\n"
                                   "click 1760 1000\n"
                                   "step 30\n");
    const test::ToolRun run = test::RunTool("GameRun",
                                            {"--script", folder.File("script.txt"), "--fixed-frames", "--size",
                                             std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)},
                                            test::ToolErrors::Discard);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;

    // The swap chain, the game's resolution and its Resolution row agree in full screen and after.
    ASSERT_TRUE(run.Has("shot " + full + " 1024 768")) << run.mOutput;
    ASSERT_TRUE(run.Has("shot " + window + " 640 360")) << run.mOutput;
    const size_t fullShot = run.IndexOf("shot " + full + " 1024 768");
    const size_t windowShot = run.IndexOf("shot " + window + " 640 360");
    auto rowAfter = [&run](size_t from, size_t to, const std::string& text) {
        return std::any_of(run.mLines.begin() + static_cast<std::ptrdiff_t>(from),
                           run.mLines.begin() + static_cast<std::ptrdiff_t>(to),
                           [&text](const std::string& line) { return line.ends_with("«" + text + "»"); });
    };
    EXPECT_TRUE(rowAfter(fullShot, windowShot, std::to_string(kScreenWidth) + " x " + std::to_string(kScreenHeight)))
        << run.mOutput;
    EXPECT_TRUE(rowAfter(windowShot, run.mLines.size(),
                         std::to_string(kWindowWidth) + " x " + std::to_string(kWindowHeight)))
        << run.mOutput;

    // Each picture fills its frame: the Back button is drawn where the frame's own size puts it.
    EXPECT_GT(BrightPixelsInDesignBox(full, kBackLeft, kBackTop, kBackRight, kBackBottom), 20);
    EXPECT_GT(BrightPixelsInDesignBox(window, kBackLeft, kBackTop, kBackRight, kBackBottom), 20);

    // The click on the toggle in full screen switched it back (the second shot has the window's
    // size), and the one on Back after it closed the settings.
    const std::vector<std::string> stacks = run.LinesStartingWith("stack ");
    ASSERT_FALSE(stacks.empty());
    EXPECT_TRUE(stacks.back().ends_with(" MainMenuScreen InGameUI GameplayScreen")) << run.mOutput;
}

}  // namespace
}  // namespace vel
