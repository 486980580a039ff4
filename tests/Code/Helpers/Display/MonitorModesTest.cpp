/*
 * Runs the display mode refresh against a fixed monitor description and checks the list that ends
 * up in Resolution::sDisplayModes. A test fills the provider, collects the monitor information and
 * refreshes, then reads the static list back. The provider pointer, the mode list and the
 * configured display index are shared by the whole process, so the fixture sets or saves them
 * before a test and unsets the provider and restores the index afterwards.
 */
#include "Code/Helpers/Resolution.h"

#include "Code/Debug/ConfigOptions.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Monitors.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
// Supplies a fixed monitor description in place of the display.
class FixedMonitorProvider : public IMonitorProvider
{
public:
    void Collect(std::vector<MonitorDesc>& monitors) override { monitors = mMonitors; }
    void GetDpiScale(float& x, float& y) override
    {
        x = mDpiX;
        y = mDpiY;
    }

    std::vector<MonitorDesc> mMonitors;
    float mDpiX = 1.0f;
    float mDpiY = 1.0f;
};

MonitorDesc ExampleMonitor()
{
    // Seven modes go in and four are expected out: 800x600 is under the minimum, 2560x1440 is
    // larger than the native 1920x1080, and 1280x720 is listed twice.
    return MonitorDesc{{{800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}, {2560, 1440}, {1280, 720}},
                       {1920, 1080},
                       ""};
}

class MonitorModesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The list is static and outlives a test, so a known mode replaces whatever the previous
        // test left.
        Resolution::sDisplayModes = {DisplayMode{1920, 1080}};
        mSavedDisplayIndex = ConfigOptions::DisplayIndex;
        Monitors::SetProvider(&mProvider);
    }
    void TearDown() override
    {
        // The provider is a member of the fixture and dies with it, so Monitors must let go of the
        // pointer here.
        Monitors::SetProvider(nullptr);
        ConfigOptions::DisplayIndex = mSavedDisplayIndex;
    }

    void Refresh()
    {
        // The order matters: clearing drops what an earlier call in the same test stored, and the
        // refresh works from what the collection has just read.
        Monitors::ClearMonitorInfo();
        Monitors::CollectMonitorInfo();
        Resolution::RefreshMonitorModes();
    }

    FixedMonitorProvider mProvider;
    int32_t mSavedDisplayIndex = 0;
};

TEST_F(MonitorModesTest, MonitorModesAreFilteredDeduplicatedAndSorted)
{
    mProvider.mMonitors = {ExampleMonitor()};
    LogCapture capture;
    Refresh();
    EXPECT_EQ(Resolution::sDisplayModes,
              (std::vector<DisplayMode>{{1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}}));
    EXPECT_TRUE(capture.Contains("Monitor modes:"));
}

TEST_F(MonitorModesTest, SmallMonitorDropsTheMinimumOnTheShortAxis)
{
    // On a 1280x700 monitor the heights 600 and 648 are accepted, while 800x450 is still too
    // narrow. 1280x720 is too high and 1360x700 too wide for the native size.
    mProvider.mMonitors = {
        MonitorDesc{{{1280, 700}, {1024, 600}, {1152, 648}, {800, 450}, {1280, 720}, {1360, 700}}, {1280, 700}, ""}};
    Refresh();
    EXPECT_EQ(Resolution::sDisplayModes, (std::vector<DisplayMode>{{1024, 600}, {1152, 648}, {1280, 700}}));
}

TEST_F(MonitorModesTest, DpiScaleEnlargesTheNativeSize)
{
    MonitorDesc monitor = ExampleMonitor();
    // 1536 x 1.25 = 1920 and 864 x 1.25 = 1080, so 1920x1080 just fits. Unscaled, 1280x720 would
    // be the last mode left.
    monitor.mDefaultResolution = {1536, 864};
    mProvider.mMonitors = {monitor};
    mProvider.mDpiX = 1.25f;
    mProvider.mDpiY = 1.25f;
    Refresh();
    EXPECT_EQ(Resolution::sDisplayModes.back(), (DisplayMode{1920, 1080}));
}

TEST_F(MonitorModesTest, OutOfRangeDisplayIndexFallsBackToTheFirstMonitor)
{
    MonitorDesc second = ExampleMonitor();
    second.mDefaultResolution = {2560, 1440};
    mProvider.mMonitors = {ExampleMonitor(), second};
    // With two monitors the valid indices are 0 and 1, so these are the nearest values outside.
    // The refresh also writes the corrected index back to the option.
    for (int32_t index : {-1, 2})
    {
        ConfigOptions::DisplayIndex = index;
        Refresh();
        EXPECT_EQ(ConfigOptions::DisplayIndex, 0) << index;
        EXPECT_EQ(Resolution::sDisplayModes.back(), (DisplayMode{1920, 1080})) << index;
    }
    ConfigOptions::DisplayIndex = 1;
    Refresh();
    EXPECT_EQ(ConfigOptions::DisplayIndex, 1);
    EXPECT_EQ(Resolution::sDisplayModes.back(), (DisplayMode{2560, 1440}));
}

TEST_F(MonitorModesTest, MonitorInfoIsCollectedWhenMissing)
{
    mProvider.mMonitors = {ExampleMonitor()};
    Monitors::ClearMonitorInfo();
    test::AssertRecorder recorder;
    // No collection has run since the clearing, so index 0 is reported as absent first; the
    // refresh then collects for itself and still ends with the four modes.
    Resolution::RefreshMonitorModes();
    EXPECT_TRUE(recorder.Saw("Monitor index 0 does not exist"));
    EXPECT_EQ(Resolution::sDisplayModes.size(), 4u);
}

TEST_F(MonitorModesTest, NoMonitorKeepsThePreviousModes)
{
    Resolution::sDisplayModes = {DisplayMode{1600, 900}};
    test::AssertRecorder recorder;
    Refresh();
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(Resolution::sDisplayModes, (std::vector<DisplayMode>{{1600, 900}}));
}

TEST_F(MonitorModesTest, EveryModeFilteredOutLeavesAnEmptyList)
{
    // One mode is too small and the other exceeds the native size. Because a monitor does exist,
    // the list is replaced even by an empty one, unlike in the test without a monitor.
    mProvider.mMonitors = {MonitorDesc{{{800, 600}, {3840, 2160}}, {1920, 1080}, ""}};
    Refresh();
    EXPECT_TRUE(Resolution::sDisplayModes.empty());
}

}  // namespace
}  // namespace vel
