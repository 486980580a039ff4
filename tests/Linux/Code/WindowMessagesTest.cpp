// SDL's events as window-message records: keys by layout and by position, the modifiers' sides,
// the mouse, the wheel and the loss of focus; the controller device events go to the input
// system's queue instead.
#include "Linux/Code/WindowMessages.h"

#include "Linux/Code/InputSystemWin64.h"

#include "Code/GUI/Input/InputFrames.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
// Shared with the callback, which is a plain function pointer and cannot carry a fixture. SetUp
// empties it for each test.
std::vector<MSG> sRecords;

int32_t RecordMessage(SDL_Window*, const MSG& message)
{
    sRecords.push_back(message);
    return 0;
}

class WindowMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sRecords.clear();
        SetWindowMessageCallback(&RecordMessage);
    }
    // The callback is process-wide, so it is removed to keep later tests from writing into
    // sRecords.
    void TearDown() override { SetWindowMessageCallback(nullptr); }

    // The scancode is the key's position and sym is what the layout types there; the two are given
    // apart so that a test can make them disagree. The other fields stay zero, so the event is not
    // a repeat.
    static SDL_Event KeyEvent(uint32_t type, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE)
    {
        SDL_Event event = {};
        event.type = type;
        event.key.type = type;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        return event;
    }

    // The fixed position 12, 34 is what the mouse test expects back in lParam.
    static SDL_Event ButtonEvent(uint32_t type, uint8_t button)
    {
        SDL_Event event = {};
        event.type = type;
        event.button.type = type;
        event.button.button = button;
        event.button.x = 12;
        event.button.y = 34;
        return event;
    }

    // The horizontal step x comes last, as only one case needs it.
    static SDL_Event WheelEvent(int32_t y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL, int32_t x = 0)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.x = x;
        event.wheel.y = y;
        event.wheel.direction = direction;
        return event;
    }

    // Wheel deltas and the number of an X button travel in bits 16 to 31 of wParam. The casts
    // bring the sign back: a high word of 0xFF10 reads as -240, not 65296.
    static int16_t HighWord(uint64_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value >> 16)); }
};

TEST_F(WindowMessagesTest, KeysGiveTheirVirtualKeysAndSides)
{
    struct Case
    {
        SDL_Scancode mScancode;
        SDL_Keycode mSym;
        uint32_t mVirtualKey;
        int64_t mFlags;
    };
    // Left and right Control, Alt and Enter share a virtual key and differ only in the extended
    // flag, while the Shift keys have a virtual key for each side and no flag.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 'A', 0},
        {SDL_SCANCODE_Q, SDLK_a, 'A', 0},          // letters follow the layout (AZERTY)
        {SDL_SCANCODE_SEMICOLON, SDLK_s, 'S', 0},  // (Dvorak)
        {SDL_SCANCODE_1, SDLK_AMPERSAND, '1', 0},  // the digit row keeps its digits
        {SDL_SCANCODE_0, SDLK_0, '0', 0},
        {SDL_SCANCODE_M, SDLK_COMMA, VK_OEM_COMMA, 0},
        {SDL_SCANCODE_F5, SDLK_F5, VK_F1 + 4, 0},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, VK_NUMPAD0, 0},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, VK_DECIMAL, 0},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, VK_SNAPSHOT, 0},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, VK_CONTROL, 0},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, VK_CONTROL, kExtendedKeyFlag},
        {SDL_SCANCODE_LALT, SDLK_LALT, VK_MENU, 0},
        {SDL_SCANCODE_RALT, SDLK_RALT, VK_MENU, kExtendedKeyFlag},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, VK_LSHIFT, 0},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, VK_RSHIFT, 0},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN, 0},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN, kExtendedKeyFlag},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, VK_OEM_3, 0},
        {SDL_SCANCODE_RGUI, SDLK_RGUI, VK_RWIN, 0},
    };
    for (const Case& entry : cases)
    {
        // Emptied for each key, so that records 0 and 1 are its own press and release.
        sRecords.clear();
        ForwardInputEvent(KeyEvent(SDL_KEYDOWN, entry.mScancode, entry.mSym));
        ForwardInputEvent(KeyEvent(SDL_KEYUP, entry.mScancode, entry.mSym));
        ASSERT_EQ(sRecords.size(), 2u) << entry.mScancode;
        EXPECT_EQ(sRecords[0].message, WM_KEYDOWN);
        EXPECT_EQ(sRecords[1].message, WM_KEYUP);
        for (const MSG& record : sRecords)
        {
            EXPECT_EQ(record.wParam, entry.mVirtualKey) << entry.mScancode;
            // Compares the whole lParam, so it may hold nothing but the extended flag: no repeat
            // count and no scancode.
            EXPECT_EQ(record.lParam, entry.mFlags) << entry.mScancode;
        }
    }
}

TEST_F(WindowMessagesTest, AltMakesSystemKeysRepeatsRepeatAndUnknownKeysSendNothing)
{
    ForwardInputEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT));
    // The other Alt key is used for the release, since either side must make it a system key.
    ForwardInputEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F4, SDLK_F4, KMOD_RALT));
    SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w);
    repeat.key.repeat = 1;
    ForwardInputEvent(repeat);
    ForwardInputEvent(repeat);
    ForwardInputEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F13, SDLK_F13));
    ForwardInputEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_E, 0xE9));  // a letter key typing no letter
    // Six events went in. The two repeats each give a record, and F13 and the key without a letter
    // give none.
    ASSERT_EQ(sRecords.size(), 4u);
    EXPECT_EQ(sRecords[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(sRecords[1].message, WM_SYSKEYUP);
    EXPECT_EQ(sRecords[2].wParam, uint64_t{'W'});
    EXPECT_EQ(sRecords[3].wParam, uint64_t{'W'});
}

// Alt+Enter switches full screen in the window procedure; the game never sees its Enter go down, so a
// menu does not press its focused button as well. A plain Enter, and the toggle's release, go on.
TEST_F(WindowMessagesTest, AltEnterSendsNoKeyDown)
{
    ForwardInputEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
    ForwardInputEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_TRUE(sRecords.empty());
    ForwardInputEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
    ForwardInputEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN));
    ASSERT_EQ(sRecords.size(), 2u);
    // The release arrives although its press was held back, so a receiver must accept a key going
    // up that it never saw go down.
    EXPECT_EQ(sRecords[0].message, WM_SYSKEYUP);
    EXPECT_EQ(sRecords[1].message, WM_KEYDOWN);
    EXPECT_EQ(sRecords[1].wParam, sRecords[0].wParam);
}

TEST_F(WindowMessagesTest, MouseEventsGiveTheirMessages)
{
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = -3;
    motion.motion.y = 700;
    ForwardInputEvent(motion);
    ASSERT_EQ(sRecords.size(), 1u);
    EXPECT_EQ(sRecords[0].message, WM_MOUSEMOVE);
    // Both halves are signed. The -3 must be cut to 0xFFFD before it is combined with y; added
    // uncut, it would borrow from the upper half and 700 would read back as 699.
    EXPECT_EQ(static_cast<int16_t>(sRecords[0].lParam & 0xFFFF), -3);
    EXPECT_EQ(static_cast<int16_t>(sRecords[0].lParam >> 16), 700);

    struct Case
    {
        uint8_t mButton;
        uint32_t mDown;
        uint32_t mUp;
        int16_t mNumber;
    };
    // The two X buttons share their messages, so only the number in the high word of wParam tells
    // them apart. It is 0 for the other buttons.
    const Case cases[] = {
        {SDL_BUTTON_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
        {SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
        {SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
        {SDL_BUTTON_X1, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON1},
        {SDL_BUTTON_X2, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON2},
    };
    for (const Case& entry : cases)
    {
        sRecords.clear();
        ForwardInputEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, entry.mButton));
        ForwardInputEvent(ButtonEvent(SDL_MOUSEBUTTONUP, entry.mButton));
        ASSERT_EQ(sRecords.size(), 2u);
        EXPECT_EQ(sRecords[0].message, entry.mDown);
        EXPECT_EQ(sRecords[1].message, entry.mUp);
        EXPECT_EQ(HighWord(sRecords[0].wParam), entry.mNumber);
        // y is in the upper half and x in the lower: 34 * 65536 + 12 = 2228236.
        EXPECT_EQ(sRecords[0].lParam, (34 << 16) | 12);
    }
    sRecords.clear();
    // SDL numbers the buttons in the table 1 to 5. A button beyond them has no window message and
    // must be dropped, not sent as some other button.
    ForwardInputEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, 6));
    EXPECT_TRUE(sRecords.empty());
}

TEST_F(WindowMessagesTest, TheWheelSendsSignedDeltas)
{
    ForwardInputEvent(WheelEvent(1));
    ForwardInputEvent(WheelEvent(-2));
    // A flipped wheel reports the opposite sign, so one step up has to come out as -120.
    ForwardInputEvent(WheelEvent(1, SDL_MOUSEWHEEL_FLIPPED));
    ForwardInputEvent(WheelEvent(1000));
    ForwardInputEvent(WheelEvent(0, SDL_MOUSEWHEEL_NORMAL, 1));  // horizontal only
    ASSERT_EQ(sRecords.size(), 4u);
    EXPECT_EQ(sRecords[0].message, WM_MOUSEWHEEL);
    EXPECT_EQ(HighWord(sRecords[0].wParam), 120);
    EXPECT_EQ(HighWord(sRecords[1].wParam), -240);
    EXPECT_EQ(HighWord(sRecords[2].wParam), -120);
    // One step is 120, so 1000 steps make 120000, more than the signed 16-bit field holds. The
    // delta is clamped to 32767; cut to 16 bits, it would read as -11072 and scroll the other way.
    EXPECT_EQ(HighWord(sRecords[3].wParam), INT16_MAX);
}

TEST_F(WindowMessagesTest, OnlyLosingTheFocusSendsARecordOfTheWindowEvents)
{
    SDL_Event window = {};
    window.type = SDL_WINDOWEVENT;
    for (uint8_t kind : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_FOCUS_LOST})
    {
        window.window.event = kind;
        ForwardInputEvent(window);
    }
    SDL_Event drop = {};
    drop.type = SDL_DROPBEGIN;
    ForwardInputEvent(drop);
    // Three window events and a drop event went in, and only the loss of focus may come out.
    ASSERT_EQ(sRecords.size(), 1u);
    EXPECT_EQ(sRecords[0].message, WM_ACTIVATEAPP);
    // A wParam of 0 says that the application is being deactivated.
    EXPECT_EQ(sRecords[0].wParam, 0u);
}

TEST_F(WindowMessagesTest, ControllerDeviceEventsGoToTheInputSystemsQueue)
{
    SDL_Event device = {};
    device.type = SDL_CONTROLLERDEVICEADDED;
    device.cdevice.type = SDL_CONTROLLERDEVICEADDED;
    // Its device number is 0, so finding 7 first in the queue later shows that this event was not
    // kept for the input system.
    ForwardInputEvent(device);  // no input system: dropped
    test::InputSystemScope inputSystem;
    // The scope connects the messages to the input system by itself, as the next test relies on,
    // so the recorder has to be set again after it.
    SetWindowMessageCallback(&RecordMessage);
    device.cdevice.which = 7;
    ForwardInputEvent(device);
    device.type = device.cdevice.type = SDL_CONTROLLERDEVICEREMOVED;
    device.cdevice.which = 3;
    ForwardInputEvent(device);
    device.type = device.cdevice.type = SDL_CONTROLLERDEVICEREMAPPED;
    ForwardInputEvent(device);
    EXPECT_TRUE(sRecords.empty());
    // Of the three events only the added and removed ones are queued; the remapped one is ignored.
    ASSERT_EQ(pInputSystem->mControllerEvents.size(), 2u);
    EXPECT_EQ(pInputSystem->mControllerEvents[0].mType, uint32_t{SDL_CONTROLLERDEVICEADDED});
    EXPECT_EQ(pInputSystem->mControllerEvents[0].mWhich, 7);
    EXPECT_EQ(pInputSystem->mControllerEvents[1].mType, uint32_t{SDL_CONTROLLERDEVICEREMOVED});
    // The device numbers 7 and 3 are made up, so the events are taken out before anything can act
    // on them.
    pInputSystem->mControllerEvents.clear();
}

// Uses no fixture and sets no callback, so the events take the real way from SDL event to window
// message to key code.
TEST(WindowMessagesInputTest, KeysReachTheInputSystemAsItsCodes)
{
    test::InputSystemScope inputSystem;
    struct Case
    {
        SDL_Scancode mScancode;
        SDL_Keycode mSym;
        KeyCode mKey;
    };
    // The side of Control and Alt must survive the shared virtual key, which works only through
    // the extended flag. The keypad's period ends up as the same code as the ordinary one.
    const Case cases[] = {
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, KeyboardButtonId::RightControl},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, KeyboardButtonId::LeftControl},
        {SDL_SCANCODE_RALT, SDLK_RALT, KeyboardButtonId::RightAlt},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, KeyboardButtonId::NumPad0},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 20},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KeyboardButtonId::OemPeriod},
    };
    for (const Case& entry : cases)
    {
        SDL_Event event = {};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = entry.mScancode;
        event.key.keysym.sym = entry.mSym;
        ForwardInputEvent(event);
        // The forwarded key is looked up only after an input update, and the release below needs
        // one of its own before the next case.
        test::UpdateInput();
        EXPECT_TRUE(PlatformInput::IsButtonDown(InputDeviceKind::Keyboard, entry.mKey, 0)) << entry.mKey;
        // Exactly one key may be down: right Control must not press the left one too, and the key
        // of the case before must have been released.
        EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Keyboard, 0), 1u) << entry.mKey;
        // Only the type changes, so the release names the same key as the press.
        event.type = SDL_KEYUP;
        ForwardInputEvent(event);
        test::UpdateInput();
    }
}

}  // namespace
}  // namespace vel
