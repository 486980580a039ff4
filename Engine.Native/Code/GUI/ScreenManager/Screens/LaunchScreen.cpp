/*
 * Loads the base data behind a progress screen, then a first map if one is wanted, and hands over
 * to play or to the front end. Create submits the boot jobs, which run beside the main loop and
 * report through one shared point counter; Update polls their handles and moves mLaunchState from
 * Intro through BootLoad, FirstLoad or SaveLoad, and Outro to Exiting, at most one step per call.
 * Leaving BootLoad may submit two map jobs through MapLoad. OnExit then starts the loaded map or
 * pushes the boot announcement, whose closing opens the main menu.
 */
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"

#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/Profiler.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/AnnouncementScreen.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/GUI/ScreenManager/Screens/LoadScreen.h"
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Players/SaveFormat.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/World/World.h"
#include "Code/World/WorldLoad.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace vel
{
namespace
{
constexpr const char* kOwner = "Engine.Native/Code/GUI/ScreenManager/Screens/LaunchScreen";
// Each name serves as an asset package in one boot job and as an audio bank in the other. The
// length of the list sets the progress share of each entry in both jobs.
constexpr const char* kBasePackages[] = {"Launch", "Dev", "GUI", "GUI_Mouse", "Fx", "ScriptsBase"};
constexpr int32_t kBasePackageCount = static_cast<int32_t>(std::size(kBasePackages));
// The banks of the front end beyond the base packages' own: the main menu's music.
constexpr const char* kFrontEndBanks[] = {"Music"};
constexpr const char* kFallbackMap = "F_Opening01";
constexpr float kShowDelay = 1.0f;
constexpr float kDefaultFadeTime = 0.125f;
constexpr int32_t kPointsPerJob = 100;
// The package group of the base packages, and of a map's group package.
constexpr int32_t kBaseGroup = 2;
constexpr int32_t kMapGroup = 1;
constexpr int32_t kGameStateBootLoaded = 1;
constexpr int32_t kGameStateLaunched = 2;
constexpr int32_t kGameStateFrontEnd = 4;

// Times the steps of one job: each reading covers the step since the previous one.
class StepTimer
{
public:
    double Lap()
    {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - mStart).count();
        mStart = now;
        return seconds;
    }

private:
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

// The files of the resource directory whose names end in `extension`, in listing order.
std::vector<std::string> ListFiles(uint32_t directory, const char* extension)
{
    std::vector<std::string> files;
    std::vector<FileSystem::DirectoryEntry> entries;
    if (!FileSystem::ListDirectory(FileSystem::GetResourceDirectory(directory), entries))
        return files;
    const std::string_view suffix(extension);
    for (const FileSystem::DirectoryEntry& entry : entries)
    {
        // The size test comes first so that the subtraction cannot wrap around on a name shorter
        // than the suffix; being strict, it also leaves out a file named by the extension alone.
        if (entry.mIsRegularFile && entry.mName.size() > suffix.size() &&
            entry.mName.compare(entry.mName.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(entry.mName);
    }
    return files;
}

std::string StemOf(const std::string& fileName)
{
    // Drops the last extension only: "Launch.pkg_manifest" gives "Launch" and "a.b.bik_atlas"
    // gives "a.b".
    return std::filesystem::path(fileName).stem().string();
}

// Adds 100 points in all: 20 for the manifests, 20 for the atlases and 60 for the packages. The
// points are added even without an asset manager, so the bar can still fill.
void LoadManifestsAndBasePackages(std::atomic<int32_t>* points)
{
    StepTimer timer;
    GameAssetManager* assets = GameAssetManager::sInstance;
    const std::vector<std::string> manifests = ListFiles(GameAssetManager::sPackagePath, ".pkg_manifest");
    const std::vector<std::string> atlases = ListFiles(Bink::GetMovieDirectory(), ".bik_atlas");
    VEL_LOG(kLogInfo, "Load Manifests collect workload took %fs", timer.Lap());
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Load Manifests", __FILE__, __LINE__);
        for (const std::string& file : manifests)
        {
            const std::string name = StemOf(file);
            // Test manifests ship beside the game's own but are never opened by a run.
            if (name.compare(0, 4, "Test") == 0)
                continue;
            if (assets != nullptr)
                assets->OpenManifestFile(HashGuid(name.c_str()));
        }
        *points += 20;
        VEL_LOG(kLogInfo, "Load Manifests took %fs", timer.Lap());
        for (const std::string& file : atlases)
        {
            FileStream stream;
            if (assets == nullptr || !stream.Open(Bink::GetMovieDirectory(), file, kFileRead))
                continue;
            float scale = 1.0f;
            if (assets->ReadBinkAtlas(stream, scale) == ReadStatus::Error)
                VEL_LOG(kLogError, "Unable to read bink atlas %s",
                        FileSystem::ResolvePath(Bink::GetMovieDirectory(), file).c_str());
            else
                assets->AddBink(HashGuid(StemOf(file).c_str()), scale);
        }
        *points += 20;
        VEL_LOG(kLogInfo, "binkAtlases took %fs", timer.Lap());
    }
    ProfileZone zone;
    ProfileZone::Begin(zone, "Load Base Packages", __FILE__, __LINE__);
    constexpr int32_t kPackagePoints = 60;
    // 60 points over 6 packages are 10 each. The remainder added after the loop is 0 here and
    // keeps the sum at 60 for counts that do not divide it: 7 packages would give 7 times 8, plus
    // 4.
    for (const char* package : kBasePackages)
    {
        if (assets != nullptr)
            assets->LoadPackage(HashGuid(package), kBaseGroup);
        *points += kPackagePoints / kBasePackageCount;
    }
    *points += kPackagePoints % kBasePackageCount;
    VEL_LOG(kLogInfo, "Load BasePackages took %f", timer.Lap());
}

// The data load of the boot. Data files that turn out broken set InvalidData while the main loop
// already runs, after the start-up's own check: the corrupt-data error is queued here instead.
void LoadGameData(ScreenManager* manager)
{
    const bool wasInvalid = ConfigOptions::InvalidData;
    GameDataManager::ReadGameData();
    if (ConfigOptions::InvalidData && !wasInvalid && manager != nullptr)
        manager->ReportError({"DataFileCorrupt", "Error Reading Data", "", "", "", nullptr});
}

// Audio starts before the data load, whose sound names are checked against the start-up banks; the
// base banks follow it.
void LoadAudioAndGameData(std::atomic<int32_t>* points, ScreenManager* manager)
{
    StepTimer timer;
    // The step is 100 / (6 + 4) = 10: one for starting audio, three for the game data and one per
    // base bank. It would become 0 at 97 packages, which the check below catches.
    const int32_t step = kPointsPerJob / (kBasePackageCount + 4);
    VEL_CHECK(step > 0, "progressIncrement > 0", kOwner);
    int32_t added = 0;
    // The job keeps its own sum because the other boot job adds to the same counter, so the
    // counter cannot tell what is still owed here.
    const auto add = [points, &added](int32_t value) {
        *points += value;
        added += value;
    };
    AudioManager::Initialize(kResourceAudio, kResourceContent, ConfigOptions::ProfileAudio);
    add(step);
    VEL_LOG(kLogInfo, "AudioManager::Initialize took %fs", timer.Lap());
    LoadGameData(manager);
    add(3 * step);
    for (const char* bank : kBasePackages)
    {
        AudioManager::LoadBank(bank, PackageGroup::Base);
        add(step);
    }
    for (const char* bank : kFrontEndBanks)
        AudioManager::LoadBank(bank, PackageGroup::Base);
    // Makes up what the integer division lost: nothing with 6 packages, while 7 would give a step
    // of 9, 99 points so far and 1 added here.
    add(kPointsPerJob - added);
}

// Runs as a job of its own that blocks on the two loading jobs and then marks the caches
// permanent, so that happens after both the game data and the base packages have been dealt with.
// Its handle is among the pending ones, which holds IsDoneLoading back until this too is finished.
void FinishBootLoad(uint32_t manifests, uint32_t audio)
{
    StepTimer timer;
    {
        ProfileZone zone;
        ProfileZone::BeginStall(zone, "Base Packages", __FILE__, __LINE__);
        const uint32_t handles[] = {manifests, audio};
        LoadTaskScheduler.WaitAll(handles, 2);
    }
    VEL_LOG(kLogInfo, "Waiting for manifest and audio took %fs", timer.Lap());
    GameDataManager::MarkCachesPermanent();
    VEL_LOG(kLogInfo, "GameDataManager::MarkCachesPermanent took %fs", timer.Lap());
}

void LoadMapPackage(std::atomic<int32_t>* points, const std::string& mapName)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "ioTask", __FILE__, __LINE__);
    const std::string group = GameDataManager::GetMapGroupName(mapName.c_str());
    // groupZone is given the text of group, which is declared before it and so destroyed after it.
    ProfileZone groupZone;
    ProfileZone::Begin(groupZone, group.c_str(), __FILE__, __LINE__);
    if (GameAssetManager::sInstance != nullptr)
        GameAssetManager::sInstance->LoadPackage(HashGuid(group.c_str()), kMapGroup);
    *points += kPointsPerJob;
}

void SetLightsSuspended(bool suspended)
{
    if (LightSystem* lights = World::GetLightSystem())
        lights->mSuspended = suspended;
}

// Runs beside the package job: the map data, the map itself and the brightness do not wait for it,
// and only the creation of the map's things is held until it is done. The four stages give 25
// points each. Audio updates and lights stay suspended from before the first stage until after the
// last, so an early return added in between would have to resume both.
void PrepareMap(LaunchScreen* screen, uint32_t packageTask, const std::string& requested)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "mapLoadTask", __FILE__, __LINE__);
    StepTimer timer;
    std::atomic<int32_t>& points = screen->mProgressPoints;
    const std::string mapName = MapData::MapFileExists(requested) ? requested : kFallbackMap;
    AudioManager::SetUpdatesSuspended(true);
    SetLightsSuspended(true);
    World* world = World::Instance();
    {
        ProfileZone step;
        ProfileZone::Begin(step, "LoadMapData", __FILE__, __LINE__);
        screen->mMapDataPtr = VEL_NEW(MapData);
        LoadMapDataAndThings(*screen->mMapDataPtr, mapName);
        points += 25;
    }
    {
        ProfileZone step;
        ProfileZone::Begin(step, "m_map.Load", __FILE__, __LINE__);
        world->mMap.Load(screen->mMapDataPtr);
        points += 25;
    }
    {
        ProfileZone step;
        ProfileZone::Begin(step, "Lighting Adjustments", __FILE__, __LINE__);
        if (LightSystem* lights = World::GetLightSystem())
            lights->SetBrightness(screen->mMapDataPtr->GetBrightness());
        points += 25;
    }
    // The comparison is with the name asked for, not the one chosen above, so a map whose data
    // carries another name is reported here.
    if (screen->mMapDataPtr->mName != requested)
        VEL_REPORT("mMapDataPtr->mName == mapName", kOwner, "Filename and MapName mismatch %s != %s",
                   screen->mMapDataPtr->mName.c_str(), requested.c_str());
    VEL_LOG(kLogInfo, "PreScriptLoad Start");
    ProgressManager::PreScriptLoad();
    VEL_LOG(kLogInfo, "PreScriptLoad End");
    // Holds this job until the package job is done, without a time limit; creating the map's
    // things earlier could ask for assets that are not loaded yet.
    LoadTaskScheduler.Wait(packageTask, WorkerManager::kNoTimeout);
    VEL_LOG(kLogInfo, "World::Instance()->PostLoad(mMapData)");
    world->CreateMapThings(screen->mMapDataPtr);
    VEL_LOG(kLogInfo, "World::Instance()->PostLoad(mMapData) Done");
    points += 25;
    AudioManager::SetUpdatesSuspended(false);
    SetLightsSuspended(false);
    VEL_LOG(kLogInfo, "postLoadTask took %f", timer.Lap());
}

// The direct run's own checkpoint, continued as the direct run it is; false when it has none to
// continue (never saved, or ended) or it does not restore, and the DirectLoad map starts afresh.
bool ContinueDirectRun(const std::string& profile)
{
    const std::string run = profile + EndedRuns::kDirectRunSuffix;
    const std::string fileName = run + sSaveExtension;
    IPlatformSaveDevice* device = sLocalSaveDevice;
    if (device == nullptr || !device->Exists(profile, "", fileName))
    {
        VEL_LOG(kLogInfo, "No direct run of %s to continue: %s is not saved yet", profile.c_str(), fileName.c_str());
        return false;
    }
    // The test for an ended run needs the checkpoint file: when only the save itself is there, the
    // run is taken as still going and the restore is tried.
    if (device->Exists(profile, "", run + sCheckpointExtension) &&
        ProgressManager::LoadValidCheckpoint(run, device) == 0)
    {
        VEL_LOG(kLogInfo, "The direct run of %s has ended; the DirectLoad map starts afresh", profile.c_str());
        return false;
    }
    std::unique_ptr<BinaryLoadData> loadData;
    if (ProgressManager::LoadVerified(profile, fileName, loadData, device) != 3 || !ProgressManager::Restore(loadData))
    {
        VEL_LOG(kLogError, "The direct run's save %s does not restore; the DirectLoad map starts afresh",
                fileName.c_str());
        return false;
    }
    // Its checkpoints go on under the direct run's name, never over the profile's run.
    EndedRuns::BeginDirectRun();
    return true;
}

// With DirectLoadCheckpoint the direct run's own checkpoint is continued, else the developer save
// named by DirectLoadSave is restored; the restore begins the save's map through the world's begin
// request. False when there was nothing to restore or the save did not restore: a developer save
// that is there but does not restore queues "SaveErrorCorruptPC", and the DirectLoad map starts
// instead.
bool RestoreBootSave(ScreenManager* screens)
{
    const std::string& profile = ProfileManager::sCurrentProfileName;
    // DirectLoadCheckpoint settles the matter: when the direct run cannot be continued,
    // DirectLoadSave is not tried.
    if (ConfigOptions::DirectLoadCheckpoint)
        return ContinueDirectRun(profile);
    if (ConfigOptions::DirectLoadSave.empty())
        return false;
    const std::string fileName = ConfigOptions::DirectLoadSave;
    std::unique_ptr<BinaryLoadData> loadData;
    const uint8_t result = ProgressManager::DevLoad(profile, fileName, loadData);
    if (result == 3 && ProgressManager::Restore(loadData))
        return true;
    // Reached with 3 only when Restore failed. Results other than 2 and 3 return false without
    // reporting an error.
    if ((result == 2 || result == 3) && screens != nullptr)
        screens->ReportError({"SaveErrorCorruptPC", "", fileName, profile, "", nullptr});
    return false;
}

void CollectHintCandidates(const DebugActionRegistry& registry, bool mouse, const char* format,
                           std::vector<DebugHintCandidate>& candidates)
{
    for (const auto& [modifiers, actions] : registry)
    {
        for (const auto& [code, action] : actions)
        {
            DebugHintCandidate candidate;
            candidate.mModifiers = static_cast<int32_t>(modifiers);
            // The code goes into one of the two fields and -1 into the other; FormatDebugHint
            // tests mKey against -1 to choose between key and mouse button names.
            candidate.mKey = mouse ? -1 : code;
            candidate.mMouseButton = mouse ? code : -1;
            candidate.mFormat = format;
            candidate.mAction = action.mName;
            candidates.push_back(std::move(candidate));
        }
    }
}

}  // namespace

const char* LaunchScreen::GetModifierName(int32_t modifiers)
{
    // The index is a bit mask: 1 for Control, 2 for Shift and 4 for Alt, so 5 gives "ControlAlt"
    // and 6 gives "ShiftAlt". The order of the names must follow the bits.
    constexpr const char* kNames[] = {"None", "Control",    "Shift",    "ControlShift",
                                      "Alt",  "ControlAlt", "ShiftAlt", "ControlAltShift"};
    return modifiers >= 0 && modifiers < static_cast<int32_t>(std::size(kNames)) ? kNames[modifiers] : "None";
}

std::string LaunchScreen::FormatDebugHint(const std::vector<DebugHintCandidate>& candidates, uint32_t pick)
{
    if (candidates.empty())
        return "";
    // The remainder keeps any pick in range: a pick of 7 among 5 candidates takes index 2. The
    // empty list is handled first, since a remainder by zero is undefined.
    const DebugHintCandidate& chosen = candidates[pick % candidates.size()];
    const char* input = chosen.mKey != -1 ? GetKeyName(static_cast<KeyCode>(chosen.mKey))
                                          : GetMouseButtonName(static_cast<MouseButtonCode>(chosen.mMouseButton));
    char text[512];
    std::snprintf(text, sizeof(text), "Did you know? You can press %s%s %s {#DebugHintText} to %s%s", chosen.mFormat,
                  GetModifierName(chosen.mModifiers), input != nullptr ? input : "", chosen.mFormat,
                  chosen.mAction.c_str());
    return text;
}

LaunchScreen* LaunchScreen::Create(ScreenManager& manager)
{
    manager.mErrorsEnabled = false;
    LaunchScreen* screen = VEL_NEW(LaunchScreen, &manager);
    if (screen == nullptr)
        return nullptr;
    screen->mTransitionOnTime = TimeSpan(0);
    screen->mTransitionOffTime = TimeSpan::FromSeconds(0.25);
    std::atomic<int32_t>* points = &screen->mProgressPoints;
    ScreenManager* screens = &manager;
    const uint32_t manifests = LoadTaskScheduler.Submit([points] { LoadManifestsAndBasePackages(points); });
    screen->mPendingJobs.push_back(manifests);
    ++screen->mJobCount;
    const uint32_t audio = LoadTaskScheduler.Submit([points, screens] { LoadAudioAndGameData(points, screens); });
    screen->mPendingJobs.push_back(audio);
    ++screen->mJobCount;
    // Not counted in mJobCount because it adds no points: with three jobs counted, the boot's 200
    // points would come to only 0.67 of the bar and the target would not reach the end.
    screen->mPendingJobs.push_back(LoadTaskScheduler.Submit([manifests, audio] { FinishBootLoad(manifests, audio); }));
    return screen;
}

LaunchScreen::LaunchScreen(ScreenManager* manager) : MenuScreen(kType, manager)
{
    VEL_LOG(kLogInfo, "new LaunchScreen");
    if (App::Exists())
        App::Instance()->mDrawInterval = ConfigOptions::LoadingSkipRenderFrames;
    mTransitionOnTime = TimeSpan(0);
    mTransitionOffTime = TimeSpan::FromSeconds(0.25);
    CreateStandardComponents();
    AddMemberComponent(mProgressBar, new GUIComponentImage(), "mProgressBar", TYPE_GUI_IMAGE);
    AddMemberComponent(mDebugHintText, new GUIComponentTextBox(), "mDebugHintText", TYPE_GUI_TEXT_BOX);
    UseLaunchAnimations();
    mLoadDefaultLayout = false;
    LoadFromFile(kLayout);
    PlaceInPicture();
    if (!ConfigOptions::DebugMessages)
        return;
    std::vector<DebugHintCandidate> candidates;
    CollectHintCandidates(Debug::sKeyActions, false, "{#RareFormat}", candidates);
    CollectHintCandidates(Debug::sEditorKeyActions, false, "{#EpicFormat}", candidates);
    CollectHintCandidates(Debug::sMouseActions, true, "{#RareFormat}", candidates);
    CollectHintCandidates(Debug::sEditorMouseActions, true, "{#RareFormat}", candidates);
    // No action registered: no hint, and no draw from an empty range.
    if (candidates.empty())
        return;
    const uint32_t pick = RandomIndex(static_cast<uint32_t>(candidates.size()));
    mDebugHintText->SetText(FormatDebugHint(candidates, pick).c_str());
}

LaunchScreen::~LaunchScreen()
{
    // A screen destroyed in mid-load would leave running jobs writing to a freed counter, so the
    // handles still listed are waited for. After OnExit has cleared the list there is nothing left
    // to wait for.
    LoadTaskScheduler.WaitAllAndAssist(mPendingJobs.data(), static_cast<uint32_t>(mPendingJobs.size()));
}

bool LaunchScreen::IsDoneLoading()
{
    // Update drops finished handles before it asks, so the list is often empty here; the launch
    // goes on only because an empty list counts as done.
    return LoadTaskScheduler.AreAllDone(mPendingJobs.data(), static_cast<uint32_t>(mPendingJobs.size()));
}

// Moves the displayed value a little per call, not by elapsed time. The target is base plus the
// earned share of span: at 150 points from 2 jobs the share is 0.75, which with base 0.5 and span
// 0.5 gives 0.875.
void LaunchScreen::UpdateProgressBar(float base, float span)
{
    const int32_t jobs = mJobCount.load();
    // With no jobs counted the share is 1, so target equals maximum and the branch that divides by
    // jobs is not reached.
    const float fraction =
        jobs == 0 ? 1.0f : static_cast<float>(mProgressPoints.load()) / static_cast<float>(jobs) / 100.0f;
    const float target = base + fraction * span;
    const float maximum = base + span;
    const float current = mDisplayedProgress;
    float next;
    // With all points in, the bar closes the gap at 0.02 per call: going from 0.5 to 1.0 takes
    // about 25 calls.
    if (target >= maximum)
        next = std::min(current + 0.02f, maximum);
    else if (target > 1.01f * current)
        next = current + (target - current) * 0.002f;
    else
    {
        // While target is barely ahead, the bar creeps towards a point up to 0.2 / jobs past it so
        // that it does not stand still: with 2 jobs and both current and target at 0.5, the goal
        // is 0.6 and the next value 0.5001. The branch above, with target at 0.6, gives 0.5002.
        const float goal = std::min(target + 0.2f / static_cast<float>(jobs), maximum);
        next = current + (goal - current) * 0.001f;
    }
    mDisplayedProgress = next;
    mProgressBar->SetFillFraction(next);
}

void LaunchScreen::MapLoad(const std::string& mapName)
{
    // The counters restart before the jobs are submitted, since a job may add points as soon as it
    // is queued. The boot jobs must be done by now, or their late points would count towards the
    // map.
    mJobCount.exchange(0);
    mProgressPoints.exchange(0);
    VEL_CHECK(mLaunchState == State::FirstLoad || mLaunchState == State::SaveLoad,
              "mLaunchState == State::FirstLoad || mLaunchState == State::SaveLoad", kOwner);
    World* world = World::Instance();
    world->Clear(false);
    ScriptManager::sLoadInProgress.exchange(1);
    std::atomic<int32_t>* points = &mProgressPoints;
    // Both jobs take the map name by value, since the string the caller passes is a local that may
    // be gone while they run. The prepare job also takes the package handle, which is why the
    // package job is submitted first.
    const uint32_t package = LoadTaskScheduler.Submit([points, mapName] { LoadMapPackage(points, mapName); });
    ++mJobCount;
    LaunchScreen* screen = this;
    const uint32_t prepare =
        LoadTaskScheduler.Submit([screen, package, mapName] { PrepareMap(screen, package, mapName); });
    ++mJobCount;
    mPendingJobs.push_back(package);
    mPendingJobs.push_back(prepare);
}

void LaunchScreen::StartOutro()
{
    // The animated background goes on into its follow-up animation; the bar fades over its length.
    float fadeTime = kDefaultFadeTime;
    if (const Animation* playing = mAnimatedBackground->GetAnimation())
    {
        const AnimationData* data = playing->Data();
        if (data != nullptr && !data->mDef.mChainTo.empty())
            mAnimatedBackground->SetAnimation(data->mDef.mChainTo, 0, false);
        // Asked again after the change, so the bar fades over the follow-up's length. An animation
        // without a follow-up goes on and its own duration is used; with no animation at all the
        // fade takes 0.125 seconds.
        if (const Animation* now = mAnimatedBackground->GetAnimation())
            fadeTime = now->GetDuration();
    }
    mProgressBar->FadeOut(fadeTime);
    mOutroStarted = true;
}

void LaunchScreen::Update(float dt, PlayerManager* players)
{
    MenuScreen::Update(dt, players);
    if (mLaunchState == State::Exiting)
        return;
    std::erase_if(mPendingJobs, [](uint32_t handle) { return LoadTaskScheduler.IsDone(handle); });

    switch (mLaunchState)
    {
    case State::Intro:
        VEL_CHECK(mLaunchState == State::Intro, "mLaunchState == State::Intro", kOwner);
        NotifyLaunchIntroStarted();
        mLaunchState = State::BootLoad;
        // Both show after the delay.
        for (GUIComponent* component :
             {static_cast<GUIComponent*>(mProgressBar), static_cast<GUIComponent*>(mAnimatedBackground)})
        {
            component->ClearOpacity();
            component->mFadeInTimer = kShowDelay;
        }
        break;
    case State::BootLoad:
    {
        UpdateProgressBar(0.0f, 1.0f);
        if (!IsDoneLoading() || mHoldAfterBootLoad)
            return;
        VEL_LOG(kLogInfo, "Done with boot load in %fs", GetSecondsSinceStart());
        NotifyPlatformGameState(kGameStateBootLoaded);
        App* app = App::Instance();
        app->mGuiAnimationFlag = true;
        if (!mScreenManager->HasScreen(GameplayScreen::kType))
            app->CreateGameplayScreen();
        // The first player plays with the keyboard and mouse until the front end assigns players.
        PlayerManager& playerManager = PlayerManager::Instance();
        if (playerManager.GetFirstPlayer() == nullptr)
            playerManager.AssignController(playerManager.AddPlayer(0), InputHandler::MousePlayerIndex);
        // Set before MapLoad, which checks for FirstLoad or SaveLoad.
        mLaunchState = State::FirstLoad;
        // OnExit tests the same three options to choose between the announcement and StartMap, so
        // the two conditions must stay alike. When one is set no map job is submitted, and
        // FirstLoad passes at the next update.
        if (!ConfigOptions::DemoMode && !ConfigOptions::DirectLoadShell && !AssetRecorder::IsRecording())
        {
            std::string map = ConfigOptions::DirectLoad;
            mRestoredBootSave = RestoreBootSave(mScreenManager);
            World* world = World::Instance();
            if (mRestoredBootSave && world != nullptr)
            {
                // The launch screen loads the save's map itself, in place of the begin request the
                // restore left behind; the restored script state comes in with the map's load.
                mLaunchState = State::SaveLoad;
                world->mBeginRequest = BeginRequest::NONE;
                world->mResetMoviesOnBegin = false;
                map = world->mNextMapName;
            }
            else
            {
                // The map is no run of the profile's: its checkpoints must not replace the saved run.
                EndedRuns::BeginDirectRun();
            }
            MapLoad(map);
        }
        break;
    }
    case State::FirstLoad:
    case State::SaveLoad:
        // Without MapLoad the counters still hold the boot's 200 points for 2 jobs, so the target
        // is the full bar.
        UpdateProgressBar(0.5f, 0.5f);
        if (!IsDoneLoading())
            return;
        // A first map goes straight into the outro, so the next update leaves the screen. A
        // restored save only raises mWaitingForInput, and the Outro state then holds until
        // HandleInput has started the outro.
        if (mLaunchState == State::FirstLoad)
            StartOutro();
        else
            mWaitingForInput = true;
        mLaunchState = State::Outro;
        break;
    case State::Outro:
        VEL_CHECK(IsDoneLoading(), "IsDoneLoading()", kOwner);
        if (mOutroStarted)
        {
            ExitScreen();
            mLaunchState = State::Exiting;
        }
        else
        {
            mProgressBar->SetTargetOpacityZero();
        }
        break;
    case State::Exiting:
        break;
    }
}

bool LaunchScreen::HandleInput(InputHandler* input, float dt)
{
    // The flag is raised when the restored map is loaded and lowered once the outro has begun, so
    // StartOutro runs once from here. The result is false in each case, whatever the base class
    // returns.
    if (!mWaitingForInput || !IsDoneLoading())
        return false;
    MenuScreen::HandleInput(input, dt);
    StartOutro();
    mWaitingForInput = false;
    return false;
}

void LaunchScreen::Draw(float)
{
    DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
    // The backdrop fills the 1920 by 1080 area first, as the components are drawn over it in list
    // order.
    DrawManager::DrawRectangle(RectangleF(0.0f, 0.0f, 1920.0f, 1080.0f), mBackdropColor);
    for (GUIComponent* component : mComponents)
        component->Draw();
    DrawManager::End();
}

// Only builds the screen: the caller pushes it. The close callback keeps a pointer to the manager,
// which must therefore outlive the announcement.
AnnouncementScreen* LaunchScreen::CreateBootAnnouncement(ScreenManager& manager)
{
    const char* key = ConfigOptions::DemoMode ? kTechTestAnnouncementKey : kEarlyAccessAnnouncementKey;
    auto* announcement = VEL_NEW(AnnouncementScreen, &manager, std::vector<std::string>{key}, std::string(),
                                 kBootAnnouncementCloseDelay);
    announcement->mSignatureText->SetLocalizedDisplayName(kAnnouncementSignatureKey);
    announcement->mTransitionOnTime = TimeSpan::FromSeconds(kBootAnnouncementTransitionOnSeconds);
    announcement->mBack->ClearOpacity();
    announcement->mBackground->FadeIn(0.0f);
    ScreenManager* screens = &manager;
    announcement->mOnCloseCallbacks.push_back(
        [screens] { screens->PushScreen(VEL_NEW(MainMenuScreen, screens, "MainMenuScreen")); });
    return announcement;
}

void LaunchScreen::OnExit()
{
    if (mLaunchState != State::Exiting)
        VEL_REPORT("mLaunchState == State::Exiting", kOwner, "Invalid mLaunchState: %d",
                   static_cast<int32_t>(mLaunchState));
    MenuScreen::OnExit();
    VEL_LOG(kLogInfo, "Launch took %f seconds", GetSecondsSinceStart());
    // Undoes what the launch put in place: the load flag from MapLoad, the draw interval from the
    // constructor and the disabled errors from Create. This comes before the next screen or map is
    // started.
    ScriptManager::sLoadInProgress.exchange(0);
    if (App::Exists())
        App::Instance()->mDrawInterval = 0;
    if (mScreenManager != nullptr)
        mScreenManager->mErrorsEnabled = true;
    if (mHoldAfterBootLoad)
    {
        // A held screen leaves only when its owner removes it, and opens nothing after it.
    }
    else if (ConfigOptions::DemoMode || ConfigOptions::DirectLoadShell || AssetRecorder::IsRecording())
    {
        if (mScreenManager != nullptr)
            mScreenManager->PushScreen(CreateBootAnnouncement(*mScreenManager));
    }
    else if (World* world = World::Instance())
    {
        world->StartMap();
    }
    mPendingJobs.clear();
    NotifyPlatformGameState(kGameStateLaunched);
    NotifyPlatformGameState(kGameStateFrontEnd);
}

}  // namespace vel
