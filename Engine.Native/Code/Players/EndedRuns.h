#pragma once
// Whose saved run is over: a run given up from the pause screen, or a profile slot cleared on the
// profile screen. No save file is deleted; instead the profile's checkpoint marker is written as
// not valid, and a profile whose listed marker reads so has no run to continue: its slot shows as
// empty and its next press starts a new game. A new game begins a run again and writes the marker
// valid, so that the new run's saves count. Only a marker that reads as not valid ends a run: one
// that cannot be read, is empty or was written by another save version is logged and leaves the
// run in its slot, and the profile's next checkpoint writes it again.
//
// The marker writes are queued on the save worker, and a listing read before one of them reaches
// the disk would still find the old marker; so what this process ended or began is remembered too
// and answers first. After a restart only the markers answer. An end whose marker could not be
// written (a full disk) is forgotten again when its failure comes back (MarkerNotWritten), so the
// slot shows the run the disk still holds, as a restart would.
//
// A direct start (the launch screen beginning its DirectLoad map in place of the profile's run)
// plays a run of its own: until a run of the profile begins or is continued, its checkpoints and
// marker are saved under the profile's name followed by kDirectRunSuffix, so the profile's saved
// run, its backups, its marker and Continue stay as they were.
//
// Main thread only.
#include "Code/Players/SaveInfo.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vel
{

class EndedRuns
{
public:
    static constexpr const char* kDirectRunSuffix = "_DirectLoad";

    // The profile's saved run ends: the marker is written not valid.
    static void End(const std::string& profile);
    // The profile's run is over for good (given up, or played to its end): it ends, the option
    // ValidCheckpoint goes off and the profile is saved without a checkpoint to continue. During a
    // direct run only the direct run's marker ends: the profile and its settings stay as they were.
    static void EndAndSave(const std::string& profile);
    // A new run begins in the profile: the marker is written valid (and a direct run is over).
    static void Begin(const std::string& profile);
    // A write of `fileName` failed; when it is a run marker ("<profile>.v.sav"), what this process
    // remembered of the profile's run is dropped and true is answered.
    static bool MarkerNotWritten(const std::string& fileName);
    // Whether the profile's saved run has ended: as this process last ended or began it, else as
    // the profile's marker in `saves` (a save listing) reads.
    static bool HasEnded(const std::string& profile, const std::vector<SaveInfo>& saves);
    // Forgets what this process ended or began (a fresh process's state), the direct run with it.
    static void Forget();
    // A crash (a script error, a lost graphics device) keeps the run in play continuable: its marker
    // is written valid again (and, for the profile's own run, ValidCheckpoint set), since a script
    // may have written it not valid for a while. Only a run
    // this process began, continued or started directly, and has not ended since, is in play: a run
    // given up or cleared stays ended, and a crash on the menus before any run leaves every marker.
    static void KeepAfterCrash(const std::string& profile);

    // A direct start begins its run; a profile's run begun or continued from the menus ends it. Either
    // puts a run in play.
    static void BeginDirectRun();
    static void EndDirectRun();
    static bool IsDirectRun();
    // The name the current run's checkpoints and marker are saved under: `profile`, or during a
    // direct run `profile` followed by kDirectRunSuffix.
    static std::string RunSaveName(const std::string& profile);
    // The checkpoint of the current run, ProgressManager::Save under RunSaveName(profile) followed
    // by ProgressManager::sSaveName, and its answer. A saved checkpoint of the profile's own run
    // writes the profile's marker again (as ValidCheckpoint holds it) when a listing found it damaged.
    static uint8_t SaveCheckpoint(const std::string& profile, const std::string& nextMap, bool suspendNonPersisted,
                                  bool showSaveSpinner);

private:
    // Per profile: true once ended, false once begun again.
    static std::map<std::string, bool> sEndedHere;
    // Profiles whose listed marker could not be read, until it is written again.
    static std::set<std::string> sDamagedMarkers;
    static bool sDirectRun;
    static bool sRunInPlay;
};

}  // namespace vel
