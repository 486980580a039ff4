// Prints from several threads at once (the audio layer's callbacks and animation jobs print while
// the main thread does): every line arrives whole and the ring's counts stay consistent.
#include "Code/Debug/DebugPrint.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

TEST(DebugPrintConcurrencyTest, LinesFromManyThreadsArriveWhole)
{
    constexpr int32_t kThreads = 4;
    constexpr int32_t kLinesPerThread = 600;
    constexpr uint32_t kAudio = static_cast<uint32_t>(DebugDisplayCategory::Audio);
    ConfigOptions::DebugDisplay = DebugDisplayCategory::Audio;
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([t] {
            for (int32_t i = 0; i < kLinesPerThread; ++i)
                DebugPrintf(kAudio, "thread %d line %d", t, i);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    {
        DebugLinesLock lock;
        const DebugLineRing& ring = GetDebugLineRing(kAudio);
        EXPECT_EQ(ring.mCount, kDebugLineRingSize);
        EXPECT_EQ(ring.mHead, (kThreads * kLinesPerThread) % kDebugLineRingSize);
        std::vector<int32_t> lastLine(kThreads, -1);
        for (int32_t i = 0; i < ring.mCount; ++i)
        {
            int32_t thread = -1;
            int32_t line = -1;
            char end = 0;
            ASSERT_EQ(std::sscanf(ring.GetLine(i).c_str(), "thread %d line %d%c", &thread, &line, &end), 3)
                << ring.GetLine(i);
            ASSERT_EQ(end, '\n');
            ASSERT_GE(thread, 0);
            ASSERT_LT(thread, kThreads);
            // Each thread's lines stay in the order it printed them.
            EXPECT_GT(line, lastLine[static_cast<size_t>(thread)]);
            lastLine[static_cast<size_t>(thread)] = line;
        }
    }
    ReleaseDebugLines();
    ConfigOptions::DebugDisplay = DebugDisplayCategory::None;
}

}  // namespace
}  // namespace vel
