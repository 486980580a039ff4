// Script actions that save and restore progress and the profile, change configuration options,
// and load or unload content (texture packages, sound and voice banks, preloaded movies).
#include "Code/Script/ScriptAction.h"

#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptionLookup.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/DebugToolsUsed.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Platform/PlatformAnalytics.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <string>
#include <vector>

namespace vel
{

namespace
{

// The option flag of the developer options whose change marks the run as touched by debug tools.
constexpr uint32_t kDebugToolOptionFlag = 0x200000;
constexpr std::string_view kUpgradeSuffix = "Upgrade";
constexpr std::string_view kVoiceLinePrefix = "/VO/";

}  // namespace

// A save name becomes part of a save path; one that could leave the save folder is refused.
bool IsSafeSaveFileName(const std::string& name)
{
    // Refuses two dots in a row anywhere in the name, so "a..b" fails as well, while "Room_01"
    // passes. An empty name passes too, which SaveCheckpoint relies on because both of its names
    // are optional.
    if (name.find("..") != std::string::npos)
        return false;
    for (const char character : name)
    {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
        // negative, compare below 0x20 and be refused as control characters.
        if (character == '/' || character == '\\' || character == ':' || static_cast<unsigned char>(character) < 0x20 ||
            character == 0x7F)
            return false;
    }
    return true;
}

void ScriptAction::SaveCheckpoint(ScriptActionArgs& args)
{
    // Leaves before the names are stored, so the save names of the last checkpoint remain in
    // force.
    if (ConfigOptions::RepeatSaveOnLoad)
        return;
    const std::string devSaveName = args.GetString("DevSaveName", "");
    const std::string saveName = args.GetString("SaveName", "");
    // Both names are checked before either is stored, so a refusal leaves the previous pair
    // unchanged.
    if (!IsSafeSaveFileName(devSaveName) || !IsSafeSaveFileName(saveName))
    {
        // If the save name passes, the other one must be the cause and is logged; if both fail,
        // the save name is the one shown.
        VEL_LOG(kLogError, "SaveCheckpoint refused a save name that leaves the save folder: %s",
                (IsSafeSaveFileName(saveName) ? devSaveName : saveName).c_str());
        return;
    }
    ProgressManager::sDevSaveName = devSaveName;
    ProgressManager::sSaveName = saveName;
    // A checkpoint is logged whether or not the script call log is: a player's log shows where
    // each run was saved.
    const std::string checkpoint =
        EndedRuns::RunSaveName(ProfileManager::sCurrentProfileName) + ProgressManager::sSaveName;
    // Only the presence of the key counts, so StartNextMap = false defers the save as well. The
    // deferred branch stores the names and raises a flag, and does not read the spinner, suspend
    // or next map options below.
    if (args.HasKey("StartNextMap"))
    {
        VEL_LOG(kLogInfo, "SaveCheckpoint %s when the next map begins", checkpoint.c_str());
        ProgressManager::sSaveOnNextMapBegin = true;
        return;
    }
    const bool suspendNonPersisted = args.GetBool("SuspendNonPersisted", false);
    const bool showSaveSpinner = args.GetBool("ShowSaveSpinner", true);
    const std::string nextMap = args.GetString("LoadOnlyStartNextMap", "");
    VEL_LOG(kLogInfo, "SaveCheckpoint %s", checkpoint.c_str());
    EndedRuns::SaveCheckpoint(ProfileManager::sCurrentProfileName, nextMap, suspendNonPersisted, showSaveSpinner);
}

void ScriptAction::ValidateCheckpoint(ScriptActionArgs& args)
{
    const bool valid = args.GetBool("Value", true);
    // The flag is set in memory and also saved for the current run, so the two agree after this
    // call.
    ConfigOptions::ValidCheckpoint = valid;
    ProgressManager::SaveValidCheckpoint(EndedRuns::RunSaveName(ProfileManager::sCurrentProfileName), valid);
}

void ScriptAction::LoadCheckpoint(ScriptActionArgs& args)
{
    if (!ConfigOptions::AllowSaveLoad)
        return;
    // The path comes from the profile's current save, not from the arguments, which supply only
    // the background colour.
    GameplayScreen::RequestRestore(PlatformFile::NormalizePath(ProfileManager::sCurrentSavePath));
    if (World* world = World::Instance())
        world->mLoadBackgroundColor = args.GetColorByName("LoadBackgroundColor", Color(0xFF000000u));
}

bool ScriptAction::HasSaveFile(ScriptActionArgs& args)
{
    const std::vector<std::string>& names = args.GetNames();
    // Only the first name counts. It is appended to the profile name, and without a name the
    // profile name is checked alone.
    return ProgressManager::HasSaveFile(ProfileManager::sCurrentProfileName + (names.empty() ? "" : names.front()));
}

void ScriptAction::SaveProfile(ScriptActionArgs& args)
{
    ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, args.GetBool("ShowSaveSpinner", true), true);
}

void ScriptAction::SendSaveFileEmail(ScriptActionArgs&)
{
    // The upload itself checks UseAnalytics, the collection rate and the debug-tools mark.
    PlatformAnalytics::SendSaveFile(ProfileManager::sCurrentSavePath);
}

void ScriptAction::SetConfigOption(ScriptActionArgs& args)
{
    for (const std::string& name : args.GetNames())
    {
        const PropertyInfo option = ConfigOptions::GetPropertyInfo(name.c_str());
        // An unknown option ends the whole call: names before it stay set and names after it are
        // not reached.
        if (option.mType == TypeId::None)
            return;
        // Read afresh for each name because every path below clears the value when done with it.
        Value value = args.GetValue();
        // Tested before the general write, so while editing the flip is forced off whatever value
        // was given.
        if (name == "FlipMapThings" && ConfigOptions::EditingMode && !ConfigOptions::AllowEditFlippedMaps)
        {
            value.Clear();
            ConfigOptions::FlipMapThings = false;
            DebugPrintf(kDebugPrintCategoryDefault, "Blocking map flip in EditingMode.");
            return;
        }
        const char* text = nullptr;
        // "Default" is taken as a command, so it has to be caught before SetValue would write it
        // as an ordinary value. The comparison is finished before the value is cleared, and the
        // text is not used after that.
        if (value.TryGetCString(text) && text != nullptr && std::string_view(text) == "Default")
        {
            value.Clear();
            ConfigOptions::RestoreDefaultByName(name);
            return;
        }
        ReflectionHelper::SetValue(option, value);
        value.Clear();
        // Looks at the option after the write, so it sees the new state: switching FastForward off
        // puts the time scale back to 1, and switching it on leaves the scale alone here.
        if (name == "FastForward" && !ConfigOptions::FastForward && App::Exists())
            App::Instance()->mTimeScale = 1.0f;
        if (ConfigOptions::HasFlags(name, kDebugToolOptionFlag))
            MarkDebugToolsUsed();
    }
}

void ScriptAction::LoadPackages(const std::vector<std::string>& names)
{
    // A script may name a unit for the package that holds its assets.
    std::vector<std::string> packages = names;
    for (std::string& name : packages)
    {
        // An empty result means the name is not a unit with a package, and the name is then used
        // as given. The replacement is made in the copy, so both the asset loop and the bank loop
        // below see the package name.
        const HashGuid package = GameDataManager::GetUnitPackage(HashGuid::Intern(name.c_str()));
        if (!package.empty())
            name = package.c_str();
    }
    GameAssetManager* assets = GameAssetManager::sInstance;
    for (const std::string& name : packages)
    {
        // Without an asset manager only this step is skipped; the sound banks are still loaded.
        if (assets != nullptr)
            assets->LoadPackage(HashGuid::FindString(name), static_cast<int32_t>(PackageGroup::Map));
    }
    for (const std::string& name : packages)
        AudioManager::LoadBank(name, PackageGroup::Map);
}

// Names are looked up as packages directly, without the step from unit to package that
// LoadPackages makes, so a caller has to pass the package's own name. Sound banks are not released
// here.
void ScriptAction::UnloadPackages(const std::vector<std::string>& names)
{
    GameAssetManager* assets = GameAssetManager::sInstance;
    if (assets == nullptr)
        return;
    for (const std::string& name : names)
    {
        const HashGuid package = HashGuid::FindString(name);
        if (!package.empty())
            assets->SafeUnloadPackage(package);
    }
}

// Accepts three spellings of a bank. A name with '*' goes on whole as a pattern, "GuardUpgrade"
// loses its suffix and gives "Guard", and "/VO/Guard_0012" is cut down to "Guard". Anything else
// is used as it stands.
void ScriptAction::LoadVoiceBank(const std::string& name)
{
    if (name.find('*') != std::string::npos)
    {
        AudioManager::LoadVoiceBanksMatching(name.c_str(), PackageGroup::Map);
        return;
    }
    std::string bank = name;
    // The size test must come first: the subtraction is unsigned and would wrap for a name shorter
    // than the suffix.
    if (bank.size() >= kUpgradeSuffix.size() &&
        bank.compare(bank.size() - kUpgradeSuffix.size(), kUpgradeSuffix.size(), kUpgradeSuffix) == 0)
        bank.resize(bank.size() - kUpgradeSuffix.size());
    else if (bank.rfind(kVoiceLinePrefix, 0) == 0)
    {
        // Cuts at the last underscore, so "/VO/Guard_Gate_0012" keeps "Guard_Gate". With no
        // underscore the rest of the text after the prefix is the bank.
        const size_t underscore = bank.rfind('_');
        const size_t end =
            underscore != std::string::npos && underscore >= kVoiceLinePrefix.size() ? underscore : bank.size();
        bank = bank.substr(kVoiceLinePrefix.size(), end - kVoiceLinePrefix.size());
    }
    AudioManager::LoadVoiceBank(bank.c_str(), PackageGroup::Map);
}

void ScriptAction::UnloadVoiceBanks()
{
    AudioManager::UnloadVoiceBanks();
}

void ScriptAction::PreLoadBinks(ScriptActionArgs& args)
{
    // The reset comes before the preloads so that it cannot drop the movies this same call asks
    // for.
    if (args.GetBool("Reset", false))
        Bink::ResetStreamCache(false);
    for (const std::string& name : args.GetNames())
        Bink::Preload(0, name.c_str());
}

}  // namespace vel
