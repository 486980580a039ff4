// Stand-ins of the players' input pass, rumble and device tracking until the players are built.
// Devices are not tracked, so the inputs always count as connected. The input pass only updates
// the input handler of every player holding a game pad slot (0 to 3); the players do not handle
// it yet ("PlayerManager HandleInput" without a recorder). The reset, the players' step and reset and stopping the rumble do nothing but report:
// "PlayerManager Reset" without a recorder, the others through PlayerManager::sCallRecorder
// ("UpdatePlayers", "ResetPlayers", "StopRumble").
#include "Code/Players/PlayerManager.h"

#include "Code/GUI/Input/InputHandler.h"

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

void PlayerManager::HandleInput(float dt)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The player system", "PlayerManager HandleInput");
    for (const Player* player : mPlayers)
    {
        if (player == nullptr || player->mController < 0 || player->mController >= kSpareController)
            continue;
        if (InputHandler* input = GetInput(player->mController))
            input->Update(dt);
    }
}

void PlayerManager::UpdatePlayers(float dt)
{
    ReportLeastFormCall(sCallRecorder, "The player system", "UpdatePlayers");
}

void PlayerManager::ResetPlayers()
{
    ReportLeastFormCall(sCallRecorder, "The player system", "ResetPlayers");
}

}  // namespace vel
