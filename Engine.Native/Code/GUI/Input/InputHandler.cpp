/*
 * Turns keyboard, mouse and pad state into one word of down, pressed and released bits per
 * registered control, and answers the game's input questions from those words or straight from the
 * devices. Update rebuilds the words once per step, at the index each control carries; the
 * IsControl queries then read them until the next Update. Named queries look their control up in
 * the registry at each call and go through the same words. Menu navigation adds stick directions,
 * which the pad view recomputes on demand. The handlers share the static index of the slot that
 * owns keyboard and mouse.
 */
#include "Code/GUI/Input/InputHandler.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/HashGuid.h"

#include <cmath>

namespace vel
{

namespace
{
// Only positions 0 to 3 are counted as pads by GetNumConnectedControllers, although the pad view
// accepts position 4 as well.
constexpr uint8_t kGamepadSlotCount = 4;
// "ReportFeedback" files its report with a screenshot; the screenshot control copies to the
// clipboard and writes a file.
constexpr uint32_t kHandlerScreenshotMode = kScreenshotToClipboard | kScreenshotToFile;

// Looks the name up at each call, so it follows a rebuilt registry. A null result is fine for the
// IsControl queries, which answer false for it.
const Control* FindControlNamed(const char* name)
{
    return Controls::GetControl(HashGuid(name));
}

// Adds +1 or -1 per held input and normalises what is left; (0, 0) stays.
Vector2 DirectionOf(bool up, bool down, bool left, bool right, float xScale)
{
    Vector2 direction;
    // The scale matters only on diagonals: with 2, up and right give (2, 1), normalised to about
    // (0.894, 0.447), while right alone gives (2, 0) and so still (1, 0).
    direction.x = ((right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f)) * xScale;
    direction.y = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Opposite inputs cancel to length 0, and dividing by that would give NaN.
    if (length > 0.0f)
    {
        direction.x /= length;
        direction.y /= length;
    }
    return direction;
}

uint32_t StateBits(bool down, bool pressed, bool released)
{
    return (down ? InputHandler::kControlDown : 0u) | (pressed ? InputHandler::kControlPressed : 0u) |
           (released ? InputHandler::kControlReleased : 0u);
}
}  // namespace

// Changing this moves the key and mouse bindings to another handler at its next GetControlState;
// mIsMousePlayer follows only at the end of that handler's Update.
uint8_t InputHandler::MousePlayerIndex = 0;

InputHandler::InputHandler(uint8_t controllerIndex)
    : mGamepad(controllerIndex),
      mCursor(controllerIndex),
      mControllerIndex(controllerIndex)
{
    // Empties the slot before filing the new cursor, in case an earlier handler's cursor is still
    // registered there.
    CursorManager::UnregisterCursor(controllerIndex);
    CursorManager::RegisterCursor(&mCursor);
    mControlStates.resize(Controls::sControlsById.size(), 0u);
}

InputHandler::~InputHandler()
{
    // The slot may already hold the cursor of a newer handler with the same index; clearing it
    // without this test would drop that one.
    if (CursorManager::GetCursor(mControllerIndex) == &mCursor)
        CursorManager::UnregisterCursor(mControllerIndex);
}

// The order matters: the cursor moves and the two controls are tested against the previous
// update's words, stick and mouse flag, which are refreshed afterwards.
void InputHandler::Update(float dt)
{
    if (mControllerIndex == MousePlayerIndex)
        UpdateCursor(dt);

    if (App::Exists())
    {
        if (ConfigOptions::AllowManualBugReports && IsControlPressed(FindControlNamed("ReportFeedback")))
            App::Instance()->ReportBug("", "", true, false);
        if (IsControlPressed(FindControlNamed("TakeScreenshot")))
            App::Instance()->RequestScreenshot(nullptr, kHandlerScreenshotMode, 0, 0, true);
    }

    // A registry rebuilt with more controls than the handler saw at its construction still gets
    // a word for each of them.
    if (mControlStates.size() < Controls::sControlsById.size())
        mControlStates.resize(Controls::sControlsById.size(), 0u);
    for (const auto& entry : Controls::sControlsById)
    {
        const Control* control = entry.second;
        // The control's own mIndex, not its place in the map, selects the word. Null entries and
        // indices beyond the array are skipped.
        if (control != nullptr && control->mIndex < mControlStates.size())
            mControlStates[control->mIndex] = GetControlState(control);
    }

    mLeftStick = mGamepad.GetLeftStick();
    mIsMousePlayer = ConfigOptions::UseMouse && mControllerIndex == MousePlayerIndex;
}

// Reads the devices directly and ORs the bits of each binding. With one bound key held and another
// just released, the word is 2 | 8 = 10. Keys and mouse buttons count only for the mouse slot, the
// pad button for every slot.
uint32_t InputHandler::GetControlState(const Control* control) const
{
    if (control == nullptr || !control->mEnabled)
        return 0;
    uint32_t word = 0;
    if (mControllerIndex == MousePlayerIndex)
    {
        for (const KeyCode key : control->mKeys)
            word |= StateBits(mKeyboard.IsKeyDown(key), mKeyboard.IsKeyPressed(key), mKeyboard.IsKeyReleased(key));
        if (control->HasMouseButton())
        {
            const MouseButtonCode button = control->mMouseButton;
            word |=
                StateBits(mMouse.IsButtonDown(button), mMouse.IsButtonPressed(button), mMouse.IsButtonReleased(button));
        }
    }
    if (control->mHasGamepadButton)
    {
        const PadButtonCode button = control->mGamepadButton;
        word |= StateBits(mGamepad.IsButtonDown(button), mGamepad.IsButtonPressed(button),
                          mGamepad.IsButtonReleased(button));
    }
    return word;
}

// Trusts the index of the control passed in, and answers 0 (idle) for null or an index beyond the
// words.
uint32_t InputHandler::GetWord(const Control* control) const
{
    if (control == nullptr || control->mIndex >= mControlStates.size())
        return 0;
    return mControlStates[control->mIndex];
}

bool InputHandler::IsControlDown(const Control* control) const
{
    return (GetWord(control) & kControlDown) != 0;
}

bool InputHandler::IsControlPressed(const Control* control) const
{
    return (GetWord(control) & kControlPressed) != 0;
}

bool InputHandler::IsControlReleased(const Control* control) const
{
    return (GetWord(control) & kControlReleased) != 0;
}

// Goes by name rather than by the passed control's index, so that a copy reaches the registered
// word. Null means that there is no such word, and the two setters then do nothing.
uint32_t* InputHandler::FindRegisteredWord(const Control* control)
{
    if (control == nullptr)
        return nullptr;
    const Control* registered = Controls::GetControl(HashGuid(control->mName.c_str()));
    if (registered == nullptr || registered->mIndex >= mControlStates.size())
        return nullptr;
    return &mControlStates[registered->mIndex];
}

// The stored word lasts until the next Update, which overwrites it with the state of the bindings.
void InputHandler::SetControlState(const Control* control, uint32_t word)
{
    if (uint32_t* slot = FindRegisteredWord(control))
        *slot = word;
}

void InputHandler::AddControlState(const Control* control, uint32_t bits)
{
    if (uint32_t* slot = FindRegisteredWord(control))
        *slot |= bits;
}

bool InputHandler::IsSelectPressed() const
{
    return IsControlPressed(FindControlNamed("Select"));
}

bool InputHandler::IsSelectDown() const
{
    return IsControlDown(FindControlNamed("Select"));
}

bool InputHandler::IsCancelPressed() const
{
    return IsControlPressed(FindControlNamed("Cancel"));
}

bool InputHandler::IsMoveLeftPressed() const
{
    return IsControlPressed(FindControlNamed("MoveLeft"));
}

bool InputHandler::IsMoveRightPressed() const
{
    return IsControlPressed(FindControlNamed("MoveRight"));
}

// Addresses the pad view's position, which SetGamepadIndex can make differ from mControllerIndex.
bool InputHandler::Rumble(float low, float high, int32_t durationMs) const
{
    return PlatformInput::Rumble(mGamepad.GetPadIndex(), low, high, durationMs);
}

void InputHandler::SetLightColor(uint8_t red, uint8_t green, uint8_t blue) const
{
    PlatformInput::SetLightColor(mGamepad.GetPadIndex(), red, green, blue);
}

Vector2 InputHandler::GetCursorWorldPosition() const
{
    return mCursor.GetWorldPosition();
}

// The left stick is the one stored by the last Update, while the buttons and the right stick are
// read now.
bool InputHandler::HasGamepadActivity() const
{
    const Vector2 zero;
    return IsAnyGamepadButtonDown() || !(mLeftStick == zero) || !(GetRightStick() == zero);
}

// Keys and pad buttons count while held, but mouse buttons 0 and 1 only in the update they go
// down.
bool InputHandler::HasAnyInput() const
{
    return IsAnyKeyDown() || IsMouseButtonPressed(0) || IsMouseButtonPressed(1) || HasGamepadActivity();
}

bool InputHandler::IsCursorClickDown() const
{
    // A mouse player never falls through to the pad: with the cursors inactive the answer is false
    // even while A is held.
    if (mIsMousePlayer)
        return (IsMouseButtonDown(0) || IsMouseButtonDown(1)) && CursorManager::AreCursorsActive();
    return ConfigOptions::GamepadCursorControl && IsGamepadButtonDown(GamepadButtonId::A);
}

bool InputHandler::IsCursorClickPressed() const
{
    return mIsMousePlayer && (IsMouseButtonPressed(0) || IsMouseButtonPressed(1)) && CursorManager::AreCursorsActive();
}

Vector2 InputHandler::GetWasdVector() const
{
    using namespace KeyboardButtonId;
    return DirectionOf(IsKeyDown(KeyW), IsKeyDown(KeyS), IsKeyDown(KeyA), IsKeyDown(KeyD), 1.0f);
}

Vector2 InputHandler::GetArrowKeysVector() const
{
    using namespace KeyboardButtonId;
    return DirectionOf(IsKeyDown(Up), IsKeyDown(Down), IsKeyDown(Left), IsKeyDown(Right), 1.0f);
}

Vector2 InputHandler::GetDPadVector() const
{
    using namespace GamepadButtonId;
    return DirectionOf(IsGamepadButtonDown(DPadUp), IsGamepadButtonDown(DPadDown), IsGamepadButtonDown(DPadLeft),
                       IsGamepadButtonDown(DPadRight), 1.0f);
}

Vector2 InputHandler::GetMoveVector() const
{
    return DirectionOf(IsControlDown(FindControlNamed("MoveUp")), IsControlDown(FindControlNamed("MoveDown")),
                       IsControlDown(FindControlNamed("MoveLeft")), IsControlDown(FindControlNamed("MoveRight")), 2.0f);
}

// The mask keeps bits that are set now and were not before. With the left stick going from right
// (0x10) to up and right (0x12), up answers true, since 0x12 & 0x22 & ~0x10 is 0x2, and right
// answers false.
bool InputHandler::IsNavigatePressed(const char* control, int32_t stickBits)
{
    // Returning here leaves the stick direction bits as an earlier call set them.
    if (IsControlPressed(FindControlNamed(control)))
        return true;
    mGamepad.UpdateStickDirections(true);
    return (mGamepad.mStickDirections & stickBits & ~mGamepad.mPreviousStickDirections) != 0;
}

bool InputHandler::IsNavigateHeld(const char* control, int32_t stickBits, KeyCode arrowKey)
{
    if (IsControlDown(FindControlNamed(control)))
        return true;
    // Passing false zeroes the previous bits, which this test does not need; IsNavigatePressed
    // recomputes both before it compares them.
    mGamepad.UpdateStickDirections(false);
    return (mGamepad.mStickDirections & stickBits) != 0 || IsKeyDown(arrowKey);
}

bool InputHandler::IsNavigateUpPressed()
{
    return IsNavigatePressed("MoveUp", GamepadHandler::kLeftStickUp | GamepadHandler::kRightStickUp);
}

bool InputHandler::IsNavigateDownPressed()
{
    return IsNavigatePressed("MoveDown", GamepadHandler::kLeftStickDown | GamepadHandler::kRightStickDown);
}

bool InputHandler::IsNavigateLeftPressed()
{
    return IsNavigatePressed("MoveLeft", GamepadHandler::kLeftStickLeft | GamepadHandler::kRightStickLeft);
}

bool InputHandler::IsNavigateRightPressed()
{
    return IsNavigatePressed("MoveRight", GamepadHandler::kLeftStickRight | GamepadHandler::kRightStickRight);
}

bool InputHandler::IsNavigateUpHeld()
{
    return IsNavigateHeld("MoveUp", GamepadHandler::kLeftStickUp | GamepadHandler::kRightStickUp, KeyboardButtonId::Up);
}

bool InputHandler::IsNavigateDownHeld()
{
    return IsNavigateHeld("MoveDown", GamepadHandler::kLeftStickDown | GamepadHandler::kRightStickDown,
                          KeyboardButtonId::Down);
}

bool InputHandler::IsNavigateLeftHeld()
{
    return IsNavigateHeld("MoveLeft", GamepadHandler::kLeftStickLeft | GamepadHandler::kRightStickLeft,
                          KeyboardButtonId::Left);
}

bool InputHandler::IsNavigateRightHeld()
{
    return IsNavigateHeld("MoveRight", GamepadHandler::kLeftStickRight | GamepadHandler::kRightStickRight,
                          KeyboardButtonId::Right);
}

int32_t InputHandler::GetNumConnectedControllers()
{
    int32_t count = 0;
    for (uint8_t pad = 0; pad < kGamepadSlotCount; ++pad)
        count += PlatformInput::IsGamepadConnected(pad) ? 1 : 0;
    return count;
}

bool InputHandler::IsReservedKey(KeyCode key)
{
    // Escape, print, scroll lock, pause, num lock, caps lock, the Windows and menu keys, the
    // volume keys and the media block.
    static constexpr KeyCode kReservedKeys[] = {0, 20, 21, 22, 107, 128, 131, 134, 135, 146, 147, 198};
    // Both ends are included; key 168 goes on to the list, is not in it and may be bound.
    if (key >= 160 && key <= 167)
        return true;
    for (const KeyCode reserved : kReservedKeys)
    {
        if (key == reserved)
            return true;
    }
    return false;
}

// Update and the named queries look controls up in the registry released here, so this belongs
// after the last of them.
void ShutdownInput()
{
    Controls::Shutdown();
    CursorManager::Shutdown();
}

}  // namespace vel
