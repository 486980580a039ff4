#pragma once
// A headless world for the tests of obstacles, units and the grid: a world initialised over the
// world's entity manager (with its unit and obstacle managers), the grid sized to a 4000 x 3000 map, and
// helpers that register obstacle and unit records, spawn them and load the obstacle tests' map
// ("Courtyard": a chain of attached walls, a wall without collision, free things in groups). The world's exit and the data
// registry's release put everything back in TearDown. Later fixtures extend it.
#include "Code/Combat/Effects/Effect.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vel::test
{

class WorldFixture : public testing::Test
{
protected:
    static constexpr int32_t kMapWidth = 4000;
    static constexpr int32_t kMapHeight = 3000;
    // The grip of the unit records: low enough for a physics component.
    static constexpr float kUnitGrip = 1000.0f;
    // The draw group every spawned thing joins.
    inline static const HashGuid kGroup = HashGuid("Things");

    void SetUp() override
    {
        mEntities.GetSystemsManager()->Initialize();
        AnimationManager::Init();
        Effect::InitPool();
        World::Init();
        mWorld = World::Instance();
        mWorld->Init(mEntities);
        mWorld->Clear(true);
        GridManager::Init(Rectangle(0, 0, kMapWidth, kMapHeight));
        mWorld->GetGroupManager()->GetOrCreateGroup(kGroup);
        mObstacles = ObstacleManager::Instance();
    }

    void TearDown() override
    {
        World::Exit();
        Effect::CleanUpPool();
        AnimationManager::Exit();
        mEntities.GetSystemsManager()->CleanUp();
        mEntities.mCommandBuffer.Clear();
        mEntities.Update(0.0f);
        GameDataManager::Release();
    }

    // An obstacle record of that name, a square of `side` pixels, blocking as asked; the registry
    // owns it.
    static ObstacleData& AddObstacleData(const char* name, bool stopsUnits, bool stopsProjectiles, float side = 64.0f)
    {
        ObstacleData* record = VEL_NEW(ObstacleData);
        record->mName = HashGuid(name);
        ThingData::Def& thing = record->GetThingData()->mDef;
        thing.mSize = Vector2(side, side);
        thing.mStopsUnits = stopsUnits;
        thing.mStopsProjectiles = stopsProjectiles;
        GameDataManager::sObstacleDataMap[record->mName] = record;
        return *record;
    }

    // A unit record of that name, a square of `side` pixels.
    static UnitData& AddUnitData(const char* name, float side = 32.0f)
    {
        UnitData* record = VEL_NEW(UnitData);
        record->mName = HashGuid(name);
        record->GetThingData()->mDef.mSize = Vector2(side, side);
        GameDataManager::sUnitDataMap[record->mName] = record;
        return *record;
    }

    // An animation record of that name in the registry (which owns it).
    static AnimationData& AddAnimationData(const char* name)
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        GameDataManager::sAnimationDataMap[record->mName] = record;
        return *record;
    }

    // The unit records of the unit tests, squares of 32 pixels. "Walker" walks at 200 units a
    // second with the hooks of a moving unit ("WalkerStart", "WalkerMove", which chains to itself,
    // "WalkerStop") and three turn animations ("WalkerTurn90L", "WalkerTurn90R", "WalkerTurn180");
    // it stops dead when it dies. "Hero" is player-controlled and walks at 300. "Turret" cannot
    // move (speed 0). "Ragdoll" walks at 100 and keeps sliding after its death. All of them have a
    // grip, so they move by a physics velocity.
    static void AddUnitRecords()
    {
        UnitData& walker = AddUnitData("Walker");
        walker.mDef.mSpeed = 200.0f;
        walker.mDef.mRagDollOnDeath = false;
        walker.mDef.mStartGraphic = AddAnimationData("WalkerStart").mName;
        AnimationData& move = AddAnimationData("WalkerMove");
        move.mDef.mChainTo = move.mName;
        walker.mDef.mMoveGraphic = move.mName;
        walker.mDef.mStopGraphic = AddAnimationData("WalkerStop").mName;
        for (const char* turn : {"WalkerTurn90L", "WalkerTurn90R", "WalkerTurn180"})
            AddAnimationData(turn);
        UnitData& hero = AddUnitData("Hero");
        hero.mDef.mPlayerControlled = true;
        hero.mDef.mSpeed = 300.0f;
        AddUnitData("Turret").mDef.mSpeed = 0.0f;
        UnitData& ragdoll = AddUnitData("Ragdoll");
        ragdoll.mDef.mSpeed = 100.0f;
        ragdoll.mDef.mRagDollOnDeath = true;
        for (const char* name : {"Walker", "Hero", "Turret", "Ragdoll"})
            GameDataManager::GetUnitData(HashGuid(name))->GetThingData()->mDef.mGrip = kUnitGrip;
    }

    // Spawns a unit of a registered record (see SpawnUnit).
    Unit& SpawnUnitNamed(const char* name, Vector2 location)
    {
        return SpawnUnit(*GameDataManager::GetUnitData(HashGuid(name)), location);
    }

    // Spawns an obstacle of a registered record and files it in the grid; 0 for a missing record.
    uint32_t Spawn(const char* name, Vector2 location)
    {
        uint32_t handle = 0;
        mObstacles->Create(handle, HashGuid(name), location, {kGroup}, HashGuid(), false);
        GridManager::Update();
        return handle;
    }

    Obstacle& ObstacleOf(uint32_t handle) { return *mObstacles->GetObstacle(handle); }

    // Loads a map of tests/data/World/Content/Maps (or of `folder`) as the world's map and creates
    // its things, then files them in the grid (sized to the map by then).
    void LoadMap(const std::string& name, const std::string& folder = std::string())
    {
        const std::string saved = FileSystem::GetResourceDirectory(kResourceMaps);
        FileSystem::SetResourceDirectory(kResourceMaps, folder.empty() ? DataPath("World/Content/Maps") : folder);
        MapData* data = VEL_NEW(MapData);
        data->Load(name);
        std::vector<MapThing*> things;
        MapData::LoadMapThings(things, name);
        data->AddMapThingsToGroups(things);
        FileSystem::SetResourceDirectory(kResourceMaps, saved);
        mWorld->mMap.Load(data);
        mWorld->CreateMapThings(data);
        GridManager::Update();
    }

    // Spawns a unit of the record, placed by a map thing of the fixture (which gives it its id,
    // from 101 on), and files it in the grid.
    Unit& SpawnUnit(UnitData& data, Vector2 location)
    {
        const int32_t id = 101 + static_cast<int32_t>(mUnitMapThings.size());
        MapThing& mapThing = mUnitMapThings.emplace_back(GameDataType::Unit, data.mName, location, kGroup, id);
        Thing* unit = UnitManager::CreateEnemyUnit(&data, location, &mapThing, {}, HashGuid(), false, nullptr);
        GridManager::Update();
        return *static_cast<Unit*>(unit);
    }

    ScopedJobSystem mJobs{1};
    // The world's own entity manager: handles to things check their entities there.
    EntityManager& mEntities = EntityManager::GetManager(ManagerId::World);
    World* mWorld = nullptr;
    ObstacleManager* mObstacles = nullptr;
    // Outlive the units they place: the world's exit clears the units first.
    std::deque<MapThing> mUnitMapThings;
};

}  // namespace vel::test
