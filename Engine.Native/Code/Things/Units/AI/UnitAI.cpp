#include "Code/Things/Units/AI/UnitAI.h"

#include "Code/DataStructures/UnitData.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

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
    if (thing != nullptr)
        mTarget.SetThing(thing);
    else
        mTarget = TargetPoint(location, 0);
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

void UnitAI::Update(Unit* unit, float dt)
{
    if (mMoveAI != nullptr)
        mMoveAI->Update(unit, dt);
}

void UnitAI::OnBlocked()
{
    if (mMoveAI != nullptr)
        mMoveAI->CheckRepath();
}

}  // namespace vel
