/*
 * Builds an obstacle from its data and keeps its geometry, grid flags and cached draw rectangle in
 * step as it moves, animates or is removed. Defaults gives the starting values, Init copies the
 * data and creates the life, magnetism and vacuum components, and FinishSpawn places the obstacle
 * before the spawn script runs. Later changes of location, visibility or attachment end in
 * OnChanged. MarkDrawRectDirty makes the cached rectangle stale, and GetDrawRect computes it again
 * on demand, possibly for several callers at once. Removal goes through the ObstacleManager's
 * destroy queue.
 */
#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/Entity.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/BodyTransition.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/MagnetismComponent.h"
#include "Code/Things/Components/VacuumComponent.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace vel
{
namespace
{

constexpr const char* kObstacleOwner = "Obstacles";

bool IsUnderWay(const TransitionHelper& transition)
{
    // A transition that was started but has no time left counts as finished.
    return transition.mStarted && transition.mRemaining > 0.0f;
}

}  // namespace

Obstacle::Obstacle() : Thing(kType)
{
}

Obstacle::Obstacle(const Obstacle& other) : Thing(other, kType)
{
    CopyFrom(other);
}

Obstacle::Obstacle(Obstacle&& other) noexcept : Thing(std::move(other))
{
    // The base takes over its own part of the other obstacle; the fields declared by Obstacle are
    // then copied, so the source keeps them too.
    CopyFrom(other);
}

Obstacle& Obstacle::operator=(const Obstacle& other)
{
    if (this != &other)
    {
        Thing::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

Obstacle& Obstacle::operator=(Obstacle&& other) noexcept
{
    if (this != &other)
    {
        Thing::operator=(std::move(other));
        CopyFrom(other);
    }
    return *this;
}

void Obstacle::CopyFrom(const Obstacle& other)
{
    if (this == &other)
        return;
    // The flags and the rectangle are copied together because the dirty bit in the flags says
    // whether that rectangle can be used.
    mStateFlags = other.mStateFlags;
    mDrawRect = other.mDrawRect;
    ForgetDrawGridRect();
    mOcclusionAnimation = other.mOcclusionAnimation;
    mMoveX = other.mMoveX;
    mMoveY = other.mMoveY;
    mData = other.mData;
    // This must follow the copy of mData, since it points the base at the record inside this
    // object.
    AdoptDataOf(other);
    mName = other.mName;
    mGridCategories = other.mGridCategories;
    mParentHandle = other.mParentHandle;
    mHandle = other.mHandle;
    mChildIndex = other.mChildIndex;
    mChildren = other.mChildren;
    mScreenEdgeTargetId = other.mScreenEdgeTargetId;
}

// The addresses are compared, not the contents: only a base pointer into the other obstacle's
// record is redirected, and one that points elsewhere stays. Without this the copy would read the
// other's record, even after that obstacle is gone.
void Obstacle::AdoptDataOf(const Obstacle& other)
{
    // The thing's copy took the other's data pointer; a copy reads its own record.
    if (Thing::mData != nullptr && Thing::mData == other.mData.GetThingData())
        Thing::mData = mData.GetThingData();
}

void Obstacle::Init(Entity entity, uint32_t handle, const ObstacleData* data, MapThing* mapThing, Vector2 location,
                    const std::vector<HashGuid>& groupNames, HashGuid extraGroup)
{
    VEL_CHECK(data != nullptr, "data != nullptr", kObstacleOwner, "No data for Obstacle");
    if (data == nullptr)
        return;
    // The record is copied first because Thing::Init below receives a pointer into this copy, not
    // into the caller's data. Null data leaves the obstacle as it was.
    mData = *data;
    mHandle = handle;
    mEntity = entity;
    Thing::Init(location, -1.0f, mData.GetThingData(), mapThing);
    mName = data->mName;
    if (mData.mDef.mNeedsLife)
        CreateLife();
    // ComputeAlwaysUpdate reads both transitions, so they are cleared before it is asked; a move
    // left from an earlier use would otherwise keep the flag set.
    mMoveX = TransitionHelper();
    mMoveY = TransitionHelper();
    if (ComputeAlwaysUpdate())
        mStateFlags |= kAlwaysUpdate;
    else
        mStateFlags &= ~kAlwaysUpdate;
    // An id still at -1 after Thing::Init means that none was assigned, which is expected only for
    // an obstacle without a map thing. A sort key based on the id has to be computed again once
    // the id is known.
    if (mId == -1)
    {
        VEL_CHECK(mapThing == nullptr, "mapThing == nullptr", kObstacleOwner);
        if (World* world = World::Instance())
            mId = world->GetNextObstacleId();
        if (mSortMode == SortMode::Id)
            UpdateSortKey();
    }
    CreateMotionComponents();
    if (!groupNames.empty())
        AddToGroups(groupNames);
    if (!extraGroup.empty())
        AddToGroup(extraGroup, false);
    ThingEntityMap::AddTargetable(this);
    // The search keeps an obstacle that is initialised again from being listed twice.
    if (mData.mDef.mAutoLockable &&
        std::find(ThingEntityMap::sAutoLockables.begin(), ThingEntityMap::sAutoLockables.end(), this) ==
            ThingEntityMap::sAutoLockables.end())
        ThingEntityMap::sAutoLockables.push_back(this);
    if (CausesOcclusion())
    {
        // Full opacity at once: an occluder starts unfaded whatever its data's colour.
        BodyTransitionParams opaque;
        opaque.mTarget = 1.0f;
        opaque.mStart = 1.0f;
        EnsureBody()->StartAlphaTransition(mEntity, opaque);
    }
    // Only a map obstacle that is not attached to another one, its mAttachToID being 0, is filed
    // for movement reactions.
    if (mapThing != nullptr && mapThing->mDef.mAllowMovementReaction && mapThing->mDef.mAttachToID == 0)
        mGridCategories |= GridCategoryBit(GridCategory::MovementReactionObstacles);
    const ThingData::Def& thing = mData.GetThingData()->mDef;
    if (thing.mFootstepSound.IsValid() || !thing.mFootstepFxL.empty() || !thing.mFootstepFxR.empty())
        mGridCategories |= GridCategoryBit(GridCategory::FoostepReactionObstacles);
}

void Obstacle::CreateLife()
{
    // The component is created once but initialised on each call, so a repeated Init loads the new
    // life data into the existing component.
    if (mLife == nullptr)
    {
        mLife = VEL_NEW(LifeComponent, this);
        AddComponent(mLife);
    }
    mLife->Init(mData.GetLifeData(), mMapThing);
    mLife->mReflection = mData.mDef.mReflection;
}

// Each component is created only if it is missing and the data asks for it. VacuumComponent's
// constructor reads strength and distance from mData, so Init must have filled mData by then.
void Obstacle::CreateMotionComponents()
{
    if (mMagnetism == nullptr && (mData.mDef.mMagnetism > 0.0f || mData.mDef.mMagnetismWhileBlocked > 0.0f))
    {
        mMagnetism = VEL_NEW(MagnetismComponent, this);
        AddComponent(mMagnetism);
    }
    if (mVacuum == nullptr && mData.mDef.mVacuumStrength > 0.0f)
    {
        mVacuum = VEL_NEW(VacuumComponent, this);
        AddComponent(mVacuum);
    }
}

void Obstacle::FinishSpawn(bool triggerOnSpawn)
{
    // The geometry and the placement are brought up to date first, so the spawn script sees the
    // obstacle where it stands.
    RefreshLocation();
    if (triggerOnSpawn)
        ScriptManager::OnSpawn(this, false);
}

// True while something may change without being asked: a visible obstacle's animation that is
// neither constant nor limited to when it is seen, a running move on either axis, or a screen edge
// target with an id above 0.
bool Obstacle::ComputeAlwaysUpdate() const
{
    const ThingData* data = GetData();
    if (data != nullptr && !data->mDef.mInvisible && mAnimation != nullptr && mAnimation->pData != nullptr)
    {
        const AnimationDef& animation = mAnimation->pData->mDef;
        if (animation.mType != AnimationType::ConstantNoUpdate && animation.mType != AnimationType::Dataless &&
            !animation.mOnlyWhenVisible)
            return true;
    }
    return IsUnderWay(mMoveX) || IsUnderWay(mMoveY) || mScreenEdgeTargetId > 0;
}

// Walks the obstacle's own chain of animations, then asks its children in the same way. The
// recursion has no guard of its own, so the child handles must not form a loop. Handles that no
// longer resolve are skipped.
bool Obstacle::HasAnimationToUpdate() const
{
    for (const Animation* animation = mAnimation; animation != nullptr; animation = animation->pChildAnimation)
    {
        if (animation->HasVisualFx())
            return true;
    }
    const ObstacleManager* manager = ObstacleManager::Instance();
    for (uint32_t childHandle : mChildren)
    {
        const Obstacle* child = manager->GetObstacle(childHandle);
        if (child != nullptr && child->HasAnimationToUpdate())
            return true;
    }
    return false;
}

// --- Thing operations ---

void Obstacle::OnTouchdown(float unused, float verticalSpeed)
{
    Thing::OnTouchdown(unused, verticalSpeed);
    ObstacleManager::Instance()->Wake(mHandle);
    OnVisibilityChanged();
}

bool Obstacle::AddToDrawSystems()
{
    if (mUseScreenLocation)
        return IsVisible();
    if (mChildren.empty())
        return Thing::AddToDrawSystems();
    // A tree is sorted as one from its root, visible or not: its members may be.
    World* world = World::Instance();
    if (world == nullptr)
        return false;
    world->AddToSortScoreSystem(this);
    return true;
}

void Obstacle::OffsetZLocation(float delta, bool validate)
{
    if (delta == 0.0f)
        return;
    // The height is changed in either case; without validate the caller has to see to it that
    // OnChanged runs.
    Thing::OffsetZLocation(delta, validate);
    if (validate)
        OnChanged();
}

void Obstacle::SetLocation(Vector2 location)
{
    const Vector2 old = mLocation;
    mLocation = location;
    ForgetLightBounds();
    const Vector2 delta = location - old;
    if (mGeometry.has_value())
    {
        // The outline is shifted by the difference instead of being rebuilt, so it must have
        // matched the old location. Moving from (10, 5) to (13, 5) shifts each point by (3, 0),
        // and the bounds are then taken from the moved points.
        mGeometry->Offset(delta);
        mBounds = Polygon::CalcBounds(mGeometry->mPoints);
    }
    World* world = World::Instance();
    if (world != nullptr)
    {
        // Re-placing an attached thing may edit the list, so the walk goes over a copy.
        const std::vector<int32_t> childIds = mChildIds;
        for (int32_t childId : childIds)
        {
            if (Thing* child = world->GetThing(childId))
                child->RefreshSortAndDraw();
        }
    }
    OnChanged();
}

void Obstacle::SetAngle(float angle)
{
    Thing::SetAngle(angle);
    // Turning affects what OnChanged keeps up to date only when the outline turns with the thing.
    if (GetData() != nullptr && GetData()->mDef.mRotateGeometry)
        OnChanged();
}

void Obstacle::SetAttachOffset(Vector2 offset)
{
    mAttachOffset = offset;
    ForgetLightBounds();
    OnChanged();
}

void Obstacle::MarkDead()
{
    Thing::MarkDead();
    Activate();
}

void Obstacle::QueueRemoval()
{
    Activate();
}

// Queues the obstacle for destruction by its handle and marks it dead. MarkDead and QueueRemoval
// both end here, and the object itself is not deleted in this call.
void Obstacle::Activate()
{
    ObstacleManager::Instance()->QueueDestroy(mHandle);
    mDead = true;
}

void Obstacle::OnAnimationSet(Animation* animation)
{
    Thing::OnAnimationSet(animation);
    const AnimationData* data = animation != nullptr ? animation->pData : nullptr;
    // A missing animation or one without data counts as Dataless, so it is neither woken nor
    // marked below, and the model flag is cleared.
    const AnimationType type = data != nullptr ? data->mDef.mType : AnimationType::Dataless;
    if (animation != nullptr && type != AnimationType::ConstantNoUpdate && type != AnimationType::Dataless)
    {
        // An animation that needs updates wakes the obstacle; one that does not gets a SkipUpdate
        // component on its entity, if it has one.
        if (animation->NeedsUpdate())
            ObstacleManager::Instance()->Wake(mHandle);
        else if (!animation->mEntity.IsNull())
        {
            const uint8_t skip = 1;
            EntityManager::GetManager(static_cast<ManagerId>(animation->mEntity.mManager))
                .AddComponent(animation->mEntity, ComponentManager::SkipUpdate, &skip);
        }
    }
    if (type == AnimationType::Model)
        mStateFlags |= kHasModelAnimation;
    else
        mStateFlags &= ~kHasModelAnimation;
    const ThingData* thing = GetData();
    // With neither points nor a size in its data, the thing has no outline of its own there, so
    // the geometry is refreshed whenever the animation changes.
    if (thing == nullptr || (thing->mDef.mPoints.empty() && thing->mDef.mSize == Vector2()))
        UpdateGeometry();
    UpdateStopsUnits();
    UpdateStopsProjectiles();
    MarkDrawRectDirty();
}

void Obstacle::OnVisibilityChanged()
{
    Thing::OnVisibilityChanged();
    UpdateStopsUnits();
    UpdateStopsProjectiles();
    OnChanged();
}

Rectangle Obstacle::GetDrawRect() const
{
    // Only the cache and its staleness change here, never what the obstacle is.
    std::atomic_ref<uint32_t> flags(const_cast<uint32_t&>(mStateFlags));
    // The acquire load pairs with the release below: a caller that sees the dirty bit cleared also
    // sees the rectangle stored before it.
    uint32_t seen = flags.load(std::memory_order_acquire);
    // A model's bounds change every step: keeping them would only give the callers a cache to
    // fight over.
    if ((seen & kHasModelAnimation) != 0)
        return Thing::GetDrawRect();
    if ((seen & kDrawRectDirty) == 0)
        return mDrawRect;
    const Rectangle rect = Thing::GetDrawRect();
    // Callers that found the cache stale together all computed the same rectangle: the first to
    // claim it stores it, the others return their own. A claim needs the cache still stale, so a
    // settled cache is never written while it is read.
    while ((seen & (kDrawRectDirty | kDrawRectStoring)) == kDrawRectDirty)
    {
        // A failed exchange reloads the flags into seen and the loop tests them again. Of two
        // callers, one sets the storing bit and writes; the other then finds that bit set, or the
        // dirty bit gone, and leaves the loop with its own result.
        if (flags.compare_exchange_weak(seen, seen | kDrawRectStoring, std::memory_order_acquire,
                                        std::memory_order_acquire))
        {
            mDrawRect = rect;
            // Both bits are cleared in one step and only after the rectangle is written, so no
            // reader takes a half-written one for settled.
            flags.fetch_and(~(kDrawRectDirty | kDrawRectStoring), std::memory_order_release);
            break;
        }
    }
    return rect;
}

// An obstacle with a model animation is never settled, because its rectangle is computed on each
// request and not cached.
bool Obstacle::IsDrawRectSettled() const
{
    const uint32_t flags = std::atomic_ref<const uint32_t>(mStateFlags).load(std::memory_order_acquire);
    return (flags & (kDrawRectDirty | kHasModelAnimation)) == 0;
}

void Obstacle::MarkDrawRectDirty()
{
    // This is a plain write, unlike the atomic ones in GetDrawRect, so it must not run while
    // another thread is asking for the rectangle.
    mStateFlags |= kDrawRectDirty;
    ForgetDrawGridRect();
}

void Obstacle::ReloadData()
{
    Thing::ReloadData();
    mChildren.clear();
    mData = ObstacleData();
}

void Obstacle::Defaults()
{
    Thing::Defaults();
    mChildren.clear();
    mParentHandle = kInvalidHandle;
    mChildIndex = 0;
    // With only the dirty bit set, the empty rectangle below is not handed out; the first
    // GetDrawRect computes a real one.
    mStateFlags = kDrawRectDirty;
    mDrawRect = Rectangle();
    // Init only adds bits to this value, so an obstacle stays in the general category whatever
    // else it is filed under.
    mGridCategories = GridCategoryBit(GridCategory::AllObstacles);
    mOcclusionAnimation = nullptr;
    mScreenEdgeTargetId = -1;
}

void Obstacle::RefreshLocation()
{
    UpdateGeometry();
    // Setting the location to itself gives a difference of (0, 0), so the fresh geometry does not
    // move, but the bounds, the attached things and OnChanged are still handled.
    SetLocation(mLocation);
}

}  // namespace vel
