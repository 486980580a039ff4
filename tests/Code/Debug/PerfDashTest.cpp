#include "Code/Debug/PerfDash.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vel
