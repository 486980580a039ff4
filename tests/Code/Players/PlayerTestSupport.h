#pragma once
// Player 0 on controller 0 with its input handler out of keyboard/mouse mode, so the rumble it is
// asked for is queued (a keyboard/mouse player never rumbles), and a way to read the queue.
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Players/PlayerManager.h"

#include <string>
#include <vector>

namespace vel::test
{

inline Player& RumblingPlayer()
{
    PlayerManager& players = PlayerManager::Instance();
    Player* player = players.GetPlayer(0);
    if (player == nullptr)
        player = players.AddPlayer(0);
    players.AssignController(player, 0);
    players.GetInput(0)->mIsMousePlayer = false;
    return *player;
}

// "<low> <high>" of each queued request, in order.
inline std::vector<std::string> QueuedRumbles(const Player& player)
{
    std::vector<std::string> out;
    for (const auto& request : player.mRumbleRequests)
        out.push_back(std::to_string(request->mLow).substr(0, 4) + " " + std::to_string(request->mHigh).substr(0, 4));
    return out;
}

}  // namespace vel::test
