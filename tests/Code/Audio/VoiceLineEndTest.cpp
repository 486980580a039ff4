/*
 * Plays voice lines through the audio manager and checks which waiting scripts are told that a
 * line has ended. The script state replaces the waiter function with one that appends each name to
 * a list, and the tests step the audio and then read that list back as one string. The list is not
 * cleared within a test, so later expectations include earlier names.
 */
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Script/ScriptManager.h"

#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

using test::AudioSession;

constexpr const char* kVoiceWaitRoomLogic = R"(
woken = {}
function notifyExistingWaiters( name, all ) woken[#woken + 1] = name end
)";

// The manager on the fixture banks beside a script state whose waiters record what wakes them.
class VoiceLineEndTest : public ::testing::Test
{
protected:
    // The flag is static and one test leaves it at 1, which would silence the wake-ups of whatever
    // test runs next.
    ~VoiceLineEndTest() override { ScriptManager::sLoadInProgress = 0; }

    // Steps until no channel is left (bounded).
    void RunToEnd()
    {
        // At 0.05 s a step, 40 steps allow two seconds, so a channel that never ends fails an
        // expectation instead of hanging the run.
        for (int step = 0; step < 40 && AudioManager::GetChannelCount() > 0; ++step)
            mAudio.Step(0.05f);
    }

    // Joining with spaces makes one comparison cover the names, their order and any repeats.
    std::string Woken() const { return mHost.Text("table.concat( woken, ' ' )"); }

    AudioSession mAudio;
    test::ScriptTestHost mHost{kVoiceWaitRoomLogic};
};

TEST_F(VoiceLineEndTest, AFinishedVoiceLineWakesTheScriptsWaitingOnItOutsideLoads)
{
    mAudio.StartReady();
    ASSERT_NE(AudioSession::Cue("/VO/Tessaly_0001").Play(), 0);
    ASSERT_NE(AudioSession::Cue("/SFX/Door/Open").Play(), 0);
    mAudio.Step(0.05f);
    EXPECT_EQ(Woken(), "") << "nothing wakes while the line plays";
    RunToEnd();
    EXPECT_EQ(Woken(), "/VO/Tessaly_0001") << "a sound that is no voice line wakes nobody";

    ScriptManager::sLoadInProgress = 1;
    ASSERT_NE(AudioSession::Cue("/VO/Storyteller_0001").Play(), 0);
    RunToEnd();
    EXPECT_EQ(Woken(), "/VO/Tessaly_0001") << "nothing wakes while a load runs";
}

TEST_F(VoiceLineEndTest, TwoLinesOfOneStreamedBankStartedInOneStepPlayTheLaterLineAlone)
{
    // One byte under the threshold makes the manager choose streaming. The figure is set ahead of
    // StartReady, and the assertion after it confirms the choice.
    AudioManager::SetPhysicalMemory(AudioSession::kVoiceInMemoryBytes - 1);
    mAudio.StartReady();
    ASSERT_TRUE(AudioManager::mStreamVoiceOver);
    AudioManager::LoadVoiceBank("Narrator", PackageGroup::Map);
    const int32_t first = AudioSession::Cue("/VO/Narrator_0001").Play();
    const int32_t second = AudioSession::Cue("/VO/Narrator_0002").Play();
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    // A step of no length processes the starts without playing any of either line, so the records
    // can be checked before time moves.
    mAudio.Step(0.0f);
    EXPECT_TRUE(AudioManager::mVOUserData.empty()) << "both instances consumed their records";
    mAudio.Step(0.05f);
    EXPECT_EQ(AudioManager::FindChannel(first), nullptr) << "the later line stopped the earlier at once";
    ASSERT_NE(AudioManager::FindChannel(second), nullptr);
    RunToEnd();
    EXPECT_EQ(Woken(), "/VO/Narrator_0001 /VO/Narrator_0002") << "each line's waiters still wake";
}

}  // namespace
}  // namespace vel
