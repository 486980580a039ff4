// The world's map loading: the begin request, the load screen and the five loading tasks on
// LoadTaskScheduler.
//
// Order: the collection task runs first; the map-data task waits for it; the pre-script and the
// packages task run beside them; the post-load task waits for the packages and the pre-script
// task, then for the map data, and creates the map's things. The load screen waits for all five
// and then starts the map on the main thread.
//
// Threads: while the load runs the main thread keeps drawing the load screen but neither steps
// the world nor calls Lua (the gameplay screen holds still while ScriptManager::sLoadInProgress is
// set), and the light system's updates are suspended from before the first task until the
// post-load task has created the things, so the map's sizing and lighting on a loading thread
// meet nothing on the main thread.
#include "Code/World/WorldLoad.h"
#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/Debug/Profiler.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/LoadScreen.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/World/World.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <atomic>
#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{
namespace
{

constexpr const char* kLoadOwner = "Engine.Native/Code/World/World";
// The dialog key of a map that cannot be loaded.
constexpr const char* kMapLoadErrorCode = "MapLoadError";
constexpr int32_t kGameStateNewMapGroupLoaded = 2;
constexpr int32_t kGameStateOtherMapGroup = 3;

class Stopwatch
{
public:
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count(); }

private:
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

// What the tasks of one load share. A load that fails stays failed: its things are not created
// and its map is not started.
struct LoadState
{
    std::string mMapName;
    MapData* mMapData = nullptr;
    std::atomic<bool> mFailed{false};
};

ScreenManager* GetScreenManager()
{
    return App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
}

void SetLightsSuspended(bool suspended)
{
    if (LightSystem* lights = World::GetLightSystem())
        lights->mSuspended = suspended;
}

// Logs the failed load and queues its dialog; any thread.
void ReportMapLoadError(const std::string& message, const std::string& mapName)
{
    VEL_LOG(kLogError, "%s", message.c_str());
    if (ScreenManager* screens = GetScreenManager())
        screens->ReportError({kMapLoadErrorCode, message, mapName + ".map_text", "", "", nullptr});
}

// Frees the map things that no group of the map data took; the groups own the others.
void ReleaseUnfiledMapThings(MapData& mapData, const std::vector<MapThing*>& things)
{
    std::unordered_set<const MapThing*> filed;
    for (const MapThingGroup& group : mapData.mDef.mThingGroups)
    {
        for (const auto& [id, thing] : group.mDef.mThings)
            filed.insert(thing);
    }
    for (MapThing* thing : things)
    {
        if (filed.find(thing) == filed.end())
            DeleteMapThing(thing);
    }
}

void LoadMapDataTask(const std::shared_ptr<LoadState>& state, uint32_t collectionTask, World* world)
{
    const std::string& mapName = state->mMapName;
    VEL_LOG(kLogInfo, "Started loadMapDataTask (%s)", mapName.c_str());
    const Stopwatch timer;
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Stall", __FILE__, __LINE__);
        LoadTaskScheduler.Wait(collectionTask, WorkerManager::kNoTimeout);
    }
    if (!MapData::MapFileExists(mapName))
    {
        VEL_REPORT("MapData::MapFileExists( mapName )", kLoadOwner, "Map file doesn't exist: %s%s", mapName.c_str(),
                   ".map_text");
        state->mFailed = true;
        ReportMapLoadError("Map file doesn't exist: " + mapName + ".map_text", mapName);
        VEL_DELETE(state->mMapData);
        state->mMapData = nullptr;
    }
    else
    {
        MapData* mapData = state->mMapData;
        {
            ProfileZone zone;
            ProfileZone::Begin(zone, "LoadMapData", __FILE__, __LINE__);
            LoadMapDataAndThings(*mapData, mapName);
        }
        {
            ProfileZone zone;
            ProfileZone::Begin(zone, "s_map.Load", __FILE__, __LINE__);
            world->mMap.Load(mapData);
        }
        {
            ProfileZone zone;
            ProfileZone::Begin(zone, "Lighting Adjustments", __FILE__, __LINE__);
            if (LightSystem* lights = World::GetLightSystem())
                lights->SetBrightness(mapData->GetBrightness());
        }
        if (mapData->mName != mapName)
        {
            VEL_REPORT("mapDataPtr->mName == mapName", kLoadOwner, "Map data %s loaded for map %s",
                       mapData->mName.c_str(), mapName.c_str());
            state->mFailed = true;
            ReportMapLoadError("Map data " + mapData->mName + " does not match map " + mapName, mapName);
        }
    }
    VEL_LOG(kLogInfo, "Finished loadMapDataTask (%f seconds)", timer.Seconds());
}

void PreScriptLoadTask()
{
    VEL_LOG(kLogInfo, "Started preScriptLoadTask");
    const Stopwatch timer;
    if (!ProgressManager::PreScriptLoad())
    {
        if (ScreenManager* screens = GetScreenManager())
            screens->ReportError({"SaveErrorCorrupt", "", ProgressManager::sLoadedFileName,
                                  ProgressManager::sLoadedFolder, "", nullptr});
    }
    VEL_LOG(kLogInfo, "Finished preScriptLoadTask (%f seconds)", timer.Seconds());
}

void LoadPackagesTask(const std::string& packageName)
{
    VEL_LOG(kLogInfo, "Started loadPackagesTask");
    const Stopwatch timer;
    if (GameAssetManager::sInstance != nullptr)
        GameAssetManager::sInstance->LoadPackage(HashGuid(packageName.c_str()), 1);
    AudioManager::LoadBank(packageName, PackageGroup::Map);
    VEL_LOG(kLogInfo, "Finished loadPackagesTask (%f seconds)", timer.Seconds());
}

void PostLoadTask(const std::shared_ptr<LoadState>& state, uint32_t packagesTask, uint32_t preScriptTask,
                  uint32_t mapDataTask, World* world)
{
    VEL_LOG(kLogInfo, "Started postLoadTask");
    const Stopwatch timer;
    ProfileZone stall;
    ProfileZone::Begin(stall, "Packages / PreScriptLoadTask Stall", __FILE__, __LINE__);
    if (packagesTask != 0)
        LoadTaskScheduler.Wait(packagesTask, WorkerManager::kNoTimeout);
    LoadTaskScheduler.Wait(preScriptTask, WorkerManager::kNoTimeout);
    VEL_LOG(kLogInfo, "Done waiting for packages and pre-scripts task");
    AudioManager::SetUpdatesSuspended(true);
    SetLightsSuspended(true);
    LoadTaskScheduler.Wait(mapDataTask, WorkerManager::kNoTimeout);
    VEL_LOG(kLogInfo, "Calling PostLoad");
    if (!state->mFailed)
        world->CreateMapThings(state->mMapData);
    VEL_LOG(kLogInfo, "Finished PostLoad");
    if (packagesTask != 0)
        NotifyPlatformGameState(kGameStateNewMapGroupLoaded);
    AudioManager::SetUpdatesSuspended(false);
    SetLightsSuspended(false);
    VEL_LOG(kLogInfo, "Finished postLoadTask (%f seconds)", timer.Seconds());
}

void OnLoadScreenExit(const std::shared_ptr<LoadState>& state, World* world)
{
    VEL_LOG(kLogInfo, "Started loadScreen onExit");
    const Stopwatch timer;
    ScriptManager::sLoadInProgress = 0;
    if (ScreenManager* screens = GetScreenManager())
        screens->mErrorsEnabled = true;
    if (!state->mFailed)
        world->StartMap();
    VEL_LOG(kLogInfo, "Finished loadScreen onExit (%f seconds)", timer.Seconds());
}

}  // namespace

void LoadMapDataAndThings(MapData& mapData, const std::string& mapName)
{
    mapData.Load(mapName);
    std::vector<MapThing*> things;
    MapData::LoadMapThings(things, mapName);
    mapData.AddMapThingsToGroups(things);
    ReleaseUnfiledMapThings(mapData, things);
}

void World::Begin()
{
    const Stopwatch timer;
    const std::string currentName = mMap.GetName();
    const std::string nextName = mNextMapName;
    VEL_LOG(kLogInfo, "World::Begin() %s -> %s", currentName.c_str(), nextName.c_str());
    // Checked before anything is cleared, so that a missing map leaves the running one as it was.
    if (!MapData::MapFileExists(nextName))
    {
        ReportMapLoadError("Map file doesn't exist: " + nextName + ".map_text", nextName);
        mBeginRequest = BeginRequest::NONE;
        mResetAppOnBegin = false;
        mClearOnBegin = false;
        mResetMoviesOnBegin = false;
        return;
    }
    const BeginRequest request = mBeginRequest;
    const Color background = mLoadBackgroundColor;
    LiveEditorWindow::OnWorldBegin();
    if (mResetMoviesOnBegin)
        Bink::ResetCaches(false);
    mResetMoviesOnBegin = false;
    if (mResetAppOnBegin)
    {
        if (App::Exists())
            App::Instance()->Reset(false);
    }
    else if (mClearOnBegin)
    {
        Clear(false);
    }
    mBeginRequest = BeginRequest::NONE;
    mResetAppOnBegin = false;
    mClearOnBegin = false;
    if (request == BeginRequest::LoadMap)
    {
        const std::string currentGroup = GameDataManager::GetMapGroupName(currentName.c_str());
        const std::string nextGroup = GameDataManager::GetMapGroupName(nextName.c_str());
        if (currentGroup != nextGroup && GameAssetManager::sInstance != nullptr)
        {
            GameAssetManager::sInstance->UnloadPackageGroup(0);
            GameAssetManager::sInstance->UnloadPackageGroup(1);
            GameAssetManager::sInstance->ClearPendingList();
        }
        NotifyPlatformGameState(kGameStateOtherMapGroup);
    }
    VEL_CHECK(request != BeginRequest::NONE, "request != BeginRequest::NONE", kLoadOwner, "No map to begin");
    LoadNextMap(nextName, request, background);
    VEL_LOG(kLogInfo, "Finished World::Begin (%f seconds)", timer.Seconds());
}

void World::RequestMapStart(const std::string& mapName, BeginRequest request)
{
    mNextMapName = mapName;
    mBeginRequest = request;
    mResetAppOnBegin = false;
    mClearOnBegin = true;
    mResetMoviesOnBegin = true;
}

void World::LoadNextMap(const std::string& mapName, BeginRequest request, Color background)
{
    const std::string packageName = GameDataManager::GetMapGroupName(mapName.c_str());
    ScriptManager::sLoadInProgress = 1;
    SetLightsSuspended(true);
    auto state = std::make_shared<LoadState>();
    state->mMapName = mapName;
    state->mMapData = VEL_NEW(MapData);

    ScreenManager* screens = GetScreenManager();
    LoadScreen* loadScreen = nullptr;
    if (screens != nullptr)
    {
        loadScreen = VEL_NEW(LoadScreen, screens);
        loadScreen->mBackdropColor = background;
        screens->PushScreen(loadScreen);
    }
    const auto registerTask = [loadScreen](uint32_t handle) {
        if (loadScreen != nullptr)
            loadScreen->AddTask(handle);
    };

    const uint32_t collectionTask = LoadTaskScheduler.Submit([] { ScriptManager::CollectGarbage(); });
    registerTask(collectionTask);
    World* world = this;
    const uint32_t mapDataTask =
        LoadTaskScheduler.Submit([state, collectionTask, world] { LoadMapDataTask(state, collectionTask, world); });
    if (screens != nullptr)
        screens->mErrorsEnabled = false;
    const uint32_t preScriptTask = LoadTaskScheduler.Submit([] { PreScriptLoadTask(); });
    uint32_t packagesTask = 0;
    if (request == BeginRequest::LoadMap)
        packagesTask = LoadTaskScheduler.Submit([packageName] { LoadPackagesTask(packageName); });
    const uint32_t postLoadTask = LoadTaskScheduler.Submit([state, packagesTask, preScriptTask, mapDataTask, world] {
        PostLoadTask(state, packagesTask, preScriptTask, mapDataTask, world);
    });
    registerTask(mapDataTask);
    registerTask(preScriptTask);
    if (request == BeginRequest::LoadMap)
        registerTask(packagesTask);
    registerTask(postLoadTask);
    if (loadScreen != nullptr)
    {
        loadScreen->mOnFinished = [state, world] { OnLoadScreenExit(state, world); };
        return;
    }
    // Without a screen manager nothing shows the load, so the main thread waits for it here.
    const uint32_t tasks[] = {collectionTask, mapDataTask, preScriptTask, packagesTask, postLoadTask};
    LoadTaskScheduler.WaitAll(tasks, static_cast<uint32_t>(std::size(tasks)));
    OnLoadScreenExit(state, world);
}

}  // namespace vel
