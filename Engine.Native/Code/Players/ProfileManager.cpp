#include "Code/Players/ProfileManager.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptionSettings.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/WriteOrder.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "ThirdParty/ConfigData.h"
#include "ThirdParty/JsonParser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace vel
{

std::string ProfileManager::sCurrentProfileName;
LeastFormCallRecorder ProfileManager::sCallRecorder;
std::string ProfileManager::sCurrentSavePath;
std::string ProfileManager::sPreviousSavePath;

namespace
{
constexpr size_t kSettingsFileCount = 3;
constexpr size_t kParseErrorBytes = 128;

struct ByteOrderMark
{
    const char* mBytes;
    size_t mLength;
};

// Tested in this order; only the first match is removed.
constexpr ByteOrderMark kByteOrderMarks[] = {
    {"\xEF\xBB\xBF", 3}, {"\xFF\xFE\x00\x00", 4}, {"\x00\x00\xFE\xFF", 4}, {"\xFF\xFE", 2}, {"\xFE\xFF", 2},
};

std::string SharedFileName(const char* name)
{
    return std::string(name) + ProfileManager::kSettingsExtension;
}

// Settings and controls files that loads found damaged (empty or unreadable) since the last
// report, by name.
std::mutex sDamagedMutex;
std::set<std::string> sDamagedFiles;

void NoteDamaged(const std::string& fileName)
{
    std::lock_guard<std::mutex> lock(sDamagedMutex);
    sDamagedFiles.insert(fileName);
}

// The dialog text of a damaged file's kind.
const char* DamagedFileTextKey(const std::string& fileName)
{
    if (fileName == SharedFileName(ProfileManager::kGlobalSettingsName) ||
        fileName == SharedFileName(ProfileManager::kDebugSettingsName))
        return "SettingsErrorCorrupt";
    return fileName.ends_with(ProfileManager::kSettingsExtension) ? "ProfileErrorCorrupt" : "ControlsErrorCorrupt";
}

struct SettingsSnapshot
{
    std::string mFileName;
    std::string mText;
    // The options of this file the player chose that no write carried before this one.
    std::vector<std::string> mChoices;
};

using SettingsSnapshots = std::array<SettingsSnapshot, kSettingsFileCount>;

// The settings writes share one write order: an older snapshot never lands after a newer one and
// undoes a change, and a read of a settings or controls file sees every write queued before it,
// even while the loading threads are busy.
constexpr const char* kSettingsWriteOrder = "Profiles";

void WriteProfileJob(IPlatformSaveDevice* device, const SettingsSnapshots& snapshots)
{
    VEL_LOG(kLogInfo, "beginning profile write");
    bool allOk = true;
    for (const SettingsSnapshot& snapshot : snapshots)
    {
        const std::string& text = snapshot.mText;
        const uint8_t status = device->Save(
            ProfileManager::kProfilesContainer, "", snapshot.mFileName, ProfileManager::kProfileDescription,
            [&text](FileStream& stream) { return ConfigOptions::WriteSettingsText(stream, text); });
        allOk = allOk && status == kSaveResultOk;
        if (snapshot.mChoices.empty())
            continue;
        // The player's own settings are on disk: the next save keeps them as the backup. A file
        // that did not land leaves its choices to the next write.
        if (status == kSaveResultOk)
            device->HoldBackup(ProfileManager::kProfilesContainer, "", snapshot.mFileName, false);
        else
            ConfigOptions::ReturnUnwrittenPlayerChoices(snapshot.mChoices);
    }
    if (allOk)
        VEL_LOG(kLogInfo, "profile write done");
    else
        VEL_LOG(kLogError, "Async profile device save error!");
}

void MakeWaitingWrites()
{
    WriteOrder::MakeWaitingWrites(kSettingsWriteOrder);
}

bool ReadWholeStream(FileStream& stream, std::vector<char>& buffer)
{
    const int64_t size = stream.GetSize();
    const int64_t position = stream.Tell();
    if (size < 0 || position < 0 || position > size)
        return false;
    const size_t length = static_cast<size_t>(size - position);
    buffer.assign(length + 1, '\0');
    return stream.Read(buffer.data(), length) == length;
}

const char* SkipByteOrderMark(const std::vector<char>& buffer)
{
    const size_t length = buffer.size() - 1;
    for (const ByteOrderMark& mark : kByteOrderMarks)
    {
        if (length >= mark.mLength && std::memcmp(buffer.data(), mark.mBytes, mark.mLength) == 0)
            return buffer.data() + mark.mLength;
    }
    return buffer.data();
}
}  // namespace

bool ProfileManager::CanSaveLoad()
{
    IPlatformSaveDevice* device = sRemoteSaveDevice != nullptr ? sRemoteSaveDevice : sLocalSaveDevice;
    return device != nullptr && ConfigOptions::AllowSaveLoad;
}

uint8_t ProfileManager::LoadDefaultProfile(std::string name)
{
    if (name.empty())
        name = ReadLastActiveProfile();
    VEL_LOG(kLogInfo, "Loading default profile %s %s", PlatformService::GetUserDataPath().c_str(), name.c_str());
    sCurrentProfileName = std::move(name);
    const uint8_t status = Load(sCurrentProfileName, sLocalSaveDevice);
    WriteLastActiveProfile(sCurrentProfileName);
    return status;
}

uint8_t ProfileManager::LoadStartUpProfile()
{
    const uint8_t status = LoadDefaultProfile("");
    if (ConfigOptions::DefaultProfileName.empty() || ConfigOptions::DefaultProfileName == sCurrentProfileName)
        return status;
    return LoadDefaultProfile(ConfigOptions::DefaultProfileName);
}

uint8_t ProfileManager::ActivateProfile(const std::string& name, bool applyOptions)
{
    VEL_LOG(kLogInfo, "Activating %s", name.c_str());
    sCurrentProfileName = name;
    const uint8_t status = Load(name, sLocalSaveDevice);
    if (status == kSaveResultOk && applyOptions)
        ConfigOptions::Apply();
    VEL_LOG(kLogInfo, "LoadControls %s", name.c_str());
    const uint8_t controls = Controls::LoadControlsFile(name, true);
    if (controls != kSaveResultOk)
    {
        Controls::RevertAllToDefaults();
        VEL_LOG(kLogInfo, "controls not loaded");
    }
    LoadDefaultProfile(name);
    ReportDamagedFiles(App::Exists() ? App::Instance()->GetScreenManager() : nullptr);
    return status;
}

bool ProfileManager::IsValidProfileName(const std::string& name)
{
    static const char* const kSlots[] = {"Profile1", "Profile2", "Profile3", "Profile4"};
    return std::any_of(std::begin(kSlots), std::end(kSlots), [&name](const char* slot) { return name == slot; });
}

std::string ProfileManager::AppendExtension(const std::string& name, const char* extension)
{
    return name + extension;
}

bool ProfileManager::ParseActiveProfileMarker(IStream& source, std::string& name)
{
    BinaryLoadData data(false);
    std::string read;
    if (!data.Load(source) || !data.ReadString(read))
        return false;
    name = std::move(read);
    return true;
}

std::string ProfileManager::ReadLastActiveProfile()
{
    std::string name = kFirstProfileName;
    if (!CanSaveLoad() || sLocalSaveDevice == nullptr)
        return name;
    std::string read;
    bool parsed = false;
    uint8_t status =
        sLocalSaveDevice->Load(kProfilesContainer, "", kActiveProfileMarker, [&read, &parsed](FileStream& stream) {
            parsed = ParseActiveProfileMarker(stream, read);
            return parsed;
        });
    // A marker cut short or holding no string is as good as none.
    if (status == kSaveResultOk && !parsed)
        status = kSaveResultCorrupt;
    if (status != kSaveResultOk)
    {
        // No marker yet is a first start, no fault; a damaged one is.
        VEL_LOG(status == kSaveResultFailed ? kLogInfo : kLogError, "unable to read last active profile file: %s",
                kActiveProfileMarker);
        return name;
    }
    if (IsValidProfileName(read))
        name = std::move(read);
    return name;
}

void ProfileManager::WriteLastActiveProfile(const std::string& name)
{
    if (!CanSaveLoad() || sLocalSaveDevice == nullptr)
        return;
    BinarySaveData marker(kActiveProfileMarkerCapacity, false);
    BinaryWriteString(marker, name);
    if (!marker.Prepare())
    {
        VEL_LOG(kLogError, "LocalDevice: Unable to mark profile as last loaded");
        return;
    }
    const auto writer = [&marker](FileStream& stream) { return marker.Write(stream); };
    if (sLocalSaveDevice->Save(kProfilesContainer, "", kActiveProfileMarker, kProfileDescription, writer) !=
        kSaveResultOk)
        VEL_LOG(kLogError, "LocalDevice: Unable to mark profile as last loaded");
    if (sRemoteSaveDevice != nullptr && sRemoteSaveDevice->Save(kProfilesContainer, "", kActiveProfileMarker,
                                                                kProfileDescription, writer) != kSaveResultOk)
        VEL_LOG(kLogError, "RemoteDevice: Unable to mark profile as last loaded");
}

uint8_t ProfileManager::Load(const std::string& name, IPlatformSaveDevice* device)
{
    if (!CanSaveLoad() || device == nullptr)
    {
        VEL_LOG(kLogError, "Can't save load");
        return kSaveResultOk;
    }
    VEL_LOG(kLogInfo, "ProfileManager::Load(): %s ", name.c_str());
    ConfigOptions::RestoreAllDefaults();
    // The values the player chose and no write carried are gone with the reset: what the files give
    // is not the player's new choice (App::Reset puts its choices back itself).
    ConfigOptions::TakeUnwrittenPlayerChoices();

    const std::string fileNames[kSettingsFileCount] = {
        PlatformFile::ChangeExtension(name, kSettingsExtension),
        SharedFileName(kGlobalSettingsName),
        SharedFileName(kDebugSettingsName),
    };
    uint8_t profileStatus = kSaveResultFailed;
    bool anyCorrupt = false;
    for (size_t i = 0; i < kSettingsFileCount; ++i)
    {
        const std::string& fileName = fileNames[i];
        if (fileName.empty())
            continue;
        const uint8_t status = LoadProfilesFile(
            device, fileName, [&fileName](FileStream& stream) { return ReadSettingsStream(stream, fileName); });
        if (status == kSaveResultOk)
            VEL_LOG(kLogInfo, "Load profile %s successful", fileName.c_str());
        else
            VEL_LOG(status == kSaveResultFailed ? kLogInfo : kLogError, "Load profile %s failed! Load status: %d",
                    fileName.c_str(), status);
        if (i == 0)
            profileStatus = status;
        anyCorrupt = anyCorrupt || status == kSaveResultCorrupt;
    }
    ConfigOptions::ApplyCommandLine();
    return anyCorrupt ? static_cast<uint8_t>(kSaveResultCorrupt) : profileStatus;
}

uint8_t ProfileManager::LoadProfilesFile(IPlatformSaveDevice* device, const std::string& fileName,
                                         const std::function<bool(FileStream& stream)>& reader)
{
    // Read outside the write lock: the reader applies options, which may save the profile.
    MakeWaitingWrites();
    // A damaged file gave nothing, so the saves write the defaults and the player's new settings
    // over it, while the device holds its backup, the last good file, against what they write, in
    // this run and the later ones. The hold is asked for inside the load, under the device's lock
    // (the devices call the reader holding it, and take it again from it), so that no save of the
    // file comes between.
    bool read = true;
    uint8_t status =
        device->Load(kProfilesContainer, "", fileName, [device, &fileName, &read, &reader](FileStream& stream) {
            read = reader(stream);
            if (!read)
                device->HoldBackup(kProfilesContainer, "", fileName, true);
            return read;
        });
    if (status == kSaveResultOk && !read)
        status = kSaveResultCorrupt;
    // The device answers for an empty file as for a missing one, and holds its backup in the load.
    // These files are never written empty, so one found empty lost what it held (a full disk, a
    // crash): it is damaged too.
    if (status == kSaveResultFailed && device->Exists(kProfilesContainer, "", fileName))
    {
        VEL_LOG(kLogError, "%s is empty; its backup is kept", fileName.c_str());
        status = kSaveResultCorrupt;
    }
    if (status == kSaveResultCorrupt)
        NoteDamaged(fileName);
    return status;
}

void ProfileManager::ReportDamagedFiles(ScreenManager* screens)
{
    std::set<std::string> damaged;
    {
        std::lock_guard<std::mutex> lock(sDamagedMutex);
        damaged.swap(sDamagedFiles);
    }
    if (screens == nullptr)
        return;
    for (const std::string& fileName : damaged)
        screens->ReportError({"SaveErrorCorrupt", DamagedFileTextKey(fileName), fileName, kProfilesContainer, "",
                              sLocalSaveDevice});
}

uint8_t ProfileManager::SaveProfile(const std::string& name, bool showSaveSpinner, IPlatformSaveDevice* device,
                                    bool async)
{
    VEL_LOG(kLogInfo, "saveProfile()");
    if (!CanSaveLoad())
    {
        VEL_LOG(kLogError, "Can't save!");
        return kSaveResultNone;
    }
    // The spinner belongs to the App; a save before the App exists shows none.
    if (showSaveSpinner && App::Exists())
        App::Instance()->ResetCloudSaveSpinner();
    if (device == nullptr)
        return kSaveResultNone;
    QueueProfileWrite(device, name, async);
    return kSaveResultOk;
}

uint8_t ProfileManager::SaveProfileLocal(const std::string& name, bool showSaveSpinner, bool async)
{
    if (sCallRecorder)
        sCallRecorder("SaveProfileLocal " + name + (showSaveSpinner ? " 1" : " 0") + (async ? " 1" : " 0"));
    return SaveProfile(name, showSaveSpinner, sLocalSaveDevice, async);
}

std::vector<std::string> ProfileManager::ListProfiles()
{
    return ListSettingsFiles(sLocalSaveDevice);
}

std::vector<std::string> ProfileManager::ListRemoteProfiles()
{
    return ListSettingsFiles(sRemoteSaveDevice);
}

std::vector<std::string> ProfileManager::ListSettingsFiles(IPlatformSaveDevice* device)
{
    if (device == nullptr)
        return {};
    return device->ListFiles(kProfilesContainer, "", std::string("*") + kSettingsExtension);
}

void ProfileManager::CleanUp()
{
    std::string().swap(sCurrentProfileName);
    std::string().swap(sCurrentSavePath);
    std::string().swap(sPreviousSavePath);
    std::lock_guard<std::mutex> lock(sDamagedMutex);
    sDamagedFiles.clear();
}

void ProfileManager::QueueProfileWrite(IPlatformSaveDevice* device, const std::string& name, bool async)
{
    // The player's choices go with the texts that hold them; a write the game makes by itself (a
    // window size, a preset, the defaults) carries none.
    const std::vector<std::string> choices = ConfigOptions::TakeUnwrittenPlayerChoices();
    const auto snapshot = [&choices](std::string fileName, ConfigOptions::SettingsFile file) {
        std::vector<std::string> held;
        std::copy_if(choices.begin(), choices.end(), std::back_inserter(held),
                     [file](const std::string& option) { return ConfigOptions::HoldsOption(file, option); });
        return SettingsSnapshot{std::move(fileName), ConfigOptions::BuildSettingsText(file), std::move(held)};
    };
    SettingsSnapshots snapshots = {
        snapshot(name + kSettingsExtension, ConfigOptions::SettingsFile::Profile),
        snapshot(SharedFileName(kGlobalSettingsName), ConfigOptions::SettingsFile::Global),
        snapshot(SharedFileName(kDebugSettingsName), ConfigOptions::SettingsFile::Debug),
    };
    const WriteOrder::Ticket write = WriteOrder::Queue(
        kSettingsWriteOrder, [device, snapshots = std::move(snapshots)] { WriteProfileJob(device, snapshots); });
    // The item keeps its write waiting while it lives, whoever then makes it.
    if (async)
        LoadTaskScheduler.Submit([write] { MakeWaitingWrites(); });
    else
        MakeWaitingWrites();
}

bool ProfileManager::ReadSettingsStream(FileStream& stream, const std::string& fileName)
{
    std::vector<char> buffer;
    if (!ReadWholeStream(stream, buffer))
    {
        VEL_LOG(kLogError, "Settings file %s could not be read", fileName.c_str());
        return false;
    }
    ConfigData* tree = ConfigData::Create(VBF_realloc, nullptr, 0, 0);
    if (tree == nullptr)
    {
        VEL_LOG(kLogError, "Settings file %s could not be read: out of memory", fileName.c_str());
        return false;
    }
    char error[kParseErrorBytes] = {};
    bool applied = false;
    if (!JsonParseWithError(SkipByteOrderMark(buffer), &tree, ConfigOptions::kSettingsParserSettings, error,
                            static_cast<int>(sizeof(error))))
        VEL_LOG(kLogError, "Settings file %s could not be parsed: %s", fileName.c_str(), error);
    else if (!(applied = ConfigOptions::ReadSettings(tree, ConfigData::Root(tree))))
        VEL_LOG(kLogError, "Settings file %s does not hold one object of settings", fileName.c_str());
    ConfigData::Free(tree);
    return applied;
}

}  // namespace vel
