// Visual effects an animation spawns again and again, by time or along the distance it moves,
// within its own cap, its record's per-call cap and its manager's caps and frame budget.
#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Thing.h"

#include <algorithm>
#include <cmath>

namespace vel
{

namespace
{

constexpr float kSpawnDegreesToRadians = 0.0174532925f;
constexpr float kSpawnHalfPi = 1.5707964f;
// The screen height of one unit of height (cos 30 degrees).
constexpr float kSpawnHeightToScreen = 0.8660254f;
// The frame budget's base, scaled by VfxManagerCapMultiplier.
constexpr float kVfxFrameBudgetBase = 25.0f;
// Spawns in one call at which the call is reported as unintended.
constexpr int32_t kVfxCallReportCount = 100;
// A record whose interval or distance re-arms by nothing (0 or less) would stay due for ever: one
// call stops here whatever the record says.
constexpr int32_t kVfxCallSpawnCeiling = 1000;

// The cast drops the fraction: a multiplier of 1 gives a budget of 25, and 0.5 gives 12 rather
// than 12.5.
int32_t FrameBudget()
{
    return static_cast<int32_t>(kVfxFrameBudgetBase * ConfigOptions::VfxManagerCapMultiplier);
}

// A cap of 0 or less means no cap. The comparison is made in floats so that a scaled cap keeps its
// fraction: a cap of 5 with a multiplier of 0.5 is reached at 3 animations, since 3 >= 2.5 and 2
// is not.
bool ManagerHoldsAtLeast(const AnimationManager& manager, int32_t cap)
{
    return cap > 0 && static_cast<float>(manager.GetAnimationCount()) >=
                          static_cast<float>(cap) * ConfigOptions::VfxManagerCapMultiplier;
}

bool FrameSpawnsAtLeast(const AnimationManager& manager, int32_t cap)
{
    return cap > 0 && static_cast<float>(manager.mFrameSpawnCount) >=
                          static_cast<float>(cap) * ConfigOptions::VfxManagerCapMultiplier;
}

// Reporting only: spawning goes on past the budget.
void ReportFrameBudget(const AnimationManager& manager, const Animation& active)
{
    const int32_t budget = FrameBudget();
    if (manager.mFrameSpawnCount < budget)
        return;
    // The front entry is reported as the worst offender, so this relies on the list coming back
    // with the highest count first.
    const AnimationManager::NameCounts worst = manager.CountFrameSpawnsByName();
    const HashGuid worstName = worst.empty() ? HashGuid() : worst.front().first;
    const int32_t worstCount = worst.empty() ? 0 : worst.front().second;
    const HashGuid activeName = active.pData != nullptr ? active.pData->mName : active.mName;
    VEL_REPORT("false", nullptr, "Vfx Frame Budget Exceeded (%d / %d). Worst Offender: %s, (%d), Active Offender: %s",
               manager.mFrameSpawnCount, budget, worstName.c_str(), worstCount, activeName.c_str());
}

EntityManager* EntitiesOf(Entity entity)
{
    return !entity.IsNull() && EntityManager::IsAlive(entity) ? EntityManager::ForEntity(entity) : nullptr;
}

// The checks before a spawning step: the animation's own state and cap, then the manager's caps.
bool MaySpawnVfx(const Animation& animation, const AnimationManager& manager)
{
    // A cap of 0 or less leaves the animation unlimited. The record is read right after this
    // without a test, so callers must have checked pData.
    if (animation.mVfxBlocked || animation.mStopped || (animation.mVfxCap > 0 && animation.mVfxSpawnCount >= animation.mVfxCap))
        return false;
    const AnimationDef& def = animation.pData->mDef;
    if (ManagerHoldsAtLeast(manager, def.mVisualFxManagerCap) || FrameSpawnsAtLeast(manager, def.mVisualFxManagerFrameCap))
        return false;
    // Reported after the caps, so an animation that they turn away is not named as the active
    // offender.
    ReportFrameBudget(manager, animation);
    return true;
}

// The angle handed to the spawned effects: the record's offset, and with VisualFxUse3DAngle the
// direction moved since the last spawn as seen on screen.
float VfxAngleTo(const Animation& animation, Vector2 location, float z)
{
    const AnimationDef& def = animation.pData->mDef;
    float angle = def.mVisualFxAngleOffset * kSpawnDegreesToRadians;
    if (def.mVisualFxUse3DAngle)
    {
        // A default Vector2 stands for "no last location yet". The current location then serves as
        // the previous one, so no sideways movement enters the first angle.
        const Vector2 previous = animation.mVfxLastLocation == Vector2() ? location : animation.mVfxLastLocation;
        // Height lifts a thing on screen, so the change in scaled height is taken off the change
        // in y. The quarter turn makes movement along positive x the zero angle: a step of (10, 0)
        // at constant height gives atan2(10, 0), a quarter turn, and the subtraction brings it to
        // 0.
        angle += WrappedAtan2(location.x - previous.x, (location.y - previous.y) - (z * kSpawnHeightToScreen -
                                                                                  animation.mVfxLastZ * kSpawnHeightToScreen)) -
                 kSpawnHalfPi;
    }
    return angle;
}

// Adds a call's spawns in one go, after its loop has returned. Refused creations are included,
// because the loops count attempts.
void CountFrameSpawns(AnimationManager& manager, const Animation& animation, int32_t spawned)
{
    manager.mFrameSpawnCount += spawned;
    if (spawned >= kVfxCallReportCount)
        VEL_REPORT("frameSpawns < 100", nullptr, "%s spawned more than 100 VisualFX in 1 frame, probably not intended.",
                   (animation.pData != nullptr ? animation.pData->mName : animation.mName).c_str());
}

// Where the next effect spawns before any radial offset or interpolation.
Vector2 VfxSpawnPoint(const Animation& animation)
{
    const AnimationDef& def = animation.pData->mDef;
    Thing* owner = animation.mOwner;
    const Vector2 offset(def.mVisualFxOffsetX, def.mVisualFxOffsetY);
    // The marker needs an owner to be looked up on. Without one the animation's own location is
    // used, and the record's offset is added in both cases.
    if (!def.mVisualFxGrannyAttachedMarkerLocation.empty() && owner != nullptr)
        return owner->GetPointLocation(def.mVisualFxGrannyAttachedMarkerLocation.GetId()) + offset;
    return animation.GetLocation() + offset;
}

// The share of the owner's velocity the spawned record asks for, and the spawner's time
// modifier (its owner's time multiplier, when that is not 1, wins).
void HandSpawnerSpeedAndTime(const Animation& spawner, const Animation& spawned, EntityManager& entities)
{
    const AnimationDef& def = spawned.pData->mDef;
    const Thing* owner = spawner.mOwner;
    if (def.mOwnerVelocityFraction > 0.0f && owner != nullptr && owner->mPhysics != nullptr)
    {
        const void* current = entities.GetComponent(spawned.mEntity, ComponentManager::Speed, nullptr);
        // The share is added to whatever speed the effect already has. With a speed of 100, an
        // owner velocity of (30, 40) and a fraction of 0.5, the result is 100 + 50 * 0.5 = 125.
        const float speed = (current != nullptr ? LoadComponentValue<Speed>(current) : 0.0f) +
                            Vector2Length(owner->mPhysics->mVelocity) * def.mOwnerVelocityFraction;
        entities.AddComponent(spawned.mEntity, ComponentManager::Speed, &speed);
    }
    // The copies take both entities from one manager, so they are skipped when the spawner is dead
    // or lives in another.
    if (EntitiesOf(spawner.mEntity) == &entities)
    {
        entities.CopyComponent(ComponentManager::TimeModifierFraction, spawner.mEntity, spawned.mEntity);
        entities.CopyComponent(ComponentManager::ModifiedTime, spawner.mEntity, spawned.mEntity);
    }
    // Must stay after the copies above, which would otherwise write the spawner's values over the
    // owner's.
    if (owner != nullptr && owner->mElapsedTimeMultiplier != 1.0f)
    {
        const float zero = 0.0f;
        entities.AddComponent(spawned.mEntity, ComponentManager::ModifiedTime, &zero);
        entities.AddComponent(spawned.mEntity, ComponentManager::TimeModifierFraction, &owner->mElapsedTimeMultiplier);
    }
}

}  // namespace

void Animation::SpawnVfxByTime(float dt)
{
    AnimationManager* manager = GetManager();
    if (pData == nullptr || manager == nullptr || !MaySpawnVfx(*this, *manager))
        return;
    const Vector2 location = GetLocation();
    const float z = GetZLocation();
    // The angle is worked out from the last location and height, so both may be renewed only after
    // this call.
    const int32_t spawned = SpawnVfxTimed(dt, VfxAngleTo(*this, location, z), false);
    CountFrameSpawns(*manager, *this, spawned);
    mVfxLastLocation = location;
    mVfxLastZ = z;
}

// On the first call the previous location equals the current one, so the distance is 0 and the
// call mainly records where the path starts. When the checks refuse, the last location stays as it
// was, and the next permitted call measures from there.
void Animation::SpawnVfxByDistance()
{
    AnimationManager* manager = GetManager();
    if (pData == nullptr || manager == nullptr || !MaySpawnVfx(*this, *manager))
        return;
    const Vector2 location = GetLocation();
    const float z = GetZLocation();
    const Vector2 previous = mVfxLastLocation == Vector2() ? location : mVfxLastLocation;
    const float distance = Vector2Length(location - previous);
    if (distance > kVfxJumpDistance)
    {
        // A teleport, not a movement: nothing is strewn along it.
        mVfxLastLocation = location;
        return;
    }
    // The final true tells InitSpawnedVfx to leave the height alone, because the path code has
    // already set it for each effect.
    const int32_t spawned = SpawnVfxAlongPath(VfxAngleTo(*this, location, z), distance, z, true);
    CountFrameSpawns(*manager, *this, spawned);
    mVfxLastLocation = location;
    mVfxLastZ = z;
}

// Asked before each pass of both spawning loops, with count as the number of passes already made
// in this call. It reads pData without a test, so the record must exist.
bool Animation::CanSpawnVfx(int32_t count)
{
    if (mOwner != nullptr && mOwner->GetMapThing() != nullptr && !mOwner->GetMapThing()->mDef.mVisible)
        return false;
    if (mVfxCap > 0 && mVfxSpawnCount >= mVfxCap)
        return false;
    const AnimationDef& def = pData->mDef;
    // With a cap of 3 the passes at counts 0, 1 and 2 go through and the one at 3 is refused.
    if (def.mVisualFxFrameCap > 0 && count >= def.mVisualFxFrameCap)
        return false;
    AnimationManager* manager = GetManager();
    if (manager != nullptr)
    {
        if (FrameSpawnsAtLeast(*manager, def.mVisualFxManagerFrameCap))
            return false;
        ReportFrameBudget(*manager, *this);
    }
    // Strictly below zero: a timer that lands exactly on 0 is not due until a later step takes it
    // under.
    return mVfxIntervalTimer < 0.0f || mVfxDistanceLeft < 0.0f;
}

// Runs the timer down by dt and spawns until it is no longer negative. With intervals from 0.25 to
// 1 second, a step of 5 seconds leaves the timer at -1, not near -5. If each draw is 0.25 it
// climbs through -0.75, -0.5 and -0.25 to 0, giving four spawns; a draw of 1 gives a single spawn.
int32_t Animation::SpawnVfxTimed(float dt, float angle, bool afterDistance)
{
    const AnimationDef& def = pData->mDef;
    // A long step owes at most one interval's worth of spawns.
    mVfxIntervalTimer = std::max(mVfxIntervalTimer - dt, -def.mVisualFxIntervalMax);
    AnimationManager* manager = GetManager();
    int32_t count = 0;
    while (count < kVfxCallSpawnCeiling && CanSpawnVfx(count))
    {
        Vector2 location = VfxSpawnPoint(*this);
        float handedAngle = angle;
        if (def.mVisualFxRadialOffsetLength != 0.0f)
        {
            // Places the effect on an ellipse around the spawn point. The sine is negated because
            // y grows down the screen, and the y scale flattens the circle: with length 50, scale
            // 0.5 and a quarter turn, the offset is (0, -25).
            const float radial = GetAngle() + mVfxRadialAngle;
            location += Vector2(std::cos(radial), -std::sin(radial) * def.mVisualFxRadialOffsetScaleY) *
                        def.mVisualFxRadialOffsetLength;
            // The effect gets the angle of its own place on the ring instead of the caller's
            // angle. The step comes afterwards, so the first effect uses the starting angle; with
            // an increment of 30 degrees, twelve spawns go once round.
            handedAngle = mVfxRadialAngle;
            mVfxRadialAngle += def.mVisualFxRadialOffsetIncrementAngle * kSpawnDegreesToRadians;
        }
        Animation* spawned =
            manager != nullptr ? manager->CreateAnimation(def.mVisualFx, mOwner, location, this) : nullptr;
        if (spawned != nullptr)
        {
            manager->mFrameSpawns.push_back(spawned);
            InitSpawnedVfx(spawned, handedAngle, afterDistance);
        }
        // A failed creation counts too and re-arms the timer, so a refused effect is not retried at once.
        ++count;
        // Unlike count, this total lasts across calls and is what mVfxCap is held against.
        ++mVfxSpawnCount;
        // Added rather than assigned, so the overshoot carries over and the average rate holds: a
        // timer at -0.25 with an interval of 1 is next due in 0.75 seconds.
        mVfxIntervalTimer += RandomFloatRange(def.mVisualFxIntervalMin, def.mVisualFxIntervalMax);
    }
    return count;
}

int32_t Animation::SpawnVfxAlongPath(float angle, float distance, float z, bool afterDistance)
{
    const AnimationDef& def = pData->mDef;
    // A movement shorter than the minimum change is not saved up. SpawnVfxByDistance renews the
    // last location after this call anyway, so several short steps do not add up to one long one.
    if ((def.mVisualFxDistanceMin != 0.0f || def.mVisualFxDistanceMax != 0.0f) && mVfxLastLocation != Vector2() &&
        distance > 0.0f && distance >= def.mVisualFxDistanceMinChange)
        mVfxDistanceLeft -= distance;
    AnimationManager* manager = GetManager();
    int32_t count = 0;
    while (count < kVfxCallSpawnCeiling && CanSpawnVfx(count))
    {
        Vector2 location = VfxSpawnPoint(*this);
        float along = 1.0f;
        // Suppose 10 units were left, the step is 100 long, spawns are 40 apart and
        // VisualFxUseLocationSincePrevSpawn is off. The remainder goes to -90, then -50, then -10,
        // so effects land at 0.1, 0.5 and 0.9 of the path, and 30 units are left over. Effects on
        // a marker are not spread out: they keep a share of 1 and take the current height.
        if (def.mVisualFxGrannyAttachedMarkerLocation.empty() && distance > 0.0f)
        {
            // How far along this step's path the owed spawn lies.
            along = std::clamp(1.0f - std::fabs(mVfxDistanceLeft / distance), 0.0f, 1.0f);
            location = mVfxLastLocation + (location - mVfxLastLocation) * along;
        }
        // Moves the start of the path up to this spawn, so the next pass interpolates from here
        // instead of from the start of the step.
        if (def.mVisualFxUseLocationSincePrevSpawn)
            mVfxLastLocation = location;
        Animation* spawned =
            manager != nullptr ? manager->CreateAnimation(def.mVisualFx, mOwner, location, this) : nullptr;
        if (spawned != nullptr)
        {
            // The height uses the same share as the location: going from 0 to 20, an effect
            // halfway along gets 10.
            const float height = mVfxLastZ + along * (z - mVfxLastZ);
            SetZLocation(spawned, height, true);
            if (def.mVisualFxUseLocationSincePrevSpawn)
                mVfxLastZ = height;
            manager->mFrameSpawns.push_back(spawned);
            InitSpawnedVfx(spawned, angle, afterDistance);
        }
        ++count;
        ++mVfxSpawnCount;
        // Re-arms after a refused creation as well, and keeps the overshoot as the timed loop
        // does.
        mVfxDistanceLeft += RandomFloatRange(def.mVisualFxDistanceMin, def.mVisualFxDistanceMax);
    }
    return count;
}

// Passes the spawner's state on to a new effect. Which parts are inherited is decided by the
// effect's own record, not by the spawner's.
void Animation::InitSpawnedVfx(Animation* spawned, float angle, bool afterDistance)
{
    if (spawned == nullptr || spawned->pData == nullptr)
        return;
    const AnimationDef& def = spawned->pData->mDef;
    // Timed effects start at the spawner's height, unless their record takes the owner's height by
    // itself.
    if (!afterDistance && def.mLocationZFromOwner != OwnerInheritMode::Take)
    {
        spawned->mOffsetZ += mOffsetZ;
        SetZLocation(spawned, mZLocation, true);
    }
    spawned->SetScaleRadius(mScaleRadius);
    if (def.mScaleFromOwner != OwnerInheritMode::Ignore)
        spawned->mBody.MultiplyScale(GetDrawScale());
    AddAngle(spawned, angle);
    if (def.mAngleFromOwner != OwnerInheritMode::Ignore)
    {
        const float bodyAngle = mBody.GetAngle();
        AddAngle(spawned, bodyAngle);
        // Animations the effect has already created would not follow the turn by themselves, so
        // each gets the body angle too. The spawn angle above goes to the effect alone.
        for (Animation* created : spawned->GetLiveCreatedAnimations())
            AddAngle(created, bodyAngle);
    }
    // With no owner to supply them, the sorting box and sort mode come from the spawner.
    if (mOwner == nullptr)
    {
        if (def.mUseBoundsFromOwner)
            spawned->mIsoBox = mIsoBox;
        if (def.mSortFromOwner != OwnerInheritMode::Ignore)
        {
            spawned->mIsoBox = mIsoBox;
            spawned->mSortMode = mSortMode;
        }
    }

    if (EntityManager* entities = EntitiesOf(spawned->mEntity))
        HandSpawnerSpeedAndTime(*this, *spawned, *entities);
    if (def.mTransferFrameToThis)
        spawned->CopyFrame(this);
}

}  // namespace vel
