#include "Code/GUI/ScreenManager/Screens/HeldMenuFocus.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Players/PlayerManager.h"

namespace vel
{
namespace
{
// Whether the cursor, which follows the mouse until the menu's input moves it, lies over a
// component of `menu` that can be chosen, other than `except`.
bool PointsAtAnother(MenuScreen& menu, const InputHandler& input, const GUIComponent* except)
{
    for (GUIComponent* component : menu.GetComponents())
        if (component != except && component->IsActivated() &&
            input.mCursor.IsOverRect(component->GetScreenBounds(), component->mData.MaxCursorRadius))
            return true;
    return false;
}
}  // namespace

void HeldMenuFocus::Take(MenuScreen& menu, GUIComponent* focus)
{
    if (focus == nullptr)
        return;
    const InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
    if (ConfigOptions::UseMouse && input != nullptr)
    {
        mFocus = focus;
        mMouseX = input->mMouse.GetX();
        mMouseY = input->mMouse.GetY();
        mMouseMoved = false;
    }
    menu.MoveCursorToComponent(focus);
}

void HeldMenuFocus::TakeWhenInFront(GUIComponent* focus, Waiting waiting)
{
    mWaiting = focus;
    mWaitingKind = waiting;
}

void HeldMenuFocus::Keep(MenuScreen& menu, InputHandler* input)
{
    if (input == nullptr)
        return;
    const bool inFront = menu.IsInFront();
    if (mWaiting != nullptr && inFront && mWaiting->IsActivated())
    {
        GUIComponent* waiting = mWaiting;
        mWaiting = nullptr;
        if (mWaitingKind == Waiting::Always || !PointsAtAnother(menu, *input, nullptr))
            menu.TakeFocus(waiting);
    }
    if (mFocus == nullptr)
        return;
    mMouseMoved = mMouseMoved || input->mMouse.GetX() != mMouseX || input->mMouse.GetY() != mMouseY;
    // The pointer left where it rested onto another answer: the mouse chooses from now on.
    const bool pointedElsewhere = mMouseMoved && PointsAtAnother(menu, *input, mFocus);
    if (!inFront || !ConfigOptions::UseMouse || input->IsAnyMouseButtonPressed() || pointedElsewhere ||
        !mFocus->IsActivated())
    {
        mFocus = nullptr;
        return;
    }
    menu.MoveCursorToComponent(input, mFocus);
}

}  // namespace vel
