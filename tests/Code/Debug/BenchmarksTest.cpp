// The container benchmarks: the sums each test must reach whatever the machine's speed, the cache
// flush rule of the lookup test, the queue test's scratch memory, and the window's charts (hidden
// records kept).
#include "Code/Debug/Benchmarks.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Platform/Charts/Charts.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

using namespace Benchmarks;

// The lookup sum without a flush: the value found for key(i mod size), i < 5000, over the sizes.
int64_t PlainLookupSum()
{
    // Each lookup finds its own key as the value, so one size adds the sum of i mod size. For size
    // 3 the first five lookups would add 0 + 1 + 2 + 0 + 1 = 4.
    int64_t sum = 0;
    for (int64_t size : kLookupMapSizes)
    {
        for (int64_t i = 0; i < 5000; ++i)
            sum += i % size;
    }
    return sum;
}

class BenchmarksTest : public testing::Test
{
protected:
    // The records and flags are globals shared by the whole process, so they are cleared on both
    // sides of a test: before it, so that leftovers can't change its sums, and after it for
    // whoever runs next.
    void SetUp() override { ResetResults(); }
    void TearDown() override
    {
        ResetResults();
        ConfigOptions::DebugBenchmarks = false;
    }

    test::AssertRecorder mAsserts;
};

TEST_F(BenchmarksTest, TheHashMapTestReachesTheSameSumsInEveryMapAndRunsStdOnlyWhenTicked)
{
    RunHashMapTest();
    // Exact equality, not a mask test: the run sets the results bit and ticks no map by itself.
    EXPECT_EQ(sBenchmarkFlags, uint32_t{kMapResults});
    EXPECT_EQ(mapBenchmarkResults[0].Name, "eastl");
    EXPECT_EQ(mapBenchmarkResults[1].Name, "flat");
    EXPECT_TRUE(mapBenchmarkResults[2].Name.empty());
    for (int32_t r = 0; r < 2; ++r)
    {
        // 500 elements, then 1000 iterations and 1000 finds of the values 0 .. 499.
        EXPECT_EQ(mapBenchmarkResults[r].OperationTimings.Value, 249500500);
        // This holds only while no cache flush is chosen, because a flush adds its own return
        // value to the sum. The count of 32 is one timing for each size in kLookupMapSizes.
        EXPECT_EQ(mapBenchmarkResults[r].LookupTimings.Value, PlainLookupSum());
        EXPECT_EQ(mapBenchmarkResults[r].LookupTimings.Count, 32u);
    }
    EXPECT_EQ(mAsserts.Count(), 0u);

    // OR keeps the results bit from the first run. The third record was left unnamed above because
    // the std map is skipped until this bit is set.
    sBenchmarkFlags |= kMapStdMap;
    RunHashMapTest();
    EXPECT_EQ(mapBenchmarkResults[2].Name, "std");
    EXPECT_EQ(mapBenchmarkResults[2].Flag, uint32_t{kMapStdMap});
    EXPECT_EQ(mapBenchmarkResults[2].LookupTimings.Value, PlainLookupSum());
}

TEST_F(BenchmarksTest, TheFlushRunsBeforeAllButEveryThousandthLookupOverTheChosenShare)
{
    struct Case
    {
        int32_t mKb;
        int32_t mEntries;
    };
    // The entry count is kB times 1024, capped at 8388608. That is 8192 * 1024, so 9000 kB gives
    // no more than 8192 kB does.
    for (const Case& c : {Case{0, 0}, Case{1, 1024}, Case{8192, 8388608}, Case{9000, 8388608}})
        EXPECT_EQ(FlushEntriesForKb(c.mKb), c.mEntries) << c.mKb;
    // The returned sum changes in steps of 16 entries: 1 and 16 give the same value, 17 a
    // different one. A count above the cap of 8388608 is treated as the cap.
    EXPECT_EQ(FlushCache(0), 0);
    EXPECT_EQ(FlushCache(1), FlushCache(16));
    EXPECT_NE(FlushCache(17), FlushCache(16));
    EXPECT_EQ(FlushCache(8388608), FlushCache(100000000));

    // Each size's 5000 lookups flush 4995 times: not before lookups 0, 1000, 2000, 3000, 4000.
    sFlushCacheKb = 1;
    RunHashMapTest();
    // 32 sizes times 4995 flushes make 159840 flushes. Each covers 1024 entries (1 kB chosen) and
    // adds the same amount, so the total can be predicted exactly on any machine.
    const int64_t flushes = 32 * 4995 * FlushCache(1024);
    EXPECT_EQ(mapBenchmarkResults[0].LookupTimings.Value, PlainLookupSum() + flushes);
    EXPECT_EQ(mapBenchmarkResults[1].LookupTimings.Value, mapBenchmarkResults[0].LookupTimings.Value);
}

TEST_F(BenchmarksTest, TheQueueTestPopsEveryValueAndGivesItsScratchMemoryBack)
{
    // The thread's bump allocator must stand at the same offset after the run as before it. A
    // higher offset would mean that scratch memory was left allocated.
    const uint64_t mark = ThreadBumpAllocator::Current().mOffset;
    RunQueueTest();
    EXPECT_EQ(ThreadBumpAllocator::Current().mOffset, mark);
    EXPECT_EQ(queueBenchmarkResult.Name, "eastl::queue vs FixedQueue");
    // 10,000 rounds of 0 .. 99 through each of the two queues.
    EXPECT_EQ(queueBenchmarkResult.Value, 99000000);
    EXPECT_EQ(mAsserts.Count(), 0u);
}

TEST_F(BenchmarksTest, TheWindowChartsTheTickedRecordsAndKeepsTheHiddenOnes)
{
    // The capture supplies the GUI frame and returns its text. The chart context has to exist
    // before the window draws a plot, and it is destroyed on the last line of the test.
    test::ImGuiCapture capture;
    Charts::Context* charts = Charts::CreateContext();
    ConfigOptions::DebugBenchmarks = true;
    // Gives "name:points" for each series of the plots with this title, in drawing order. The list
    // is empty if no such plot was drawn, so a missing chart fails the comparison instead of
    // crashing.
    const auto series = [](const char* title) {
        std::vector<std::string> names;
        for (const Charts::PlotRecord& plot : Charts::GetRecords())
        {
            if (plot.mTitle == title)
            {
                for (const auto& [name, points] : plot.mSeries)
                    names.push_back(name + ":" + std::to_string(points));
            }
        }
        return names;
    };

    const std::string text = capture.Frame([] { DrawBenchmarksWindow(); });
    for (const char* label :
         {"Flush cache size (kB)", "array", "eastl::vector", "eastl::hash_map", "robin_hood::flat", "std::hash_map",
          "Run Cache Test", "eastl", "flat", "std", "Run HashMap Test", "Run Queue Test", "Run Set Test"})
        EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
    // No benchmark has run yet, so the window shows its controls but draws no plot.
    EXPECT_TRUE(Charts::GetRecords().empty());

    // The flat map's bit stays clear. Its benchmark still runs, as the first test shows, but its
    // series must be absent from the charts below.
    sBenchmarkFlags |= kMapHashMap | kMapStdMap;
    RunHashMapTest();
    RunQueueTest();
    // Records are cleared before each frame, so that the series read afterwards can only come from
    // that frame.
    Charts::ClearRecords();
    capture.Frame([] { DrawBenchmarksWindow(); });
    EXPECT_EQ(series("eastl::queue vs FixedQueue"), (std::vector<std::string>{"eastl::queue vs FixedQueue:2"}));
    EXPECT_EQ(series("Lookups"), (std::vector<std::string>{"eastl:32", "std:32"}));
    EXPECT_EQ(series("Operations"), (std::vector<std::string>{"eastl:3", "std:3"}));

    // Clearing "std" hides its series; ticking it again shows the kept record.
    sBenchmarkFlags &= ~uint32_t{kMapStdMap};
    Charts::ClearRecords();
    capture.Frame([] { DrawBenchmarksWindow(); });
    EXPECT_EQ(series("Operations"), (std::vector<std::string>{"eastl:3"}));
    sBenchmarkFlags |= kMapStdMap;
    Charts::ClearRecords();
    capture.Frame([] { DrawBenchmarksWindow(); });
    EXPECT_EQ(series("Operations"), (std::vector<std::string>{"eastl:3", "std:3"}));
    // The tick only controls drawing: the std record still holds 500 + 2 * 1000 * 124750 =
    // 249500500 without another run, 124750 being the sum of 0 .. 499.
    EXPECT_EQ(mapBenchmarkResults[2].OperationTimings.Value, 249500500);

    // Outside the debug GUI's frame nothing is drawn.
    Charts::ClearRecords();
    DrawBenchmarksWindow();
    EXPECT_TRUE(Charts::GetRecords().empty());
    Charts::DestroyContext(charts);
}

}  // namespace
}  // namespace vel
