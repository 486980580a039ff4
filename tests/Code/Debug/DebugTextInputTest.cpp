#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"

#include "Code/GUI/Input/InputFrames.h"
#include "ConfigOptionTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
using namespace KeyboardButtonId;

constexpr float kTextInputFrame = 0.125f;
// "aé€😀": characters of 1, 2, 3 and 4 bytes.
const std::string kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";

class DebugTextInputTest : public testing::Test
{
protected:
    void SetUp() override { ConfigOptions::ParseTextMarkup = false; }
    void TearDown() override
    {
        test::RestoreEveryOptionDefault();
        ClearPlatformInputState();
    }

    // One update with `keys` down; the keys must be released in between to act again at once.
    bool Type(std::initializer_list<KeyCode> keys, bool allowSpace = true)
    {
        test::InputFrame(keys);
        const bool changed = Debug::HandleTextInput(mInput, kTextInputFrame, mBox, mCursor, allowSpace);
        test::InputFrame({});
        Debug::HandleTextInput(mInput, kTextInputFrame, mBox, mCursor, allowSpace);
        return changed;
    }

    test::InputSystemScope mInputSystem;
    InputHandler mInput{0};
    GUIComponentTextBox mBox;
    int32_t mCursor = 0;
};

TEST_F(DebugTextInputTest, TypedCharactersAreInsertedAtTheCursor)
{
    EXPECT_TRUE(Type({KeyA}));
    EXPECT_TRUE(Type({LeftShift, KeyC}));
    EXPECT_FALSE(Type({Home}));
    EXPECT_TRUE(Type({KeyD}));
    EXPECT_EQ(mBox.GetText(), "daC");
    EXPECT_EQ(mCursor, 1);
    EXPECT_EQ(mBox.mCaretIndex, 1);
}

TEST_F(DebugTextInputTest, TheCursorMovesOverWholeCharacters)
{
    mBox.SetText(kMixed.c_str());
    mCursor = static_cast<int32_t>(kMixed.size());
    const int32_t expectedLeft[] = {6, 3, 1, 0, 0};
    for (int32_t expected : expectedLeft)
    {
        Type({Left});
        EXPECT_EQ(mCursor, expected);
    }
    const int32_t expectedRight[] = {1, 3, 6, 10, 10};
    for (int32_t expected : expectedRight)
    {
        Type({Right});
        EXPECT_EQ(mCursor, expected);
    }
    Type({Home});
    EXPECT_EQ(mCursor, 0);
    Type({End});
    EXPECT_EQ(mCursor, 10);
}

TEST_F(DebugTextInputTest, BackAndDeleteRemoveWholeCharacters)
{
    mBox.SetText(kMixed.c_str());
    mCursor = 6;  // after the euro sign
    EXPECT_TRUE(Type({Back}));
    EXPECT_EQ(mBox.GetText(), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(mCursor, 3);

    EXPECT_TRUE(Type({Delete}));
    EXPECT_EQ(mBox.GetText(), "a\xC3\xA9");
    EXPECT_EQ(mCursor, 3);

    // Delete at the end is no edit: the key types no character.
    EXPECT_FALSE(Type({Delete}));
    EXPECT_EQ(mBox.GetText(), "a\xC3\xA9");
}

TEST_F(DebugTextInputTest, ACursorInsideACharacterStartsAtItsFirstByte)
{
    mBox.SetText(kMixed.c_str());
    mCursor = 4;  // inside the euro sign
    EXPECT_TRUE(Type({KeyZ}));
    EXPECT_EQ(mBox.GetText(), "a\xC3\xA9z\xE2\x82\xAC\xF0\x9F\x98\x80");
    mCursor = 99;
    EXPECT_TRUE(Type({KeyZ}));
    EXPECT_EQ(mBox.GetText().back(), 'z');
}

TEST_F(DebugTextInputTest, ControlBackDeletesAWord)
{
    mBox.SetText("hello wide world");
    mCursor = 16;
    EXPECT_TRUE(Type({LeftControl, Back}));
    EXPECT_EQ(mBox.GetText(), "hello wide ");
    EXPECT_EQ(mCursor, 11);

    // At the start of the text nothing is before the cursor: nothing is deleted, yet it counts.
    mCursor = 0;
    EXPECT_TRUE(Type({LeftControl, Back}));
    EXPECT_EQ(mBox.GetText(), "hello wide ");

    // With markup the text's end is deleted whatever the cursor.
    ConfigOptions::ParseTextMarkup = true;
    EXPECT_TRUE(Type({LeftControl, Back}));
    EXPECT_EQ(mBox.GetText(), "hello ");
}

TEST_F(DebugTextInputTest, KeysThatDoNothing)
{
    EXPECT_FALSE(Type({Back}));  // empty text: Back types no character
    EXPECT_EQ(mBox.GetText(), "");
    EXPECT_FALSE(Type({LeftControl, KeyA}));  // Control without Back ends the pass
    EXPECT_FALSE(Type({Space}, false));
    EXPECT_FALSE(Type({KeyA, Space}, false));  // a forbidden space ends the pass at once
    EXPECT_EQ(mBox.GetText(), "a");
    EXPECT_TRUE(Type({Space}));
    EXPECT_EQ(mBox.GetText(), "a ");
}

TEST_F(DebugTextInputTest, AHeldKeyRepeatsAfterTheDelay)
{
    ConfigOptions::TextInputRepeatDelay = 0.25f;
    ConfigOptions::TextInputRepeatInterval = 0.125f;
    for (int frame = 0; frame < 6; ++frame)
    {
        test::InputFrame({KeyA});
        Debug::HandleTextInput(mInput, kTextInputFrame, mBox, mCursor, true);
    }
    // Frames 0, 3 and 5 act.
    EXPECT_EQ(mBox.GetText(), "aaa");
}

TEST_F(DebugTextInputTest, MovingTheCaretRestartsItsBlink)
{
    mBox.SetText("ab");
    mCursor = 2;
    mBox.mCaretIndex = 2;
    mBox.mCaretBlink = 17;
    test::InputFrame({KeyboardButtonId::End});
    Debug::HandleTextInput(mInput, kTextInputFrame, mBox, mCursor, true);
    EXPECT_EQ(mBox.mCaretBlink, 17);
    test::InputFrame({Left});
    Debug::HandleTextInput(mInput, kTextInputFrame, mBox, mCursor, true);
    EXPECT_EQ(mBox.mCaretBlink, 0);
    EXPECT_EQ(mBox.mCaretIndex, 1);
}

}  // namespace
}  // namespace vel
