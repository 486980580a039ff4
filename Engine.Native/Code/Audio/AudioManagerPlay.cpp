// Creating and starting channels: the 2D and 3D creators, the sound caps, cue overrides and the
// play log.
#include "Code/Audio/AudioChannel2D.h"
#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioZone.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Helpers/Color.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"

#include <limits>

namespace vel
{

using namespace AudioEngine;

namespace
{
// Turns a sound cue into a channel. Create2D and Create3D take an event instance from PrePlay and
// a slot from the pool, then log, initialise and list the channel in mChannels without starting
// it. StartChannel adds the caller's callbacks, starts playback and raises mSoundsStartedThisStep,
// which CanStartSound checks against the frame cap and Update sets back to 0 each step.
// PrepareSound stops after creation and hands back the id.
constexpr uint32_t kAudioDebugCategory = static_cast<uint32_t>(DebugDisplayCategory::Audio);

// Voice-line bookkeeping shared by both creators: the waiting scripts are woken when the line
// ends, and its subtitle shown until then.
void AttachVoiceLine(SoundCue& cue, AudioChannel* channel, Thing* thing, bool subtitles, const Color& colour)
{
    if (!cue.IsVoiceLine())
    {
        AssetRecorder::RecordUse(AssetCategory::Audio, cue.mName);
        return;
    }
    // Goes in before StartChannel appends the caller's callbacks, so waiting scripts are notified
    // first when RunCallbacks works through the list.
    channel->mCallbacks.emplace_back([](const SoundCue& finished) { ScriptManager::NotifyExistingWaiters(finished); });
    if (subtitles)
        AudioManager::ShowSubtitle(cue, channel, thing, colour);
    AssetRecorder::RecordUse(AssetCategory::VO, cue.mName);
}
}  // namespace

int32_t AudioManager::NextChannelId()
{
    // Past the maximum a plain increment would overflow: after 2147483647 is handed out, the next
    // id is 1.
    const int32_t id = mNextChannelId;
    // Wraps to 1: 0 means no channel and negative ids are free pool slots.
    mNextChannelId = id == std::numeric_limits<int32_t>::max() ? 1 : id + 1;
    return id;
}

AudioChannel2D* AudioManager::Create2D(SoundCue& cue, bool subtitles, const Color& colour)
{
    const Studio::EventInstance instance = PrePlay(cue.mName, HashGuid());
    if (instance == Studio::EventInstance())
        return nullptr;
    AudioChannel2D* channel = AllocateChannel2D();
    if (channel == nullptr)
    {
        // Nothing would ever start or free the instance made for this sound.
        instance.release();
        return nullptr;
    }
    LogPlay(cue, nullptr, Vector2(0.0f, 0.0f));
    channel->Init(&cue, instance, NextChannelId());
    mChannels.push_back(channel);
    AttachVoiceLine(cue, channel, nullptr, subtitles, colour);
    return channel;
}

AudioChannel3D* AudioManager::Create3D(SoundCue& cue, Thing* thing, Vector2 location, bool subtitles,
                                       const Color& colour, HashGuid actor)
{
    VEL_AUDIO_ZONE(zone, "vel::AudioManager::Create3D");
    const Studio::EventInstance instance = PrePlay(cue.mName, actor);
    if (instance == Studio::EventInstance())
    {
        // The empty cue name is an accepted way to play nothing; only another name that yields no
        // instance is reported.
        VEL_CHECK(cue.mName == SoundCue::kEmptyCueName, "cue.mName == SoundCue::kEmptyCueName", nullptr,
                  "Attempting to play invalid Cue %s on %s", cue.mName.c_str(),
                  thing != nullptr ? thing->GetDebugName() : "unknown");
        return nullptr;
    }
    AudioChannel3D* channel = AllocateChannel3D();
    if (channel == nullptr)
    {
        instance.release();
        return nullptr;
    }
    LogPlay(cue, thing, location);
    const int32_t id = NextChannelId();
    if (thing != nullptr)
        channel->InitOnThing(&cue, instance, thing, id);
    else
        channel->InitAtLocation(&cue, instance, location, id);
    AttachVoiceLine(cue, channel, thing, subtitles, colour);
    mChannels.push_back(channel);
    return channel;
}

// Accepts a creator's result as it is: null becomes 0, the id that means no channel, and does not
// count towards the frame cap.
int32_t AudioManager::StartChannel(AudioChannel* channel, const FinishedCallbackList* callbacks)
{
    if (channel == nullptr)
        return 0;
    if (callbacks != nullptr)
        channel->mCallbacks.insert(channel->mCallbacks.end(), callbacks->begin(), callbacks->end());
    channel->Play();
    ++mSoundsStartedThisStep;
    return channel->mId;
}

int32_t AudioManager::PrepareSound(const SoundCue& cue, Thing* thing, const Vector2& location, bool subtitles)
{
    if (!IsRunning())
        return 0;
    SoundCue copy = cue;
    AudioChannel* channel = nullptr;
    // Sounds of the listener itself, or of no thing, are made 2D and always ask for subtitles;
    // only the 3D branch heeds the caller's flag.
    if (thing == nullptr || IsListener(thing))
        channel = Create2D(copy, true, Color());
    else
        channel = Create3D(copy, thing, location, subtitles, Color(), HashGuid());
    return channel != nullptr ? channel->mId : 0;
}

// Sounds of high-priority things pass first, then any sound within both limits, and voice lines
// pass even when a limit is hit. With a cap of 32 and 32 live channels, 32 < 32 fails, so an
// ordinary sound is refused. A cap of 0 means no channel limit; the count takes in every entry of
// mChannels, the mixing control included.
bool AudioManager::CanStartSound(const SoundCue& cue, const Thing* thing, int32_t cap)
{
    if (thing != nullptr && thing->GetData() != nullptr && thing->GetData()->mDef.mHighPrioritySfx)
        return true;
    if (mSoundsStartedThisStep < ConfigOptions::SfxFrameCap &&
        (cap == 0 || static_cast<int32_t>(mChannels.size()) < cap))
        return true;
    return cue.IsVoiceLine();
}

void AudioManager::SwapSound(HashGuid from, HashGuid to)
{
    mCueOverrides[from] = SoundCue(nullptr, to);
}

void AudioManager::ClearCueOverrides()
{
    mCueOverrides.clear();
}

LeastFormCallRecorder AudioManager::sPlayRecorder;

void AudioManager::LogPlay(const SoundCue& cue, const Thing* thing, Vector2 location)
{
    if (sPlayRecorder)
        sPlayRecorder(cue.mName.c_str());
    if ((static_cast<uint32_t>(ConfigOptions::DebugDisplay) & kAudioDebugCategory) == 0)
        return;
    // Location (0, 0) stands for no place, which is what Create2D passes; a sound without a thing
    // at exactly that point also logs without coordinates.
    if (thing != nullptr)
        DebugPrintf(kAudioDebugCategory, "%s played by %s", cue.mName.c_str(), thing->GetDebugName());
    else if (location != Vector2(0.0f, 0.0f))
        DebugPrintf(kAudioDebugCategory, "%s played at (X:%.2f, Y:%.2f)", cue.mName.c_str(),
                    static_cast<double>(location.x), static_cast<double>(location.y));
    else
        DebugPrintf(kAudioDebugCategory, "%s played", cue.mName.c_str());
}

}  // namespace vel
