/*
 * Holds what 2D and 3D channels share: binding an event instance, starting it, and forwarding
 * playback calls to it. Init must come first, because it clears the state a reused channel brings
 * from its last sound. StartInstance then runs from the subclass's Play, and Reset from its
 * Release. The two vector helpers at the end turn world coordinates into the layer's axes.
 */
#include "Code/Audio/AudioChannel.h"

#include "Code/Audio/AudioManager.h"

namespace vel
{

using namespace AudioEngine;

namespace
{
constexpr uint32_t kChannelCallbackReserve = 2;
}  // namespace

void AudioChannel::Init(SoundCue* cue, Studio::EventInstance instance, int32_t id)
{
    // Set before the copy below, so mCue is taken from a cue that already points here.
    cue->mChannel = this;
    mCue = *cue;
    mEventInstance = instance;
    mId = id;
    mIs3D = false;
    mPersistent = false;
    // Arms Reset again; with the flag left true, the next Release would return early and the
    // channel would never go back to its pool.
    mReleased = false;
    mStarted = false;
    mCallbacks.reserve(kChannelCallbackReserve);
}

void AudioChannel::StartInstance()
{
    VEL_AUDIO_CHECK(mEventInstance.start(), "play sound");
    // Once released, the instance is freed when it stops and the handle turns invalid, which both
    // Update methods read as finished.
    VEL_AUDIO_CHECK(mEventInstance.release(), "release sound");
    mStarted = true;
    // During a solo, a new sound still runs, but at volume 0.
    if (AudioManager::IsSoloActive())
        SetVolume(0.0f);
}

bool AudioChannel::Reset()
{
    // The true answer makes a second Release return before it frees the channel to the pool again.
    if (mReleased)
        return true;
    mEventInstance = Studio::EventInstance();
    mId = -1;
    mCallbacks.clear();
    mPersistent = false;
    mIs3D = false;
    mReleased = true;
    return false;
}

void AudioChannel::Pause()
{
    mEventInstance.setPaused(true);
}

void AudioChannel::Resume()
{
    // Play is virtual, so a prepared 3D channel sends its position before it starts.
    if (mStarted)
        mEventInstance.setPaused(false);
    else
        Play();
}

bool AudioChannel::IsPaused() const
{
    bool paused = false;
    mEventInstance.getPaused(&paused);
    return paused;
}

void AudioChannel::KeyOff()
{
    mEventInstance.keyOff();
}

bool AudioChannel::Stop(bool immediate)
{
    // A sound that is fading out still counts as playing, so Stop(true) can cut short a fade begun
    // by Stop(false).
    if (!mEventInstance.isValid() || !IsPlaying())
        return false;
    return VEL_AUDIO_CHECK(mEventInstance.stop(immediate ? StopMode::Immediate : StopMode::AllowFadeOut),
                           "Error Stopping Sound");
}

bool AudioChannel::IsPlaying() const
{
    PlaybackState state = PlaybackState::Stopped;
    mEventInstance.getPlaybackState(&state);
    return state != PlaybackState::Stopped;
}

void AudioChannel::SetVolume(float volume)
{
    VEL_AUDIO_CHECK(mEventInstance.setVolume(volume), "Error Setting Volume");
}

float AudioChannel::GetVolume() const
{
    // 0 is a real volume, used for muting under a solo, so the missing case needs a value outside
    // the range.
    if (!mEventInstance.isValid() || !IsPlaying())
        return -1.0f;
    float volume = 0.0f;
    VEL_AUDIO_CHECK(mEventInstance.getVolume(&volume, nullptr), "Error getting volume");
    return volume;
}

void AudioChannel::SetPitch(float pitch)
{
    VEL_AUDIO_CHECK(mEventInstance.setPitch(pitch), "Error setting pitch");
}

void AudioChannel::SetTimelinePosition(int32_t milliseconds)
{
    mEventInstance.setTimelinePosition(milliseconds);
}

void AudioChannel::SetParameter(const char* name, float value)
{
    mEventInstance.setParameterByName(name, value, false);
}

float AudioChannel::GetParameter(const std::string& name) const
{
    float value = 0.0f;
    // Compared directly instead of through the result check, so a name the event lacks is not
    // reported.
    if (mEventInstance.getParameterByName(name.c_str(), &value, nullptr) != kOk)
        return 0.0f;
    return value;
}

void AudioChannel::SetCallback(Studio::EventCallback callback, uint32_t mask)
{
    VEL_AUDIO_CHECK(mEventInstance.setCallback(callback, mask), "Erro setting Callback");
}

Vector ToFmodVector(float x, float y)
{
    // The layer's y axis is height, so (3, 4) becomes (3, 0, -4).
    return Vector{x, 0.0f, -y};
}

Vector ToFmodVector3(float x, float y, float z)
{
    // (1, 2, 3) becomes (1, 3, -2).
    return Vector{x, z, -y};
}

}  // namespace vel
