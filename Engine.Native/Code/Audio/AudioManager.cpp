#include "Code/Audio/AudioManager.h"

#include "Code/Audio/AudioManagerLeastForm.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingHandle.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace vel
{

namespace
{

constexpr float kMinAmbienceDistance = 99.0f;

struct Channel
{
    uint32_t mId;
    HashGuid mCue;
};

// The bookkeeping behind the playing budget.
std::vector<Channel> sChannels;
uint32_t sNextChannelId = 1;
ThingHandle sListener;
Vector2 sLastListenerLocation;
std::unordered_map<HashGuid, float, HashGuidHash> sEventDistances;
std::unordered_map<HashGuid, float, HashGuidHash> sAmbienceDistances;

bool EraseChannel(uint32_t channel)
{
    const auto found = std::find_if(sChannels.begin(), sChannels.end(),
                                    [channel](const Channel& entry) { return entry.mId == channel; });
    if (found == sChannels.end())
        return false;
    sChannels.erase(found);
    return true;
}

}  // namespace

void AudioManager::CleanUp()
{
    AudioManagerLeastForm::CleanUp();
    sChannels.clear();
    sListener.Clear();
    sLastListenerLocation = Vector2();
    sAmbienceDistances.clear();
    sEventDistances.clear();
}

void AudioManager::ResetAll(bool fullWipe)
{
    AudioManagerLeastForm::ResetAll(fullWipe);
    sChannels.clear();
}

void AudioManager::FadeOutSound(uint32_t channel, float seconds)
{
    AudioManagerLeastForm::FadeOutSound(channel, seconds);
    EraseChannel(channel);
}

bool AudioManager::StopSound(uint32_t channel, bool immediate)
{
    AudioManagerLeastForm::StopSound(channel, immediate);
    return channel != 0 && EraseChannel(channel);
}

uint32_t AudioManager::StartChannel(HashGuid cue, const Thing* thing, int32_t cap)
{
    static_cast<void>(thing);
    if (cap > 0 && static_cast<int32_t>(sChannels.size()) >= cap)
        return 0;
    const uint32_t id = sNextChannelId++;
    // The id wraps past the largest value; 0 stays "no channel".
    if (sNextChannelId == 0)
        sNextChannelId = 1;
    sChannels.push_back(Channel{id, cue});
    return id;
}

bool AudioManager::IsPlaying(uint32_t channel)
{
    return channel != 0 && std::any_of(sChannels.begin(), sChannels.end(),
                                       [channel](const Channel& entry) { return entry.mId == channel; });
}

int32_t AudioManager::GetPlayingSoundCount()
{
    return static_cast<int32_t>(sChannels.size());
}

void AudioManager::SetListener(Thing* thing)
{
    if (thing == nullptr)
        return;
    sListener = ThingHandle(thing);
    SetListenerLocation(thing->GetLocation());
}

void AudioManager::SetListenerLocation(Vector2 location)
{
    sLastListenerLocation = location;
}

Vector2 AudioManager::GetListenerLocation()
{
    const Thing* listener = sListener.Get();
    return listener != nullptr ? listener->GetLocation() : sLastListenerLocation;
}

float AudioManager::GetEventMaxDistance(const SoundCue& cue)
{
    if (const auto cached = sAmbienceDistances.find(cue.mName); cached != sAmbienceDistances.end())
        return cached->second;
    const auto known = sEventDistances.find(cue.mName);
    float distance = known != sEventDistances.end() ? known->second : 0.0f;
    VEL_CHECK(distance > kMinAmbienceDistance, "distance > 99.0f", nullptr,
              "Ambience %s has a MaxDistance of %f which is too low", cue.mName.c_str(), static_cast<double>(distance));
    distance = std::min(distance, ConfigOptions::AmbienceDistanceMax);
    sAmbienceDistances[cue.mName] = distance;
    return distance;
}

void AudioManager::SetEventMaxDistance(HashGuid cue, float distance)
{
    sEventDistances[cue] = distance;
    sAmbienceDistances.erase(cue);
}

}  // namespace vel
