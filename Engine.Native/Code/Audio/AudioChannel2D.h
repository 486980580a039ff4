#pragma once
// A channel without a position. Its event's panners are set to pan fully as 2D once the event's
// channel group exists (retried every update until then).
#include "Code/Audio/AudioChannel.h"

namespace vel
{

class AudioChannel2D : public AudioChannel
{
public:
    void Init(SoundCue* cue, AudioEngine::Studio::EventInstance instance, int32_t id);
    void Play() override;
    bool Update() override;
    void Release() override;
    bool ApplyPanFix();

    bool mPanFixPending = false;
};

}  // namespace vel
