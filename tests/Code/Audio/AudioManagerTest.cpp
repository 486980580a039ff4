/*
 * Drives the audio manager through start-up, restart, suspension, bank loading and error
 * callbacks, and checks its static state directly. Start leaves the manager in Loading, and a
 * later step moves it to Ready once the sample data is there. The manager's state outlives a
 * single test, so the session held by the fixture shuts it down before and after each one. The
 * error-report counter and the allocation-failure flag are not covered by the session, so the
 * tests that use them set them on entry and put them back. Log and assertion recorders are created
 * before the calls they watch.
 */
#include "Code/Audio/AudioManager.h"

#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vel
{
namespace
{

using namespace AudioEngine;

constexpr int32_t kMebibyteBytes = 1048576;

class AudioManagerTest : public ::testing::Test
{
protected:
    // Counting instead of searching lets a test tell a bank that loaded twice from one that loaded
    // once.
    static size_t CountBanksNamed(const char* name)
    {
        return static_cast<size_t>(std::count_if(AudioManager::mLoadedBanks.begin(), AudioManager::mLoadedBanks.end(),
                                                 [name](const LoadedBank& bank) { return bank.mName == name; }));
    }

    test::AudioSession mAudio;
};

TEST_F(AudioManagerTest, StartUpLoadsTheStartupBanksAndBecomesReadyOnTheFirstStep)
{
    LogCapture log;
    mAudio.Start();
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Loading);
    EXPECT_TRUE(AudioManager::HasStudioSystem());
    for (const char* line : {"AudioManager.Initialize", "FMOD post init Rate 48000 Mode 3 Speakers 0",
                             "AudioManager.FModStartup complete", "AudioManager.Initialize complete"})
        EXPECT_TRUE(log.Contains(line)) << line;
    for (const char* bank : {"MasterBank", "MasterBank.strings", "Ambience", "Music"})
        EXPECT_EQ(CountBanksNamed(bank), 1u) << bank;
    EXPECT_EQ(AudioManager::mNextChannelId, 2) << "the mixing control took id 1";
    // The two fallback texts are ruled out and the real driver name is left open.
    EXPECT_NE(AudioManager::GetDriverName(-3), "Unknown");
    EXPECT_NE(AudioManager::GetDriverName(-3), "Audio Disabled");

    // Zero seconds advance no output, but the manager's update still runs and with it the
    // sample-data check.
    mAudio.Step(0.0f);
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Ready);
}

TEST_F(AudioManagerTest, DisableAudioLeavesEverythingOffAndSilent)
{
    ConfigOptions::DisableAudio = true;
    LogCapture log;
    mAudio.Start();
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Disabled);
    EXPECT_FALSE(AudioManager::HasStudioSystem());
    // The capture began before Start, so an empty log means that initialization wrote nothing, not
    // even its opening line.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(AudioManager::GetDriverName(-3), "Audio Disabled");
}

TEST_F(AudioManagerTest, ThePoolHoldsVoiceOverOnlyWhenItIsNotStreamed)
{
    struct Case
    {
        uint64_t mMemory;
        bool mProfile;
        int32_t mPoolMiB;
        bool mStreamed;
    };
    // 150 MiB for the sounds, 250 more for voice-over held in memory; profiling allocates freely.
    const Case cases[] = {{9663676416ull, false, 400, false},
                          {9663676415ull, false, 150, true},
                          {9663676416ull, true, 0, false}};
    // The first two rows sit on either side of the memory limit: one byte less turns streaming on
    // and shrinks the pool from 400 to 150 MiB. In bytes the first pool is 400 * 1048576 =
    // 419430400.
    for (const Case& c : cases)
    {
        AudioManager::SetPhysicalMemory(c.mMemory);
        // The second row leaves this flag true and Stop does not visibly reset it, so it is
        // cleared here to give each row the same start.
        AudioManager::mStreamVoiceOver = false;
        ConfigOptions::ProfileAudio = c.mProfile;
        LogCapture log;
        // The profiling row also asks for live update. It expects a pool size of 0 and therefore a
        // null pool pointer.
        mAudio.Start(c.mProfile);
        EXPECT_EQ(AudioManager::sMemoryPoolSize, c.mPoolMiB * kMebibyteBytes) << c.mMemory;
        EXPECT_EQ(AudioManager::mStreamVoiceOver, c.mStreamed) << c.mMemory;
        EXPECT_EQ(AudioManager::mPoolMemPtr != nullptr, c.mPoolMiB > 0);
        // The capture is created anew in each pass, so the line from the streaming row cannot
        // satisfy a later one.
        EXPECT_EQ(log.Contains("Streaming VO because RAM 9663676415 < 9663676416"), c.mStreamed);
        mAudio.Stop();
        EXPECT_EQ(AudioManager::mPoolMemPtr, nullptr);
    }
}

TEST_F(AudioManagerTest, MonoSoundAsksForOneSpeaker)
{
    for (const bool mono : {true, false})
    {
        ConfigOptions::MonoSound = mono;
        mAudio.Start();
        int32_t rate = 0;
        // Default is neither of the two expected modes, so the check passes only if the call
        // really writes the mode.
        SpeakerMode mode = SpeakerMode::Default;
        int32_t raw = -1;
        ASSERT_EQ(AudioManager::mFmodCoreSystemPtr.getSoftwareFormat(&rate, &mode, &raw), kOk);
        EXPECT_EQ(mode, mono ? SpeakerMode::Mono : SpeakerMode::Stereo);
        // The option is applied at start-up, so each value needs a start of its own, with the
        // manager stopped in between.
        mAudio.Stop();
    }
}

TEST_F(AudioManagerTest, AFailedInitializeIsRetriedSilentAndLeavesAudioDisabled)
{
    // The layer takes 1 to 4095 channels.
    ConfigOptions::AudioMaxVirtualVoices = 5000;
    LogCapture log;
    test::AssertRecorder asserts;
    mAudio.Start();
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Disabled);
    EXPECT_FALSE(AudioManager::HasStudioSystem());
    EXPECT_EQ(AudioManager::mPoolMemPtr, nullptr) << "nothing of the failed start stays allocated";
    EXPECT_TRUE(log.Contains("FMOD failed to initialize: "));
    EXPECT_TRUE(log.Contains("Failed to initialize FMod"));
    // With no system running, a load request must leave the bank list empty.
    AudioManager::LoadBank("Fx", PackageGroup::Base);
    EXPECT_TRUE(AudioManager::mLoadedBanks.empty());

    // The next start-up works.
    ConfigOptions::AudioMaxVirtualVoices = 56;
    // There is no Stop before this second start: the failed one must have released enough for a
    // new start to succeed by itself.
    mAudio.Start();
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Loading);
}

TEST_F(AudioManagerTest, WithoutBanksStartUpDisablesAudio)
{
    // The directory exists but holds no files, so start-up gets as far as looking for the master
    // bank.
    test::TempDir empty;
    FileSystem::SetResourceDirectory(kResourceAudio, empty.Path());
    LogCapture log;
    test::AssertRecorder asserts;
    mAudio.Start();
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Disabled);
    EXPECT_FALSE(AudioManager::HasStudioSystem());
    EXPECT_TRUE(log.Contains("No audio banks loaded, disabling sound"));
    EXPECT_TRUE(log.Contains("Bank file does not exist MasterBank.bank"));
    // A cue answers with id 0 when no channel was started; real ids begin at 1.
    EXPECT_EQ(SoundCue(nullptr, HashGuid::Intern("/SFX/Door/Open")).Play(), 0);
}

TEST_F(AudioManagerTest, RestartDisposesOnTheNextStepAndStartsThreeSecondsLater)
{
    AudioManager::Restart();
    EXPECT_FALSE(AudioManager::IsRestartPending()) << "nothing restarts while disabled";

    mAudio.StartReady();
    // This request ends up as the "_DEV" bank, so the restart below has to bring back a bank under
    // a name nobody asked for directly.
    AudioManager::LoadBank("Test", PackageGroup::Map);
    ASSERT_EQ(CountBanksNamed("_DEV"), 1u);
    EXPECT_EQ(SoundCue(nullptr, HashGuid::Intern("/SFX/Door/Open")).Play(), 2);
    AudioManager::Restart();
    LogCapture log;
    // The first step after the request only disposes. Its 0.25 seconds do not count towards the
    // delay.
    mAudio.Step(0.25f);
    EXPECT_TRUE(log.Contains("Disposing AudioManager"));
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Disabled);
    EXPECT_EQ(AudioManager::GetChannels2DInUse(), 0u);
    // Eleven steps of 0.25 make 2.75 seconds, still short of three, and the step after the loop
    // reaches 3.0. Since 0.25 is exact in binary floating point, the sum has no rounding error
    // that could shift the restart by a step.
    for (int step = 1; step < 12; ++step)
    {
        mAudio.Step(0.25f);
        EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Disabled) << step;
    }
    EXPECT_FALSE(log.Contains("Initializing AudioManager"));
    mAudio.Step(0.25f);
    EXPECT_TRUE(log.Contains("Initializing AudioManager"));
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Loading);
    EXPECT_TRUE(AudioManager::mRestarted);
    EXPECT_FALSE(AudioManager::IsRestartPending());

    // The banks of before come back first, once each; ids start again.
    EXPECT_EQ(AudioManager::mLoadedBanks.front().mName, "MasterBank");
    // "Fx" came from StartReady and "_DEV" from the call above, so finding them shows that banks
    // were remembered. "MasterBank" is both remembered and a start-up bank, so loading it from
    // both lists would count 2.
    EXPECT_EQ(CountBanksNamed("Fx"), 1u);
    EXPECT_EQ(CountBanksNamed("_DEV"), 1u);
    EXPECT_EQ(CountBanksNamed("MasterBank"), 1u);
    mAudio.Step(0.25f);
    EXPECT_EQ(AudioManager::GetMixingChannelId(), 1);
    EXPECT_EQ(SoundCue(nullptr, HashGuid::Intern("/SFX/Door/Open")).Play(), 2);
}

TEST_F(AudioManagerTest, UpdatesSuspendAndResumeUnlessDisabled)
{
    // The manager has not been started yet, so neither suspending nor resuming may move it out of
    // Disabled.
    AudioManager::SetUpdatesSuspended(true);
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Disabled);
    AudioManager::SetUpdatesSuspended(false);
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Disabled);
    mAudio.Start();
    ASSERT_EQ(AudioManager::GetState(), AudioManagerState::Loading);
    AudioManager::SetUpdatesSuspended(false);
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Loading) << "nothing was suspended";
    AudioManager::SetUpdatesSuspended(true);
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::UpdatesSuspended);
    const int32_t id = SoundCue(nullptr, HashGuid::Intern("/Music/Theme")).PlayAtPosition(Vector2(5.0f, 5.0f));
    EXPECT_EQ(id, 0) << "nothing starts while suspended";
    // This same zero-length step would turn Loading into Ready if updates were running.
    mAudio.Step(0.0f);
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::UpdatesSuspended) << "no step, no sample-data check";
}

// A map load's suspension gives back the state it found, or the one a bank load reached meanwhile:
// the sample-data check still runs after it, an unfinished start-up never becomes Ready, and a
// clean-up's Disabled stays.
TEST_F(AudioManagerTest, LiftingASuspensionRestoresTheStateItFound)
{
    // What happens between suspending and resuming in a row of the table.
    enum class During
    {
        Nothing,
        SecondSuspension,
        BankLoad,
        CleanUp,
    };
    struct Case
    {
        const char* mName;
        AudioManagerState mFound;
        During mDuring;
        AudioManagerState mAfter;
    };
    // A row reads: state found, event during the suspension, state after it is lifted. In the
    // bank-load row the manager was Ready, yet it comes back as Loading because the new bank's
    // sample data has not been checked. Suspending twice must not store UpdatesSuspended as the
    // state to return to, so one lift is enough.
    const Case cases[] = {
        {"loading", AudioManagerState::Loading, During::Nothing, AudioManagerState::Loading},
        {"ready", AudioManagerState::Ready, During::Nothing, AudioManagerState::Ready},
        {"suspended twice", AudioManagerState::Loading, During::SecondSuspension, AudioManagerState::Loading},
        {"a bank loaded meanwhile", AudioManagerState::Ready, During::BankLoad, AudioManagerState::Loading},
        {"cleaned up meanwhile", AudioManagerState::Ready, During::CleanUp, AudioManagerState::Disabled},
        {"start-up failed early", AudioManagerState::Initializing, During::Nothing, AudioManagerState::Initializing},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Rows end in different states, so each one begins again from a stopped manager.
        mAudio.Stop();
        mAudio.Start();
        if (c.mFound == AudioManagerState::Ready)
            mAudio.Step(0.0f);
        else if (c.mFound == AudioManagerState::Initializing)
            AudioManager::mState.exchange(AudioManagerState::Initializing);
        ASSERT_EQ(AudioManager::GetState(), c.mFound);

        AudioManager::SetUpdatesSuspended(true);
        if (c.mDuring == During::SecondSuspension)
            AudioManager::SetUpdatesSuspended(true);
        else if (c.mDuring == During::BankLoad)
            AudioManager::LoadBank("Fx", PackageGroup::Map);
        else if (c.mDuring == During::CleanUp)
            AudioManager::CleanUp();
        // The clean-up row is skipped here, since its state need not be UpdatesSuspended any more;
        // it is checked after the lift instead.
        if (c.mDuring != During::CleanUp)
        {
            EXPECT_EQ(AudioManager::GetState(), AudioManagerState::UpdatesSuspended);
        }
        AudioManager::SetUpdatesSuspended(false);
        EXPECT_EQ(AudioManager::GetState(), c.mAfter);
    }
    mAudio.Stop();
    mAudio.Start();
    AudioManager::SetUpdatesSuspended(true);
    AudioManager::SetUpdatesSuspended(false);
    // The restored Loading must still be a working one, from which a single step reaches Ready.
    mAudio.Step(0.0f);
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Ready) << "the check ran after the suspension";
}

TEST_F(AudioManagerTest, LayerDebugErrorsAreReportedAndLeaveTheStateAsFound)
{
    mAudio.StartReady();
    test::AssertRecorder asserts;
    LogCapture log;
    // A message about an unplugged device is dropped completely, with neither an assertion nor a
    // log line, although it has the error level.
    AudioManager::FmodDebugCallback(kDebugLevelError, "layer.cpp", 1, "Output::mix", "Device was unplugged");
    EXPECT_EQ(asserts.Count(), 0u);
    EXPECT_TRUE(log.Lines().empty());

    AudioManager::FmodDebugCallback(kDebugLevelError, "layer.cpp", 1, "Output::mix", "buffer lost");
    EXPECT_TRUE(asserts.Saw("[FMOD][Output::mix] buffer lost"));
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Ready);

    // The state is forced because the manager is Ready by now. Reporting an error must not replace
    // Initializing with a state in which updates run.
    AudioManager::mState.exchange(AudioManagerState::Initializing);
    AudioManager::FmodDebugCallback(kDebugLevelError, "layer.cpp", 1, "Bank::load", "bad chunk");
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Initializing)
        << "an error during start-up does not let the step's update run";

    // A warning goes to the log without an assertion, so the count stays at the two from "buffer
    // lost" and "bad chunk".
    AudioManager::FmodDebugCallback(kDebugLevelWarning, "layer.cpp", 1, "System::update", "slow");
    EXPECT_TRUE(log.Contains("[FMOD][System::update] slow"));
    EXPECT_EQ(asserts.Count(), 2u);
}

TEST_F(AudioManagerTest, TheCoreErrorCallbackLogsOnlyItsFirstHundredCalls)
{
    // The counter is static and other tests may have used it up, so it is filled here and again at
    // the end.
    AudioManager::sFmodErrorReportsLeft.store(100);
    ErrorCallbackInfo logged;
    logged.mResult = kErrFileNotFound;
    logged.mFunctionName = "System::createSound";
    logged.mFunctionParams = "VO/Nobody.fsb";
    ErrorCallbackInfo quiet;
    quiet.mResult = kErrInvalidHandle;

    LogCapture log;
    // These 99 calls take the counter from 100 to 1. The first call with the loggable error uses
    // the last report, and the second finds 0 and stays quiet, hence one line in the log. The
    // counter then rests at 0 and does not go negative.
    for (int call = 0; call < 99; ++call)
        AudioManager::FmodSystemCallback(System(), kSystemCallbackError, &quiet, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "an invalid handle is not logged, but uses up a report";
    AudioManager::FmodSystemCallback(System(), kSystemCallbackError, &logged, nullptr);
    AudioManager::FmodSystemCallback(System(), kSystemCallbackError, &logged, nullptr);
    EXPECT_EQ(log.Count("FMOD System Error: 18 ("), 1u);
    EXPECT_EQ(log.Count("System::createSound( VO/Nobody.fsb ) (type=0)"), 1u);
    EXPECT_EQ(AudioManager::sFmodErrorReportsLeft.load(), 0);
    AudioManager::sFmodErrorReportsLeft.store(100);
}

TEST_F(AudioManagerTest, CheckResultAcceptsSuccessAStolenChannelAndAnInvalidHandle)
{
    test::AssertRecorder asserts;
    LogCapture log;
    // In the order of the test's name these are success, a stolen channel and an invalid handle.
    for (const int32_t accepted : {0, 3, 30})
        EXPECT_TRUE(AudioManager::CheckResult(accepted, "context", "file.cpp", 7));
    EXPECT_EQ(asserts.Count(), 0u);
    EXPECT_FALSE(AudioManager::CheckResult(kErrFileBad, "Loading", "file.cpp", 7));
    // The description is taken from the layer, so the test fixes the format around it and not its
    // wording. The same text must reach both the assertion and the log.
    const std::string expected = std::string("Error: Loading: FMOD error 13 - ") + ErrorString(kErrFileBad);
    EXPECT_TRUE(asserts.Saw(expected));
    EXPECT_TRUE(log.Contains(expected));
}

TEST_F(AudioManagerTest, BanksLoadOnceAndATestBankFallsBackToTheDevBank)
{
    mAudio.StartReady();
    LogCapture log;
    // StartReady has loaded this bank already, so the request is logged and adds no second entry.
    AudioManager::LoadBank("Fx", PackageGroup::Base);
    EXPECT_TRUE(log.Contains("Already loaded Fx"));
    EXPECT_EQ(CountBanksNamed("Fx"), 1u);
    AudioManager::LoadBank("Nowhere", PackageGroup::Map);
    EXPECT_TRUE(log.Contains("Bank file does not exist Nowhere.bank"));

    // "Test.bank" exists but is empty: the layer reports it not found.
    AudioManager::LoadBank("Test", PackageGroup::Map);
    ASSERT_EQ(CountBanksNamed("_DEV"), 1u);
    // The fallback bank keeps the group of the request, not one of its own.
    EXPECT_EQ(AudioManager::mLoadedBanks.back().mGroup, PackageGroup::Map);
    // A bank loaded later takes a Ready manager back to Loading until a step has checked its
    // sample data.
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Loading);
    mAudio.Step(0.0f);
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Ready);
    // Unloading goes by the name that was requested, although the list holds the bank as "_DEV".
    AudioManager::UnloadBank("Test");
    EXPECT_EQ(CountBanksNamed("_DEV"), 0u);

    test::AssertRecorder asserts;
    // Unloading a base bank raises an assertion but still goes through, as the count of 0 below
    // shows.
    AudioManager::UnloadBank("Fx");
    EXPECT_TRUE(asserts.Saw("it->mGroup != PackageGroup::Base"));
    EXPECT_EQ(CountBanksNamed("Fx"), 0u);
}

TEST_F(AudioManagerTest, AnAllocationFailureIsReportedOnceWithTheMostPlayedCue)
{
    mAudio.StartReady();
    // Two engine loops against one door make the most played cue unambiguous.
    SoundCue(nullptr, HashGuid::Intern("/SFX/Engine/Loop")).Play();
    SoundCue(nullptr, HashGuid::Intern("/SFX/Engine/Loop")).Play();
    SoundCue(nullptr, HashGuid::Intern("/SFX/Door/Open")).Play();
    AudioManager::sAllocationFailureLogged.store(false);
    test::AssertRecorder asserts;
    // The callback takes its data as plain void pointers, so the name sits in a writable array; a
    // string literal would not convert. The byte count travels as the pointer's own value, which
    // is why 4096 is cast.
    char source[] = "Sound::load";
    for (int call = 0; call < 2; ++call)
        AudioManager::FmodSystemCallback(System(), kSystemCallbackMemoryAllocationFailed, source,
                                         reinterpret_cast<void*>(intptr_t{4096}));
    ASSERT_EQ(asserts.Count(), 1u);
    // The first call sets the flag and reports, and the second finds it set, which leaves one
    // record for two failures.
    EXPECT_EQ(asserts.Records()[0].mExpression, "alreadyLogged");
    // The 400 in brackets matches the pool size that the session's memory setting gives, with
    // voice-over held in memory.
    EXPECT_EQ(asserts.Records()[0].mMessage,
              "FMOD Memory Allocation Failed at Sound::load for 4096 bytes.\r\n\t       Most sounds: /SFX/Engine/Loop"
              "\r\n\t Memory used: 0 Mb (400 Mb)");
    // The flag is static and the session does not reset it, so a later failure would go unreported
    // if it stayed set.
    AudioManager::sAllocationFailureLogged.store(false);
}

}  // namespace
}  // namespace vel
