// Speech components on the fixture banks: a thing's voice in a headless world (with its speech
// system, which the audio update steps) and the player speech.
#include "Code/Audio/SpeechComponent.h"

#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/Screens/HudTestSupport.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Code/Things/Systems/SpeechSystem.h"
#include "Code/Things/ThingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Built before main runs, so making a cue must not need a started session. The differing lengths
// let the tests tell which line is still playing.
const SoundCue kShortLine = test::AudioSession::Cue("/VO/Tessaly_0001");      // 300 ms
const SoundCue kLongLine = test::AudioSession::Cue("/VO/Storyteller_0001");   // 400 ms
const SoundCue kOtherLine = test::AudioSession::Cue("/VO/Storyteller_0002");  // 350 ms
constexpr Color kWhite = Color(0xFFFFFFFFu);
constexpr int32_t kSpeakerId = 7;

// Sets up a speaker known to the world and to the speech system, with a component that is counted
// by use: one for the owner and one for each line being played.
class SpeechComponentTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        // In place before audio starts, because the audio update steps this system.
        mWorld->mThingSystems[ThingSystemType::Speech] = std::make_unique<SpeechSystem>();
        mAudio.StartReady();
        // Turns on the placeholder text that SubtitleShownFor looks for.
        ConfigOptions::ShowMissingSubtitles = true;
        MakeLive(mSpeaker, kSpeakerId);
        mSpeaker.SetLocation(Vector2(400.0f, 300.0f));
        mWorld->mThings[kSpeakerId] = &mSpeaker;
        mSpeech = SpeechComponent::Create(&mSpeaker);
        mSpeaker.mSpeech = mSpeech;
        System().Add(&mSpeaker);
    }

    void TearDown() override
    {
        // Lines give back their use of the component when they end, so they are played out before
        // the owner lets go.
        RunToEnd();
        // A test that released the component itself has set this to null, which keeps it from
        // being released twice.
        if (SpeechComponent* speech = mSpeaker.mSpeech)
        {
            mSpeaker.mSpeech = nullptr;
            // Giving up the use and deleting are two steps: Release deletes only a component that
            // is out of use and not speaking.
            speech->DecrementUseCount();
            speech->Release();
        }
        // Holds a pointer to the fixture's own thing, so it is emptied before the world is torn
        // down.
        mWorld->mThings.clear();
        mAudio.Stop();
        // The player's speech is shared by all tests and never released here. Its state is put
        // back by hand, with the use count at 1 even if a line never reported its end.
        SpeechComponent& player = *SpeechComponent::sPlayerSpeech;
        player.Reset();
        player.mCooldown = 0.0f;
        player.mSpeaking = false;
        player.mUseCount = 1;
        ConfigOptions::ShowMissingSubtitles = false;
        ThingFixture::TearDown();
    }

    // The cast relies on SetUp having put a SpeechSystem in this slot.
    SpeechSystem& System() { return *static_cast<SpeechSystem*>(mWorld->GetSystem(ThingSystemType::Speech)); }

    // Steps of 50 ms until only the mixing control plays (bounded).
    void RunToEnd()
    {
        // At most 60 steps, or 3 s, which is ample for lines of up to 400 ms.
        for (int step = 0; step < 60 && AudioManager::GetChannelCount() > 1; ++step)
            mAudio.Step(0.05f);
    }

    static const char* PlayingCue(int32_t id)
    {
        const AudioChannel* channel = AudioManager::FindChannel(id);
        return channel != nullptr ? channel->mCue.mName.c_str() : "";
    }

    // A subtitle line shows the cue's placeholder text.
    bool SubtitleShownFor(const char* cue) const
    {
        const std::string text = std::string("Missing subtitle for: ") + cue;
        // Either of the two subtitle lines may carry the text.
        return mHud.Text('A').GetText() == text || mHud.Text('B').GetText() == text;
    }

    test::HudScope mHud;
    test::AudioSession mAudio;
    Thing mSpeaker;
    SpeechComponent* mSpeech = nullptr;
};

TEST_F(SpeechComponentTest, AQueuedLineWaitsForTheCurrentOneAndIsSpokenWithSubtitles)
{
    const int32_t first = mSpeech->PlayQueued(kLongLine, true, kSpeakerId, kWhite, "");
    ASSERT_NE(first, 0);
    EXPECT_EQ(mSpeech->mUseCount, 2) << "the owner and the line";
    EXPECT_TRUE(mSpeech->mSpeaking);
    EXPECT_TRUE(AudioManager::FindChannel(first)->mIs3D) << "spoken on the thing";
    // 0 means that the line has no channel yet, not that it is lost: it waits in mQueue. Its
    // subtitle is switched off here, which the check further down shows has no effect on a queued
    // line.
    EXPECT_EQ(mSpeech->PlayQueued(kShortLine, false, kSpeakerId, kWhite, ""), 0);
    ASSERT_EQ(mSpeech->mQueue.size(), 1u);

    // The step that releases the old channel also starts the next line, so no further step is
    // needed before the checks.
    while (AudioManager::FindChannel(first) != nullptr)
        mAudio.Step(0.05f);
    EXPECT_TRUE(mSpeech->mQueue.empty());
    EXPECT_STREQ(PlayingCue(mSpeech->mCurrentChannelId), "/VO/Tessaly_0001");
    EXPECT_TRUE(SubtitleShownFor("/VO/Tessaly_0001")) << "a queued line always shows its subtitle";
    RunToEnd();
    EXPECT_EQ(mSpeech->mUseCount, 1);
    EXPECT_FALSE(mSpeech->mSpeaking);
    EXPECT_EQ(mSpeech->mCurrentChannelId, 0);
}

TEST_F(SpeechComponentTest, WhilePausedALineQueuesAndResumeStartsIt)
{
    mSpeech->Pause();
    EXPECT_EQ(mSpeech->PlayQueued(kShortLine, true, kSpeakerId, kWhite, ""), 0);
    EXPECT_EQ(mSpeech->PlayInterrupting(kLongLine, kSpeakerId, kWhite, true, ""), 0) << "refused while paused";
    // Only the queued line is kept; the interrupting one is neither played nor stored.
    EXPECT_EQ(mSpeech->mQueue.size(), 1u);
    mSpeech->Resume();
    EXPECT_STREQ(PlayingCue(mSpeech->mCurrentChannelId), "/VO/Tessaly_0001");
    EXPECT_TRUE(mSpeech->mQueue.empty());
}

TEST_F(SpeechComponentTest, AnIdleOnlyLineIsDroppedWhileTheSpeakerIsBusy)
{
    struct Case
    {
        const char* mName;
        void (*mMakeBusy)(SpeechComponent&);
    };
    // Each entry makes the speaker busy in one way alone; "queued" fills the queue with nothing
    // playing. The last needs care: comparisons with NaN are false, so a plain test for a cooldown
    // above zero would take the speaker for idle.
    const Case cases[] = {
        {"playing", [](SpeechComponent& s) { s.PlayQueued(kLongLine, true, kSpeakerId, kWhite, ""); }},
        {"queued",
         [](SpeechComponent& s) {
             s.mQueue.push_back(QueuedSpeechLine{kLongLine, -1, kWhite, ""});
         }},
        {"paused", [](SpeechComponent& s) { s.Pause(); }},
        {"cooling down", [](SpeechComponent& s) { s.mCooldown = 0.1f; }},
        {"cooldown not a number", [](SpeechComponent& s) { s.mCooldown = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases)
    {
        // A new component without a thing for every case, so no state carries over to the next.
        SpeechComponent* speech = SpeechComponent::Create(nullptr);
        c.mMakeBusy(*speech);
        // Taken after the speaker was made busy, since one of the cases has a line waiting
        // already.
        const size_t queued = speech->mQueue.size();
        EXPECT_EQ(speech->PlayIfIdle(kShortLine, -1, true, {}, kWhite, ""), 0) << c.mName;
        EXPECT_EQ(speech->mQueue.size(), queued) << c.mName << ": the line is not kept";
        RunToEnd();
        // Drops what is still queued or paused before the owner's use is given back.
        speech->Reset();
        speech->DecrementUseCount();
        speech->Release();
    }
}

TEST_F(SpeechComponentTest, ThePlayerWaitsAQuarterSecondAfterALineAndAThingDoesNot)
{
    std::vector<std::string> finished;
    const FinishedCallbackList extra = {[&finished](const SoundCue& cue) { finished.push_back(cue.mName.c_str()); }};
    SpeechComponent& player = *SpeechComponent::sPlayerSpeech;
    ASSERT_NE(player.PlayIfIdle(kShortLine, -1, true, extra, kWhite, ""), 0);
    RunToEnd();
    EXPECT_EQ(finished, std::vector<std::string>{"/VO/Tessaly_0001"}) << "the caller's callbacks run after its own";
    // Still the full quarter second: the step that ended the line takes nothing off. Two steps of
    // 0.1 s then leave 0.05 s and the player refuses; the third uses it up.
    EXPECT_FLOAT_EQ(player.mCooldown, SpeechComponent::kPlayerCooldownSeconds);
    mAudio.Step(0.1f);
    mAudio.Step(0.1f);
    EXPECT_EQ(player.PlayIfIdle(kShortLine, -1, true, {}, kWhite, ""), 0) << "0.2 s passed";
    mAudio.Step(0.1f);
    EXPECT_NE(player.PlayIfIdle(kShortLine, -1, true, {}, kWhite, ""), 0);

    ASSERT_NE(mSpeech->PlayIfIdle(kShortLine, kSpeakerId, true, {}, kWhite, ""), 0);
    RunToEnd();
    EXPECT_NE(mSpeech->PlayIfIdle(kShortLine, kSpeakerId, true, {}, kWhite, ""), 0) << "no gap for a thing";
}

TEST_F(SpeechComponentTest, AnInterruptingLineReplacesTheCurrentOneAndKeepsItsIdWhenTheOldOneEnds)
{
    const int32_t old = mSpeech->PlayQueued(kLongLine, true, kSpeakerId, kWhite, "");
    // Waits behind the first line, to show that an interruption empties the queue as well.
    mSpeech->PlayQueued(kOtherLine, true, kSpeakerId, kWhite, "");
    const int32_t newer = mSpeech->PlayInterrupting(kShortLine, kSpeakerId, kWhite, true, "");
    ASSERT_NE(newer, 0);
    EXPECT_TRUE(mSpeech->mQueue.empty());
    EXPECT_EQ(mSpeech->mCurrentChannelId, newer);
    // The replaced line ends after the new one has started, so its end arrives late and must not
    // clear an id that is no longer its own.
    while (AudioManager::FindChannel(old) != nullptr)
        mAudio.Step(0.05f);
    EXPECT_EQ(mSpeech->mCurrentChannelId, newer) << "the old line's end leaves the newer line current";
    EXPECT_NE(AudioManager::FindChannel(newer), nullptr);
}

TEST_F(SpeechComponentTest, AnInterruptingLineWithoutSubtitlesHidesTheLyricsEvenWhilePaused)
{
    // Only line A carries a lyric, so only A may be hidden.
    SubtitleDisplay::sLyricAActive = true;
    mSpeech->Pause();
    // The line is refused because of the pause, but the lyrics are dealt with before that.
    EXPECT_EQ(mSpeech->PlayInterrupting(kShortLine, kSpeakerId, kWhite, false, ""), 0);
    EXPECT_TRUE(mHud.IsHiding('A')) << "the lyric line hides";
    EXPECT_FALSE(mHud.IsHiding('B'));
    EXPECT_EQ(mHud.Text('A').GetText(), "") << "and no subtitle shows";
}

TEST_F(SpeechComponentTest, FadingOutTheCurrentLineLetsTheQueueGoOn)
{
    const int32_t first = mSpeech->PlayQueued(kLongLine, true, kSpeakerId, kWhite, "");
    mSpeech->PlayQueued(kShortLine, true, kSpeakerId, kWhite, "");
    mSpeech->FadeOut(0.1f);
    // Three steps make 0.15 s, so the line cannot have ended by itself.
    mAudio.Step(0.05f);
    mAudio.Step(0.05f);
    mAudio.Step(0.05f);
    EXPECT_EQ(AudioManager::FindChannel(first), nullptr) << "gone well before its 400 ms";
    EXPECT_STREQ(PlayingCue(mSpeech->mCurrentChannelId), "/VO/Tessaly_0001");
}

TEST_F(SpeechComponentTest, ASpeakerDroppedByItsOwnerLivesUntilItsLineEnds)
{
    ASSERT_NE(mSpeech->PlayQueued(kShortLine, true, kSpeakerId, kWhite, ""), 0);
    // Keeps TearDown from releasing the component a second time.
    mSpeaker.mSpeech = nullptr;
    System().Remove(&mSpeaker);
    // From 2 to 1: what is left belongs to the playing line, so the release below deletes nothing
    // yet.
    EXPECT_EQ(mSpeech->DecrementUseCount(), 1);
    mSpeech->Release();
    EXPECT_TRUE(mSpeech->mSpeaking) << "still there, still speaking";
    RunToEnd();  // the line's end deletes the component; the leak checker sees it gone
    // The component no longer exists here, so mSpeech must not be used any more.
    EXPECT_EQ(AudioManager::GetChannelCount(), 1);
}

TEST_F(SpeechComponentTest, ReleaseKeepsAComponentThatSpeaksWithoutReferences)
{
    SpeechComponent* speech = SpeechComponent::Create(nullptr);
    // Speaking without any use left is set by hand, to check that each condition alone holds back
    // the delete.
    speech->mUseCount = 0;
    speech->mSpeaking = true;
    speech->Release();
    // Reads the component after Release, which is valid only because it was kept.
    EXPECT_EQ(speech->mUseCount, 0);
    speech->mSpeaking = false;
    // With both conditions met this call deletes it; without it the component would leak.
    speech->Release();
}

TEST_F(SpeechComponentTest, TheAudioResetForgetsTheLinesAndTheirEndsGiveTheReferencesBack)
{
    mSpeech->PlayQueued(kLongLine, true, kSpeakerId, kWhite, "");
    mSpeech->PlayQueued(kShortLine, true, kSpeakerId, kWhite, "");
    mSpeech->Pause();
    // The player has no thing, so its line carries the speaker id -1.
    SpeechComponent::sPlayerSpeech->PlayQueued(kOtherLine, true, -1, kWhite, "");
    // Clears queues, current ids and the pause at once, but leaves the use counts to the callbacks
    // of the stopped lines.
    AudioManager::ResetAll();
    EXPECT_TRUE(mSpeech->mQueue.empty());
    EXPECT_TRUE(mSpeech->mPlayingCues.empty());
    EXPECT_EQ(mSpeech->mCurrentChannelId, 0);
    EXPECT_FALSE(mSpeech->mPaused);
    EXPECT_EQ(mSpeech->mUseCount, 2) << "the stopped line's end is still to come";
    EXPECT_TRUE(SpeechComponent::sPlayerSpeech->mPlayingCues.empty());
    // No time has to pass: the update alone delivers the ends of the stopped lines.
    mAudio.Step(0.0f);
    EXPECT_EQ(mSpeech->mUseCount, 1);
    EXPECT_FALSE(mSpeech->mSpeaking);
}

TEST_F(SpeechComponentTest, TheAudioCleanUpLeavesEveryComponentToItsOwnersRelease)
{
    mSpeech->PlayQueued(kLongLine, true, kSpeakerId, kWhite, "");
    SpeechComponent::sPlayerSpeech->PlayQueued(kOtherLine, true, -1, kWhite, "");
    SpeechComponent::sPlayerSpeech->PlayQueued(kShortLine, true, -1, kWhite, "");
    mAudio.Stop();
    // No callbacks come after the clean-up, so it takes the count to 0 itself, the owner's use
    // included.
    EXPECT_EQ(mSpeech->mUseCount, 0);
    EXPECT_FALSE(mSpeech->mSpeaking);
    EXPECT_TRUE(System().GetThings().empty());
    EXPECT_TRUE(SpeechComponent::sPlayerSpeech->mQueue.empty());
    EXPECT_TRUE(SpeechComponent::sPlayerSpeech->mPlayingCues.empty());
    // The owner's release now deletes it although its line never reported its end.
    mSpeaker.mSpeech = nullptr;
    // The count is already 0 at this call, and the release after it must still delete the
    // component.
    mSpeech->DecrementUseCount();
    mSpeech->Release();
}

}  // namespace
}  // namespace vel
