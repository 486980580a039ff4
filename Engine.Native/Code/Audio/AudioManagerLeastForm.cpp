// Stand-ins of the audio manager's neighbours that are not built yet. Each reports its call through
// AudioManager::sCallRecorder under its own name.
//
// Mixing, global controls, speech and developer tools: no categories and no mixing-control channel
// (GetMixingChannelId answers 0), no solo. Pausing, resuming and stopping all game sound act on the
// master channel group of a running system. ResetAll stops and releases every channel and forgets
// the fades, the listener, the set parameters, the budget warning and the cue overrides.
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"

#include <string>

namespace vel
{

using namespace AudioEngine;

LeastFormCallRecorder AudioManager::sCallRecorder;

namespace
{
void Report(const std::string& call)
{
    ReportLeastFormCall(AudioManager::sCallRecorder, "The audio system", call);
}

// The master channel group of a started system, or an empty handle.
ChannelGroup MasterGroup()
{
    ChannelGroup group;
    if (AudioManager::GetState() != AudioManagerState::Disabled && AudioManager::HasStudioSystem())
        AudioManager::mFmodCoreSystemPtr.getMasterChannelGroup(&group);
    return group;
}
}  // namespace

void AudioManager::LoadCategories()
{
    Report("LoadCategories");
}

void AudioManager::StartMixingControl()
{
    Report("StartMixingControl");
}

void AudioManager::ApplyVolumes()
{
    Report("ApplyVolumes");
}

bool AudioManager::IsSoloActive()
{
    return false;
}

void AudioManager::EndSolo()
{
    Report("EndSolo");
}

int32_t AudioManager::GetMixingChannelId()
{
    return 0;
}

void AudioManager::PauseAllGameSound()
{
    Report("PauseAllGameSound");
    const ChannelGroup master = MasterGroup();
    if (master.isValid())
        master.setPaused(true);
}

void AudioManager::ResumeAllGameSound()
{
    Report("ResumeAllGameSound");
    const ChannelGroup master = MasterGroup();
    if (master.isValid())
        master.setPaused(false);
}

void AudioManager::StopAllGameSound()
{
    Report("StopAllGameSound");
    const ChannelGroup master = MasterGroup();
    if (master.isValid())
        master.stop();
}

void AudioManager::ResetAll(bool fullWipe)
{
    Report(fullWipe ? "ResetAll 1" : "ResetAll 0");
    while (!mChannels.empty())
        ReleaseChannel(mChannels.back());
    mFinishedCallbacks.Clear();
    mVolumeTargets.clear();
    mValueTargets.clear();
    mListener.Clear();
    mSetParameters.clear();
    mBudgetWarningShown = false;
    mCueOverrides.clear();
}

void AudioManager::UpdateSpeechSystem(float dt)
{
    Report("SpeechSystem Update");
}

void AudioManager::CleanUpSpeech()
{
    Report("CleanUpSpeech");
}

void AudioManager::UpdateSoundBrowser()
{
    Report("ImSoundBrowser Update");
}

void AudioManager::DebugDump()
{
    Report("DebugDump");
}

}  // namespace vel
