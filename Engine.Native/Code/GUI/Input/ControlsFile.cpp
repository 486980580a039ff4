// The per-profile controls file: a save container without checksum whose payload is a record
// count and one record per control (Control::WriteRecord).
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vel
{
namespace
{
constexpr const char* kControlsFileExtension = ".ctrls";

bool CanUseControlsFile()
{
    return sLocalSaveDevice != nullptr && ConfigOptions::AllowSaveLoad;
}

// A file that does not read whole applies nothing: the controls keep the defaults the caller put
// in force, and the device holds the file's backup until the player saves controls of their own.
void LoadControlsFileJob(const std::string& profileName, uint8_t& result)
{
    const std::string fileName =
        PlatformFile::StripDirectory(PlatformFile::ChangeExtension(profileName, kControlsFileExtension));
    BinaryLoadData reader(false);
    result = ProfileManager::LoadProfilesFile(sLocalSaveDevice, fileName, [&reader](FileStream& stream) {
        return reader.Load(stream) && Controls::ParseControlsFile(reader, Controls::sControlsById);
    });
    if (result == kSaveResultCorrupt)
        VEL_LOG(kLogError, "Controls file %s is damaged; the default controls are used", fileName.c_str());
}
}  // namespace

void Controls::SaveControlsFile(const std::string& profileName, const std::vector<Control*>& controlsToSave)
{
    VEL_ASSERT_MSG(!controlsToSave.empty(), "!controlsToSave.empty()");
    if (!CanUseControlsFile())
        return;
    const std::string fileName = profileName + kControlsFileExtension;
    if (App::Exists())
        App::Instance()->ResetCloudSaveSpinner();

    BinarySaveData data(kControlsFileCapacity, false);
    uint32_t count = 0;
    for (const Control* control : controlsToSave)
        count += control != nullptr ? 1 : 0;
    const uint8_t countBytes[4] = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                                   static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
    data.mStream.Write(countBytes, sizeof(countBytes));
    for (const Control* control : controlsToSave)
    {
        if (control != nullptr)
            control->WriteRecord(data);
    }
    // A file cut at the end of its room would lose bindings; the previous file is better kept.
    if (!data.Prepare())
    {
        VEL_LOG(kLogError, "The controls of %s do not fit the controls file; it is not saved", profileName.c_str());
        return;
    }
    // The controls saved are the player's own mapping: once on disk, the next save backs them up.
    if (sLocalSaveDevice->Save(ProfileManager::kProfilesContainer, "", fileName, ProfileManager::kProfileDescription,
                               [&data](FileStream& stream) { return data.Write(stream); }) == kSaveResultOk)
        sLocalSaveDevice->HoldBackup(ProfileManager::kProfilesContainer, "", fileName, false);
}

uint8_t Controls::LoadControlsFile(const std::string& profileName, bool keepTicking)
{
    if (!CanUseControlsFile())
        return kSaveResultNone;
    uint8_t result = kSaveResultFailed;
    // The job refers to this frame's name and result: both live until the wait below returns.
    const uint32_t handle =
        LoadTaskScheduler.Submit([&profileName, &result] { LoadControlsFileJob(profileName, result); });
    if (keepTicking)
        App::WaitForJob(handle, LoadTaskScheduler);
    else
        LoadTaskScheduler.Wait(handle, WorkerManager::kNoTimeout);
    return result;
}

bool Controls::ParseControlsFile(BinaryLoadData& reader, const ControlMap& controlsById)
{
    int32_t count = 0;
    if (!reader.ReadInt32(count))
    {
        VEL_LOG(kLogError, "The controls file ends before its record count");
        return false;
    }
    // Every record is read before any applies, so that a file cut short or holding other bytes
    // changes no binding.
    std::vector<Control> records;
    for (int32_t i = 0; i < count; ++i)
    {
        bool complete = false;
        Control record = Control::ReadRecord(reader, complete);
        if (!complete)
        {
            VEL_LOG(kLogError, "The controls file ends inside record %d of %d", i, count);
            return false;
        }
        if (record.mEnabled)
            records.push_back(std::move(record));
    }
    if (reader.BytesLeft() != 0)
    {
        VEL_LOG(kLogError, "The controls file holds %llu bytes after its %d records",
                static_cast<unsigned long long>(reader.BytesLeft()), std::max(count, 0));
        return false;
    }
    if (!ConfigOptions::LoadSavedControls ||
        ConfigOptions::ControlsResetRevisionViewed < ConfigOptions::ControlsResetRevision)
        return true;
    for (const Control& record : records)
    {
        // Only names already known can name a control, so the file adds nothing to the name table.
        const HashGuid id = HashGuid::FindString(record.mName);
        if (id.empty())
            continue;
        const auto found = controlsById.find(id.GetId());
        if (found != controlsById.end())
            found->second->CopyBindings(record);
    }
    return true;
}

}  // namespace vel
