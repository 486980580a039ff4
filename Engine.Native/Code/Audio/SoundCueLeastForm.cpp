// Stand-in of playing a cue until audio events are built: a valid cue is reported through
// AudioManager::sCallRecorder as "PlayOnThing <cue> <thing id> <limit>" and gets a channel of the
// audio manager's bookkeeping, so callers see the playing budget; nothing is heard.
#include "Code/Audio/SoundCue.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Things/Thing.h"

#include <string>

namespace vel
{

uint32_t SoundCue::PlayOnThing(const SoundCue& cue, Thing* thing, int32_t limit)
{
    if (!cue.IsValid() || (thing != nullptr && thing->mSuppressSounds))
        return 0;
    ReportLeastFormCall(AudioManager::sCallRecorder, "The audio engine",
                        std::string("PlayOnThing ") + cue.mName.c_str() + " " +
                            std::to_string(thing != nullptr ? thing->mId : -1) + " " + std::to_string(limit));
    // A sound without a thing plays in 2D, where no cap applies.
    return AudioManager::StartChannel(cue.mName, thing, thing != nullptr ? limit : 0);
}

}  // namespace vel
