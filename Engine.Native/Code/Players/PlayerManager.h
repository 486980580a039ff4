#pragma once
// The local players (up to two) and the input handlers of the controller slots (0 to 3 and the
// spare slot 4 of players without a controller): adding a player, giving it a controller (which
// creates that slot's input handler), the input pass of every update (every player's bot and input
// handler first, then every player's input unless the debug tools took it, then the scripts'
// control triggers), the screens' input through the keyboard/mouse player, the players' world
// step, and the lookups most systems reach the player, its unit or its input through.
// Main thread only.
#include "Code/Players/Player.h"

#include <cstdint>

namespace vel
{

class GameScreen;
class InputHandler;
class Thing;

class PlayerManager
{
public:
    static constexpr int32_t kMaxPlayers = 2;
    static constexpr int32_t kNoController = Player::kNoController;
    static constexpr int32_t kInputSlots = 5;  // controllers 0 to 3 and the spare slot

    // Created on first use.
    static PlayerManager& Instance();

    // Creates the player of `index` on no controller; a second call for one index reports and
    // keeps the existing player (the unit, the camera and the handlers point at it).
    Player* AddPlayer(int32_t index);
    // Gives `controller` to `player`; a player that held it gets no controller. The controller's
    // input handler is created when missing and updated once so its states are valid at once.
    void AssignController(Player* player, int32_t controller);
    // Creates the input handler of the controller slot (reports when it exists already).
    InputHandler* AddInputForIndex(int32_t controller);
    // Null for an index outside the slots or an empty slot.
    Player* GetPlayer(int32_t index) const;
    // Player 0; null before it exists.
    Player* GetFirstPlayer() const;
    // The index of the first existing player; 0 without one.
    int32_t GetFirstPlayerIndex() const;
    // The first player holding `controller`; null when none does.
    Player* GetPlayerByControllerIndex(int32_t controller) const;
    // The input handler of player 0's controller; null without player 0 or its handler.
    InputHandler* GetFirstPlayerInput() const;
    // The input handler of the controller slot; null outside the slots or before it exists.
    InputHandler* GetInput(int32_t controller) const;
    // Creates the spare input handler when missing, then resets every player.
    void Reset();
    // Player::Stop of every player.
    void StopAll();
    // Frees the players, the input handlers and what the players share.
    void ShutDown();
    // True when the option UseMouse is on or every player's input is ready.
    bool AreAllPlayersReady() const;
    // The players' input pass, once per update before the screens run: every player on a
    // controller lets its bot play and updates its input handler; then every player (the spare
    // handler for one without a controller) handles its input and raises the scripts' control
    // triggers, unless the debug tools consumed the input.
    void HandleInput(float dt);
    // The screen's input through the input handler of the player whose index is the mouse
    // player's; true when the screen consumed it.
    bool HandleScreenInput(GameScreen* screen, float dt);
    // Player::Update of every player, in index order, once per world step.
    void UpdatePlayers(float dt);
    // The active unit of the first player; null without a player or its unit.
    Thing* GetFirstPlayerUnit() const;

    // Sees each stage of the input pass as it runs, with the player's index: "ai" (its bot) and
    // "update" (its input handler), then "debug" when the debug tools consumed its input, else
    // "player" (its own input) and "triggers" (the control triggers raised). Null records nothing.
    static void (*sInputPassHook)(const char* stage, int32_t playerIndex);

private:
    Player* mPlayers[kMaxPlayers] = {};
    InputHandler* mInputs[kInputSlots] = {};
};

}  // namespace vel
