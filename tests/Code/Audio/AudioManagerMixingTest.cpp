// The mixing control and the audio categories on the fixture banks, and a start-up on banks that
// lack the mixing-control event.
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Platform/AudioEngine/AudioTestSupport.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

using namespace AudioEngine;

float BusVolume(const char* category)
{
    // The start value lies outside the range of the expected volumes, so a read that writes
    // nothing fails the comparison. A missing category makes at() throw.
    float volume = -1.0f;
    AudioManager::mCategories.at(category).mBus.getVolume(&volume, nullptr);
    return volume;
}

class AudioMixingTest : public ::testing::Test
{
protected:
    test::AudioSession mAudio;
};

TEST_F(AudioMixingTest, EveryCategoryLoadsAndItsBusFollowsItsOptionWithDialogueNeverSilent)
{
    // These are set before the start because start-up itself applies them: the table below is
    // checked without a call to ApplyVolumes. The five values differ, so a bus tied to the wrong
    // option shows up.
    ConfigOptions::MasterVolume = 0.9f;
    ConfigOptions::MusicVolume = 0.5f;
    ConfigOptions::DialogueVolume = 0.0f;
    ConfigOptions::FxVolume = 0.25f;
    ConfigOptions::AmbienceVolume = 0.75f;
    LogCapture log;
    mAudio.StartReady();
    EXPECT_TRUE(log.Contains("AudioManager categories loaded"));
    EXPECT_FALSE(log.Contains("Failed to load audio category"));
    ASSERT_EQ(AudioManager::mCategories.size(), 10u);
    // The option value 0.0 for dialogue reads back as 0.01 on the VO buses, which is the floor.
    // "Silent/Controller" reads 1.0, which none of the five options holds.
    const std::pair<const char*, float> expected[] = {
        {"/", 0.9f},          {"Game", 0.25f},        {"music", 0.5f},
        {"UI", 0.25f},        {"Game/ReverbSFX", 0.25f}, {"Ambience", 0.75f},
        {"VO", 0.01f},        {"Silent/Controller", 1.0f}, {"VO/AnnouncerVOreturn", 0.01f},
        {"VO/AltVO/NPCs/ORVANE GROUP", 0.01f}};
    for (const auto& [name, volume] : expected)
        EXPECT_FLOAT_EQ(BusVolume(name), volume) << name;

    ConfigOptions::DialogueVolume = 0.6f;
    // Buses that are already loaded take the changed option through this call. 0.6 lies above the
    // floor and arrives unchanged.
    AudioManager::ApplyVolumes();
    EXPECT_FLOAT_EQ(BusVolume("VO"), 0.6f);
}

TEST_F(AudioMixingTest, TheMixingControlIsTheFirstPersistentChannelWithItsStartParameters)
{
    mAudio.StartReady();
    ASSERT_NE(AudioManager::mMixingChannel, nullptr);
    EXPECT_EQ(AudioManager::mChannels.front(), AudioManager::mMixingChannel);
    EXPECT_EQ(AudioManager::GetMixingChannelId(), 1);
    EXPECT_TRUE(AudioManager::mMixingChannel->mPersistent);
    EXPECT_STREQ(AudioManager::mMixingChannel->mCue.mName.c_str(), "/Control/MixingControl");
    EXPECT_EQ(AudioManager::mMixingParameters.size(), 3u) << "Pause, Reverb and Chipmunk";
    for (const char* stem : {"Guitars", "Keys", "Vocals", "Drums", "Bass"})
        EXPECT_FLOAT_EQ(AudioManager::mMixingChannel->GetParameter(stem), 1.0f) << stem;
    // The output runs 2.5 seconds past the start, and looking the channel up by id must still give
    // the same object.
    mAudio.Step(2.5f);
    EXPECT_EQ(AudioManager::FindChannel(1), AudioManager::mMixingChannel) << "it never finishes";
}

TEST_F(AudioMixingTest, AParameterRemembersTheValueBeforeItsLatestChange)
{
    mAudio.StartReady();
    // The return value and the map entry both hold the value from before the call, not the current
    // one. Going 0.0, 0.5, 0.75, the calls return 0.0 and then 0.5, and the map ends at 0.5.
    EXPECT_FLOAT_EQ(AudioManager::SetMixingParameter("Reverb", 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(AudioManager::mMixingParameters.at("Reverb"), 0.0f);
    EXPECT_FLOAT_EQ(AudioManager::SetMixingParameter("Reverb", 0.75f), 0.5f);
    EXPECT_FLOAT_EQ(AudioManager::mMixingParameters.at("Reverb"), 0.5f) << "the value the first change set";

    // An unknown name costs one assertion, returns 0.0 and must not leave an entry behind in the
    // map.
    test::AssertRecorder asserts;
    EXPECT_FLOAT_EQ(AudioManager::SetMixingParameter("NoSuchParameter", 1.0f), 0.0f);
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(AudioManager::mMixingParameters.count("NoSuchParameter"), 0u);
}

TEST_F(AudioMixingTest, TheFullResetStartsTheMixingControlAgainAsTheFirstChannel)
{
    mAudio.StartReady();
    // Two changes are needed to leave 0.5 in the map, since one would leave 0.0, the same value
    // the reset is checked for below. "LowPass" is not among the start values, so a map of three
    // afterwards shows that it was emptied.
    AudioManager::SetMixingParameter("Reverb", 0.5f);
    AudioManager::SetMixingParameter("Reverb", 0.75f);
    AudioManager::SetMixingParameter("LowPass", 0.5f);
    test::AudioSession::Cue("/SFX/Engine/Loop").Play();
    AudioManager::ResetAll();
    ASSERT_EQ(AudioManager::mChannels.size(), 1u);
    EXPECT_EQ(AudioManager::mChannels.front(), AudioManager::mMixingChannel);
    // The first instance had id 1 and the engine loop id 2. A full reset keeps counting, unlike a
    // restart, which begins again at 1.
    EXPECT_EQ(AudioManager::GetMixingChannelId(), 3);
    // Emptied, then the three start values of the new instance.
    EXPECT_EQ(AudioManager::mMixingParameters.size(), 3u);
    EXPECT_FLOAT_EQ(AudioManager::mMixingParameters.at("Reverb"), 0.0f);
}

TEST_F(AudioMixingTest, WithoutTheMixingEventAudioIsDisabledThoughBanksLoaded)
{
    using namespace test::audio;
    const test::TempDir folder;
    BankContent master = Bank("MasterBank");
    // The master bus is the sole bus in this bank, so categories such as VO find nothing to attach
    // to.
    master.mBuses = {Bus("bus:/", nullptr)};
    master.mSamples = {Tone("Hum", 220, 100, 0.2)};
    BankEvent hum = Event("event:/Test/Hum");
    hum.mInstruments = {SampleInstrument(0)};
    master.mEvents = {hum};
    WriteBytes(folder.File("MasterBank.bank"), WriteBankFile(master));
    WriteBytes(folder.File("MasterBank.strings.bank"), WriteBankFile(StringsBank({&master})));
    // This replaces the fixture directory that the session set, so it has to come before Start.
    // The session restores the earlier directory when it ends.
    FileSystem::SetResourceDirectory(kResourceAudio, folder.Path());
    ConfigOptions::LoadAllAudio = true;

    LogCapture log;
    test::AssertRecorder asserts;
    // StartReady would fail here, since it asserts that the manager becomes ready.
    mAudio.Start();
    EXPECT_TRUE(log.Contains("Loading bank: MasterBank"));
    EXPECT_TRUE(log.Contains("Failed to load audio category VO"));
    EXPECT_TRUE(log.Contains("Get mixing event"));
    EXPECT_EQ(AudioManager::GetState(), AudioManagerState::Disabled);
    EXPECT_EQ(AudioManager::GetMixingChannelId(), 0);
}

}  // namespace
}  // namespace vel
