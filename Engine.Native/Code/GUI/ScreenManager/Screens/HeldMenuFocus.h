#pragma once
// The focus a menu keeps for the keys and the pad while the mouse rests. When a menu puts the
// mouse cursor on a component of its choosing (the button it takes the focus back to, the slot it
// starts on), the cursor follows the resting mouse back to wherever the pointer lies at the next
// update, and Enter or an arrow key would act from there. Held, the cursor stays on the component
// until the mouse moves or clicks, another screen covers the menu, the mouse no longer drives the
// cursor, or the component can no longer be chosen.
//
// Main thread only; the component belongs to the menu, which releases the focus before it goes.
#include <cstdint>

namespace vel
{

class GUIComponent;
class InputHandler;
class MenuScreen;

class HeldMenuFocus
{
public:
    // Puts the first player's cursor on `focus` (null does nothing) and, while the mouse drives the
    // cursor, holds it there from where the mouse rests now.
    void Take(MenuScreen& menu, GUIComponent* focus);
    // Before the menu's own input: the cursor back on the held focus, or the focus let go.
    void Keep(MenuScreen& menu, InputHandler* input);
    void Release() { mFocus = nullptr; }
    // Lets go of `component` if it is the one held (the menu is about to delete it).
    void Forget(const GUIComponent* component)
    {
        if (mFocus == component)
            mFocus = nullptr;
    }

private:
    GUIComponent* mFocus = nullptr;
    // Where the mouse rested when the focus was taken, in window pixels.
    int32_t mMouseX = 0;
    int32_t mMouseY = 0;
};

}  // namespace vel
