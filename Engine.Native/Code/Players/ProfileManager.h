#pragma once
// Profiles: a profile is a name ("Profile1" to "Profile4") whose player settings live in a
// settings file of its own next to the global and debug settings files that all profiles share,
// all three on a save device in container "Profiles" with an empty folder.
//
// Loading resets every option, reads the profile, global and debug files in that order (a later
// file overrides an earlier one) and applies the command line again, so that it wins; the command
// line's values are never written (ConfigOptionsCommandLine.h). A file that exists but is empty or
// does not parse is reported (its load status becomes 2) and written again like any other: its
// backup, the last good file, is held by the device through this run and the later ones
// (PCSaveDevice.h) until the player saved settings of their own in it (a write carrying a choice
// noted with ConfigOptions::NotePlayerChoice), after which its next save backs up as usual. A
// missing file is no fault (a slot never played, a first start) and is logged as information.
//
// Writing takes a snapshot of the three settings texts on the calling thread and saves them as
// three device saves, either at once or as one work item on the loading task scheduler; the
// options may change meanwhile without touching what is being written. The writes land in the
// order they were queued, and a read of a settings or controls file first makes the writes still
// queued, so it never reads what the game saved before its last settings save.
//
// The last-active marker "activeProfile" (a small binary container holding the profile's name)
// names the profile a start without a name loads; every default-profile load rewrites it. Only the
// four slot names count: any other name, and a marker that cannot be read, give the first profile.
//
// Load runs on the main thread.
#include "Code/Debug/LeastForm.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

class FileStream;
class IStream;
class IPlatformSaveDevice;
class ScreenManager;

class ProfileManager
{
public:
    static constexpr const char* kProfilesContainer = "Profiles";
    static constexpr const char* kProfileDescription = "Profile";
    static constexpr const char* kGlobalSettingsName = "GlobalSettingsWin";
    static constexpr const char* kDebugSettingsName = "DebugSettingsWin";
    static constexpr const char* kSettingsExtension = ".sjson";
    static constexpr const char* kFirstProfileName = "Profile1";

    // The current profile; empty until one is loaded.
    static std::string sCurrentProfileName;
    // Full path of the save file last written or loaded, and the one before the last save; both
    // empty before the first save or load and after a game reset.
    static std::string sCurrentSavePath;
    static std::string sPreviousSavePath;

    static constexpr const char* kActiveProfileMarker = "activeProfile";
    static constexpr size_t kActiveProfileMarkerCapacity = 256;

    // Makes `name` current (the marker's profile when empty), loads its settings from the local
    // device and marks it as the last active one; the load's status.
    static uint8_t LoadDefaultProfile(std::string name);
    // The start-up's load: the marker's profile, then the option DefaultProfileName's when it names
    // another; the last load's status.
    static uint8_t LoadStartUpProfile();
    // Makes `name` current and loads it; with `applyOptions` and a fully read profile the options
    // take effect. Its controls are read too (the defaults when they cannot be); a corrupt profile
    // or controls file queues "SaveErrorCorrupt" for it. Ends with LoadDefaultProfile(name).
    static uint8_t ActivateProfile(const std::string& name, bool applyOptions);
    // The marker's profile, from the local device only; "Profile1" without one.
    static std::string ReadLastActiveProfile();
    // The name a marker's bytes hold, when they are a whole marker; false otherwise.
    static bool ParseActiveProfileMarker(IStream& source, std::string& name);
    // Writes the marker on the local device (and the remote one when there is one).
    static void WriteLastActiveProfile(const std::string& name);
    // Exactly "Profile1" to "Profile4", case and all.
    static bool IsValidProfileName(const std::string& name);
    // `name` with `extension` appended.
    static std::string AppendExtension(const std::string& name, const char* extension);
    // Loads the three settings files of `name` from `device`: 3 when the profile's own file was
    // read, 2 when any of the three exists but is corrupt, empty or unreadable, else the profile file's
    // status (1: not written yet). Without a device, or with AllowSaveLoad off, nothing is read
    // and the result is 3. The player's choices no write carried are no longer the options'
    // values, so they count as carried (App::Reset gives back those it puts back).
    static uint8_t Load(const std::string& name, IPlatformSaveDevice* device);
    // Loads `fileName` of the container "Profiles" from `device` through `reader`, which answers
    // whether the bytes were whole: 3 read, 1 missing, 2 damaged (it cannot be opened, is empty,
    // or the reader refused it). The device holds a damaged or empty file's backup
    // (IPlatformSaveDevice::HoldBackup: asked from inside the reader, so no save comes between),
    // and the settings and controls writers write over the file like any other.
    static uint8_t LoadProfilesFile(IPlatformSaveDevice* device, const std::string& fileName,
                                    const std::function<bool(FileStream& stream)>& reader);
    // Queues with `screens` one "SaveErrorCorrupt" (container "Profiles") for each settings or
    // controls file the loads found damaged since the last report: the error names the file, and
    // its message is the key of the dialog text of the file's kind ("SettingsErrorCorrupt" for the
    // shared settings, "ControlsErrorCorrupt" for a profile's controls, "ProfileErrorCorrupt" for
    // a profile's settings). Without `screens` the damaged files are only forgotten.
    static void ReportDamagedFiles(ScreenManager* screens);
    // 0 when saving is refused (AllowSaveLoad off, or no device); 3 when the write was done or
    // queued.
    static uint8_t SaveProfile(const std::string& name, bool showSaveSpinner, IPlatformSaveDevice* device, bool async);
    static uint8_t SaveProfileLocal(const std::string& name, bool showSaveSpinner, bool async);
    // The settings files ("*.sjson", container "Profiles") on the local or the remote device;
    // empty without that device.
    static std::vector<std::string> ListProfiles();
    static std::vector<std::string> ListRemoteProfiles();
    static std::vector<std::string> ListSettingsFiles(IPlatformSaveDevice* device);
    // The device in use exists and AllowSaveLoad is on.
    static bool CanSaveLoad();
    // Empties the current profile's name and forgets the damaged files not yet reported.
    static void CleanUp();

    // Snapshots the settings texts now, each with the player's choices of its options that no
    // write carried yet (ConfigOptions::TakeUnwrittenPlayerChoices); writes them at once or, when
    // `async`, on the loading task scheduler. A file written with a choice of the player's ends the
    // hold of its backup; a file whose save fails gives its choices back for the next write.
    static void QueueProfileWrite(IPlatformSaveDevice* device, const std::string& name, bool async);
    // Reads a whole settings file from the stream's position and applies it. A text that does not
    // parse, or is not one object, is logged with the parser's message and `fileName` and gives
    // false without changing any option.
    static bool ReadSettingsStream(FileStream& stream, const std::string& fileName);

    // Sees "SaveProfileLocal <name> <spinner 0|1> <async 0|1>" for every local save asked for,
    // before its checks: the seam through which the screens that save are observed.
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
