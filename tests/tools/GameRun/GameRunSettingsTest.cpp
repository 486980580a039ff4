// Settings changed while the game program runs, driven by GameRun: the full-screen switch of the
// graphics settings (the game takes the screen's size and back, its picture fills each frame and
// clicks land on the buttons drawn there) and a language switch in the middle of a run (the texts
// over the map's things follow the menus).
#include "Support/Pattern.h"
#include "tools/GameRun/GameRunTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr float kDesignWidth = 1920.0f;
constexpr float kDesignHeight = 1080.0f;

using GameRunSettingsTest = test::GameRunScriptTest;

// How many pixels of a shot inside a box of the design space are bright (a channel at 128 or
// more). The box is mapped by the shot's own size: the design width fills the frame and the
// design area is centred on its height, so a picture drawn at any other size misses the box.
int BrightPixelsInDesignBox(const std::string& path, float left, float top, float right, float bottom)
{
    const test::ShotPixels shot(path);
    if (!shot.IsRead())
        return -1;
    const float scale = static_cast<float>(shot.Width()) / kDesignWidth;
    const float offsetY = (static_cast<float>(shot.Height()) - kDesignHeight * scale) * 0.5f;
    const int x0 = std::max(0, static_cast<int>(left * scale));
    const int x1 = std::min(shot.Width(), static_cast<int>(right * scale));
    const int y0 = std::max(0, static_cast<int>(top * scale + offsetY));
    const int y1 = std::min(shot.Height(), static_cast<int>(bottom * scale + offsetY));
    int bright = 0;
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            const uint8_t* pixel = shot.At(x, y);
            if (std::max({pixel[0], pixel[1], pixel[2]}) >= 128)
                ++bright;
        }
    }
    return bright;
}

TEST_F(GameRunSettingsTest, FullScreenTakesTheScreensSizeAndBackAndClicksHitTheDrawnButtons)
{
    // SDL's offscreen driver shows one display of 1024 x 768. On it the design area is centred on
    // the height: the menus move down by (1920 * 3 / 4 - 1080) / 2 = 180 design units, so the
    // toggle at 250 lies at 430 there.
    const std::string full = mFolder.File("full.png");
    const std::string window = mFolder.File("window.png");
    const test::ToolRun run = Run("wait AnnouncementScreen\n"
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
                                      "step 30\n",
                                  "640x360");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;

    // The swap chain, the game's resolution and the Resolution row agree in full screen and after.
    const size_t fullShot = run.IndexOf("shot " + full + " 1024 768");
    const size_t windowShot = run.IndexOf("shot " + window + " 640 360");
    ASSERT_LT(fullShot, run.mLines.size()) << run.mOutput;
    ASSERT_LT(windowShot, run.mLines.size()) << run.mOutput;
    EXPECT_TRUE(Drawn(run, fullShot, windowShot, "1024 x 768")) << run.mOutput;
    EXPECT_TRUE(Drawn(run, windowShot, run.mLines.size(), "640 x 360")) << run.mOutput;

    // Each picture fills its frame: the settings' Back button is drawn where the frame's own size
    // puts it.
    for (const std::string& shot : {full, window})
        EXPECT_GT(BrightPixelsInDesignBox(shot, 1640.0f, 976.0f, 1880.0f, 1024.0f), 20) << shot;

    // The click on the toggle in full screen switched it back (the second shot has the window's
    // size), and the one on Back after it closed the settings.
    EXPECT_TRUE(test::Pattern("stack [0-9]+ MainMenuScreen InGameUI GameplayScreen")
                    .Matches(run.LinesStartingWith("stack ").back()))
        << run.mOutput;
}

TEST_F(GameRunSettingsTest, TheYardsWaystoneReadsGermanOnceThePauseMenusLanguageIsGerman)
{
    // Pause, Settings, Language, Deutsch; then back through the settings and the pause screen.
    const test::ToolRun run = Run("wait map F_Opening01\n"
                                  "step 60\n"
                                  "texts\n"
                                  "key Escape\n"
                                  "wait PauseScreen\n"
                                  "step 30\n"
                                  "click 960 550\n"
                                  "wait MiscSettingsScreen\n"
                                  "step 30\n"
                                  "click 260 502\n"
                                  "wait LanguageScreen\n"
                                  "step 30\n"
                                  "click 1160 242\n"
                                  "step 30\n"
                                  "key Escape\n"
                                  "step 30\n"
                                  "key Escape\n"
                                  "step 30\n"
                                  "lua print('back in the yard')\n"
                                  "texts\n",
                                  "320x180", {"-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t back = run.IndexOf("back in the yard");
    ASSERT_LT(back, run.mLines.size()) << run.mOutput;
    EXPECT_TRUE(Drawn(run, 0, back, "Kindling   Warding")) << run.mOutput;
    EXPECT_TRUE(Drawn(run, back, run.mLines.size(), "Glut   Bann")) << run.mOutput;
    EXPECT_FALSE(Drawn(run, back, run.mLines.size(), "Kindling   Warding")) << run.mOutput;
    EXPECT_TRUE(test::Pattern("stack [0-9]+ InGameUI GameplayScreen").Matches(run.LinesStartingWith("stack ").back()))
        << run.mOutput;
}

}  // namespace
}  // namespace vel
