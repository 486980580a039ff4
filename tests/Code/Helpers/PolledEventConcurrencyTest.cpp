#include "Code/Helpers/PolledEvent.h"

#include "Support/WaitFor.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace vel
{
namespace
{
TEST(PolledEventConcurrencyTest, AWaiterSeesASignalSetOnAnotherThread)
{
    PolledEvent event;
    event.Init(false, "ScreenshotReady");
    std::atomic<bool> returned{false};
    std::thread setter([&] {
        // The waiter does not return before the signal.
        EXPECT_FALSE(test::WaitFor([&] { return returned.load(); }, test::kStaysFalseBound));
        event.Set();
    });
    EXPECT_TRUE(event.Wait(10000));
    returned.store(true);
    setter.join();
    EXPECT_FALSE(event.Wait(0));
}

TEST(PolledEventConcurrencyTest, EachSignalIsConsumedOnce)
{
    // A setter and a waiter hand one signal back and forth; no wait may take a signal twice.
    constexpr int kRounds = 200;
    PolledEvent toWaiter;
    PolledEvent toSetter;
    toWaiter.Init(false, "ToWaiter");
    toSetter.Init(false, "ToSetter");
    std::thread setter([&] {
        for (int i = 0; i < kRounds; ++i)
        {
            toWaiter.Set();
            ASSERT_TRUE(toSetter.Wait(10000));
        }
    });
    int received = 0;
    for (int i = 0; i < kRounds; ++i)
    {
        if (!toWaiter.Wait(10000))
            break;
        ++received;
        toSetter.Set();
    }
    setter.join();
    EXPECT_EQ(received, kRounds);
    EXPECT_FALSE(toWaiter.Wait(0));
}
}  // namespace
}  // namespace vel
