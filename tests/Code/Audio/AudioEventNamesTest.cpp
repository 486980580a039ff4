/*
 * Checks how event names get from the GUIDs.txt list into the manager's static name map, and which
 * texts then count as sound names. The first test loads a small handwritten list with no audio
 * session running. The later ones start a session on the fixture banks and only query it.
 */
#include "Code/Audio/AudioManagerTestSupport.h"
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

TEST(AudioEventNamesTest, EventLinesAreStoredEvenWhenTheirGuidDoesNotParse)
{
    test::TempDir folder;
    // This file only makes the Desktop folder exist. GUIDs.txt lies one level above the audio
    // directory, which is where the load finds it.
    folder.Write("Desktop/keep", "");
    folder.Write("GUIDs.txt", "{a531b196-bb6e-4cd0-b5b3-420e81b5af19} bus:/Game\n"
                              "{498a32c1-dcf8-c74e-c50f-bf9eca52a94e} event:/SFX/Door/Open\n"
                              "event:/Music/Theme\n");
    // The directories are static and outlive the test, so both are put back right after the load.
    const std::string saved = FileSystem::GetResourceDirectory(kResourceTemp);
    FileSystem::SetResourceDirectory(kResourceTemp, folder.File("Desktop"));
    const uint32_t savedDirectory = AudioManager::mAudioDirectory;
    AudioManager::mAudioDirectory = kResourceTemp;
    test::AssertRecorder asserts;
    AudioManager::LoadEventNames();
    AudioManager::mAudioDirectory = savedDirectory;
    FileSystem::SetResourceDirectory(kResourceTemp, saved);

    EXPECT_EQ(AudioManager::mEventNames.size(), 2u) << "the bus line is ignored";
    EXPECT_EQ(AudioManager::mEventNames.at("/SFX/Door/Open").mData1, 0x498a32c1u);
    EXPECT_EQ(AudioManager::mEventNames.count("/Music/Theme"), 1u);
    EXPECT_EQ(asserts.Count(), 1u) << "the line with \"event:\" first has no GUID text";
    // The map is static too, and names left in it would show up in later tests.
    AudioManager::mEventNames.clear();
}

class AudioSoundNameTest : public ::testing::Test
{
protected:
    AudioSoundNameTest() { mAudio.Start(); }
    test::AudioSession mAudio;
};

TEST_F(AudioSoundNameTest, NamesAreEventPathsWithoutThePrefixOrGuidTexts)
{
    EXPECT_TRUE(AudioManager::IsValidSoundName("/Music/Theme"));
    EXPECT_FALSE(AudioManager::IsValidSoundName("event:/Music/Theme")) << "the prefix would be doubled";
    EXPECT_TRUE(AudioManager::IsValidSoundName("{d6a72fb3-0197-b29e-348a-8299c5016826}"));
    EXPECT_FALSE(AudioManager::IsValidSoundName(nullptr));
    // 12 + 120 = 132 characters that begin with a real event path, so matching only the start
    // would accept it.
    const std::string longName = "/Music/Theme" + std::string(120, '/');
    EXPECT_FALSE(AudioManager::IsValidSoundName(longName.c_str())) << "a name cut to fit is not valid";
    test::AssertRecorder asserts;
    EXPECT_FALSE(AudioManager::IsValidSoundName("{not-a-guid}"));
    EXPECT_EQ(asserts.Count(), 1u);
}

TEST_F(AudioSoundNameTest, CueNamesListTheEventsAndTheLoadedVoiceLines)
{
    const std::vector<std::string> names = AudioManager::GetAllCueNames();
    const auto has = [&names](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_TRUE(has("/Music/Theme"));
    EXPECT_TRUE(has("/VO/TessalyField_01342"));
    EXPECT_FALSE(has("/VO/Narrator_0001")) << "its bank is not loaded";
}

}  // namespace
}  // namespace vel
