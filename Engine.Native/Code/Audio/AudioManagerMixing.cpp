// The mixing-control event, which carries the global mix for the manager's whole life, and the
// audio categories that bind buses to the volume options.
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Helpers/Color.h"
#include "Platform/Os/Log.h"

namespace vel
{

using namespace AudioEngine;

// Ties FMOD buses to the volume kinds and keeps one event playing that carries the mix.
// LoadCategories fills mCategories from kCategoryRows, and ApplyVolumes later walks that map.
// StartMixingControl plays its event through the same SoundCue path as other sounds, then keeps
// both the channel and its event instance. SetMixingParameter works on the instance and
// EnableMusicStems on the channel, so StartMixingControl has to store both before it calls them.
std::unordered_map<std::string, AudioCategory> AudioManager::mCategories;
// Set together with mMixingInstance by StartMixingControl and emptied together with it by
// ReleaseChannel; null means there is no mixing control.
AudioChannel* AudioManager::mMixingChannel = nullptr;
Studio::EventInstance AudioManager::mMixingInstance;
// Holds the value each parameter had before its latest write, not the value written: if Pause
// reads 1 and is set to 0, the entry is 1.
std::unordered_map<std::string, float> AudioManager::mMixingParameters;

namespace
{

struct CategoryRow
{
    const char* mName;
    const char* mBusGuid;
    VolumeKind mKind;
};

constexpr CategoryRow kCategoryRows[] = {
    {"/", "{a531b196-bb6e-4cd0-b5b3-420e81b5af19}", VolumeKind::Master},
    {"Game", "{9b320436-fb96-4de1-8229-63da4b1d52af}", VolumeKind::Fx},
    {"music", "{764b5aef-b84a-486a-8484-b80b26a6cfb7}", VolumeKind::Music},
    {"UI", "{30b6f7ba-1ed3-4994-9f31-fe8554991a2e}", VolumeKind::Fx},
    {"Game/ReverbSFX", "{fd1875f0-5e9a-406d-baec-19baa7e19191}", VolumeKind::Fx},
    {"Ambience", "{7030c0dc-5dcc-4ad7-93a7-0bd20262ced4}", VolumeKind::Ambience},
    {"VO", "{029a988e-8e1c-4f5c-a239-30ad2201d324}", VolumeKind::Dialogue},
    {"Silent/Controller", "{5fad7c0d-8ada-4d65-b7c6-649f1b143d81}", VolumeKind::None},
    {"VO/AnnouncerVOreturn", "{67e93886-cbb6-47df-bffa-5702173430ed}", VolumeKind::Dialogue},
    {"VO/AltVO/NPCs/ORVANE GROUP", "{d4ff8f28-d952-4c1c-9dd7-48ef7a31d4cc}", VolumeKind::Dialogue},
};

// The reverb returns: their channel groups stay in place however the mix changes.
constexpr const char* kLockedBusGuids[] = {"{63919314-61d4-4ad2-9098-b00b6e19e008}",
                                           "{65ee33ee-ce7d-4e78-a8dd-5af11b8a3a66}"};
// Indexed in step with kLockedBusGuids, whose size bounds the loop, so a new bus needs an entry in
// both context arrays too.
constexpr const char* kGetLockedBusContexts[] = {"getBus", "getBus2"};
constexpr const char* kLockContexts[] = {"lockChannelGroup", "lockChannelGroup2"};

constexpr const char* kMixingEventGuid = "{8069e372-afe4-4d98-b4b8-2bd913804ec6}";
constexpr const char* kMixingCueName = "/Control/MixingControl";
constexpr const char* kMusicStems[] = {"Guitars", "Keys", "Vocals", "Drums", "Bass"};

}  // namespace

void AudioManager::LoadCategories()
{
    mCategories.reserve(16);
    for (const CategoryRow& row : kCategoryRows)
        LoadCategory(row.mName, row.mBusGuid, row.mKind);
    for (size_t i = 0; i < std::size(kLockedBusGuids); ++i)
    {
        Studio::Bus bus;
        if (VEL_AUDIO_CHECK(mFmodStudioSystemPtr.getBus(kLockedBusGuids[i], &bus), kGetLockedBusContexts[i]))
            VEL_AUDIO_CHECK(bus.lockChannelGroup(), kLockContexts[i]);
    }
    VEL_LOG(kLogInfo, "AudioManager categories loaded");
}

void AudioManager::LoadCategory(const char* name, const char* busGuid, VolumeKind kind)
{
    Studio::Bus bus;
    if (mFmodStudioSystemPtr.getBus(busGuid, &bus) != kOk)
    {
        VEL_LOG(kLogError, "Failed to load audio category %s", name);
        return;
    }
    // The entry is made only once the bus is found, so a failed row leaves nothing for
    // ApplyVolumes to visit.
    AudioCategory& category = mCategories[name];
    category.mName = name;
    category.mBus = bus;
    category.mVolumeKind = kind;
}

void AudioManager::StartMixingControl()
{
    if (mState.load() == AudioManagerState::Disabled)
        return;
    Guid guid;
    VEL_AUDIO_CHECK(Studio::ParseID(kMixingEventGuid, &guid), "Parse mixing GUID");
    Studio::EventDescription description;
    // The lookup by id only proves that the event is loaded; the sound itself is started by cue
    // name below.
    if (!VEL_AUDIO_CHECK(mFmodStudioSystemPtr.getEventByID(&guid, &description), "Get mixing event") ||
        !description.isValid())
    {
        // Without its mixing control the game's mix cannot be steered: play nothing at all.
        SetState(AudioManagerState::Disabled);
        return;
    }
    static const HashGuid sMixingCueName = HashGuid::Intern(kMixingCueName);
    const FinishedCallbackList noCallbacks;
    const int32_t id = SoundCue(nullptr, sMixingCueName).Play2D(&noCallbacks, true, Color(255, 255, 255, 255));
    // Play2D answers with an id, so the channel is looked up from it; if none is found,
    // mMixingChannel is left as it was.
    AudioChannel* channel = FindChannel(id);
    if (channel == nullptr)
        return;
    mMixingChannel = channel;
    mMixingParameters.reserve(8);
    channel->mPersistent = true;
    mMixingInstance = channel->mEventInstance;
    SetMixingParameter("Pause", 0.0f);
    SetMixingParameter("Reverb", 0.0f);
    SetMixingParameter("Chipmunk", 0.0f);
    EnableMusicStems();
}

// Returns the value from before the change. If the read fails, nothing is written to FMOD or
// recorded in mMixingParameters.
float AudioManager::SetMixingParameter(const char* name, float value)
{
    float previous = 0.0f;
    const Result read = mMixingInstance.getParameterByName(name, &previous, nullptr);
    VEL_AUDIO_CHECK(read, name);
    if (read == kOk)
    {
        mMixingParameters[name] = previous;
        // The false leaves the parameter's seek speed in force, so FMOD may glide to the value
        // instead of jumping.
        VEL_AUDIO_CHECK(mMixingInstance.setParameterByName(name, value, false), "Error setting Param By Value");
    }
    return previous;
}

void AudioManager::EnableMusicStems()
{
    if (mMixingChannel == nullptr)
        return;
    for (const char* stem : kMusicStems)
        mMixingChannel->SetParameter(stem, 1.0f);
}

int32_t AudioManager::GetMixingChannelId()
{
    return mMixingChannel != nullptr ? mMixingChannel->mId : 0;
}

}  // namespace vel
