/*
 * Feeds simulated keyboard, mouse and pad input to the input handlers and checks what they report,
 * along with the mapping from window points to design units. Tests write messages or axis and
 * button states, then roll the input with InputFrame or UpdateInput, which turns the current state
 * into the previous one, and query a handler. Pressed and released are differences between two
 * updates, so the number and order of the rolls matter. The dead zone options, the resolution and
 * the platform input are shared by the whole process, so the fixture's TearDown and the DesignArea
 * destructor put them back.
 */
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/GamepadHandler.h"
#include "Code/GUI/Input/KeyboardHandler.h"
#include "Code/GUI/Input/MouseHandler.h"
#include "Code/Helpers/Resolution.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include "Code/GUI/Input/InputFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using namespace KeyboardButtonId;

// A 1920 by 1080 design area on a window of the given size for the life of the scope.
class DesignArea
{
public:
    // The member initialisers below have run before this body, so the old design size is already
    // kept when the statics are overwritten.
    DesignArea(int32_t width, int32_t height)
    {
        Resolution::sDesignWidth = 1920;
        Resolution::sDesignHeight = 1080;
        Resolution::Resize(width, height);
    }
    // Only the design size is remembered. The window goes to 1920 by 1080 whatever it was before,
    // also when the test resized it again inside the scope.
    ~DesignArea()
    {
        Resolution::sDesignWidth = mDesignWidth;
        Resolution::sDesignHeight = mDesignHeight;
        Resolution::Resize(1920, 1080);
    }
    // A copy would reset the shared resolution a second time, at the end of its own life.
    DesignArea(const DesignArea&) = delete;
    DesignArea& operator=(const DesignArea&) = delete;

private:
    int32_t mDesignWidth = Resolution::sDesignWidth;
    int32_t mDesignHeight = Resolution::sDesignHeight;
};

class ControlViewsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Buttons and axes a test leaves held would otherwise show up in the next one. The members
        // are destroyed after TearDown, so the input system still exists here.
        ClearPlatformInputState();
        ConfigOptions::ApplyDeadZone = true;
        // The cases around 0.27 in the dead zone tests depend on this value.
        ConfigOptions::DeadZone = 0.27f;
    }

    static void Wheel(int16_t delta)
    {
        // The wheel delta travels in the high word of the message parameter. Going through
        // uint16_t first stops sign extension: -120 becomes 0xFF88 and the parameter 0xFF880000,
        // with nothing set above it.
        test::SendMessage(WM_MOUSEWHEEL, static_cast<uint64_t>(static_cast<uint16_t>(delta)) << 16);
    }

    // The left or right stick of pad 0 for the current update, and for the previous one after a
    // roll of the input system.
    static void SetSticks(float leftX, float leftY, float rightX, float rightY)
    {
        PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::LeftStickX, leftX, 0);
        PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::LeftStickY, leftY, 0);
        PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::RightStickX, rightX, 0);
        PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::RightStickY, rightY, 0);
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own input system.
    test::InputSystemScope mInputSystem;
};

TEST_F(ControlViewsTest, AnyKeyIsPressedOnlyWhenTheFirstGoesDown)
{
    const KeyboardHandler keyboard;
    test::InputFrame({});
    EXPECT_FALSE(keyboard.IsAnyKeyDown());
    test::InputFrame({KeyA});
    EXPECT_TRUE(keyboard.IsAnyKeyDown());
    EXPECT_TRUE(keyboard.IsAnyKeyPressed());
    // A was already down in the previous frame. B counts as pressed by itself, but the any-key
    // press needs a previous frame without keys.
    test::InputFrame({KeyA, KeyB});
    EXPECT_TRUE(keyboard.IsKeyPressed(KeyB));
    EXPECT_FALSE(keyboard.IsAnyKeyPressed());
    // Both keys were down one frame earlier too, and both are still listed as typed, with their
    // key codes as the character codes.
    test::InputFrame({KeyA, KeyB});
    const TypedCharacterList typed = keyboard.GetTypedCharacters();
    ASSERT_EQ(typed.count, 2u);
    EXPECT_EQ(typed.characters[0].code, static_cast<uint32_t>(KeyA));
    EXPECT_EQ(typed.characters[1].code, static_cast<uint32_t>(KeyB));
}

TEST_F(ControlViewsTest, KeysShowTheirOwnTexts)
{
    struct Case
    {
        KeyCode mKey;
        bool mShift;
        bool mCapsLock;
        const char* mText;
    };
    // Shift and caps lock cancel each other on a letter: KeyA gives "A" with caps lock alone and
    // "a" with both. NumPad9 keeps its text under shift. An empty text is a valid answer, as for
    // Add.
    const Case cases[] = {
        {Escape, false, false, "Escape"},
        {F1, false, false, "F1"},
        {19, false, false, "F19"},
        {20, false, false, "Print"},
        {22, false, false, "Break"},
        {Space, false, false, " "},
        {OemQuotes, false, false, "\\"},
        {OemQuotes, true, false, "\""},
        {OemComma, true, false, "<"},
        {D2, true, false, "@"},
        {KeyA, false, false, "a"},
        {KeyA, true, true, "a"},
        {KeyA, false, true, "A"},
        {OemSemicolon, true, false, ":"},
        {Left, false, false, "Left"},
        {End, false, false, "KeyEnd"},
        {PageDown, false, false, "PageDown"},
        {Subtract, false, false, "-"},
        {Add, false, false, ""},
        {NumPad0, false, false, "NumPad0"},
        {NumPad9, true, false, "NumPad9"},
        {Decimal, false, false, "NumPad."},
        {Tab, false, false, "\t"},
        {CapsLock, false, false, "CapsLock"},
        {OemPlus, false, false, "="},
        {OemPlus, true, false, ""},
        {OemTilde, false, false, "~"},
    };
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
    // addresses.
    for (const Case& c : cases)
        EXPECT_STREQ(KeyboardHandler::GetKeyDisplayName(c.mKey, c.mShift, c.mCapsLock), c.mText) << "key " << c.mKey;

    // The capture opens after the table, so the message can come only from the call below. A key
    // without a text gives an empty string, not null.
    LogCapture capture;
    EXPECT_STREQ(KeyboardHandler::GetKeyDisplayName(OemPipe, false, false), "");
    EXPECT_TRUE(capture.Contains("Unknown character: 92"));
}

TEST_F(ControlViewsTest, MouseCodesReadTheirPlatformSlots)
{
    const MouseHandler mouse;
    test::InputFrame({}, {1});
    EXPECT_TRUE(mouse.IsButtonDown(1));
    // Handler codes are translated to platform slots: code 1 lands in the right button's slot.
    EXPECT_TRUE(PlatformInput::IsButtonDown(InputDeviceKind::Mouse, kMouseSlotRight, 0));
    EXPECT_FALSE(mouse.IsButtonDown(2));
    // Button 1 goes up in the same frame in which 2 and 3 go down, so one roll yields a release
    // and two presses.
    test::InputFrame({}, {2, 3});
    EXPECT_TRUE(mouse.IsButtonDown(2));
    EXPECT_TRUE(mouse.IsButtonReleased(1));
    EXPECT_TRUE(mouse.IsAnyButtonPressed());
    EXPECT_EQ(mouse.GetButtonsDown(), (std::vector<MouseButtonCode>{2, 3}));
    test::InputFrame({}, {2, 3});
    EXPECT_FALSE(mouse.IsAnyButtonPressed());
    EXPECT_TRUE(mouse.IsRawButtonDown(3));
    // The "Was" query looks at the previous frame, where button 2 was held as well.
    EXPECT_TRUE(mouse.WasRawButtonDown(2));
    EXPECT_FALSE(mouse.IsButtonDown(7));
    EXPECT_FALSE(mouse.IsButtonReleased(kMouseButtonNone));
}

TEST_F(ControlViewsTest, ANonExistentRawButtonIsReportedAndUp)
{
    const MouseHandler mouse;
    // All five raw buttons are held, so an answer of "up" below comes from the code being out of
    // range and not from an idle button.
    test::InputFrame({}, {0, 1, 2, 3, 4});
    test::AssertRecorder asserts;
    for (MouseButtonCode button : {-1, 5, 0x12345})
    {
        EXPECT_FALSE(mouse.IsRawButtonDown(button));
        EXPECT_FALSE(mouse.WasRawButtonDown(button));
    }
    // Three bad codes times two queries: each query reports for itself.
    EXPECT_EQ(asserts.Count(), 6u);
    EXPECT_TRUE(asserts.Saw("Requesting a non-existent mouse button"));
}

TEST_F(ControlViewsTest, AWheelNotchIsDownForOneUpdate)
{
    const MouseHandler mouse;
    test::InputFrame({});
    test::InputFrame({});
    Wheel(120);
    test::InputFrame({});
    // Codes 5 and 6 stand for the wheel turning up and down. They are read like buttons, but their
    // state comes from the wheel movement of the update.
    EXPECT_TRUE(mouse.IsButtonDown(5));
    EXPECT_TRUE(mouse.IsButtonPressed(5));
    EXPECT_FALSE(mouse.IsButtonReleased(5));
    EXPECT_EQ(mouse.GetWheelDelta(), 120);
    EXPECT_EQ(mouse.GetButtonsDown(), std::vector<MouseButtonCode>{5});
    // Code 6 has not been down in this test and still reads as released, so a wheel release does
    // not prove an earlier press.
    EXPECT_TRUE(mouse.IsButtonReleased(6));
    EXPECT_FALSE(mouse.IsButtonDown(6));
    test::InputFrame({});
    EXPECT_FALSE(mouse.IsButtonDown(5));
    EXPECT_TRUE(mouse.IsButtonReleased(5));
    EXPECT_EQ(mouse.GetWheelDelta(), 0);

    // The wheel-down total starts from the last downward notch, so the second one shows.
    Wheel(-120);
    // The first frame takes up the notch and the second passes without movement, which makes the
    // next notch a new press.
    test::InputFrame({});
    test::InputFrame({});
    Wheel(-120);
    test::InputFrame({});
    EXPECT_TRUE(mouse.IsButtonDown(6));
    EXPECT_TRUE(mouse.IsButtonPressed(6));
    EXPECT_EQ(mouse.GetWheelDelta(), -120);
    EXPECT_TRUE(mouse.IsButtonReleased(5));
    test::InputFrame({});
    EXPECT_TRUE(mouse.IsButtonReleased(6));
}

TEST_F(ControlViewsTest, MouseMovesInDesignUnits)
{
    // The window is half the design size in both directions, so one window pixel is two design
    // units.
    DesignArea area(960, 540);
    const MouseHandler mouse;
    // The position is packed with x in the low word and y in the high word. This first move gives
    // the delta a known starting point.
    test::SendMessage(WM_MOUSEMOVE, 0, 100 | (50 << 16));
    test::InputFrame({});
    test::SendMessage(WM_MOUSEMOVE, 0, 110 | (60 << 16));
    test::InputFrame({});
    // The position stays in window pixels while the delta is scaled: 110 - 100 = 10 pixels, which
    // is 20 design units.
    EXPECT_EQ(mouse.GetX(), 110);
    EXPECT_EQ(mouse.GetY(), 60);
    const Vector2 delta = mouse.GetDelta();
    EXPECT_FLOAT_EQ(delta.x, 20.0f);
    EXPECT_FLOAT_EQ(delta.y, 20.0f);
}

TEST(ResolutionTest, WindowPointsMapThroughTheViewport)
{
    DesignArea area(960, 540);
    // 480 * 1920 / 960 = 960 and 270 * 1080 / 540 = 540: the middle of the window is the middle of
    // the design area.
    const Vector2 point = Resolution::WindowToGame(Vector2(480.0f, 270.0f));
    EXPECT_FLOAT_EQ(point.x, 960.0f);
    EXPECT_FLOAT_EQ(point.y, 540.0f);
    // A wider window centres the design area.
    Resolution::Resize(1200, 540);
    const Vector2 origin = Resolution::WindowToGame(
        Vector2(static_cast<float>(Resolution::sViewport.x), static_cast<float>(Resolution::sViewport.y)));
    EXPECT_FLOAT_EQ(origin.x, 0.0f);
    EXPECT_FLOAT_EQ(origin.y, 0.0f);
    EXPECT_FLOAT_EQ(Resolution::WindowToGame(Vector2(600.0f, 0.0f)).x, 1200.0f);
}

TEST_F(ControlViewsTest, TheDeadZoneIsRadialAndDoesNotRescale)
{
    struct Case
    {
        float mX;
        float mY;
        bool mPasses;
    };
    // The length of the stick vector decides: (0.19, 0.19) is about 0.269 long and is zeroed,
    // (0.2, 0.2) is about 0.283 and passes. In the last case y is 0.1, below the zone by itself,
    // but survives because x carries the length.
    const Case cases[] = {{0.26f, 0.0f, false}, {0.19f, 0.19f, false}, {0.2f, 0.2f, true}, {-0.5f, 0.1f, true}};
    for (bool apply : {true, false})
    {
        ConfigOptions::ApplyDeadZone = apply;
        for (const Case& c : cases)
        {
            float x = c.mX;
            float y = c.mY;
            GamepadHandler::ApplyDeadZone(x, y);
            const bool passes = c.mPasses || !apply;
            // Exact comparison is right here, as a component is either left untouched or set to
            // zero; a rescaled value would fail.
            EXPECT_EQ(x, passes ? c.mX : 0.0f) << c.mX << "," << c.mY;
            EXPECT_EQ(y, passes ? c.mY : 0.0f) << c.mX << "," << c.mY;
        }
    }
}

TEST_F(ControlViewsTest, SticksReadDeadZonedAndRaw)
{
    const GamepadHandler pad(0);
    // The left stick is about 0.14 long, inside the zone, so GetLeftStick gives zero while GetAxis
    // still gives the raw 0.1. The right stick is about 0.63 long and keeps both components.
    SetSticks(0.1f, 0.1f, 0.6f, -0.2f);
    EXPECT_FLOAT_EQ(pad.GetLeftStick().x, 0.0f);
    EXPECT_FLOAT_EQ(pad.GetAxis(GamepadButtonId::LeftStickX), 0.1f);
    EXPECT_FLOAT_EQ(pad.GetRightStick().x, 0.6f);
    EXPECT_FLOAT_EQ(pad.GetRightStick().y, -0.2f);
    EXPECT_TRUE(GamepadHandler::HasInput(0));
    // The roll moves the axes to the previous update and leaves the current one without input.
    test::UpdateInput();
    EXPECT_FLOAT_EQ(pad.GetPreviousAxis(GamepadButtonId::RightStickX), 0.6f);
    EXPECT_FLOAT_EQ(pad.GetPreviousLeftStick().x, 0.0f);
    EXPECT_FALSE(GamepadHandler::HasInput(0));
    EXPECT_EQ(pad.GetAxis(kPadButtonNone), 0.0f);
    EXPECT_EQ(pad.GetAxis(-1), 0.0f);
}

TEST_F(ControlViewsTest, StickDirectionsNeedTheirOwnComponentBeyondTheZone)
{
    struct Case
    {
        float mLeftX;
        float mLeftY;
        float mRightX;
        float mRightY;
        int32_t mBits;
    };
    // Each component is tested by itself and must exceed the zone: (0.25, 0.25) is outside the
    // radial zone yet gives no direction, and exactly 0.27 is not enough. Positive y is up.
    const Case cases[] = {
        {0.0f, -0.5f, 0.0f, 0.0f, GamepadHandler::kLeftStickDown},
        {0.25f, 0.25f, 0.0f, 0.0f, 0},
        {0.27f, 0.0f, 0.0f, 0.0f, 0},
        {-0.8f, 0.6f, 0.9f, -0.3f,
         GamepadHandler::kLeftStickLeft | GamepadHandler::kLeftStickUp | GamepadHandler::kRightStickRight |
             GamepadHandler::kRightStickDown},
    };
    // The directions ignore ApplyDeadZone.
    ConfigOptions::ApplyDeadZone = false;
    GamepadHandler pad(0);
    for (const Case& c : cases)
    {
        SetSticks(c.mLeftX, c.mLeftY, c.mRightX, c.mRightY);
        pad.UpdateStickDirections(false);
        EXPECT_EQ(pad.mStickDirections, c.mBits) << c.mLeftX << "," << c.mLeftY;
        // Earlier passes set direction bits, but with false they are not carried over into the
        // previous set.
        EXPECT_EQ(pad.mPreviousStickDirections, 0);
    }
    // After the roll 0.9 is the previous value and the current stick is centred. The last case
    // left four direction bits set, so a lone "up" shows that true reads the previous axes and
    // does not copy the old bits.
    SetSticks(0.0f, 0.9f, 0.0f, 0.0f);
    test::UpdateInput();
    pad.UpdateStickDirections(true);
    EXPECT_EQ(pad.mStickDirections, 0);
    EXPECT_EQ(pad.mPreviousStickDirections, GamepadHandler::kLeftStickUp);
}

TEST_F(ControlViewsTest, PadButtonsOutsideThePadBlockAreNeverDown)
{
    GamepadHandler pad(0);
    pad.SetButtonState(GamepadButtonId::A, true);
    EXPECT_TRUE(pad.IsButtonDown(GamepadButtonId::A));
    EXPECT_TRUE(pad.IsButtonPressed(GamepadButtonId::A));
    test::UpdateInput();
    EXPECT_TRUE(pad.IsButtonReleased(GamepadButtonId::A));
    for (PadButtonCode button : {-1, kPadButtonNone, 1000})
    {
        // The writes come first, so a bad code that was stored anywhere the queries look would
        // show as down.
        pad.SetButtonState(button, true);
        pad.SetAxis(button, 1.0f);
        EXPECT_FALSE(pad.IsButtonDown(button));
        EXPECT_FALSE(pad.IsButtonPressed(button));
        EXPECT_FALSE(pad.IsButtonReleased(button));
    }
}

TEST(GamepadHandlerTest, PadPositionsAndModels)
{
    GamepadHandler pad(2);
    EXPECT_EQ(pad.GetPadIndex(), 2);
    pad.SetPadIndex(4);
    EXPECT_EQ(pad.GetPadIndex(), 4);
    // An index past 4 is ignored and the pad keeps the one it had.
    pad.SetPadIndex(5);
    EXPECT_EQ(pad.GetPadIndex(), 4);
    EXPECT_FALSE(GamepadHandler::IsSupportedModel(-1));
    EXPECT_TRUE(GamepadHandler::IsSupportedModel(0));
    EXPECT_TRUE(GamepadHandler::IsSupportedModel(5));
    EXPECT_FALSE(GamepadHandler::IsSupportedModel(6));
    // This test opens no input system scope, and the static query must still answer false.
    EXPECT_FALSE(GamepadHandler::IsGamepadButtonPressed(0, GamepadButtonId::A));
}

}  // namespace
}  // namespace vel
