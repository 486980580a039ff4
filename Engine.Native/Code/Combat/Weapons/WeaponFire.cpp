// The fire road of every weapon: requests, the per-step update, charge, fire, the bookkeeping after
// a fire, and charge cancels.
#include "Code/Combat/Weapons/Weapon.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/BlinkWeapon.h"
#include "Code/Combat/Weapons/RamWeapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <cmath>

namespace vel
{

namespace
{

// A charge never completes in the step that starts it: it is held just below full.
constexpr float kFirstStepChargeCap = 0.99f;
// A charge fraction above this has begun.
constexpr float kChargeStartedFraction = 9.9999997e-05f;
// A full turn as the 32-bit float the random fire angle is drawn below.
constexpr float kFireTurn = 6.2831855f;

// rad(x) in double precision, rounded to float, as scatter is kept.
float ScatterRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * 0.017453292519943295);
}

// May be null, so callers test the result before use.
AnimationManager* WeaponAnimations()
{
    return AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
}

// Returns null when there is no name, owner or manager. SetPlaySpeed and FitAnimationTo accept
// null, so callers can pass the result straight on.
Animation* CreateOnOwner(HashGuid name, Unit* owner)
{
    AnimationManager* animations = WeaponAnimations();
    if (name.empty() || owner == nullptr || animations == nullptr)
        return nullptr;
    return animations->CreateAnimationOnThing(name, owner);
}

// Plays the animation at `multiplier` times its speed; the player's own charge effects then run on
// world time alone, whatever slows the player, so that they keep pace with the charge.
void SetPlaySpeed(Animation* animation, float multiplier, const Unit* owner)
{
    // A zero, negative, infinite or NaN rate is dropped and the animation keeps its own speed.
    if (animation == nullptr || !std::isfinite(multiplier) || !(multiplier > 0.0f))
        return;
    if (EntityManager* entities = EntityManager::ForEntity(animation->mEntity))
        entities->AddComponent(animation->mEntity, ComponentManager::PlaySpeedMultiplier, &multiplier);
    if (owner != nullptr && owner->mUnitData->mDef.mPlayerControlled)
        Animation::ClearTimeModifier(animation);
}

// The animation's duration stretched or squeezed to `seconds`.
void FitAnimationTo(Animation* animation, float seconds, const Unit* owner)
{
    const AnimationData* data = animation != nullptr ? animation->Data() : nullptr;
    // A 2 second animation fitted to 0.5 seconds plays at 2 / 0.5 = 4 times its speed. Both times
    // must be above zero, which also keeps the division valid.
    if (data != nullptr && data->mDef.mDuration > 0.0f && seconds > 0.0f)
        SetPlaySpeed(animation, data->mDef.mDuration / seconds, owner);
}

int32_t PlayOnOwner(const SoundCue& cue, Unit* owner)
{
    if (!cue.IsValid() || owner == nullptr)
        return 0;
    // Played through a copy, because the cue handed in is const. The 0 returned above is also what
    // mChargeSoundId holds when no charge sound plays.
    return SoundCue(cue).PlayOnThing(owner, nullptr, 0);
}

}  // namespace

void Weapon::SetOwnerAnimation(Unit* owner, HashGuid name)
{
    // An empty name keeps the current animation, so weapon data can leave a graphic unset.
    if (owner != nullptr && !name.empty())
        owner->SetAnimation(name);
}

void Weapon::CancelOwnerDisables(Unit* owner)
{
    if (owner == nullptr)
        return;
    const WeaponData::Def& def = mWeaponData->mDef;
    std::vector<HashGuid> canceled;
    // Canceling all disables takes precedence; the rotate-only kind is tried when the first flag
    // is off. Scripts hear of it only if something was really canceled.
    if (def.mCanCancelDisables)
        canceled = owner->mStatus.CancelDisables(this);
    else if (def.mCanCancelRotateDisables)
        canceled = owner->mStatus.CancelRotateDisables(this);
    if (!canceled.empty())
        ScriptManager::OnEffectCanceled(this, canceled);
}

void Weapon::AddControlByName(Unit* owner, HashGuid name)
{
    if (owner != nullptr && !name.empty())
        owner->mWeapons.AddControl(owner->mWeapons.GetWeapon(name));
}

void Weapon::RemoveControlByName(Unit* owner, HashGuid name)
{
    // Skipping empty names lets the fixed sets of control names in PostFire and UpdateCharge be
    // only partly filled.
    if (owner != nullptr && !name.empty())
        owner->mWeapons.RemoveControl(owner->mWeapons.GetWeapon(name));
}

void Weapon::ApplyTriggeredEffects(Unit* owner, float angle, EffectTrigger trigger)
{
    if (owner == nullptr)
        return;
    for (EffectData& effect : mWeaponData->mDef.mEffects)
        if (effect.mDef.mActive && effect.mDef.mTrigger == trigger)
            owner->mStatus.ApplyEffect(effect, this, angle);
}

// Counterpart of ApplyTriggeredEffects. CancelChargeFor uses it to take off the Charging effects
// that UpdateCharge put on the owner.
void Weapon::ClearTriggeredEffects(Unit* owner, EffectTrigger trigger)
{
    if (owner == nullptr)
        return;
    for (const EffectData& effect : mWeaponData->mDef.mEffects)
        if (effect.mDef.mActive && effect.mDef.mTrigger == trigger)
            owner->mStatus.ClearEffect(effect.mName);
}

namespace
{

// The first thing of the owner's weapons' owned things that exists and has that name.
Thing* FindOwnedThing(Unit& owner, HashGuid name)
{
    World* world = World::Instance();
    if (world == nullptr)
        return nullptr;
    // Weapons keep ids, not pointers, so a thing that has left the world gives null here and is
    // passed over.
    for (Weapon* weapon : owner.mWeapons.mWeaponList)
        for (int32_t id : weapon->mOwnedThingIds)
            if (Thing* thing = world->GetThing(id); thing != nullptr && thing->GetName() == name)
                return thing;
    return nullptr;
}

}  // namespace

// Only records the request; the fire itself happens in Update, which reads mPendingRequest. When
// this returns false, a request recorded earlier stays as it was.
bool Weapon::RequestFire(float angle, Vector2 targetLocation, Thing* target, bool affectOwner, Vector2 origin)
{
    Unit* owner = Owner();
    const WeaponData::Def& def = mWeaponData->mDef;
    // A running cooldown refuses the request only with mIgnoreTriggerLockDuringCooldown. Otherwise
    // the request is recorded, and CanFire holds it back in Update until the cooldown is over.
    if (owner == nullptr || !owner->mAllowAnyFire || !def.mEnabled || IsAwaitingRelease() || IsClipEmpty() ||
        (def.mIgnoreTriggerLockDuringCooldown && IsCoolingDown()))
        return false;
    // The shot runs from the owned thing to the owner, who becomes the target. Without such a
    // thing in the world there is no request.
    if (!def.mFireFromObstacle.empty())
    {
        Thing* from = FindOwnedThing(*owner, def.mFireFromObstacle);
        if (from == nullptr)
            return false;
        origin = from->GetLocation();
        angle = AngleTo(from->GetLocation(), owner->GetLocation());
        target = owner;
        targetLocation = owner->GetLocation();
    }
    // Comes second, so with both names set its origin, angle and target replace those above,
    // though both things must exist.
    if (!def.mFireToObstacle.empty())
    {
        Thing* to = FindOwnedThing(*owner, def.mFireToObstacle);
        if (to == nullptr)
            return false;
        origin = owner->GetLocation();
        angle = AngleTo(owner->GetLocation(), to->GetLocation());
        target = to;
        targetLocation = to->GetLocation();
    }
    // A weapon with priority, or one that allows several requests at once, skips the whole contest
    // with the owner's other weapons.
    if (!def.mPriorityFireRequest && !def.mAllowMultiFireRequest)
    {
        for (Weapon* other : owner->mWeapons.mWeaponList)
        {
            if (other == this)
                continue;
            const WeaponData::Def& otherDef = other->GetWeaponData().mDef;
            // Another weapon's waiting priority request wins over this one, unless that weapon
            // allows several requests at once.
            if (other->mPendingRequest && otherDef.mPriorityFireRequest && !otherDef.mAllowMultiFireRequest)
                return false;
            if (other->mPendingRequest && def.mBlockedByAllOtherFireRequest)
                return false;
            RamWeapon* ram = other->cast<RamWeapon>();
            // A ram under way gives way to this request if its weapon is marked as blocked by
            // others: the run is ended and its control must be let go.
            if (ram != nullptr && ram->mRamming && otherDef.mBlockedByAllOtherFireRequest)
            {
                ram->EndRam(false);
                ram->ForceControlRelease();
            }
        }
    }
    FireRequest request;
    request.Origin = origin;
    // A negative angle asks for the owner's facing; 0 is a real direction and is kept.
    request.Angle = angle >= 0.0f ? angle : owner->GetAngle();
    request.TargetLocation = targetLocation;
    if (target != nullptr)
        request.Target = ThingHandle(target);
    // Covers both a call without a target and a handle that finds no thing, so the request carries
    // either a thing that was there just now or a cleared handle.
    if (request.Target.Get() == nullptr)
        request.Target.Clear();
    request.AffectOwner = affectOwner;
    request.OwnerId = mOwnerId;
    mPendingRequest = request;
    if (ConfigOptions::DebugPrintWeapons)
        VEL_LOG(kLogDebug, "RequestFire: %s, Angle: %1.2f, TargetLocation: (%1.2f, %1.2f) )", GetDebugName(),
                static_cast<double>(request.Angle), static_cast<double>(targetLocation.x),
                static_cast<double>(targetLocation.y));
    return true;
}

bool Weapon::CanFire()
{
    const WeaponData::Def& def = mWeaponData->mDef;
    if (!def.mEnabled)
        return false;
    // Without an owner the attack and height tests are skipped, and only the weapon's own state
    // decides.
    if (Unit* owner = Owner())
    {
        if (!owner->mAllowAnyFire)
            return false;
        if (!owner->CanAttack(def.mCanCancelDisables) && !def.mIgnoreOwnerAttackDisabled)
            return false;
        const float z = owner->GetZLocation();
        // Both limits are inclusive, so a height equal to either one may fire. The negated
        // comparison also refuses a NaN height.
        if (z > def.mMaxFireZ || !(z >= def.mMinFireZ))
            return false;
    }
    if (IsCoolingDown() || IsReloading() || (def.mClipSize >= 1 && IsClipEmpty()))
        return false;
    // A cap of 0 or less means no limit, and mFizzleOldSpawns lifts the limit here whatever the
    // cap.
    if (def.mActiveProjectileCap <= 0.0f || def.mFizzleOldSpawns)
        return true;
    uint32_t count = ProjectileManager::CountProjectilesFromWeapon(this);
    // The weapon's own count must be dropped before the included ones are added. With a cap of 3,
    // 2 own projectiles and 1 included, the count is 3 and the weapon may not fire; with its own
    // excluded it is 1 and it may.
    if (!def.mExcludeInProjectileCap.empty() && def.mExcludeInProjectileCap == def.mProjectile)
        count = 0;
    if (!def.mIncludeInProjectileCap.empty())
        count += ProjectileManager::CountProjectilesByName(def.mIncludeInProjectileCap);
    if (!def.mIncludeWeaponInProjectileCap.empty())
        count += ProjectileManager::CountProjectilesFromWeaponName(def.mIncludeWeaponInProjectileCap);
    return static_cast<float>(count) < def.mActiveProjectileCap;
}

// Tells press, hold and release apart by two requests: pending alone is the press, both together a
// hold, previous alone the release. Fires come first, then the clip, scatter, cooldown, reload and
// retained aim are moved on by dt, and last the pending request becomes the previous one.
void Weapon::Update(float dt)
{
    Unit* owner = Owner();
    if (owner == nullptr)
        return;
    const WeaponData::Def& def = mWeaponData->mDef;
    bool fired = false;
    bool failedCooldown = false;
    // True only in the step of the press, so a held trigger neither wipes the cooldown again nor
    // repeats the failure message to scripts.
    if (mPendingRequest && !mPreviousRequest)
    {
        if (def.mTriggerTapIgnoresCooldown)
            mCooldownTimeRemaining = 0.0f;
        if (!CanFire())
            ScriptManager::OnWeaponFailedToFire(this, true, true);
    }
    if (mPendingRequest)
    {
        if (CanFire())
        {
            // A copy: the fire's script triggers may clear or replace the pending request.
            FireRequest request = *mPendingRequest;
            fired = TryFire(request, dt);
        }
        else
        {
            // Only a weapon that has fired before and whose owner can attack gets this cooldown.
            // One already running is left alone, so holding the trigger through a cooldown does
            // not lengthen it.
            if (!IsCoolingDown() && mLastFireTime > 0.0f && owner->CanAttack(def.mCanCancelDisables))
            {
                SetOwnerAnimation(owner, def.mFailedToFireCooldownAnimation);
                StartCooldown(def.mFailedToFireCooldownDuration);
                failedCooldown = true;
            }
            if (def.mForceReleaseOnFail)
                mRequireControlRelease = true;
        }
        // The request is tested again because the fire above may have cleared it.
        if (def.mShowFreeAimLineWhileFiring && mPendingRequest)
            UpdateAimLine(*mPendingRequest, 1.0f);
    }
    if (!mPendingRequest && mPreviousRequest)
    {
        FireRequest released = *mPreviousRequest;
        // The call stands left of the || so that the release is handled even when a fire already
        // happened in this step, as when that fire cleared the pending request of a held trigger.
        fired = HandleFireRequest(dt, released) || fired;
        // PostFire leaves the clip alone for these weapons, so one shot is paid here for the
        // release, however many fires the hold gave.
        if (def.mConsumeClipOnRelease && def.mAllowFire)
        {
            mNextClipRegenTime = def.mClipRegenInterval;
            --mClipShotsRemaining;
            if (IsClipEmpty())
                ScriptManager::OnWeaponClipEmpty(this);
        }
    }
    if (def.mClipRegenInterval > 0.0f && !IsClipFull() && (!def.mClipRegenOnRelease || !mPendingRequest))
    {
        mNextClipRegenTime -= dt;
        // At most one shot comes back per step, and the wait starts again at the full interval;
        // time left over from a long step is not carried on.
        if (mNextClipRegenTime <= 0.0f)
        {
            if (def.mFullClipRegen)
                RefillClip();
            else
                ++mClipShotsRemaining;
            mNextClipRegenTime = def.mClipRegenInterval;
        }
    }
    if (def.mScatterSubside > 0.0f)
    {
        // Scatter is kept in radians and its settings in degrees: a subside of 30 with a dt of 0.1
        // takes off 3 degrees. The clamp keeps it from going below zero.
        mScatter -= ScatterRadians(def.mScatterSubside) * dt;
        mScatter = std::min(std::max(mScatter, 0.0f), ScatterRadians(def.mScatterCap));
    }
    // Runs after the fire, so a cooldown started in this step already loses this step's dt.
    if (IsCoolingDown())
        mCooldownTimeRemaining -= dt;
    if (IsReloading())
    {
        // A paused reload keeps its remaining time and goes on from there.
        if (!mReloadPaused)
        {
            mReloadTimeRemaining -= dt;
            if (mReloadTimeRemaining <= 0.0f)
                RefillClip();
        }
    }
    else if (def.mReloadOnRelease && !mPendingRequest && !IsClipFull())
    {
        // A partly used clip is reloaded once the trigger is up. Being the other branch of a
        // running reload, this cannot start one over.
        StartReload();
    }
    // Needs a trigger held since the step before: a shot in the step of the press, or one made on
    // release, keeps no aim location.
    if (fired && mPendingRequest && mPreviousRequest)
    {
        mRetainedAimLocation = mPendingRequest->TargetLocation;
        mRetainAimTimeRemaining = def.mRetainAimLocationWindow;
    }
    if (mRetainAimTimeRemaining > 0.0f)
    {
        mRetainAimTimeRemaining -= dt;
        // The location is cleared once, in the step where the time runs out.
        if (mRetainAimTimeRemaining <= 0.0f)
            mRetainedAimLocation = Vector2();
    }
    // Must come after the last use of the old previous request and before the reset below. A
    // request dropped by the reset still counts as previous in the next step, where a missing
    // renewal then reads as a release.
    mPreviousRequest = mPendingRequest;
    // A fire-on-release weapon needs its request renewed every step to stay held.
    if (fired || failedCooldown || (def.mFireOnRelease && !def.mLockTriggerForFireOnRelease))
        mPendingRequest.reset();
}

// Returns true when the request was used up, which includes a weapon with mAllowFire off: it fires
// nothing but still goes through PostFire. A fire-on-release weapon only charges here and returns
// false, leaving its fire to HandleFireRequest.
bool Weapon::TryFire(FireRequest& request, float dt)
{
    Unit* owner = Owner();
    const WeaponData::Def& def = mWeaponData->mDef;
    if (def.mRootOwnerWhileFiring && request.AffectOwner && owner != nullptr)
        owner->mStatus.DisableMove(def.mRootOwnerWhileFiringDuration, false);
    // Read before UpdateCharge moves the charge, so the aim line gets the fraction at the start of
    // this step.
    const float fraction = GetChargeFraction();
    const bool charged = UpdateCharge(dt);
    // The charge may have turned the held request (the owner's facing, a snapped angle).
    if (mPendingRequest)
        request.Angle = mPendingRequest->Angle;
    if (charged && !def.mFireOnRelease)
    {
        if (def.mAllowFire)
        {
            // Decides which animation is set last. Fire sets mPreFireAnimation, which for other
            // weapons comes after mFireGraphic and replaces it when given; for a blink weapon
            // mFireGraphic follows Fire.
            const bool blink = is<BlinkWeapon>();
            if (!blink)
                SetOwnerAnimation(owner, def.mFireGraphic);
            Fire(request);
            if (blink)
                SetOwnerAnimation(Owner(), def.mFireGraphic);
            CreateFireEffects(request);
        }
        else
        {
            SetOwnerAnimation(owner, def.mChargeCancelGraphic);
        }
        PostFire(dt);
        return true;
    }
    UpdateAimLine(request, fraction);
    return false;
}

void Weapon::CreateFireEffects(const FireRequest& request)
{
    AnimationManager* animations = WeaponAnimations();
    Unit* owner = Owner();
    if (animations == nullptr)
        return;
    const WeaponData::Def& def = mWeaponData->mDef;
    Vector2 origin = request.GetFireOrigin(owner, this);
    // An offset of 0 or less leaves the effects at the fire origin.
    if (def.mFireFxOffset > 0.0f)
        origin = PointAtAngle(origin, request.Angle, def.mFireFxOffset);
    for (HashGuid name : {def.mFireFx, def.mFireFx2})
    {
        if (name.empty())
            continue;
        Animation* effect = animations->CreateAnimation(name, owner, origin, nullptr);
        // Sized to the blast: a damage radius of 200, an X scale of 1.5 and a modifier of 1 give
        // 300. Without a valid projectile copy the effect keeps its own size.
        if (effect != nullptr && mValidProjectileData)
            effect->SetScaleRadius(mProjectileData->mDef.mDamageRadius * mProjectileData->mDef.mDamageRadiusScaleX *
                                   mBlastRadiusModifier);
    }
}

// Moves the charge on by dt and returns whether it is enough to fire. The fractions before and
// after the step decide which events fall into it: the start, the crossing of the minimum, or the
// completion.
bool Weapon::UpdateCharge(float dt)
{
    const WeaponData::Def& def = mWeaponData->mDef;
    // Without a charge time the weapon is ready at once, and none of the charge events or effects
    // below take place.
    if (!(def.mChargeTime > 0.0f))
        return true;
    Unit* owner = Owner();
    const float before = GetChargeFraction();
    mChargeTimeRemaining -= dt;
    // Turns the weapon's own pending request, not the copy that Update fires with; TryFire carries
    // the angle over afterwards.
    if (mPendingRequest && owner != nullptr)
    {
        if (def.mSetCompleteAngleOnCharge)
            owner->SnapToAngle(mPendingRequest->Angle);
        else if (def.mFireAtAttackTarget)
            mPendingRequest->Angle = owner->GetAngle();
    }
    float after = GetChargeFraction();
    // A charge time of 0.1 with a dt of 0.2 would go from empty to full at once. It is held at
    // 0.99 with 0.001 seconds left, which may still pass a lower minimum charge and fire in this
    // step.
    if (before == 0.0f && after >= 1.0f)
    {
        after = kFirstStepChargeCap;
        // Carried as this step's start, so the charge completes in the next step and its finish
        // effects and perfect window come then.
        mChargeTimeRemaining = def.mChargeTime * (1.0f - kFirstStepChargeCap);
    }
    // The id guards against starting the sound again each step; CancelChargeFor sets it back to 0
    // for the next charge.
    if (after < 1.0f && mChargeSoundId == 0)
        mChargeSoundId = PlayOnOwner(def.mChargeSound, owner);
    if (after > kChargeStartedFraction)
    {
        if (after < 1.0f && before > 0.0f)
        {
            // True only in the step that crosses the minimum, such as 0.45 to 0.55 with a minimum
            // of 0.5. For a charge time of 2 the effect is then fitted to the remaining 2 * (1 -
            // 0.5) = 1 second.
            if (before < def.mMinChargeToFire && def.mMinChargeToFire <= after)
                FitAnimationTo(CreateOnOwner(def.mMinChargeStartFx, owner),
                               def.mChargeTime * (1.0f - def.mMinChargeToFire), owner);
        }
        else if (after < 1.0f)
        {
            // The charge starts in this step, as the fraction before it was not above zero; the
            // one-time start effects, script call and control changes belong here.
            if (owner != nullptr)
            {
                if (def.mChargeCancelMovement)
                    owner->ResetInput();
                // The same value serves as force and as cap.
                if (owner->mPhysics != nullptr && def.mChargeSelfVelocity != 0.0f)
                    owner->mPhysics->ApplyForceAtAngle(owner->GetAngle(), def.mChargeSelfVelocity, false,
                                                       def.mChargeSelfVelocity, 0.0f);
            }
            SetOwnerAnimation(owner, def.mChargeStartAnimation);
            // A time of -1 means there is none to fit. An animation time of 0.6 with a charge time
            // of 1.2 plays at half speed.
            if (def.mChargeStartAnimationUseCharge && mChargeAnimationTime != -1.0f && owner != nullptr)
                SetPlaySpeed(owner->mAnimation, mChargeAnimationTime / def.mChargeTime, owner);
            FitAnimationTo(CreateOnOwner(def.mChargeStartFx, owner), def.mChargeTime, owner);
            if (Animation* chargeFx = CreateOnOwner(def.mChargeFx, owner))
            {
                // This effect is given the charge time left as its own remaining time, where the
                // start effect above has its speed changed to fit.
                const float remaining = mChargeTimeRemaining;
                if (EntityManager* entities = EntityManager::ForEntity(chargeFx->mEntity))
                    entities->AddComponent(chargeFx->mEntity, ComponentManager::TimeRemaining, &remaining);
                if (owner != nullptr && owner->mUnitData->mDef.mPlayerControlled)
                    Animation::ClearTimeModifier(chargeFx);
            }
            ScriptManager::OnWeaponCharging(this);
            if (def.mOnWeaponChargingSound.IsValid() && RandomChance(def.mOnWeaponChargingSoundChance))
                PlayOnOwner(def.mOnWeaponChargingSound, owner);
            CancelOwnerDisables(owner);
            for (HashGuid name : {def.mRemoveControlOnCharge, def.mRemoveControlOnCharge2, def.mRemoveControlOnCharge3,
                                  def.mRemoveControlOnCharge4, def.mRemoveControlOnCharge5})
                RemoveControlByName(owner, name);
        }
        // Applied again in each step once the charge has begun, the completing one included, until
        // the charge is canceled.
        if (owner != nullptr)
            ApplyTriggeredEffects(owner, owner->GetAngle(), EffectTrigger::Charging);
    }
    if (owner != nullptr && owner->mAllegiance != nullptr)
        owner->mAllegiance->TryRumble(def.mChargeRumbleLeft, def.mChargeRumbleRight, def.mChargeTime);
    // Only the step that goes from below full to full reaches the other branch and opens the
    // perfect window. Other steps run the window down, so its time can go below zero.
    if (before >= 1.0f || after < 1.0f)
    {
        mPerfectChargeWindowTimeRemaining -= dt;
    }
    else
    {
        CreateOnOwner(def.mChargeFinishFx, owner);
        PlayOnOwner(def.mChargeFinishSound, owner);
        if (def.mPerfectChargeWindowDuration > 0.0f)
        {
            mPerfectChargeWindowTimeRemaining = def.mPerfectChargeWindowDuration;
            ScriptManager::OnPerfectChargeWindowEntered(this);
        }
        if (def.mForceMaxChargeRelease)
            mRequireControlRelease = true;
    }
    mCharging = true;
    // The minimum decides, not a full charge: with a minimum of 0.3 a weapon that does not wait
    // for release fires as soon as 0.3 is reached.
    return after >= def.mMinChargeToFire;
}

// Runs in the step of the release and returns whether a weapon fired. The request is Update's copy
// of the previous one, as none is pending any more.
bool Weapon::HandleFireRequest(float dt, FireRequest& request)
{
    Unit* owner = Owner();
    const WeaponData::Def& def = mWeaponData->mDef;
    bool fired = false;
    if (CanFireOnRelease())
    {
        // The named weapon fires in place of this one, and its own PostFire takes the clip shot
        // and starts the cooldown there. If none is found, nothing fires.
        if (!mOverrideWeaponFire.empty())
        {
            Weapon* other =
                owner != nullptr ? owner->mWeapons.GetWeapon(HashGuid::Intern(mOverrideWeaponFire.c_str())) : nullptr;
            if (other != nullptr)
            {
                other->Fire(request);
                SetOwnerAnimation(owner, other->GetWeaponData().mDef.mFireGraphic);
                other->PostFire(dt);
                fired = true;
            }
        }
        else
        {
            Fire(request);
            CreateFireEffects(request);
            SetOwnerAnimation(owner, def.mFireGraphic);
            PostFire(dt);
            fired = true;
        }
    }
    else
    {
        ForceCooldown(def.mBelowMinChargeCooldown);
        SetOwnerAnimation(owner, def.mTriggerReleaseGraphic);
    }
    // Read again after the fire, since PostFire may have just turned the weapon off through
    // mDisableOnNextFire. The swap, the charge cancel and the disable are then skipped.
    if (def.mEnabled)
    {
        if (!def.mSwapOnRelease.empty() && owner != nullptr)
            owner->mWeapons.SwapWeapon(this, def.mSwapOnRelease);
        if (def.mCancelChargeOnRelease)
        {
            // Asked before the charge is canceled, while mCharging still tells whether there was
            // one.
            if (!fired && mCharging)
                SetOwnerAnimation(owner, def.mChargeCancelGraphic);
            CancelCharge();
        }
        if (owner != nullptr && def.mTriggerReleaseDisableDuration > 0.0f)
            owner->mStatus.DisableAll(def.mTriggerReleaseDisableDuration, false);
    }
    ScriptManager::OnWeaponTriggerRelease(this, fired);
    return fired;
}

// Does the owner's side of a fire: animation, effects, push, sound and facing. The clip, the
// cooldown and the charge are left to PostFire, which callers run afterwards.
bool Weapon::Fire(FireRequest& request)
{
    if (ConfigOptions::DebugPrintWeapons)
        VEL_LOG(kLogDebug, "Fired: %s", GetDebugName());
    Unit* owner = Owner();
    const WeaponData::Def& def = mWeaponData->mDef;
    SetOwnerAnimation(owner, def.mPreFireAnimation);
    mLastFireTime = World::CurrentTime();
    if (request.AffectOwner && owner != nullptr)
        ApplyTriggeredEffects(owner, owner->GetAngle(), EffectTrigger::Fire);
    // The random angle steers only the push on the owner; the request keeps its own, which the
    // snap below uses.
    const float angle = def.mRandomFireAngle ? RandomFloat(kFireTurn) : request.Angle;
    ApplySelfVelocity(owner, angle);
    // With no owner the fire still counts, with its time recorded, but there is nobody to play
    // sounds or effects on.
    if (owner == nullptr)
        return true;
    AnimationManager* animations = WeaponAnimations();
    // The clip is lowered only after Fire, so a full clip here marks its first shot.
    if (IsClipFull() && !def.mClipStartFx.empty() && animations != nullptr)
        animations->CreateAnimationAtLocation(def.mClipStartFx, owner->GetLocation());
    mFireSoundId = PlayOnOwner(def.mFireSound, owner);
    if (def.mCancelMovement)
        owner->ResetInput();
    if (def.mSetCompleteAngleOnFire && !owner->mWeapons.IsStrafing(this))
        owner->SnapToAngle(request.Angle);
    if ((!def.mFireFromObstacle.empty() || !def.mFireToObstacle.empty()) && def.mDestroyTargetedObstacle)
    {
        World* world = World::Instance();
        for (Weapon* weapon : owner->mWeapons.mWeaponList)
        {
            std::vector<int32_t>& ids = weapon->mOwnedThingIds;
            for (auto it = ids.begin(); world != nullptr && it != ids.end(); ++it)
            {
                Thing* thing = world->GetThing(*it);
                if (thing == nullptr)
                    continue;
                const HashGuid name = thing->GetName();
                if ((!def.mFireFromObstacle.empty() && name == def.mFireFromObstacle) ||
                    (!def.mFireToObstacle.empty() && name == def.mFireToObstacle))
                {
                    thing->MarkDead();
                    ids.erase(it);
                    // The erase made the iterator invalid, so the search of this list has to stop.
                    // Each of the owner's weapons therefore loses at most one matching thing per
                    // fire.
                    break;
                }
            }
        }
    }
    return true;
}

void Weapon::ApplySelfVelocity(Unit* owner, float angle)
{
    if (owner == nullptr || owner->mPhysics == nullptr)
        return;
    const WeaponData::Def& def = mWeaponData->mDef;
    PhysicsComponent& physics = *owner->mPhysics;
    const float z = owner->GetZLocation();
    // At or above the height limit the upward speed is removed and neither upward push is given.
    // The ground push needs a height of exactly 0 and comes before the general one.
    if (z >= def.mMaxSelfVelocityZ)
        physics.mUpwardVelocity = 0.0f;
    else if (z == 0.0f && def.mSelfUpwardVelocityOnGround > 0.0f)
        physics.ApplyUpwardForce(def.mSelfUpwardVelocityOnGround, false, def.mSelfUpwardVelocityOnGround);
    else if (def.mSelfUpwardVelocity != 0.0f)
        physics.ApplyUpwardForce(def.mSelfUpwardVelocity, false, def.mSelfUpwardVelocityCap);
    // Relies on the charge not being reset yet, which PostFire does later. It scales push and cap
    // alike: a multiplier of 0.5 turns 800 with a cap of 1000 into 400 with a cap of 500.
    const float multiplier = CalcVelocityMultiplier(GetChargeFraction());
    if (def.mSelfVelocity != 0.0f)
        physics.ApplyForceAtAngle(angle, def.mSelfVelocity * multiplier, false, def.mSelfVelocityCap * multiplier,
                                  0.0f);
    if (def.mOutOfRangeSelfVelocity > 0.0f)
    {
        const Thing* target = owner->GetAimTarget();
        // Without an aim target the push follows the owner's facing; with one it goes toward the
        // target, and only if that is too far away.
        if (target == nullptr)
        {
            physics.ApplyForceAtAngle(owner->GetAngle(), def.mOutOfRangeSelfVelocity, false,
                                      def.mOutOfRangeSelfVelocity, 0.0f);
        }
        else
        {
            const float reach = GetOutOfRangeDistance();
            // Squares are compared to save a square root: with a reach of 300, a target 400 away
            // gives 160000 against 90000 and the owner is pushed.
            if (Vector2LengthSquared(target->GetLocation() - owner->GetLocation()) > reach * reach)
                physics.ApplyForceAtAngle(AngleTo(owner->GetLocation(), target->GetLocation()),
                                          def.mOutOfRangeSelfVelocity, false, def.mOutOfRangeSelfVelocity, 0.0f);
        }
    }
}

// Settles the costs and side effects of a fire, for the owner's other weapons too. It must follow
// Fire, which still needs the unspent clip and the charge.
void Weapon::PostFire(float dt)
{
    Unit* owner = Owner();
    const WeaponData::Def& def = mWeaponData->mDef;
    CancelOwnerDisables(owner);
    if (def.mArsenalCooldown > 0.0f && owner != nullptr)
        owner->mWeapons.ForceCooldownAll(def.mArsenalCooldown);
    // With no projectiles to send out, the end of the fire comes at once; ram weapons are
    // excepted.
    if (def.mNumProjectiles < 1 && !is<RamWeapon>())
    {
        if (owner != nullptr)
            ApplyTriggeredEffects(owner, owner->GetAngle(), EffectTrigger::FireEnd);
        SetOwnerAnimation(owner, def.mFireEndGraphic);
        AddControlByName(owner, def.mAddControlOnFireEnd);
    }
    for (HashGuid name : {def.mAddControlOnFire, def.mAddControlOnFire2, def.mAddControlOnFire3})
        AddControlByName(owner, name);
    for (HashGuid name : {def.mRemoveControlOnFire, def.mRemoveControlOnFire2, def.mRemoveControlOnFire3,
                          def.mRemoveControlOnFire4, def.mRemoveControlOnFire5})
        RemoveControlByName(owner, name);
    if (!def.mRemoveAllControlSwaps.empty() && owner != nullptr)
        for (Weapon* weapon : owner->mWeapons.mWeaponList)
            if (weapon->mSwappedFromWeapon != nullptr &&
                weapon->mSwappedFromWeapon->GetName() == def.mRemoveAllControlSwaps)
                weapon->mSwappedFromWeapon = nullptr;
    if (def.mForceReleaseOnFire)
        mRequireControlRelease = true;
    if (!def.mForceReleaseWeaponOnFire.empty() && owner != nullptr)
        if (Weapon* other = owner->mWeapons.GetWeapon(def.mForceReleaseWeaponOnFire))
            other->mRequireControlRelease = true;
    // Copied now because the steps below can clear the pending request before scripts are given
    // the location. A fire on release has no pending request, so the previous one supplies it.
    std::optional<Vector2> firedTarget;
    if (mPendingRequest)
        firedTarget = mPendingRequest->TargetLocation;
    else if (mPreviousRequest)
        firedTarget = mPreviousRequest->TargetLocation;
    if (!def.mClearWeaponFireRequestOnFire.empty() && owner != nullptr)
        if (Weapon* other = owner->mWeapons.GetWeapon(def.mClearWeaponFireRequestOnFire))
            other->mPendingRequest.reset();
    if (def.mForceReleaseAllOnFire && owner != nullptr)
        for (Weapon* other : owner->mWeapons.mWeaponList)
            if (other != this && other->CanBeForceReleased())
                other->mRequireControlRelease = true;
    // Used up by a single fire, and written to this weapon's own data copy.
    if (mDisableOnNextFire)
    {
        mWeaponData->mDef.mEnabled = false;
        mDisableOnNextFire = false;
    }
    StartCooldown(-1.0f);
    // Each fire starts the wait for a regained shot anew, so a weapon that fires faster than the
    // interval gets none back meanwhile.
    mNextClipRegenTime = def.mClipRegenInterval;
    // Weapons that pay on release are charged in Update instead, so a shot is not taken twice.
    if (!def.mConsumeClipOnRelease)
    {
        --mClipShotsRemaining;
        if (IsClipEmpty())
            ScriptManager::OnWeaponClipEmpty(this);
    }
    // With a cap of 6 degrees, a scatter of 4 and 3 more per shot ends at 6.
    mScatter = std::min(std::max(mScatter + ScatterRadians(def.mScatter), 0.0f), ScatterRadians(def.mScatterCap));
    if (owner != nullptr)
    {
        if (def.mDisableAttackForDuration > 0.0f)
            owner->mStatus.DisableAttack(def.mDisableAttackForDuration, true);
        if (def.mDisableOwnerForDuration > 0.0f)
            owner->mStatus.DisableAll(def.mDisableOwnerForDuration, true);
    }
    // A clip that regains shots over time needs no reload when it runs empty.
    if (IsClipEmpty() && !(def.mClipRegenInterval > 0.0f))
        StartReload();
    const int32_t danger = def.mCheckDanger ? FindNearbyDanger() : 0;
    if (def.mAllowFire)
        ScriptManager::OnWeaponFired(this, firedTarget ? &*firedTarget : nullptr, danger);
    // Comes after the script call above, so the charge is still in place while scripts react to
    // the fire. With mOnlyChargeOnce it is kept for the next one.
    if (!def.mOnlyChargeOnce)
        CancelChargeFor(owner, true);
    if (owner == nullptr)
        return;
    if (!def.mSwapOnFire.empty() && def.mAllowFire)
        owner->mWeapons.SwapWeapon(this, def.mSwapOnFire);
    if (!def.mAddOnFire.empty())
        owner->mWeapons.SwapIn(this, def.mAddOnFire);
}

void Weapon::CancelChargeFor(Unit* owner, bool postFire)
{
    const WeaponData::Def& def = mWeaponData->mDef;
    // Taken before the reset below, since the cancel graphic and the script call need the charge
    // as it was.
    const float fraction = GetChargeFraction();
    mChargeTimeRemaining = def.mChargeTime;
    if (def.mClearFireRequestOnChargeCancel)
        mPendingRequest.reset();
    // The charge time and request are reset even when no charge was under way; the effects, sound
    // and script call need one.
    if (!mCharging)
        return;
    // Shown only for a charge that had begun but was short of the minimum, not for one that was
    // ready to fire.
    if (owner != nullptr && !def.mChargeCancelGraphic.empty() && fraction > 0.0f && fraction < def.mMinChargeToFire)
        SetOwnerAnimation(owner, def.mChargeCancelGraphic);
    AddControlByName(owner, def.mAddControlOnChargeCancel);
    AddControlByName(owner, def.mAddControlOnChargeCancel2);
    AudioManager::FadeOutSound(mChargeSoundId, def.mChargeSoundFadeTime);
    mChargeSoundId = 0;
    if (owner != nullptr)
        ClearTriggeredEffects(owner, EffectTrigger::Charging);
    // Cleared before the script call, so a further cancel made from there ends at the mCharging
    // test above.
    mCharging = false;
    ScriptManager::OnWeaponChargeCanceled(this, fraction, postFire);
}

void Weapon::Cancel()
{
    if (mWeaponData->mDef.mDestroySpawnsOnCancel)
    {
        if (World* world = World::Instance())
            for (int32_t id : mOwnedThingIds)
                if (Thing* thing = world->GetThing(id))
                    thing->MarkDead();
        // The ids are dropped even when there is no world to look them up in, so the list is empty
        // afterwards.
        mOwnedThingIds.clear();
    }
    CancelCharge();
}

}  // namespace vel
