#pragma once
// GUIComponentButton: a pressable component with a caption. A press runs its press callbacks in
// order (the callbacks screens append to mPressedCallbacks, then those given the button); the
// control bound with SetControl, the pad button given with SetGamepadShortcut and the menu's
// confirm at the cursor press it. A disabled button refuses every press.
//
// Least form: the button's graphics, animations, sounds and data branches come with the widgets;
// until then the button is its caption (its record's DisplayNameId, or the text set), drawn in the
// debug font on a plain panel, its press sources and its callbacks (GUIComponentButtonLeastForm.cpp).
#include "Code/GUI/GUIComponent.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <string>

namespace vel
{

class Control;
class GameScreen;

class GUIComponentButton : public GUIComponent
{
public:
    // At the origin, owned by the screen that opens it.
    explicit GUIComponentButton(GameScreen* owner);

    // The selected-state graphic; an empty id shows none.
    void SetSelectedTexture(HashGuid graphic);
    // Pressing the control presses the button; null unbinds it.
    void SetControl(const Control* control);
    // Pressing the pad button presses the button (it answers no pad button until this is called).
    void SetGamepadShortcut(int32_t button);

    uint32_t GetComponentType() override { return TYPE_GUI_BUTTON; }
    bool IsActivated() override { return IsEnabled(); }
    bool HasGraphic() override { return true; }
    bool HasText() override { return !mText.empty(); }
    void SetText(const char* text) override { mText = text != nullptr ? text : ""; }
    // True when the bound pad button was pressed, also when the press was refused.
    bool HandleGamepadShortcut(InputHandler& input) override;
    void HandleKeyShortcut(InputHandler& input) override;
    // False for a disabled button; otherwise the press callbacks in order, and true.
    bool Press(Vector2 position) override;
    Rectangle GetBounds() override;
    // The record, and the caption of its DisplayNameId when it names one.
    void SetData(const ComponentData& record) override;
    void Draw() override;

    GameScreen* mOwner = nullptr;
    const Control* mControl = nullptr;
    int32_t mGamepadButton = 50;
    bool mGamepadShortcutEnabled = false;
    std::string mText;
};

}  // namespace vel
