/*
 * Runs a whole analytics session with the loading scheduler up and checks the end event and the
 * session file. Work may still be queued when a call returns, so results are read only after
 * WaitIdle.
 */
#include "Code/Platform/PlatformService.h"
#include "Linux/Code/AnalyticsTestSupport.h"
#include "Linux/Code/GameAnalyticsService.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{
class GameAnalyticsConcurrencyTest : public test::AnalyticsFixture
{
protected:
    void SetUp() override
    {
        AnalyticsFixture::SetUp();
        LoadTaskScheduler.Initialize(2, 0, "LoadTaskScheduler", false, 0.5f);
    }

    void TearDown() override
    {
        // The scheduler is drained and stopped before the base fixture is torn down, so no queued
        // task outlives what the fixture provides.
        LoadTaskScheduler.WaitIdle();
        LoadTaskScheduler.Shutdown();
        AnalyticsFixture::TearDown();
    }
};

TEST_F(GameAnalyticsConcurrencyTest, HeartbeatsAndTheEndRunOnLoadingThreadsUnderTheLock)
{
    StartRun();
    LoadTaskScheduler.WaitIdle();
    ASSERT_TRUE(GameAnalyticsService::IsInitialized());
    // Sixty frames of 3 seconds move the clock by 180, the length expected in the end event.
    for (int frame = 0; frame < 60; ++frame)
    {
        sNow += 3;
        PlatformAnalytics::Update(3.0f);
    }
    PlatformAnalytics::EndSession();
    LoadTaskScheduler.WaitIdle();

    const std::vector<std::string> events = Bodies("events");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[1].find("\"category\":\"session_end\",\"length\":180,"), std::string::npos) << events[1];
    SessionRecord record;
    ASSERT_TRUE(ReadSessionFile(record));
    EXPECT_EQ(record.LastActivity, sNow + test::kAnalyticsTestServerAhead);
    EXPECT_EQ(record.EndSent, 1);
    EXPECT_EQ(record.SessionNum, 1);
}

}  // namespace
}  // namespace vel
