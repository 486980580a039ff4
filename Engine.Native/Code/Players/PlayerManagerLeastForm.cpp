// Stand-ins of the players' input pass, rumble and device tracking until the players are built.
// Devices are not tracked, so the inputs always count as connected. The reset, the players' step
// and reset and stopping the rumble do nothing but report: "PlayerManager Reset" without a
// recorder, the others through PlayerManager::sCallRecorder ("UpdatePlayers", "ResetPlayers",
// "StopRumble").
#include "Code/Players/PlayerManager.h"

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

void PlayerManager::UpdatePlayers(float dt)
{
    ReportLeastFormCall(sCallRecorder, "The player system", "UpdatePlayers");
}

void PlayerManager::ResetPlayers()
{
    ReportLeastFormCall(sCallRecorder, "The player system", "ResetPlayers");
}

}  // namespace vel
