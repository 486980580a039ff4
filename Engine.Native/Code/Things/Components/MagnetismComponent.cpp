/*
 * Pulls an obstacle toward one target unit, or pushes it away, a little each step. CanAttract
 * judges a candidate, SetTarget stores its id, and Step looks the id up again and moves the owner.
 * GetRange serves both the judging and the moving, so a change there alters who is accepted as
 * well as how fast the obstacle drifts.
 */
#include "Code/Things/Components/MagnetismComponent.h"

#include "Code/DataStructures/ObstacleData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"

#include <algorithm>
#include <cmath>

namespace vel
{

namespace
{

const ObstacleData* DataOf(const Thing* owner)
{
    const Obstacle* obstacle = owner != nullptr ? owner->cast<Obstacle>() : nullptr;
    return obstacle != nullptr ? &obstacle->mData : nullptr;
}

// a + (b - a)(3t² - 2t³) with t clamped to [0, 1], in float throughout.
float SmoothStepFloat(float a, float b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * (3.0f * t * t - 2.0f * t * t * t);
}

}  // namespace

// For an owner that is not an obstacle the header defaults stay in place.
MagnetismComponent::MagnetismComponent(Thing* owner) : ThingComponent(owner)
{
    if (const ObstacleData* data = DataOf(owner))
    {
        mMaxHeight = data->mDef.mMaxMagnetismZ;
        mRequiresUsable = data->mDef.mRequiresUsable;
    }
}

// The height band is kept; only the constructor reads the maximum from the data.
void MagnetismComponent::Reset()
{
    mRequiresUsable = false;
    mTargetId = -1;
}

Unit* MagnetismComponent::GetTarget() const
{
    return UnitManager::GetUnit(mTargetId);
}

Vector2 MagnetismComponent::GetTargetLocation() const
{
    const Unit* target = GetTarget();
    return target != nullptr ? target->GetLocation() : Vector2();
}

bool MagnetismComponent::IsWithinHeightBand() const
{
    const float z = mOwner->GetZLocation();
    return z >= mMinHeight && z <= mMaxHeight;
}

float MagnetismComponent::GetRange(const Unit* unit) const
{
    Obstacle* obstacle = mOwner != nullptr ? mOwner->cast<Obstacle>() : nullptr;
    VEL_CHECK(obstacle != nullptr, "false", nullptr);
    if (obstacle == nullptr || unit == nullptr)
        return 0.0f;
    const ObstacleData::Def& data = obstacle->mData.mDef;
    const float base = unit->GetMagnetismRadius();
    const float distanceSquared = Vector2LengthSquared(unit->GetLocation() - obstacle->GetLocation());
    // The blocked factor matters only beyond the minimum distance. There the full factor needs
    // both a successful MoveToDefault and a distance within the blocked limit. With a radius of
    // 100, Magnetism 2 and MagnetismWhileBlocked 0.5, the range is 200 or 50.
    if (data.mMagnetismWhileBlocked > 0.0f &&
        distanceSquared > data.mMagnetismWhileBlockedDistanceMin * data.mMagnetismWhileBlockedDistanceMin)
    {
        const bool unblocked = obstacle->MoveToDefault(obstacle->GetLocation()) &&
                               distanceSquared <= data.mMagnetismWhileBlockedDistance * data.mMagnetismWhileBlockedDistance;
        return base * (unblocked ? data.mMagnetism : data.mMagnetismWhileBlocked);
    }
    return base * data.mMagnetism;
}

bool MagnetismComponent::CanAttract(Unit* unit) const
{
    if (unit == nullptr || mOwner == nullptr || unit->GetMagnetismRadius() <= 0.0f || !IsWithinHeightBand())
        return false;
    const float range = GetRange(unit);
    if (range <= 0.0f)
        return false;
    const Vector2 location = mOwner->GetLocation();
    const float distanceSquared = Vector2LengthSquared(unit->GetLocation() - location);
    if (distanceSquared > range * range)
        return false;
    // Equal distances let the candidate take over.
    if (const Unit* current = GetTarget(); current != nullptr && current != unit &&
                                           Vector2LengthSquared(current->GetLocation() - location) < distanceSquared)
        return false;
    if (!mRequiresUsable)
        return true;
    return mOwner->mInteract != nullptr && mOwner->mInteract->CanBeUsedBy(unit);
}

void MagnetismComponent::SetTarget(Unit* unit)
{
    // Offering the current target again returns here, so its effect is not spawned every step.
    // Null does not clear the target.
    if (unit == nullptr || unit == GetTarget())
        return;
    unit->SpawnMagnetismFx(mOwner);
    mTargetId = unit->mId;
}

void MagnetismComponent::Step(float dt)
{
    const Unit* target = GetTarget();
    if (target == nullptr || mOwner == nullptr || !IsWithinHeightBand() || target->mDead)
        return;
    const ObstacleData* data = DataOf(mOwner);
    const float range = GetRange(target);
    // The range is squared because a negative factor gives a negative range, which must still move
    // the obstacle; only zero ends the step.
    if (data == nullptr || range * range <= 0.0f)
        return;
    const Vector2 location = mOwner->GetLocation();
    const Vector2 targetLocation = target->GetLocation();
    const float distanceSquared = Vector2LengthSquared(targetLocation - location);
    const float fraction = std::clamp(distanceSquared / (range * range), 0.0f, 1.0f);
    // Nearness drives the speed. At distance 50 with range 100 the fraction is 0.25, so t is 0.75
    // and the blend 0.84375; speeds of 100 to 500 then give 437.5.
    const float move = dt * SmoothStepFloat(data->mDef.mMagnetismSpeedMin, data->mDef.mMagnetismSpeedMax, 1.0f - fraction);
    // Landing exactly on the target keeps a long step from overshooting and swinging back and
    // forth.
    if (distanceSquared < move * move)
    {
        mOwner->SetLocation(targetLocation);
        return;
    }
    const bool repels = data->mDef.mMagnetism <= 0.0f && data->mDef.mMagnetismWhileBlocked <= 0.0f;
    const float angle = repels ? AngleTo(targetLocation, location) : AngleTo(location, targetLocation);
    // Sine is negated because a positive angle points toward smaller y.
    mOwner->SetLocation(location + Vector2(std::cos(angle), -std::sin(angle)) * move);
}

}  // namespace vel
