#include "Code/Audio/SoundCue.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Things/Thing.h"

#include <string>

namespace vel
{

uint32_t SoundCue::PlayOnThing(const SoundCue& cue, Thing* thing, int32_t limit)
{
    if (!cue.IsValid())
        return 0;
    ReportLeastFormCall(AudioManager::sCallRecorder, "The audio engine",
                        std::string("PlayOnThing ") + cue.mName.c_str() + " " +
                            std::to_string(thing != nullptr ? thing->mId : -1) + " " + std::to_string(limit));
    return 0;
}

}  // namespace vel
