#pragma once
// Drives the platform input system one update at a time with window-message records, as the
// window would: each InputFrame makes exactly the given keys and mouse buttons the ones down, then
// rolls the state forward as a fixed update does (with the window's focus not required, since a
// test has no active window). A key that has no virtual-key code is injected instead.
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/WindowMessages.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace vel::test
{

// Makes the input system for its own life when none exists yet, and ends what it made.
class InputSystemScope
{
public:
    InputSystemScope()
    {
        if (pInputSystem == nullptr)
        {
            initInputSystemSDL(nullptr);
            mOwned = true;
        }
    }
    ~InputSystemScope()
    {
        if (mOwned)
            cleanExitInputSystem();
    }
    InputSystemScope(const InputSystemScope&) = delete;
    InputSystemScope& operator=(const InputSystemScope&) = delete;

private:
    bool mOwned = false;
};

inline void SendMessage(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0)
{
    MSG record;
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    OnPlatformWindowMessage(nullptr, record);
}

// A key's record, or the injection of a key the input system knows by no virtual-key code.
inline void SendKey(KeyCode key, bool down)
{
    const auto& table = pInputSystem->mVirtualKeyToKey;
    const auto found = std::find_if(table.begin(), table.end(), [key](const auto& row) { return row.second == key; });
    if (found == table.end())
        PlatformInput::SetButtonState(InputDeviceKind::Keyboard, key, down ? 1 : 0, 0);
    else
        SendMessage(down ? WM_KEYDOWN : WM_KEYUP, found->first);
}

// The down or up record of an engine mouse button (0 left, 1 right, 2 middle, 3 and 4 side).
inline void SendMouseButton(MouseButtonCode button, bool down)
{
    switch (button)
    {
    case 0:
        SendMessage(down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
        break;
    case 1:
        SendMessage(down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
        break;
    case 2:
        SendMessage(down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
        break;
    default:
        SendMessage(down ? WM_XBUTTONDOWN : WM_XBUTTONUP, static_cast<uint64_t>(button - 2) << 16);
        break;
    }
}

// One fixed update, focus or not.
inline void UpdateInput()
{
    const bool requireFocus = ConfigOptions::RequireFocusToUpdate;
    ConfigOptions::RequireFocusToUpdate = false;
    updateInputSystem(0, 0);
    ConfigOptions::RequireFocusToUpdate = requireFocus;
}

inline void InputFrame(std::initializer_list<KeyCode> keys, std::initializer_list<MouseButtonCode> buttons = {})
{
    const std::vector<KeyCode> pending = pInputSystem->mKeyboard->GetPendingDown();
    for (KeyCode key : pending)
    {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            SendKey(key, false);
    }
    for (KeyCode key : keys)
        SendKey(key, true);
    for (MouseButtonCode button = 0; button <= 4; ++button)
        SendMouseButton(button, std::find(buttons.begin(), buttons.end(), button) != buttons.end());
    UpdateInput();
}

}  // namespace vel::test
