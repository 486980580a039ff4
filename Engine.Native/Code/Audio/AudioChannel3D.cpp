/*
 * Plays a cue at a point in the world, either fixed or read from a thing. One of the two Init
 * variants chooses which, Play sends the position and starts the instance, and Update ends the
 * channel or sends a changed position. mSourceLocation holds the last position taken up, and
 * Update compares against it to avoid needless calls. All channels share one attributes record,
 * which is filled just before each send.
 */
#include "Code/Audio/AudioChannel3D.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioZone.h"
#include "Code/Debug/Assert.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"

#include <cstdio>

namespace vel
{

using namespace AudioEngine;

namespace
{
// One record for every call: only the position changes.
Attributes3D& SourceAttributes()
{
    static Attributes3D attributes = [] {
        Attributes3D initial;
        // Y is up, in line with ToFmodVector, which puts a world location on the plane of height
        // 0.
        initial.mForward = Vector{0.0f, 0.0f, 1.0f};
        initial.mUp = Vector{0.0f, 1.0f, 0.0f};
        return initial;
    }();
    return attributes;
}
}  // namespace

void AudioChannel3D::InitOnThing(SoundCue* cue, Studio::EventInstance instance, Thing* source, int32_t id)
{
    Init(cue, instance, id);
    VEL_CHECK(source != nullptr, "source != nullptr && \"Source is nullptr\"", nullptr);
    // Must follow Init, which sets the flag to false.
    mIs3D = true;
    mSource = source;
    mSourceLocation = Vector2(0.0f, 0.0f);
}

void AudioChannel3D::InitAtLocation(SoundCue* cue, Studio::EventInstance instance, Vector2 location, int32_t id)
{
    Init(cue, instance, id);
    // (0, 0) is also the value Release leaves behind, so a sound placed exactly at the origin
    // trips this check.
    VEL_CHECK(location != Vector2(0.0f, 0.0f), "sourceLocation != Vector2(0.0f)", nullptr);
    mIs3D = true;
    mSource = nullptr;
    mSourceLocation = location;
}

void AudioChannel3D::Play()
{
    const Vector2 location = GetSourceLocation();
    // Stored so that the first Update does not send the same position again.
    mSourceLocation = location;
    // Sent before the start, so the sound is in place from its first moment.
    Set3DAttributes(location);
    StartInstance();
}

bool AudioChannel3D::Update()
{
    VEL_AUDIO_ZONE(zone, "vel::AudioChannel3D::Update");
    if (!mEventInstance.isValid())
        return false;
    PlaybackState state = PlaybackState::Stopped;
    VEL_AUDIO_CHECK(mEventInstance.getPlaybackState(&state), "AudioChannel3D::GetPlaybackState");
    // A prepared or persistent channel skips the end tests but still follows its source.
    if (!mPersistent && mStarted)
    {
        if (state == PlaybackState::Stopped)
            return false;
        if (state == PlaybackState::Stopping)
        {
            // A stopping voice that the layer already made virtual is as good as finished.
            bool isVirtual = false;
            VEL_AUDIO_CHECK(mEventInstance.isVirtual(&isVirtual), "isVirtual");
            // Returns before the position step, so an audible fade stays where it was last placed.
            return !isVirtual;
        }
    }
    const Vector2 location = GetSourceLocation();
    // A thing that moves from (3, 4) to (3, 5) causes one send of (3, 0, -5); one that stands
    // still causes none.
    if (location != mSourceLocation)
    {
        mSourceLocation = location;
        Set3DAttributes(location);
    }
    return true;
}

void AudioChannel3D::Release()
{
    if (Reset())
        return;
    mSourceLocation = Vector2(0.0f, 0.0f);
    // A pooled channel must not keep pointing at a thing that may be destroyed before the channel
    // is used again.
    mSource = nullptr;
    AudioManager::FreeChannel3D(this);
}

void AudioChannel3D::SetSource(Thing* source, Vector2 location)
{
    mSource = source;
    mSourceLocation = location;
}

Vector2 AudioChannel3D::GetSourceLocation() const
{
    // The source is a plain pointer read at every position step, so the thing must outlive the
    // channel's use of it.
    if (mSource == nullptr)
        return mSourceLocation;
    const Vector2 location = mSource->GetLocation();
    return mSource->mUseScreenLocation ? Camera::Instance().ScreenToWorld(location) : location;
}

void AudioChannel3D::Set3DAttributes(Vector2 location)
{
    VEL_AUDIO_ZONE(zone, "vel::AudioChannel3D::Set3DAttributes");
    Attributes3D& attributes = SourceAttributes();
    attributes.mPosition = ToFmodVector(location.x, location.y);
    const Result result = mEventInstance.set3DAttributes(&attributes);
    if (result == kOk)
        return;
    char context[512];
    // Built only on failure. The position shown is in the layer's axes, so y reads 0 and z is the
    // negated world y; a longer text is cut to the buffer.
    std::snprintf(context, sizeof(context),
                  "Error Setting 3D attributes to %s. Position(x=%f, y=%f, z=%f), source: %s", mCue.mName.c_str(),
                  static_cast<double>(attributes.mPosition.x), static_cast<double>(attributes.mPosition.y),
                  static_cast<double>(attributes.mPosition.z), mSource != nullptr ? mSource->GetDebugName() : "Unknown");
    VEL_AUDIO_CHECK(result, context);
}

}  // namespace vel
