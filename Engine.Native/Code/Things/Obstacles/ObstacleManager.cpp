/*
 * Creates, indexes and destroys the world's obstacles behind handles. The creators look up the
 * data and meet in CreateObstacle, which takes a table slot, initialises the obstacle, mirrors it
 * if asked and passes it to Add, where it enters the sorted lists it qualifies for. Those lists
 * drive the drawing and reloading walks, which resolve each handle again and skip one that is
 * gone. Destruction runs the other way: handles wait in a pending set until FlushDestroys takes
 * each tree out of the lists, the entity map, the table and the entity manager.
 */
#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/LuaStates.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cctype>
#include <new>

namespace vel
{
namespace
{

// Set by Instance and cleared by the destructor, so a deleted manager is not handed out again.
ObstacleManager* sInstance = nullptr;

constexpr const char* kObstacleManagerOwner = "ObstacleManager";
constexpr float kDegreesToRadians = static_cast<float>(0.017453292519943295);

// lower_bound finds the first handle not below the new one, which is both the place to insert and
// the only place a duplicate could be. In {3, 7, 9}, 8 goes in before 9, while 7 finds itself and
// changes nothing. The list must already be ascending.
void InsertSorted(ObstacleManager::HandleList& list, uint32_t handle)
{
    const auto place = std::lower_bound(list.begin(), list.end(), handle);
    if (place == list.end() || *place != handle)
        list.insert(place, handle);
}

// A handle that is not in the list is ignored, so Destroy can run this over every list without
// knowing the obstacle's memberships.
void EraseSorted(ObstacleManager::HandleList& list, uint32_t handle)
{
    const auto place = std::lower_bound(list.begin(), list.end(), handle);
    if (place != list.end() && *place == handle)
        list.erase(place);
}

ObstacleManager::HandleList& ListOf(std::array<ObstacleManager::HandleList, 6>& lists, ObstacleListKey key)
{
    return lists[static_cast<size_t>(key)];
}

}  // namespace

ObstacleManager::ObstacleManager()
{
    mName = "ObstacleManager";
}

ObstacleManager::~ObstacleManager()
{
    for (HandleList& list : mLists)
        list.clear();
    mHandleManager.Reset();
    mHandleManager.Destroy();
    if (sInstance == this)
        sInstance = nullptr;
}

ObstacleManager* ObstacleManager::Instance()
{
    if (sInstance == nullptr)
    {
        // The constructor is private, so the tagged allocation is spelled out here.
        void* block = TaggedMemalign(alignof(ObstacleManager), sizeof(ObstacleManager), __FILE__, __LINE__,
                                     "vel::ObstacleManager::Instance");
        // If the allocation fails, sInstance stays null, the caller gets null and the next call
        // tries again.
        if (block != nullptr)
            sInstance = new (block) ObstacleManager();
    }
    return sInstance;
}

void ObstacleManager::Init(EntityManager& entityManager)
{
    VEL_CHECK(mEntityManager == nullptr, "mEntityManager == nullptr", kObstacleManagerOwner,
              "ObstacleManager has already been initialized");
    mEntityManager = &entityManager;
    mInitialized = true;
}

void ObstacleManager::ReportIfUpdating() const
{
    VEL_CHECK(!mUpdating, "!mUpdating", kObstacleManagerOwner);
}

// --- Creation ---

uint32_t ObstacleManager::Create(uint32_t& outHandle, HashGuid dataName, Vector2 location,
                                 const std::vector<HashGuid>& groupNames, HashGuid extraGroup, bool triggerOnSpawn)
{
    ObstacleData* data = GameDataManager::GetObstacleData(dataName);
    if (data == nullptr)
    {
        VEL_REPORT("data != nullptr", kObstacleManagerOwner, "Missing ObstacleData with name %s", dataName.c_str());
        outHandle = 0;
        return 0;
    }
    return CreateFromData(outHandle, data, location, groupNames, extraGroup, triggerOnSpawn);
}

uint32_t ObstacleManager::CreateFromData(uint32_t& outHandle, ObstacleData* data, Vector2 location,
                                         const std::vector<HashGuid>& groupNames, HashGuid extraGroup,
                                         bool triggerOnSpawn)
{
    // A failed creation writes 0 to outHandle too, so the out value and the return value agree.
    outHandle = CreateObstacle(data, nullptr, location, groupNames, extraGroup, triggerOnSpawn);
    return outHandle;
}

uint32_t ObstacleManager::CreateFromMapThing(uint32_t& outHandle, MapThing* mapThing, bool triggerOnSpawn)
{
    outHandle = 0;
    if (mapThing == nullptr)
        return 0;
    ObstacleData* data = GameDataManager::GetObstacleData(mapThing->mDef.mName);
    if (data == nullptr)
    {
        VEL_REPORT("data != nullptr", kObstacleManagerOwner, "Missing ObstacleData for %s",
                   mapThing->mDef.mName.c_str());
        return 0;
    }
    outHandle = CreateObstacle(data, mapThing, mapThing->mDef.mLocation, mapThing->mDef.mGroupNames, HashGuid(),
                               triggerOnSpawn);
    return outHandle;
}

uint32_t ObstacleManager::CreateObstacle(ObstacleData* data, MapThing* mapThing, Vector2 location,
                                         const std::vector<HashGuid>& groupNames, HashGuid extraGroup,
                                         bool triggerOnSpawn)
{
    VEL_CHECK(data != nullptr, "data != nullptr", kObstacleManagerOwner, "No data for Obstacle");
    if (data == nullptr)
        return 0;
    // Only obstacles that come from a map record are mirrored; ones spawned from data alone keep
    // the location they were given.
    const bool flip = mapThing != nullptr && ConfigOptions::FlipMapThings;
    World* world = World::Instance();
    if (flip && world != nullptr)
    {
        const float pivot = world->mMap.mThingsCentre.x;
        // Reflects x about the pivot: with the centre at 100, an x of 130 becomes 100 - 30 = 70.
        // This is done on the local copy before Init, so the obstacle starts at its mirrored place
        // and the record is untouched.
        location.x = pivot - (location.x - pivot);
    }
    const uint32_t handle = mHandleManager.Add();
    Obstacle* obstacle = mHandleManager.Get(handle);
    if (obstacle == nullptr)
        return 0;
    // Before Init has supplied an entity manager, the world's one is used. Destroy makes the same
    // choice, and the two must stay alike so that an entity is destroyed by the manager that
    // created it.
    EntityManager& entities = mEntityManager != nullptr ? *mEntityManager : EntityManager::GetManager(ManagerId::World);
    obstacle->Init(entities.CreateEntity(), handle, data, mapThing, location, groupNames, extraGroup);
    if (flip)
        FlipMapObstacle(*obstacle, *mapThing, *data);
    if (world != nullptr)
        world->MarkComponentsChanged(obstacle);
    // Comes last because Add reads the state that Init and the flip have set: flags, animation,
    // data and parent link decide the lists, and FinishSpawn runs at its end.
    Add(handle, triggerOnSpawn);
    return handle;
}

void ObstacleManager::FlipMapObstacle(Obstacle& obstacle, const MapThing& mapThing, const ObstacleData& data)
{
    // The record keeps its own angles: creating the obstacle again must not un-flip it, and a
    // saved map must not store mirrored angles.
    const ThingData* thing = data.GetThingData();
    const AnimationData* graphic = thing != nullptr ? GameDataManager::GetAnimationData(thing->mDef.mGraphic) : nullptr;
    const float angle = mapThing.mDef.mAngle;
    // Three cases, shown for a record angle of 30: by default 360 - 30 = 330; with a graphic that
    // flips with the map and is skewed along Y, 30 + 90 = 120; with a graphic of several angles,
    // 180 - 30 = 150. The Y-skew case is tested first, so it wins when a graphic meets both
    // conditions.
    float mirrored = WrapDegrees(360.0f - angle);
    if (graphic != nullptr && graphic->mDef.mFlipWithMap && graphic->mDef.mIsometricSkew == SkewAxis::Y)
        mirrored = WrapDegrees(angle + 90.0f);
    else if (graphic != nullptr && graphic->mDef.mNumAngles > 1)
        mirrored = WrapDegrees(180.0f - angle);
    BodyComponent* body = obstacle.EnsureBody();
    // Adds the difference instead of setting the angle: a body standing at the record's 30 degrees
    // is turned by 300 to reach 330. The body works in radians, hence the factor.
    body->AddAngle((mirrored - angle) * kDegreesToRadians);
    body->SetSkewAngle((180.0f - mapThing.mDef.mSkewAngle) * kDegreesToRadians);
    const Animation* main = obstacle.mAnimation;
    // An animation with several angles shows its mirrored side through the angle chosen above, so
    // flipping it as well would mirror it twice. With one angle, or with no animation or data, the
    // image itself has to be flipped.
    if (main == nullptr || main->pData == nullptr || main->pData->mDef.mNumAngles <= 1)
        body->FlipHorizontal();
}

// Makes an initialised obstacle known to the rest of the world, then finishes its spawn. An
// obstacle that meets none of the conditions below is still in the All list, which Clear, HotLoad
// and RefreshDrawGrid walk.
void ObstacleManager::Add(uint32_t handle, bool triggerOnSpawn)
{
    Obstacle* obstacle = GetObstacle(handle);
    if (obstacle == nullptr)
        return;
    VEL_CHECK(obstacle->GetDataType() == GameDataType::Obstacle, "obstacle->GetDataType() == GameDataType::Obstacle",
              kObstacleManagerOwner);
    ThingEntityMap::Add(obstacle);
    if (World* world = World::Instance())
        world->ActivateThing(obstacle);
    InsertSorted(ListOf(mLists, ObstacleListKey::All), handle);
    // Other obstacles are not put into the update list here; Wake is their way in. Only this
    // insertion is checked against a running update.
    if ((obstacle->mStateFlags & Obstacle::kAlwaysUpdate) != 0)
    {
        ReportIfUpdating();
        InsertSorted(ListOf(mLists, ObstacleListKey::Update), handle);
    }
    if (obstacle->HasAnimationToUpdate())
        InsertSorted(ListOf(mLists, ObstacleListKey::Animated), handle);
    if (obstacle->CausesOcclusion())
    {
        // The list holds the root, not the occluder itself, so several occluders in one tree share
        // a single entry. A root of 0 means the parent chain is broken, and nothing is filed.
        if (const uint32_t root = GetRootHandle(handle); root != 0)
            InsertSorted(ListOf(mLists, ObstacleListKey::OccluderRoots), root);
    }
    if (obstacle->GetData() != nullptr && obstacle->CanBeOccluded())
        InsertSorted(ListOf(mLists, ObstacleListKey::Occludable), handle);
    if (obstacle->mUseScreenLocation)
        InsertSorted(ListOf(mLists, ObstacleListKey::Gathered), handle);
    // Runs after all the list insertions, so whatever the spawn triggers finds the obstacle
    // already registered.
    obstacle->FinishSpawn(triggerOnSpawn);
}

// --- Lookup and lists ---

Obstacle* ObstacleManager::GetObstacle(uint32_t handle)
{
    return mHandleManager.Get(handle);
}

const Obstacle* ObstacleManager::GetObstacle(uint32_t handle) const
{
    // The lookup goes through the table's Get with constness cast away, so that const methods such
    // as GetRootHandle can resolve handles; the result is handed out as const again.
    return const_cast<HandleManager<Obstacle>&>(mHandleManager).Get(handle);
}

const ObstacleManager::HandleList& ObstacleManager::GetList(ObstacleListKey key) const
{
    // Returned by reference for a key outside the lists, such as Count. It is static so that the
    // reference stays valid after the call.
    static const HandleList kNoHandles;
    const size_t index = static_cast<size_t>(key);
    return index < mLists.size() ? mLists[index] : kNoHandles;
}

void ObstacleManager::AddToList(uint32_t handle, ObstacleListKey key)
{
    ReportIfUpdating();
    if (static_cast<size_t>(key) < mLists.size())
        InsertSorted(ListOf(mLists, key), handle);
}

void ObstacleManager::RemoveFromList(uint32_t handle, ObstacleListKey key)
{
    ReportIfUpdating();
    if (static_cast<size_t>(key) < mLists.size())
        EraseSorted(ListOf(mLists, key), handle);
}

uint32_t ObstacleManager::GetRootHandle(uint32_t handle) const
{
    const Obstacle* obstacle = GetObstacle(handle);
    // The step limit guards against a loop of parent links: a chain without a loop visits each
    // obstacle at most once. With 5 attached to 3 and 3 attached to nothing, the first pass moves
    // to 3 and the second returns it.
    for (uint32_t steps = 0; obstacle != nullptr && steps < mHandleManager.GetItemCount(); ++steps)
    {
        if (obstacle->mParentHandle == Obstacle::kInvalidHandle)
            return handle;
        handle = obstacle->mParentHandle;
        obstacle = GetObstacle(handle);
    }
    return 0;
}

void ObstacleManager::AddMovementReaction(uint32_t handle)
{
    VEL_CHECK(mNumMovementReactions < kMaxMovementReactions,
              "mNumMovementReactions >= 0 && mNumMovementReactions < kMaxMovementReactions", nullptr,
              "index out of bounds: %d >= 0 && %d < %d", static_cast<int32_t>(mNumMovementReactions),
              static_cast<int32_t>(mNumMovementReactions), static_cast<int32_t>(kMaxMovementReactions));
    mMovementReactions[mNumMovementReactions % kMaxMovementReactions] = handle;
    // Wrapping keeps every registration inside the slots; a step with more than the slots loses
    // its earlier ones.
    mNumMovementReactions = (mNumMovementReactions + 1) % kMaxMovementReactions;
}

// Only records the handle, leaving the update list alone, so it can be called while the update
// walks that list. Waking the same handle twice leaves one entry.
void ObstacleManager::Wake(uint32_t handle)
{
    if (!mInitialized)
        return;
    VEL_CHECK(GetObstacle(handle) != nullptr, "mHandleManager.Get(handle) != nullptr", kObstacleManagerOwner);
    InsertSorted(mPendingWakes, handle);
}

// --- Destruction ---

void ObstacleManager::QueueDestroy(uint32_t handle)
{
    // The handle is not resolved here, so one that has gone stale by the flush is simply skipped
    // in Destroy. Queuing it twice has no further effect.
    InsertSorted(mPendingDestroys, handle);
}

void ObstacleManager::FlushDestroys()
{
    ReportIfUpdating();
    // Destroying may queue more (a disposal that marks things dead); those wait for the next flush.
    HandleList pending;
    // The swap also keeps the loop valid: anything queued by Destroy goes into the now empty
    // member, not into the vector being walked.
    pending.swap(mPendingDestroys);
    for (uint32_t handle : pending)
        Destroy(handle);
}

void ObstacleManager::Destroy(uint32_t handle)
{
    ReportIfUpdating();
    Obstacle* obstacle = GetObstacle(handle);
    // This is normal within a flush: when a parent and its child are both queued, the parent's
    // turn may already have taken the child.
    if (obstacle == nullptr)
        return;
    // Only the top of the tree has to be unlinked, because its parent survives. Links further down
    // go with both of their ends.
    if (Obstacle* parent = GetObstacle(obstacle->mParentHandle))
    {
        const auto place = std::find(parent->mChildren.begin(), parent->mChildren.end(), handle);
        if (place != parent->mChildren.end())
            parent->mChildren.erase(place);
    }
    // A growable stack: a tree of any size goes as a whole, so nothing attached outlives its parent.
    std::vector<uint32_t> pending{handle};
    EntityManager& entities = mEntityManager != nullptr ? *mEntityManager : EntityManager::GetManager(ManagerId::World);
    while (!pending.empty())
    {
        const uint32_t next = pending.back();
        pending.pop_back();
        // Runs before the lookup, so a handle that no longer resolves is still cleared from the
        // lists.
        for (HandleList& list : mLists)
            EraseSorted(list, next);
        Obstacle* member = GetObstacle(next);
        // Also covers a handle that reached the stack twice: its second turn finds nothing and is
        // skipped.
        if (member == nullptr)
            continue;
        // Copied out first, because it is needed after Remove has given up the obstacle's slot.
        const Entity entity = member->mEntity;
        // Names the obstacle in the report of a script reference it releases after the script
        // state went.
        const LuaReferenceOwnerScope owner(member->GetName().c_str());
        // The children's handles must be taken before Dispose and Remove; afterwards the member
        // can no longer be relied on to name them.
        pending.insert(pending.end(), member->mChildren.begin(), member->mChildren.end());
        member->Dispose();
        ThingEntityMap::Remove(entity.ToWord());
        mHandleManager.Remove(next);
        if (!entity.IsNull())
            entities.DestroyEntity(entity);
    }
}

void ObstacleManager::Clear()
{
    // Dropped first, so that no wake is left for an obstacle about to go.
    mPendingWakes.clear();
    // Queues into the pending set instead of destroying here, because Destroy erases from the All
    // list and would invalidate this walk.
    for (uint32_t handle : GetList(ObstacleListKey::All))
        InsertSorted(mPendingDestroys, handle);
    FlushDestroys();
}

// Unlike Clear, this bypasses Destroy: it makes no Dispose, entity-map or DestroyEntity calls of
// its own.
void ObstacleManager::Reset()
{
    for (HandleList& list : mLists)
        list.clear();
    mHandleManager.Reset();
}

// --- Drawing and reloading ---

void ObstacleManager::GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists)
{
    World* world = World::Instance();
    if (world == nullptr)
        return;
    // These obstacles go into the group lists whenever visible, and into at most one more: a model
    // goes to the model lists, and its text is considered only when it is not a model.
    for (uint32_t handle : GetList(ObstacleListKey::Gathered))
    {
        Obstacle* obstacle = GetObstacle(handle);
        if (obstacle == nullptr || !obstacle->IsVisible())
            continue;
        world->AddToDrawList(obstacle, groupLists);
        if (obstacle->IsModel())
            world->AddToDrawList(obstacle, modelLists);
        else if (obstacle->mText != nullptr)
            world->AddToDrawList(obstacle, textLists);
    }
}

void ObstacleManager::RefreshDrawGrid()
{
    for (uint32_t handle : GetList(ObstacleListKey::All))
    {
        if (Obstacle* obstacle = GetObstacle(handle))
        {
            // The old entry is removed before UpdateDrawGrid files the obstacle again, so it is
            // not left filed under its former place.
            DrawGridManager::Remove(ThingHandle(obstacle, obstacle->mEntity));
            obstacle->UpdateDrawGrid();
        }
    }
}

void ObstacleManager::HotLoad(const char* fileName)
{
    // A hot load may spawn or destroy nothing, but the walk must not depend on that.
    const HandleList all = GetList(ObstacleListKey::All);
    for (uint32_t handle : all)
    {
        if (Obstacle* obstacle = GetObstacle(handle))
            obstacle->HotLoad(fileName);
    }
}

// Only the animation's side is lower-cased, so a term with a capital letter cannot match. Each
// term may be found in either text: "fire ground" passes when the name holds one and the group the
// other.
bool ObstacleManager::PassesDebugFilter(const std::vector<std::string>& terms, const Animation& animation)
{
    if (terms.empty())
        return true;
    const auto lower = [](const char* text) {
        std::string out(text != nullptr ? text : "");
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    };
    // The data's record name is preferred; without data the animation's own name stands in.
    const std::string name = lower(animation.Data() != nullptr ? animation.Data()->mName.c_str() : animation.GetName());
    const std::string group = lower(animation.GetGroup().c_str());
    return std::all_of(terms.begin(), terms.end(), [&](const std::string& term) {
        return name.find(term) != std::string::npos || group.find(term) != std::string::npos;
    });
}

}  // namespace vel
