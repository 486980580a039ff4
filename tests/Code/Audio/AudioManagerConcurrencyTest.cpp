// The audio manager starting up and loading banks on the loading scheduler, as at launch, while the
// main thread keeps stepping it; and a map load's suspensions against the steps. The start-up banks
// are written here, so that the test needs no packed fixture.
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/PlatformService.h"
#include "Platform/AudioEngine/AudioTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>

namespace vel
{
namespace
{

using namespace AudioEngine;

void WriteStartupBanks(const test::TempDir& folder)
{
    using namespace test::audio;
    BankContent master = Bank("MasterBank");
    master.mBuses = {Bus("bus:/", nullptr)};
    // The two buses the manager locks, and the mixing control it starts first.
    const std::pair<const char*, const char*> lockedBuses[] = {
        {"bus:/ReverbReturn", "{63919314-61d4-4ad2-9098-b00b6e19e008}"},
        {"bus:/MusicReverbReturn", "{65ee33ee-ce7d-4e78-a8dd-5af11b8a3a66}"}};
    for (const auto& [path, guid] : lockedBuses)
    {
        BankBus bus = Bus(path, "bus:/");
        Studio::ParseID(guid, &bus.mId);
        master.mBuses.push_back(bus);
    }
    master.mSamples = {Tone("Hum", 220, 100, 0.2)};
    BankEvent hum = Event("event:/Test/Hum");
    hum.mInstruments = {SampleInstrument(0)};
    BankEvent mixing = Event("event:/Control/MixingControl");
    Studio::ParseID("{8069e372-afe4-4d98-b4b8-2bd913804ec6}", &mixing.mId);
    mixing.mLengthMs = 1000;
    mixing.mHasLoop = true;
    mixing.mLoopEndMs = 1000;
    for (const char* parameter : {"Pause", "Reverb", "Chipmunk", "Guitars", "Keys", "Vocals", "Drums", "Bass"})
        mixing.mParameters.push_back(BankParameter{parameter});
    master.mEvents = {mixing, hum};

    BankContent fx = Bank("Fx");
    fx.mSamples = {Tone("Beep", 880, 50, 0.2)};
    BankEvent beep = Event("event:/Fx/Beep");
    beep.mInstruments = {SampleInstrument(0)};
    fx.mEvents = {beep};

    WriteBytes(folder.File("MasterBank.bank"), WriteBankFile(master));
    WriteBytes(folder.File("MasterBank.strings.bank"), WriteBankFile(StringsBank({&master, &fx})));
    WriteBytes(folder.File("Fx.bank"), WriteBankFile(fx));
}

// The start-up banks written into `folder`, which the manager reads its banks and settings from.
void UseWrittenBanks(const test::TempDir& folder)
{
    WriteStartupBanks(folder);
    FileSystem::SetResourceDirectory(kResourceAudio, folder.Path());
    // These banks have no voice-over events: no settings, so no actors.
    FileSystem::SetResourceDirectory(kResourceContent, folder.Path());
    // Unbounded allocation: no memory pool to reserve.
    ConfigOptions::LoadAllAudio = true;
}

TEST(AudioManagerConcurrencyTest, StartUpAndBankLoadsOnTheLoadingThreadWhileTheMainThreadSteps)
{
    PlatformService::Initialize();
    {
        test::AudioSession audio;
        test::TempDir folder;
        UseWrittenBanks(folder);

        std::atomic<bool> loaded{false};
        const uint32_t job = LoadTaskScheduler.Submit([&loaded] {
            AudioManager::Initialize(kResourceAudio, kResourceContent, false);
            AudioManager::LoadBank("Fx", PackageGroup::Base);
            loaded.store(true);
        });
        while (!loaded.load())
        {
            AudioManager::StaticUpdate(0.016f);
            std::this_thread::yield();
        }
        ASSERT_TRUE(LoadTaskScheduler.Wait(job));

        for (int step = 0; step < 4 && !AudioManager::IsReady(); ++step)
            AudioManager::StaticUpdate(0.016f);
        EXPECT_TRUE(AudioManager::IsReady());
        EXPECT_EQ(AudioManager::mLoadedBanks.size(), 3u);
        EXPECT_EQ(AudioManager::GetMixingChannelId(), 1);
        EXPECT_EQ(SoundCue(nullptr, HashGuid::Intern("/Fx/Beep")).Play(), 2);
        AudioManager::StaticUpdate(0.016f);
    }
    PlatformService::CleanUp();
}

// Seen by the layer's update, which the manager's per-step update calls after its state check.
std::atomic<bool> sInsideSuspension{false};
std::atomic<uint32_t> sLayerUpdates{0};
std::atomic<uint32_t> sLayerUpdatesInsideSuspension{0};

Result CountLayerUpdate(Studio::System, uint32_t, void*)
{
    ++sLayerUpdates;
    if (sInsideSuspension.load())
        ++sLayerUpdatesInsideSuspension;
    return kOk;
}

// The world's post-load task suspends the updates on the loading thread, creates the map's things
// and resumes them, while the main thread steps: a step in progress ends before the suspension
// returns, none starts until it is lifted, and no step finds the state changed under it.
TEST(AudioManagerConcurrencyTest, ASuspensionWaitsForTheStepInProgressAndHoldsEveryStepBack)
{
    constexpr int kSuspensions = 1000;
    test::AudioSession audio;
    test::TempDir folder;
    UseWrittenBanks(folder);
    audio.Start();
    for (int step = 0; step < 4 && !AudioManager::IsReady(); ++step)
        AudioManager::StaticUpdate(0.0f);
    ASSERT_TRUE(AudioManager::IsReady());
    ASSERT_EQ(AudioManager::mFmodStudioSystemPtr.setCallback(&CountLayerUpdate, kStudioCallbackPreUpdate), kOk);
    sLayerUpdates = 0;
    sLayerUpdatesInsideSuspension = 0;
    test::AssertRecorder asserts;

    std::atomic<bool> finished{false};
    std::thread loader([&finished] {
        for (int i = 0; i < kSuspensions; ++i)
        {
            AudioManager::SetUpdatesSuspended(true);
            sInsideSuspension = true;
            std::this_thread::yield();
            sInsideSuspension = false;
            AudioManager::SetUpdatesSuspended(false);
        }
        finished = true;
    });
    while (!finished.load())
        AudioManager::StaticUpdate(0.0f);
    loader.join();
    AudioManager::StaticUpdate(0.0f);

    EXPECT_EQ(sLayerUpdatesInsideSuspension.load(), 0u);
    EXPECT_EQ(asserts.Count(), 0u) << (asserts.Count() != 0 ? asserts.Records().front().mExpression : "");
    EXPECT_GT(sLayerUpdates.load(), 0u) << "the step after the last suspension ran";
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Ready) << "every resumption restored the state it found";
}

}  // namespace
}  // namespace vel
