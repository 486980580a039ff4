/*
 * Keeps the players and the input handlers in two fixed tables, players by player index and
 * handlers by controller index, and frees both in ShutDown. The only link between the tables is
 * each player's mControllerIndex, so reassigning a controller changes that number and moves no
 * handler. Each frame HandleInput first runs the bots and updates the handlers, then lets the
 * players, and after them the script triggers, react to the result. Empty slots are null in both
 * tables, and the loops skip them.
 */
#include "Code/Players/PlayerManager.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

namespace vel
{

PlayerManager& PlayerManager::Instance()
{
    static PlayerManager sManager;
    return sManager;
}

// Returns null for an index out of range and the existing player for a duplicate. A new player
// starts without a controller, so the first pass of HandleInput skips it until AssignController
// gives it one.
Player* PlayerManager::AddPlayer(int32_t index)
{
    if (index < 0 || index >= kMaxPlayers)
    {
        VEL_ASSERT_FAIL_MSG("Player index %d out of range", index);
        return nullptr;
    }
    if (mPlayers[index] != nullptr)
    {
        // The existing player stays: the player unit, the camera and the handlers point at it.
        VEL_LOG(kLogError, "Player already created for index");
        VEL_ASSERT_MSG(mPlayers[index] == nullptr, "Player already created for index");
        return mPlayers[index];
    }
    mPlayers[index] = VEL_NEW(Player, index, Player::kNoController);
    return mPlayers[index];
}

void PlayerManager::AssignController(Player* player, int32_t controller)
{
    if (player == nullptr || controller < 0 || controller >= kInputSlots)
        return;
    // A controller drives one player at a time. If player 0 holds controller 1 and player 1 is
    // given it, player 0 drops to kNoController before player 1 takes it over.
    for (Player* other : mPlayers)
        if (other != nullptr && other != player && other->mControllerIndex == controller)
            other->mControllerIndex = Player::kNoController;
    player->mControllerIndex = static_cast<uint8_t>(controller);
    // A handler already in the slot is kept with its state; a new one gets a zero-length update at
    // once. The range check above guarantees that AddInputForIndex does not return null here.
    if (mInputs[controller] == nullptr)
        AddInputForIndex(controller)->Update(0.0f);
}

InputHandler* PlayerManager::AddInputForIndex(int32_t controller)
{
    if (controller < 0 || controller >= kInputSlots)
        return nullptr;
    if (mInputs[controller] != nullptr)
    {
        VEL_ASSERT_MSG(!mInputs[controller] && "Input already created for ControllerIndex",
                       "Input already created for ControllerIndex %d", controller);
        return mInputs[controller];
    }
    mInputs[controller] = VEL_NEW(InputHandler, static_cast<uint8_t>(controller));
    return mInputs[controller];
}

Player* PlayerManager::GetPlayer(int32_t index) const
{
    if (index < 0 || index >= kMaxPlayers || mPlayers[index] == nullptr)
        return nullptr;
    VEL_ASSERT_MSG(mPlayers[index]->GetIndex() == index, "Player Index mismatch: index = %d, Players[index].Index = %d",
                   index, mPlayers[index]->GetIndex());
    return mPlayers[index];
}

// Means slot 0, not the first occupied slot: with only slot 1 filled this returns null, while
// GetFirstPlayerIndex returns 1.
Player* PlayerManager::GetFirstPlayer() const
{
    return mPlayers[0];
}

int32_t PlayerManager::GetFirstPlayerIndex() const
{
    for (const Player* player : mPlayers)
        if (player != nullptr)
            return player->GetIndex();
    // Also the answer when there are no players, so a result of 0 does not prove that player 0
    // exists.
    return 0;
}

Player* PlayerManager::GetPlayerByControllerIndex(int32_t controller) const
{
    for (Player* player : mPlayers)
        if (player != nullptr && player->mControllerIndex == controller)
            return player;
    return nullptr;
}

Thing* PlayerManager::GetFirstPlayerUnit() const
{
    const Player* player = GetFirstPlayer();
    return player != nullptr ? player->mActiveUnit : nullptr;
}

InputHandler* PlayerManager::GetFirstPlayerInput() const
{
    const Player* player = mPlayers[0];
    return player != nullptr ? GetInput(player->mControllerIndex) : nullptr;
}

// Null means either an index out of range or a slot whose handler has not been created yet, so
// callers must check.
InputHandler* PlayerManager::GetInput(int32_t controller) const
{
    return controller >= 0 && controller < kInputSlots ? mInputs[controller] : nullptr;
}

void PlayerManager::Reset()
{
    // Created once and kept by later resets; the check also avoids the duplicate assertion in
    // AddInputForIndex.
    if (mInputs[kNoController] == nullptr)
        AddInputForIndex(kNoController);
    for (Player* player : mPlayers)
        if (player != nullptr)
            player->Reset();
}

void PlayerManager::StopAll()
{
    for (Player* player : mPlayers)
        if (player != nullptr)
            player->Stop();
}

// Empty slots do not hold the answer back, so with no players at all the result is true.
bool PlayerManager::AreAllPlayersReady() const
{
    if (ConfigOptions::UseMouse)
        return true;
    for (const Player* player : mPlayers)
        if (player != nullptr && !player->mInputReady)
            return false;
    return true;
}

void (*PlayerManager::sInputPassHook)(const char* stage, int32_t playerIndex) = nullptr;

namespace
{
// For one player the stages arrive as "ai", "update", then either "debug" alone or "player",
// followed by "triggers" unless a load is in progress.
void NoteInputPass(const char* stage, const Player& player)
{
    if (PlayerManager::sInputPassHook != nullptr)
        PlayerManager::sInputPassHook(stage, player.GetIndex());
}
}  // namespace

void PlayerManager::HandleInput(float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::PlayerManager::HandleInput", __FILE__, __LINE__);
    {
        // Every player's bot and input handler first, so no player reads a stale handler.
        ProfileZone createZone;
        ProfileZone::Begin(createZone, "Client Create Input", __FILE__, __LINE__);
        for (Player* player : mPlayers)
        {
            if (player == nullptr || player->mControllerIndex == Player::kNoController)
                continue;
            InputHandler* input = GetInput(player->mControllerIndex);
            if (input == nullptr)
            {
                VEL_ASSERT_MSG(input != nullptr, "Missing input handler for player %d, controller index %d",
                               player->GetIndex(), player->mControllerIndex);
                continue;
            }
            // The bot injects its presses into this same handler, so it has to run before Update
            // for them to count in this frame.
            player->HandlePlayerAIInput(dt, *input);
            NoteInputPass("ai", *player);
            input->Update(dt);
            NoteInputPass("update", *player);
        }
    }
    // Unlike the first pass, this one does not skip players without a controller; they use the
    // handler in the slot of that number.
    for (Player* player : mPlayers)
    {
        if (player == nullptr)
            continue;
        InputHandler* input = GetInput(player->mControllerIndex);
        if (input == nullptr)
        {
            VEL_ASSERT_MSG(input != nullptr, "null InputHandler for playerIndex %d, ControllerIndex %d",
                           player->GetIndex(), player->mControllerIndex);
            continue;
        }
        // Input taken by the debug keys reaches neither this player nor the script triggers in
        // this frame; the other players carry on.
        if (Debug::HandleInput(*input, dt))
        {
            NoteInputPass("debug", *player);
            continue;
        }
        player->HandleInput(dt, *input);
        NoteInputPass("player", *player);
        // While a map loads, its scripts are read on the loading threads: the triggers wait.
        if (ScriptManager::sLoadInProgress.load() != 1)
        {
            ScriptManager::OnControlPressedOrReleased(input, player);
            NoteInputPass("triggers", *player);
        }
    }
}

bool PlayerManager::HandleScreenInput(GameScreen* screen, float dt)
{
    bool consumed = false;
    for (const Player* player : mPlayers)
    {
        if (player == nullptr || player->mControllerIndex != InputHandler::MousePlayerIndex)
            continue;
        // The call stands left of the || so that the screen still gets this input when an earlier
        // player's was already consumed.
        if (InputHandler* input = GetInput(player->mControllerIndex))
            consumed = screen->HandleInput(input, dt) || consumed;
    }
    return consumed;
}

void PlayerManager::UpdatePlayers(float dt)
{
    for (Player* player : mPlayers)
        if (player != nullptr)
            player->Update(dt);
}

void PlayerManager::ShutDown()
{
    // Iterating by reference clears the slots themselves, so AddPlayer can fill them again.
    // Players go before the handlers, and the shared player statics last, once no player in the
    // table is left.
    for (Player*& player : mPlayers)
    {
        VEL_DELETE(player);
        player = nullptr;
    }
    for (InputHandler*& input : mInputs)
    {
        VEL_DELETE(input);
        input = nullptr;
    }
    Player::ShutDownStatics();
}

}  // namespace vel
