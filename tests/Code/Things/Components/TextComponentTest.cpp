/*
 * Runs script calls that create, modify and destroy text boxes on a thing, then inspects the boxes
 * that result. Scripts act on the boxes at once, but joining or leaving the text system waits for
 * the next world step, so several tests step before they check. Modifications work on existing
 * boxes in place, and a box remembers the text id it last showed, which later filters compare
 * against.
 */
#include "Code/Things/Components/TextComponent.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

#include "Support/AssertRecorder.h"
#include "Support/TextThings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

using Texts = std::vector<std::string>;

// The fixture world with one text record: "Greeting" shows "Hello" (at most 12 characters) or,
// as its description, "A warm hello" (at most 40).
class TextComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mGreeting.DisplayName = "Hello";
        mGreeting.Description = "A warm hello";
        mGreeting.DisplayNameMaxLength = 12;
        mGreeting.DescriptionMaxLength = 40;
        // The map stores a bare pointer to a fixture member, so TearDown has to erase the entry
        // before the fixture dies.
        GameDataManager::sTextDataMap["Greeting"] = &mGreeting;
    }
    void TearDown() override { GameDataManager::sTextDataMap.erase("Greeting"); }

    // The thing's first box after a modification of it.
    GUIComponentTextBox& Modified(const std::string& keys, int32_t id = 1)
    {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns one. If the thing has no box, at(0) throws.
        EXPECT_TRUE(mWorld.Run("ModifyTextBox({ Id = " + std::to_string(id) + ", " + keys + " })")) << keys;
        return *mWorld.Boxes(id).at(0);
    }

    TextData mGreeting;
    // Declared after mGreeting, so the world and its boxes are destroyed before the record they
    // may show.
    test::TextThings mWorld;
};

TEST_F(TextComponentTest, ABoxMadeByAScriptJoinsTheTextSystemOnTheNextStepAndLeavesOnceItsBoxesAreGone)
{
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 1, RawText = 'first' })"));
    EXPECT_EQ(mWorld.Texts(1), Texts{"first"});
    EXPECT_FALSE(mWorld.InTextSystem(1));
    mWorld.Step();
    EXPECT_TRUE(mWorld.InTextSystem(1));

    // Reset frees the boxes but the thing stays listed, also through a re-sort, until the
    // system's next step finds the list empty.
    mWorld.Get(1).mText->Reset();
    EXPECT_TRUE(mWorld.Boxes(1).empty());
    mWorld.GetWorld().MarkComponentsChanged(&mWorld.Get(1));
    EXPECT_TRUE(mWorld.InTextSystem(1));
    mWorld.Step();
    EXPECT_FALSE(mWorld.InTextSystem(1));
}

TEST_F(TextComponentTest, TheTextRuleTakesRawTextFirstThenALocalisedText)
{
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 1, RawText = 'first' })"));
    // The reference holds for the whole test, since modifying a box changes it rather than
    // replacing it.
    GUIComponentTextBox& box = *mWorld.Boxes(1).at(0);

    Modified("Text = 'Greeting'");
    EXPECT_EQ(box.GetText(), "Hello");
    EXPECT_EQ(box.mTextId, "Greeting");
    EXPECT_EQ(box.mLastCharacterLimit, 12u);

    // Raw text wins over a text id, takes the limit away and keeps the last text id.
    Modified("RawText = 'raw', Text = 'Greeting'");
    EXPECT_EQ(box.GetText(), "raw");
    EXPECT_EQ(box.mLastCharacterLimit, 0u);
    EXPECT_EQ(box.mTextId, "Greeting");

    Modified("Text = 'Greeting', UseDescription = true");
    EXPECT_EQ(box.GetText(), "A warm hello");
    EXPECT_EQ(box.mLastCharacterLimit, 40u);

    // An empty raw text changes nothing but the limit.
    Modified("RawText = ''");
    EXPECT_EQ(box.GetText(), "A warm hello");
    EXPECT_EQ(box.mLastCharacterLimit, 0u);

    Modified("Text = 'Greeting', Append = true");
    // UseDescription counted only for its own call: the appended text is the display name again,
    // joined without a separator.
    EXPECT_EQ(box.GetText(), "A warm helloHello");
}

TEST_F(TextComponentTest, LineBreaksComeBeforeTheAppendedText)
{
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 1, RawText = 'first' })"));
    // A line break is written as a newline with a space on either side, so two in a row leave two
    // spaces between the newlines.
    EXPECT_EQ(Modified("NumLineBreaks = 2, Append = true, RawText = 'x'").GetText(), "first \n  \n x");
}

TEST_F(TextComponentTest, AffectTextAndExcludeTextFilterByTheLastTextId)
{
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 1, Text = 'Greeting' })"));
    // A second creation on the same thing adds another box. This one has raw text only and
    // therefore no text id.
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 1, RawText = 'plain' })"));
    ASSERT_TRUE(mWorld.Run("ModifyTextBox({ Id = 1, AffectText = 'Greeting', RawText = 'changed' })"));
    EXPECT_EQ(mWorld.Texts(1), (Texts{"changed", "plain"}));
    // The first box now reads "changed" but still carries the id "Greeting", so the filter skips
    // it and only the second box changes.
    ASSERT_TRUE(mWorld.Run("ModifyTextBox({ Id = 1, ExcludeText = 'Greeting', RawText = 'other' })"));
    EXPECT_EQ(mWorld.Texts(1), (Texts{"changed", "other"}));
}

TEST_F(TextComponentTest, FadesScalesAndColoursTakeOnlyTheValuesThatAreSet)
{
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 1, RawText = 'first' })"));
    // Durations are stored as speeds, their reciprocals: 1 / 0.5 = 2 for the fade and 1 / 0.25 = 4
    // for the scale.
    GUIComponentTextBox& box = Modified("FadeDuration = 0.5, FadeTarget = 0.25, ScaleTarget = 2, ScaleDuration = 0.25");
    EXPECT_FLOAT_EQ(box.mData.FadeSpeed, 2.0f);
    EXPECT_FLOAT_EQ(box.mTargetOpacity, 0.25f);
    EXPECT_FLOAT_EQ(box.mData.FadeTarget, 0.25f);
    EXPECT_FLOAT_EQ(box.mScaleTarget, 2.0f);
    EXPECT_FLOAT_EQ(box.mData.ScaleSpeed, 4.0f);

    // A negative duration or target counts as not set, so the values from the call before stay in
    // force. A negative colour target on the box likewise means that there is none.
    Modified("FadeDuration = -1, FadeTarget = -1, ColorTarget = { 255, 255, 255, 0 }");
    EXPECT_FLOAT_EQ(box.mData.FadeSpeed, 2.0f);
    EXPECT_FLOAT_EQ(box.mTargetOpacity, 0.25f);
    EXPECT_LT(box.mData.RedTarget, 0.0f) << "white without alpha is no target colour";

    // Colour channels are scaled from 0..255 to 0..1, and the duration again becomes a speed, 1 /
    // 0.5 = 2.
    Modified("ColorTarget = { 255, 0, 0, 255 }, ColorDuration = 0.5, ShadowOffset = { 1, 2 }");
    EXPECT_FLOAT_EQ(box.mData.RedTarget, 1.0f);
    EXPECT_FLOAT_EQ(box.mData.GreenTarget, 0.0f);
    EXPECT_FLOAT_EQ(box.mData.ColorChangeSpeed, 2.0f);
    EXPECT_FLOAT_EQ(box.mData.ShadowOffsetX, 1.0f);
    EXPECT_FLOAT_EQ(box.mData.ShadowOffsetY, 2.0f);
}

TEST_F(TextComponentTest, DataPropertiesGoOnTheRecordByName)
{
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 1, RawText = 'first' })"));
    // The misspelt key is deliberate: an unknown property must not make the call fail or keep the
    // known one from being applied.
    GUIComponentTextBox& box = Modified("DataProperties = { Width = 300, Widht = 1 }");
    EXPECT_FLOAT_EQ(box.mData.Width, 300.0f);
    // Without a table of properties the call's own keys are applied, unknown ones ignored.
    Modified("AutoSetDataProperties = true, Height = 40");
    EXPECT_FLOAT_EQ(box.mData.Height, 40.0f);
    // An empty table still counts as present.
    Modified("DataProperties = {}, AutoSetDataProperties = true, Height = 80");
    EXPECT_FLOAT_EQ(box.mData.Height, 40.0f);
}

TEST_F(TextComponentTest, DestroyingFreesTheSelectedBoxesAndTheRestKeepTheirOrder)
{
    // These three boxes have raw text and no text id, so the id filters below can only match the
    // fourth.
    for (const char* text : {"a", "b", "c"})
        ASSERT_TRUE(mWorld.Run(std::string("CreateTextBox({ Id = 1, RawText = '") + text + "' })"));
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 1, Text = 'Greeting' })"));
    mWorld.Step();

    // FirstOnly takes the oldest box, and the others move up without changing their order.
    ASSERT_TRUE(mWorld.Run("DestroyTextBox({ Id = 1, FirstOnly = true })"));
    EXPECT_EQ(mWorld.Texts(1), (Texts{"b", "c", "Hello"}));
    // A filter that matches nothing destroys nothing. It does not fall back to all the boxes, as a
    // call without a filter does.
    ASSERT_TRUE(mWorld.Run("DestroyTextBox({ Id = 1, AffectText = 'Farewell' })"));
    EXPECT_EQ(mWorld.Texts(1), (Texts{"b", "c", "Hello"}));
    ASSERT_TRUE(mWorld.Run("DestroyTextBox({ Id = 1, AffectText = 'Greeting' })"));
    EXPECT_EQ(mWorld.Texts(1), (Texts{"b", "c"}));

    ASSERT_TRUE(mWorld.Run("DestroyTextBox({ Id = 1 })"));
    EXPECT_TRUE(mWorld.Texts(1).empty());
    // The boxes are gone at once, but the thing stays listed until the next step finds it empty.
    EXPECT_TRUE(mWorld.InTextSystem(1));
    mWorld.Step();
    EXPECT_FALSE(mWorld.InTextSystem(1));
    // The totals are compared with each other rather than with fixed numbers, so boxes made by
    // earlier tests do not disturb the check.
    EXPECT_EQ(TextSystem::GetCreatedCount() - TextSystem::GetDeletedCount(), TextSystem::GetActiveCount());
}

TEST_F(TextComponentTest, AShownBoxOnAThingHasAScreenRectangleAndMeasures)
{
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 1, RawText = 'first', FontSize = 22 })"));
    // A new box fades in from nothing: it shows from its first step on.
    EXPECT_TRUE(mWorld.Get(1).mText->GetTextBoxScreenRects().empty());
    mWorld.Step();
    const std::vector<Rectangle> rects = mWorld.Get(1).mText->GetTextBoxScreenRects();
    const std::vector<TextBoxMeasure> measures = mWorld.Get(1).mText->GetTextBoxMeasures();
    ASSERT_EQ(rects.size(), 1u);
    ASSERT_EQ(measures.size(), 1u);
    // A hidden box is not shown.
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 1, RawText = 'second', FontSize = 22, Hide = true })"));
    // The step rules out that the second box is left out merely because it has not begun to fade
    // in.
    mWorld.Step();
    EXPECT_EQ(mWorld.Get(1).mText->GetTextBoxScreenRects().size(), 1u);
}

}  // namespace
}  // namespace vel
