/*
 * Checks the debug overlay's state and its drawing: which category is shown, how far it scrolls,
 * its scale, and the text it emits. The selected category and the message timer decide what is
 * shown, and the number of lines printed to that category limits the scroll. Drawing goes to the
 * DrawManager when UseNewDebugDisplays is off and to an ImGui window when it is on, so the tests
 * capture each route separately. All this state is static, and TearDown restores it.
 */
#include "Code/Debug/DebugOverlay.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Rendering/DrawManager.h"

#include "ConfigOptionTestSupport.h"
#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class DebugOverlayTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Leftover lines would widen the scroll range and add text to the drawings of later tests.
        ClearDebugLines();
        sDebugMessageTimer = 0.0f;
        sDebugOverlayScale = 0.75f;
        sDebugOverlayScroll = 0;
        Debug::sKeyActions.clear();
        test::RestoreEveryOptionDefault();
    }

    static void Fill(uint32_t category, int32_t lines)
    {
        for (int32_t i = 0; i < lines; ++i)
            DebugPrintf(category, "line %d", i);
    }
};

TEST_F(DebugOverlayTest, TheTitleNamesTheCurrentCategoryAndItsBit)
{
    struct Case
    {
        DebugDisplayCategory mCategory;
        const char* mTitle;
    };
    // The first number is the category's position, with None at 0, and the second is the highest
    // position. AutoPlay therefore reads 11, not the value of its enumerator.
    const Case cases[] = {{DebugDisplayCategory::None, "DEBUG DISPLAY: None (0/12)"},
                          {DebugDisplayCategory::Default, "DEBUG DISPLAY: Default (1/12)"},
                          {DebugDisplayCategory::AutoPlay, "DEBUG DISPLAY: AutoPlay (11/12)"}};
    for (const Case& c : cases)
    {
        ConfigOptions::DebugDisplay = c.mCategory;
        EXPECT_EQ(GetDebugDisplayTitle(), c.mTitle);
    }

    // None shows the recent Default messages only while their timer runs and messages are on.
    ConfigOptions::DebugDisplay = DebugDisplayCategory::None;
    sDebugMessageTimer = 0.0f;
    EXPECT_EQ(GetShownDebugDisplayCategory(), static_cast<uint32_t>(DebugDisplayCategory::None));
    // The selected category is still None here; a running timer alone brings up Default, and
    // turning DebugMessages off overrides the timer.
    sDebugMessageTimer = 1.0f;
    EXPECT_EQ(GetShownDebugDisplayCategory(), static_cast<uint32_t>(DebugDisplayCategory::Default));
    ConfigOptions::DebugMessages = false;
    EXPECT_EQ(GetShownDebugDisplayCategory(), static_cast<uint32_t>(DebugDisplayCategory::None));
}

TEST_F(DebugOverlayTest, ScrollingFollowsTheShownCategoryAndStaysWithinTheRing)
{
    const int32_t maxLines = GetDebugOverlayMaxLines();
    ASSERT_GT(maxLines, 10);
    // Twenty lines more than the window holds make the valid scroll range 0 to 20; the clamped
    // values expected below follow from this number.
    Fill(kDebugPrintCategoryDefault, maxLines + 20);

    // While None is shown the keys change nothing.
    ConfigOptions::DebugDisplay = DebugDisplayCategory::None;
    ScrollDebugOverlayUp();
    PageDebugOverlayUp();
    ScrollDebugOverlayToStart();
    EXPECT_EQ(sDebugOverlayScroll, 0);

    ConfigOptions::DebugDisplay = DebugDisplayCategory::Default;
    ScrollDebugOverlayUp();
    EXPECT_EQ(sDebugOverlayScroll, 2);
    PageDebugOverlayUp();
    EXPECT_EQ(sDebugOverlayScroll, 20);  // clamped to the lines above the window
    // A page covers at least those 20 lines, so one page down from the top lands on 0 instead of
    // going negative.
    PageDebugOverlayDown();
    EXPECT_EQ(sDebugOverlayScroll, 0);
    ScrollDebugOverlayToStart();
    EXPECT_EQ(sDebugOverlayScroll, 20);
    ScrollDebugOverlayToEnd();
    EXPECT_EQ(sDebugOverlayScroll, 0);

    // The script panel lists newest first: up moves the other way, and a short ring never scrolls.
    Fill(kDebugPrintCategoryScript, 5);
    ConfigOptions::DebugDisplay = DebugDisplayCategory::Script;
    sDebugOverlayScroll = 0;
    // In this newest-first list paging down is the direction that would raise the scroll, but five
    // lines fit in the window, so the upper limit is 0 as well.
    PageDebugOverlayDown();
    EXPECT_EQ(sDebugOverlayScroll, 0);
    ScrollDebugOverlayToStart();
    EXPECT_EQ(sDebugOverlayScroll, 0);
}

TEST_F(DebugOverlayTest, TheOverlayKeysAreSafeAndTheScaleStaysPositive)
{
    RegisterDebugOverlayKeys();
    size_t count = 0;
    for (const auto& [modifier, actions] : Debug::sKeyActions)
    {
        for (const auto& [key, action] : actions)
        {
            ++count;
            // An unsafe overlay key would do nothing until the unsafe option is on, and a marking
            // one would flag the run as having used debug tools just for looking at the display.
            EXPECT_EQ(action.mSafe, 1) << action.mName;
            EXPECT_EQ(action.mMarksDebugToolsUsed, 0) << action.mName;
        }
    }
    EXPECT_EQ(count, 13u);

    // The final lookup uses at, which throws if the key was not registered. The callback is then
    // called directly, without any input frame.
    const DebugAction& decrease = Debug::sKeyActions[DebugKeyModifier::ControlAlt].at(KeyboardButtonId::OemMinus);
    EXPECT_EQ(decrease.mName, "Decrease DebugOverlay scale");
    for (int i = 0; i < 3; ++i)
        decrease.mCallback();
    // Three calls bring the starting scale of 0.75 down by 0.45. Ten more would take it below
    // zero, so it must stop at the minimum, which keeps the line height positive.
    EXPECT_NEAR(sDebugOverlayScale, 0.30f, 1e-5f);
    for (int i = 0; i < 10; ++i)
        decrease.mCallback();
    EXPECT_FLOAT_EQ(sDebugOverlayScale, kMinDebugOverlayScale);
    EXPECT_GT(GetDebugOverlayLineHeight(), 0.0f);

    const DebugAction& next = Debug::sKeyActions[DebugKeyModifier::Control].at(KeyboardButtonId::KeyD);
    EXPECT_EQ(next.mName, "Next DebugDisplay Category");
    ConfigOptions::DebugDisplay = DebugDisplayCategory::None;
    next.mCallback();
    EXPECT_EQ(GetDebugDisplayCategory(), DebugDisplayCategory::Default);
}

TEST_F(DebugOverlayTest, InputLinesPlaceTheirTextByTheirOffsetsInAlternatingColours)
{
    ConfigOptions::UseNewDebugDisplays = false;
    ConfigOptions::DebugDisplay = DebugDisplayCategory::Input;
    const uint32_t input = static_cast<uint32_t>(DebugDisplayCategory::Input);
    // The x token moves the text that follows to 600 past the overlay's origin. The UP token adds
    // no text of its own but splits the line, so this line yields two strings.
    DebugPrintf(input, "{x=600}Released: {UP} after");
    DebugPrintf(input, "Pressed {x=40 unclosed");
    std::vector<DrawRequest> texts;
    // The recorder sees other kinds of draw request too, so strings are filtered out. It refers to
    // the local vector and must be cleared before that vector goes out of scope.
    DrawManager::sRecorder = [&texts](const DrawRequest& request) {
        if (request.mKind == DrawRequest::Kind::DebugString)
            texts.push_back(request);
    };
    DrawDebugOverlay();
    DrawManager::sRecorder = nullptr;

    // The title, then the pieces of the two lines.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].mText, "DEBUG DISPLAY: Input (8/12)");
    const float x = sDebugOverlayOrigin.x;
    const Color white(255, 255, 255, 255);
    const Color red(240, 128, 128, 255);
    const struct
    {
        std::string mText;
        float mX;
        Color mColour;
    } pieces[] = {{"Released: ", x + 600.0f, white},
                  {" after", x + 600.0f, white},  // the fixture has no font: pieces measure 0
                  {"Pressed ", x, red},
                  {"{x=40 unclosed", x, red}};  // an unclosed token is plain text
    // Index 0 of the recorded texts is the title, hence the offset of one.
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(texts[i + 1].mText, pieces[i].mText) << i;
        EXPECT_FLOAT_EQ(texts[i + 1].mStart.x, pieces[i].mX) << i;
        EXPECT_EQ(texts[i + 1].mColor, pieces[i].mColour) << i;
    }
    // Pieces of one line share a height, and the second line sits further down, where y is larger.
    EXPECT_EQ(texts[1].mStart.y, texts[2].mStart.y);
    EXPECT_LT(texts[2].mStart.y, texts[3].mStart.y);
    EXPECT_TRUE(ConfigOptions::EnableDebugDisplayInput);
}

// The bug report's screenshot frame is drawn before the update opens the debug GUI's frame: the
// window then stays away (ImGui would fail its own check and end the game), and the next frame
// draws it again.
TEST_F(DebugOverlayTest, TheDisplayWindowIsDrawnOnlyInsideADebugGuiFrame)
{
    test::ImGuiCapture capture;
    ConfigOptions::UseNewDebugDisplays = true;
    ConfigOptions::DebugDisplay = DebugDisplayCategory::Default;
    DebugPrintf(kDebugPrintCategoryDefault, "a failed check");
    for (DebugDisplayCategory category : {DebugDisplayCategory::Default, DebugDisplayCategory::Script})
    {
        ConfigOptions::DebugDisplay = category;
        // No ImGui frame is open yet, so these calls must return before they reach ImGui, for the
        // script panel as well as for the Default one.
        DrawDebugOverlay();
    }
    // The loop ended on Script. The category must be Default again, both to show the printed line
    // and because the expected window name is taken from the current title.
    ConfigOptions::DebugDisplay = DebugDisplayCategory::Default;
    const std::string shown = capture.Frame([] { DrawDebugOverlay(); });
    EXPECT_NE(shown.find("a failed check"), std::string::npos) << shown;
    EXPECT_EQ(test::ImGuiCapture::DrawnWindows(), std::vector<std::string>{GetDebugDisplayTitle()});
}

}  // namespace
}  // namespace vel
