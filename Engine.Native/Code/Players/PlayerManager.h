#pragma once
// The players (up to two) and their controllers. Present so far: adding a player, giving it a
// controller, finding it, the pause request, and the reset and shut-down; input handlers, the
// pause screen that consumes the request, the players' units and the save slots come with the
// players. Until then the world's calls answer as if every input device were connected and no
// player had a unit, and the actions report through sCallRecorder (see Debug/LeastForm.h):
// "UpdatePlayers", "ResetPlayers", "StopRumble". Main thread only.
#include "Code/Debug/LeastForm.h"

#include <cstdint>

namespace vel
{

class Thing;

struct Player
{
    // Zeroes the rumble and stops the controller's motors; there is no rumble without controllers
    // ("StopRumble", reported through PlayerManager::sCallRecorder).
    void StopRumble();

    // Asks for the pause screen from outside the player's own input (a removed gamepad, the store's
    // overlay); the player's next input update consumes it.
    void RequestPause() { mPauseRequested = true; }

    int32_t mIndex = 0;
    int32_t mController = -1;  // -1 none; 4 the spare controller
    bool mPauseRequested = false;
};

class PlayerManager
{
public:
    static constexpr int32_t kMaxPlayers = 2;
    static constexpr int32_t kSpareController = 4;

    // Created on first use.
    static PlayerManager& Instance();

    // Creates the player of `index` (reports when it exists already).
    Player* AddPlayer(int32_t index);
    // Gives `controller` to `player`; a player that held it gets the spare controller.
    void AssignController(Player* player, int32_t controller);
    Player* GetPlayer(int32_t index) const;
    Player* GetFirstPlayer() const;
    void Reset();
    // Frees the players.
    void ShutDown();
    // True when the option UseMouse is on or every player has its input device; devices are not
    // tracked yet, so always true.
    bool AreInputsConnected() const { return true; }
    // The players' step of one world step.
    void UpdatePlayers(float dt);
    // Every player back to its state at a map start.
    void ResetPlayers();
    // The active unit of the first player; null while players have no units.
    Thing* GetFirstPlayerUnit() const { return nullptr; }

    static LeastFormCallRecorder sCallRecorder;

private:
    Player* mPlayers[kMaxPlayers] = {};
};

}  // namespace vel
