#include "Code/Players/PlayerManager.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <lua.h>

namespace vel
{

namespace
{
ScreenManager* GetScreens()
{
    return App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
}

// True when the scripts' global "IsPauseBlocked" is a function that answers true; a failing call
// is logged and blocks nothing.
bool IsPauseBlockedByScripts(lua_State* state)
{
    lua_getglobal(state, "IsPauseBlocked");
    if (!lua_isfunction(state, -1))
    {
        lua_pop(state, 1);
        return false;
    }
    if (lua_pcall(state, 0, 1, 0) != 0)
    {
        VEL_LOG(kLogError, "IsPauseBlocked failed: %s", lua_tostring(state, -1));
        lua_pop(state, 1);
        return false;
    }
    const bool blocked = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return blocked;
}
}  // namespace

bool Player::ShouldOpenPause(const InputHandler& input) const
{
    ScreenManager* screens = GetScreens();
    if (screens != nullptr && (screens->HasScreen(PauseScreen::kType) || screens->IsAnyMenuOpen()))
        return false;
    World* world = World::Instance();
    if (world == nullptr || world->mBeginRequest != BeginRequest::NONE || world->mFrameCount < 1)
        return false;
    if (mPauseRequested)
        return true;
    if (!input.IsControlPressed(Controls::GetControl(HashGuid("Start"))))
        return false;
    if (input.IsGamepadButtonPressed(GamepadButtonId::Start))
        return true;
    lua_State* state = ScriptManager::LuaInterface.GetState();
    return state == nullptr || !IsPauseBlockedByScripts(state);
}

void Player::OpenPauseScreen()
{
    mPauseRequested = false;
    World* world = World::Instance();
    ScreenManager* screens = GetScreens();
    if (!ConfigOptions::AllowPause || world == nullptr || !world->mIsRunning || world->mFrameCount < 1 ||
        screens == nullptr)
        return;
    screens->PushScreen(VEL_NEW(PauseScreen, screens, "PauseScreen"));
}

void Player::SetActiveUnit(Thing* unit)
{
    mActiveUnit = unit;
}

void Player::Stop()
{
    mActiveUnit = nullptr;
    ClearUseTarget();
    mUseTargetId = 0;
    Controls::EnableAll();
    mPauseRequested = false;
}

PlayerManager& PlayerManager::Instance()
{
    static PlayerManager sManager;
    return sManager;
}

bool Player::IsAttackCursorAllowed(const Player* player, const Thing* focus, const Control* weaponControl)
{
    if (player == nullptr || !player->IsInputAllowed() || focus == nullptr || focus->mDead)
        return false;
    if (weaponControl != nullptr && !weaponControl->mEnabled)
        return false;
    const Control* attack = Controls::GetControl(HashGuid("Attack2"));
    return attack != nullptr && attack->mEnabled;
}

Player* PlayerManager::AddPlayer(int32_t index)
{
    if (index < 0 || index >= kMaxPlayers)
    {
        VEL_ASSERT_FAIL_MSG("Player index %d out of range", index);
        return nullptr;
    }
    if (mPlayers[index] != nullptr)
    {
        VEL_ASSERT_MSG(mPlayers[index] == nullptr, "mPlayers[index] == nullptr");
        return mPlayers[index];
    }
    Player* player = VEL_NEW(Player);
    if (player)
        player->mIndex = index;
    mPlayers[index] = player;
    return player;
}

void PlayerManager::AssignController(Player* player, int32_t controller)
{
    if (!player)
        return;
    for (Player* other : mPlayers)
        if (other && other != player && other->mController == controller)
            other->mController = kSpareController;
    player->mController = controller;
    if (controller >= 0 && controller < kInputSlots && mInputs[controller] == nullptr)
        mInputs[controller] = VEL_NEW(InputHandler, static_cast<uint8_t>(controller));
}

Player* PlayerManager::GetPlayer(int32_t index) const
{
    return index >= 0 && index < kMaxPlayers ? mPlayers[index] : nullptr;
}

Player* PlayerManager::GetFirstPlayer() const
{
    for (Player* player : mPlayers)
        if (player)
            return player;
    return nullptr;
}

Player* PlayerManager::GetPlayerByControllerIndex(int32_t controller) const
{
    for (Player* player : mPlayers)
        if (player && player->mController == controller)
            return player;
    return nullptr;
}

Thing* PlayerManager::GetFirstPlayerUnit() const
{
    const Player* player = GetFirstPlayer();
    return player ? player->mActiveUnit : nullptr;
}

InputHandler* PlayerManager::GetFirstPlayerInput() const
{
    const Player* player = mPlayers[0];
    return player ? GetInput(player->mController) : nullptr;
}

InputHandler* PlayerManager::GetInput(int32_t controller) const
{
    return controller >= 0 && controller < kInputSlots ? mInputs[controller] : nullptr;
}

void PlayerManager::UpdatePlayers(float dt)
{
    const World* world = World::Instance();
    const bool worldRunning = world != nullptr && world->mIsRunning;
    for (Player* player : mPlayers)
    {
        if (player != nullptr && worldRunning)
            player->UpdateUseTarget();
        PlayerUnit* unit = player != nullptr ? cast<PlayerUnit>(player->mActiveUnit) : nullptr;
        if (unit == nullptr || unit->mDisposed)
            continue;
        InputHandler* input = GetInput(player->mController);
        if (player->IsInputAllowed() && worldRunning)
        {
            if (input != nullptr)
                unit->HandleInput(dt, *input);
            continue;
        }
        // A walk already ordered goes on while the player may not act.
        const Vector2 goal = unit->GetMoveGoal();
        const Vector2 offset = goal - unit->GetLocation();
        const float minDistance = ConfigOptions::MinMoveDistance;
        if (goal != Vector2() && offset.x * offset.x + offset.y * offset.y > minDistance * minDistance &&
            unit->HasWalkOrder())
            unit->MoveToward(unit->mInput.mPathFollower->GetNextWaypoint(goal), 1.0f, false, dt);
        unit->ClearInputFocus();
    }
}

void PlayerManager::ShutDown()
{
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
}

}  // namespace vel
