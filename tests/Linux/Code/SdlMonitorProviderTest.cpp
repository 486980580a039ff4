/*
 * Checks the list of monitors that Collect builds, first with SDL video off and then under two
 * drivers that need no screen. The driver test compares the list with SDL's own answers, so both
 * are read while the video subsystem is still running and compared after it has stopped.
 */
#include "Linux/Code/SdlMonitorProvider.h"

#include "Platform/Os/LogCapture.h"
#include "Support/ScopedEnv.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(SdlMonitorProviderTest, WithoutSdlVideoReportsNoMonitor)
{
    // SDL's subsystems are process-wide; video left running by another test would defeat this
    // case, so it stops here.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    LogCapture capture;
    SdlMonitorProvider provider;
    // The one stale entry makes the empty result prove that Collect clears the caller's vector.
    std::vector<MonitorDesc> monitors(1);
    provider.Collect(monitors);
    EXPECT_TRUE(monitors.empty());
    EXPECT_TRUE(capture.Contains("SDL video is not initialised"));
}

class SdlMonitorProviderDriverTest : public testing::TestWithParam<const char*>
{
};

// The dummy driver lists its modes; the offscreen one lists none, so its desktop mode stands in.
INSTANTIATE_TEST_SUITE_P(Drivers, SdlMonitorProviderDriverTest, testing::Values("dummy", "offscreen"));

TEST_P(SdlMonitorProviderDriverTest, DescribesTheDisplaysOfTheVideoDriver)
{
    // Both drivers have one display whatever machine runs the test.
    test::ScopedEnv driver("SDL_VIDEODRIVER", GetParam());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SdlMonitorProvider provider;
    std::vector<MonitorDesc> monitors;
    provider.Collect(monitors);
    const int displays = SDL_GetNumVideoDisplays();
    SDL_DisplayMode desktop = {};
    SDL_GetDesktopDisplayMode(0, &desktop);
    // Video stops before the assertions, because a failing ASSERT returns at once and would leave
    // it running for the next test.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    ASSERT_EQ(monitors.size(), static_cast<size_t>(displays));
    ASSERT_FALSE(monitors.empty());
    EXPECT_EQ(monitors[0].mDefaultResolution.mWidth, static_cast<uint32_t>(desktop.w));
    EXPECT_EQ(monitors[0].mDefaultResolution.mHeight, static_cast<uint32_t>(desktop.h));
    EXPECT_FALSE(monitors[0].mResolutions.empty());

    float x = 0, y = 0;
    provider.GetDpiScale(x, y);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
}

}  // namespace
}  // namespace vel
