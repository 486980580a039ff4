/*
 * Checks AppWindow against what SDL itself reports, first through a window's whole life and then
 * on displays too small for the size asked for. The first test creates a hidden window, resizes it
 * and destroys it, expecting the video subsystem to stop with it. The second starts a virtual
 * display for each case and points SDL at it through the environment, which must happen before
 * Create because SDL picks its driver when video starts.
 */
#include "Linux/Code/AppWindow.h"

#include "Support/ScopedEnv.h"
#include "Support/VirtualDisplay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>


namespace vel
{
namespace
{
TEST(AppWindowTest, CreatesAnOpenGlWindowAndStopsVideoWithIt)
{
    AppWindow window;
    EXPECT_FALSE(window.IsOpen());
    WindowSettings settings;
    settings.mTitle = "Orvane II";
    settings.mWidth = 96;
    settings.mHeight = 64;
    settings.mHidden = true;
    ASSERT_TRUE(window.Create(settings));
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetSdlWindow()) & SDL_WINDOW_OPENGL);
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetSdlWindow()), "Orvane II");
    uint32_t width = 0;
    uint32_t height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 96u);
    EXPECT_EQ(height, 64u);
    window.SetSize(120, 80);
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 120u);
    EXPECT_EQ(height, 80u);
    EXPECT_FALSE(window.IsMinimised());
    EXPECT_FALSE(window.IsFullScreen());
    window.Destroy();
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // A destroyed window reports a size of zero, not its last width of 120.
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 0u);
}
// On a real display (a virtual X server of the test's own): a window kept larger than the display
// opens fitted inside it, its aspect kept and centred, and so does one that leaves full screen
// for a size larger than the display. Skipped when Xvfb is not installed.
TEST(AppWindowTest, AWindowLargerThanItsDisplayIsFittedInsideItAndCentred)
{
    // mWidth and mHeight are the fitted size expected; the size asked for is chosen further down
    // from mStartFullScreen.
    struct FitCase
    {
        const char* mScreen;
        bool mStartFullScreen;
        int mWidth;
        int mHeight;
    };
    // The tighter side sets the scale. 1280x720 on a 1024-wide screen shrinks by 0.8 to 1024x576;
    // 1024x768 on a 720-high screen shrinks by 0.9375 to 960x720.
    const FitCase cases[] = {{"1024x768x24", false, 1024, 576}, {"1280x720x24", true, 960, 720}};
    for (const FitCase& c : cases)
    {
        SCOPED_TRACE(c.mScreen);
        test::VirtualDisplay display;
        if (!display.Start(c.mScreen))
        {
            // Leaves the whole test, not just this case.
            GTEST_SKIP() << "no Xvfb";
        }
        const test::ScopedEnv name("DISPLAY", display.GetName().c_str());
        const test::ScopedEnv driver("SDL_VIDEODRIVER", "x11");
        AppWindow window;
        WindowSettings settings;
        settings.mWidth = c.mStartFullScreen ? 1024 : 1280;
        settings.mHeight = c.mStartFullScreen ? 768 : 720;
        settings.mFullScreen = c.mStartFullScreen;
        ASSERT_TRUE(window.Create(settings));
        if (c.mStartFullScreen)
        {
            ASSERT_TRUE(window.SetFullScreen(false));
        }
        SDL_Rect area;
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window.GetSdlWindow(), &width, &height);
        EXPECT_EQ(width, c.mWidth);
        EXPECT_EQ(height, c.mHeight);
        int x = -1;
        int y = -1;
        SDL_GetWindowPosition(window.GetSdlWindow(), &x, &y);
        // When the usable area is the full screen, the first case sits at 0, 96 and the second at
        // 160, 0.
        EXPECT_EQ(x, area.x + (area.w - c.mWidth) / 2);
        EXPECT_EQ(y, area.y + (area.h - c.mHeight) / 2);
        window.Destroy();
    }
}
}  // namespace
}  // namespace vel
