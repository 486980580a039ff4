/*
 * Drives script actions as source text through a test world, then reads back the text boxes,
 * format containers and asserts they leave behind. The fixture gives things 1 to 3 one box each
 * with the text "old", so a test can tell added, changed and untouched boxes apart. Box tests look
 * results up by thing id, while format containers are reached by name through static TextSystem
 * calls. An AssertRecorder is declared just before the call whose assert message is wanted.
 */
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Things/Systems/TextSystem.h"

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

class ScriptActionTextBoxesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Ids 7 and 9, used further down, lie outside this range on purpose.
        for (int32_t id = 1; id <= 3; ++id)
            ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = " + std::to_string(id) + ", RawText = 'old' })"));
    }

    // Adds a box to thing 2 and returns the newest one, relying on new boxes going to the back of
    // the list. It uses EXPECT because gtest's ASSERT macros only work in functions returning
    // void. Empty keys are fine, since Lua accepts the trailing comma.
    GUIComponentTextBox& Created(const std::string& keys)
    {
        EXPECT_TRUE(mWorld.Run("CreateTextBox({ Id = 2, " + keys + " })")) << keys;
        return *mWorld.Boxes(2).back();
    }

    // gtest builds a new fixture for each test, so this world is never carried over.
    test::TextThings mWorld;
};

TEST_F(ScriptActionTextBoxesTest, ModifyTextBoxTakesIdBeforeIdsAndIdsUpToTheirFirstEntryWithoutANumber)
{
    struct Case
    {
        const char* mTargets;
        Texts mExpected;  // things 1, 2, 3
    };
    // In the first case 'x' ends the list, so thing 3 keeps "old". In the second Id wins and Ids
    // is ignored. In the third the unmatched 9 is passed over and 3 is still reached.
    const Case cases[] = {
        {"Ids = { 1, 2, 'x', 3 }", {"new", "new", "old"}},
        {"Id = 3, Ids = { 1, 2 }", {"old", "old", "new"}},
        {"Ids = { 9, 3 }", {"old", "old", "new"}},
    };
    for (const Case& test : cases)
    {
        // Boxes persist between cases, so all three are put back to "old" first.
        ASSERT_TRUE(mWorld.Run("ModifyTextBox({ RawText = 'old', Ids = { 1, 2, 3 } })"));
        ASSERT_TRUE(mWorld.Run(std::string("ModifyTextBox({ RawText = 'new', ") + test.mTargets + " })"));
        EXPECT_EQ((Texts{mWorld.Texts(1).at(0), mWorld.Texts(2).at(0), mWorld.Texts(3).at(0)}), test.mExpected)
            << test.mTargets;
    }
    test::AssertRecorder asserts;
    ASSERT_TRUE(mWorld.Run("ModifyTextBox({ RawText = 'new', Ids = 1 })"));
    EXPECT_TRUE(asserts.Saw("Using non-table as table"));
    // Holds because the last case changed only thing 3.
    EXPECT_EQ(mWorld.Texts(1).at(0), "old");
}

TEST_F(ScriptActionTextBoxesTest, CreateTextBoxNeedsANumericIdOfAThing)
{
    // A string that converts to a number is accepted as an id, and the box is added after the
    // existing one.
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = '3', RawText = 'by text' })"));
    EXPECT_EQ(mWorld.Texts(3), (Texts{"old", "by text"}));
    for (const char* call : {"CreateTextBox({ Id = 'x', RawText = 'a' })", "CreateTextBox({ Id = 7, RawText = 'a' })",
                             "CreateTextBox({ Ids = { 1 }, RawText = 'a' })"})
        ASSERT_TRUE(mWorld.Run(call)) << call;
    EXPECT_EQ(mWorld.Boxes(1).size(), 1u);

    // This flag is static and outlives the fixture, so it is switched off again before the result
    // is checked.
    ConfigOptions::EmptyScriptActionAsserts = true;
    test::AssertRecorder asserts;
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ RawText = 'nobody' })"));
    ConfigOptions::EmptyScriptActionAsserts = false;
    EXPECT_TRUE(asserts.Saw("Empty ScriptAction Call!"));
}

TEST_F(ScriptActionTextBoxesTest, InitTextBoxClampsTheScaleAndChecksTheFontSize)
{
    EXPECT_FLOAT_EQ(Created("Scale = 2.5").mScale, 1.0f);
    EXPECT_FLOAT_EQ(Created("Scale = -1").mScale, 0.0f);
    EXPECT_EQ(Created("FontSize = 0").mData.FontSize, 0);
    test::AssertRecorder asserts;
    // The size check reports but does not correct: 10 is still stored.
    EXPECT_EQ(Created("FontSize = 10").mData.FontSize, 10);
    EXPECT_TRUE(asserts.Saw("FontSize 10 too small"));
}

TEST_F(ScriptActionTextBoxesTest, InitTextBoxSetsTheRecordFromItsKeysOrByName)
{
    GUIComponentTextBox& keyed = Created("Width = 300, OffsetY = -60.7, Justification = 'Left'");
    EXPECT_FLOAT_EQ(keyed.mData.Width, 300.0f);
    // The fraction is dropped towards zero: -60.7 gives -60, where rounding down would give -61.
    EXPECT_FLOAT_EQ(keyed.mData.OffsetY, -60.0f) << "offsets are whole numbers";
    EXPECT_EQ(keyed.mData.Justification, Justification::LEFT);
    // No key asked for this blur; it is a default of the keyed path, and the by-name box below has
    // 0.
    EXPECT_FLOAT_EQ(keyed.mData.ShadowBlur, 50.0f);
    EXPECT_TRUE(keyed.mIsInWorldSpace);
    EXPECT_FLOAT_EQ(keyed.mOpacity, 0.0f);
    EXPECT_FLOAT_EQ(keyed.mTargetOpacity, 1.0f);

    // By name the whole table applies, the font too, and the keys of step by step are skipped.
    GUIComponentTextBox& named = Created("AutoSetDataProperties = true, Width = 300, Font = 'Small'");
    EXPECT_FLOAT_EQ(named.mData.Width, 300.0f);
    EXPECT_EQ(named.mData.Font, HashGuid("Small"));
    EXPECT_FLOAT_EQ(named.mData.ShadowBlur, 0.0f);

    test::AssertRecorder asserts;
    GUIComponentTextBox& misspelt = Created("DataProperties = { Widht = 10, Height = 20 }");
    EXPECT_TRUE(asserts.Saw("Property does not exist: Widht"));
    // An unknown property is reported without stopping the others from being applied.
    EXPECT_FLOAT_EQ(misspelt.mData.Height, 20.0f);
}

TEST_F(ScriptActionTextBoxesTest, ColourAndOffsetKeysChangeTheBoxOnlyWhenPresent)
{
    GUIComponentTextBox& box = Created("ShadowOffset = { 1, 2 }, ShadowColor = { 255, 0, 0, 255 }");
    EXPECT_FLOAT_EQ(box.mData.ShadowOffsetX, 1.0f);
    EXPECT_FLOAT_EQ(box.mData.ShadowOffsetY, 2.0f);
    // Channels given as 0 to 255 are stored in the record as fractions, so 255 becomes 1.0.
    EXPECT_FLOAT_EQ(box.mData.ShadowRed, 1.0f);
    EXPECT_FLOAT_EQ(box.mData.ShadowAlpha, 1.0f);
    EXPECT_LT(box.mData.CharacterFadeRed, 0.0f);
    EXPECT_FLOAT_EQ(Created("").mData.ShadowOffsetX, 0.0f);
    EXPECT_EQ(Created("Color = { 0, 255, 0, 255 }").mTextColor, Color(0, 255, 0, 255));
}

TEST_F(ScriptActionTextBoxesTest, FormatContainersAreNamedOnceAndKeepTheirColourUnlessOneIsGiven)
{
    // Containers are held statically, so the count is compared with its starting value. Creating
    // "Gold" twice adds one entry, and the second colour replaces the first.
    const int32_t before = TextSystem::GetFormatContainerCount();
    ASSERT_TRUE(mWorld.Run("CreateFormatContainer({ Name = 'Gold', Color = { 255, 200, 0, 255 } })"));
    ASSERT_TRUE(mWorld.Run("CreateFormatContainer({ Name = 'Gold', Color = { 255, 215, 0, 255 } })"));
    EXPECT_EQ(TextSystem::GetFormatContainerCount(), before + 1);
    GUIComponentTextBox* gold = TextSystem::FindFormatContainer("Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->mData.Name, "Gold");
    EXPECT_FALSE(gold->mIsInWorldSpace);
    EXPECT_EQ(gold->mTextColor, Color(255, 215, 0, 255));
    EXPECT_EQ(TextSystem::GetTextSource(gold), "[Room.lua, Ln 12]");

    // None of these may alter Gold: no colour, an all-zero colour, which counts as not given, and
    // a different name.
    for (const char* call : {"ModifyFormatContainer({ Name = 'Gold' })",
                             "ModifyFormatContainer({ Name = 'Gold', Color = { 0, 0, 0, 0 } })",
                             "ModifyFormatContainer({ Name = 'Silver', Color = { 1, 2, 3, 255 } })"})
    {
        ASSERT_TRUE(mWorld.Run(call));
        EXPECT_EQ(gold->mTextColor, Color(255, 215, 0, 255)) << call;
    }
    ASSERT_TRUE(mWorld.Run("ModifyFormatContainer({ Name = 'Gold', Color = { 10, 20, 30, 255 } })"));
    EXPECT_EQ(gold->mTextColor, Color(10, 20, 30, 255));
}

TEST_F(ScriptActionTextBoxesTest, HidingTooltipsWithoutAnInGameUiChangesNothing)
{
    ASSERT_TRUE(mWorld.Run("HideTopMenuScreenTooltips({})"));
    ASSERT_TRUE(mWorld.Run("DestroyTextBox({ Id = 1, RemoveTooltips = true })"));
    EXPECT_TRUE(mWorld.Boxes(1).empty());
    EXPECT_EQ(mWorld.Texts(2), Texts{"old"});
}

}  // namespace
}  // namespace vel
