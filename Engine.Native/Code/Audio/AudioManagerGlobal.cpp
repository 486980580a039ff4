// The operations on all sounds at once: pausing, resuming and stopping everything, the category
// volumes, the full reset, the debug solo of one channel, and the world's speech driven from the
// audio update, reset and clean-up.
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SpeechComponent.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Things/Systems/SpeechSystem.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <string>

namespace vel
{

using namespace AudioEngine;

LeastFormCallRecorder AudioManager::sCallRecorder;
float AudioManager::mSavedMasterVolume = 1.0f;

namespace
{

// The master volume a solo restores counts as unchanged within this.
constexpr float kMasterVolumeTolerance = 0.0001f;

void NoteGlobalControl(const char* call)
{
    if (AudioManager::sCallRecorder)
        AudioManager::sCallRecorder(call);
}

// Pause and resume need a system that finished starting; stop only one that is not disabled.
ChannelGroup MasterGroup(bool whileInitializing)
{
    ChannelGroup group;
    const AudioManagerState state = AudioManager::GetState();
    if (state == AudioManagerState::Disabled || (!whileInitializing && state == AudioManagerState::Initializing))
        return group;
    if (AudioManager::mFmodCoreSystemPtr.isValid())
        AudioManager::mFmodCoreSystemPtr.getMasterChannelGroup(&group);
    return group;
}

SpeechSystem* FindSpeechSystem()
{
    World* world = World::Instance();
    if (world == nullptr)
        return nullptr;
    return static_cast<SpeechSystem*>(world->GetSystem(ThingSystemType::Speech));
}

}  // namespace

void AudioManager::PauseAllGameSound()
{
    NoteGlobalControl("PauseAllGameSound");
    const ChannelGroup master = MasterGroup(false);
    if (!master.isValid())
        return;
    master.setPaused(true);
    VEL_LOG(kLogInfo, "PauseAllGameSound");
}

void AudioManager::ResumeAllGameSound()
{
    NoteGlobalControl("ResumeAllGameSound");
    const ChannelGroup master = MasterGroup(false);
    if (!master.isValid())
        return;
    master.setPaused(false);
    VEL_LOG(kLogInfo, "ResumeAllGameSound");
}

void AudioManager::StopAllGameSound()
{
    NoteGlobalControl("StopAllGameSound");
    const ChannelGroup master = MasterGroup(true);
    if (!master.isValid())
        return;
    master.stop();
    VEL_LOG(kLogInfo, "StopAllGameSound");
    // The stop ends the mixing control's event too, and the global mix must go on: it starts again,
    // first in the channel list as always.
    if (mMixingChannel != nullptr)
    {
        ReleaseChannel(mMixingChannel);
        StartMixingControl();
        if (const auto mixing = std::find(mChannels.begin(), mChannels.end(), mMixingChannel); mixing != mChannels.end())
            std::rotate(mChannels.begin(), mixing, mixing + 1);
    }
}

void AudioManager::ApplyVolumes()
{
    NoteGlobalControl("ApplyVolumes");
    if (!HasStudioSystem())
        return;
    for (const auto& [name, category] : mCategories)
        category.ApplyVolume();
}

void AudioManager::ResetAll()
{
    NoteGlobalControl("ResetAll");
    VEL_LOG(kLogInfo, "AudioManager.reset");
    VEL_LOG(kLogInfo, "AudioManager.reset, excludeId = %d, fullWipe = %s", -1, "true");
    mFinishedCallbacks.Clear();
    const std::vector<AudioChannel*> channels = mChannels;
    for (AudioChannel* channel : channels)
    {
        channel->Stop(true);
        ReleaseChannel(channel);
    }
    mValueTargets.clear();
    mVolumeTargets.clear();
    mListener.Clear();
    mLastListenerLocation = Vector2(0.0f, 0.0f);
    mSetParameters.clear();
    mBudgetWarningShown = false;
    // The soloed channel went with the others; a solo left standing would mute every later sound.
    if (mSoloChannelId != 0)
    {
        mSoloChannelId = 0;
        if (!NearlyEqual(ConfigOptions::MasterVolume, mSavedMasterVolume, kMasterVolumeTolerance))
        {
            ConfigOptions::MasterVolume = mSavedMasterVolume;
            ApplyVolumes();
        }
    }
    mMixingParameters.clear();
    StartMixingControl();
    ClearCueOverrides();
    if (SpeechSystem* speech = FindSpeechSystem())
        speech->ResetAll();
}

void AudioManager::ClearListener()
{
    mListener.Clear();
    SetListenerLocation(Camera::Instance().GetLocation());
}

void AudioManager::SoloChannel(int32_t id)
{
    mSavedMasterVolume = ConfigOptions::MasterVolume;
    const AudioChannel* soloed = id != 0 ? FindChannel(id) : nullptr;
    if (soloed == nullptr)
    {
        mSoloChannelId = 0;
        return;
    }
    mSoloChannelId = soloed->mId;
    // Index 0 is the mixing control, which must keep carrying the mix.
    for (size_t i = 1; i < mChannels.size(); ++i)
    {
        if (mChannels[i]->mId != mSoloChannelId)
            mChannels[i]->Pause();
    }
    if (ConfigOptions::MasterVolume == 0.0f)
    {
        ConfigOptions::MasterVolume = 1.0f;
        ApplyVolumes();
    }
}

void AudioManager::EndSolo()
{
    // While the solo ran the world's pause left all sound playing.
    const World* world = World::Instance();
    if (ConfigOptions::PauseSoundsWhenPaused && world != nullptr && world->IsPaused())
        PauseAllGameSound();
    const std::vector<AudioChannel*> channels = mChannels;
    for (size_t i = 1; i < channels.size(); ++i)
    {
        AudioChannel* channel = channels[i];
        if (channel->IsPlaying() && channel->mId == mSoloChannelId)
            channel->Stop(true);
        else if (channel->mEventInstance.isValid())
            channel->Resume();
    }
    if (!NearlyEqual(ConfigOptions::MasterVolume, mSavedMasterVolume, kMasterVolumeTolerance))
    {
        ConfigOptions::MasterVolume = mSavedMasterVolume;
        ApplyVolumes();
    }
    mSoloChannelId = 0;
}

bool AudioManager::IsSoloActive()
{
    return mSoloChannelId != 0;
}

void AudioManager::KillChannelOne()
{
    StopChannelAt(1);
}

void AudioManager::KillChannelTwo()
{
    StopChannelAt(2);
}

void AudioManager::UpdateSpeechSystem(float dt)
{
    if (SpeechSystem* speech = FindSpeechSystem())
        speech->UpdateCooldowns(dt);
}

void AudioManager::CleanUpSpeech()
{
    SpeechComponent::CleanUpPlayerSpeech();
    if (SpeechSystem* speech = FindSpeechSystem())
        speech->ClearAll();
}

}  // namespace vel
