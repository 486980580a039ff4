#pragma once
// The fixture of the map-data tests: the maps, game and temporary folders pointed at the fixture
// content (tests/data/MapData/Content) and at a fresh temporary folder, obstacle records for the
// fixture maps' things (Torch and Lamp are lights, Rock and Crate are not), the light checks on,
// and every map thing a test loads released at the end.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel::test
{

class MapDataFixture : public testing::Test
{
protected:
    static constexpr uint32_t kFolders[] = {kResourceMaps, kResourceMapsBinary, kResourceTemp, kResourceGame,
                                            kResourceObstacles};

    void SetUp() override
    {
        for (uint32_t folder : kFolders)
            mSavedFolders.push_back(FileSystem::GetResourceDirectory(folder));
        FileSystem::SetResourceDirectory(kResourceMaps, DataPath("MapData/Content/Maps"));
        FileSystem::SetResourceDirectory(kResourceMapsBinary, mTemp.File("bin"));
        FileSystem::SetResourceDirectory(kResourceTemp, mTemp.File("Temp"));
        FileSystem::SetResourceDirectory(kResourceGame, DataPath("MapData/Content/Game"));
        FileSystem::CreateDirectories(mTemp.File("bin"));
        FileSystem::CreateDirectories(mTemp.File("Temp"));
        mSavedHalfResolution = ConfigOptions::UseHalfResolutionOverlays;
        mSavedInvalidData = ConfigOptions::InvalidData;
        ConfigOptions::UseHalfResolutionOverlays = true;
        MapData::sLightChecksSnapshot = -1;
        PlatformFile::SetRetrySleepHook([](uint32_t) {});
        sDebugPrintRecorder = [this](const std::string& call) { mPrints.push_back(call); };
        AddObstacle("Torch", "Fx/TorchLight");
        AddObstacle("Lamp", "Fx/LampLight");
        AddObstacle("Rock", nullptr);
        AddObstacle("Crate", nullptr);
    }

    void TearDown() override
    {
        for (MapThing* thing : mOwned)
            DeleteMapThing(thing);
        GameDataManager::Release();
        for (size_t i = 0; i < std::size(kFolders); ++i)
            FileSystem::SetResourceDirectory(kFolders[i], mSavedFolders[i]);
        ConfigOptions::UseHalfResolutionOverlays = mSavedHalfResolution;
        ConfigOptions::InvalidData = mSavedInvalidData;
        MapData::sLightChecksSnapshot = -1;
        PlatformFile::SetRetrySleepHook(nullptr);
        sDebugPrintRecorder = nullptr;
        ScriptManager::HasCrashed = false;
    }

    static void AddObstacle(const char* name, const char* light)
    {
        ObstacleData* record = VEL_NEW(ObstacleData);
        record->mName = HashGuid(name);
        if (light != nullptr)
            record->mDef.mThing->mDef.mLight = HashGuid(light);
        GameDataManager::sObstacleDataMap[record->mName] = record;
    }

    // The map things of `mapName`, released at the end of the test.
    std::vector<MapThing*> LoadThings(const std::string& mapName)
    {
        std::vector<MapThing*> things;
        MapData::LoadMapThings(things, mapName);
        Own(things);
        return things;
    }

    // The three loading steps of a map.
    std::vector<MapThing*> LoadMap(const std::string& mapName, MapData& map)
    {
        map.Load(mapName);
        std::vector<MapThing*> things = LoadThings(mapName);
        map.AddMapThingsToGroups(things);
        return things;
    }

    void Own(const std::vector<MapThing*>& things) { mOwned.insert(mOwned.end(), things.begin(), things.end()); }

    TempDir mTemp;
    std::vector<std::string> mPrints;

private:
    std::vector<std::string> mSavedFolders;
    std::vector<MapThing*> mOwned;
    bool mSavedHalfResolution = false;
    bool mSavedInvalidData = false;
};

}  // namespace vel::test
