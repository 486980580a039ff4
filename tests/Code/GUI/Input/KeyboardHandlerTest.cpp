/*
 * Checks the keyboard queries that InputHandler offers and the characters that keys type. The
 * state tests roll key frames through InputFrame and ask straight away, without
 * InputHandler::Update, so the answers follow the keyboard's own state and not the control words.
 * The character tests call the static KeyToCharacter with Shift, Caps Lock and Num Lock passed in,
 * so they depend on no key being down.
 */
#include "Code/GUI/Input/KeyboardHandler.h"

#include "Code/GUI/Input/InputHandler.h"
#include "Platform/Os/LogCapture.h"

#include "Code/GUI/Input/InputFrames.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
using namespace KeyboardButtonId;

class KeyboardHandlerTest : public testing::Test
{
protected:
    // A test can end with keys held, as the modifier test does with LeftControl. An input system
    // that existed before the fixture outlives it, so the keys must not leak into the next test.
    void TearDown() override { ClearPlatformInputState(); }

    test::InputSystemScope mInputSystem;
};

TEST_F(KeyboardHandlerTest, PressedAndReleasedHoldForExactlyOneUpdate)
{
    InputHandler input(0);
    test::InputFrame({KeyA});
    EXPECT_TRUE(input.IsKeyPressed(KeyA));
    EXPECT_TRUE(input.IsKeyPressed(KeyA));  // asking twice in one update gives the same answer
    EXPECT_TRUE(input.IsKeyDown(KeyA));

    // InputFrame sends a second key-down for a key that is already down, which must count as held
    // and not as a new press.
    test::InputFrame({KeyA});
    EXPECT_FALSE(input.IsKeyPressed(KeyA));
    EXPECT_TRUE(input.IsKeyDown(KeyA));
    EXPECT_FALSE(input.IsKeyReleased(KeyA));

    test::InputFrame({});
    EXPECT_TRUE(input.IsKeyReleased(KeyA));
    test::InputFrame({});
    EXPECT_FALSE(input.IsKeyReleased(KeyA));
}

TEST_F(KeyboardHandlerTest, ModifiersCountEitherSide)
{
    InputHandler input(0);
    test::InputFrame({RightControl, LeftShift, RightAlt});
    EXPECT_TRUE(input.IsCtrlDown());
    EXPECT_TRUE(input.IsShiftDown());
    EXPECT_TRUE(input.IsAltDown());
    // Keys missing from the list are released by InputFrame, so this one call drops all three
    // modifiers and presses the other Control.
    test::InputFrame({LeftControl});
    EXPECT_TRUE(input.IsCtrlDown());
    EXPECT_FALSE(input.IsShiftDown());
    EXPECT_FALSE(input.IsAltDown());
}

TEST_F(KeyboardHandlerTest, KeysTypeTheirCharacters)
{
    struct Case
    {
        KeyCode mKey;
        bool mShift;
        bool mCapsLock;
        bool mNumLock;
        char mCharacter;
    };
    // Shift and Caps Lock cancel out on letters: KeyA gives 'a' with both or neither and 'A' with
    // Caps Lock alone. The keypad digit and Decimal are asked for with Num Lock on.
    const Case cases[] = {
        {KeyA, true, true, false, 'a'},      {KeyA, false, true, false, 'A'},      {KeyA, false, false, false, 'a'},
        {KeyZ, true, false, false, 'Z'},     {50, true, false, false, '@'},        {48, true, false, false, ')'},
        {57, false, false, false, '9'},      {NumPad0, false, false, true, '0'},   {Decimal, false, false, true, '.'},
        {OemComma, true, false, false, '<'}, {OemQuotes, true, false, false, '"'}, {Space, true, false, false, ' '},
        {OemPlus, true, false, false, '+'},  {Tab, false, false, false, '\t'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardHandler::KeyToCharacter(c.mKey, c.mShift, c.mCapsLock, c.mNumLock), c.mCharacter)
            << "key " << c.mKey;
}

TEST_F(KeyboardHandlerTest, EveryTypingKeyGivesItsCharacterPair)
{
    struct Row
    {
        KeyCode mKey;
        char mUnshifted;
        char mShifted;
    };
    // The keypad operators type the same character with and without Shift, unlike their main-row
    // twins: Divide stays '/', while OemQuestion turns into '?'. They also work with Num Lock off,
    // which is what both calls pass.
    const Row rows[] = {
        {Space, ' ', ' '},
        {OemQuotes, '\'', '"'},
        {OemComma, ',', '<'},
        {OemMinus, '-', '_'},
        {OemPeriod, '.', '>'},
        {Divide, '/', '/'},
        {Multiply, '*', '*'},
        {Subtract, '-', '-'},
        {Add, '+', '+'},
        {Tab, '\t', '\t'},
        {OemPlus, '=', '+'},
        {OemOpenBrackets, '[', '{'},
        {OemCloseBrackets, ']', '}'},
        {OemQuestion, '/', '?'},
        {OemSemicolon, ';', ':'},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(KeyboardHandler::KeyToCharacter(row.mKey, false, false, false), row.mUnshifted) << row.mKey;
        EXPECT_EQ(KeyboardHandler::KeyToCharacter(row.mKey, true, false, false), row.mShifted) << row.mKey;
    }
    // Indexed by distance from D0, so D2 with Shift is entry 2, '@'. Caps Lock is on in the
    // shifted call to show that it does not undo Shift on digits as it does on letters.
    const char shiftedDigits[] = ")!@#$%^&*(";
    for (KeyCode key = D0; key <= D9; ++key)
    {
        EXPECT_EQ(KeyboardHandler::KeyToCharacter(key, false, false, false), '0' + (key - D0));
        EXPECT_EQ(KeyboardHandler::KeyToCharacter(key, true, true, false), shiftedDigits[key - D0]);
    }
    for (KeyCode key = NumPad0; key <= NumPad9; ++key)
        EXPECT_EQ(KeyboardHandler::KeyToCharacter(key, false, true, true), '0' + (key - NumPad0));
}

TEST_F(KeyboardHandlerTest, KeysWithoutCharacterLogAndGiveZero)
{
    // Has to exist before the calls, as it collects what they log.
    LogCapture capture;
    // A keypad digit needs Num Lock on and Shift off; failing either gives 0. Callers must treat 0
    // as no character and not add it to text.
    EXPECT_EQ(KeyboardHandler::KeyToCharacter(NumPad0, false, false, false), 0);
    EXPECT_EQ(KeyboardHandler::KeyToCharacter(NumPad0, true, false, true), 0);
    EXPECT_EQ(KeyboardHandler::KeyToCharacter(Back, false, false, false), 0);
    EXPECT_TRUE(capture.Contains("Unknown character: 114"));
    EXPECT_TRUE(capture.Contains("Unknown character: 125"));
}

}  // namespace
}  // namespace vel
