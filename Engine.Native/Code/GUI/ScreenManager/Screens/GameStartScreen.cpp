/*
 * Shows a screen that waits for a press and starts the map when it goes. HandleInput only asks the
 * screen to exit; the world is started later, from OnExit.
 */
#include "Code/GUI/ScreenManager/Screens/GameStartScreen.h"

#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/World/World.h"

namespace vel
{

GameStartScreen::GameStartScreen(ScreenManager* manager) : MenuScreen(kType, manager)
{
    CreateStandardComponents();
    LoadFromFile(kLayout);
    PlaceInPicture();
    // Zero is the fully shown end of the transition, so the screen appears without fading in.
    mTransitionPosition = 0.0f;
}

void GameStartScreen::OnExit()
{
    MenuScreen::OnExit();
    if (World* world = World::Instance())
        world->StartMap();
}

bool GameStartScreen::HandleInput(InputHandler* input, float dt)
{
    // True once the moment passed in lies behind the manager's clock, so input gets through only
    // after the delay.
    if (!ScreenManager::IsBeforeTotalUpdateTime(mOpenTime + kInputDelay))
        return false;
    if (input == nullptr)
        return false;
    // The exiting test keeps a button that stays down from asking for the exit again in each
    // frame.
    if ((input->IsAnyGamepadButtonDown() || input->IsAnyKeyDown() || input->IsAnyMouseButtonPressed()) && !mIsExiting &&
        mScreenState != ScreenState::Hidden)
        ExitScreen();
    return MenuScreen::HandleInput(input, dt);
}

}  // namespace vel
