#pragma once
// Content hot loading: while the game runs, developers edit data files, scripts, textures, models
// and audio banks in the content tree, and the changes reach the running game without a restart.
//
// Debug::Initialize (Debug/Debug.h) creates one folder watcher per watched content folder when
// the option AutoHotLoad is on; watching is decided once. Each watcher covers its folder's whole
// subtree, folders that appear later included:
//   "../Assets/Textures/" beside "Content"   modified, created   OnTextureChanged
//   "Content/GR2"                            modified            OnModelChanged
//   "Content/Audio/Desktop"                  modified            OnAudioChanged
//   "Content/Game"                           modified, created   OnGameDataChanged
//   "Content/Scripts"                        modified, created   OnScriptChanged
// The callbacks run on the watchers' threads and only record what changed, under sHotLoadMutex;
// the reloads run on the main thread in UpdateHotLoad, which the gameplay screen calls every
// update, and never while a map or the launch data loads. Editors' backup names are cut before
// their first "~", so a backup counts as its file. Every data file changed before an update is
// hot-loaded once by that update, in the order of the first changes.
//
// Texture changes are only recorded: the animation and GUI code take the ids they handle out of
// sChangedTextures under sHotLoadMutex and reload those textures themselves.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Platform/Os/Mutex.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{
namespace Debug
{

// Guards sChangedTextures, sChangedScripts and sPendingDataPaths. Initialised by Debug::Initialize
// (also when hot loading is off) and destroyed by Debug::Shutdown; nothing is recorded outside
// that span.
extern Mutex sHotLoadMutex;
// Ids of changed textures: their names relative to the textures folder, with '/' and without
// extension ("Units/Hero").
extern std::unordered_set<HashGuid, HashGuidHash> sChangedTextures;
// File names ("Name.lua") of changed scripts not yet reloaded.
extern std::set<std::string> sChangedScripts;
// Changed data files not yet hot-loaded, each once, in the order of their first change.
extern std::vector<std::string> sPendingDataPaths;
// True while HotLoadFile runs; data set-up code reads it to tell a hot load from a normal load.
// Main thread only.
extern bool sHotLoading;

// Main thread, once per gameplay-screen update: hot-loads the pending data files, then reloads the
// changed scripts that the script host has loaded (calling the scripts' "OnHotLoadLua" with each
// name); changed scripts that were never loaded are dropped.
void UpdateHotLoad();
// Reloads what the changed data file at `path` may affect (see DebugHotLoadFile.cpp).
void HotLoadFile(const char* path);

// Watcher callbacks: the changed file's path (the watched folder, '\' and the path inside it) and
// the event (1 modified, 4 created or moved in, 8 deleted or moved away).
void OnGameDataChanged(const char* path, uint32_t event);
void OnModelChanged(const char* path, uint32_t event);
void OnTextureChanged(const char* path, uint32_t event);
void OnAudioChanged(const char* path, uint32_t event);
void OnScriptChanged(const char* path, uint32_t event);

// Frees the watchers that exist; their threads have ended when this returns. Called by
// Debug::Shutdown.
void FreeHotLoadWatchers();

}  // namespace Debug
}  // namespace vel
