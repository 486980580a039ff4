/*
 * Checks the monitor list that is collected from a provider on request and kept until cleared. A
 * fake provider counts how often it is asked, which shows whether a call used the kept list or
 * fetched a new one.
 */
#include "Platform/Os/Monitors.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
class CountingProvider : public IMonitorProvider
{
public:
    void Collect(std::vector<MonitorDesc>& monitors) override
    {
        ++mCollects;
        // Replaces the list instead of adding to it, so its size is exactly mMonitorCount.
        monitors.assign(mMonitorCount, MonitorDesc{{{1920, 1080}}, {1920, 1080}, ""});
    }
    void GetDpiScale(float& x, float& y) override
    {
        // The two values differ, so swapped axes would be noticed.
        x = 1.25f;
        y = 1.5f;
    }
    size_t mMonitorCount = 2;
    int mCollects = 0;
};

class MonitorsTest : public testing::Test
{
protected:
    // The provider is shared state and points into this fixture, so it is reset before the fixture
    // goes away.
    void TearDown() override { Monitors::SetProvider(nullptr); }
    CountingProvider mProvider;
};

TEST_F(MonitorsTest, WithoutAProviderThereIsNoMonitorAndNoScaling)
{
    Monitors::SetProvider(nullptr);
    Monitors::CollectMonitorInfo();
    EXPECT_EQ(Monitors::GetMonitorCount(), 0u);
    float x = 0, y = 0;
    Monitors::GetDpiScale(x, y);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(MonitorsTest, CollectsOnceUntilCleared)
{
    Monitors::SetProvider(&mProvider);
    // Setting a provider collects nothing by itself.
    EXPECT_EQ(Monitors::GetMonitorCount(), 0u);
    Monitors::CollectMonitorInfo();
    Monitors::CollectMonitorInfo();
    EXPECT_EQ(mProvider.mCollects, 1);
    EXPECT_EQ(Monitors::GetMonitorCount(), 2u);
    ASSERT_NE(Monitors::GetMonitor(1), nullptr);
    EXPECT_EQ(Monitors::GetMonitor(1)->mDefaultResolution.mWidth, 1920u);

    // The count changes before the second collection, so a list kept by mistake would still report
    // 2.
    mProvider.mMonitorCount = 1;
    Monitors::ClearMonitorInfo();
    Monitors::CollectMonitorInfo();
    EXPECT_EQ(mProvider.mCollects, 2);
    EXPECT_EQ(Monitors::GetMonitorCount(), 1u);

    float x = 0, y = 0;
    Monitors::GetDpiScale(x, y);
    EXPECT_EQ(x, 1.25f);
    EXPECT_EQ(y, 1.5f);
}

TEST_F(MonitorsTest, MissingMonitorReportsAndGivesNull)
{
    Monitors::SetProvider(&mProvider);
    Monitors::CollectMonitorInfo();
    test::AssertRecorder recorder;
    // Two monitors have indices 0 and 1, so 2 is the first invalid one.
    EXPECT_EQ(Monitors::GetMonitor(2), nullptr);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Monitor index 2 does not exist");
}

}  // namespace
}  // namespace vel
