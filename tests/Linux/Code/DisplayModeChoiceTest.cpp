// The window resolution chosen among a monitor's modes.
#include "Linux/Code/DisplayModeChoice.h"

#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
struct ChoiceCase
{
    const char* mName;
    uint32_t mNativeWidth;
    uint32_t mNativeHeight;
    // A wish counts only when both sides are given; with a zero in either one the choice falls
    // back to the monitor's modes.
    int32_t mWishWidth;
    int32_t mWishHeight;
    std::vector<DisplayMode> mModes;
    DisplayMode mChoice;
    // False goes with the 1024x576 fallback, when no mode qualifies. A complete wish counts as
    // found even if no listed mode matches it.
    bool mFound;
};

TEST(DisplayModeChoiceTest, Choices)
{
    const std::vector<DisplayMode> desktop = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    // Sizes are compared as width squared plus height squared, so a mode's shape plays no part:
    // 1080x1920 and 1920x1080 both come to 4852800, and the one listed first wins.
    const ChoiceCase cases[] = {
        {"native mode wins, larger modes skipped", 1920, 1080, 0, 0, desktop, {1920, 1080}, true},
        {"closest below native", 1920, 1080, 0, 0, {{1280, 720}, {1600, 900}, {2560, 1440}}, {1600, 900}, true},
        {"wish stands without a matching mode", 1920, 1080, 1280, 700, desktop, {1280, 700}, true},
        {"a half wish is no wish", 1920, 1080, 1280, 0, desktop, {1920, 1080}, true},
        {"small monitor takes any mode up to native", 1024, 600, 0, 0, {{640, 480}, {800, 600}, {1280, 720}},
         {800, 600}, true},
        {"modes below the bound are skipped", 1920, 1080, 0, 0, {{800, 600}, {1024, 600}}, {1024, 576}, false},
        {"no modes", 1920, 1080, 0, 0, {}, {1024, 576}, false},
        {"equally close keeps the earlier", 1920, 1080, 0, 0, {{1080, 1920}, {1920, 1080}}, {1080, 1920}, true},
    };
    for (const ChoiceCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        bool found = false;
        DisplayMode choice = ChooseResolution(c.mNativeWidth, c.mNativeHeight, c.mWishWidth, c.mWishHeight,
                                                  c.mModes.data(), c.mModes.size(), found);
        EXPECT_EQ(found, c.mFound);
        EXPECT_TRUE(choice == c.mChoice) << choice.mWidth << "x" << choice.mHeight;
    }
}

TEST(DisplayModeChoiceTest, BoundsAndSizes)
{
    // The bound is the size of 1024x720: 1048576 + 518400 = 1566976.
    EXPECT_EQ(kMinimumModeSizeSquared, 1566976);
    EXPECT_EQ(SizeSquared(1280, 720), 1638400 + 518400);
    // A 1024x600 monitor measures 1408576, under the bound, so no mode it can show would qualify;
    // the lower bound therefore drops to 0. At exactly 1024x720 the bound still applies.
    EXPECT_EQ(MinimumModeSizeFor(SizeSquared(1024, 600)), 0);
    EXPECT_EQ(MinimumModeSizeFor(SizeSquared(1024, 720)), kMinimumModeSizeSquared);
    // A mode exactly at the bound qualifies.
    const DisplayMode modes[] = {{1024, 720}};
    DisplayMode choice;
    EXPECT_TRUE(FindClosestMode(modes, 1, SizeSquared(1920, 1080), SizeSquared(1920, 1080), kMinimumModeSizeSquared,
                                UINT64_MAX, choice));
}
struct NewDisplayCase
{
    const char* mName;
    DisplayMode mCurrent;
    DisplayMode mMonitorDefault;
    std::vector<DisplayMode> mModes;
    // The expected return value. It is also true when nothing qualifies, in which case the choice
    // is simply the current size.
    bool mResize;
    // Compared only when a resize is expected, so the first case leaves it empty.
    DisplayMode mChoice;
};

TEST(DisplayModeChoiceTest, ModeOnANewDisplay)
{
    const std::vector<DisplayMode> smaller = {{1280, 720}, {1366, 768}, {1600, 900}};
    // In the case between two modes, 1300x740 measures 2237600. It is 80800 away from 1280x720 and
    // 218180 away from 1366x768, so the smaller mode is chosen.
    const NewDisplayCase cases[] = {
        {"the current size is offered: no resize", {1600, 900}, {1600, 900}, smaller, false, {}},
        {"too large for the new monitor: the closest mode", {1920, 1080}, {1600, 900}, smaller, true, {1600, 900}},
        {"between two modes: the closer one", {1300, 740}, {1600, 900}, smaller, true, {1280, 720}},
        {"modes above the monitor's default are skipped", {2560, 1440}, {1366, 768}, smaller, true, {1366, 768}},
        {"nothing qualifies: the current size stays", {1920, 1080}, {1920, 1080}, {{800, 600}}, true, {1920, 1080}},
        {"small monitor: no lower bound", {1920, 1080}, {1024, 600}, {{800, 600}, {1024, 600}}, true, {1024, 600}},
    };
    for (const NewDisplayCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        DisplayMode choice;
        EXPECT_EQ(ChooseModeOnNewDisplay(c.mCurrent, c.mMonitorDefault, c.mModes.data(), c.mModes.size(), choice),
                  c.mResize);
        if (c.mResize)
        {
            EXPECT_TRUE(choice == c.mChoice) << choice.mWidth << "x" << choice.mHeight;
        }
    }
}
// A window larger than the display is fitted inside it with its aspect kept; one that fits, or an
// empty area, leaves it as it is.
TEST(DisplayModeChoiceTest, AWindowLargerThanTheDisplayIsFittedInsideItsAspectKept)
{
    struct FitCase
    {
        const char* mName;
        DisplayMode mWanted;
        DisplayMode mSpace;
        DisplayMode mFitted;
    };
    // The smaller of the two side ratios scales both sides. For 1280x720 in 1024x768 the ratios
    // are 0.8 and about 1.07, and 0.8 gives 1024x576. Fractions are cut: 999 * 0.999 is 998.001
    // and becomes 998. A side that would reach 0 is held at 1, as with 4000x1, whose height would
    // be 0.25.
    const FitCase cases[] = {
        {"fits: unchanged", {1280, 720}, {1920, 1080}, {1280, 720}},
        {"the display's own size: unchanged", {1024, 768}, {1024, 768}, {1024, 768}},
        {"too wide: the width fills, the height follows", {1280, 720}, {1024, 768}, {1024, 576}},
        {"too tall: the height fills, the width follows", {1024, 768}, {1280, 720}, {960, 720}},
        {"too large both ways", {3840, 2160}, {1280, 1024}, {1280, 720}},
        {"a rounding scale stays inside", {1000, 999}, {999, 999}, {999, 998}},
        {"an extreme shape keeps a side of 1", {4000, 1}, {1000, 1000}, {1000, 1}},
        {"no display area: unchanged", {1280, 720}, {0, 0}, {1280, 720}},
    };
    for (const FitCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const DisplayMode fitted = FitInside(c.mWanted, c.mSpace);
        EXPECT_TRUE(fitted == c.mFitted) << fitted.mWidth << "x" << fitted.mHeight;
    }
}
}  // namespace
}  // namespace vel
