#pragma once
// AudioChannel: one event instance playing one cue. Channels live in the audio manager's two pools
// (AudioChannel2D, AudioChannel3D), are bound by Init when a sound is created, started by Play,
// polled once a step by Update (false = finished) and handed back by Release. Main thread only.
//
// Operations on a channel whose instance has gone (stopped and destroyed by the layer) are
// harmless: the layer answers an invalid handle, which the result check accepts.
#include "Code/Audio/SoundCue.h"
#include "Platform/AudioEngine/AudioStudio.h"

#include <cstdint>
#include <string>

namespace vel
{

class AudioChannel
{
public:
    AudioChannel() = default;
    virtual ~AudioChannel() = default;
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    virtual void Play() = 0;
    virtual bool Update() = 0;
    virtual void Release() = 0;

    // Points the cue back at this channel, keeps a copy of it, and binds instance and id.
    void Init(SoundCue* cue, AudioEngine::Studio::EventInstance instance, int32_t id);
    void Pause();
    // Unpauses a started channel; starts a prepared one.
    void Resume();
    bool IsPaused() const;
    void KeyOff();
    // Only a valid, playing instance is stopped; false when nothing was stopped.
    bool Stop(bool immediate);
    bool IsPlaying() const;
    void SetVolume(float volume);
    // -1 for an invalid or stopped instance.
    float GetVolume() const;
    void SetPitch(float pitch);
    void SetTimelinePosition(int32_t milliseconds);
    void SetParameter(const char* name, float value);
    // 0 when unreadable.
    float GetParameter(const std::string& name) const;
    void SetCallback(AudioEngine::Studio::EventCallback callback, uint32_t mask);

    bool mIs3D = false;
    bool mPersistent = false;  // never finishes while its instance lives (the mixing control)
    bool mReleased = false;
    bool mStarted = false;
    int32_t mId = -1;
    SoundCue mCue;
    FinishedCallbackList mCallbacks;
    AudioEngine::Studio::EventInstance mEventInstance;

protected:
    // Starts the instance and hands it to the layer to free once it stops.
    void StartInstance();
    // True (changing nothing) when already released; otherwise resets and answers false.
    bool Reset();
};

// A layer vector of a 2D world location (x, y): (x, 0, -y).
AudioEngine::Vector ToFmodVector(float x, float y);
// A layer vector of an engine vector (x, y, z): (x, z, -y).
AudioEngine::Vector ToFmodVector3(float x, float y, float z);

}  // namespace vel
