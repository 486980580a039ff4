/*
 * Resets the option variables, pushes a few of them into their systems, applies the command line
 * again and answers the option debug keys. State is shared through the registry rows, which lead
 * to the same variables that engine code reads directly. A full reset works in a fixed order: the
 * command-line record is emptied, the developer's defaults are put into the rows, the rows are
 * restored, and the user name is filled in last. Key handlers that switch an option write its
 * variable and then note it as the player's choice, so that settings writes and the game's reset
 * keep it.
 */
#include "Code/Debug/ConfigOptionsApply.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/Profiler.h"
#include "Code/GUI/Fonts.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/AutoPlaySaveQueue.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Platform/Os/SystemInfo.h"

#include <cstdlib>
#include <string>

namespace vel
{
namespace
{
// Looked up by name at each reset; an entry that matches no row is passed over silently, so
// renaming an option means renaming it here too.
constexpr const char* kDeveloperOnOptions[] = {
    "DebugKeysEnabled",     "UnsafeDebugKeysEnabled", "DebugDraw",
    "VerboseScriptLogging", "AudioLogging",           "AllowHardQuit",
    "AutoHotLoad",          "HotLoadScripts",         "EnableOutOfMemoryAsserts",
    "LiveCreateTextures",   "LoadAllAudio",           "UseDevSaves",
};
constexpr const char* kDeveloperOffOptions[] = {"SubmitBugsToJira"};

// Every zone category but PROFILE_HEAVY (2) and PROFILE_AUDIO (16); bit 0 (capturing) is kept.
constexpr uint32_t kCaptureZones = ~(1u | 2u | 16u);
constexpr uint32_t kProfilingOn = 1u;

// Replaces the default kept in the row and leaves the variable itself alone: the new value shows
// only after the row is restored.
void SetDeveloperDefault(const char* name, bool value)
{
    auto found = ConfigOptions::sOptions.find(std::string(name));
    if (found != ConfigOptions::sOptions.end())
        found->second.mDefault = Value(value);
}

const char* BoolText(bool value)
{
    return value ? "true" : "false";
}

void ReloadEffects()
{
    DebugPrintf(kDebugPrintCategoryDefault, "Effect reloading...");
    DrawManager::RequestEffectReload();
}

// The flip comes before the note: from the note on, settings writes take whatever the variable
// holds, even a value equal to the command line's.
void TogglePerfDash()
{
    ConfigOptions::PerfDash = !ConfigOptions::PerfDash;
    ConfigOptions::NotePlayerChoice("PerfDash");
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions.PerfDash = %s", BoolText(ConfigOptions::PerfDash));
}

// The benchmarks window draws only with the debug drawing on, so opening it turns that on too.
void ToggleBenchmarks()
{
    ConfigOptions::DebugBenchmarks = !ConfigOptions::DebugBenchmarks;
    ConfigOptions::NotePlayerChoice("DebugBenchmarks");
    if (ConfigOptions::DebugBenchmarks)
    {
        // Closing the window leaves DebugDraw as it is. The side effect is noted as a choice of
        // its own, or the game's reset could drop it while keeping the window open.
        ConfigOptions::DebugDraw = true;
        ConfigOptions::NotePlayerChoice("DebugDraw");
    }
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions.DebugBenchmarks = %s",
                BoolText(ConfigOptions::DebugBenchmarks));
}

void ToggleEntityInspector()
{
    ConfigOptions::EntityInspector = !ConfigOptions::EntityInspector;
    ConfigOptions::NotePlayerChoice("EntityInspector");
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions.EntityInspector = %s",
                BoolText(ConfigOptions::EntityInspector));
}

// The switch belongs to the renderer and not to the options, so no player choice is noted for it.
void ToggleZPass()
{
    RenderCommands::sDoZPass = !RenderCommands::sDoZPass;
    DebugPrintf(kDebugPrintCategoryDefault, "RenderCommands.DoZPass = %s", BoolText(RenderCommands::sDoZPass));
}

void StartCapture()
{
    // Replaces the zone bits but carries the capturing bit over: a mask of 0x12 becomes 0xFFFFFFEC
    // here, and 0xFFFFFFED once the capture is open.
    sProfilerMask.store((sProfilerMask.load() & kProfilingOn) | kCaptureZones);
    Profiler::OpenCapture();
    // Set last, so that a capture started from the off state has its zones chosen and is open
    // before the capturing bit goes on.
    sProfilerMask.fetch_or(kProfilingOn);
}

void RegisterOptionKey(DebugKeyModifier modifier, KeyCode key, const char* name, DebugAction::Callback callback,
                       bool safe)
{
    DebugAction action(name);
    action.mCallback = std::move(callback);
    action.mSafe = safe ? 1 : 0;
    Debug::RegisterDebugAction(modifier, key, std::move(action), Debug::sKeyActions);
}
}  // namespace

LeastFormCallRecorder ConfigOptions::sApplyRecorder;

void ConfigOptions::Apply()
{
    // An empty recorder is skipped; calling an empty std::function would throw.
    if (sApplyRecorder)
        sApplyRecorder("Apply");
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ConfigOptions::Apply", __FILE__, __LINE__);
    // The option Language shadows the class here.
    if (!ConfigOptions::Language.empty() && vel::Language::sCurrent.mCode.NotEqualsString(ConfigOptions::Language))
    {
        // The language is switched first because the font reload is given the code read back from
        // sCurrent.
        vel::Language::SetLanguage(ConfigOptions::Language);
        Fonts::ReloadForLanguage(vel::Language::sCurrent.mCode);
    }
    RenderMesh::sZPassCullRadius = ZPassCullRadius;
    AudioManager::ApplyVolumes();
}

void ConfigOptions::SetDeveloperDefaults()
{
    for (const char* name : kDeveloperOnOptions)
        SetDeveloperDefault(name, true);
    for (const char* name : kDeveloperOffOptions)
        SetDeveloperDefault(name, false);
}

void ConfigOptions::RestoreAllDefaults()
{
    // Emptied before the rows change, so that no settings write takes a value recorded under the
    // earlier load for the one to save.
    ForgetCommandLineChanges();
    // Must precede the loop, which restores from the defaults set here; the other way round, the
    // developer's choices would show only after the next reset.
    SetDeveloperDefaults();
    for (const auto& [name, option] : sOptions)
        RestoreDefault(option);
    // Windows always sets USERNAME to the login name; here the account's login name stands in
    // when the variable is missing.
    const char* environmentName = std::getenv("USERNAME");
    // Comes after the loop, which would otherwise put UserName back to its registered default. The
    // login name is only the fallback: a display name that is not empty replaces it.
    UserName = environmentName != nullptr ? std::string(environmentName) : SystemInfo::GetUserLoginName();
    std::string displayName = SystemInfo::GetUserDisplayName();
    if (!displayName.empty())
        UserName = std::move(displayName);
}

void ConfigOptions::ApplyCommandLine()
{
    // The paths derived from the "Str" options come from the command line as much as the
    // arguments do, so they are recorded with them and stay out of the settings files too.
    RecordCommandLineChanges([] {
        // With no arguments kept, the paths below are still derived, since their "Str" options may
        // hold text from elsewhere. An empty "Str" option leaves its path as the settings files
        // gave it.
        if (!sCommandLineArguments.empty())
            sCommandLineOptions.ApplyToConfigOptions(sCommandLineArguments);
        if (!DevSavePathStr.empty())
            DevSavePath = DevSavePathStr;
        if (!AutoDownloadSavePathStr.empty())
            AutoDownloadSavePath = AutoDownloadSavePathStr;
    });
    // Left out of the recording, which compares registry rows only; this folder is a variable of
    // the save queue.
    if (!AutoPlaySaveQueueFolderStr.empty())
        sAutoPlaySaveQueueFolder = AutoPlaySaveQueueFolderStr;
}

void ConfigOptions::Initialize()
{
    // The reset runs before any key is registered, so a handler finds the options at their
    // defaults. The last argument of each registration becomes the action's mSafe mark: the three
    // window switches carry it, while the effect reload, the z-pass switch and the capture do not.
    RestoreAllDefaults();
    RegisterOptionKey(DebugKeyModifier::ControlShift, KeyboardButtonId::OemComma, "Reload Effects", ReloadEffects,
                      false);
    RegisterOptionKey(DebugKeyModifier::Control, KeyboardButtonId::KeyF, "Performance Dashboard", TogglePerfDash, true);
    RegisterOptionKey(DebugKeyModifier::ControlShift, KeyboardButtonId::KeyZ, "RenderCommands.DoZPass", ToggleZPass,
                      false);
    RegisterOptionKey(DebugKeyModifier::ControlAlt, KeyboardButtonId::KeyP, "StartCapture", StartCapture, false);
    RegisterOptionKey(DebugKeyModifier::ControlAlt, KeyboardButtonId::KeyB, "Benchmarks", ToggleBenchmarks, true);
    RegisterOptionKey(DebugKeyModifier::ControlAlt, KeyboardButtonId::KeyE, "Entity Inspector", ToggleEntityInspector,
                      true);
}

}  // namespace vel
