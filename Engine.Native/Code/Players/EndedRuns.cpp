#include "Code/Players/EndedRuns.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"

namespace vel
{

namespace
{
// The stem a profile's checkpoint marker is listed under ("Profile1.v.sav").
constexpr const char* kMarkerStem = ".v";
}  // namespace

std::map<std::string, bool> EndedRuns::sEndedHere;

void EndedRuns::End(const std::string& profile)
{
    sEndedHere[profile] = true;
    ProgressManager::SaveValidCheckpoint(profile, false);
}

void EndedRuns::EndAndSave(const std::string& profile)
{
    End(profile);
    ConfigOptions::ValidCheckpoint = false;
    ProfileManager::SaveProfileLocal(profile, false, true);
}

void EndedRuns::Begin(const std::string& profile)
{
    sEndedHere[profile] = false;
    ProgressManager::SaveValidCheckpoint(profile, true);
}

bool EndedRuns::HasEnded(const std::string& profile, const std::vector<SaveInfo>& saves)
{
    if (const auto known = sEndedHere.find(profile); known != sEndedHere.end())
        return known->second;
    // A listed marker carries its flag in the checksum; a missing marker leaves the run valid.
    const int32_t marker = ProgressManager::FindSaveInfoIndex(saves, profile + kMarkerStem);
    return marker >= 0 && saves[static_cast<size_t>(marker)].mChecksum == 0;
}

void EndedRuns::Forget()
{
    sEndedHere.clear();
}

}  // namespace vel
