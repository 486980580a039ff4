#include "Code/GUI/Input/InputHelpers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vel
{
namespace
{
struct KeyboardState
{
    // Keys in the order they went down, each once.
    std::vector<KeyCode> mPendingDown;
    std::vector<KeyCode> mPreviousDown;
    std::vector<KeyCode> mCurrentDown;
};

struct MouseState
{
    std::array<bool, kMouseButtonSlotCount> mCurrent{};
    std::array<bool, kMouseButtonSlotCount> mPrevious{};
    std::array<bool, kMouseButtonSlotCount> mPending{};
};

KeyboardState sKeyboard;
MouseState sMouse;

bool Contains(const std::vector<KeyCode>& keys, KeyCode key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool IsMouseSlot(int32_t code)
{
    return code >= 0 && code < static_cast<int32_t>(kMouseButtonSlotCount);
}
}  // namespace

void updateInputSystem(int32_t, int32_t)
{
    sKeyboard.mPreviousDown = sKeyboard.mCurrentDown;
    sKeyboard.mCurrentDown = sKeyboard.mPendingDown;
    sMouse.mPrevious = sMouse.mCurrent;
    sMouse.mCurrent = sMouse.mPending;
}

void ClearPlatformInputState()
{
    sKeyboard = KeyboardState();
    sMouse = MouseState();
}

bool PlatformInput::IsButtonDown(InputDeviceKind kind, int32_t code, uint8_t)
{
    if (kind == InputDeviceKind::Keyboard)
        return Contains(sKeyboard.mCurrentDown, code);
    if (kind == InputDeviceKind::Mouse)
        return IsMouseSlot(code) && sMouse.mCurrent[static_cast<size_t>(code)];
    return false;
}

bool PlatformInput::WasButtonDown(InputDeviceKind kind, int32_t code, uint8_t)
{
    if (kind == InputDeviceKind::Keyboard)
        return Contains(sKeyboard.mPreviousDown, code);
    if (kind == InputDeviceKind::Mouse)
        return IsMouseSlot(code) && sMouse.mPrevious[static_cast<size_t>(code)];
    return false;
}

uint32_t PlatformInput::GetNumDown(InputDeviceKind kind, uint8_t)
{
    return kind == InputDeviceKind::Keyboard ? static_cast<uint32_t>(sKeyboard.mCurrentDown.size()) : 0;
}

uint32_t PlatformInput::GetPreviousNumDown(InputDeviceKind kind, uint8_t)
{
    return kind == InputDeviceKind::Keyboard ? static_cast<uint32_t>(sKeyboard.mPreviousDown.size()) : 0;
}

TypedCharacterList PlatformInput::GetTypedCharacters()
{
    TypedCharacterList list;
    for (KeyCode key : sKeyboard.mCurrentDown)
    {
        if (list.count == kMaxTypedCharacters)
            break;
        list.characters[list.count].kind = static_cast<uint32_t>(InputDeviceKind::Keyboard);
        list.characters[list.count].code = static_cast<uint32_t>(key);
        ++list.count;
    }
    return list;
}

void PlatformInput::SetButtonState(InputDeviceKind kind, int32_t code, uint8_t down, uint8_t)
{
    if (kind != InputDeviceKind::Keyboard)
        return;
    std::vector<KeyCode>& pending = sKeyboard.mPendingDown;
    const auto found = std::find(pending.begin(), pending.end(), code);
    if (down == 1)
    {
        if (found == pending.end())
            pending.push_back(code);
    }
    else if (found != pending.end())
    {
        pending.erase(found);
    }
}

void PlatformInput::OnMouseButtonEvent(uint32_t slot, bool down)
{
    if (slot < kMouseButtonSlotCount)
        sMouse.mPending[slot] = down;
}

}  // namespace vel
