/*
 * Puts two threads on one owner word and checks what the guard reports and what it leaves in the
 * word. In the first test a stage counter forces an overlap, so the second thread enters while the
 * first is surely inside. In the second test an atomic flag passes between the threads like a
 * lock, so their guards never overlap. Both tests end by expecting the word back at 0.
 */
#include "Code/Helpers/SingleThreadGuard.h"

#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Thread.h"
#include "Support/AssertRecorder.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace vel
{
namespace
{
TEST(SingleThreadGuardConcurrencyTest, SecondThreadInsideIsReportedWithTheFirstThreadsId)
{
    ThreadOwnerWord owner{0};
    std::atomic<int> stage{0};
    std::atomic<uint32_t> intruderId{0};
    test::AssertRecorder recorder;
    LogCapture capture(kLogError);

    std::thread intruder([&] {
        // Stage 1 is set only after the main thread has built its guard, so the clash does not
        // depend on scheduling.
        while (stage.load() != 1)
            std::this_thread::yield();
        intruderId = Thread::GetCurrentThreadId();
        {
            SingleThreadGuard guard(owner, "Intruder.cpp", 12);
        }
        stage = 2;
    });

    uint32_t mainId = Thread::GetCurrentThreadId();
    {
        SingleThreadGuard guard(owner, "Owner.cpp", 7);
        stage = 1;
        // The guard stays alive until stage 2, so the intruder's guard is both built and destroyed
        // while the word is taken.
        while (stage.load() != 2)
            std::this_thread::yield();
        // The intruder neither took nor cleared the word.
        EXPECT_EQ(owner.load(), mainId);
    }
    intruder.join();
    EXPECT_EQ(owner.load(), 0u);

    std::string first = "Accessed from multiple threads, first accessed thread id: " + std::to_string(mainId);
    std::string also = "Accessed from multiple threads, also accessed by thread id: " + std::to_string(mainId);
    auto records = recorder.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].mMessage, first);
    EXPECT_EQ(records[0].mFile, "Intruder.cpp");
    EXPECT_EQ(records[0].mLine, 12u);
    EXPECT_EQ(records[1].mMessage, also);
    EXPECT_EQ(capture.Count(first), 1u);
}

TEST(SingleThreadGuardConcurrencyTest, ThreadsTakingTurnsAreSilent)
{
    // Any report here fails the test through the test programs' assertion handler.
    ThreadOwnerWord owner{0};
    std::atomic<int> turn{0};
    auto takeTurns = [&] {
        for (int i = 0; i < 500; ++i)
        {
            // An old value of 0 means this thread got the turn. The acquire pairs with the release
            // store below, so the previous holder's clearing of the word is visible here.
            while (turn.exchange(1, std::memory_order_acquire) != 0)
                std::this_thread::yield();
            {
                VEL_SINGLE_THREAD_GUARD(owner);
            }
            turn.store(0, std::memory_order_release);
        }
    };
    std::thread a(takeTurns);
    std::thread b(takeTurns);
    a.join();
    b.join();
    EXPECT_EQ(owner.load(), 0u);
}
}  // namespace
}  // namespace vel
