#include "Code/GUI/ScreenManager/Screens/HeldMenuFocus.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Players/PlayerManager.h"

namespace vel
{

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
    }
    menu.MoveCursorToComponent(focus);
}

void HeldMenuFocus::Keep(MenuScreen& menu, InputHandler* input)
{
    if (mFocus == nullptr || input == nullptr)
        return;
    const bool onTop = menu.mScreenManager != nullptr && menu.mScreenManager->GetTopMenuScreen(false) == &menu;
    const bool moved = input->mMouse.GetX() != mMouseX || input->mMouse.GetY() != mMouseY;
    if (!onTop || !ConfigOptions::UseMouse || input->IsAnyMouseButtonPressed() || moved || !mFocus->IsActivated())
    {
        mFocus = nullptr;
        return;
    }
    menu.MoveCursorToComponent(input, mFocus);
}

}  // namespace vel
