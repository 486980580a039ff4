/*
 * Checks on a single thread how an event's signal is set, consumed and cleared, and how long a
 * wait lasts when no signal comes. A wait polls the flag and sleeps between polls, so the timing
 * tests read the clock around it and mostly assert lower bounds, since a sleep may overrun.
 */
#include "Code/Helpers/PolledEvent.h"

#include "Platform/Os/Clock.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
uint64_t ElapsedUs(uint64_t startUs)
{
    return Clock::GetTimeUs() - startUs;
}

TEST(PolledEventTest, ASuccessfulWaitConsumesTheSignal)
{
    PolledEvent event;
    event.Init(true, "Signalled");
    EXPECT_TRUE(event.Wait(0));

    uint64_t start = Clock::GetTimeUs();
    EXPECT_FALSE(event.Wait(0));
    EXPECT_GE(ElapsedUs(start), 1000u);  // one poll and its sleep
}

TEST(PolledEventTest, SeveralSetsCountAsOneAndResetClears)
{
    PolledEvent event;
    event.Init(false, "Sets");
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));

    event.Set();
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(PolledEventTest, AnUnsetEventIsPolledOncePerTryPlusOne)
{
    PolledEvent event;
    event.Init(false, "Unset");
    uint64_t start = Clock::GetTimeUs();
    EXPECT_FALSE(event.Wait(20));
    // A timeout of 20 gives 20 + 1 polls, each with a sleep of 1000 us, hence 21000.
    EXPECT_GE(ElapsedUs(start), 21000u);

    start = Clock::GetTimeUs();
    // By the same rule -1 gives no poll at all, so the wait returns at once.
    EXPECT_FALSE(event.Wait(-1));
    EXPECT_LT(ElapsedUs(start), 1000u);
}
}  // namespace
}  // namespace vel
