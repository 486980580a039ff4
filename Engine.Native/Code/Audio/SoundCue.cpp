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
