#include "Platform/Os/Thread.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
uint32_t sStopCalls = 0;
uint32_t sStopOnCall = 0;  // 0: never

bool StopOnChosenCall()
{
    ++sStopCalls;
    return sStopCalls == sStopOnCall;
}

// A long sleep asks before every slice and ends at the first "stop", the rest unslept: the number
// of questions tells how far it went, whatever the machine's pace.
TEST(ThreadTest, SleepUnlessEndsAtTheFirstStopAndAsksBeforeEachSlice)
{
    struct Case
    {
        uint32_t mMilliseconds;
        uint32_t mStopOnCall;
        bool mResult;
        uint32_t mCalls;
    };
    const Case cases[] = {
        {1000, 1, false, 1},  // asked first: no slice is slept
        {1000, 3, false, 3},  // two slices slept of a hundred
        {25, 0, true, 4},     // 10, 10 and 5 ms, then the answer after the whole time
        {20, 3, false, 3},    // a stop after the last slice still counts
        {0, 0, true, 1},
    };
    for (const Case& c : cases)
    {
        sStopCalls = 0;
        sStopOnCall = c.mStopOnCall;
        EXPECT_EQ(Thread::SleepUnless(c.mMilliseconds, &StopOnChosenCall), c.mResult) << c.mMilliseconds;
        EXPECT_EQ(sStopCalls, c.mCalls) << c.mMilliseconds << " ms, stop on " << c.mStopOnCall;
    }
}
uint64_t sAskedMs = 0;
uint64_t sSleptMs = 0;
uint64_t sSlices = 0;

void CountSlice(uint32_t milliseconds)
{
    sSleptMs += milliseconds;
    ++sSlices;
}

// Stops a wait that sleeps past its time (a sum of the slices that wrapped would go on forever).
bool StopPastTheTimeAsked()
{
    return sSleptMs > sAskedMs;
}

// A wait sleeps exactly its time, in whole slices and a last short one, up to the largest count
// (within a slice of it a running sum of the slices would wrap).
TEST(ThreadTest, SleepUnlessSleepsExactlyTheTimeAskedUpToTheLargestCount)
{
    for (const uint32_t milliseconds : {25u, UINT32_MAX})
    {
        sAskedMs = milliseconds;
        sSleptMs = 0;
        sSlices = 0;
        EXPECT_TRUE(Thread::SleepUnless(milliseconds, &StopPastTheTimeAsked, &CountSlice)) << milliseconds;
        EXPECT_EQ(sSleptMs, milliseconds);
        EXPECT_EQ(sSlices, (uint64_t{milliseconds} + Thread::kSleepSliceMs - 1) / Thread::kSleepSliceMs);
    }
}
}  // namespace
}  // namespace vel
