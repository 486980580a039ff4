// The profiler and its zones on a recording table of runtime operations: what reaches the runtime,
// in which order and with which arguments, for each state of the profiler mask.
#include "Code/Debug/Profiler.h"

#include "../../Support/AssertRecorder.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/ResourceDirectories.h"
#include "ConfigOptionTestSupport.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Each runtime call as "<entry> <arguments>"; the open call's build info is kept apart.
std::vector<std::string> sCalls;
// Kept out of sCalls because it ends in the current time, which no fixed expected string could
// match.
std::string sBuildInfo;
// What RecordOpen returns to the profiler: 0 lets the open succeed, and a test sets another value
// before OpenCapture to make it fail. SetUp puts it back to 0.
int32_t sOpenAnswer = 0;
// The cell pointer from the latest enter call, kept as an address only so that zones of different
// variants can be compared.
const void* sEnterCell = nullptr;

void Add(const std::string& call)
{
    sCalls.push_back(call);
}

int32_t RecordInitialize(uint64_t size, void* arena)
{
    Add("initialize " + std::to_string(size) + (arena != nullptr ? " arena" : " null"));
    return 0;
}

int32_t RecordOpen(uint64_t context, const char* application, const char* buildInfo, const char* target,
                   int32_t connection, uint32_t port, uint32_t flags, int32_t timeout)
{
    sBuildInfo = buildInfo;
    // The fields follow the parameter order without the build info, so "open 0 Orvane II
    // /saves/capture.tmcap 2 4719 2 -1" reads as context, application, target, connection, port,
    // flags and timeout.
    Add("open " + std::to_string(context) + " " + application + " " + target + " " + std::to_string(connection) + " " +
        std::to_string(port) + " " + std::to_string(flags) + " " + std::to_string(timeout));
    return sOpenAnswer;
}

void RecordClose(uint64_t context)
{
    Add("close " + std::to_string(context));
}

void RecordShutdown()
{
    Add("shutdown");
}

void RecordTick(uint64_t context)
{
    Add("tick " + std::to_string(context));
}

void RecordEnter(uint64_t context, uint32_t flags, const char* file, uint64_t* value, uint32_t line, const char* name,
                 void* cell)
{
    sEnterCell = cell;
    // A null value pointer is written as 99, so the 0 before the line number in the expected
    // strings proves that a real pointer to a zero came through.
    Add("enter " + std::to_string(context) + " " + std::to_string(flags) + " " + file + " " +
        std::to_string(value != nullptr ? *value : 99) + " " + std::to_string(line) + " " + name);
}

void RecordLeave(uint64_t context)
{
    Add("leave " + std::to_string(context));
}

void RecordCaptureMask(uint32_t mask)
{
    Add("capture-mask " + std::to_string(mask));
}

void RecordThreadName(uint64_t context, uint32_t thread, const char* name)
{
    Add("thread " + std::to_string(context) + " " + std::to_string(thread) + " " + name);
}

void RecordTracing(uint32_t a, uint32_t b, uint32_t c)
{
    Add("tracing " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
}

void RecordSampling(uint32_t microseconds)
{
    Add("sampling " + std::to_string(microseconds));
}

class ProfilerTest : public testing::Test
{
protected:
    // Fills the table but does not install it: a test that wants a runtime calls SetApiForTesting
    // itself, and the first test relies on there being none.
    void SetUp() override
    {
        sCalls.clear();
        sBuildInfo.clear();
        sOpenAnswer = 0;
        mApi.Set(kTelemetryInitializeContext, &RecordInitialize);
        mApi.Set(kTelemetryOpen, &RecordOpen);
        mApi.Set(kTelemetryClose, &RecordClose);
        mApi.Set(kTelemetryShutdownContext, &RecordShutdown);
        mApi.Set(kTelemetryTick, &RecordTick);
        mApi.Set(kTelemetryEnter, &RecordEnter);
        mApi.Set(kTelemetryLeave, &RecordLeave);
        mApi.Set(kTelemetrySetCaptureMask, &RecordCaptureMask);
        mApi.Set(kTelemetryThreadName, &RecordThreadName);
        mApi.Set(kTelemetryStartEventTracing, &RecordTracing);
        mApi.Set(kTelemetrySetSamplingInterval, &RecordSampling);
        mSavedSaveRoot = FileSystem::GetResourceDirectory(kResourceSaveRoot);
        // A fixed save root makes the capture path predictable, "/saves/capture.tmcap". The root
        // is global, so the old one is kept for TearDown.
        FileSystem::SetResourceDirectory(kResourceSaveRoot, "/saves");
        sProfilerMask = 0;
    }
    void TearDown() override
    {
        // The table is a member of the fixture and the profiler was given its address, so it must
        // be taken out before the fixture is destroyed.
        Profiler::SetApiForTesting(nullptr);
        sProfilerMask = 0;
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mSavedSaveRoot);
        // Tests assign options such as UserName and TelemetryServer, which are global and would
        // carry over into later tests.
        test::RestoreEveryOptionDefault();
    }

    TelemetryApi mApi;
    std::string mSavedSaveRoot;
};

TEST_F(ProfilerTest, WithoutARuntimeNothingIsEnteredAndACaptureFailsWithThree)
{
    LogCapture log;
    LogCapture errors(kLogError);
    EXPECT_EQ(Profiler::Init(), Profiler::kRuntimeMissing);
    EXPECT_FALSE(Profiler::IsRuntimeLoaded());
    // A missing runtime is the usual case: said plainly, and no error.
    EXPECT_TRUE(log.Contains("No profiler runtime is installed: profiler captures are off"));
    // The streamed front() is evaluated only when the expectation fails, which means there is at
    // least one line, so it never runs on an empty list.
    EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();

    // The dashboard's start: every category but heavy, the open, then bit 0 whatever it answered.
    sProfilerMask = (sProfilerMask & 1u) | 0xFFFFFFFCu;
    EXPECT_EQ(Profiler::OpenCapture(), Profiler::kRuntimeMissing);
    sProfilerMask |= 1u;
    EXPECT_TRUE(log.Contains("tmOpen::3"));
    // The mask started at 0, so the steps give 0xFFFFFFFC and then 0xFFFFFFFD: every bit on except
    // bit 1, the heavy category. The failed open has not altered it.
    EXPECT_EQ(sProfilerMask.load(), 0xFFFFFFFDu);
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Zone", "File.cpp", 1);
        // Bit 0 is on here, so the mask alone would let the zone enter. The zone still stores its
        // mask when there is no runtime to call.
        EXPECT_EQ(zone.GetZoneMask(), 1u);
    }
    Profiler::Tick();
    Profiler::CloseCapture();
    Profiler::Shutdown();
    EXPECT_TRUE(sCalls.empty());
}

TEST_F(ProfilerTest, InitialisesTheContextWithTheArenaAndNamesTheMainThread)
{
    Profiler::SetApiForTesting(&mApi);
    Profiler::NameMainThread();
    Profiler::Shutdown();
    // The whole list is compared, so this also shows that installing a table and naming the thread
    // make no initialize call of their own.
    EXPECT_EQ(sCalls, (std::vector<std::string>{"thread 0 0 Main", "shutdown"}));
}

TEST_F(ProfilerTest, OpensAFileCaptureInTheSaveRootAndStartsTracing)
{
    Profiler::SetApiForTesting(&mApi);
    ConfigOptions::UserName = "alice";
    LogCapture log;
    EXPECT_EQ(Profiler::OpenCapture(), 0);
    // The order matters as well as the arguments: the open comes first, and the other three calls
    // follow only once it has answered 0. A file target is passed with connection 2, where the
    // server target in the next test has 0.
    EXPECT_EQ(sCalls, (std::vector<std::string>{"open 0 Orvane II /saves/capture.tmcap 2 4719 2 -1", "capture-mask 0",
                                                "tracing 0 0 0", "sampling 10"}));
    // "alice_" then asctime's "Www Mmm dd hh:mm:ss yyyy\n".
    ASSERT_EQ(sBuildInfo.size(), 6u + 25u);
    // Only the length, the prefix and the final newline are checked, since the characters between
    // them depend on when the test runs.
    EXPECT_EQ(sBuildInfo.substr(0, 6), "alice_");
    EXPECT_EQ(sBuildInfo.back(), '\n');
    EXPECT_EQ(mApi.mIsOpen, 1);
    EXPECT_EQ(mApi.mOpenResult, 0);
    EXPECT_TRUE(log.Contains("/saves/capture.tmcap"));
    Profiler::CloseCapture();
    EXPECT_EQ(sCalls.back(), "close 0");
}

TEST_F(ProfilerTest, AServerTargetPassesUnchangedAndAFailedOpenStops)
{
    Profiler::SetApiForTesting(&mApi);
    ConfigOptions::TelemetryServer = "profiling.example:4719";
    // Any answer other than 0 would do as a failure; 7 is easy to recognise in the return value,
    // in mOpenResult and in the log line.
    sOpenAnswer = 7;
    LogCapture log;
    EXPECT_EQ(Profiler::OpenCapture(), 7);
    // The open is the only call: after a failure the capture mask, the tracing and the sampling
    // interval must not be set.
    EXPECT_EQ(sCalls, (std::vector<std::string>{"open 0 Orvane II profiling.example:4719 0 4719 2 -1"}));
    EXPECT_EQ(mApi.mIsOpen, 0);
    EXPECT_EQ(mApi.mOpenResult, 7);
    EXPECT_TRUE(log.Contains("tmOpen::7"));
}

// Each variant's required bits, zone flags and stored mask: it enters with exactly its bits on,
// and not with any one of them off.
struct ZoneVariant
{
    const char* mName;
    // The zone functions are static members with one signature, so a plain function pointer can
    // hold any of them and the test can loop over a table.
    ProfileZone& (*mBegin)(ProfileZone&, const char*, const char*, uint32_t);
    // All of these bits must be on in sProfilerMask for the zone to enter: bit 0 plus the bits of
    // its categories.
    uint32_t mRequired;
    uint32_t mFlags;
    // What GetZoneMask returns after the begin: the category bits without bit 0, or just 1 for a
    // zone without a category. BeginHeavyRender needs 7 (1 + 2 + 4) and stores 6.
    uint32_t mStored;
};

TEST_F(ProfilerTest, EachBeginVariantNeedsItsBitsAndPassesItsFlags)
{
    Profiler::SetApiForTesting(&mApi);
    const ZoneVariant variants[] = {
        {"Begin", &ProfileZone::Begin, 1, 0, 1},
        {"BeginStall", &ProfileZone::BeginStall, 1, 2, 1},
        {"BeginRender", &ProfileZone::BeginRender, 5, 0, 4},
        {"BeginScript", &ProfileZone::BeginScript, 9, 0, 8},
        {"BeginAudio", &ProfileZone::BeginAudio, 17, 0, 16},
        {"BeginMarked", &ProfileZone::BeginMarked, 1, 4, 1},
        {"BeginHeavy", &ProfileZone::BeginHeavy, 3, 0, 2},
        {"BeginRenderMarked", &ProfileZone::BeginRenderMarked, 5, 4, 4},
        {"BeginHeavyRender", &ProfileZone::BeginHeavyRender, 7, 0, 6},
    };
    std::vector<const void*> cells;
    for (const ZoneVariant& variant : variants)
    {
        SCOPED_TRACE(variant.mName);
        sCalls.clear();
        // Only the required bits are on, so a variant that wanted any further bit would fail to
        // enter.
        sProfilerMask = variant.mRequired;
        {
            // The inner block ends the zone before the calls are compared, because the leave is
            // made when the zone is destroyed.
            ProfileZone zone;
            variant.mBegin(zone, variant.mName, "Zones.cpp", 42);
            EXPECT_EQ(zone.GetZoneMask(), variant.mStored);
        }
        EXPECT_EQ(sCalls,
                  (std::vector<std::string>{
                      "enter 0 " + std::to_string(variant.mFlags) + " Zones.cpp 0 42 " + variant.mName, "leave 0"}));
        // Must be read here, while sEnterCell still belongs to this variant's enter.
        cells.push_back(sEnterCell);
        // Walks the single bits up to the highest required one and skips those not needed. For 5
        // it visits 1, 2 and 4, skips 2, and so tries the masks ~1 and ~4.
        for (uint32_t bit = 1; bit <= variant.mRequired; bit <<= 1)
        {
            if ((variant.mRequired & bit) == 0)
                continue;
            sCalls.clear();
            // Every other bit stays on, so the missing one is the only possible reason for the
            // zone not to enter.
            sProfilerMask = ~bit;
            {
                ProfileZone zone;
                variant.mBegin(zone, variant.mName, "Zones.cpp", 42);
            }
            EXPECT_TRUE(sCalls.empty()) << "bit " << bit;
        }
    }
    // One cell per variant.
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_NE(cells[i], cells[j]) << variants[i].mName << " " << variants[j].mName;
}

TEST_F(ProfilerTest, EndTestsTheMaskWhenItRuns)
{
    Profiler::SetApiForTesting(&mApi);
    {
        // Begun before the capture, ended during it: a leave without an enter.
        ProfileZone zone;
        // The mask is still 0 from SetUp, so this begin reaches no runtime call.
        ProfileZone::Begin(zone, "Before", "Zones.cpp", 1);
        // Switched on while the zone is alive; the end reads the mask afresh and does not remember
        // that the begin was skipped.
        sProfilerMask = 0xFFFFFFFDu;
    }
    EXPECT_EQ(sCalls, (std::vector<std::string>{"leave 0"}));
    sCalls.clear();
    {
        // Begun during the capture, ended after it stopped: never left.
        ProfileZone zone;
        ProfileZone::Begin(zone, "During", "Zones.cpp", 2);
        // Clears bit 0 alone. The categories stay on, yet that is enough to suppress the leave.
        sProfilerMask &= ~1u;
    }
    EXPECT_EQ(sCalls, (std::vector<std::string>{"enter 0 0 Zones.cpp 0 2 During"}));
}

TEST_F(ProfilerTest, RenderZonesNeedTheRenderBitWhilePlainZonesDoNot)
{
    Profiler::SetApiForTesting(&mApi);
    // The mask is 25, which has bit 0, script and audio but not render (4). BeginRender needs 5
    // and fails, while Begin needs only 1.
    sProfilerMask = 1u | 8u | 16u;
    {
        ProfileZone render;
        ProfileZone::BeginRender(render, "Render", "RenderThread.cpp", 10);
        ProfileZone plain;
        ProfileZone::Begin(plain, "Plain", "RenderThread.cpp", 11);
    }
    // Both zones end at the brace but one leave is expected, so the render zone must skip its
    // leave as well as its enter.
    EXPECT_EQ(sCalls, (std::vector<std::string>{"enter 0 0 RenderThread.cpp 0 11 Plain", "leave 0"}));
}

TEST_F(ProfilerTest, TheRenderThreadTicksOnlyWhileCapturing)
{
    Profiler::SetApiForTesting(&mApi);
    Profiler::Tick();
    sProfilerMask = 1u;
    Profiler::Tick();
    // Two ticks were asked for and one is recorded: the first ran with the mask at 0 and must not
    // reach the runtime.
    EXPECT_EQ(sCalls, (std::vector<std::string>{"tick 0"}));
}

TEST_F(ProfilerTest, ZoneNamesOfTheFourCategories)
{
    EXPECT_STREQ(Profiler::GetZoneName(2), "PROFILE_HEAVY");
    EXPECT_STREQ(Profiler::GetZoneName(4), "PROFILE_RENDER");
    EXPECT_STREQ(Profiler::GetZoneName(8), "PROFILE_SCRIPT");
    EXPECT_STREQ(Profiler::GetZoneName(16), "PROFILE_AUDIO");
    // Created after the four valid lookups, so the count below covers only the two bad ones. 1 is
    // no category and 6 is heavy and render together (2 + 4); each must raise one assert.
    test::AssertRecorder asserts;
    EXPECT_STREQ(Profiler::GetZoneName(1), "");
    EXPECT_STREQ(Profiler::GetZoneName(6), "");
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_TRUE(asserts.Saw("false"));
}

}  // namespace
}  // namespace vel
