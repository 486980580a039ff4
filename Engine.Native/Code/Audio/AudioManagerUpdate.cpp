// The audio manager's per-step update: listener, layer update, channel polling and release, the
// sound budget, parameter and volume fades, and the finished callbacks of released channels.
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioZone.h"
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/RankWorstOffenders.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Log.h"

#include <algorithm>

namespace vel
{

using namespace AudioEngine;

namespace
{
// Advances the audio system by one step. Update places the listener, runs speech and the sound
// browser, updates FMOD, then polls the channels, checks the budget, moves the fades and runs the
// finished callbacks. A finished channel goes from UpdateChannels to ReleaseChannel, which parks
// its callbacks in FinishedCallbackRing until RunCallbacks calls them at the end of the step. In
// the ring mHead is the oldest entry and mTail the next slot to fill. Temporary lists come from
// the thread's bump allocator, which Update rewinds.
constexpr float kFadeTolerance = 0.0001f;
constexpr size_t kEntryCallbackReserve = 2;
}  // namespace

// --- Finished-callback ring ---

void FinishedCallbackRing::Reserve()
{
    if (!mSlots.empty())
        return;
    mSlots.resize(kSlots);
    for (FinishedCallbackEntry& slot : mSlots)
        slot.mCallbacks.reserve(kEntryCallbackReserve);
    mHead = 0;
    mTail = 0;
}

void FinishedCallbackRing::Release()
{
    std::vector<FinishedCallbackEntry>().swap(mSlots);
    mHead = 0;
    mTail = 0;
}

void FinishedCallbackRing::Clear()
{
    for (FinishedCallbackEntry& slot : mSlots)
        slot.mCallbacks.clear();
    mHead = 0;
    mTail = 0;
}

void FinishedCallbackRing::Push(const SoundCue& cue, const FinishedCallbackList& callbacks)
{
    Reserve();
    // A full ring gives up its oldest entry, whose callbacks then never run. The index wraps: with
    // 5 slots, head 4 would move to (4 + 1) % 5 = 0.
    if (Size() == kCapacity)
    {
        mSlots[mHead].mCallbacks.clear();
        mHead = (mHead + 1) % kSlots;
    }
    FinishedCallbackEntry& slot = mSlots[mTail];
    slot.mCue = cue;
    slot.mCallbacks.assign(callbacks.begin(), callbacks.end());
    mTail = (mTail + 1) % kSlots;
}

// Call only when the ring is not empty, as nothing is checked here. The reference points into the
// ring, so finish with it before Push comes round to that slot.
FinishedCallbackEntry& FinishedCallbackRing::Take()
{
    FinishedCallbackEntry& entry = mSlots[mHead];
    mHead = (mHead + 1) % kSlots;
    return entry;
}

// --- Update ---

void AudioManager::Update(float dt)
{
    VEL_AUDIO_ZONE(zone, "vel::AudioManager::Update");
    const AudioManagerState state = mState.load();
    VEL_CHECK(state == AudioManagerState::Ready || state == AudioManagerState::Loading,
              "mState == AudioManagerState::Ready || mState == AudioManagerState::Loading", nullptr);

    if (const Thing* listener = mListener.Get())
    {
        SetListenerLocation(listener->GetLocation());
    }
    else
    {
        mListener.Clear();
        SetListenerLocation(Camera::Instance().GetLocation());
    }
    {
        VEL_AUDIO_ZONE(speechZone, "SpeechSystem Update");
        UpdateSpeechSystem(dt);
    }
    {
        VEL_AUDIO_ZONE(browserZone, "ImSoundBrowser Update");
        UpdateSoundBrowser();
    }
    {
        VEL_AUDIO_ZONE(layerZone, "FMOD Update");
        VEL_AUDIO_CHECK(mFmodStudioSystemPtr.update(), "FmodStudio::update");
    }

    ThreadBumpAllocator& scratch = App::GetThreadBumpAllocator();
    // Scratch lists taken below live until the rewind, so nothing allocated from this allocator
    // after the mark may outlive the step.
    const uint64_t mark = scratch.mOffset;
    UpdateChannels();
    CheckBudget();
    UpdateValueTargets(dt);
    UpdateVolumeTargets(dt);
    // Callbacks come last, when no loop here is walking mChannels or the fade maps, so one that
    // starts or releases a sound does not disturb them. The counter is cleared after them, so what
    // they start counts towards the ending step.
    RunCallbacks();
    scratch.Rewind(mark);
    mSoundsStartedThisStep = 0;
}

void AudioManager::UpdateChannels()
{
    VEL_AUDIO_ZONE(zone, "Audio channels update");
    const int32_t mixingId = GetMixingChannelId();
    // Finished channels are gathered first, since ReleaseChannel erases from mChannels and would
    // upset the loop over it; the array has room for all of them ending at once.
    ScratchArray<AudioChannel*> finished(App::GetThreadBumpAllocator(), mChannels.size());
    size_t finishedCount = 0;
    for (AudioChannel* channel : mChannels)
    {
        if (!channel->Update())
        {
            finished[finishedCount++] = channel;
            if (mixingId != 0 && channel->mId == mixingId)
            {
                VEL_LOG(kLogError, "MixingControl Stopped!");
                VEL_REPORT("channel->mId != mixingId", nullptr, "MixingControl Stopped!");
            }
        }
        if (mixingId != 0 && channel->mId == mixingId && channel->mEventInstance != Studio::EventInstance())
        {
            PlaybackState playback = PlaybackState::Playing;
            channel->mEventInstance.getPlaybackState(&playback);
            if (playback == PlaybackState::Stopped)
            {
                VEL_LOG(kLogError, "MixingControl stopped unexpectedly, restarting now");
                VEL_ASSERT_FAIL_MSG("MixingControl stopped unexpectedly, restarting now");
                channel->Play();
            }
        }
    }
    const bool soloActive = IsSoloActive();
    bool soloEnded = false;
    for (size_t i = 0; i < finishedCount; ++i)
    {
        AudioChannel* channel = finished[i];
        if (soloActive && channel->mId == mSoloChannelId)
        {
            soloEnded = true;
            // With the id at 0, EndSolo finds no soloed channel to stop and resumes the remaining
            // ones. It is called after the loop, once the finished channels are gone from
            // mChannels.
            mSoloChannelId = 0;
        }
        ReleaseChannel(channel);
    }
    if (soloEnded)
        EndSolo();
}

void AudioManager::CheckBudget()
{
    const int32_t voices = ConfigOptions::AudioMaxVirtualVoices;
    int64_t budget = voices;
    // Example: 100 voices at speed 4 allow 100 * 100 * 4 = 40000 channels in fast-forward, and 100
    // otherwise.
    if (ConfigOptions::FastForward)
        budget = static_cast<int64_t>(static_cast<float>(voices) * static_cast<float>(voices) *
                                      ConfigOptions::FastForwardSpeed);
    const auto live = static_cast<int64_t>(mChannels.size());
    // Exactly on budget still passes. Going past a budget of 0 or more also means mChannels is not
    // empty, which ranking.front() below needs.
    if (live <= budget)
        return;
    if (!mBudgetWarningShown)
    {
        mBudgetWarningShown = true;
        DebugDump();
    }
    const auto ranking = RankWorstOffenders(Span<AudioChannel* const>(mChannels.data(), mChannels.size()),
                                            [](const AudioChannel* channel) { return channel->mCue.mName; });
    VEL_ASSERT_FAIL_MSG("Sfx Budget Exceeded (%d / %d). Worst Offender: %s, (%d). ", static_cast<int32_t>(live),
                        voices, ranking.front().mKey.c_str(), static_cast<int32_t>(ranking.front().mCount));
}

void AudioManager::UpdateValueTargets(float dt)
{
    VEL_AUDIO_ZONE(zone, "value targets");
    ScratchArray<int32_t> done(App::GetThreadBumpAllocator(), mValueTargets.size());
    size_t doneCount = 0;
    for (auto& [id, parameters] : mValueTargets)
    {
        AudioChannel* channel = FindChannel(id);
        if (channel == nullptr)
        {
            done[doneCount++] = id;
            continue;
        }
        bool allDone = true;
        for (const auto& [name, target] : parameters)
        {
            float current = 0.0f;
            channel->mEventInstance.getParameterByName(name.c_str(), &current, nullptr);
            // Read before this step's move, so a parameter that arrives now is seen as done, and
            // its entry erased, on a later step.
            if (current == target.mTarget)
                continue;
            allDone = false;
            channel->SetParameter(name.c_str(), MoveTowards(current, target.mTarget, target.mRate * dt));
            mSetParameters[id].insert(name);
        }
        if (allDone)
            done[doneCount++] = id;
    }
    for (size_t i = 0; i < doneCount; ++i)
        mValueTargets.erase(done[i]);
}

void AudioManager::UpdateVolumeTargets(float dt)
{
    VEL_AUDIO_ZONE(zone, "volume targets");
    ScratchArray<int32_t> done(App::GetThreadBumpAllocator(), mVolumeTargets.size());
    size_t doneCount = 0;
    for (const auto& [id, target] : mVolumeTargets)
    {
        AudioChannel* channel = FindChannel(id);
        if (channel == nullptr)
        {
            done[doneCount++] = id;
            continue;
        }
        const float current = channel->GetVolume();
        // A volume reading of -1 ends the fade as well; the stop and pause flags act only when a
        // step below reaches the target.
        if (NearlyEqual(current, target.mTarget, kFadeTolerance) || NearlyEqual(current, -1.0f, kFadeTolerance))
        {
            done[doneCount++] = id;
            continue;
        }
        // The rate is scaled by the step: from 1.0 towards 0.0 at rate 0.5, a dt of 0.1 lowers the
        // volume by 0.05 to 0.95.
        const float volume = MoveTowards(current, target.mTarget, target.mRate * dt);
        channel->SetVolume(volume);
        if (NearlyEqual(volume, target.mTarget, kFadeTolerance))
        {
            if (target.mStopAtEnd)
                channel->Stop(false);
            else if (target.mPauseAtEnd)
                channel->Pause();
            done[doneCount++] = id;
        }
    }
    for (size_t i = 0; i < doneCount; ++i)
        mVolumeTargets.erase(done[i]);
}

void AudioManager::RunCallbacks()
{
    VEL_AUDIO_ZONE(zone, "vel::AudioManager::RunCallbacks");
    while (!mFinishedCallbacks.IsEmpty())
    {
        FinishedCallbackEntry& entry = mFinishedCallbacks.Take();
        for (const FinishedCallback& callback : entry.mCallbacks)
            callback(entry.mCue);
        entry.mCallbacks.clear();
    }
}

// Order matters: fades are erased by mId and callbacks queued with mCue while the channel still
// holds them, and Release comes last. Callbacks are queued, not called, so none of them runs in
// the middle of a caller's release loop. A channel that is not in mChannels is accepted.
void AudioManager::ReleaseChannel(AudioChannel* channel)
{
    mValueTargets.erase(channel->mId);
    mVolumeTargets.erase(channel->mId);
    channel->Stop(true);
    if (!channel->mCallbacks.empty())
    {
        mFinishedCallbacks.Push(channel->mCue, channel->mCallbacks);
        channel->mCallbacks.clear();
    }
    if (const auto found = std::find(mChannels.begin(), mChannels.end(), channel); found != mChannels.end())
        mChannels.erase(found);
    if (channel == mMixingChannel)
    {
        // Dropped before Release, or GetMixingChannelId and SetMixingParameter would go on using a
        // channel that has been given up.
        mMixingChannel = nullptr;
        mMixingInstance = Studio::EventInstance();
    }
    channel->Release();
}

}  // namespace vel
