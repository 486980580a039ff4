/*
 * Checks how audio settings text becomes the global AudioData::Data record. Load reads a file over
 * whatever the record already holds, so several loads in one test build on each other unless the
 * test resets the record in between. After the actors are read, further actors are derived from
 * each of them. The fixture points the temporary resource directory at its own folder and puts it
 * back at the end.
 */
#include "Code/Audio/AudioData.h"

#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Reads settings files written into a temporary folder, starting from an empty record.
class AudioDataTest : public ::testing::Test
{
protected:
    AudioDataTest()
    {
        mSavedDirectory = FileSystem::GetResourceDirectory(kResourceTemp);
        FileSystem::SetResourceDirectory(kResourceTemp, mFolder.Path());
        AudioData::Data = AudioData();
    }
    // The record and the directory are global, so both are restored here. The temporary folder is
    // deleted only after this body, when nothing points at it any more.
    ~AudioDataTest() override
    {
        AudioData::Data = AudioData();
        FileSystem::SetResourceDirectory(kResourceTemp, mSavedDirectory);
    }

    // Rewrites the same file and loads it without clearing the record first, which is what lets
    // the tests check reloads.
    void Load(const std::string& text)
    {
        mFolder.Write("Game/Audio.sjson", text);
        AudioData::Load(kResourceTemp, "Game/Audio.sjson");
    }

    // Keeps the order of the list, since the tests check that derived actors come directly after
    // their source.
    static std::vector<std::string> ActorNames()
    {
        std::vector<std::string> names;
        for (const ActorData& actor : AudioData::Data.mActors)
            names.push_back(actor.mName);
        return names;
    }

    test::TempDir mFolder;
    std::string mSavedDirectory;
};

TEST_F(AudioDataTest, EachActorIsFollowedByItsFieldAndKeepsakeActors)
{
    // A single "Actor" object and an "Actors" list are both accepted, and the derived actors carry
    // the GUID of their source.
    Load("{ Actor = { Name = \"Default\" GUID = \"{1}\" } }");
    EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Default", "DefaultField", "DefaultKeepsake"}));
    for (const ActorData& actor : AudioData::Data.mActors)
        EXPECT_EQ(actor.mGuid, "{1}");

    AudioData::Data = AudioData();
    // Both a bare null and the string "null" read as empty text. The empty name still gets its
    // derived actors, which are then just "Field" and "Keepsake".
    Load("{ Actors = [ { Name = null GUID = \"null\" } { Name = \"B\" } ] }");
    EXPECT_EQ(ActorNames(), (std::vector<std::string>{"", "Field", "Keepsake", "B", "BField", "BKeepsake"}));
    EXPECT_EQ(AudioData::Data.mActors[0].mGuid, "");
}

TEST_F(AudioDataTest, AnActorNamedLikeADerivedOneIsReportedAndDoubled)
{
    test::AssertRecorder asserts;
    // A derives AField, and the file names an AField too. The clash raises one report, but neither
    // entry is dropped.
    Load("{ Actors = [ { Name = \"A\" } { Name = \"AField\" } ] }");
    EXPECT_EQ(asserts.Count(), 1u);
    const std::vector<std::string> names = ActorNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "AField"), 2);
}

// A reload reads the actors over the list in memory and derives them again; a file that gives no
// actors (it does not parse, or has no actor key) leaves the list, derived actors and all.
TEST_F(AudioDataTest, ReloadsKeepTheSameActorsWhateverTheFileHolds)
{
    const std::vector<std::string> actors = {"Default", "DefaultField", "DefaultKeepsake"};
    Load("{ Actor = { Name = \"Default\" GUID = \"{1}\" } }");
    ASSERT_EQ(ActorNames(), actors);
    test::AssertRecorder asserts;
    // In order: a root without braces, a text that breaks off, a file without an actor key, and
    // the same actor again. Only the last one gives actors to read.
    for (const char* text : {"Actor = { Name = \"Default\" }", "{ Actor = { Name = ", "{ ListenerHeight = 10 }",
                             "{ Actor = { Name = \"Default\" GUID = \"{1}\" } }"})
    {
        // Each text is loaded twice because derived actors that were derived again would make the
        // list grow with every reload, for example to "DefaultFieldField".
        for (int reload = 0; reload < 2; ++reload)
        {
            Load(text);
            EXPECT_EQ(ActorNames(), actors) << text;
        }
    }
    EXPECT_EQ(asserts.Count(), 0u);
}

TEST_F(AudioDataTest, KeysReadOverTheRecordAndBadFilesLeaveIt)
{
    Load(
        "{ ListenerHeight = 50 ListenerHeight = 80 MasterVolumeSample = \"null\" MusicVolumeSample = \"/Music/Theme\"\n"
        "  OcclusionDisabledCues = { a = \"/SFX/Door/Open\" b = \"/SFX/Door/Open\" } LoadSampleData = { x = \"Fx\" }\n"
        "  Subtitle = { Name = \"Theme\" VocalsThreshold = 0.5 UseSubtitlesB = true SubtitlesBColor = { R = 255 } }\n"
        "  Unknown = 3 }");
    EXPECT_EQ(AudioData::Data.mListenerHeight, 80.0f) << "a later duplicate key wins";
    EXPECT_EQ(AudioData::Data.mMasterVolumeSample, "");
    EXPECT_EQ(AudioData::Data.mMusicVolumeSample, "/Music/Theme");
    // Both entries name the same cue under different keys. The cues are kept as a set, so one
    // remains.
    EXPECT_EQ(AudioData::Data.mOcclusionDisabledCues.size(), 1u) << "the keys play no role";
    EXPECT_EQ(AudioData::Data.mLoadSampleData.count("Fx"), 1u);
    ASSERT_EQ(AudioData::Data.mSubtitles.size(), 1u);
    EXPECT_EQ(AudioData::Data.mSubtitles[0].mVocalsThreshold, 0.5f);
    EXPECT_TRUE(AudioData::Data.mSubtitles[0].mUseSubtitlesB);
    // Only R is given, so G and B stay 0 and alpha stays 255. The packed form has red in the
    // lowest byte and alpha in the highest.
    EXPECT_EQ(AudioData::Data.mSubtitles[0].mSubtitlesBColor.mPacked, 0xFF0000FFu);

    Load("ListenerHeight = 10");
    EXPECT_EQ(AudioData::Data.mListenerHeight, 80.0f) << "a root without braces does not parse";
    Load("{ ListenerHeight = ");
    EXPECT_EQ(AudioData::Data.mListenerHeight, 80.0f);

    // Clear empties the lists and strings but leaves the numbers, so the listener height from the
    // first load is still there.
    AudioData::Clear();
    EXPECT_TRUE(AudioData::Data.mSubtitles.empty());
    EXPECT_TRUE(AudioData::Data.mOcclusionDisabledCues.empty());
    EXPECT_EQ(AudioData::Data.mMusicVolumeSample, "");
    EXPECT_EQ(AudioData::Data.mListenerHeight, 80.0f) << "the floats stay";
}

// The constructor emptied the record, so an empty actor list shows that the failed load added
// nothing.
TEST_F(AudioDataTest, AMissingFileIsLoggedAndChangesNothing)
{
    LogCapture log;
    AudioData::Load(kResourceTemp, "Game/Nothing.sjson");
    EXPECT_EQ(log.Count("Audio settings file missing: Game/Nothing.sjson"), 1u);
    EXPECT_TRUE(AudioData::Data.mActors.empty());
}

}  // namespace
}  // namespace vel
