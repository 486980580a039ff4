#pragma once
// The focus a menu keeps for the keys and the pad while the mouse is not choosing. When a menu puts
// the mouse cursor on a component of its choosing (the answer a dialog opens on, the button it
// takes the focus back to, the slot it starts on), the cursor follows the mouse back to wherever
// the pointer lies at the next update, and Enter or an arrow key would act from there. Held, the
// cursor stays on the component until the mouse clicks, the pointer, moved since the focus was
// taken, lies over another component of the menu that can be chosen, another screen comes in front
// of the menu, the mouse no longer drives the cursor, or the component can no longer be chosen. A
// pointer moved over nothing leaves the focus where it is.
//
// The menu's opening focus goes through here too: a component to take the focus at the first
// update at which the menu is in front and the component can be chosen (the menu's opening, a
// button that shows late, the way back from a screen opened over it).
//
// Main thread only; the components belong to the menu, which lets go of them before they go.
#include <cstdint>

namespace vel
{

class GUIComponent;
class InputHandler;
class MenuScreen;

class HeldMenuFocus
{
public:
    // Whether a waiting focus gives way to the pointer.
    enum class Waiting
    {
        // Taken wherever the pointer lies.
        Always,
        // Not taken while the pointer lies over a component of the menu that can be chosen: the
        // pointer's choice stands.
        UnlessPointed,
    };

    // Puts the first player's cursor on `focus` (null does nothing) and, while the mouse drives the
    // cursor, holds it there from where the mouse rests now.
    void Take(MenuScreen& menu, GUIComponent* focus);
    // `focus` takes the focus (MenuScreen::TakeFocus) at the first Keep at which the menu is in
    // front and `focus` can be chosen; it replaces any focus waiting before. Null cancels it.
    void TakeWhenInFront(GUIComponent* focus, Waiting waiting = Waiting::Always);
    bool IsWaiting() const { return mWaiting != nullptr; }
    // Before the menu's own input: a waiting focus taken, then the cursor back on the held focus,
    // or the focus let go.
    void Keep(MenuScreen& menu, InputHandler* input);
    void Release() { mFocus = nullptr; }
    // Lets go of `component` if it is the one held or waiting (the menu is about to delete it).
    void Forget(const GUIComponent* component)
    {
        if (mFocus == component)
            mFocus = nullptr;
        if (mWaiting == component)
            mWaiting = nullptr;
    }

private:
    GUIComponent* mFocus = nullptr;
    // Where the mouse rested when the focus was taken, in window pixels, and whether it has moved
    // since.
    int32_t mMouseX = 0;
    int32_t mMouseY = 0;
    bool mMouseMoved = false;
    GUIComponent* mWaiting = nullptr;
    Waiting mWaitingKind = Waiting::Always;
};

}  // namespace vel
