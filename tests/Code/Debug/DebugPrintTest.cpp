// The debug print's rings, its log lines and the message timer, and the cycling of the shown
// category.
#include "Code/Debug/DebugPrint.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/World/World.h"
#include "ConfigOptionTestSupport.h"
#include "Platform/Os/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// DebugPrintf and the ring functions take a category as a plain uint32_t, while
// ConfigOptions::DebugDisplay holds the enum, so the tests keep the cast values here. Each
// category is one bit, which is what lets a later case combine two of them with an or.
constexpr uint32_t kNone = static_cast<uint32_t>(DebugDisplayCategory::None);
constexpr uint32_t kDefault = static_cast<uint32_t>(DebugDisplayCategory::Default);
constexpr uint32_t kScript = static_cast<uint32_t>(DebugDisplayCategory::Script);
constexpr uint32_t kAudio = static_cast<uint32_t>(DebugDisplayCategory::Audio);
constexpr uint32_t kNetwork = static_cast<uint32_t>(DebugDisplayCategory::Network);
constexpr uint32_t kInput = static_cast<uint32_t>(DebugDisplayCategory::Input);

// The rings, the timer, the scroll position, the options and the world are all global, so TearDown
// puts each back. A test may therefore count on starting with no ring, no world and the default
// options.
class DebugPrintTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // With the world gone, the next test's lines carry no frame number.
        World::Exit();
        ReleaseDebugLines();
        sDebugMessageTimer = 0.0f;
        sDebugOverlayScroll = 0;
        test::RestoreEveryOptionDefault();
    }

    static void Show(uint32_t category) { ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(category); }

    // Copies a category's lines, oldest first, while holding the lock, so the result stays valid
    // after the ring changes. It looks the ring up with find, because GetDebugLineRing hands out a
    // ring even for an unused category. A missing ring and an empty one both come back as an empty
    // list.
    static std::vector<std::string> Lines(uint32_t category)
    {
        DebugLinesLock lock;
        const auto found = sDebugLineRings.find(category);
        std::vector<std::string> lines;
        if (found == sDebugLineRings.end())
            return lines;
        for (int32_t i = 0; i < found->second.mCount; ++i)
            lines.push_back(found->second.GetLine(i));
        return lines;
    }
};

// Prints the same text three times: with no world, with a world at frame 57, and with
// LogFrameNumber off. Only the second gets the "57: " prefix, and the ring and the log must agree
// on it.
TEST_F(DebugPrintTest, TheLineStartsWithTheWorldsFrameWhenThereIsOne)
{
    LogCapture log;
    DebugPrintf(kDefault, "Hit on: %s", "Pot");
    World::Init();
    World::Instance()->mFrameCount = 57;
    DebugPrintf(kDefault, "Hit on: %s", "Pot");
    ConfigOptions::LogFrameNumber = false;
    DebugPrintf(kDefault, "Hit on: %s", "Pot");
    EXPECT_EQ(Lines(kDefault), (std::vector<std::string>{"Hit on: Pot\n", "57: Hit on: Pot\n", "Hit on: Pot\n"}));
    std::vector<std::string> logged;
    // Keeps just this test's own lines, so that anything else logged while the world is set up
    // does not disturb the comparison.
    for (const std::string& line : log.Lines())
        if (line.find("Hit on") != std::string::npos)
            logged.push_back(line);
    EXPECT_EQ(logged, (std::vector<std::string>{"Hit on: Pot\n", "57: Hit on: Pot\n", "Hit on: Pot\n"}));
}

TEST_F(DebugPrintTest, TheFullRingOverwritesItsOldestLineInItsOwnStorage)
{
    for (int32_t i = 1; i <= kDebugLineRingSize; ++i)
        DebugPrintf(kScript, "line %d", i);
    const DebugLineRing& ring = GetDebugLineRing(kScript);
    // Taken before the overwrite and compared afterwards: an equal address shows that the slot's
    // string was refilled in place and not allocated again.
    const char* firstSlot = ring.mLines[0].data();
    EXPECT_GE(ring.mLines[0].capacity(), kDebugLineReserve);
    DebugPrintf(kScript, "line %d", kDebugLineRingSize + 1);
    EXPECT_EQ(ring.mCount, kDebugLineRingSize);
    EXPECT_EQ(ring.mHead, 1);
    EXPECT_EQ(ring.GetLine(0), "line 2\n");
    EXPECT_EQ(ring.GetLine(kDebugLineRingSize - 1), "line 1025\n");
    EXPECT_EQ(ring.mLines[0].data(), firstSlot);
}

// The ring keeps all 3000 characters plus the newline. The log's copy stops at 1022 characters and
// still ends in a newline, 1023 in all, so a cut line does not run into the next one.
TEST_F(DebugPrintTest, ALineHasNoLengthLimitWhileTheLogCutsIt)
{
    const std::string text(3000, 'x');
    LogCapture log;
    DebugPrintf(kDefault, "%s", text.c_str());
    std::string stored = text;
    stored.push_back('\n');
    EXPECT_EQ(Lines(kDefault), std::vector<std::string>{stored});
    ASSERT_EQ(log.Lines().size(), 1u);
    std::string logged(1022, 'x');
    logged.push_back('\n');
    EXPECT_EQ(log.Lines()[0], logged);
}

// An audio line is dropped outright while another category is shown, whereas input and network
// lines are stored in their rings even though they never get to the log.
TEST_F(DebugPrintTest, AudioLinesNeedAudioShownAndInputAndNetworkStayOutOfTheLog)
{
    LogCapture log;
    Show(kScript);
    DebugPrintf(kAudio, "Sound Played: %s", "/SFX/Door");
    // Counts the map's entries instead of calling Lines, which could not tell a ring that was
    // never made from an empty one.
    EXPECT_EQ(sDebugLineRings.count(kAudio), 0u);
    EXPECT_TRUE(log.Lines().empty());

    Show(kAudio);
    DebugPrintf(kAudio, "Sound Played: %s", "/SFX/Door");
    DebugPrintf(kInput, "{#Pressed}Attack");
    DebugPrintf(kNetwork, "peer %d", 2);
    EXPECT_EQ(Lines(kAudio), std::vector<std::string>{"Sound Played: /SFX/Door\n"});
    EXPECT_EQ(Lines(kInput), std::vector<std::string>{"{#Pressed}Attack\n"});
    EXPECT_EQ(Lines(kNetwork), std::vector<std::string>{"peer 2\n"});
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Sound Played: /SFX/Door\n"});
}

// Only the general notices reach the log by themselves: a developer category's lines (the script
// call log, the autoplay bot's choices) stay in their rings, with the call log on, until their
// category is shown.
TEST_F(DebugPrintTest, DeveloperCategoriesReachTheLogOnlyWhileShown)
{
    constexpr uint32_t kAutoPlay = static_cast<uint32_t>(DebugDisplayCategory::AutoPlay);
    ConfigOptions::VerboseScriptLogging = true;
    LogCapture log;
    DebugPrintf(kScript, "IsAlive({ Id = %d }) -> true", 4);
    DebugPrintf(kAutoPlay, "%s (%s)", "Attack2", "HeroBow");
    DebugPrintf(kDefault, "Hit on: %s", "Pot");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Hit on: Pot\n"});
    EXPECT_EQ(Lines(kScript), std::vector<std::string>{"IsAlive({ Id = 4 }) -> true\n"});
    EXPECT_EQ(Lines(kAutoPlay), std::vector<std::string>{"Attack2 (HeroBow)\n"});

    // Showing a category does not replay its stored lines: "Attack2 (HeroBow)" stays out of the
    // log. "Stop" is missing as well, because AutoPlay is the shown category when that script line
    // is printed.
    Show(kAutoPlay);
    DebugPrintf(kAutoPlay, "New Target");
    DebugPrintf(kScript, "Stop({ Id = %d })", 4);
    Show(kScript);
    DebugPrintf(kScript, "Returned: 3");
    DebugPrintf(kDefault, "Hit on: %s", "Crate");
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Hit on: Pot\n", "New Target\n", "Returned: 3\n", "Hit on: Crate\n"}));
}

// The formatted line must be handed to the log as data. Used as a format string a second time, its
// %d and %s would read arguments that were not passed.
TEST_F(DebugPrintTest, APercentInTheTextReachesTheLogUnchanged)
{
    LogCapture log;
    DebugPrintf(kDefault, "%s", "100% done %d %s");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"100% done %d %s\n"});
}

// The timer needs two things at once: a Default line and None as the shown category. The first
// print fails on the shown category, the second on the line's own category, and the third meets
// both.
TEST_F(DebugPrintTest, ADefaultLineWhileNothingIsShownArmsTheMessageTimer)
{
    Show(kScript);
    DebugPrintf(kDefault, "x");
    EXPECT_EQ(sDebugMessageTimer, 0.0f);
    Show(kNone);
    DebugPrintf(kScript, "x");
    EXPECT_EQ(sDebugMessageTimer, 0.0f);
    DebugPrintf(kDefault, "x");
    EXPECT_EQ(sDebugMessageTimer, kDebugMessageSeconds);
    InputHandler input(0);
    // One second is taken off the timer, from 3 to 2, and the result is false although the timer
    // is still running.
    EXPECT_FALSE(DebugOverlayHandleInput(input, 1.0f));
    EXPECT_EQ(sDebugMessageTimer, 2.0f);
}

TEST_F(DebugPrintTest, ClearingRemovesEveryRingAndScrollsToTheEnd)
{
    DebugPrintf(kDefault, "x");
    DebugPrintf(kScript, "y");
    // Any value but 0 will do; it shows that clearing also resets the scroll, which would
    // otherwise point into lines that are gone.
    sDebugOverlayScroll = 4;
    ClearDebugLines();
    EXPECT_TRUE(sDebugLineRings.empty());
    EXPECT_EQ(sDebugOverlayScroll, 0);
    // A category used again starts empty.
    EXPECT_EQ(GetDebugLineRing(kDefault).mCount, 0);
    EXPECT_EQ(GetDebugLineRing(kDefault).mHead, 0);
}

// Parsing is case-sensitive, and a name that does not match gives None instead of an error. The
// value 6 has two bits set, so it is no single category and gets the fallback name.
TEST_F(DebugPrintTest, NamesParseExactly)
{
    EXPECT_EQ(ParseDebugDisplayCategory("Default"), DebugDisplayCategory::Default);
    EXPECT_EQ(ParseDebugDisplayCategory("default"), DebugDisplayCategory::None);
    EXPECT_STREQ(GetDebugDisplayCategoryName(6), "Unknown Category");
    EXPECT_FALSE(IsDebugDisplayCategoryEnabled(kNetwork));
    EXPECT_FALSE(IsDebugDisplayCategoryEnabled(4096));
}

// Where one step from a category ends, with the default enable options.
struct CycleCase
{
    DebugDisplayCategory mFrom;
    int32_t mSteps;
    DebugDisplayCategory mTo;
};

TEST_F(DebugPrintTest, CyclingStopsAtEnabledCategoriesAndWrapsThroughNone)
{
    // Steps skip categories whose enable option is off and wrap at both ends. Stepping forward
    // from Things finds nothing enabled before the wrap and ends at None; stepping back from None
    // ends at Things.
    const CycleCase cases[] = {
        {DebugDisplayCategory::None, 1, DebugDisplayCategory::Default},
        {DebugDisplayCategory::Audio, 1, DebugDisplayCategory::Units},
        {DebugDisplayCategory::Things, 1, DebugDisplayCategory::None},
        {DebugDisplayCategory::None, -1, DebugDisplayCategory::Things},
        {DebugDisplayCategory::Units, -1, DebugDisplayCategory::Audio},
        // A combination of categories is read as None.
        {static_cast<DebugDisplayCategory>(kDefault | kScript), 1, DebugDisplayCategory::Default},
    };
    for (const CycleCase& test : cases)
    {
        ConfigOptions::DebugDisplay = test.mFrom;
        CycleDebugDisplayCategory(test.mSteps);
        EXPECT_EQ(ConfigOptions::DebugDisplay, test.mTo)
            << GetDebugDisplayCategoryName(static_cast<uint32_t>(test.mFrom)) << " " << test.mSteps;
    }
}

// Even with None's own option off, the cycle has to end somewhere, so it falls back to None and
// switches that option on again. This holds for each starting bit and for steps forward, back, by
// two and by zero.
TEST_F(DebugPrintTest, CyclingWithEveryCategoryOffEndsAtNone)
{
    for (bool* option : {&ConfigOptions::EnableDebugDisplayNone, &ConfigOptions::EnableDebugDisplayDefault,
                         &ConfigOptions::EnableDebugDisplayScript, &ConfigOptions::EnableDebugDisplayAudio,
                         &ConfigOptions::EnableDebugDisplayCamera, &ConfigOptions::EnableDebugDisplayUnits,
                         &ConfigOptions::EnableDebugDisplayThings, &ConfigOptions::EnableDebugDisplayInput,
                         &ConfigOptions::EnableDebugDisplayMissingTextures,
                         &ConfigOptions::EnableDebugDisplayTextSystem, &ConfigOptions::EnableDebugDisplayAutoPlay})
        *option = false;
    for (uint32_t bit = 0; bit < kDebugDisplayCategoryCount; ++bit)
    {
        for (const int32_t steps : {1, -1, 2, 0})
        {
            // Must be reset on each pass, since the previous cycle turned it back on and this pass
            // would otherwise start with an enabled category.
            ConfigOptions::EnableDebugDisplayNone = false;
            ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(1u << bit);
            CycleDebugDisplayCategory(steps);
            EXPECT_EQ(ConfigOptions::DebugDisplay, DebugDisplayCategory::None) << bit << " " << steps;
            EXPECT_TRUE(ConfigOptions::EnableDebugDisplayNone);
        }
    }
}

TEST_F(DebugPrintTest, CyclingScrollsTheOverlayToItsEndAndLeavesTheFilterEdit)
{
    ConfigOptions::DebugDisplay = DebugDisplayCategory::Script;
    ConfigOptions::DebugOverlayFilterEdit = true;
    sDebugOverlayScroll = 7;
    CycleDebugDisplayCategory(1);
    EXPECT_EQ(sDebugOverlayScroll, 0);
    EXPECT_FALSE(ConfigOptions::DebugOverlayFilterEdit);

    // Nothing scrolls while nothing is shown.
    ConfigOptions::DebugDisplay = DebugDisplayCategory::None;
    // Set again because the first half left it at 0. Here the cycle starts from None, so the value
    // must survive.
    sDebugOverlayScroll = 7;
    CycleDebugDisplayCategory(1);
    EXPECT_EQ(sDebugOverlayScroll, 7);
}

}  // namespace
}  // namespace vel
