#pragma once
// DebugFunctions: the developer commands of the game. RegisterKeys files 37 of them in the debug-key
// registries (Debug/DebugKeys.h) during static initialisation, before any option is read, so that
// whether one fires is decided by the registry's per-frame pass alone (DebugKeysEnabled, the safe
// flag and UnsafeDebugKeysEnabled, the action's option gates). CallByName runs 21 of the command
// functions by name with no gate at all. Every command reports what it changed through
// DebugPrintf in the Default category. Main thread only.
#include <functional>
#include <string>

namespace vel
{
namespace DebugFunctions
{
// The time-scale commands' factor and the camera zoom commands' steps.
constexpr float kTimeScaleStep = 1.15f;
constexpr float kZoomStep = 1.1f;
constexpr float kZoomFineStep = 1.01f;

// Files the command table; a second call files nothing new (each duplicate is reported).
void RegisterKeys();
// Runs the command of that exact (case-sensitive) name without any key or option gate; false when
// no command has the name.
bool CallByName(const char* name);

// The crash, exception, stack-overflow and assertion tests of the fault reporting.
void DoCrash();
void DoException();
void DoStackOverflow();
void DoAssert();
// MasterVolume / MusicVolume between 0 and 1, then the audio's volumes are applied.
void ToggleMasterVolume();
void ToggleMusicVolume();
// The damage modes; only while the first player has an active unit. Each then calls the script
// function "UpdateConfigOptionCache".
void ToggleWeakMode();
void ToggleStrongMode();
// DrawExtents flipped and every obstacle and unit entered in the draw grid again; refused while a
// map loads.
void ToggleExtents();
// Hides the last visible group of the world / shows the first hidden one.
void HideLayerFromTop();
void ShowLayerFromBottom();
void NextBloomDebugBuffer();
void PrevBloomDebugBuffer();
void ToggleOverlayHardware();
// Flips the draw-sort debugger's open flag; the new value.
bool ToggleDrawSortingIssues();
// Whether the draw-sort debugger is open; the cursor stays visible while it is.
bool IsDrawSortingIssuesOpen();
// The App's time scale divided or multiplied by kTimeScaleStep, without bounds; the registry then
// stops holding it at 1. ResetTimeScale goes back to 1 and holds it there again.
void TimeScaleDown();
void TimeScaleUp();
void ResetTimeScale();
// The camera's debug zoom, only once the world has run a frame.
void ZoomCameraIn();
void ZoomCameraInFine();
void ZoomCameraOut();
void ZoomCameraOutFine();
void ResetCameraZoom();
// Restarts the current map with wiped progress: a development load of the current save's folder,
// or (on a map whose name holds "Test", or without a save) the map again once no script runs
// (Debug::sDeferredRestart while one does).
void WipeProgressAndRestartCurrentMap();
// Every screen but the gameplay ones goes, the world is cleared and DirectLoad begins.
void RestartWorld();
void ToggleLuaVariableSearch();

// A test seam: while set, sees "CallByName <name>" for every call by name and
// "WipeProgressAndRestartCurrentMap" for every restart, before the command runs.
extern std::function<void(const std::string& call)> sCallRecorder;
}  // namespace DebugFunctions
}  // namespace vel
