/*
 * Steers units toward a move target, which is either a fixed location or a thing looked up by id
 * whenever its place is needed. UnitAI owns one MoveAI, and until Init has bound a unit and a
 * move-AI record, Update does nothing. An update ticks the move AI, then either walks toward the
 * target or, while follow ids are set, only turns the unit toward that group. Targets enter
 * through SetTarget and are read through GetTargetLocation, which adds the heading shift and the
 * live offset.
 */
#include "Code/Things/Units/AI/UnitAI.h"

#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <cmath>

namespace vel
{

void TargetPoint::SetThing(const Thing* thing)
{
    if (thing != nullptr)
        mThingId = thing->mId;
}

Thing* TargetPoint::GetThing() const
{
    const World* world = World::Instance();
    return mThingId >= 1 && world != nullptr ? world->GetThing(mThingId) : nullptr;
}

Vector2 TargetPoint::GetLocation() const
{
    const Thing* thing = mThingId > 0 ? GetThing() : nullptr;
    return thing != nullptr ? thing->GetLocation() : mLocation;
}

void MoveAI::SetTarget(Vector2 location, const Thing* thing)
{
    // Following a thing leaves the earlier location in place, so once the thing is gone the target
    // falls back to that location, or to none if it is (0, 0).
    if (thing != nullptr)
        mTarget.SetThing(thing);
    else
        mTarget = TargetPoint(location, 0);
}

Vector2 MoveAI::GetTargetLocation() const
{
    Vector2 location = mTarget.GetLocation();
    const Thing* target = mTarget.GetThing();
    if (target == nullptr)
        return location;
    const float shift = mData.mDef.mTargetHeadingShift;
    if (shift > 0.0f)
    {
        // World y runs opposite to the angle's sine, hence the negated sine.
        const float a = target->GetAngle();
        location += Vector2(std::cos(a), -std::sin(a)) * shift;
    }
    if (mLiveOffsetFromId > 0 && mLiveOffsetDistance > 0.0f)
    {
        const World* world = World::Instance();
        if (const Thing* origin = world != nullptr ? world->GetThing(mLiveOffsetFromId) : nullptr)
        {
            // The offset turns with the line from origin to target. Origin (0, 0), target (100,
            // 0), angle pi/2 and distance 50 give (100, -50).
            const float a = WrapAngle(AngleTo(origin->GetLocation(), target->GetLocation()) + mLiveOffsetAngle);
            location += Vector2(std::cos(a), -std::sin(a)) * mLiveOffsetDistance;
        }
    }
    return location;
}

void MoveAI::FaceFollowGroup(Unit* unit, float)
{
    const World* world = World::Instance();
    if (world == nullptr || unit == nullptr)
        return;
    Vector2 sum;
    int32_t count = 0;
    for (const int32_t id : mFollowIds)
    {
        if (const Thing* thing = world->GetThing(id))
        {
            sum += thing->GetLocation();
            ++count;
        }
    }
    // Ids without a thing are not counted; with none left the unit keeps its facing and nothing is
    // divided by zero.
    if (count > 0)
        unit->SetTargetAngle(AngleTo(unit->GetLocation(), sum / static_cast<float>(count) + mFollowOffset));
}

void MoveAI::ResetForStop()
{
    mTarget = TargetPoint();
    mFollowIds.clear();
    mFollowOffset = Vector2();
    mSuccessDistanceOverride = 0.0f;
    mLookAheadScale = 1.0f;
    mTrackAtPathEnd = false;
    mStopOnBackwardsProgress = false;
}

UnitAI::~UnitAI()
{
    VEL_DELETE(mMoveAI);
}

void UnitAI::Init(const UnitData& data, Unit* unit)
{
    mUnit = unit;
    VEL_DELETE(mMoveAI);
    mMoveAI = nullptr;
    if (data.mDef.mMoveAI != nullptr)
        mMoveAI = VEL_NEW(MoveAIPathfind, *data.mDef.mMoveAI, unit);
}

void UnitAI::Update(Unit* unit, float dt)
{
    // Units stand still while the level is being edited.
    if (mUnit == nullptr || ConfigOptions::EditingMode || mMoveAI == nullptr)
        return;
    ProfileZone zone;
    ProfileZone::Begin(zone, "move", __FILE__, __LINE__);
    mMoveAI->Tick(dt);
    if (mMoveAI->mFollowIds.empty())
        mMoveAI->Update(unit, dt);
    else
        mMoveAI->FaceFollowGroup(unit, dt);
}

void UnitAI::OnBlocked()
{
    if (mMoveAI != nullptr)
        mMoveAI->CheckRepath();
}

}  // namespace vel
