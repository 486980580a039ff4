#include "Code/Things/Units/PlayerUnit.h"

#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <string>

namespace vel
{

PlayerUnit::PlayerUnit() : Unit(kType), mInput(this) {}

PlayerUnit::PlayerUnit(Entity entity, UnitData* data, MapThing* mapThing, Vector2 location)
    : Unit(kType), mInput(this)
{
    Init(entity, data, mapThing, location);
    PlayerManager& players = PlayerManager::Instance();
    Player* player = players.GetPlayer(0);
    // A map's load makes its units on a loading thread while the main thread reads the players:
    // only the main thread may add the player (the application adds it at start-up).
    if (player == nullptr && Thread::IsMainThread())
    {
        player = players.AddPlayer(0);
        players.AssignController(player, 0);
    }
    else if (player == nullptr)
    {
        VEL_LOG(kLogWarning, "Player unit %d made off the main thread before player 0 exists; it sides with nobody",
                mId);
    }
    mAllegiance = player;
    // A unit made on the main thread (by a script) takes its player at once; the map's own takes
    // it when the map starts.
    if (Thread::IsMainThread())
        BindToPlayer();
}

void PlayerUnit::BindToPlayer()
{
    Player* player = mAllegiance;
    if (player == nullptr)
        return;
    const Thing* active = player->mActiveUnit;
    if (active == nullptr || active->mDead || active->mDisposed)
        player->SetActiveUnit(this);
}

PlayerUnit::~PlayerUnit()
{
    // No player keeps pointing at a unit that is gone.
    PlayerManager& players = PlayerManager::Instance();
    for (int32_t index = 0; index < PlayerManager::kMaxPlayers; ++index)
    {
        Player* player = players.GetPlayer(index);
        if (player != nullptr && player->mActiveUnit == this)
            player->mActiveUnit = nullptr;
    }
}

void PlayerUnit::Move(Vector2 destination, int32_t, const ScriptActionArgs& args)
{
    mInput.MoveTo(destination, args.GetBool("ContinueToGoal", false));
}

const char* PlayerUnit::GetDebugName() const
{
    return KeepDebugName(
        [](const Thing& thing) { return DescribeForDebug(static_cast<const Unit&>(thing), "PlayerUnit"); });
}

Thing* PlayerUnit::GetAimTarget() const
{
    if (Thing* locked = mInput.mLockTarget.Get())
        return locked;
    for (const Weapon* weapon : mWeapons.mWeaponList)
    {
        if (weapon->mPendingRequest)
        {
            if (Thing* target = weapon->mPendingRequest->Target.Get())
                return target;
        }
    }
    return nullptr;
}

void PlayerUnit::ResetInput()
{
    mInput.mMoveGoal = Vector2();
    mInput.mContinueToGoal = false;
}

void PlayerUnit::HandleInput(float dt, InputHandler& input)
{
    VEL_CHECK(mAnimation != nullptr, "Anim()", nullptr);
    mInput.HandleInput(dt, input);
}

Thing* PlayerUnit::GetInputFocusThing() const
{
    return mInput.mInputFocus.Get();
}

bool PlayerUnit::HasWalkOrder() const
{
    return mInput.mContinueToGoal || (mInput.mPathFollower != nullptr && mInput.mPathFollower->HasPath());
}

}  // namespace vel
