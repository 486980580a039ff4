// The audio manager starting up and loading banks on the loading scheduler, as at launch, while the
// main thread keeps stepping it. The banks are written here, so that the test needs no packed
// fixture.
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/PlatformService.h"
#include "Platform/AudioEngine/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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
    master.mSamples = {Tone("Hum", 220, 100, 0.2)};
    BankEvent hum = Event("event:/Test/Hum");
    hum.mInstruments = {SampleInstrument(0)};
    master.mEvents = {hum};

    BankContent fx = Bank("Fx");
    fx.mSamples = {Tone("Beep", 880, 50, 0.2)};
    BankEvent beep = Event("event:/Fx/Beep");
    beep.mInstruments = {SampleInstrument(0)};
    fx.mEvents = {beep};

    WriteBytes(folder.File("MasterBank.bank"), WriteBankFile(master));
    WriteBytes(folder.File("MasterBank.strings.bank"), WriteBankFile(StringsBank({&master, &fx})));
    WriteBytes(folder.File("Fx.bank"), WriteBankFile(fx));
}

TEST(AudioManagerConcurrencyTest, StartUpAndBankLoadsOnTheLoadingThreadWhileTheMainThreadSteps)
{
    PlatformService::Initialize();
    {
        test::AudioSession audio;
        test::TempDir folder;
        WriteStartupBanks(folder);
        FileSystem::SetResourceDirectory(kResourceAudio, folder.Path());
        // These banks have no voice-over events: no settings, so no actors.
        FileSystem::SetResourceDirectory(kResourceContent, folder.Path());
        // Unbounded allocation: no memory pool to reserve.
        ConfigOptions::LoadAllAudio = true;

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
        EXPECT_EQ(SoundCue(nullptr, HashGuid::Intern("/Fx/Beep")).Play(), 1);
        AudioManager::StaticUpdate(0.016f);
    }
    PlatformService::CleanUp();
}

}  // namespace
}  // namespace vel
