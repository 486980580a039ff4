#include "Code/Players/EndedRuns.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Players/SaveFormat.h"
#include "Platform/Os/Log.h"

#include <string_view>

namespace vel
{

namespace
{
// The stem a profile's checkpoint marker is listed under ("Profile1.v.sav").
constexpr const char* kMarkerStem = ".v";
}  // namespace

std::map<std::string, bool> EndedRuns::sEndedHere;
std::set<std::string> EndedRuns::sDamagedMarkers;
bool EndedRuns::sDirectRun = false;
bool EndedRuns::sRunInPlay = false;

void EndedRuns::End(const std::string& profile)
{
    sEndedHere[profile] = true;
    sDamagedMarkers.erase(profile);
    sRunInPlay = false;
    ProgressManager::SaveValidCheckpoint(profile, false);
}

void EndedRuns::EndAndSave(const std::string& profile)
{
    if (sDirectRun)
    {
        // A direct run ends only itself: the profile's saved run and its settings are left as they
        // were, ValidCheckpoint included.
        sRunInPlay = false;
        ProgressManager::SaveValidCheckpoint(RunSaveName(profile), false);
        return;
    }
    ConfigOptions::ValidCheckpoint = false;
    End(profile);
    ProfileManager::SaveProfileLocal(profile, false, true);
}

void EndedRuns::Begin(const std::string& profile)
{
    sDirectRun = false;
    sRunInPlay = true;
    sEndedHere[profile] = false;
    sDamagedMarkers.erase(profile);
    ProgressManager::SaveValidCheckpoint(profile, true);
}

bool EndedRuns::MarkerNotWritten(const std::string& fileName)
{
    const std::string_view extension = sCheckpointExtension;
    if (fileName.size() <= extension.size() || !fileName.ends_with(extension))
        return false;
    const std::string profile = fileName.substr(0, fileName.size() - extension.size());
    if (sEndedHere.erase(profile) != 0)
        VEL_LOG(kLogError, "The run marker %s was not written; the slot shows the run its saves hold",
                fileName.c_str());
    return true;
}

bool EndedRuns::HasEnded(const std::string& profile, const std::vector<SaveInfo>& saves)
{
    if (const auto known = sEndedHere.find(profile); known != sEndedHere.end())
        return known->second;
    // A listed marker carries its flag in the checksum; a missing marker leaves the run valid, and
    // so does one that could not be read: it is written again by the run's next checkpoint.
    const int32_t index = ProgressManager::FindSaveInfoIndex(saves, profile + kMarkerStem);
    if (index < 0)
        return false;
    const SaveInfo& marker = saves[static_cast<size_t>(index)];
    if (marker.mCorrupt != 0)
    {
        if (sDamagedMarkers.insert(profile).second)
            VEL_LOG(kLogError, "The run marker %s could not be read; the run stays in its slot",
                    marker.mFileName.c_str());
        return false;
    }
    return marker.mChecksum == 0;
}

void EndedRuns::Forget()
{
    sEndedHere.clear();
    sDamagedMarkers.clear();
    sDirectRun = false;
    sRunInPlay = false;
}

void EndedRuns::KeepAfterCrash(const std::string& profile)
{
    if (!sRunInPlay)
    {
        VEL_LOG(kLogInfo, "No run is in play: the crash leaves the run markers as they are");
        return;
    }
    // A direct run's marker is its own; the profile's settings stay as they were.
    if (!sDirectRun)
        ConfigOptions::ValidCheckpoint = true;
    ProgressManager::SaveValidCheckpoint(RunSaveName(profile), true);
}

uint8_t EndedRuns::SaveCheckpoint(const std::string& profile, const std::string& nextMap, bool suspendNonPersisted,
                                  bool showSaveSpinner)
{
    const uint8_t result = ProgressManager::Save(RunSaveName(profile) + ProgressManager::sSaveName, nextMap,
                                                 suspendNonPersisted, showSaveSpinner);
    if (result == 3 && !sDirectRun && sDamagedMarkers.erase(profile) != 0)
    {
        VEL_LOG(kLogInfo, "The run marker of %s is written again", profile.c_str());
        ProgressManager::SaveValidCheckpoint(profile, ConfigOptions::ValidCheckpoint);
    }
    return result;
}

void EndedRuns::BeginDirectRun()
{
    VEL_LOG(kLogInfo, "A direct start plays a run of its own; its checkpoints are saved as %s", kDirectRunSuffix);
    sDirectRun = true;
    sRunInPlay = true;
}

void EndedRuns::EndDirectRun()
{
    sDirectRun = false;
    sRunInPlay = true;
}

bool EndedRuns::IsDirectRun()
{
    return sDirectRun;
}

std::string EndedRuns::RunSaveName(const std::string& profile)
{
    return sDirectRun ? profile + kDirectRunSuffix : profile;
}

}  // namespace vel
