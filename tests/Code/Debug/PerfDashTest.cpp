#include "Code/Debug/PerfDash.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{
class PerfDashTest : public testing::Test
{
protected:
    void SetUp() override { PerfDash::Initialize(128); }
    void TearDown() override
    {
        PerfDash::ResetCounters();
        PerfDash::Shutdown();
        PerfDash::sMapGroupCount = 0;
    }
};

TEST_F(PerfDashTest, MaxToCounterKeepsTheLargestValueOfTheFrame)
{
    PerfDash::MaxToCounter(0, PerfCountId::StaticDrawnInSquare, 40);
    PerfDash::MaxToCounter(0, PerfCountId::StaticDrawnInSquare, 150);
    PerfDash::MaxToCounter(0, PerfCountId::StaticDrawnInSquare, 90);
    PerfDash::AddToCounter(0, PerfCountId::ThingsDrawn, 12);
    PerfDash::EndFrame(0);
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::StaticDrawnInSquare), 150u);
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::ThingsDrawn), 12u);

    // The next frame starts from 0.
    PerfDash::MaxToCounter(0, PerfCountId::StaticDrawnInSquare, 7);
    PerfDash::EndFrame(0);
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::StaticDrawnInSquare), 7u);
}

TEST_F(PerfDashTest, TheAverageFrameTimeCoversTheLastHistoryLengthOfFrames)
{
    PerfDash::Initialize(4);
    EXPECT_EQ(PerfDash::GetAverageFrameTime(), 0.0f);
    PerfDash::AddFrameTime(0.5f);
    PerfDash::AddFrameTime(0.25f);
    EXPECT_EQ(PerfDash::GetAverageFrameTime(), 0.375f);
    // Six frames into a ring of four: the first two have made way.
    for (float seconds : {0.125f, 0.125f, 0.0625f, 0.0625f})
        PerfDash::AddFrameTime(seconds);
    EXPECT_EQ(PerfDash::GetAverageFrameTime(), 0.09375f);

    PerfDash::Shutdown();
    PerfDash::AddFrameTime(1.0f);
    EXPECT_EQ(PerfDash::GetAverageFrameTime(), 0.0f);
}

TEST_F(PerfDashTest, MapGroupsFillTheTableAndOneBeyondItIsReportedAndNotAdded)
{
    PerfDash::sMapGroupCount = 0;
    PerfDash::AddMapGroup(HashGuid("PerfArt"));
    EXPECT_EQ(PerfDash::sMapGroupCount, 1u);
    EXPECT_EQ(PerfDash::sMapGroups[0].mId, HashGuid("PerfArt"));
    EXPECT_STREQ(PerfDash::sMapGroups[0].mName, "PerfArt");

    PerfDash::sMapGroupCount = PerfDash::kPerfMapGroupsMax;
    test::AssertRecorder recorder;
    PerfDash::AddMapGroup(HashGuid("PerfOneTooMany"));
    EXPECT_TRUE(recorder.Saw("Exceeded kPerfMapGroupsMax: 128 > 128"));
    EXPECT_EQ(PerfDash::sMapGroupCount, PerfDash::kPerfMapGroupsMax);
}

}  // namespace
}  // namespace vel
