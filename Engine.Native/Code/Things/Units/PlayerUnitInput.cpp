// The player's step: weapon control bookkeeping, fire requests, "Use" and movement.
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/IsoBox.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Units/AI/Pathfinder.h"
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Memory.h"

#include <algorithm>

namespace vel
{

namespace
{

// Movement input counts as none while both components are this near 0 (relative).
constexpr float kPlayerMoveTolerance = 1e-4f;

// Compares addresses only and never reads through weapon, so it can be asked about a weapon that a
// script handler has just taken off the unit.
bool IsListedWeapon(const std::vector<Weapon*>& weapons, const Weapon* weapon)
{
    return std::find(weapons.begin(), weapons.end(), weapon) != weapons.end();
}

// The control's word is exactly "held": down, without a press or release this step.
bool IsControlOnlyHeld(const InputHandler& input, const Control* control)
{
    return input.IsControlDown(control) && !input.IsControlPressed(control) && !input.IsControlReleased(control);
}

}  // namespace

PlayerUnitInput::PlayerUnitInput(PlayerUnit* owner) : mOwner(owner), mPathFollower(VEL_NEW(PlayerPathFollower, owner))
{
}

PlayerUnitInput::~PlayerUnitInput()
{
    VEL_DELETE(mPathFollower);
}

Player* PlayerUnitInput::GetPlayer() const
{
    return mOwner->mAllegiance;
}

// Answers false and leaves point untouched when the unit has no player or the player has no input
// handler, so test the result before using point.
bool PlayerUnitInput::GetCursorWorldPoint(Vector2& point) const
{
    const Player* player = GetPlayer();
    const InputHandler* input = player != nullptr ? player->GetInput() : nullptr;
    if (input == nullptr)
        return false;
    point = Camera::Instance().ScreenToWorld(input->GetCursorPosition());
    return true;
}

// One input step in a fixed order: weapon controls, Use, fire requests, cursor target, movement.
// The early returns cut the step short, and what comes after them does not happen in that step.
void PlayerUnitInput::HandleInput(float dt, InputHandler& input)
{
    if (ScriptManager::HasCrashed.load())
        return;
    // The pointer's aim point goes with the mouse: a pad that takes over aims from the hero's own
    // facing from its first press.
    if (mUsingMouse && !input.mIsMousePlayer)
        mAimPoint = TargetPoint();
    // Stored only after the comparison above, which needs the previous step's value to notice a
    // change from mouse to pad.
    mUsingMouse = input.mIsMousePlayer;
    PlayerUnit& unit = *mOwner;
    if (!unit.IsInputEnabled())
        return;
    UpdateWeaponControls(input, dt);

    Player* player = GetPlayer();
    if (player != nullptr && unit.CanInteract())
    {
        const Thing* useTarget = player->mUseTarget.Get();
        const Animation* animation = unit.mAnimation;
        // No animation at all forbids Use, an animation without data allows it, and otherwise the
        // mDisableOwnerManualInteract flag decides.
        const bool animationAllowsUse = animation != nullptr && (animation->Data() == nullptr ||
                                                                 !animation->Data()->mDef.mDisableOwnerManualInteract);
        const auto hasRequest = [](const Weapon* weapon) { return weapon->mPendingRequest.has_value(); };
        if (useTarget != nullptr && useTarget->mInteract != nullptr && !useTarget->mInteract->IsAutoActivate() &&
            animationAllowsUse && input.IsControlPressed(Controls::GetControl(HashGuid("Use"))) &&
            std::none_of(unit.mWeapons.mControlledWeapons.begin(), unit.mWeapons.mControlledWeapons.end(), hasRequest))
        {
            // Use takes up the whole step: returning here means no firing, retargeting or movement
            // until the next one.
            player->UseActiveTarget();
            return;
        }
    }

    Weapon* firing = nullptr;
    bool manualAiming = false;
    if (unit.AnimationAllowsWeapons())
    {
        // Fire refusals run script handlers, which may change the weapon lists: walk a copy and
        // skip the weapons the unit no longer carries.
        const std::vector<Weapon*> controlled = unit.mWeapons.mControlledWeapons;
        for (Weapon* weapon : controlled)
        {
            if (!IsListedWeapon(unit.mWeapons.mWeaponList, weapon))
                continue;
            const WeaponData::Def& def = weapon->GetWeaponData().mDef;
            if (Weapon* fireable = GetFireableWeapon(input, weapon))
            {
                FireWeapon(input, fireable, input.IsControlPressed(weapon->mControl), dt);
                // FireWeapon may have run a script handler, so the weapon is looked up again
                // before its request or def is read below.
                if (!IsListedWeapon(unit.mWeapons.mWeaponList, weapon))
                    continue;
            }
            else if (weapon->mPendingRequest && def.mCanUseKeyboardAim)
            {
                if (UsesStickAim(weapon))
                {
                    const Vector2 v = input.GetLeftStick() + input.GetMoveVector();
                    if (v != Vector2())
                        weapon->mPendingRequest->Angle = WrappedAtan2(v.y, v.x);
                }
                else if (Vector2 cursor; GetCursorWorldPoint(cursor) && unit.GetLocation() != cursor)
                {
                    weapon->mPendingRequest->Angle = AngleTo(unit.GetLocation(), cursor);
                }
            }
            if (weapon->mPendingRequest)
            {
                if (firing == nullptr)
                    firing = weapon;
                if (def.mManualAiming)
                    manualAiming = true;
            }
        }
        // A press for a carried weapon that is not under control is reported to scripts as a
        // failed shot. Only the first match is reported, and the break ends the walk over
        // mWeaponList right after a handler that may have changed it.
        for (Weapon* weapon : unit.mWeapons.mWeaponList)
        {
            if (weapon->mControl != nullptr && input.IsControlPressed(weapon->mControl) &&
                !IsListedWeapon(unit.mWeapons.mControlledWeapons, weapon))
            {
                ScriptManager::OnWeaponFailedToFire(weapon, false, true);
                break;
            }
        }
    }

    if (player == nullptr || !player->IsInputAllowed())
        return;
    // manualAiming is set only together with firing, so the cursor target is held back just while
    // a manually aimed weapon has a request; updating it then would overwrite mAimPoint.
    if (firing == nullptr || !manualAiming)
        UpdateCursorTarget(player, input);
    // Must come before ApplyMovement, which keeps the unit's facing as long as a live lock target
    // exists.
    if (firing == nullptr)
        mLockTarget.Clear();
    if (unit.mWeapons.IsMoveInputBlocked())
        return;
    if (mMovementEnabled)
        ApplyMovement(input, dt, firing);
}

// The zero vector stands for no goal in ApplyMovement, so the arrival check there runs only for
// other destinations.
void PlayerUnitInput::MoveTo(Vector2 destination, bool continueToGoal)
{
    mMoveGoal = destination;
    mContinueToGoal = continueToGoal;
    mPathFollower->PlanPath(destination);
}

Vector2 PlayerUnitInput::StepAutoMove(float dt, Vector2 goal, Thing* goalThing, bool forceRepath, bool near,
                                      bool& newPath, bool& alternate)
{
    // Both outputs are cleared first so that the caller reads defined values even without a
    // follower, when the goal itself is returned.
    newPath = false;
    alternate = false;
    if (mPathFollower == nullptr)
        return goal;
    return mPathFollower->GetMoveTarget(dt, goal, goalThing, forceRepath, near, newPath, alternate);
}

// After the turbo handling this works in three passes: collect the weapons that lose control,
// apply the releases, then drop finished release requirements. The last pass must see the updated
// list of controlled weapons.
void PlayerUnitInput::UpdateWeaponControls(InputHandler& input, float dt)
{
    UnitWeapons& weapons = mOwner->mWeapons;
    if (ConfigOptions::AttackTurbo)
    {
        for (const char* controlName : {"Attack2", "Attack3"})
        {
            if (Weapon* weapon = weapons.GetControlledWeapon(Controls::GetControl(HashGuid(controlName))))
                UpdateAttackTurbo(input, dt, weapon);
        }
    }

    for (Weapon* weapon : weapons.mControlledWeapons)
    {
        const WeaponData::Def& def = weapon->GetWeaponData().mDef;
        // A window counts as spent only if the weapon has one. With mControlWindow 0.5 and
        // mControlTime 0 it is spent; with mControlWindow 0 it never is, and neither of the next
        // two rules applies.
        const bool controlWindowSpent = def.mControlWindow > 0.0f && !(weapon->mControlTime > 0.0f);
        if (def.mLoseControlIfNotCharging && controlWindowSpent && !weapon->mCharging)
            mReleaseQueue.push_back(weapon);
        if (!def.mLoseControlWithoutProjectile.empty() && controlWindowSpent &&
            ProjectileManager::CountProjectilesByName(def.mLoseControlWithoutProjectile) < 1)
            mReleaseQueue.push_back(weapon);
        VEL_CHECK(weapon->mControl != nullptr, "weapon->Control", nullptr, "Weapon %s has no Control",
                  weapon->GetName().c_str());
        if (def.mLoseControlOnRelease && !input.IsControlDown(weapon->mControl))
            mReleaseQueue.push_back(weapon);
        Weapon* swappedFrom = weapon->mSwappedFromWeapon;
        if (swappedFrom != nullptr && swappedFrom->mRequireControlRelease &&
            !input.IsControlDown(swappedFrom->mControl))
            swappedFrom->mRequireControlRelease = false;
    }

    // Releases wait in a queue because changing mControlledWeapons inside the loop above would
    // upset its iteration. A weapon that met several conditions is queued more than once; clearing
    // mSwappedFromWeapon makes the weapon it replaced get control back only once.
    for (Weapon* weapon : mReleaseQueue)
    {
        weapons.RemoveControl(weapon);
        if (weapon->mSwappedFromWeapon != nullptr)
        {
            weapons.AddControl(weapon->mSwappedFromWeapon);
            weapon->mSwappedFromWeapon = nullptr;
        }
    }
    mReleaseQueue.clear();

    for (Weapon* weapon : weapons.mWeaponList)
    {
        if (!weapon->mRequireControlRelease)
            continue;
        // The requirement holds while the control stays down. With mControlReleaseOnUncontrollable
        // it also ends once the weapon is no longer controlled, even if the control is still held.
        const bool keep =
            input.IsControlDown(weapon->mControl) && (!weapon->GetWeaponData().mDef.mControlReleaseOnUncontrollable ||
                                                      IsListedWeapon(weapons.mControlledWeapons, weapon));
        if (!keep)
            weapon->mRequireControlRelease = false;
    }
}

Weapon* PlayerUnitInput::GetFireableWeapon(InputHandler& input, Weapon* weapon) const
{
    if (weapon == nullptr || weapon->mControl == nullptr || !weapon->mControl->mEnabled ||
        !input.IsControlDown(weapon->mControl))
        return nullptr;
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    // A weapon that is not fully automatic needs a new press, except while charging, when holding
    // the control is enough.
    if (!def.mFullyAutomatic && !weapon->mCharging && !input.IsControlPressed(weapon->mControl))
        return nullptr;
    // A unit that cannot attack still gets the weapon back if its status locks the trigger, so the
    // request is made despite the block.
    if (!mOwner->CanAttack(def.mCanCancelDisables))
        return mOwner->mStatus.ShouldLockTrigger(weapon) ? weapon : nullptr;
    return weapon;
}

bool PlayerUnitInput::FireWeapon(InputHandler& input, Weapon* weapon, bool freshInput, float dt)
{
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    if (def.mManualAiming && !mUsingMouse)
    {
        if (freshInput || !(weapon->GetChargeFraction() > 0.0f))
            StartReticle(input, weapon);
        UpdateReticle(input, dt, weapon);
    }
    UpdateLockTarget(input, weapon, freshInput);
    PlayerAim aim = ComputeAim(input, weapon);
    // A target location of (0, 0) is taken as none, so a point is derived from the unit's location
    // and the weapon's fire offset at the aimed angle.
    if (aim.mTargetLocation.x == 0.0f && aim.mTargetLocation.y == 0.0f)
        aim.mTargetLocation = mOwner->GetLocation() + weapon->GetFireOffset(aim.mAngle);
    // Comes before the request, so the target angle is set even if the shot is then refused.
    if (def.mSetTargetAngleOnRequest && def.mEnabled)
        mOwner->SetTargetAngle(aim.mAngle);
    if (!weapon->RequestFire(aim.mAngle, aim.mTargetLocation, aim.mTarget, true, Vector2()))
    {
        // weapon is not touched again after this call, since a script handler may have removed it.
        ScriptManager::OnWeaponFailedToFire(weapon, true, freshInput);
        return false;
    }
    // An accepted request of an exclusive weapon withdraws the pending ones of the other exclusive
    // weapons. Those without a control name in their def keep theirs.
    if (!def.mAllowMultiFireRequest)
    {
        for (Weapon* other : mOwner->mWeapons.mWeaponList)
        {
            const WeaponData::Def& otherDef = other->GetWeaponData().mDef;
            if (other != weapon && !otherDef.mAllowMultiFireRequest && !otherDef.mControl.empty())
                other->mPendingRequest.reset();
        }
    }
    return true;
}

void PlayerUnitInput::ApplyMovement(InputHandler& input, float dt, const Weapon* firingWeapon)
{
    PlayerUnit& unit = *mOwner;
    if (mMoveGoal != Vector2())
    {
        const Vector2 offset = mMoveGoal - unit.GetLocation();
        const float minDistance = ConfigOptions::MinMoveDistance;
        // Squared lengths are compared, which spares a square root: with a minimum of 10, an
        // offset of (6, 7) gives 85 < 100 and counts as arrived.
        if (offset.x * offset.x + offset.y * offset.y < minDistance * minDistance)
            unit.ResetInput();
    }

    const Vector2 v = input.GetLeftStick() + input.GetMoveVector();
    if (!ApproxEqual(v.x, 0.0f, kPlayerMoveTolerance) || !ApproxEqual(v.y, 0.0f, kPlayerMoveTolerance))
    {
        const Thing* locked = mLockTarget.Get();
        bool keepFacing = locked != nullptr && !locked->mDisposed;
        if (firingWeapon != nullptr && firingWeapon->GetWeaponData().mDef.mStrafe && !firingWeapon->IsReloading())
            keepFacing = true;
        unit.MoveInDirection(WrappedAtan2(v.y, v.x), 1.0f, keepFacing, dt);
        return;
    }

    const Animation* animation = unit.mAnimation;
    const AnimationData* animationData = animation != nullptr ? animation->Data() : nullptr;
    // Reached only without movement input. The native speed must be positive because it is the
    // divisor below.
    if (!IsControlOnlyHeld(input, Controls::GetControl(HashGuid("Rush"))) || animationData == nullptr ||
        !(animationData->mDef.mNativeMoveSpeed > 0.0f))
        return;
    float speed = unit.GetCurrentSpeed();
    // A unit that is practically standing still takes the speed from its data instead; otherwise
    // the play speed would come out near 0.
    if (ApproxEqual(speed, 0.0f, kPlayerMoveTolerance))
        speed = unit.mUnitData->mDef.mSpeed;
    // A speed of 300 with a native move speed of 200 gives a multiplier of 1.5.
    const float playSpeed = speed / animationData->mDef.mNativeMoveSpeed;
    if (EntityManager* entities = EntityManager::ForEntity(animation->mEntity))
        entities->AddComponent(animation->mEntity, ComponentManager::PlaySpeedMultiplier, &playSpeed);
}

void PlayerUnitInput::UpdateCursorTarget(Player* player, InputHandler& input)
{
    // With the mouse, both the focus thing and the aim location follow the cursor. With a pad the
    // location is zeroed and mInputFocus keeps its last value.
    if (mUsingMouse)
    {
        const Vector2 point = Camera::Instance().ScreenToWorld(input.GetCursorPosition());
        Thing* focus = player != nullptr ? player->FindTargetAt(point) : nullptr;
        mInputFocus = focus != nullptr ? ThingHandle(focus) : ThingHandle();
        mAimPoint.mLocation = point;
    }
    else
    {
        mAimPoint.mLocation = Vector2();
    }
    mAimPoint.mThingId = 0;
}

void PlayerUnitInput::DrawDebug()
{
    Pathfinder::DrawDebug();
    mPathFollower->DrawDebug();
}

}  // namespace vel
