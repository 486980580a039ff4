// The offline mixer: a tone keeps its frequency and amplitude, pitch and rates scale it, the
// volumes of instruments, stems, instances, events and bus chains multiply, bus effects act on the
// buses of playing events, and the speaker modes lay the channels out.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace vel::test::audio
{
namespace
{
constexpr double kTolerance = 1e-4;

class MixerFixture : public testing::Test
{
protected:
    // A bank whose events play `sample` from 0 for `lengthMs`, looping, on `bus`.
    BankContent LoopingBank(const BankSample& sample, uint32_t lengthMs = 2000)
    {
        BankContent bank = Bank("Mixer");
        bank.mBuses = {Bus("bus:/", nullptr), Bus("bus:/Music", "bus:/", 0.5f), Bus("bus:/Music/Stems", "bus:/Music")};
        bank.mSamples = {sample};
        BankEvent plain = Event("event:/Plain");
        plain.mLengthMs = lengthMs;
        plain.mInstruments = {SampleInstrument(0, 0, lengthMs, true)};
        BankEvent stems = Event("event:/Stems", "bus:/Music/Stems");
        stems.mLengthMs = lengthMs;
        stems.mVolume = 0.5f;
        stems.mParameters = {BankParameter{"Vocals", 0.0f, 1.0f, 1.0f, 0.0f}};
        BankInstrument vocal = SampleInstrument(0, 0, lengthMs, true);
        vocal.mVolume = 0.5f;
        vocal.mVolumeParameter = 0;
        stems.mInstruments = {vocal};
        BankEvent control = Event("event:/Control");
        control.mLengthMs = 100;
        control.mHasLoop = true;
        control.mLoopEndMs = 100;
        control.mParameters = {BankParameter{"Quiet", 0.0f, 1.0f, 0.0f, 0.0f},
                               BankParameter{"Fast", 0.0f, 1.0f, 0.0f, 0.0f},
                               BankParameter{"Muffle", 0.0f, 1.0f, 0.0f, 0.0f}};
        control.mBusEffects = {
            BankBusEffect{0, DeriveGuid("bus:/Music"), BusProperty::Volume, 1.0f, 0.25f},
            BankBusEffect{1, DeriveGuid("bus:/"), BusProperty::Pitch, 1.0f, 2.0f},
            BankBusEffect{2, DeriveGuid("bus:/Music"), BusProperty::LowPassCutoff, 20000.0f, 200.0f}};
        bank.mEvents = {plain, stems, control};
        return bank;
    }

    Studio::EventInstance PlayFrom(const BankSample& sample, const char* path)
    {
        mSystem.Load(LoopingBank(sample), "Mixer.bank");
        Studio::EventInstance instance = mSystem.Start(IdText(path).c_str());
        mSystem.Update();
        return instance;
    }

    ManualSystem mSystem;
};

TEST_F(MixerFixture, AToneKeepsItsFrequencyAndAmplitude)
{
    PlayFrom(Tone("Tone", 1000, 1000, 0.5), "event:/Plain");
    std::vector<float> stereo = mSystem.Mix(500);
    std::vector<float> left = LeftChannel(stereo);
    EXPECT_NEAR(RisingZeroCrossings(left), 500, 1);
    EXPECT_NEAR(Rms(left), 0.5 / std::sqrt(2.0), 1e-3);
    for (size_t i = 0; i < stereo.size(); i += 2)
        ASSERT_EQ(stereo[i], stereo[i + 1]);
}

TEST_F(MixerFixture, ASampleOfAnotherRateKeepsItsFrequency)
{
    PlayFrom(Tone("Tone", 1000, 1000, 0.5, 1, 22050), "event:/Plain");
    std::vector<float> left = LeftChannel(mSystem.Mix(500));
    EXPECT_NEAR(RisingZeroCrossings(left), 500, 1);
    EXPECT_NEAR(Rms(left), 0.5 / std::sqrt(2.0), 5e-3);
}

TEST_F(MixerFixture, PitchTwoHalvesThePeriod)
{
    Studio::EventInstance instance = PlayFrom(Tone("Tone", 1000, 1000, 0.5), "event:/Plain");
    ASSERT_EQ(instance.setPitch(2.0f), kOk);
    std::vector<float> left = LeftChannel(mSystem.Mix(250));
    EXPECT_NEAR(RisingZeroCrossings(left), 500, 1);
    EXPECT_NEAR(Rms(left), 0.5 / std::sqrt(2.0), 1e-3);
}

TEST_F(MixerFixture, InstrumentStemInstanceEventAndBusVolumesMultiply)
{
    Studio::EventInstance instance = PlayFrom(Level("Level", 16384, 100), "event:/Stems");
    // 0.5 of the level, by the instrument, the event and the bank's volume of bus:/Music.
    EXPECT_NEAR(Rms(mSystem.Mix(10)), 0.5 * 0.5 * 0.5 * 0.5, kTolerance);

    ASSERT_EQ(instance.setParameterByName("Vocals", 0.5f), kOk);
    ASSERT_EQ(instance.setVolume(0.5f), kOk);
    Studio::Bus music;
    ASSERT_EQ(mSystem.mStudio.getBus(IdText("bus:/Music").c_str(), &music), kOk);
    ASSERT_EQ(music.setVolume(0.5f), kOk);
    EXPECT_NEAR(Rms(mSystem.Mix(10)), 0.5 * 0.5 * 0.5 * 0.5 * 0.5 * 0.5 * 0.5, kTolerance);

    float volume = 0.0f;
    float finalVolume = 0.0f;
    EXPECT_EQ(instance.getVolume(&volume, &finalVolume), kOk);
    EXPECT_EQ(volume, 0.5f);
    EXPECT_FLOAT_EQ(finalVolume, 0.5f * 0.5f * 0.25f);
    EXPECT_EQ(music.getVolume(&volume, &finalVolume), kOk);
    EXPECT_EQ(volume, 0.5f);
    EXPECT_FLOAT_EQ(finalVolume, 0.25f);
    EXPECT_EQ(music.setVolume(-1.0f), kErrInvalidParam);
    EXPECT_EQ(instance.setVolume(NAN), kErrInvalidParam);
}

TEST_F(MixerFixture, BusEffectsFollowTheParametersOfAPlayingEvent)
{
    Studio::EventInstance music = PlayFrom(Tone("Tone", 4000, 1000, 0.5), "event:/Stems");
    Studio::EventInstance control = mSystem.Start(IdText("event:/Control").c_str());
    mSystem.Update();
    double plain = Rms(LeftChannel(mSystem.Mix(100)));

    ASSERT_EQ(control.setParameterByName("Quiet", 1.0f), kOk);
    EXPECT_NEAR(Rms(LeftChannel(mSystem.Mix(100))), plain * 0.25, 2e-3);
    ASSERT_EQ(control.setParameterByName("Quiet", 0.0f), kOk);

    ASSERT_EQ(control.setParameterByName("Fast", 1.0f), kOk);
    mSystem.Mix(10);
    EXPECT_NEAR(RisingZeroCrossings(LeftChannel(mSystem.Mix(100))), 800, 2);
    float pitch = 0.0f;
    float finalPitch = 0.0f;
    EXPECT_EQ(music.getPitch(&pitch, &finalPitch), kOk);
    EXPECT_EQ(finalPitch, 2.0f);
    ASSERT_EQ(control.setParameterByName("Fast", 0.0f), kOk);

    ASSERT_EQ(control.setParameterByName("Muffle", 1.0f), kOk);
    mSystem.Mix(10);
    EXPECT_LT(Rms(LeftChannel(mSystem.Mix(100))), plain * 0.2);

    // A stopped event's effects go with it.
    ASSERT_EQ(control.stop(StopMode::Immediate), kOk);
    mSystem.Update();
    mSystem.Mix(10);
    EXPECT_NEAR(Rms(LeftChannel(mSystem.Mix(100))), plain, 2e-3);
}

TEST_F(MixerFixture, StereoSamplesKeepTheirChannels)
{
    BankSample sample = Level("Wide", 0, 100, 2);
    for (size_t i = 0; i < sample.mPcm.size(); i += 2)
    {
        sample.mPcm[i] = 8192;
        sample.mPcm[i + 1] = -16384;
    }
    PlayFrom(sample, "event:/Plain");
    std::vector<float> stereo = mSystem.Mix(10);
    for (size_t i = 0; i < stereo.size(); i += 2)
    {
        ASSERT_EQ(stereo[i], 0.25f);
        ASSERT_EQ(stereo[i + 1], -0.5f);
    }
}

TEST(Mixer, MonoOutputAveragesTheChannels)
{
    ManualSystem system(SpeakerMode::Mono);
    system.SetChannels(1);
    BankContent bank = Bank("Mono");
    bank.mBuses = {Bus("bus:/", nullptr)};
    BankSample sample = Level("Wide", 0, 100, 2);
    for (size_t i = 0; i < sample.mPcm.size(); i += 2)
    {
        sample.mPcm[i] = 8192;
        sample.mPcm[i + 1] = 16384;
    }
    bank.mSamples = {sample};
    BankEvent event = Event("event:/Wide");
    event.mLengthMs = 100;
    event.mInstruments = {SampleInstrument(0, 0, 100)};
    bank.mEvents = {event};
    system.Load(bank, "Mono.bank");
    system.Start(IdText("event:/Wide").c_str());
    system.Update();
    std::vector<float> mono = system.Mix(10);
    ASSERT_EQ(mono.size(), 480u);
    for (float value : mono)
        ASSERT_EQ(value, 0.375f);
    int32_t channels = 0;
    EXPECT_EQ(system.mCore.getDriverInfo(0, nullptr, 0, nullptr, nullptr, nullptr, &channels), kOk);
    EXPECT_EQ(channels, 1);
}

}  // namespace
}  // namespace vel::test::audio
