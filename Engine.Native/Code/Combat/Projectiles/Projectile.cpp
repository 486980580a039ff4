/*
 * Holds the state that projectile types share and carries it from launch to disposal. Launch
 * resets the object, reads speed, range, fuse and blast values from mProjectileData, which must be
 * filled beforehand, and then lets the owner and the weapon change them. The timers and flags set
 * there are what an update such as the lob's counts down and acts on, while calls like Pause, Kill
 * and Refresh alter them in between. The owner is kept as a unit id and the weapon is checked
 * again at each use, since either may be gone before the shot is.
 */
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Combat/Weapons/BlinkWeapon.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/StringHash.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/BodyTransition.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/ThingHandle.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/World.h"

#include <cmath>
#include <cstring>
#include <string>

namespace vel
{

namespace
{
// The screen height of one unit of Z on the isometric ground.
constexpr float kZToScreenY = 0.8660254f;

constexpr float kProjectileQuarterTurn = kPi * 0.5f;

AnimationManager* WorldAnimations()
{
    return AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
}

// The main animation first, then the attached ones.
std::vector<Animation*> AnimationsOf(const Thing& thing)
{
    std::vector<Animation*> animations;
    if (thing.mAnimation != nullptr)
        animations.push_back(thing.mAnimation);
    for (const std::vector<Animation*>* list : {&thing.mAttachedAnimsFront, &thing.mAttachedAnimsBack})
    {
        for (Animation* animation : *list)
        {
            if (animation != nullptr)
                animations.push_back(animation);
        }
    }
    return animations;
}

// The animation systems pass over an entity that carries SkipUpdate: the animation freezes.
void SetSkipUpdate(Animation* animation, bool skip)
{
    EntityManager* manager =
        EntityManager::IsAlive(animation->mEntity) ? EntityManager::ForEntity(animation->mEntity) : nullptr;
    if (manager == nullptr || manager->HasComponent(animation->mEntity, ComponentManager::SkipUpdate) == skip)
        return;
    if (skip)
    {
        const ComponentType type = ComponentManager::SkipUpdate;
        manager->AddComponents(animation->mEntity, &type, 1);
    }
    else
    {
        manager->RemoveComponent(animation->mEntity, ComponentManager::SkipUpdate);
    }
}
}  // namespace

Projectile::Projectile(uint32_t type) : Thing(type) {}

// Looks the unit up by id at each call, so the answer can change from the owner to its spawner and
// then to null while the shot lives. Callers have to test for null.
Thing* Projectile::Owner() const
{
    if (Unit* owner = UnitManager::GetUnit(mOwnerId))
        return owner;
    // The owner may be gone while what spawned it still fights: its shots stay on that side.
    if (mOwnerSpawnedById != 0)
        return UnitManager::GetUnit(mOwnerSpawnedById);
    return nullptr;
}

Weapon* Projectile::GetLiveWeapon() const
{
    // Weapons are pooled too: a disposed or reassigned weapon is no longer the one that fired.
    if (mWeapon == nullptr || mWeapon->IsDisposed() || mWeapon->mOwnerId != mOwnerId)
        return nullptr;
    return mWeapon;
}

// Ties in spawn time go to the longer pause still to run: of two shots spawned together with 0.2 s
// and 0.1 s left, the first counts as older. With both values equal neither is older, which lets
// this serve as a sort order.
bool Projectile::IsOlderThan(const Projectile& other) const
{
    return mSpawnTime < other.mSpawnTime ||
           (mSpawnTime == other.mSpawnTime && mPauseTimeRemaining > other.mPauseTimeRemaining);
}

void Projectile::Launch(Entity entity, Weapon* weapon, Vector2 location, const FireRequest& request,
                        HashGuid groupName, int32_t fireIndex, int32_t volley)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    // Brings the angle into one turn counted from 0: 7.0 becomes 0.717 and -1.571 becomes 4.712.
    // fmod keeps the sign of its input, hence the added turn for negative results.
    double wrapped = std::fmod(static_cast<double>(request.Angle), 2.0 * 3.14159265358979323846);
    float angle = static_cast<float>(wrapped);
    if (wrapped < 0.0)
        angle = static_cast<float>(wrapped) + kTwoPi;

    mEntity = entity;
    Init(location, angle, mProjectileData.GetThingData(), nullptr);
    if (World* world = World::Instance())
        mId = world->GetNextProjectileId();
    mSpawnAngle = angle;
    if (mPhysics != nullptr)
        mPhysics->mIgnoreGravity = true;

    mFireIndex = fireIndex;
    mWaveIndex = 0;
    mBonusProjectileWave = false;
    mWaveSlot = 0;
    mVolley = volley;
    mDamageScale = weapon != nullptr ? weapon->GetWeaponData().mDef.mDamageMultiplier : 1.0f;

    // The object comes from a pool and can still hold the values of its last shot. A field that
    // changes during a shot needs its reset in this launch, or the next shot inherits it.
    mDamageBonus = 0;
    mArmed = false;
    mHitThings.clear();
    mImpactedProjectiles.clear();
    mTouchedThings.clear();
    mBlastVictims.clear();
    mDetonated = false;
    mDetonationCount = 0;
    mDeathRequested = false;
    mSilent = false;
    mImpactLocation = Vector2();
    mBlockSpawns = false;
    mBlinkBoosted = false;
    mFireEndProjectile = false;
    mForceOwnerReturn = false;
    mPauseTimeRemaining = 0.0f;
    mReflected = false;
    mReflector = nullptr;
    mDeflected = false;
    mHasImpact = false;
    mOwnerIsTraitor = false;
    mInheritedElapsedTimeMultiplier = 1.0f;
    mOwnerDeathAnimation = HashGuid();
    mSizeProgress = 0.0f;
    mDirectionZSlope = 0.0f;
    mDebugCircleDetonation = 0;

    mStartDelayRemaining = def.mStartDelay;
    mHasStarted = def.mStartDelay <= 0.0f;
    // The draw grid files units and obstacles only: the manager hands projectiles to the draw
    // lists itself, reading the visible flag.
    if (!mHasStarted && !def.mDrawDuringPause)
        mVisible = false;

    mUseStartMarker = true;
    mWeapon = weapon;
    mOwnerId = weapon != nullptr ? weapon->mOwnerId : request.OwnerId;
    // Cleared before Owner() is called, which could otherwise fall back on the spawner left from
    // the previous shot.
    mOwnerSpawnedById = 0;
    mOwnerName = HashGuid();
    Thing* owner = Owner();
    if (owner != nullptr)
    {
        if (const Unit* unit = owner->cast<Unit>())
        {
            mOwnerSpawnedById = unit->mSpawnedBy;
            if (!def.mIgnoreOwnerAllegiance)
                mOwnerIsTraitor = unit->mStatus.mCharmed;
            mOwnerName = unit->mUnitData->mName;
        }
    }
    else if (weapon != nullptr)
    {
        mOwnerName = weapon->mCachedOwnerName;
    }
    if (!groupName.empty())
        mGroupNames.push_back(groupName);
    if (weapon != nullptr)
    {
        weapon->mWasLastFirePerfectCharge = weapon->IsInPerfectChargeWindow();
        AnimationManager* animations = WorldAnimations();
        if (weapon->mWasLastFirePerfectCharge && !def.mAttachedPowershotAnimation.empty() && animations != nullptr)
            AttachAnimationFront(animations->CreateAnimationOnThing(def.mAttachedPowershotAnimation, this));
    }

    mCurrentSpeed = def.mSpeed + (def.mSpeedVariance != 0.0f ? RandomFloatRange(-def.mSpeedVariance, def.mSpeedVariance) : 0.0f);
    mCurrentSpinRate = def.mSpinRate +
                       (def.mSpinRateVariance != 0.0f ? RandomFloatRange(-def.mSpinRateVariance, def.mSpinRateVariance) : 0.0f);
    mJumpsRemaining = def.mNumJumps;
    mPenetrationsRemaining = def.mNumPenetrations;
    mRange = def.mRange;
    mCurrentMaxSpeed = def.mMaxSpeed;
    mCurrentAcceleration = def.mAcceleration;
    mRangeSqrd = mRange * mRange;
    mDecelerating = false;

    mBlastRadius = def.mBlastStartRadius > 0.0f ? def.mBlastStartRadius : 0.0f;
    mBlastRadiusModifier = 1.0f;
    mBlastModifierTarget = 1.0f;
    mBlastModifierRate = 0.0f;
    mBlastTimeRemaining = 0.0f;
    if (def.mMaxBlastModifier > 0.0f)
    {
        mBlastModifierTarget = def.mMaxBlastModifier;
        // A MaxBlastModifier of 3 over 2 s gives a rate of 1 per second, one of 0.5 over 2 s gives
        // 0.25. The rate is positive for a shrinking blast too, since it only says how fast to
        // move toward the target.
        if (def.mBlastModifierDuration != 0.0f)
            mBlastModifierRate = std::fabs(1.0f - def.mMaxBlastModifier) / def.mBlastModifierDuration;
    }

    ApplyAnimationRadius();

    mObstacleIgnoreTimeRemaining = def.mIgnoreObstacleImpactDuration;
    mTimeThresholdRemaining = def.mTimeThreshold;
    mReturnTimer = def.mReturnToOwnerAfterInactiveSeconds;
    // Return and reversal share one timer, and ReverseAfterDuration wins when both are set.
    if (def.mReverseAfterDuration != 0.0f)
        mReturnTimer = def.mReverseAfterDuration;

    if (mProjectileData.HasFuse() && !def.mStartFuseOnTouchdown)
    {
        // A FuseStart of 0 or more sets the first fuse alone; ApplyFuse goes back to Fuse. With
        // Fuse 2 and FuseStart 0.5 the first runs 0.5 s and a refilled one 2 s.
        mFuseRemaining = def.mFuseStart < 0.0f ? def.mFuse : def.mFuseStart;
        // A growing blast shows its animations from nothing.
        if (def.mBlastSpeed > 0.0f && !def.mAnimIgnoreBlastRadius)
            SetAttachedAnimationRadius(0.0f);
    }
    else
        mFuseRemaining = FLT_MAX;
    mTotalFuseRemaining = def.mTotalFuse > 0.0f ? def.mTotalFuse : FLT_MAX;
    mMoveIntervalTimer = def.mMoveIntervalStart;

    RefreshLocation();
    // Has to follow the assignments above, which would overwrite the speed, range, spin rate and
    // acceleration it changes. It must also come before the target location below, which uses the
    // scaled range.
    ApplyOwnerAtLaunch(owner, weapon, request);
    if (mHasStarted)
    {
        PlayStartFx();
        StartGrowth();
    }

    mTargetLocation = request.TargetLocation;
    // A zero target counts as none given, so the point at full range along the angle stands in.
    // The sine is negated: angle pi / 2 and range 300 give an offset of (0, -300).
    if (mTargetLocation == Vector2() && mRange > 0.0f)
        mTargetLocation = location + Vector2(std::cos(angle), -std::sin(angle)) * mRange;
    if (def.mAttachToOwner && owner != nullptr)
    {
        Vector2 offset;
        if (weapon != nullptr)
            offset = weapon->GetFireOffset(def.mUseOwnerAngle ? owner->GetAngle() : GetAngle());
        AttachTo(owner, offset);
        const ThingData* thingData = mProjectileData.GetThingData();
        mAttachOffsetZ = thingData != nullptr ? thingData->mDef.mOffsetZ : 0.0f;
    }
    if (def.mMatchOwnerBody && owner != nullptr && owner->mBody != nullptr && EnsureBody() != nullptr)
    {
        mBody->MultiplyScale(owner->mBody->GetScale());
        mBody->SetFlipFlags(owner->mBody->GetFlipFlags());
        UpdateGeometry();
    }
    if (def.mSetAnimRadialOffset)
        ApplyRadialOffsets();
    if (mAnimation != nullptr)
        Animation::ClearFlashSync(mAnimation);
    // SetLocation may have run several times above; this drops the place it recorded, so the first
    // step starts from where the shot now is.
    mPreviousLocation = GetLocation();
    mTravelledDistanceSqrd = 0.0f;
    mDebugName.clear();
}

void Projectile::ApplyOwnerAtLaunch(Thing* owner, Weapon* weapon, const FireRequest& request)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    Unit* unit = owner != nullptr ? owner->cast<Unit>() : nullptr;
    if (def.mClearOnAttackEffects && unit != nullptr)
        unit->mStatus.ClearOnAttackEffects();
    // A gun's charge scales what it fires, owner or not.
    if (weapon != nullptr && weapon->is<GunWeapon>())
    {
        MultiplyDamage(weapon->GetDamageMultiplier());
        MultiplyRange(weapon->GetRangeMultiplier(true));
        const float speed = weapon->GetSpeedMultiplier();
        // The maximum goes first because MultiplySpeed caps at it: speed 500 with maximum 500 and
        // factor 1.5 ends at 750 this way and would stay at 500 the other way round.
        MultiplyMaxSpeed(speed);
        MultiplySpeed(speed);
        if (EnsureBody() != nullptr)
        {
            mBody->SetScale(weapon->GetScaleMultiplier());
            UpdateGeometry();
        }
    }
    if (owner == nullptr)
        return;
    if (unit != nullptr && (def.mActiveBlinkSpeedMultiplier > 0.0f || def.mActiveBlinkRangeMultiplier > 0.0f))
    {
        for (Weapon* ownerWeapon : unit->mWeapons.mWeaponList)
        {
            const BlinkWeapon* blink = ownerWeapon != nullptr ? ownerWeapon->cast<BlinkWeapon>() : nullptr;
            if (blink == nullptr || !blink->IsBlinking())
                continue;
            if (def.mActiveBlinkSpeedMultiplier > 0.0f)
                MultiplySpeed(def.mActiveBlinkSpeedMultiplier);
            if (def.mActiveBlinkRangeMultiplier > 0.0f)
                MultiplyRange(def.mActiveBlinkRangeMultiplier);
            mBlinkBoosted = true;
        }
    }
    const Vector2 velocity = owner->mPhysics != nullptr ? owner->mPhysics->mVelocity : Vector2();
    if (def.mInheritOwnerVelocityMultiplier > 0.0f)
    {
        const float length = Vector2Length(mDirection);
        const Vector2 heading = length > 0.0f ? mDirection / length : Vector2();
        // Only the part of the owner's velocity along the shot's heading counts. At a multiplier
        // of 0.5 an owner moving at 200 straight along it adds 100, one moving sideways adds
        // nothing, and one backing away takes speed off. The maximum speed does not cap this.
        mCurrentSpeed += Vector2Dot(velocity, heading) * def.mInheritOwnerVelocityMultiplier;
    }
    const Thing* target = request.Target.Get();
    if (def.mSpinFromOwnerVelocityMultiplier > 0.0f && (target == nullptr || target->mDead))
    {
        if (velocity == Vector2())
        {
            mCurrentSpinRate = 0.0f;
        }
        else
        {
            // The turn from the owner's course to the projectile's, kept within a quarter turn
            // either way: a shot sideways from a moving owner curls back toward its course.
            const float turn = WrapAngle(GetAngle() - AngleTo(Vector2(), velocity) + 3.0f * kPi) - kPi;
            // A turn of 0.5 with a multiplier of 2 gives a spin rate of 1; a turn of 3 is first
            // cut to 1.571 and gives 3.142.
            mCurrentSpinRate =
                std::clamp(turn, -kProjectileQuarterTurn, kProjectileQuarterTurn) * def.mSpinFromOwnerVelocityMultiplier;
        }
    }
}

// The move to the owner's marker is done for any fire index, but the effects play only for index
// 0, so a fire of several projectiles shows them once. The move comes first because the effects
// are placed at the resulting location.
void Projectile::PlayStartFx()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (mUseStartMarker && !def.mStartAtMarker.empty())
    {
        if (const Thing* owner = Owner())
        {
            Vector2 marker = owner->GetPointLocation(def.mStartAtMarker.GetId());
            // The marker is where the shot is drawn; its ground point lies below by its height.
            marker.y += GetZLocation() * kZToScreenY;
            mSpawnLocation = marker;
            SetLocation(marker);
        }
    }
    if (mFireIndex != 0)
        return;
    AnimationManager* animations = WorldAnimations();
    if (animations == nullptr)
        return;
    for (HashGuid effect : {def.mStartFx, def.mStartFx2})
    {
        if (!effect.empty())
            animations->CreateAnimationAtLocation(effect, GetLocation());
    }
}

void Projectile::StartGrowth()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mMaxSize <= 0.0f || def.mSizeDuration <= 0.0f || EnsureBody() == nullptr)
        return;
    BodyTransitionParams grow;
    grow.mTarget = def.mMaxSize;
    grow.mStart = mBody->GetScale();
    grow.mDuration = def.mSizeDuration;
    mBody->StartScaleTransition(grow);
    // The callback refreshes the geometry as the scale changes; without it the shape would not
    // follow the growing body. The cast holds because the callback is bound to this object.
    mBody->mScaleTransition.mCallback = ThingCallback(this, [](Thing* thing) {
        auto* projectile = static_cast<Projectile*>(thing);
        projectile->mSizeProgress = std::clamp(projectile->mBody->mScaleTransition.mProgress, 0.0f, 1.0f);
        projectile->RefreshGeometry();
    });
}

void Projectile::SetAttachedAnimationRadius(float radius)
{
    for (std::vector<Animation*>* list : {&mAttachedAnimsFront, &mAttachedAnimsBack})
    {
        for (Animation* animation : *list)
        {
            if (animation != nullptr)
                animation->SetScaleRadius(radius);
        }
    }
}

void Projectile::ApplyAnimationRadius()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mDrawAsBeam || (def.mBlastSpeed > 0.0f && !def.mAnimIgnoreBlastRadius))
        return;
    SetAttachedAnimationRadius(def.mDamageRadius * mBlastRadiusModifier);
}

void Projectile::ApplyRadialOffsets()
{
    const Thing* parent = mParent.Get();
    const float angle = parent != nullptr ? parent->GetAngle() : GetAngle();
    for (std::vector<Animation*>* list : {&mAttachedAnimsFront, &mAttachedAnimsBack})
    {
        for (Animation* animation : *list)
        {
            const AnimationData* data = animation != nullptr ? animation->Data() : nullptr;
            if (data == nullptr || data->mDef.mRadialOffsetMin <= 0.0f)
                continue;
            const float distance = RandomFloatRange(data->mDef.mRadialOffsetMin, data->mDef.mRadialOffsetMax);
            Animation::AddDrawOffset(animation, Vector2(std::cos(angle) * distance,
                                                        -std::sin(angle) * data->mDef.mRadialOffsetScaleY * distance));
        }
    }
}

// Freezes the animations first, so that a pause of 0 or less goes straight on to Unpause, which
// thaws them. The shot is hidden in either case unless DrawDuringPause is set, and the lob's
// update shows it again once no pause is left.
void Projectile::Pause(float seconds)
{
    mPauseTimeRemaining = seconds;
    for (Animation* animation : AnimationsOf(*this))
        SetSkipUpdate(animation, true);
    if (seconds <= 0.0f)
        Unpause();
    if (!mProjectileData.mDef.mDrawDuringPause)
        mVisible = false;
}

// Leaves mPauseTimeRemaining alone. With UnpauseResetLocation the shot moves to the fire point of
// the owner as it stands now, which takes a live owner and a live weapon; otherwise it resumes
// where it was.
void Projectile::Unpause()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    Thing* owner = Owner();
    Weapon* weapon = GetLiveWeapon();
    if (def.mUnpauseResetLocation && owner != nullptr && weapon != nullptr)
        SetLocation(owner->GetLocation() + weapon->GetFireOffset(GetAngle()));
    ResumeAnimations();
}

void Projectile::ResumeAnimations()
{
    for (Animation* animation : AnimationsOf(*this))
        SetSkipUpdate(animation, false);
}

// Only marks the projectile; the lob's update acts on the mark at its next step. mSilent is set
// but not cleared here, so a later loud Kill does not undo a silent one.
void Projectile::Kill(bool silent)
{
    mDeathRequested = true;
    if (silent)
        mSilent = true;
}

void Projectile::Arm()
{
    if (!mProjectileData.mDef.mArmedGraphic.empty())
        SetAnimation(mProjectileData.mDef.mArmedGraphic, false, true, false, HashGuid());
    // Set before the detonation, so GetDamageAddition counts the armed bonus while it runs. The
    // script hears of the arming last.
    mArmed = true;
    if (mProjectileData.mDef.mDetonateWhenArmed)
        Detonate();
    ScriptManager::OnProjectileArm(this);
}

// 400 times 2 with a maximum of 600 gives 600. A speed already above the maximum is pulled down to
// it even by a factor of 1.
void Projectile::MultiplySpeed(float factor)
{
    mCurrentSpeed = std::min(mCurrentSpeed * factor, mCurrentMaxSpeed);
}

void Projectile::MultiplyMaxSpeed(float factor)
{
    mCurrentMaxSpeed *= factor;
    mCurrentAcceleration *= factor;
}

void Projectile::MultiplyRange(float factor)
{
    mRange *= factor;
    mRangeSqrd = mRange * mRange;
}

void Projectile::RestartTotalFuse()
{
    if (mProjectileData.mDef.mTotalFuse > 0.0f)
        mTotalFuseRemaining = mProjectileData.mDef.mTotalFuse;
    if (mProjectileData.mDef.mSetAnimRadialOffset)
        ApplyRadialOffsets();
}

void Projectile::ApplyFuse()
{
    if (mProjectileData.HasFuse())
        mFuseRemaining = mProjectileData.mDef.mFuse;
}

// HasFuse can be true for a lob that still waits for touchdown, and without the FLT_MAX test a
// refresh in flight would start its fuse early.
void Projectile::Refresh()
{
    RestartTotalFuse();
    // FLT_MAX is the fuse of a projectile that has none yet (it waits for touchdown, or has no fuse).
    if (mFuseRemaining != FLT_MAX)
        ApplyFuse();
}

// With MaxDetonations 5 the count goes to 4, so the next detonation reaches the limit in
// IsDoneDetonating. Without a limit the fuse is moved instead: with 10 s of total fuse left and a
// Fuse of 2 the next detonation comes in 8 s, one fuse length before the total fuse ends.
void Projectile::MakeNextDetonationFinal()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (!def.mMultiDetonate)
        return;
    if (def.mMaxDetonations <= 0)
        mFuseRemaining = mTotalFuseRemaining - def.mFuse;
    else
        mDetonationCount = def.mMaxDetonations - 1;
}

// A forced return holds even without an owner; the other two ways need one. The timer counts only
// when its own data field is set, because ReverseAfterDuration runs on the same timer.
bool Projectile::IsReturningToOwner() const
{
    if (mForceOwnerReturn)
        return true;
    if (Owner() == nullptr)
        return false;
    const ProjectileData::Def& def = mProjectileData.mDef;
    return (def.mReturnToOwnerAfterInactiveSeconds != 0.0f && mReturnTimer < 0.0f) ||
           (def.mFinalJumpToOwner && mJumpsRemaining < 1);
}

// Without MultiDetonate one detonation is enough, except for touchdown projectiles. With it, a
// MaxDetonations of 0 or less means no limit, and the answer stays false.
bool Projectile::IsDoneDetonating() const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (!def.mMultiDetonate)
        return mDetonated && !def.mDetonateOnTouchdown;
    return def.mMaxDetonations >= 1 && mDetonationCount >= def.mMaxDetonations;
}

bool Projectile::HasDetonation() const
{
    return mProjectileData.mDef.mDamageRadius > 0.0f || !mProjectileData.mDef.mSpawnOnDetonate.empty();
}

float Projectile::GetDamageAddition() const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    float addition = static_cast<float>(mDamageBonus) + def.mDamageAddition;
    if (mArmed)
        addition += def.mArmedDamageAddition;
    return addition;
}

bool Projectile::Dispose(bool fromPublicDispose)
{
    // The base goes first, so the owner id and the weapon are still in place while it runs.
    const bool wasDisposed = Thing::Dispose(fromPublicDispose);
    mWeapon = nullptr;
    mOwnerName = HashGuid();
    mOwnerId = -1;
    return wasDisposed;
}

void Projectile::SetLocation(Vector2 location)
{
    mPreviousLocation = GetLocation();
    Thing::SetLocation(location);
}

void Projectile::Detach()
{
    // GetTipLocation measures from this point, so a released shot counts from where it was let go
    // and not from its launch.
    mSpawnLocation = GetLocation();
    Thing::Detach();
}

// Averages the polygon points farthest from mSpawnLocation, taking squared distances within 1 of
// the best as equal. From (0, 0) the corners (100, 5) and (100, -5) both give 10025 and the tip is
// (100, 0). Starting the best at -1 makes even a first point at distance 0 count, so the division
// does not meet a count of 0.
Vector2 Projectile::GetTipLocation() const
{
    if (!mGeometry.has_value() || mGeometry->mPoints.empty())
        return GetLocation();
    float best = -1.0f;
    Vector2 sum;
    int32_t count = 0;
    for (Vector2 point : mGeometry->mPoints)
    {
        const float distance = Vector2LengthSquared(point - mSpawnLocation);
        if (distance > best + 1.0f)
        {
            best = distance;
            sum = point;
            count = 1;
        }
        else if (distance >= best - 1.0f)
        {
            sum = sum + point;
            ++count;
        }
    }
    return sum * (1.0f / static_cast<float>(count));
}

const char* Projectile::GetDebugName() const
{
    return KeepDebugName([](const Thing& thing) {
        const auto& projectile = static_cast<const Projectile&>(thing);
        const char* owner = "null";
        if (const Thing* ownerThing = projectile.Owner())
            owner = ownerThing->GetDebugName();
        else if (Weapon* weapon = projectile.GetLiveWeapon())
            owner = weapon->GetDebugName();
        return std::string("Projectile = ") + projectile.mProjectileData.mName.c_str() + ", Owner = " + owner;
    });
}

// Falls linearly from 1 at the centre to edge at the radius and stays there beyond it. With edge
// 0.4 and radius 200 a distance of 100 gives 0.7. A radius of 0 or less gives edge everywhere but
// at the centre itself.
float Projectile::Falloff(float edge, Vector2 a, Vector2 b, float radius)
{
    const float distance = Vector2Length(a - b);
    if (distance == 0.0f)
        return 1.0f;
    const float t = radius > 0.0f ? std::clamp(distance / radius, 0.0f, 1.0f) : 1.0f;
    return 1.0f + t * (edge - 1.0f);
}

// Switches on the hash of the name; the labels are compile-time constants, so two listed names
// with the same hash would not compile. An unlisted name can still share a listed hash, which is
// why Matches checks the name before an address is given out. The addresses point into this
// object.
PropertyInfo Projectile::GetFieldByName(const char* name)
{
    if (name == nullptr)
        return PropertyInfo();
    NamedField field;
    switch (HashStringFnv1a(name))
    {
    case HashStringFnv1a("HasStarted"): field = {"HasStarted", TypeId::Bool, &mHasStarted}; break;
    case HashStringFnv1a("UseStartMarker"): field = {"UseStartMarker", TypeId::Bool, &mUseStartMarker}; break;
    case HashStringFnv1a("ForceOwnerReturn"): field = {"ForceOwnerReturn", TypeId::Bool, &mForceOwnerReturn}; break;
    case HashStringFnv1a("Detonated"): field = {"Detonated", TypeId::Bool, &mDetonated}; break;
    case HashStringFnv1a("BlockSpawns"): field = {"BlockSpawns", TypeId::Bool, &mBlockSpawns}; break;
    case HashStringFnv1a("OwnerId"): field = {"OwnerId", TypeId::Int32, &mOwnerId}; break;
    case HashStringFnv1a("FireIndex"): field = {"FireIndex", TypeId::Int32, &mFireIndex}; break;
    case HashStringFnv1a("Volley"): field = {"Volley", TypeId::Int32, &mVolley}; break;
    case HashStringFnv1a("WaveIndex"): field = {"WaveIndex", TypeId::Int32, &mWaveIndex}; break;
    case HashStringFnv1a("OwnerSpawnedById"): field = {"OwnerSpawnedById", TypeId::Int32, &mOwnerSpawnedById}; break;
    case HashStringFnv1a("Range"): field = {"Range", TypeId::Float, &mRange}; break;
    case HashStringFnv1a("RangeSqrd"): field = {"RangeSqrd", TypeId::Float, &mRangeSqrd}; break;
    case HashStringFnv1a("BlastRadius"): field = {"BlastRadius", TypeId::Float, &mBlastRadius}; break;
    case HashStringFnv1a("BlastTimeRemaining"): field = {"BlastTimeRemaining", TypeId::Float, &mBlastTimeRemaining}; break;
    case HashStringFnv1a("BlastRadiusModifier"):
        field = {"BlastRadiusModifier", TypeId::Float, &mBlastRadiusModifier};
        break;
    case HashStringFnv1a("PauseTimeRemaining"): field = {"PauseTimeRemaining", TypeId::Float, &mPauseTimeRemaining}; break;
    case HashStringFnv1a("SpawnAngle"): field = {"SpawnAngle", TypeId::Float, &mSpawnAngle}; break;
    default: break;
    }
    if (!field.Matches(name))
        return PropertyInfo();
    PropertyInfo info = PlainFieldInfo(field.mType, field.mAddress);
    // The owner is fixed at launch and the squared range follows Range: scripts read them only.
    info.mReadOnly = field.mAddress == &mOwnerId || field.mAddress == &mRangeSqrd;
    return info;
}

}  // namespace vel
