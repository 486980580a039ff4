/*
 * Turns queued footsteps into sounds and ground effects and remembers which ground a unit last
 * stepped on. QueueFootstep only stores requests; Update later plays them through PlayFootstep,
 * which lets a unit or obstacle underfoot replace sound and effects, and files the result in the
 * slot FindOrAddActive gives, one record per unit. The second half of Update drops records whose
 * unit no longer touches its ground, stopping wheat emitters where needed. Queue and records are
 * fixed arrays whose entries count only below sNumToAdd and sNumActiveFootsteps.
 */
#include "Code/Things/Systems/FootstepFxSystem.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

namespace vel
{
namespace
{

FootstepRequest sToAdd[FootstepFxSystem::kMaxFootsteps];
uint32_t sNumToAdd = 0;
ActiveFootstep sActiveFootsteps[FootstepFxSystem::kMaxFootsteps];
uint32_t sNumActiveFootsteps = 0;

const HashGuid kWheatUnitFxEmitter = HashGuid::Intern("WheatUnitFxEmitter");
const HashGuid kWheatFootstepL = HashGuid::Intern("WheatFootstepL-Spawner");
const HashGuid kWheatFootstepR = HashGuid::Intern("WheatFootstepR-Spawner");

bool Contains(const Thing& thing, Vector2 point)
{
    return thing.mGeometry.has_value() && Polygon::ContainsPoint(thing.mGeometry->mPoints, point);
}

// Edges count: rectangles that only touch still overlap.
bool BoundsOverlap(const Rectangle& a, const Rectangle& b)
{
    // Widened to 64 bits so that position plus size cannot overflow. Rectangles at x 0 and x 10,
    // the first 10 wide, meet at 10 >= 10 and overlap.
    const int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
    return ax + a.width >= bx && bx + b.width >= ax && ay + a.height >= by && by + b.height >= ay;
}

bool BoundsHold(const Rectangle& bounds, Vector2 point)
{
    // Half-open, unlike BoundsOverlap: a rectangle at 0 of width 10 holds 0 and 9.5 but not 10, so
    // a point on a shared border belongs to one neighbour.
    return static_cast<float>(bounds.x) <= point.x && point.x < static_cast<float>(int64_t{bounds.x} + bounds.width) &&
           static_cast<float>(bounds.y) <= point.y && point.y < static_cast<float>(int64_t{bounds.y} + bounds.height);
}

// The position of the thing's draw group in the world's group order; -1 when unregistered.
int32_t LayerIndex(const Thing& thing)
{
    const World* world = World::Instance();
    const GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    return groups != nullptr ? groups->GetGroupIndex(thing.GetGroup()) : -1;
}

// A model unit shows a ground effect only when its model has the bone the effect attaches to.
bool CanShowEffect(const Thing& unit, HashGuid effect)
{
    const Animation* animation = unit.mAnimation;
    if (animation == nullptr || animation->pData == nullptr || animation->pData->mDef.mType != AnimationType::Model)
        return true;
    const AnimationData* effectData = GameDataManager::GetAnimationData(effect);
    // An effect without data cannot be checked for its bone and counts as not showable, so the
    // step keeps the effect it had.
    return effectData != nullptr && animation->HasMarker(effectData->mDef.mGrannyAttachedMarkerLocation);
}

// The ground data replaces only what the step already has: a step without a sound or an effect on
// one side never gets one from the ground.
void ApplyGroundOverrides(const Thing& unit, const Thing& ground, SoundCue& sound, HashGuid& left, HashGuid& right)
{
    const ThingData* data = ground.GetData();
    if (data == nullptr)
        return;
    if (sound.IsValid() && data->mDef.mFootstepSound.IsValid())
        sound = data->mDef.mFootstepSound;
    const HashGuid groundLeft = data->mDef.mFootstepFxL;
    if (!left.empty() && !groundLeft.empty() && CanShowEffect(unit, groundLeft))
        left = groundLeft;
    const HashGuid groundRight = data->mDef.mFootstepFxR;
    if (!right.empty() && !groundRight.empty() && CanShowEffect(unit, groundRight))
        right = groundRight;
}

Thing* FindUnitGround(const Thing& unit, Vector2 location, SpatialHash32::Cell cell)
{
    for (uint32_t id : GridManager::GetCellIds(GridCategory::Units, cell))
    {
        Unit* other = UnitManager::GetUnit(static_cast<int32_t>(id));
        // The stepping unit may be listed in this cell and would be its own ground without the
        // test against itself. The first match in cell order is taken; layers are not compared
        // here.
        if (other != nullptr && other != &unit && Contains(*other, location))
            return other;
    }
    return nullptr;
}

// The visible footstep obstacle under the location in the highest draw group, the smaller id
// winning a tie.
Thing* FindObstacleGround(Vector2 location, SpatialHash32::Cell cell, int32_t& outLayer)
{
    ObstacleManager* obstacles = ObstacleManager::Instance();
    Thing* best = nullptr;
    outLayer = -1;
    for (uint32_t handle : GridManager::GetCellIds(GridCategory::FoostepReactionObstacles, cell))
    {
        Obstacle* obstacle = obstacles->GetObstacle(handle);
        if (obstacle == nullptr || !obstacle->HasVisibleColor() || !Contains(*obstacle, location))
            continue;
        const int32_t layer = LayerIndex(*obstacle);
        // The null test has to come first: an obstacle in an unregistered group has layer -1,
        // equal to the starting value, and the tie rule would then read best->mId through null.
        if (best == nullptr || layer > outLayer || (layer == outLayer && obstacle->mId < best->mId))
        {
            best = obstacle;
            outLayer = layer;
        }
    }
    return best;
}

// An obstacle with the same footstep effects still holds the location.
bool IsOnMatchingObstacle(const ActiveFootstep& record, Vector2 location)
{
    const ObstacleManager* obstacles = ObstacleManager::Instance();
    for (uint32_t handle : GridManager::GetCellIds(GridCategory::FoostepReactionObstacles, GridManager::GetCell(location)))
    {
        const Obstacle* obstacle = obstacles->GetObstacle(handle);
        const ThingData* data = obstacle != nullptr ? obstacle->GetData() : nullptr;
        // The mBounds rectangle decides here, not the outline that FindObstacleGround tests.
        if (data == nullptr || !BoundsHold(obstacle->mBounds, location))
            continue;
        // A side the step had no effect on matches nothing: an obstacle without that effect is
        // other ground.
        const bool left = !record.mLeftEffect.empty() && data->mDef.mFootstepFxL == record.mLeftEffect;
        const bool right = !record.mRightEffect.empty() && data->mDef.mFootstepFxR == record.mRightEffect;
        if (left || right)
            return true;
    }
    return false;
}

void StopWheatEmitters(Thing& unit)
{
    for (Animation* animation : unit.mSpawnedAnimations)
    {
        if (animation != nullptr && animation->pData != nullptr && animation->pData->mName == kWheatUnitFxEmitter)
            Animation::Stop(animation, false, false);
    }
}

// The unit has left its ground: the wheat emitters stop unless matching ground still holds it.
void RetireRecord(const ActiveFootstep& record, Thing& unit)
{
    const bool wheat = record.mLeftEffect == kWheatFootstepL || record.mRightEffect == kWheatFootstepR;
    // Checked at the unit's present location, not at the recorded ground: walking from one wheat
    // obstacle onto another with the same effect keeps the emitters running.
    if (wheat && !IsOnMatchingObstacle(record, unit.GetLocation()))
        StopWheatEmitters(unit);
}

}  // namespace

void FootstepFxSystem::QueueFootstep(Thing* unit, const SoundCue& sound, HashGuid leftEffect, HashGuid rightEffect)
{
    if (sNumToAdd >= kMaxFootsteps)
    {
        VEL_REPORT("sNumToAdd < ArrayCount(sToAdd)", nullptr, "Max footstep count (%lu) exceeded.",
                   static_cast<unsigned long>(sNumToAdd));
        return;
    }
    // Held by handle, so a request whose unit no longer resolves at the next Update is skipped
    // there.
    sToAdd[sNumToAdd++] = FootstepRequest{ThingHandle(unit), sound, leftEffect, rightEffect};
}

uint32_t FootstepFxSystem::FindOrAddActive(Thing* unit)
{
    // Reported even when the unit already has a record, which the search below still finds. Only a
    // new unit is turned away, with kMaxFootsteps as the sign for no slot.
    if (sNumActiveFootsteps >= kMaxFootsteps)
        VEL_REPORT("sNumActiveFootsteps < ArrayCount(sActiveFootsteps)", nullptr,
                   "Max active footstep count (%lu) exceeded.", static_cast<unsigned long>(sNumActiveFootsteps));
    for (uint32_t i = 0; i < sNumActiveFootsteps; ++i)
    {
        if (sActiveFootsteps[i].mUnit.mThing == unit)
            return i;
    }
    if (sNumActiveFootsteps >= kMaxFootsteps)
        return kMaxFootsteps;
    sActiveFootsteps[sNumActiveFootsteps] = ActiveFootstep{ThingHandle(unit), ThingHandle(), HashGuid(), HashGuid()};
    return sNumActiveFootsteps++;
}

ActiveFootstep FootstepFxSystem::PlayFootstep(Thing* unit, SoundCue sound, HashGuid leftEffect, HashGuid rightEffect)
{
    const Vector2 location = unit->GetLocation();
    const SpatialHash32::Cell cell = GridManager::GetCell(location);
    Thing* surface = FindUnitGround(*unit, location, cell);
    if (surface != nullptr)
        ApplyGroundOverrides(*unit, *surface, sound, leftEffect, rightEffect);

    int32_t obstacleLayer = -1;
    if (Thing* obstacle = FindObstacleGround(location, cell, obstacleLayer))
    {
        const int32_t unitLayer = surface != nullptr ? LayerIndex(*surface) : -1;
        // The rule FindObstacleGround uses among obstacles: layer 5 beats 3, and at equal layers
        // obstacle 12 beats unit 40.
        const bool obstacleWins = surface == nullptr || obstacleLayer > unitLayer ||
                                  (obstacleLayer == unitLayer && obstacle->mId < surface->mId);
        if (obstacleWins)
        {
            // Applied on top of the unit ground's replacements: whatever this obstacle leaves
            // unset stays as the unit ground made it.
            ApplyGroundOverrides(*unit, *obstacle, sound, leftEffect, rightEffect);
            surface = obstacle;
        }
    }

    sound.PlayOnThing(unit, nullptr, kSoundLimit);
    // Without a world-layer manager the effects are left out, but the sound has been requested and
    // the step is still returned for recording.
    if (AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)])
    {
        for (HashGuid effect : {leftEffect, rightEffect})
        {
            if (!effect.empty())
                animations->CreateAnimationOnThing(effect, unit);
        }
    }
    return ActiveFootstep{ThingHandle(unit), surface != nullptr ? ThingHandle(surface) : ThingHandle(), leftEffect,
                          rightEffect};
}

void FootstepFxSystem::Update()
{
    for (uint32_t i = 0; i < sNumToAdd; ++i)
    {
        const FootstepRequest& request = sToAdd[i];
        Thing* unit = request.mUnit.Get();
        if (unit == nullptr)
            continue;
        const ActiveFootstep step = PlayFootstep(unit, request.mSound, request.mLeftEffect, request.mRightEffect);
        // A step on no special ground plays but leaves the unit's older record alone; the loop
        // below retires that one once the bounds part.
        if (step.mSurface.mThing == nullptr)
            continue;
        const uint32_t index = FindOrAddActive(unit);
        if (index < kMaxFootsteps)
            sActiveFootsteps[index] = step;
    }
    sNumToAdd = 0;

    // Records stay packed because the last one fills a freed slot: with three records, dropping
    // slot 0 moves slot 2's record there, and the loop goes on at 1 with a count of 2.
    for (uint32_t j = 0; j < sNumActiveFootsteps; ++j)
    {
        const ActiveFootstep record = sActiveFootsteps[j];
        Thing* unit = record.mUnit.Get();
        const Thing* surface = record.mSurface.Get();
        // A handle that no longer resolves counts as having left, so a removed ground also ends
        // the record. Steps filed above are checked in this same update.
        if (unit != nullptr && surface != nullptr && BoundsOverlap(unit->mBounds, surface->mBounds))
            continue;
        // The emitters are found through the unit's own animation list, so with the unit gone
        // there is nothing to go through.
        if (unit != nullptr)
            RetireRecord(record, *unit);
        // The last record takes this place and is looked at on the next update.
        sActiveFootsteps[j] = sActiveFootsteps[--sNumActiveFootsteps];
    }
}

uint32_t FootstepFxSystem::GetQueuedCount()
{
    return sNumToAdd;
}

uint32_t FootstepFxSystem::GetActiveCount()
{
    return sNumActiveFootsteps;
}

const FootstepRequest& FootstepFxSystem::GetQueued(uint32_t index)
{
    VEL_ASSERT(index < kMaxFootsteps);
    // Bounded by the array, not by the count: a slot at or past GetQueuedCount can be read but
    // holds a default or leftover request.
    return sToAdd[index < kMaxFootsteps ? index : 0];
}

const ActiveFootstep& FootstepFxSystem::GetActive(uint32_t index)
{
    VEL_ASSERT(index < kMaxFootsteps);
    return sActiveFootsteps[index < kMaxFootsteps ? index : 0];
}

void FootstepFxSystem::Reset()
{
    // Clearing the counts is enough to empty both arrays; old entries stay until overwritten, and
    // running wheat emitters are not stopped.
    sNumToAdd = 0;
    sNumActiveFootsteps = 0;
}

}  // namespace vel
