/*
 * Turns file changes in the content tree into reloads of the running game. Initialize readies the
 * mutex and, if AutoHotLoad is on, starts the watchers, whose callbacks filter each path by
 * option, event and extension. Data, model, script and texture changes wait in containers guarded
 * by sHotLoadMutex, while an audio change restarts the audio from the callback itself.
 * UpdateHotLoad then drains the data paths first and the scripts second; texture ids stay in
 * sChangedTextures, which nothing here empties.
 */
#include "Code/Debug/DebugHotLoad.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Debug.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/FileWatcher.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <string_view>

namespace vel
{
namespace Debug
{

Mutex sHotLoadMutex;
std::unordered_set<HashGuid, HashGuidHash> sChangedTextures;
std::set<std::string> sChangedScripts;
std::vector<std::string> sPendingDataPaths;
bool sHotLoading = false;

namespace
{

// The resource directories that the application maps at start-up.
constexpr uint32_t kAudioDirectory = 12;    // "Content/Audio/Desktop"
constexpr uint32_t kGameDirectory = 13;     // "Content/Game"
constexpr uint32_t kScriptsDirectory = 14;  // "Content/Scripts"
constexpr uint32_t kContentDirectory = 24;  // "Content"

constexpr const char* kTexturesFolder = "../Assets/Textures/";
constexpr const char* kModelsFolder = "GR2";
// A model change reloads all general data under a name that matches none of the special cases.
constexpr const char* kModelChangePath = "DoesNotExist.sjson";
constexpr std::string_view kTexturesMarker = "Textures";

// Null means not watching: CreateWatcher fills only a null pointer, and FreeHotLoadWatchers sets
// each back to null so that a later Initialize can watch again.
FileWatcher* sTextureWatcher = nullptr;
FileWatcher* sModelWatcher = nullptr;
FileWatcher* sAudioWatcher = nullptr;
FileWatcher* sGameDataWatcher = nullptr;
FileWatcher* sScriptWatcher = nullptr;

// Takes the pointer by reference so that the file's own static is set; a watcher that already
// exists is kept, with its folder and events unchanged.
void CreateWatcher(FileWatcher*& watcher, const std::string& folder, uint32_t events,
                   void (*callback)(const char*, uint32_t))
{
    if (watcher == nullptr)
        watcher = PlatformFile::CreateFileWatcher(folder.c_str(), events, callback);
}

// Editors keep a backup under the file's name followed by "~": it counts as that file.
std::string_view CutAtBackupMark(std::string_view path)
{
    // Without a '~', find gives npos and substr keeps the whole path. The view points into the
    // caller's characters, so callers copy it before storing it.
    return path.substr(0, path.find('~'));
}

// The texture's name relative to the textures folder, with '/' and without extension; empty when
// the path names no PNG file inside a "Textures" folder.
std::string TextureNameFromPath(std::string_view path)
{
    const size_t lower = path.find(".png");
    const size_t upper = path.find(".PNG");
    // npos is the largest size_t, so min picks whichever spelling was found and yields npos only
    // when both are absent.
    const size_t extension = std::min(lower, upper);
    if (extension == std::string_view::npos)
        return {};
    std::string name(path.substr(0, extension));
    std::replace(name.begin(), name.end(), '\\', '/');
    const size_t marker = name.find(kTexturesMarker);
    if (marker == std::string::npos)
        return {};
    // The marker and the separator after it.
    const size_t start = marker + kTexturesMarker.size() + 1;
    // For "Textures\Units\Hero.png" the name is by now "Textures/Units/Hero"; the marker is at 0,
    // start is 0 + 8 + 1 = 9, and "Units/Hero" remains. The size test keeps substr from throwing
    // when nothing follows the folder.
    return start < name.size() ? name.substr(start) : std::string();
}

void AddPendingDataPath(std::string path)
{
    MutexLock lock(sHotLoadMutex);
    // A path already waiting keeps its place: changes to A, B and A again leave A, B.
    if (std::find(sPendingDataPaths.begin(), sPendingDataPaths.end(), path) == sPendingDataPaths.end())
        sPendingDataPaths.push_back(std::move(path));
}

}  // namespace

void Initialize()
{
    // Comes before the option test because UpdateHotLoad and the callbacks check for an
    // initialised mutex, and before the watchers because their callbacks may lock it as soon as
    // they exist.
    sHotLoadMutex.Init(Mutex::kDefaultSpinCount, "sHotLoadMutex");
    if (!ConfigOptions::AutoHotLoad)
        return;
    const std::string content = FileSystem::GetResourceDirectory(kContentDirectory);
    CreateWatcher(sTextureWatcher, PlatformFile::JoinPath(content, kTexturesFolder),
                  kFileWatcherModified | kFileWatcherCreated, OnTextureChanged);
    CreateWatcher(sModelWatcher, PlatformFile::JoinPath(content, kModelsFolder), kFileWatcherModified,
                  OnModelChanged);
    CreateWatcher(sAudioWatcher, FileSystem::GetResourceDirectory(kAudioDirectory), kFileWatcherModified,
                  OnAudioChanged);
    CreateWatcher(sGameDataWatcher, FileSystem::GetResourceDirectory(kGameDirectory),
                  kFileWatcherModified | kFileWatcherCreated, OnGameDataChanged);
    CreateWatcher(sScriptWatcher, FileSystem::GetResourceDirectory(kScriptsDirectory),
                  kFileWatcherModified | kFileWatcherCreated, OnScriptChanged);
}

void FreeHotLoadWatchers()
{
    for (FileWatcher** watcher : {&sTextureWatcher, &sModelWatcher, &sAudioWatcher, &sGameDataWatcher, &sScriptWatcher})
    {
        FileSystem::FreeFileWatcher(*watcher);
        *watcher = nullptr;
    }
}

void OnGameDataChanged(const char* path, uint32_t event)
{
    (void)event;  // every change counts
    if (path == nullptr || !ConfigOptions::AutoHotLoad || !sHotLoadMutex.IsInitialised())
        return;
    const std::string_view file = CutAtBackupMark(path);
    if (PlatformFile::IsFileExtension(file, "sjson"))
        AddPendingDataPath(std::string(file));
}

void OnModelChanged(const char* path, uint32_t event)
{
    (void)path;
    if (event != kFileWatcherDeleted)
        OnGameDataChanged(kModelChangePath, event);
}

void OnAudioChanged(const char* path, uint32_t event)
{
    (void)event;
    if (path != nullptr && ConfigOptions::AutoHotLoad)
        AudioManager::Restart();
}

void OnScriptChanged(const char* path, uint32_t event)
{
    (void)event;
    if (path == nullptr || !ConfigOptions::HotLoadScripts || !sHotLoadMutex.IsInitialised())
        return;
    const std::string_view file = CutAtBackupMark(path);
    if (!PlatformFile::IsFileExtension(file, "lua"))
        return;
    // Only the file name is kept, without its folder, as this is the key UpdateHotLoad looks up in
    // sLoadedScripts; the set merges repeated saves.
    std::string name = PlatformFile::GetFileName(file) + ".lua";
    MutexLock lock(sHotLoadMutex);
    sChangedScripts.insert(std::move(name));
}

void OnTextureChanged(const char* path, uint32_t event)
{
    if (path == nullptr || !ConfigOptions::AutoHotLoad || !ConfigOptions::LiveCreateTextures ||
        event == kFileWatcherDeleted || !sHotLoadMutex.IsInitialised())
        return;
    VEL_LOG(kLogInfo, "Texture Change Detected: %s (%d)", path, static_cast<int32_t>(event));
    const std::string name = TextureNameFromPath(path);
    if (name.empty())
        return;
    // The id is made before the lock is taken, so the mutex is held for the insertion alone.
    const HashGuid id = HashGuid::InternString(name);
    MutexLock lock(sHotLoadMutex);
    sChangedTextures.insert(id);
}

void UpdateHotLoad()
{
    // Returning here loses nothing: recorded changes stay queued until an update finds no load in
    // progress.
    if (ScriptManager::sLoadInProgress.load() != 0 || !sHotLoadMutex.IsInitialised())
        return;

    // Taken out under the lock and hot-loaded outside it, so that the watchers never wait for a
    // reload.
    std::vector<std::string> paths;
    {
        MutexLock lock(sHotLoadMutex);
        // The swap leaves the shared list empty, so a file saved again during the loop below is
        // queued anew for the next update.
        paths.swap(sPendingDataPaths);
    }
    for (const std::string& path : paths)
        HotLoadFile(path.c_str());

    // Held while the scripts reload, so that a script notification arriving meanwhile waits.
    MutexLock lock(sHotLoadMutex);
    for (const std::string& name : sChangedScripts)
    {
        if (ScriptManager::sLoadedScripts.count(name) == 0)
            continue;
        ScriptManager::HotReloadScript(name.c_str());
        ScriptManager::CallFunction("OnHotLoadLua", name.c_str());
    }
    // Still under the lock that covered the loop, so no name can be added between the last reload
    // and the clearing and be lost. Names skipped as not loaded go too.
    sChangedScripts.clear();
}

}  // namespace Debug
}  // namespace vel
