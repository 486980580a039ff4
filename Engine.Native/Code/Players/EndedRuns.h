#pragma once
// Whose saved run is over: a run given up from the pause screen, or a profile slot cleared on the
// profile screen. No save file is deleted; instead the profile's checkpoint marker is written as
// not valid, and a profile whose listed marker reads so has no run to continue: its slot shows as
// empty and its next press starts a new game. A new game begins a run again and writes the marker
// valid, so that the new run's saves count.
//
// The marker writes are queued on the save worker, and a listing read before one of them reaches
// the disk would still find the old marker; so what this process ended or began is remembered too
// and answers first. After a restart only the markers answer.
//
// Main thread only.
#include "Code/Players/SaveInfo.h"

#include <map>
#include <string>
#include <vector>

namespace vel
{

class EndedRuns
{
public:
    // The profile's saved run ends: the marker is written not valid.
    static void End(const std::string& profile);
    // The profile's run is over for good (given up, or played to its end): it ends, the option
    // ValidCheckpoint goes off and the profile is saved without a checkpoint to continue.
    static void EndAndSave(const std::string& profile);
    // A new run begins in the profile: the marker is written valid.
    static void Begin(const std::string& profile);
    // Whether the profile's saved run has ended: as this process last ended or began it, else as
    // the profile's marker in `saves` (a save listing) reads.
    static bool HasEnded(const std::string& profile, const std::vector<SaveInfo>& saves);
    // Forgets what this process ended or began (a fresh process's state).
    static void Forget();

private:
    // Per profile: true once ended, false once begun again.
    static std::map<std::string, bool> sEndedHere;
};

}  // namespace vel
