/*
 * Checks a text box without a renderer: its text setters, character access, scrolling, typewriter
 * timing and owner opacity. Setters mark the layout dirty, and GetLines or Update brings it up to
 * date. The timed tests call Update with a fixed step and then read the scroll offset or the
 * recorded reveal times, so their expected numbers depend on that step.
 */
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

#include "Code/Helpers/utf8.h"
#include "Support/AssertRecorder.h"

#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Thing.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(GUIComponentTextBoxTest, TextSettersKeepTheirRules)
{
    GUIComponentTextBox box;
    EXPECT_EQ(box.GetComponentType(), TYPE_GUI_TEXT_BOX);
    EXPECT_FALSE(box.mIsDirty);
    box.SetText("Hello");
    EXPECT_TRUE(box.mIsDirty);
    // Laying out clears the dirty flag, so the check after the next three calls can tell whether
    // one of them set it again.
    box.GetLines();
    // An empty or unchanged text changes nothing; appending always relayouts.
    box.SetText("");
    box.SetText(nullptr);
    box.SetText("Hello");
    EXPECT_EQ(box.GetText(), "Hello");
    EXPECT_FALSE(box.mIsDirty);
    box.AppendText("");
    EXPECT_TRUE(box.mIsDirty);
    box.AppendNumberText(1234567);
    EXPECT_EQ(box.GetText(), "Hello1,234,567");
    // The break is stored as plain characters in the text, with a space on either side, so GetText
    // returns it as well.
    box.AppendBreak(20);
    EXPECT_EQ(box.GetText(), "Hello1,234,567 \\break 20 ");
    box.SetTextFormat("%d-%s", 7, "x");
    EXPECT_EQ(box.GetText(), "7-x");
    box.SetNumber(42);
    EXPECT_EQ(box.GetText(), "42");

    // The reveal times follow the characters, not the bytes.
    box.SetText("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(box.mRevealTimes.size(), 3u);

    GUIComponentTextBox wide;
    wide.SetText("\xC3\xA9");
    // Index -1 means the last character, and both of its bytes go. On an empty box the same call
    // does nothing.
    wide.RemoveCharacterAt(-1);
    EXPECT_TRUE(wide.GetText().empty());
    wide.RemoveCharacterAt(-1);
    EXPECT_TRUE(wide.GetText().empty());

    // An empty text given to SetTextOrHide empties the box and fades it out.
    GUIComponentTextBox shown;
    shown.SetText("Shown");
    shown.SetTextOrHide("");
    EXPECT_TRUE(shown.GetText().empty());
    EXPECT_EQ(shown.mTargetOpacity, 0.0f);
    shown.SetTextOrHide("Back");
    EXPECT_EQ(shown.GetText(), "Back");
    EXPECT_EQ(shown.mTargetOpacity, 1.0f);
}

TEST(GUIComponentTextBoxTest, CharactersAreReadFromTheFirstOneOn)
{
    GUIComponentTextBox box;
    box.SetText("ab@Icon");
    box.GetLines();
    // Starts as true so that the first check proves GetCharacterAt writes the flag for a plain
    // letter.
    bool isIcon = true;
    EXPECT_EQ(box.GetCharacterAt(0, isIcon), 'a');
    EXPECT_FALSE(isIcon);
    // An icon counts as one character and reads as '@', here at index 2 after "a" and "b". An
    // index outside the text gives 0.
    EXPECT_EQ(box.GetCharacterAt(2, isIcon), '@');
    EXPECT_TRUE(isIcon);
    EXPECT_EQ(box.GetCharacterAt(-1, isIcon), 0);
    EXPECT_EQ(box.GetCharacterAt(100, isIcon), 0);
}

// The offset is 0 at the top and falls as the text scrolls down, to minus the content height less
// the box height: 300 - 100 = 200, so -200 at the end. Content shorter than the box cannot scroll
// at all. Two moves of 150 would reach -300 and stop at -200, and a fraction of 2 stops there too.
TEST(GUIComponentTextBoxTest, ScrollingStaysWithinTheContent)
{
    GUIComponentTextBox box;
    box.mData.Height = 100.0f;
    box.mContentHeight = 50.0f;
    box.ScrollBy(-30.0f);
    EXPECT_EQ(box.GetScrollOffset(), 0.0f);

    box.mContentHeight = 300.0f;
    EXPECT_EQ(box.GetMaxScroll(), 200.0f);
    box.ScrollDown(150.0f);
    EXPECT_EQ(box.GetScrollOffset(), -150.0f);
    box.ScrollDown(150.0f);
    EXPECT_EQ(box.GetScrollOffset(), -200.0f);
    box.ScrollUp(500.0f);
    EXPECT_EQ(box.GetScrollOffset(), 0.0f);
    box.SetScrollFraction(0.5f);
    EXPECT_EQ(box.GetScrollOffset(), -100.0f);
    box.SetScrollFraction(2.0f);
    EXPECT_EQ(box.GetScrollOffset(), -200.0f);
}

TEST(GUIComponentTextBoxTest, ALoopingAutoScrollWaitsScrollsWaitsAndJumpsToTheTop)
{
    GUIComponentTextBox box;
    box.Show();
    box.mData.Height = 100.0f;
    box.mData.AutoScrollSpeed = 100.0f;
    box.mData.AutoScrollDelay = 1.0f;
    box.mData.UseLineFading = true;
    box.mData.VerticalJustification = VerticalJustification::TOP;
    box.mContentHeight = 300.0f;
    // An eighth of a second is exact in binary, so the sums carry no rounding and the step counts
    // can be compared exactly.
    const float step = 0.125f;
    int steps = 0;
    auto runUntil = [&](auto done) {
        // The guard ends the loop if the condition is never met, so a failure shows as a wrong
        // count instead of a hang. The steps add up over all three runs.
        for (int guard = 0; guard < 1000 && !done(); ++guard, ++steps)
            box.Update(step);
    };
    runUntil([&] { return box.GetScrollOffset() < 0.0f; });
    EXPECT_EQ(steps, 10);  // waits out the delay, then starts
    runUntil([&] { return box.GetScrollOffset() <= -200.0f; });
    EXPECT_EQ(box.GetScrollOffset(), -200.0f);
    // The first move falls on step 10, and 200 / 12.5 = 16 moves end on step 25. The second wait
    // takes ten steps like the first, which gives 35.
    EXPECT_EQ(steps, 25);  // 200 at 12.5 a step
    runUntil([&] { return box.GetScrollOffset() == 0.0f; });
    EXPECT_EQ(steps, 35);  // waits again, then back at the top
}

TEST(GUIComponentTextBoxTest, TheTypewriterPausesAfterPunctuation)
{
    GUIComponentTextBox box;
    box.Show();
    box.mData.HasData = true;
    box.mData.CharacterFadeInterval = 0.05f;
    box.mData.RepeatPeriodFadeInterval = 0.2f;
    box.mData.PeriodFadeInterval = 0.5f;
    box.mData.QuestionFadeInterval = 0.4f;
    box.mData.CharacterIntervalMultiplier = 2.0f;
    box.SetText("... a?\"b");
    const float step = 1.0f / 60.0f;
    box.Update(step);  // lays the text out
    for (int i = 0; i < 600; ++i)
        box.Update(step);
    // Ten seconds are ample for about 2.2 seconds of pauses. The assertion stops the test before
    // unfinished reveal times are compared.
    ASSERT_EQ(box.mRevealedCount, 8);
    const std::vector<float>& times = box.mRevealTimes;
    // Each gap belongs to the character before it and is doubled by the multiplier. A full stop
    // followed by another waits 0.2 x 2 = 0.4, the last of the three 0.5 x 2 = 1.0, and other
    // characters 0.05 x 2 = 0.1.
    const float expected[] = {0.4f, 0.4f, 1.0f, 0.1f, 0.1f, 0.1f, 0.1f};  // "?" before a quote: plain
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(times[i + 1] - times[i], expected[i], step * 1.01f) << i;
}

// A box on a thing with OpacityWithOwner goes with its owner's alpha; without the key it stays.
TEST(GUIComponentTextBoxTest, ATransparentOwnerHidesItsBoxUnderOpacityWithOwner)
{
    Thing owner;
    owner.EnsureBody()->SetColor(Color(255, 255, 255, 0));
    GUIComponentTextBox box;
    box.Show();
    box.mData.FontSize = 20;
    EXPECT_TRUE(box.ShouldDraw()) << "no owner";
    box.mAttachedThing = &owner;
    box.mData.OpacityWithOwner = true;
    EXPECT_FALSE(box.ShouldDraw());
    box.mData.OpacityWithOwner = false;
    EXPECT_TRUE(box.ShouldDraw());
    box.mData.OpacityWithOwner = true;
    // An alpha of 1 out of 255 is enough to draw; the box is skipped at 0.
    owner.mBody->SetColor(Color(255, 255, 255, 1));
    EXPECT_TRUE(box.ShouldDraw());
    box.mAttachedThing = nullptr;
}

// Reveals count characters: the pause follows the full stop after a two-byte letter, not the byte
// after it.
TEST(GUIComponentTextBoxTest, TheTypewriterPausesAfterTheCharacterNotTheByte)
{
    GUIComponentTextBox box;
    box.Show();
    box.mData.HasData = true;
    box.mData.CharacterFadeInterval = 0.1f;
    box.mData.PeriodFadeInterval = 1.0f;
    box.SetText("\xC3\xA9.b");
    const float step = 1.0f / 60.0f;
    for (int i = 0; i < 300; ++i)
        box.Update(step);
    ASSERT_EQ(box.mRevealedCount, 3);
    const std::vector<float>& times = box.mRevealTimes;
    EXPECT_NEAR(times[1] - times[0], 0.1f, step * 1.01f);
    // The full stop is character 1 but byte 2. Counting bytes would put the long pause one entry
    // too late.
    EXPECT_NEAR(times[2] - times[1], 1.0f, step * 1.01f);
}

}  // namespace
}  // namespace vel
