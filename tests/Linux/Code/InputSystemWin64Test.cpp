// The platform input system fed with window-message records: the keyboard and mouse rules, the
// generations, the focus rule, clearing, the queries' ranges, the start and end and SDL's log.
#include "Linux/Code/InputSystemWin64.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include "Code/GUI/Input/InputFrames.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
using namespace KeyboardButtonId;
using test::SendMessage;
using test::UpdateInput;

// Each test sends window messages, which queue changes, and then runs updates, which apply them.
// The current and the previous generation are read through PlatformInput, so a newly pressed key
// is down now and was not down before.
class InputSystemWin64Test : public testing::Test
{
protected:
    // The wheel total is a static that neither a clear nor a new input system is relied on to
    // reset, so each test starts it from zero.
    void SetUp() override { sMouseWheelTotal = 0.0f; }

    void TearDown() override
    {
        ConfigOptions::RequireFocusToUpdate = true;
        ConfigOptions::EditingMode = false;
        // TearDown runs before the fixture's members are destroyed, so the input system still
        // exists here.
        ClearPlatformInputState();
    }

    static bool KeyDown(KeyCode key) { return PlatformInput::IsButtonDown(InputDeviceKind::Keyboard, key, 0); }
    static bool KeyWasDown(KeyCode key) { return PlatformInput::WasButtonDown(InputDeviceKind::Keyboard, key, 0); }
    static bool MouseDown(int32_t slot) { return PlatformInput::IsButtonDown(InputDeviceKind::Mouse, slot, 0); }
    static float MouseValue(int32_t slot) { return PlatformInput::GetAxis(InputDeviceKind::Mouse, slot, 0); }
    static float PreviousMouseValue(int32_t slot)
    {
        return PlatformInput::GetPreviousAxis(InputDeviceKind::Mouse, slot, 0);
    }

    static void Key(uint32_t message, uint32_t virtualKey, int64_t lParam = 0)
    {
        SendMessage(message, virtualKey, lParam);
    }

    // Packs a position as mouse messages carry it, x in the low and y in the high 16 bits. (300,
    // -20) becomes 0xFFEC012C. Going through uint16_t first keeps a negative x from filling the y
    // half with ones.
    static int64_t Position(int16_t x, int16_t y)
    {
        return static_cast<int64_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
    }

    test::InputSystemScope mInputSystem;
};

TEST_F(InputSystemWin64Test, APressAndReleaseBetweenTwoUpdatesShowAsAPressThenARelease)
{
    Key(WM_KEYDOWN, 'A');
    Key(WM_KEYUP, 'A');
    SendMessage(WM_LBUTTONDOWN);
    SendMessage(WM_LBUTTONUP);
    // The side button's number travels in the high 16 bits of wParam, so XBUTTON2 is sent as
    // 0x20000.
    SendMessage(WM_XBUTTONDOWN, uint64_t{XBUTTON2} << 16);
    SendMessage(WM_XBUTTONUP, uint64_t{XBUTTON2} << 16);
    UpdateInput();
    EXPECT_TRUE(KeyDown(KeyA));
    EXPECT_FALSE(KeyWasDown(KeyA));
    EXPECT_TRUE(MouseDown(kMouseSlotLeft));
    EXPECT_TRUE(MouseDown(kMouseSlotX2));
    UpdateInput();
    EXPECT_FALSE(KeyDown(KeyA));
    EXPECT_TRUE(KeyWasDown(KeyA));
    EXPECT_FALSE(MouseDown(kMouseSlotLeft));
    EXPECT_FALSE(MouseDown(kMouseSlotX2));
    // The release has now moved into the previous generation as well, so the key reads as up in
    // both.
    UpdateInput();
    EXPECT_FALSE(KeyWasDown(KeyA));
}

// A slow frame: one pump brings several taps, then several updates run. Each update takes one
// change of each key and button, so every tap is a press and a release, in order, and a key held
// through it is pressed once; what is left waits for the next frame's updates.
TEST_F(InputSystemWin64Test, EveryUpdateAfterOnePumpSeesEachMessageOnce)
{
    // Three taps make six changes for each input, and each update takes one: down, up, down, up,
    // down. The five updates below see three presses, and the last release is left for a sixth.
    for (int tap = 0; tap < 3; ++tap)
    {
        SendMessage(WM_LBUTTONDOWN);
        SendMessage(WM_LBUTTONUP);
        Key(WM_KEYDOWN, VK_ESCAPE);
        Key(WM_KEYUP, VK_ESCAPE);
    }
    Key(WM_KEYDOWN, 'W');
    Key(WM_KEYDOWN, 'W');  // an auto-repeat is no change
    int clicks = 0;
    int escapes = 0;
    for (int update = 0; update < 5; ++update)
    {
        UpdateInput();
        // Counting every update with the button down is enough here, because each press lasts
        // exactly one update.
        clicks += MouseDown(kMouseSlotLeft) ? 1 : 0;
        // Down now and not down before is the test for a new press; a held key passes it once.
        escapes += KeyDown(Escape) && !KeyWasDown(Escape) ? 1 : 0;
        EXPECT_TRUE(KeyDown(KeyW)) << update;
        EXPECT_EQ(KeyWasDown(KeyW), update > 0) << update;
        EXPECT_EQ(KeyDown(Escape), update % 2 == 0) << update;
    }
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(escapes, 3);
    // This sixth update takes the release that was still waiting for each of the two.
    UpdateInput();
    EXPECT_FALSE(KeyDown(Escape));
    EXPECT_FALSE(MouseDown(kMouseSlotLeft));

    // A release and a press again between two updates show as a release, then the press.
    Key(WM_KEYUP, 'W');
    Key(WM_KEYDOWN, 'W');
    UpdateInput();
    EXPECT_FALSE(KeyDown(KeyW));
    UpdateInput();
    EXPECT_TRUE(KeyDown(KeyW));
    // Only W is left down, counted once although it was pressed several times.
    EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Keyboard, 0), 1u);
}

TEST_F(InputSystemWin64Test, AQueueThatIsNeverUpdatedStaysBoundedAndEndsAsItsLastMessage)
{
    // Sends far more changes than the limit allows. Whatever is discarded, the final state must
    // agree with the last message: Q up, the right button down.
    for (uint32_t tap = 0; tap < 10 * kMaxPendingChanges; ++tap)
    {
        Key(WM_KEYDOWN, 'Q');
        Key(WM_KEYUP, 'Q');
        SendMessage(WM_RBUTTONDOWN);
        SendMessage(WM_RBUTTONUP);
    }
    SendMessage(WM_RBUTTONDOWN);
    // A key has one pending entry with a count of changes, not an entry for each message, so the
    // list grows with the number of different keys only.
    ASSERT_EQ(pInputSystem->mKeyboard->mPending.size(), 1u);
    EXPECT_LE(pInputSystem->mKeyboard->mPending[0].mChanges, kMaxPendingChanges);
    EXPECT_LE(pInputSystem->mMouse->mPendingChanges[kMouseSlotRight], kMaxPendingChanges);
    // One change is taken per update and at most kMaxPendingChanges can wait, so this many
    // updates, one more than that, drain the queues completely.
    for (uint32_t update = 0; update <= kMaxPendingChanges; ++update)
        UpdateInput();
    EXPECT_FALSE(KeyDown(KeyQ));
    EXPECT_TRUE(MouseDown(kMouseSlotRight));
    EXPECT_TRUE(pInputSystem->mKeyboard->mPending.empty());
}

TEST_F(InputSystemWin64Test, AHeldKeyIsNewlyDownForExactlyOneUpdate)
{
    Key(WM_KEYDOWN, 'A');
    UpdateInput();
    EXPECT_TRUE(KeyDown(KeyA));
    EXPECT_FALSE(KeyWasDown(KeyA));
    // The auto-repeat sends the down message again, which changes nothing.
    Key(WM_KEYDOWN, 'A');
    Key(WM_KEYDOWN, 'A');
    UpdateInput();
    EXPECT_TRUE(KeyDown(KeyA));
    EXPECT_TRUE(KeyWasDown(KeyA));
    EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Keyboard, 0), 1u);
    Key(WM_KEYUP, 'A');
    UpdateInput();
    EXPECT_FALSE(KeyDown(KeyA));
    EXPECT_TRUE(KeyWasDown(KeyA));
    EXPECT_EQ(PlatformInput::GetPreviousNumDown(InputDeviceKind::Keyboard, 0), 1u);
}

TEST_F(InputSystemWin64Test, VirtualKeysBecomeTheInputSystemsKeys)
{
    struct Case
    {
        uint32_t mMessage;
        uint32_t mVirtualKey;
        int64_t mLParam;
        KeyCode mKey;
    };
    // The extended-key flag tells the right Ctrl and Alt from the left ones when the message names
    // no side. The mapping is not one to one: VK_SNAPSHOT and VK_PRINT both give 20.
    const Case cases[] = {
        {WM_KEYDOWN, VK_CONTROL, kExtendedKeyFlag, RightControl},
        {WM_KEYDOWN, VK_CONTROL, 0, LeftControl},
        {WM_SYSKEYDOWN, VK_MENU, kExtendedKeyFlag, RightAlt},
        {WM_SYSKEYDOWN, VK_MENU, 0, LeftAlt},
        {WM_KEYDOWN, VK_LCONTROL, 0, LeftControl},
        {WM_KEYDOWN, VK_NUMPAD0, 0, NumPad0},
        {WM_KEYDOWN, VK_RWIN, 0, RightWindows},
        {WM_KEYDOWN, VK_SNAPSHOT, 0, 20},
        {WM_KEYDOWN, VK_PRINT, 0, 20},
        {WM_KEYDOWN, VK_DECIMAL, 0, OemPeriod},
        {WM_KEYDOWN, VK_SUBTRACT, 0, Subtract},
        {WM_KEYDOWN, VK_RETURN, kExtendedKeyFlag, Enter},
        {WM_KEYDOWN, VK_OEM_PLUS, 0, OemPlus},
        {WM_KEYDOWN, VK_F12, 0, F12},
        {WM_KEYDOWN, 255, 0, 177},
    };
    for (const Case& entry : cases)
    {
        // Starts each case with nothing down, so the count of exactly one below shows that the
        // message pressed the expected key and no other.
        ClearPlatformInputState();
        Key(entry.mMessage, entry.mVirtualKey, entry.mLParam);
        UpdateInput();
        ASSERT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Keyboard, 0), 1u) << entry.mVirtualKey;
        EXPECT_TRUE(KeyDown(entry.mKey)) << entry.mVirtualKey;
        // The release repeats the press's lParam; without the extended flag a right Ctrl press
        // would be answered by a left Ctrl release and stay down.
        Key(entry.mMessage == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP, entry.mVirtualKey, entry.mLParam);
        UpdateInput();
        EXPECT_FALSE(KeyDown(entry.mKey)) << entry.mVirtualKey;
    }
    // Keys outside the table, other messages and values beyond 32 bits change nothing.
    Key(WM_KEYDOWN, VK_DIVIDE);
    Key(WM_KEYDOWN, 7);
    SendMessage(0x102, 'A');  // a character message
    // Cut to 32 bits this value would be a plain 'A', so the count of zero shows that the whole
    // value is checked.
    SendMessage(WM_KEYDOWN, (uint64_t{1} << 32) | 'A');
    UpdateInput();
    EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Keyboard, 0), 0u);
}

TEST_F(InputSystemWin64Test, ShiftReleasedWithoutItsSideTakesTheSideThatWasDown)
{
    Key(WM_KEYDOWN, VK_LSHIFT);
    Key(WM_KEYDOWN, VK_RSHIFT);
    UpdateInput();
    // The second update copies both shifts into the previous generation, which is where a release
    // that names no side looks for one.
    UpdateInput();
    // SDL reports neither side down, and the previous generation has the left one first.
    Key(WM_KEYUP, VK_SHIFT);
    UpdateInput();
    EXPECT_FALSE(KeyDown(LeftShift));
    EXPECT_TRUE(KeyDown(RightShift));
}

TEST_F(InputSystemWin64Test, AShiftTooQuickToResolveStaysDownUntilAClear)
{
    LogCapture capture(kLogInfo);
    Key(WM_KEYDOWN, VK_LSHIFT);
    UpdateInput();
    // Released before the update after its press: not in the previous generation, so its side is
    // unknown.
    Key(WM_KEYUP, VK_SHIFT);
    // Counted before any update runs: the side is settled when the message arrives, not when its
    // change is applied.
    EXPECT_EQ(capture.Count("Not sure which shift this is.\n"), 1u);
    UpdateInput();
    UpdateInput();
    // The unresolved release was dropped, so no later update can let go of the key; only the clear
    // below does.
    EXPECT_TRUE(KeyDown(LeftShift));
    ClearPlatformInputState();
    UpdateInput();
    EXPECT_FALSE(KeyDown(LeftShift));
}

TEST_F(InputSystemWin64Test, ShiftPressedTakesTheSideSdlReportsDown)
{
    // SDL's key state is its own array; a test without a keyboard sets the key there.
    Uint8* keys = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
    keys[SDL_SCANCODE_RSHIFT] = 1;
    Key(WM_KEYDOWN, VK_SHIFT);
    // The state is needed only while the message is handled. Putting it back at once also makes
    // sure that the second VK_SHIFT below finds no side down.
    keys[SDL_SCANCODE_RSHIFT] = 0;
    UpdateInput();
    EXPECT_TRUE(KeyDown(RightShift));
    EXPECT_FALSE(KeyDown(LeftShift));

    LogCapture capture(kLogInfo);
    Key(WM_KEYDOWN, VK_SHIFT);  // no side down at all
    EXPECT_TRUE(capture.Contains("Not sure which shift this is."));
    UpdateInput();
    // The one key down is still the right shift; the unresolved press added none.
    EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Keyboard, 0), 1u);
}

TEST_F(InputSystemWin64Test, TheFirstMouseMoveMakesNoJump)
{
    // The fixture's system is new: no update has copied a position over the mark yet.
    SendMessage(WM_MOUSEMOVE, 0, Position(300, -20));
    EXPECT_EQ(MouseValue(kMouseSlotX), 300.0f);
    EXPECT_EQ(PreviousMouseValue(kMouseSlotY), -20.0f);
    UpdateInput();
    EXPECT_EQ(MouseValue(kMouseSlotX), PreviousMouseValue(kMouseSlotX));
    EXPECT_EQ(MouseValue(kMouseSlotY), PreviousMouseValue(kMouseSlotY));
    SendMessage(WM_MOUSEMOVE, 0, Position(310, -20));
    UpdateInput();
    // Later moves change only the current generation: 310 - 300 = 10.
    EXPECT_EQ(MouseValue(kMouseSlotX) - PreviousMouseValue(kMouseSlotX), 10.0f);

    // After a clear the mark is gone: the next position starts from (0, 0).
    ClearPlatformInputState();
    SendMessage(WM_MOUSEMOVE, 0, Position(40, 50));
    UpdateInput();
    // The position after a clear does not get the first move's treatment, so the difference here
    // is the full 40 from zero.
    EXPECT_EQ(PreviousMouseValue(kMouseSlotX), 0.0f);
    EXPECT_EQ(MouseValue(kMouseSlotX), 40.0f);
}

TEST_F(InputSystemWin64Test, ButtonsGoToTheirSlotsAndOnlyTwoSideButtonsExist)
{
    struct Case
    {
        uint32_t mDown;
        uint32_t mUp;
        uint64_t mWParam;
        int32_t mSlot;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, 0, kMouseSlotLeft},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, 0, kMouseSlotRight},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, 0, kMouseSlotMiddle},
        {WM_XBUTTONDOWN, WM_XBUTTONUP, uint64_t{XBUTTON1} << 16, kMouseSlotX1},
        {WM_XBUTTONDOWN, WM_XBUTTONUP, uint64_t{XBUTTON2} << 16, kMouseSlotX2},
    };
    for (const Case& entry : cases)
    {
        SendMessage(entry.mDown, entry.mWParam);
        UpdateInput();
        EXPECT_TRUE(MouseDown(entry.mSlot)) << entry.mSlot;
        UpdateInput();  // held until its up message
        EXPECT_TRUE(MouseDown(entry.mSlot)) << entry.mSlot;
        SendMessage(entry.mUp, entry.mWParam);
        UpdateInput();
        EXPECT_FALSE(MouseDown(entry.mSlot)) << entry.mSlot;
    }
    // A side-button number other than 1 or 2, double clicks and the horizontal wheel change nothing.
    for (uint64_t wParam : {uint64_t{0}, uint64_t{3} << 16, uint64_t{0xFFFF} << 16})
        SendMessage(WM_XBUTTONDOWN, wParam);
    SendMessage(WM_LBUTTONDBLCLK);
    SendMessage(WM_RBUTTONDBLCLK);
    SendMessage(WM_MBUTTONDBLCLK);
    SendMessage(WM_MOUSEHWHEEL, uint64_t{120} << 16);
    UpdateInput();
    // The loop covers the wheel slots too, so neither the ignored buttons nor the horizontal wheel
    // may mark one as down.
    for (int32_t slot = 0; slot < static_cast<int32_t>(kMouseSlotCount); ++slot)
        EXPECT_FALSE(MouseDown(slot)) << slot;
    EXPECT_EQ(MouseValue(kMouseSlotMiddle), 0.0f);
}

TEST_F(InputSystemWin64Test, WheelNotchesKeepARunningTotal)
{
    // One wheel notch is 120, carried as a signed number in the high 16 bits of wParam.
    SendMessage(WM_MOUSEWHEEL, uint64_t{120} << 16);
    UpdateInput();
    EXPECT_EQ(MouseValue(kMouseSlotMiddle), 120.0f);
    EXPECT_EQ(MouseValue(kMouseSlotWheelUp), 120.0f);
    EXPECT_TRUE(MouseDown(kMouseSlotWheelUp));
    EXPECT_FALSE(MouseDown(kMouseSlotWheelDown));

    // -120 becomes 0xFF88 before the shift, giving 0xFF880000. Without the cast to uint16_t the
    // sign would also fill the upper 32 bits.
    SendMessage(WM_MOUSEWHEEL, static_cast<uint64_t>(static_cast<uint16_t>(-120)) << 16);
    UpdateInput();
    EXPECT_EQ(MouseValue(kMouseSlotMiddle), 0.0f);
    // Each wheel slot keeps the total reached at its own last notch: 120 for up, and 120 - 120 = 0
    // for down. The value alone therefore does not tell whether a slot was used.
    EXPECT_EQ(MouseValue(kMouseSlotWheelDown), 0.0f);
    EXPECT_TRUE(MouseDown(kMouseSlotWheelDown));
    EXPECT_TRUE(MouseDown(kMouseSlotWheelUp));  // only a clear lets go of a wheel slot
    EXPECT_EQ(MouseValue(kMouseSlotWheelUp), 120.0f);

    // A clear keeps the total.
    SendMessage(WM_MOUSEWHEEL, uint64_t{240} << 16);
    ClearPlatformInputState();
    SendMessage(WM_MOUSEWHEEL, uint64_t{120} << 16);
    UpdateInput();
    // The wheel message before the clear still counts: 0 + 240 + 120 = 360. The total is changed
    // when the message arrives, and the clear leaves it alone.
    EXPECT_EQ(MouseValue(kMouseSlotWheelUp), 360.0f);
    EXPECT_EQ(sMouseWheelTotal, 360.0f);
}

TEST_F(InputSystemWin64Test, LosingActivationClearsEverythingAtOnce)
{
    Key(WM_KEYDOWN, 'W');
    SendMessage(WM_RBUTTONDOWN);
    PlatformInput::SetButtonState(InputDeviceKind::Gamepad, GamepadButtonId::A, 1, 0);
    UpdateInput();
    // The update emptied the pad's current values, so the button is set again to give the
    // deactivation something to clear.
    PlatformInput::SetButtonState(InputDeviceKind::Gamepad, GamepadButtonId::A, 1, 0);
    ASSERT_TRUE(KeyDown(KeyW));

    SendMessage(WM_ACTIVATEAPP, 1);  // gaining activation changes nothing
    EXPECT_TRUE(KeyDown(KeyW));
    SendMessage(WM_ACTIVATEAPP, 0);
    // No update runs between the message and these checks, so the current state itself must have
    // been cleared, not just the queue.
    EXPECT_FALSE(KeyDown(KeyW));
    EXPECT_FALSE(MouseDown(kMouseSlotRight));
    EXPECT_FALSE(PlatformInput::IsButtonDown(InputDeviceKind::Gamepad, GamepadButtonId::A, 0));
    UpdateInput();
    EXPECT_FALSE(KeyDown(KeyW));
    EXPECT_FALSE(KeyWasDown(KeyW));
    EXPECT_FALSE(MouseDown(kMouseSlotRight));
}

TEST_F(InputSystemWin64Test, WithoutTheFocusEachUpdateClearsUnlessEditing)
{
    ConfigOptions::RequireFocusToUpdate = true;
    Key(WM_KEYDOWN, 'E');
    // Calls updateInputSystem because the focus rule is applied there.
    updateInputSystem(0, 0);  // no App: the window is not active
    EXPECT_FALSE(KeyDown(KeyE));
    // The waiting press is dropped along with the state, so it cannot show up once the window is
    // active again.
    EXPECT_TRUE(pInputSystem->mKeyboard->GetPendingDown().empty());

    ConfigOptions::EditingMode = true;
    Key(WM_KEYDOWN, 'E');
    updateInputSystem(0, 0);
    EXPECT_TRUE(KeyDown(KeyE));

    ConfigOptions::EditingMode = false;
    ConfigOptions::RequireFocusToUpdate = false;
    // No focus is required now, so the key pressed while editing simply stays held through this
    // update.
    updateInputSystem(0, 0);
    EXPECT_TRUE(KeyDown(KeyE));
}

TEST_F(InputSystemWin64Test, TheActiveWindowUpdates)
{
    GameAssetManager::sPackagePath = kResourcePackages1080;
    App::Instance()->mHasFocus = true;
    ConfigOptions::RequireFocusToUpdate = true;
    Key(WM_KEYDOWN, 'Q');
    updateInputSystem(0, 0);
    EXPECT_TRUE(KeyDown(KeyQ));
    // Q is still held and no release was sent; losing the focus is enough for the next update to
    // let go of it.
    App::Instance()->mHasFocus = false;
    updateInputSystem(0, 0);
    EXPECT_FALSE(KeyDown(KeyQ));
    // Removes the App this test made, since the test without the focus counts on there being none.
    test::DestroyTestApp();
}

TEST_F(InputSystemWin64Test, InjectedKeysShowAtTheNextUpdateAndPadValuesUntilIt)
{
    PlatformInput::SetButtonState(InputDeviceKind::Keyboard, 300, 1, 0);
    EXPECT_FALSE(KeyDown(300));
    UpdateInput();
    EXPECT_TRUE(KeyDown(300));
    PlatformInput::SetButtonState(InputDeviceKind::Keyboard, 300, 2, 0);  // any value but 1 releases
    UpdateInput();
    EXPECT_FALSE(KeyDown(300));

    // Pad state is written straight into the current generation, so it reads back without an
    // update. A value of 7 counts as down here, while a keyboard key is pressed only by 1.
    PlatformInput::SetButtonState(InputDeviceKind::Gamepad, GamepadButtonId::B, 7, 2);
    PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::LeftStickX, -0.5f, 2);
    EXPECT_TRUE(PlatformInput::IsButtonDown(InputDeviceKind::Gamepad, GamepadButtonId::B, 2));
    EXPECT_EQ(PlatformInput::GetAxis(InputDeviceKind::Gamepad, GamepadButtonId::LeftStickX, 2), -0.5f);
    // The count of keys down is a keyboard matter: it stays 0 for a pad whose button B is down.
    EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Gamepad, 2), 0u);
    // The update moves the pad's values to the previous generation and empties the current one, so
    // a held button or stick must be set again after every update.
    UpdateInput();
    EXPECT_FALSE(PlatformInput::IsButtonDown(InputDeviceKind::Gamepad, GamepadButtonId::B, 2));
    EXPECT_TRUE(PlatformInput::WasButtonDown(InputDeviceKind::Gamepad, GamepadButtonId::B, 2));
    EXPECT_EQ(PlatformInput::GetPreviousAxis(InputDeviceKind::Gamepad, GamepadButtonId::LeftStickX, 2), -0.5f);

    // The mouse takes no injection, and the keyboard has no axes.
    PlatformInput::SetButtonState(InputDeviceKind::Mouse, kMouseSlotLeft, 1, 0);
    PlatformInput::SetAxis(InputDeviceKind::Mouse, kMouseSlotX, 5.0f, 0);
    UpdateInput();
    EXPECT_FALSE(MouseDown(kMouseSlotLeft));
    EXPECT_EQ(MouseValue(kMouseSlotX), 0.0f);
    EXPECT_EQ(PlatformInput::GetAxis(InputDeviceKind::Keyboard, 'A', 0), 0.0f);
}

TEST_F(InputSystemWin64Test, SlotsAndPadsOutsideTheirRangesReadNothingAndTakeNothing)
{
    constexpr auto kOther = static_cast<InputDeviceKind>(3);
    // A control bound to no pad button reads slot kPadButtonNone: it must read no neighbour.
    for (uint8_t pad = 0; pad < kMaxGamepads; ++pad)
        PlatformInput::SetButtonState(InputDeviceKind::Gamepad, GamepadButtonId::Unnamed, 1, pad);
    PlatformInput::SetButtonState(InputDeviceKind::Gamepad, kPadButtonNone, 1, 0);
    // kMaxGamepads is the first index past the last pad, the nearest value that has to be ignored.
    PlatformInput::SetButtonState(InputDeviceKind::Gamepad, GamepadButtonId::A, 1, kMaxGamepads);
    PlatformInput::SetAxis(InputDeviceKind::Gamepad, -1, 1.0f, 0);
    PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::LeftStickX, 1.0f, 200);
    PlatformInput::SetButtonState(kOther, 'A', 1, 0);

    EXPECT_FALSE(PlatformInput::IsButtonDown(InputDeviceKind::Gamepad, kPadButtonNone, 0));
    EXPECT_FALSE(PlatformInput::IsButtonDown(InputDeviceKind::Gamepad, -1, 0));
    EXPECT_FALSE(PlatformInput::IsButtonDown(InputDeviceKind::Gamepad, GamepadButtonId::A, kMaxGamepads));
    EXPECT_EQ(PlatformInput::GetAxis(InputDeviceKind::Gamepad, kPadButtonNone, 0), 0.0f);
    EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Gamepad, 255), 0u);
    EXPECT_FALSE(PlatformInput::IsButtonDown(InputDeviceKind::Mouse, static_cast<int32_t>(kMouseSlotCount), 0));
    EXPECT_FALSE(PlatformInput::WasButtonDown(InputDeviceKind::Mouse, -1, 0));
    EXPECT_EQ(PlatformInput::GetAxis(InputDeviceKind::Mouse, 1000, 0), 0.0f);
    EXPECT_FALSE(PlatformInput::IsButtonDown(kOther, 'A', 0));
    EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Mouse, 0), 0u);
    EXPECT_EQ(PlatformInput::GetNumDown(kOther, 0), 0u);
    // Only the five in-range writes landed.
    for (uint8_t pad = 0; pad < kMaxGamepads; ++pad)
    {
        for (int32_t slot = 0; slot < kPadButtonNone; ++slot)
        {
            EXPECT_EQ(PlatformInput::IsButtonDown(InputDeviceKind::Gamepad, slot, pad),
                      slot == GamepadButtonId::Unnamed);
            EXPECT_EQ(PlatformInput::GetAxis(InputDeviceKind::Gamepad, slot, pad), 0.0f);
        }
    }
}

TEST_F(InputSystemWin64Test, TypedCharactersFollowThePressesAndStopAtTheListsRoom)
{
    EXPECT_EQ(PlatformInput::GetTypedCharacters().count, 0u);
    // B is pressed before A so that the order of the presses differs from the order of the codes;
    // the list must follow the presses.
    Key(WM_KEYDOWN, 'B');
    Key(WM_KEYDOWN, 'A');
    UpdateInput();
    TypedCharacterList typed = PlatformInput::GetTypedCharacters();
    ASSERT_EQ(typed.count, 2u);
    EXPECT_EQ(typed.characters[0].code, static_cast<uint32_t>(KeyB));
    EXPECT_EQ(typed.characters[1].code, static_cast<uint32_t>(KeyA));
    EXPECT_EQ(typed.characters[0].kind, static_cast<uint32_t>(InputDeviceKind::Keyboard));

    // Presses 250 more keys while B and A are still held, 252 in all, which is more than the list
    // has room for.
    for (KeyCode key = 1000; key < 1250; ++key)
        PlatformInput::SetButtonState(InputDeviceKind::Keyboard, key, 1, 0);
    UpdateInput();
    EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Keyboard, 0), 252u);
    typed = PlatformInput::GetTypedCharacters();
    EXPECT_EQ(typed.count, kMaxTypedCharacters);
    // B and A take indexes 0 and 1, and key 1000 + n takes index n + 2. Code 1197 is therefore at
    // index 199, the last of 200; later keys are left out of the list but still counted as down.
    EXPECT_EQ(typed.characters[kMaxTypedCharacters - 1].code, 1197u);
}

TEST_F(InputSystemWin64Test, UpdateLeavesEveryOtherEventToThePump)
{
    // Empties SDL's queue first, so the event counted below can only be the one pushed here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    UpdateInput();
    SDL_Event peeked;
    // Peeking reads the event without removing it. A count of 1 means the update neither took it
    // nor handled it twice.
    EXPECT_EQ(SDL_PeepEvents(&peeked, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(InputSystemWin64Test, SdlLogLinesReachTheLogAtTheirLevels)
{
    struct Case
    {
        SDL_LogPriority mPriority;
        uint32_t mLevel;
    };
    const Case cases[] = {
        {SDL_LOG_PRIORITY_VERBOSE, kLogInfo}, {SDL_LOG_PRIORITY_DEBUG, kLogInfo},
        {SDL_LOG_PRIORITY_INFO, kLogInfo},    {SDL_LOG_PRIORITY_WARN, kLogWarning},
        {SDL_LOG_PRIORITY_ERROR, kLogError},  {SDL_LOG_PRIORITY_CRITICAL, kLogError},
    };
    // The input system lets only errors through; the test opens SDL's filter for a moment.
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_VERBOSE);
    for (const Case& entry : cases)
    {
        // Two captures listen at the same time: one for the expected level, the other for all
        // levels. A count of one in both means that the line arrived once, at that level and at no
        // other.
        LogCapture atLevel(entry.mLevel);
        LogCapture all;
        SDL_LogMessage(SDL_LOG_CATEGORY_INPUT, entry.mPriority, "relay %d", static_cast<int>(entry.mPriority));
        const std::string text = "[SDL] relay " + std::to_string(static_cast<int>(entry.mPriority));
        EXPECT_EQ(atLevel.Count(text), 1u) << text;
        EXPECT_EQ(all.Count(text), 1u) << text;
    }
    // Puts back the filter that lets errors through. The warning that follows is then dropped
    // inside SDL and never reaches the log.
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_ERROR);
    LogCapture all;
    SDL_LogMessage(SDL_LOG_CATEGORY_INPUT, SDL_LOG_PRIORITY_WARN, "filtered");
    EXPECT_FALSE(all.Contains("filtered"));
}

TEST(InputSystemLifeTest, StartAndEndLogAndAMissingSystemIsReported)
{
    // Uses no fixture, because the fixture would already have started a system; this test has to
    // begin without one.
    ASSERT_EQ(pInputSystem, nullptr);
    {
        LogCapture capture(kLogInfo);
        ASSERT_TRUE(initInputSystem(nullptr));
        ASSERT_NE(pInputSystem, nullptr);
        for (const char* line :
             {"InputSystemSDL init. [initInputSystem]",
              "SDL Initialized with SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "InputSystemSDL Initialized "})
            EXPECT_TRUE(capture.Contains(line)) << line;
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS), "1");
        EXPECT_EQ(pInputSystem->mVirtualKeyToKey.size(), 110u);
    }
    {
        LogCapture capture(kLogInfo);
        cleanExitInputSystem();
        EXPECT_EQ(pInputSystem, nullptr);
        EXPECT_TRUE(capture.Contains("InputSystemSDL exit [exitPlatformInputSystem()]."));
        EXPECT_TRUE(capture.Contains("InputSystemSDL Exit. [Exit()]"));
        // SDL's game controllers stay.
        EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    }

    // Without a system the queries answer nothing and messages and clears do nothing.
    EXPECT_FALSE(PlatformInput::IsButtonDown(InputDeviceKind::Keyboard, 'A', 0));
    EXPECT_EQ(PlatformInput::GetTypedCharacters().count, 0u);
    EXPECT_STREQ(PlatformInput::GetGamepadName(0), "");
    EXPECT_EQ(PlatformInput::GetGamepadModel(0), -1);
    EXPECT_FALSE(PlatformInput::Rumble(0, 1.0f, 1.0f, 100));
    PlatformInput::SetButtonState(InputDeviceKind::Keyboard, 'A', 1, 0);
    test::SendMessage(WM_KEYDOWN, 'A');
    ClearPlatformInputState();

    test::AssertRecorder asserts;
    updateInputSystem(0, 0);
    cleanExitInputSystem();
    // One assertion each from the update and the exit, both called without a system.
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_TRUE(asserts.Saw("pInputSystem"));

    // A second start ends the first system before it makes the new one.
    asserts.Clear();
    ASSERT_TRUE(initInputSystem(nullptr));
    ASSERT_TRUE(initInputSystem(nullptr));
    EXPECT_TRUE(asserts.Saw("pInputSystem == nullptr"));
    // One exit is enough after two starts, because the second start has already ended the first
    // system.
    cleanExitInputSystem();
    EXPECT_EQ(pInputSystem, nullptr);
}

}  // namespace
}  // namespace vel
