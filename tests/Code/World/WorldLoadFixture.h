#pragma once
// The fixture of the map-load tests: an application (for its screen manager and light system), a
// world over a test entity manager, LoadTaskScheduler with its two threads, the maps folder at
// tests/data/World/Content/Maps and the records of its things ("Crate" an obstacle, "Hero" the
// player's unit). Everything is put back in TearDown.
#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Code/AppTestSupport.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Support/TempDir.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>
#include <string>

namespace vel::test
{

class WorldLoadFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The application starts the string-id table afresh, so it comes before any name.
        GameAssetManager::sPackagePath = kResourcePackages1080;
        mApp = App::Instance();
        // The window counts as active: the screens hold a running world still while it is not.
        mApp->mHasFocus = true;
        mSavedMaps = FileSystem::GetResourceDirectory(kResourceMaps);
        mSavedBinaryMaps = FileSystem::GetResourceDirectory(kResourceMapsBinary);
        FileSystem::SetResourceDirectory(kResourceMaps, DataPath("World/Content/Maps"));
        FileSystem::SetResourceDirectory(kResourceMapsBinary, DataPath("World/Content/Maps"));
        ObstacleData* crate = VEL_NEW(ObstacleData);
        crate->mName = HashGuid("Crate");
        crate->GetThingData()->mDef.mStopsUnits = true;
        GameDataManager::sObstacleDataMap[crate->mName] = crate;
        UnitData* hero = VEL_NEW(UnitData);
        hero->mName = HashGuid("Hero");
        hero->mDef.mPlayerControlled = true;
        GameDataManager::sUnitDataMap[hero->mName] = hero;

        mEntities->GetSystemsManager()->Initialize();
        World::Init();
        mWorld = World::Instance();
        mWorld->Init(*mEntities);
        mWorld->Clear(true);
        LoadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", false, 0.5f);
    }

    void TearDown() override
    {
        LoadTaskScheduler.WaitIdle();
        LoadTaskScheduler.Shutdown();
        World::Exit();
        mEntities->GetSystemsManager()->CleanUp();
        GameDataManager::Release();
        FileSystem::SetResourceDirectory(kResourceMaps, mSavedMaps);
        FileSystem::SetResourceDirectory(kResourceMapsBinary, mSavedBinaryMaps);
        ScriptManager::sLoadInProgress = 0;
        DestroyTestApp();
        GameAssetManager::sPackagePath = GameAssetManager::kPackagePathUnset;
    }

    // Asks for the map as the script action does, lets the gameplay step carry the request out and
    // updates the screens until the load screen has started the map; false when it never did.
    bool LoadMap(const std::string& name, BeginRequest request)
    {
        mWorld->mNextMapName = name;
        mWorld->mBeginRequest = request;
        mWorld->mClearOnBegin = true;
        mWorld->Begin();
        ScreenManager* screens = mApp->GetScreenManager();
        return WaitFor([&] {
            screens->Update(1.0f / 60.0f);
            return ScriptManager::sLoadInProgress == 0;
        });
    }

    App* mApp = nullptr;
    World* mWorld = nullptr;
    // A world step runs the entity systems as jobs.
    ScopedJobSystem mJobs{1};
    TestEntityManager mEntities;
    std::string mSavedMaps;
    std::string mSavedBinaryMaps;
};

}  // namespace vel::test
