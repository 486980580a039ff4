// Stand-ins of the players' input pass, rumble and device tracking until the players are built.
// Devices are not tracked, so the inputs always count as connected. The input pass only updates
// the input handler of every player holding a game pad slot (0 to 3), runs the debug keys' pass
// for it (which reaches the live editor), opens the pause screen on the player's Start and starts
// a world whose start is pending once no menu holds the unit's input; the rest of the players'
// input is not handled yet ("PlayerManager HandleInput" without a recorder); a screen's input goes
// through the input handler of the mouse player, whoever else plays. The reset, the players' reset
// and stopping the rumble do nothing but report: "PlayerManager Reset" without a recorder, the
// others through PlayerManager::sCallRecorder ("ResetPlayers", "StopRumble", "TryRumble <left>
// <right> <seconds>" when either strength is above 0). A script's rumble and trigger timeout are
// only reported through PlayerManager::sCallRecorder ("Rumble <left> <right> <seconds>",
// "SetTriggerEffectTimeout <left> <timeout>"). Resetting the players also stops each player
// (Player::Stop).
#include "Code/Players/PlayerManager.h"

#include "Code/App.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/DebugKeyScreen.h"
#include "Code/GUI/ScreenManager/Screens/LoadMapScreen.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"

#include <string>

namespace vel
{

LeastFormCallRecorder PlayerManager::sCallRecorder;

bool PlayerManager::AreInputsConnected() const
{
    return true;
}

void PlayerManager::Reset()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The player system", "PlayerManager Reset");
}

void Player::StopRumble()
{
    ReportLeastFormCall(PlayerManager::sCallRecorder, "The player system", "StopRumble");
}

void Player::Rumble(float left, float right, float seconds)
{
    std::string call = "Rumble ";
    call.append(std::to_string(left)).append(" ").append(std::to_string(right)).append(" ");
    call.append(std::to_string(seconds));
    ReportLeastFormCall(PlayerManager::sCallRecorder, "The player system", call);
}

void Player::SetTriggerEffectTimeout(bool left, float timeout)
{
    std::string call = "SetTriggerEffectTimeout ";
    call.append(left ? "1 " : "0 ");
    call.append(std::to_string(timeout));
    ReportLeastFormCall(PlayerManager::sCallRecorder, "The player system", call);
}

void Player::TryRumble(float left, float right, float seconds)
{
    if (left > 0.0f || right > 0.0f)
        ReportLeastFormCall(PlayerManager::sCallRecorder, "The player system",
                            "TryRumble " + std::to_string(left) + " " + std::to_string(right) + " " +
                                std::to_string(seconds));
}

void PlayerManager::HandleInput(float dt)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The player system", "PlayerManager HandleInput");
    ScreenManager* screens = App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
    for (Player* player : mPlayers)
    {
        if (player == nullptr || player->mController < 0 || player->mController >= kSpareController)
            continue;
        InputHandler* input = GetInput(player->mController);
        if (input == nullptr)
            continue;
        input->Update(dt);
        Debug::HandleInput(*input, dt);
        if (HandleDeveloperScreenKeys(*input) || HandleDebugKeyScreenKey(*input) || HandleLoadMapScreenKey(*input))
            continue;
        if (player->ShouldOpenPause(*input))
        {
            player->OpenPauseScreen();
            continue;
        }
        // A menu that keeps the unit's input also holds back the start a closed pause menu left.
        GameScreen* menu = screens != nullptr ? screens->GetTopMenuScreen(false) : nullptr;
        if (menu != nullptr && !menu->mAllowUnitInput)
            continue;
        World* world = World::Instance();
        if (world != nullptr && world->mStartPending)
            world->Start();
    }
}

bool PlayerManager::HandleScreenInput(GameScreen* screen, float dt)
{
    bool consumed = false;
    for (const Player* player : mPlayers)
    {
        if (player == nullptr || player->mIndex != InputHandler::MousePlayerIndex || player->mController < 0)
            continue;
        if (InputHandler* input = GetInput(player->mController))
            consumed = screen->HandleInput(input, dt) || consumed;
    }
    return consumed;
}

void PlayerManager::ResetPlayers()
{
    ReportLeastFormCall(sCallRecorder, "The player system", "ResetPlayers");
    for (Player* player : mPlayers)
        if (player != nullptr)
            player->Stop();
}

}  // namespace vel
