// The device output's callback renders on SDL's audio thread (the "dummy" driver, so no sound card
// is needed) while the main thread updates, starts, stops and releases instances: the callback
// reads only the ring of mixed frames, never the layer's objects.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include "Support/ScopedEnv.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

namespace vel::test::audio
{
namespace
{
TEST(OutputDeviceConcurrency, TheDeviceRendersWhileTheMainThreadDrivesInstances)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempDir folder;
    BankContent content = Bank("Busy");
    content.mBuses = {Bus("bus:/", nullptr)};
    content.mSamples = {Tone("Tone", 440, 40, 0.2)};
    BankEvent event = Event("event:/Busy");
    event.mIs3D = true;
    event.mInstruments = {SampleInstrument(0)};
    BankEvent longEvent = Event("event:/Long");
    longEvent.mLengthMs = 1000;
    longEvent.mInstruments = {SampleInstrument(0, 0, 1000, true)};
    content.mEvents = {event, longEvent};
    std::string path = folder.File("Busy.bank");
    WriteBytes(path, WriteBankFile(content));

    SetDefaultOutput(Output::Auto);
    Studio::System studio;
    System core;
    ASSERT_EQ(Studio::System::create(&studio), kOk);
    ASSERT_EQ(studio.getCoreSystem(&core), kOk);
    ASSERT_EQ(studio.initialize(64, kStudioInitDeferredCallbacks, kInitVol0BecomesVirtual), kOk);
    Output output = Output::Null;
    ASSERT_EQ(core.getOutput(&output), kOk);
    ASSERT_EQ(output, Output::Auto);
    Studio::Bank bank;
    ASSERT_EQ(studio.loadBankFile(path.c_str(), 0, &bank), kOk);
    ASSERT_EQ(bank.loadSampleData(), kOk);
    Studio::EventDescription description;
    ASSERT_EQ(studio.getEvent(IdText("event:/Busy").c_str(), &description), kOk);

    // Keeps a few instances going and moves them about for 50 updates, then starts a long one and
    // updates until the device has played a tenth of a second of it.
    std::vector<Studio::EventInstance> live;
    for (int round = 0; round < 50; ++round)
    {
        Studio::EventInstance instance;
        ASSERT_EQ(description.createInstance(&instance), kOk);
        Attributes3D where;
        where.mPosition = Vector{float(round % 7) - 3.0f, 0.0f, 2.0f};
        ASSERT_EQ(instance.set3DAttributes(&where), kOk);
        ASSERT_EQ(instance.start(), kOk);
        live.push_back(instance);
        if (live.size() > 4)
        {
            ASSERT_EQ(live.front().stop(round % 2 == 0 ? StopMode::Immediate : StopMode::AllowFadeOut), kOk);
            ASSERT_EQ(live.front().release(), kOk);
            live.erase(live.begin());
        }
        ASSERT_EQ(studio.update(), kOk);
    }
    Studio::EventDescription longDescription;
    Studio::EventInstance last;
    ASSERT_EQ(studio.getEvent(IdText("event:/Long").c_str(), &longDescription), kOk);
    ASSERT_EQ(longDescription.createInstance(&last), kOk);
    ASSERT_EQ(last.start(), kOk);
    bool lastPlayed = WaitFor([&] {
        EXPECT_EQ(studio.update(), kOk);
        int32_t position = 0;
        return last.getTimelinePosition(&position) == kOk && position >= 100;
    });
    EXPECT_TRUE(lastPlayed);
    EXPECT_EQ(studio.release(), kOk);
    SetDefaultOutput(Output::Null);
}

}  // namespace
}  // namespace vel::test::audio
