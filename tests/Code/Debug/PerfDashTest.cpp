/*
 * Drives the performance dashboard through its frames and checks the figures it keeps. Values are
 * added to a thread's counters, and EndFrame closes that thread's frame into a ring of history,
 * with 0 for the main thread and 1 for the render thread; Update takes the memory samples, which
 * are spaced by main-thread frames. The dashboard's state is static, so every test starts with
 * rings of 128 and teardown clears what it leaves behind. The window tests also draw into a
 * captured ImGui frame and read the shown text, the drawn windows and the recorded plots.
 */
#include "Code/Debug/PerfDash.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/Resolution.h"
#include "Code/World/World.h"
#include "Platform/Charts/Charts.h"

#include "ConfigOptionTestSupport.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using testing::HasSubstr;
using testing::Not;

class PerfDashTest : public testing::Test
{
protected:
    // Several expectations rest on this length: the view offsets, the average over 128 durations
    // and the 128 points of each plotted series.
    void SetUp() override { PerfDash::Initialize(128); }
    void TearDown() override
    {
        PerfDash::ResetMaxima();
        PerfDash::Shutdown();
        PerfDash::sMapGroupCount = 0;
        // The capture test leaves a profiler bit set, which would otherwise stay on for the tests
        // after it.
        sProfilerMask.store(0);
        test::RestoreEveryOptionDefault();
    }

    // Closes main-thread frames up to the next memory sample and takes it.
    static void NextMemorySample()
    {
        // The loop closes at least one frame, so a call that starts exactly on a sample frame
        // moves on to the next one instead of sampling the same frame again.
        do
            PerfDash::EndFrame(0);
        while (PerfDash::GetFrameCount(0) % PerfDash::kMemorySampleFrames != 0);
        PerfDash::Update();
    }

    // Counts the matching asserts, where the recorder's Saw only tells whether there was one.
    static size_t CountSaw(const test::AssertRecorder& recorder, const std::string& text)
    {
        const std::vector<test::AssertRecord> records = recorder.Records();
        return static_cast<size_t>(std::count_if(records.begin(), records.end(), [&text](const test::AssertRecord& r) {
            return r.mMessage.find(text) != std::string::npos;
        }));
    }
};

TEST_F(PerfDashTest, MaxToCounterKeepsTheLargestValueOfTheFrame)
{
    PerfDash::MaxToCounter(0, PerfCountId::StaticDrawnInSquare, 40);
    PerfDash::MaxToCounter(0, PerfCountId::StaticDrawnInSquare, 150);
    PerfDash::MaxToCounter(0, PerfCountId::StaticDrawnInSquare, 90);
    PerfDash::AddToCounter(0, PerfCountId::ThingsDrawn, 12);
    PerfDash::EndFrame(0);
    // The largest of 40, 150 and 90 remains, whatever their order, while the other counter adds
    // up.
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::StaticDrawnInSquare), 150u);
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::ThingsDrawn), 12u);

    // The next frame starts from 0; the maximum stays until a reset.
    PerfDash::MaxToCounter(0, PerfCountId::StaticDrawnInSquare, 7);
    PerfDash::EndFrame(0);
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::StaticDrawnInSquare), 7u);
    EXPECT_EQ(PerfDash::GetCount(PerfCountId::StaticDrawnInSquare).mMax, 150u);
    PerfDash::ResetMaxima();
    EXPECT_EQ(PerfDash::GetCount(PerfCountId::StaticDrawnInSquare).mMax, 0u);
    // The render thread's counts close with its own frames only.
    PerfDash::AddToCounter(1, PerfCountId::UncachedMeshes, 5);
    PerfDash::EndFrame(0);
    // The 5 belongs to the render thread's open frame, so closing a main-thread frame must not
    // publish it.
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::UncachedMeshes), 0u);
    PerfDash::EndFrame(1);
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::UncachedMeshes), 5u);
}

TEST_F(PerfDashTest, RecordsCarryTheirNamesAndBudgets)
{
    // The shown name can differ from the identifier, as "Worst Sort Group" does, so both name and
    // budget are pinned for each id.
    const struct
    {
        PerfCountId mId;
        const char* mName;
        uint64_t mBudget;
    } counts[] = {{PerfCountId::ThingsDrawn, "Things Drawn", 900},
                  {PerfCountId::AnimsUpdated, "Anims Updated", 2500},
                  {PerfCountId::InternedStrings, "Interned Strings", 262144},
                  {PerfCountId::ModelTriangles, "Model Triangles", 160000},
                  {PerfCountId::ActiveBinks, "Active Binks", 32},
                  {PerfCountId::SortedGroupThings, "Worst Sort Group", 700},
                  {PerfCountId::BlendLayersDrawn, "Fancy Blend Modes", 0},
                  {PerfCountId::RenderMeshCache, "RenderMeshCache", 32768}};
    for (const auto& c : counts)
    {
        EXPECT_STREQ(PerfDash::GetCount(c.mId).mName, c.mName);
        EXPECT_EQ(PerfDash::GetCount(c.mId).mBudget, c.mBudget) << c.mName;
    }
    // Memory budgets are in bytes: 8388608 is 8 MB, and 2202009600 below is 2100 MB.
    EXPECT_EQ(PerfDash::GetMemory(PerfMemoryId::StringInternBuffer).mBudget, 8388608u);
    EXPECT_EQ(PerfDash::GetMemory(PerfMemoryId::Texture).mBudget, 2202009600u);
    EXPECT_STREQ(PerfDash::GetMemoryName(PerfMemoryId::TotalMemory), "Total");
    EXPECT_EQ(PerfDash::GetBandwidth(PerfBandwidthId::Logging).mBudget, 3072u);
    EXPECT_STREQ(PerfDash::GetCategoryName(PerfCategoryId::GpuLoad), "GPULoad");

    test::AssertRecorder recorder;
    // 40 and 3 are cast from outside the ids in use. Each lookup asserts and still returns a
    // printable text: empty for a count, "Unknown" for a bandwidth.
    EXPECT_STREQ(PerfDash::GetCountName(static_cast<PerfCountId>(40)), "");
    EXPECT_STREQ(PerfDash::GetBandwidthName(static_cast<PerfBandwidthId>(3)), "Unknown");
    EXPECT_TRUE(recorder.Saw("Unhandled perf count id"));
    EXPECT_TRUE(recorder.Saw("Unhandled perf memory bandwidth id: 3"));
    // The total is the sum: it is never recorded into itself.
    PerfDash::AddToMemory(PerfMemoryId::TotalMemory, 10);
    EXPECT_TRUE(recorder.Saw("id != PerfMemoryId::TotalMemory"));
}

TEST_F(PerfDashTest, AFrozenWorldKeepsTheRingsAndShowsTheViewedFrame)
{
    // The dashboard is never handed this world but follows its pause and step flags, so it has to
    // stay alive for the whole test.
    World world;
    // The frames hold 10, 20, 30 on the main thread and 100, 200, 300 on the render thread, so a
    // value tells which frame is shown.
    for (uint32_t frame = 1; frame <= 3; ++frame)
    {
        PerfDash::AddToCounter(0, PerfCountId::ThingsDrawn, static_cast<int32_t>(10 * frame));
        PerfDash::AddToCounter(1, PerfCountId::UncachedMeshes, static_cast<int32_t>(100 * frame));
        PerfDash::EndFrame(0);
        PerfDash::EndFrame(1);
    }
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::ThingsDrawn), 30u);
    world.mIsPaused = true;
    PerfDash::Update();
    PerfDash::EndFrame(0);
    PerfDash::EndFrame(1);
    // Closing a frame while paused does not advance either ring.
    EXPECT_EQ(PerfDash::GetFrameCount(0), 3u);
    EXPECT_EQ(PerfDash::GetFrameCount(1), 3u);
    // The view picks a closed frame of the render thread: one back is the last, two back the one
    // before.
    const struct
    {
        // The offset wraps around the 128 slots, so 127 is one step back. With three closed
        // frames, (3 + 127) % 128 = 2 is the third slot, which holds 300, and 125 leads to slot 0
        // with 100.
        int32_t mOffset;
        uint32_t mMeshes;
    } views[] = {{127, 300}, {126, 200}, {125, 100}};
    for (const auto& view : views)
    {
        PerfDash::sViewOffset = view.mOffset;
        // While the world is frozen this call only refreshes the shown values from the viewed
        // frame; the count stays at 3.
        PerfDash::EndFrame(1);
        EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::UncachedMeshes), view.mMeshes) << view.mOffset;
    }
    EXPECT_EQ(PerfDash::GetFrameCount(1), 3u);

    // A single step runs the frame, and a running frame puts the view back.
    world.mStepOneFrame = true;
    // The world is still paused, so the step flag alone lets this frame through, and the count
    // goes from 3 to 4.
    PerfDash::EndFrame(0);
    EXPECT_EQ(PerfDash::GetFrameCount(0), 4u);
    EXPECT_EQ(PerfDash::sViewOffset.load(), 0);
}

TEST_F(PerfDashTest, TheAverageFrameTimeCountsUnwrittenSamplesAsZero)
{
    // Five of the 128 slots get a real duration. The other 123 count as zero, so the average lies
    // far below a typical frame until the ring has filled.
    for (int i = 0; i < 5; ++i)
        PerfDash::EndFrame(1);
    // The durations come from the running clock, so the expected average is computed from the ring
    // and not written as a constant.
    double sum = 0.0;
    for (uint32_t i = 0; i < 128; ++i)
        sum += PerfDash::GetFrameDuration(i);
    EXPECT_FLOAT_EQ(PerfDash::GetFrameStats().mAverage, static_cast<float>(sum / 128.0));
    EXPECT_GE(PerfDash::GetFrameStats().mMax, PerfDash::GetFrameStats().mCurrent);
}

// The 95th percentile is the nearest rank: the smallest time at least 95 in 100 frames keep to, so
// one slow frame in twenty is the percentile and one in twenty-one is not.
TEST_F(PerfDashTest, TheFrameSummaryHasTheMeanAndTheNearestRank95thPercentile)
{
    // An empty list has to give zeros instead of a division by zero, and a single frame is its own
    // mean and percentile.
    const struct
    {
        std::vector<float> mFrames;
        float mMean;
        float mP95;
    } kCases[] = {
        {{}, 0.0f, 0.0f},
        {{0.02f}, 0.02f, 0.02f},
        {std::vector<float>(19, 0.01f), 0.01f, 0.01f},
    };
    for (const auto& test : kCases)
    {
        const PerfFrameSummary summary = PerfDash::SummarizeFrameTimes(test.mFrames);
        EXPECT_FLOAT_EQ(summary.mMean, test.mMean) << test.mFrames.size();
        EXPECT_FLOAT_EQ(summary.mP95, test.mP95) << test.mFrames.size();
    }
    std::vector<float> twenty(19, 0.01f);
    // The slow frame goes in near the front, so the result cannot depend on the input being
    // sorted. The rank is 0.95 * 20 = 19, and the 19th smallest time is 0.01; the mean is (19 *
    // 0.01 + 0.05) / 20 = 0.012.
    twenty.insert(twenty.begin() + 3, 0.05f);
    EXPECT_FLOAT_EQ(PerfDash::SummarizeFrameTimes(twenty).mP95, 0.01f) << "19 of 20 keep to 10 ms";
    EXPECT_FLOAT_EQ(PerfDash::SummarizeFrameTimes(twenty).mMean, 0.012f);
    // With 19 frames the rank is 0.95 * 19 = 18.05, rounded up to 19, which is the slow frame.
    std::vector<float> nineteen(18, 0.01f);
    nineteen.push_back(0.05f);
    EXPECT_FLOAT_EQ(PerfDash::SummarizeFrameTimes(nineteen).mP95, 0.05f) << "18 of 19 is under 95 in 100";

    // The dashboard's own summary covers the frame times it keeps.
    PerfDash::AddFrameTime(0.03f);
    // Of two frames the rank 1.9 rounds up to 2, so the percentile is the larger time, 0.03.
    PerfDash::AddFrameTime(0.01f);
    EXPECT_FLOAT_EQ(PerfDash::GetFrameSummary().mMean, 0.02f);
    EXPECT_FLOAT_EQ(PerfDash::GetFrameSummary().mP95, 0.03f);
}

TEST_F(PerfDashTest, AMemoryOverrunAssertsOncePerPassedMultipleOfItsBudget)
{
    // The option turns on the asserts this test counts; teardown restores its default.
    ConfigOptions::EnableOutOfMemoryAsserts = true;
    const uint64_t budget = PerfDash::GetMemory(PerfMemoryId::Lua).mBudget;
    test::AssertRecorder recorder;
    // 2.5 times the budget passes two multiples of it. The excess is 1.5 budgets, and the 192 MB
    // in the message puts the budget at 128 MB.
    PerfDash::AddToMemory(PerfMemoryId::Lua, budget * 5 / 2);
    PerfDash::Update();
    EXPECT_EQ(PerfDash::GetMemorySampleCount(), 1u);
    EXPECT_EQ(PerfDash::GetMemory(PerfMemoryId::Lua).mCurrent, budget * 5 / 2);
    for (int i = 0; i < 3; ++i)
    {
        // The amount is added anew before every sample, because a sample takes what was added
        // since the last one and does not carry it over.
        PerfDash::AddToMemory(PerfMemoryId::Lua, budget * 5 / 2);
        NextMemorySample();
    }
    // Four samples at the same level give two asserts, one for each multiple passed. The third
    // multiple is never reached, so the later samples stay silent.
    EXPECT_EQ(CountSaw(recorder, "Out of Lua Memory: 192.00mb over"), 2u);
    // Back within the budget the multiple starts again.
    PerfDash::AddToMemory(PerfMemoryId::Lua, budget / 2);
    NextMemorySample();
    PerfDash::AddToMemory(PerfMemoryId::Lua, budget * 5 / 2);
    NextMemorySample();
    // One more than before: after the sample within the budget, the first multiple counts as newly
    // passed.
    EXPECT_EQ(CountSaw(recorder, "Out of Lua Memory"), 3u);
    // The total follows every id.
    EXPECT_GE(PerfDash::GetMemory(PerfMemoryId::TotalMemory).mCurrent, budget * 5 / 2);
}

TEST_F(PerfDashTest, StaticArtOverItsPixelBudgetNamesTheWorstGroup)
{
    // Empties the table, so the two groups below take the first two slots.
    PerfDash::sMapGroupCount = 0;
    PerfDash::AddMapGroup(HashGuid("PerfArtNorth"));
    PerfDash::AddMapGroup(HashGuid("PerfArtSouth"));
    PerfDash::AddMapGroupPixels(HashGuid("PerfArtNorth"), 162000);
    // Both groups get the same number of pixels, and the message names the one that was added
    // first.
    PerfDash::AddMapGroupPixels(HashGuid("PerfArtSouth"), 162000);
    PerfDash::AddMapGroupPixels(HashGuid("PerfArtElsewhere"), 900000);  // no such group
    test::AssertRecorder recorder;
    PerfDash::CheckPixelBudgets();
    EXPECT_TRUE(recorder.Saw("Worst budget 60 for PerfArtNorth")) << recorder.Count();
    // The check itself does not clear the pixels it has just judged.
    EXPECT_EQ(PerfDash::sMapGroups[1].mPixels, 162000u);
    // The frame's pixels start again; editing mode checks nothing.
    ConfigOptions::EditingMode = true;
    PerfDash::AddMapGroupPixels(HashGuid("PerfArtNorth"), 270000);
    PerfDash::CheckPixelBudgets();
    // 270000 pixels are more than the amount that asserted before, so the unchanged count shows
    // that editing mode skips the check.
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(PerfDash::sMapGroups[1].mPixels, 0u);
}

TEST_F(PerfDashTest, MapGroupsFillTheTableAndOneBeyondItIsReportedAndNotAdded)
{
    PerfDash::sMapGroupCount = 0;
    PerfDash::AddMapGroup(HashGuid("PerfArt"));
    EXPECT_EQ(PerfDash::sMapGroupCount, 1u);
    EXPECT_EQ(PerfDash::sMapGroups[0].mId, HashGuid("PerfArt"));
    EXPECT_STREQ(PerfDash::sMapGroups[0].mName, "PerfArt");
    // A slot that no group has taken carries a placeholder name.
    EXPECT_STREQ(PerfDash::sMapGroups[5].mName, "Unused group");

    // Setting the count to the capacity stands in for adding that many groups; the next one must
    // be refused without moving the count.
    PerfDash::sMapGroupCount = PerfDash::kPerfMapGroupsMax;
    test::AssertRecorder recorder;
    PerfDash::AddMapGroup(HashGuid("PerfOneTooMany"));
    EXPECT_TRUE(recorder.Saw("Exceeded kPerfMapGroupsMax: 128 > 128"));
    EXPECT_EQ(PerfDash::sMapGroupCount, PerfDash::kPerfMapGroupsMax);
}

TEST_F(PerfDashTest, WithoutRingsEveryCallDoesNothing)
{
    // The rings are released here, and each call below must cope with their absence. Teardown then
    // shuts down a second time.
    PerfDash::Shutdown();
    PerfDash::AddToCounter(0, PerfCountId::ThingsDrawn, 3);
    PerfDash::AddToMemory(PerfMemoryId::Lua, 3);
    PerfDash::Update();
    PerfDash::EndFrame(0);
    PerfDash::EndFrame(1);
    EXPECT_EQ(PerfDash::GetFrameCount(0), 0u);
    EXPECT_EQ(PerfDash::GetFrameDuration(3), 0.0f);
}

TEST_F(PerfDashTest, TheAverageOfTheMainLoopCoversTheLastHistoryLengthOfFrames)
{
    // Replaces the rings of 128 from SetUp, so that a few frames are enough to wrap around.
    PerfDash::Initialize(4);
    EXPECT_EQ(PerfDash::GetAverageFrameTime(), 0.0f);
    PerfDash::AddFrameTime(0.5f);
    PerfDash::AddFrameTime(0.25f);
    // The sum is divided by the frames recorded so far, not by the ring's length: 0.75 / 2 =
    // 0.375. The inputs are binary fractions, which allows an exact comparison.
    EXPECT_EQ(PerfDash::GetAverageFrameTime(), 0.375f);
    // Six frames into a ring of four: the first two have made way.
    for (float seconds : {0.125f, 0.125f, 0.0625f, 0.0625f})
        PerfDash::AddFrameTime(seconds);
    // The last four times sum to 0.375, and 0.375 / 4 = 0.09375.
    EXPECT_EQ(PerfDash::GetAverageFrameTime(), 0.09375f);

    PerfDash::Shutdown();
    // Without a ring the time is dropped, and the average reads 0.
    PerfDash::AddFrameTime(1.0f);
    EXPECT_EQ(PerfDash::GetAverageFrameTime(), 0.0f);
}

TEST_F(PerfDashTest, FrameTimesTakeTheirColoursByThreshold)
{
    // One threshold lies between 10 and 18 ms and another between 18 and 25 ms; a time of 0 takes
    // the colour of a fast frame.
    const struct
    {
        float mSeconds;
        uint32_t mColour;
    } cases[] = {{0.010f, 0xFFF1F0EAu}, {0.018f, 0xFFF7B500u}, {0.025f, 0xFFBB1E10u}, {0.0f, 0xFFF1F0EAu}};
    for (const auto& c : cases)
        EXPECT_EQ(PerfDash::GetFrameTimeColor(c.mSeconds), c.mColour) << c.mSeconds;
}

// Adds what drawing needs to the dashboard's setup: a chart context that records its plots, and a
// scale of 1. Teardown undoes these before the dashboard itself shuts down.
class PerfDashWindowTest : public PerfDashTest
{
protected:
    void SetUp() override
    {
        PerfDashTest::SetUp();
        Charts::CreateContext();
        Resolution::sScale = Vector2(1.0f, 1.0f);
    }
    void TearDown() override
    {
        Resolution::sScale = Vector2();
        Charts::DestroyContext();
        PerfDashTest::TearDown();
    }

    // One frame of the window and the warnings; the text is the window's (the capture's log ends
    // with the first window drawn).
    std::string Frame()
    {
        return mImGui.Frame([] {
            // Cleared within the frame, so the records hold the plots of the latest frame only.
            Charts::ClearRecords();
            PerfDash::DrawWindow(Vector2(1142.4f, 81.0f));
            PerfDash::DrawWarnings(Vector2(1459.2f, 81.0f));
        });
    }

    // Looks for a window by its exact name among those that were drawn.
    static bool Drawn(const char* window)
    {
        const std::vector<std::string> windows = test::ImGuiCapture::DrawnWindows();
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }

    test::ImGuiCapture mImGui;
};

TEST_F(PerfDashWindowTest, TheWindowShowsItsControlsCategoriesAndChart)
{
    ConfigOptions::PerfDash = true;
    // 950 is over the 900 budget of this counter, which gives the warnings something to report.
    PerfDash::SetCounter(0, PerfCountId::ThingsDrawn, 950);
    PerfDash::EndFrame(0);
    const std::string text = Frame();
    ASSERT_TRUE(Drawn("Performance Dashboard"));
    for (const char* shown : {"Pause", "Capture", "Dump HashGuid Strings", "Timings", "Memory", "Objects", "Bandwidth",
                              "GPULoad", "Profiler"})
        EXPECT_THAT(text, HasSubstr(shown)) << shown;
    const std::vector<Charts::PlotRecord>& plots = Charts::GetRecords();
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].mTitle, "fps_plot");
    ASSERT_EQ(plots[0].mSeries.size(), 2u);
    // Each series has one point for every slot of the history, written or not.
    EXPECT_EQ(plots[0].mSeries[0], (std::pair<std::string, int32_t>("ms", 128)));
    EXPECT_EQ(plots[0].mSeries[1], (std::pair<std::string, int32_t>("fps", 128)));
    // The window stays closed to the warnings while it is open.
    ConfigOptions::PerfDashWarnings = true;
    Frame();
    // The option is on and a counter is over budget, so it is the open window that holds the
    // warnings back.
    EXPECT_FALSE(Drawn("perfdash_warnings"));
}

TEST_F(PerfDashWindowTest, FpsOnlyShowsTheFirstTableAndWarningsShowWhileTheWindowIsClosed)
{
    // PerfDash itself is left at its default: this option draws the window by itself, and it does
    // not hold back the warnings.
    ConfigOptions::PerfDashFpsOnly = true;
    ConfigOptions::PerfDashWarnings = true;
    const std::string text = Frame();
    EXPECT_TRUE(Drawn("Performance Dashboard"));
    EXPECT_THAT(text, HasSubstr("Dump HashGuid Strings"));
    EXPECT_THAT(text, Not(HasSubstr("Timings")));
    EXPECT_TRUE(Drawn("perfdash_warnings"));
}

TEST_F(PerfDashWindowTest, CaptureTurnsIntoStopOnceTheFrameHasOpenedTheCapture)
{
    ConfigOptions::PerfDash = true;
    Frame();
    PerfDash::sCaptureRequested = true;
    // The request alone changes nothing yet. The button keeps its text until the main thread's
    // EndFrame opens the capture and sets bit 0 of the profiler mask.
    EXPECT_THAT(Frame(), HasSubstr("Capture"));
    PerfDash::EndFrame(0);
    EXPECT_NE(sProfilerMask.load() & 1u, 0u);
    const std::string text = Frame();
    EXPECT_THAT(text, HasSubstr("Stop"));
    EXPECT_THAT(text, Not(HasSubstr("Capture")));
}

}  // namespace
}  // namespace vel
