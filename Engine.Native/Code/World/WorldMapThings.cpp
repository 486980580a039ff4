// The world's map things: their creation after a map loads, their later activation and the start
// of the loaded map.
#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <set>
#include <string>

namespace vel
{
namespace
{

constexpr const char* kMapThingsOwner = "Engine.Native/Code/World/World";
// The parent group whose children the performance dashboard budgets as map art.
constexpr const char* kMapArtGroup = "MapArt";

// Gates the live editor at both ends of a load: the groups handed over in CreateMapThings and the
// editing session that StartMap begins. Both options must be on.
bool UnsafeDebugKeysOn()
{
    return ConfigOptions::DebugKeysEnabled && ConfigOptions::UnsafeDebugKeysEnabled;
}

// A placed thing keeps its map thing's id, so ids of the spawned ranges would collide with
// things the world numbers itself.
bool HasPlacedId(const MapThing* mapThing)
{
    return mapThing->mDef.mId < World::kUnitIdBase;
}

}  // namespace

// Decides between creation at load and waiting. A thing whose mAttachToID is 1 or more is refused
// even in editing mode, because CreateAttachedObstacles makes it along with its root. For example,
// an inactive thing with mAttachToID 0 is created while editing and otherwise waits in
// mInactiveMapThings.
bool World::ShouldCreateMapThing(const MapThing* mapThing)
{
    return (mapThing->mDef.mActive || ConfigOptions::EditingMode) && mapThing->mDef.mAttachToID < 1;
}

// Runs on the post-load task's thread once the map data is in. A null mapData hands the live
// editor an empty group list and the script hook an empty name. Without a group manager no thing
// is created, but the script hook and the texture caching still run.
void World::CreateMapThings(MapData* mapData)
{
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "OnPreThingCreation", __FILE__, __LINE__);
        // Has to come before the creation pass, which takes its things from the group manager and
        // not from mapData.
        if (mGroupManager != nullptr && mapData != nullptr)
            mGroupManager->Load(mapData->mDef.mThingGroups);
        if (UnsafeDebugKeysOn())
            LiveEditor::SetThingGroups(mapData != nullptr ? mapData->mDef.mThingGroups : std::vector<MapThingGroup>());
        ScriptManager::OnPreThingCreation(mapData != nullptr ? mapData->mName : std::string());
    }
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "CreateMapThings", __FILE__, __LINE__);
        if (mGroupManager != nullptr)
            CreateMapThingsPass();
    }
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "CacheAnimationTextures", __FILE__, __LINE__);
        GameDataManager::CacheAnimationTextures();
    }
}

// Works in two sweeps over the same list. The first resolves each thing's data and gathers the
// unit packages; the second creates the things. The package and bank loads stand between them, so
// they are requested before the first unit is made. The caller has checked that mGroupManager is
// not null.
void World::CreateMapThingsPass()
{
    std::vector<MapThing*> all = mGroupManager->GetAllMapThings();
    Vector2 centre;
    mMissingDataMapThings.clear();
    std::vector<MapThing*> refused;
    std::set<std::string> packages;
    for (MapThing* mapThing : all)
    {
        MapThingDef& def = mapThing->mDef;
        GameData* data = GameDataManager::GetData(def.mDataType, def.mName);
        // A unit name that is known only as an obstacle is retyped. `def` refers into the map
        // thing itself, so the new type lasts: the package step below passes it over and
        // CreateMapThing takes its obstacle branch.
        if (data == nullptr && def.mDataType == GameDataType::Unit &&
            GameDataManager::GetData(GameDataType::Obstacle, def.mName) != nullptr)
        {
            def.mDataType = GameDataType::Obstacle;
            VEL_REPORT("data", kMapThingsOwner,
                       "Missing data for Unit %s, but found data as Obstacle.  Will be converted on save",
                       mapThing->GetDebugString().c_str());
            data = GameDataManager::GetData(def.mDataType, def.mName);
        }
        if (data == nullptr)
        {
            VEL_REPORT("data", kMapThingsOwner, "Missing data for thing!  Will be removed from the map on save: %s",
                       mapThing->GetDebugString().c_str());
            // Only noted here, since erasing from `all` would upset the loop that is walking it;
            // the removal follows after the sweep.
            mMissingDataMapThings.push_back(mapThing);
            LiveEditor::MarkUnsavedChanges();
            continue;
        }
        centre += def.mLocation;
        // The bound is exclusive: an id equal to kUnitIdBase is refused, one less is accepted. A
        // refused thing stays in its groups, but the second sweep neither creates it nor files it
        // as inactive, so no later activation finds it.
        if (!HasPlacedId(mapThing))
        {
            VEL_LOG(kLogError, "Map thing id %d lies in the range of spawned things; not created: %s", def.mId,
                    mapThing->GetDebugString().c_str());
            refused.push_back(mapThing);
            continue;
        }
        // Both id counters must lie strictly above each placed id: with a counter at 500, a thing
        // with id 499 passes and one with id 500 does not.
        VEL_CHECK(mNextObstacleId > def.mId, "mNextObstacleId > mapThing->mDef.mId", kMapThingsOwner,
                  "Warning: thing id >= next obstacle id");
        VEL_CHECK(mNextUnitId > def.mId, "mNextUnitId > mapThing->mDef.mId", kMapThingsOwner,
                  "Warning: thing id >= next unit id");
        // The set keeps one entry per package however many units share it. Units that will stay
        // inactive count too, so their packages are requested now; the activation methods request
        // none.
        if (def.mDataType == GameDataType::Unit)
        {
            const HashGuid package = GameDataManager::GetUnitPackage(def.mName);
            if (!package.empty())
                packages.insert(package.c_str());
        }
    }
    // A map without things has no mean location to take: its centre is the origin.
    mMap.mThingsCentre = all.empty() ? Vector2() : centre / static_cast<float>(all.size());

    // Takes the things without data out of the creation list and out of each group that names
    // them. They are not deleted here and stay reachable through mMissingDataMapThings.
    for (MapThing* missing : mMissingDataMapThings)
    {
        std::erase(all, missing);
        for (HashGuid group : missing->mDef.mGroupNames)
        {
            if (MapThingGroup* mapGroup = mGroupManager->GetGroup(group))
                mapGroup->RemoveThing(missing);
        }
    }
    for (const std::string& package : packages)
    {
        if (GameAssetManager::sInstance != nullptr)
            GameAssetManager::sInstance->LoadPackage(HashGuid(package.c_str()), 1);
    }
    for (const std::string& package : packages)
        AudioManager::LoadBank(package, PackageGroup::Map);

    for (MapThing* mapThing : all)
    {
        if (std::find(refused.begin(), refused.end(), mapThing) != refused.end())
            continue;
        // Three outcomes: created now, filed by id for later activation, or, for an attached
        // thing, neither, because its root brings it in.
        if (ShouldCreateMapThing(mapThing))
            CreateMapThing(mapThing, false, true);
        else if (mapThing->mDef.mAttachToID < 1)
            mInactiveMapThings[mapThing->mDef.mId] = mapThing;
    }
}

// Makes one thing and returns null when it could not. It does not look at mActive, which is how
// the activation methods bring in inactive things, and it leaves the thing's own entry in
// mInactiveMapThings for the caller to remove. triggerOnSpawn is used for obstacles only.
Thing* World::CreateMapThing(MapThing* mapThing, bool asAttached, bool triggerOnSpawn)
{
    const MapThingDef& def = mapThing->mDef;
    if (def.mAttachToID >= 1 && !asAttached)
        return nullptr;
    switch (def.mDataType)
    {
    case GameDataType::Obstacle:
    {
        ObstacleManager* obstacles = ObstacleManager::Instance();
        uint32_t handle = 0;
        obstacles->CreateFromMapThing(handle, mapThing, triggerOnSpawn);
        Obstacle* obstacle = obstacles->GetObstacle(handle);
        // Only a root gets here with its children still to make; they are attached before the root
        // joins the draw systems.
        if (obstacle != nullptr && !asAttached)
        {
            CreateAttachedObstacles(obstacle, mapThing);
            obstacle->AddToDrawSystems();
        }
        return obstacle;
    }
    case GameDataType::Unit:
    {
        UnitData* unitData = GameDataManager::GetUnitData(def.mName);
        if (unitData == nullptr)
        {
            VEL_LOG(kLogError, "No unit def: %s", def.mName.c_str());
            VEL_REPORT("unitData", kMapThingsOwner, "No unit def: %s", def.mName.c_str());
            return nullptr;
        }
        if (unitData->mDef.mPlayerControlled)
            return UnitManager::CreatePlayerUnit(unitData, def.mLocation, mapThing, false);
        return UnitManager::CreateEnemyUnit(unitData, def.mLocation, mapThing, {}, HashGuid(), false, nullptr);
    }
    default:
        VEL_REPORT("false", kMapThingsOwner, "Unhandled DataType for mapThing");
        return nullptr;
    }
}

// Walks the attachment tree depth first with an explicit stack instead of recursion. If the root
// lists 2 and 3, and 2 lists 4, the stack receives 3 then 2, and the order of creation is 2, 4, 3.
void World::CreateAttachedObstacles(Obstacle* root, const MapThing* rootMapThing)
{
    ObstacleManager* obstacles = ObstacleManager::Instance();
    // Pushed last to first, so that each list is created in its own order, children before the
    // next sibling.
    const auto pushChildren = [this](Thing* parent, const std::vector<int32_t>& ids) {
        for (auto id = ids.rbegin(); id != ids.rend(); ++id)
            mAttachStack.push_back({parent, *id});
    };
    pushChildren(root, rootMapThing->mDef.mAttachedIDs);
    while (!mAttachStack.empty())
    {
        const AttachEntry entry = mAttachStack.back();
        mAttachStack.pop_back();
        MapThing* child = mGroupManager != nullptr ? mGroupManager->FindMapThing(entry.mMapThingId) : nullptr;
        if (child == nullptr)
        {
            VEL_REPORT("childThing", kMapThingsOwner, "Missing childThing. Root: %d, Child: %d", root->mId,
                       entry.mMapThingId);
            // Drops this child and whatever hangs below it, while its siblings still on the stack
            // go on.
            continue;
        }
        uint32_t handle = 0;
        obstacles->CreateFromMapThing(handle, child, true);
        Obstacle* created = obstacles->GetObstacle(handle);
        // Done before the null check, so a child whose creation failed does not stay waiting for
        // activation either. Erasing an absent id does nothing.
        mInactiveMapThings.erase(child->mDef.mId);
        if (created == nullptr)
            continue;
        // The static cast holds because both pushes in this method pass an obstacle as the parent.
        if (Obstacle* parent = static_cast<Obstacle*>(entry.mThing))
            parent->AddChild(handle);
        created->Refresh();
        pushChildren(created, child->mDef.mAttachedIDs);
    }
}

// Creates each inactive thing that is in one of the named groups or has one of the ids. A thing
// that matches both ways is created once, ids that are not waiting are ignored, and two empty
// lists activate nothing.
void World::ActivateMapThings(const std::vector<std::string>& groupNames, const std::vector<int32_t>& ids,
                              bool triggerOnSpawn)
{
    mActivationScratch.clear();
    for (const auto& [id, inactive] : mInactiveMapThings)
    {
        MapThing* mapThing = inactive;
        const bool named = std::any_of(groupNames.begin(), groupNames.end(), [mapThing](const std::string& name) {
            return mapThing->IsInGroup(name.c_str());
        });
        if (named || std::find(ids.begin(), ids.end(), id) != ids.end())
        {
            CreateMapThing(mapThing, false, triggerOnSpawn);
            mActivationScratch.push_back(mapThing);
        }
    }
    // Erased only after the walk, since removing the current entry inside the range-for would
    // invalidate its iterator.
    for (MapThing* mapThing : mActivationScratch)
        mInactiveMapThings.erase(mapThing->mDef.mId);
    mActivationScratch.clear();
}

// True means that the thing was waiting and has now been used up, not that its creation succeeded.
// A second call for the same thing returns false.
bool World::ActivateMapThing(MapThing* mapThing)
{
    const auto found = mInactiveMapThings.find(mapThing->mDef.mId);
    if (found == mInactiveMapThings.end())
        return false;
    CreateMapThing(mapThing, false, true);
    mInactiveMapThings.erase(mapThing->mDef.mId);
    return true;
}

void World::ActivateAllMapThings()
{
    for (const auto& [id, mapThing] : mInactiveMapThings)
        CreateMapThing(mapThing, false, true);
    mInactiveMapThings.clear();
}

// Called when the load screen exits, and only for a load that did not fail. The map's things must
// already exist, because the player unit is looked up among them.
void World::StartMap()
{
    mMap.RefreshAfterLoadTriggers();
    // The map's load made its units on a loading thread; its player unit becomes its player's
    // active unit here, on the main thread (the lowest id when a map holds several).
    PlayerUnit* hero = nullptr;
    for (const auto& [id, thing] : mThings)
    {
        // Dead units are passed over and ids are compared outright, so the choice does not rest on
        // the container's order: of living units 40 and 12, 12 is bound; if 12 is dead, 40 is.
        PlayerUnit* unit = thing != nullptr ? cast<PlayerUnit>(thing) : nullptr;
        if (unit != nullptr && !unit->mDead && (hero == nullptr || unit->mId < hero->mId))
            hero = unit;
    }
    if (hero != nullptr)
        hero->BindToPlayer();
    mIsRunning = true;
    mFrameCount = 1;
    // A save asked for "at the next map start" happens once, with this map as the one to begin.
    if (ProgressManager::sSaveOnNextMapBegin)
    {
        // Cleared before the save is made, so the request is used up whatever the save's outcome.
        ProgressManager::sSaveOnNextMapBegin = false;
        EndedRuns::SaveCheckpoint(ProfileManager::sCurrentProfileName, mMap.GetName(), false, true);
    }
    if (App::Exists())
        App::Instance()->LockCursorToWindow();
    // Starts the count afresh, so that the groups of the map before do not add to this one's.
    PerfDash::sMapGroupCount = 0;
    if (mGroupManager != nullptr)
    {
        const HashGuid mapArt(kMapArtGroup);
        for (const MapThingGroup& group : mGroupManager->GetGroups())
        {
            // Matches direct children only; a group nested deeper has a different parent and is
            // not added.
            if (group.GetParentGroup() == mapArt)
                PerfDash::AddMapGroup(group.GetName());
        }
    }
    if (UnsafeDebugKeysOn())
    {
        LiveEditor::RestoreVisibility();
        LiveEditor::StartLiveEditing();
    }
}

}  // namespace vel
