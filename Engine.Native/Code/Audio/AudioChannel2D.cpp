/*
 * Plays a cue that has no place in the world. Play arms the pan fix before starting the instance,
 * Update tries the fix until it succeeds and then reports whether the sound goes on, and Release
 * hands the channel back to its 2D pool.
 */
#include "Code/Audio/AudioChannel2D.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioZone.h"

namespace vel
{

using namespace AudioEngine;

void AudioChannel2D::Init(SoundCue* cue, Studio::EventInstance instance, int32_t id)
{
    AudioChannel::Init(cue, instance, id);
}

void AudioChannel2D::Play()
{
    mPanFixPending = true;
    StartInstance();
}

bool AudioChannel2D::Update()
{
    VEL_AUDIO_ZONE(zone, "vel::AudioChannel2D::Update");
    if (!mEventInstance.isValid())
        return false;
    if (mPanFixPending && ApplyPanFix())
        mPanFixPending = false;
    // A prepared instance is not playing yet, so without this test it would read as stopped and be
    // dropped before its start.
    if (mPersistent || !mStarted)
        return true;
    PlaybackState state = PlaybackState::Stopped;
    VEL_AUDIO_CHECK(mEventInstance.getPlaybackState(&state), "AudioChannel2D::GetPlaybackState");
    return state != PlaybackState::Stopped;
}

void AudioChannel2D::Release()
{
    if (Reset())
        return;
    mPanFixPending = false;
    AudioManager::FreeChannel2D(this);
}

bool AudioChannel2D::ApplyPanFix()
{
    ChannelGroup group;
    if (mEventInstance.getChannelGroup(&group) != kOk || !group.isValid())
        return false;
    int32_t count = 0;
    group.getNumDSPs(&count);
    for (int32_t index = 0; index < count; ++index)
    {
        DSP dsp;
        DspType type = DspType::Unknown;
        if (group.getDSP(index, &dsp) == kOk && dsp.getType(&type) == kOk && type == DspType::Pan)
            dsp.setParameterFloat(kPanDsp3DPanBlend, 0.0f);
    }
    // True even when the group holds no panner, which ends the retries.
    return true;
}

}  // namespace vel
