#pragma once
// Test support of the audio manager: a session that runs it on the build's fixture banks
// (tests/data/audio/Fixture.sjson, packed into <build>/tests/data/audio/Desktop) with the audio
// layer's manual output, so that time passes only when a test steps it, and the audio settings of
// tests/data/audio/Game/Audio.sjson. A session starts and ends with the manager cleaned up and shut
// down (state Disabled); at its end the options it watches are as they were and the audio and
// content resource directories point back where they did. Tests hold one as a
// member, so every test starts Disabled.
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/Os/FileSystem.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vel::test
{

class AudioSession
{
public:
    // A machine with this much memory keeps voice-over in memory; one byte less streams it.
    static constexpr uint64_t kVoiceInMemoryBytes = 9663676416ull;

    AudioSession()
    {
        AudioManager::CleanUp();
        AudioManager::Shutdown();
        mSavedAudioDirectory = FileSystem::GetResourceDirectory(kResourceAudio);
        mSavedContentDirectory = FileSystem::GetResourceDirectory(kResourceContent);
        FileSystem::SetResourceDirectory(kResourceAudio, std::filesystem::absolute(kFixtureBankDir).string());
        FileSystem::SetResourceDirectory(kResourceContent, DataPath("audio"));
        AudioEngine::SetDefaultOutput(AudioEngine::Output::Manual);
        AudioManager::SetPhysicalMemory(kVoiceInMemoryBytes);
        mOptions = Options::Take();
    }
    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;

    ~AudioSession()
    {
        AudioManager::CleanUp();
        AudioManager::Shutdown();
        AudioManager::mRememberedBanks.clear();
        AudioManager::mRestarted = false;
        AudioManager::mStartDelay = 0.0f;
        AudioManager::mDisposeRequested = false;
        AudioManager::mStreamVoiceOver = false;
        AudioManager::mListener.Clear();
        AudioManager::mLastListenerLocation = Vector2();
        AudioManager::mBudgetWarningShown = false;
        AudioManager::mSoundsStartedThisStep = 0;
        AudioManager::mSavedMasterVolume = 1.0f;
        AudioManager::SetPhysicalMemory(0);
        AudioEngine::SetDefaultOutput(AudioEngine::Output::Null);
        FileSystem::SetResourceDirectory(kResourceAudio, mSavedAudioDirectory);
        FileSystem::SetResourceDirectory(kResourceContent, mSavedContentDirectory);
        mOptions.Restore();
    }

    // Initialize on the fixture banks; the start-up banks leave the state Loading.
    void Start(bool liveUpdate = false) { AudioManager::Initialize(kResourceAudio, kResourceContent, liveUpdate); }

    // As the game starts: Initialize, the launch screen's base banks, then steps until every
    // bank's sample data loaded (Ready).
    void StartReady()
    {
        Start();
        for (const char* bank : {"Launch", "Dev", "GUI", "GUI_Mouse", "Fx", "ScriptsBase"})
            AudioManager::LoadBank(bank, PackageGroup::Base);
        for (int step = 0; step < 4 && !AudioManager::IsReady(); ++step)
            Step(0.0f);
        ASSERT_TRUE(AudioManager::IsReady());
    }

    // Cleans up and shuts down now (the session's end does it again, harmlessly).
    void Stop()
    {
        AudioManager::CleanUp();
        AudioManager::Shutdown();
    }

    // One step of the manager, then `seconds` of output.
    void Step(float seconds)
    {
        AudioManager::StaticUpdate(seconds);
        Advance(seconds);
    }

    // `seconds` of output, without a step of the manager.
    static void Advance(float seconds)
    {
        const auto milliseconds = static_cast<uint32_t>(std::lround(seconds * 1000.0f));
        if (milliseconds > 0 && AudioManager::mFmodCoreSystemPtr.isValid())
            AudioManager::mFmodCoreSystemPtr.advanceClock(milliseconds);
    }

    static SoundCue Cue(const char* name) { return SoundCue(nullptr, HashGuid::Intern(name)); }

    static constexpr const char* kFixtureBankDir = "tests/data/audio/Desktop";

private:
    // The options the tests change, as they were.
    struct Options
    {
        static Options Take()
        {
            Options o;
            o.mDisableAudio = ConfigOptions::DisableAudio;
            o.mForceVoiceBankStreaming = ConfigOptions::ForceVoiceBankStreaming;
            o.mAudioMemoryPoolSize = ConfigOptions::AudioMemoryPoolSize;
            o.mAudioMemoryPoolWithVoiceSize = ConfigOptions::AudioMemoryPoolWithVoiceSize;
            o.mLoadAllAudio = ConfigOptions::LoadAllAudio;
            o.mProfileAudio = ConfigOptions::ProfileAudio;
            o.mMonoSound = ConfigOptions::MonoSound;
            o.mAudioMaxVirtualVoices = ConfigOptions::AudioMaxVirtualVoices;
            o.mFastForward = ConfigOptions::FastForward;
            o.mFastForwardSpeed = ConfigOptions::FastForwardSpeed;
            o.mSfxFrameCap = ConfigOptions::SfxFrameCap;
            o.mMissingCue = ConfigOptions::MissingCue;
            o.mAmbienceDistanceMax = ConfigOptions::AmbienceDistanceMax;
            o.mRequireFocusToUpdate = ConfigOptions::RequireFocusToUpdate;
            o.mDebugDisplay = ConfigOptions::DebugDisplay;
            o.mVolumes = {ConfigOptions::MasterVolume, ConfigOptions::MusicVolume, ConfigOptions::DialogueVolume,
                          ConfigOptions::FxVolume, ConfigOptions::AmbienceVolume};
            o.mAudioLogging = ConfigOptions::AudioLogging;
            o.mUseNewDebugDisplays = ConfigOptions::UseNewDebugDisplays;
            o.mPauseSoundsWhenPaused = ConfigOptions::PauseSoundsWhenPaused;
            return o;
        }
        void Restore() const
        {
            ConfigOptions::DisableAudio = mDisableAudio;
            ConfigOptions::ForceVoiceBankStreaming = mForceVoiceBankStreaming;
            ConfigOptions::AudioMemoryPoolSize = mAudioMemoryPoolSize;
            ConfigOptions::AudioMemoryPoolWithVoiceSize = mAudioMemoryPoolWithVoiceSize;
            ConfigOptions::LoadAllAudio = mLoadAllAudio;
            ConfigOptions::ProfileAudio = mProfileAudio;
            ConfigOptions::MonoSound = mMonoSound;
            ConfigOptions::AudioMaxVirtualVoices = mAudioMaxVirtualVoices;
            ConfigOptions::FastForward = mFastForward;
            ConfigOptions::FastForwardSpeed = mFastForwardSpeed;
            ConfigOptions::SfxFrameCap = mSfxFrameCap;
            ConfigOptions::MissingCue = mMissingCue;
            ConfigOptions::AmbienceDistanceMax = mAmbienceDistanceMax;
            ConfigOptions::RequireFocusToUpdate = mRequireFocusToUpdate;
            ConfigOptions::DebugDisplay = mDebugDisplay;
            ConfigOptions::MasterVolume = mVolumes[0];
            ConfigOptions::MusicVolume = mVolumes[1];
            ConfigOptions::DialogueVolume = mVolumes[2];
            ConfigOptions::FxVolume = mVolumes[3];
            ConfigOptions::AmbienceVolume = mVolumes[4];
            ConfigOptions::AudioLogging = mAudioLogging;
            ConfigOptions::UseNewDebugDisplays = mUseNewDebugDisplays;
            ConfigOptions::PauseSoundsWhenPaused = mPauseSoundsWhenPaused;
        }

        bool mDisableAudio = false;
        bool mForceVoiceBankStreaming = false;
        int32_t mAudioMemoryPoolSize = 0;
        int32_t mAudioMemoryPoolWithVoiceSize = 0;
        bool mLoadAllAudio = false;
        bool mProfileAudio = false;
        bool mMonoSound = false;
        int32_t mAudioMaxVirtualVoices = 0;
        bool mFastForward = false;
        float mFastForwardSpeed = 0.0f;
        int32_t mSfxFrameCap = 0;
        std::string mMissingCue;
        float mAmbienceDistanceMax = 0.0f;
        bool mRequireFocusToUpdate = false;
        DebugDisplayCategory mDebugDisplay = DebugDisplayCategory::None;
        std::array<float, 5> mVolumes = {};
        bool mAudioLogging = false;
        bool mUseNewDebugDisplays = false;
        bool mPauseSoundsWhenPaused = false;
    };

    std::string mSavedAudioDirectory;
    std::string mSavedContentDirectory;
    Options mOptions;
};

// The cues of the channels the audio manager started since the watch began (or was last asked).
class StartedSounds
{
public:
    // Every channel playing now counts as seen.
    void Begin()
    {
        for (const AudioChannel* channel : AudioManager::mChannels)
            mKnown.insert(channel->mId);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> sounds;
        for (const AudioChannel* channel : AudioManager::mChannels)
        {
            if (mKnown.insert(channel->mId).second)
                sounds.emplace_back(channel->mCue.mName.c_str());
        }
        return sounds;
    }

private:
    std::set<int32_t> mKnown;
};

}  // namespace vel::test
