// Channel control by id (and by a channel's own cue), the listener, and the small queries.
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioData.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <cstring>

namespace vel
{

using namespace AudioEngine;

namespace
{
// Carries out requests on playing channels, keeps the listener's position and answers small
// lookups about voice lines and ambience. Calls by id go through FindChannel and do nothing, or
// return a neutral value, when no channel has that id; calls by cue use the channel the cue points
// to. Volume and parameter fades are only recorded here, as a target and a rate in mVolumeTargets
// and mValueTargets. Voice lookups read the banks that were loaded into mVoiceBanks.
constexpr float kMinAmbienceDistance = 99.0f;
constexpr size_t kVoiceOverPrefixLength = 4;  // "/VO/"

// One record for every call: only the position changes.
Attributes3D& ListenerAttributes()
{
    // Built once, on the first call, with a fixed forward and up direction; callers then overwrite
    // the position in place.
    static Attributes3D attributes = [] {
        Attributes3D initial;
        initial.mForward = Vector{0.0f, -1.0f, 0.0f};
        initial.mUp = Vector{0.0f, 0.0f, 1.0f};
        return initial;
    }();
    return attributes;
}
}  // namespace

// Searches mChannels in order. Id 0 stands for no sound and never matches, so callers can pass an
// unset id and get null.
AudioChannel* AudioManager::FindChannel(int32_t id)
{
    if (id == 0)
        return nullptr;
    for (AudioChannel* channel : mChannels)
    {
        if (channel->mId == id)
            return channel;
    }
    return nullptr;
}

int32_t AudioManager::GetChannelCount()
{
    return static_cast<int32_t>(mChannels.size());
}

// Takes a position in mChannels, not a channel id; a position out of range is ignored.
void AudioManager::StopChannelAt(int32_t index)
{
    if (index >= 0 && static_cast<size_t>(index) < mChannels.size())
        mChannels[static_cast<size_t>(index)]->Stop(false);
}

bool AudioManager::IsSoundPaused(int32_t id)
{
    const AudioChannel* channel = FindChannel(id);
    return channel != nullptr && channel->IsPaused();
}

void AudioManager::PauseSound(int32_t id)
{
    if (AudioChannel* channel = FindChannel(id))
        channel->Pause();
}

void AudioManager::PauseSound(const SoundCue& cue)
{
    if (cue.mChannel != nullptr)
        cue.mChannel->Pause();
}

void AudioManager::ResumeSound(int32_t id)
{
    if (AudioChannel* channel = FindChannel(id))
        channel->Resume();
}

void AudioManager::ResumeSound(const SoundCue& cue)
{
    if (cue.mChannel != nullptr)
        cue.mChannel->Resume();
}

bool AudioManager::StopSound(int32_t id, bool immediate)
{
    AudioChannel* channel = FindChannel(id);
    return channel != nullptr && channel->Stop(immediate);
}

bool AudioManager::StopSound(const SoundCue& cue)
{
    return cue.mChannel != nullptr && cue.mChannel->Stop(false);
}

// A channel that is already silent, or an id without a channel, reads as volume 0. There is
// nothing to fade then, so the stop is asked for at once.
void AudioManager::FadeOutSound(int32_t id, float duration)
{
    if (GetVolume(id) > 0.0f)
        FadeSound(id, 0.0f, duration, true, false);
    else
        StopSound(id, false);
}

// The first fade of an id wins: while its entry is in mVolumeTargets, further requests are
// ignored, even ones with another target or a zero duration.
void AudioManager::FadeSound(int32_t id, float target, float duration, bool stopAtEnd, bool pauseAtEnd)
{
    if (ConfigOptions::DisableAudio || mVolumeTargets.count(id) != 0)
        return;
    if (duration <= 0.0f)
    {
        // A rate of 1 / duration would be infinite or negative: apply the end of the fade now.
        AudioChannel* channel = FindChannel(id);
        if (channel == nullptr)
            return;
        channel->SetVolume(target);
        // Stopping takes precedence when both flags are set.
        if (stopAtEnd)
            channel->Stop(false);
        else if (pauseAtEnd)
            channel->Pause();
        return;
    }
    // The rate is the share of the fade done per unit of time: a duration of 2 gives 0.5, one of
    // 0.25 gives 4.
    mVolumeTargets.emplace(id, VolumeTarget{target, 1.0f / duration, stopAtEnd, pauseAtEnd});
}

float AudioManager::GetVolume(int32_t id)
{
    const AudioChannel* channel = FindChannel(id);
    return channel != nullptr ? channel->GetVolume() : 0.0f;
}

void AudioManager::SetVolume(int32_t id, float volume)
{
    if (AudioChannel* channel = FindChannel(id))
        channel->SetVolume(volume);
}

void AudioManager::SetVolume(const SoundCue& cue, float volume)
{
    if (cue.mChannel != nullptr)
        cue.mChannel->SetVolume(volume);
}

void AudioManager::SetPitch(const SoundCue& cue, float pitch)
{
    if (cue.mChannel != nullptr)
        cue.mChannel->SetPitch(pitch);
}

void AudioManager::SetTimelinePosition(int32_t id, int32_t milliseconds)
{
    if (AudioChannel* channel = FindChannel(id))
        channel->SetTimelinePosition(milliseconds);
}

void AudioManager::KeyOffSound(int32_t id)
{
    if (AudioChannel* channel = FindChannel(id))
        channel->KeyOff();
}

void AudioManager::SetParameter(int32_t id, const char* name, float value)
{
    if (AudioChannel* channel = FindChannel(id))
        channel->SetParameter(name, value);
}

float AudioManager::GetParameter(int32_t id, const char* name)
{
    const AudioChannel* channel = FindChannel(id);
    return channel != nullptr ? channel->GetParameter(name) : 0.0f;
}

// The name is noted under the id before the channel is looked up, so it is recorded even when no
// channel has that id.
void AudioManager::SetSoundCueValue(int32_t id, const char* name, float value)
{
    mSetParameters[id].insert(name);
    SetParameter(id, name, value);
}

float AudioManager::GetSoundCueValue(int32_t id, const char* name)
{
    return GetParameter(id, name);
}

// A new fade of the same parameter replaces the earlier target and rate, unlike FadeSound, which
// keeps the first.
void AudioManager::FadeParameter(int32_t id, const char* name, float target, float duration)
{
    mValueTargets[id][name] = ValueTarget{target, 1.0f / duration};
}

void AudioManager::CancelParameterFade(int32_t id, const char* name)
{
    // Uses find because operator[] would add an empty entry for an id that has no fades.
    if (const auto found = mValueTargets.find(id); found != mValueTargets.end())
        found->second.erase(name);
}

void AudioManager::SetSoundSource(int32_t id, Thing* thing, Vector2 location)
{
    AudioChannel* channel = FindChannel(id);
    // The flag guards the cast: only 3D channels have a source, so others are left alone.
    if (channel != nullptr && channel->mIs3D)
        static_cast<AudioChannel3D*>(channel)->SetSource(thing, location);
}

// Checks every channel, since one thing can be the source of several sounds. Each keeps its last
// source location but no longer points to the thing.
void AudioManager::DetachSource(const Thing* thing)
{
    for (AudioChannel* channel : mChannels)
    {
        if (!channel->mIs3D)
            continue;
        auto* channel3D = static_cast<AudioChannel3D*>(channel);
        if (channel3D->mSource == thing)
            channel3D->SetSource(nullptr, channel3D->GetSourceLocation());
    }
}

void AudioManager::SetListener(Thing* thing)
{
    if (thing == nullptr)
    {
        VEL_LOG(kLogWarning, "SetListener without a thing: the listener stays where it is");
        return;
    }
    // The listener is held through a handle, not a raw pointer. If the handle does not resolve it
    // is cleared, yet the location below is still taken from the thing.
    mListener = ThingHandle(thing, thing->mEntity);
    if (mListener.Get() == nullptr)
        mListener.Clear();
    SetListenerLocation(thing->GetLocation());
}

bool AudioManager::IsListener(const Thing* thing)
{
    // The null test comes first because an empty handle also yields null, and null would then
    // count as the listener.
    return thing != nullptr && mListener.Get() == thing;
}

// Follows the thing while its handle resolves; after that, the last location given to
// SetListenerLocation stands in.
Vector2 AudioManager::GetListenerLocation()
{
    const Thing* listener = mListener.Get();
    return listener != nullptr ? listener->GetLocation() : mLastListenerLocation;
}

// Without a studio system nothing is stored either, so the remembered location is the last one
// passed on to the sound engine.
void AudioManager::SetListenerLocation(Vector2 location)
{
    if (!HasStudioSystem())
        return;
    mLastListenerLocation = location;
    Attributes3D& attributes = ListenerAttributes();
    attributes.mPosition = ToFmodVector3(location.x, location.y, AudioData::Data.mListenerHeight);
    mFmodStudioSystemPtr.setListenerAttributes(0, &attributes, nullptr);
}

// Focus changes matter only when the option asks for them; otherwise sound plays on in the
// background.
void AudioManager::OnFocusChanged(bool focused)
{
    if (!ConfigOptions::RequireFocusToUpdate)
        return;
    if (focused)
        ResumeAllGameSound();
    else
        PauseAllGameSound();
}

void AudioManager::SetEffectState(const char* name, float value)
{
    if (mState.load() == AudioManagerState::Disabled)
        return;
    VEL_LOG(kLogInfo, "SetEffectState: %s  %.2ff", name, static_cast<double>(value));
    AudioChannel* mixing = FindChannel(GetMixingChannelId());
    // A missing mixing channel is turned into an error result, so it is reported by the same check
    // as a failed call.
    const Result result =
        mixing != nullptr ? mixing->mEventInstance.setParameterByName(name, value, false) : kErrInvalidHandle;
    char context[256];
    std::snprintf(context, sizeof(context), "SetEffectState: %s  %.2ff", name, static_cast<double>(value));
    VEL_AUDIO_CHECK(result, context);
}

// The actor is the text between the prefix and the first underscore: "/VO/Tessaly_0012" gives
// "Tessaly". A name without the prefix or an underscore gives the empty name.
HashGuid AudioManager::GetActorFromCue(HashGuid name)
{
    if (!StartsWithVO(name))
        return HashGuid();
    const char* text = name.c_str() + kVoiceOverPrefixLength;
    const char* underscore = std::strchr(text, '_');
    if (underscore == nullptr)
        return HashGuid();
    return HashGuid::Intern(text, static_cast<size_t>(underscore - text));
}

// Returns the line's index for the cue, or -1 when the name is no voice cue, the bank is not
// loaded or the bank does not list it. An empty actor is worked out from the name.
int32_t AudioManager::GetVoiceLineIndex(HashGuid name, HashGuid actor)
{
    if (!StartsWithVO(name))
        return -1;
    if (actor.empty())
        actor = GetActorFromCue(name);
    if (const auto bank = mVoiceBanks.find(actor); bank != mVoiceBanks.end())
    {
        // Variations are tried before plain lines, so a name present in both takes its index from
        // Next().
        if (const auto variation = bank->second.mVariations.find(name); variation != bank->second.mVariations.end())
            return variation->second.Next();
        if (const auto line = bank->second.mLines.find(name); line != bank->second.mLines.end())
            return line->second;
        return -1;
    }
    VEL_CHECK((static_cast<uint32_t>(ConfigOptions::DebugDisplay) & static_cast<uint32_t>(DebugDisplayCategory::Audio)) != 0 ||
                  mProgrammerVODescs.find(actor) == mProgrammerVODescs.end(),
              "ConfigOptions::DebugDisplay == DebugOverlay::Category::Audio || mProgrammerVODescs.find( actor ) == "
              "mProgrammerVODescs.end()",
              nullptr, "Bank not loaded for character: %s", name.c_str());
    return -1;
}

// The distance is resolved once per cue and then served from mAmbienceDistances. A failed query
// counts as 0 and is cached as well.
float AudioManager::GetAmbienceMaxDistance(const SoundCue& cue)
{
    if (const auto cached = mAmbienceDistances.find(cue); cached != mAmbienceDistances.end())
        return cached->second;
    const SoundCueInfo info = ResolveCue(cue.mName, HashGuid());
    float minimum = 0.0f;
    float distance = 0.0f;
    if (info.mDescription.getMinMaxDistance(&minimum, &distance) != kOk)
        distance = 0.0f;
    VEL_CHECK(distance > kMinAmbienceDistance, "distance > 99.0f", nullptr,
              "Ambience %s has a MaxDistance of %f which is too low", cue.mName.c_str(), static_cast<double>(distance));
    // The limit is applied before caching: with a limit of 500, a distance of 800 is stored as
    // 500. Cues already cached keep their value if the option changes later.
    if (distance >= ConfigOptions::AmbienceDistanceMax)
        distance = ConfigOptions::AmbienceDistanceMax;
    mAmbienceDistances[cue] = distance;
    return distance;
}

// The pointer refers to mAudioVersion's own text, so it must not be kept across a call to
// ReadAudioPackageVersion, which assigns that string anew.
const char* AudioManager::GetAudioVersion()
{
    return mAudioVersion.c_str();
}

}  // namespace vel
