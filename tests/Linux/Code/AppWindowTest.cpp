#include "Linux/Code/AppWindow.h"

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
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 0u);
}
}  // namespace
}  // namespace vel
