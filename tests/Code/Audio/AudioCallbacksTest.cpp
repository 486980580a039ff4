/*
 * Drives voice lines, subtitles, lyrics and engine callbacks through a started AudioManager
 * session with a HUD to write into. Playing a voice cue puts a record into
 * AudioManager::mVOUserData, a later update lets the event instance take its sound, and the text
 * goes to subtitle line A or B. Lyrics use the same two lines and are tracked by static flags in
 * SubtitleDisplay, so several tests set those flags themselves. Tests either step the session so
 * that the callbacks run, or call a callback directly with hand-made arguments. The last tests
 * read the audio package version from a temporary folder.
 */
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioData.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/GUI/ScreenManager/Screens/HudTestSupport.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/FakeP4.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using namespace AudioEngine;
using test::AudioSession;

// The manager started on the fixture banks with the voice actors of tests/data/audio, and an
// in-game UI whose subtitle lines the callbacks fill.
class AudioCallbacksTest : public ::testing::Test
{
protected:
    AudioCallbacksTest() { mAudio.StartReady(); }
    ~AudioCallbacksTest() override
    {
        // The options are static and outlive the fixture, so a test that changes them would
        // otherwise alter the next one. This body runs before the members are destroyed, while the
        // HUD and the session still exist.
        ConfigOptions::Subtitles = true;
        ConfigOptions::ShowMissingSubtitles = false;
        ConfigOptions::MusicSubtitles = false;
    }

    // Steps until only the mixing control is left (bounded).
    void RunToEnd()
    {
        // The mixing control is a channel of its own that does not end, so a count of 1 means that
        // every played sound is gone. The bound of 40 steps of 0.05 s gives up after 2 s of
        // stepped time, so a sound that never ends fails the caller's check instead of hanging the
        // run.
        for (int step = 0; step < 40 && AudioManager::GetChannelCount() > 1; ++step)
            mAudio.Step(0.05f);
    }

    // Members are built in this order and destroyed in reverse, so the HUD is there before the
    // session starts and until after it has gone. Swapping them would let callbacks look for
    // subtitle lines that do not exist.
    test::HudScope mHud;
    AudioSession mAudio;
};

// Covers which voice banks exist after start-up and how later loads and unloads change them. The
// empty HashGuid is the key of the default actor.
TEST_F(AudioCallbacksTest, StartUpRegistersTheActorsAndLoadsTheBaseVoiceBanks)
{
    // TessalyField is an actor derived from Tessaly by the settings, and it needs a
    // programmer-sound event of its own.
    EXPECT_EQ(AudioManager::mProgrammerVODescs.count(HashGuid::Intern("TessalyField")), 1u);
    EXPECT_TRUE(AudioManager::mDefaultVODesc.isValid());
    EXPECT_TRUE(AudioManager::mVoiceBanks.at(HashGuid()).mEvent.isValid()) << "the default actor's entry";
    EXPECT_EQ(AudioManager::mVoiceBanks.at(HashGuid::Intern("Tessaly")).mLines.size(), 5u);
    EXPECT_EQ(AudioManager::mVoiceBanks.at(HashGuid::Intern("Storyteller")).mLines.size(), 2u);
    EXPECT_EQ(AudioManager::mVoiceBanks.count(HashGuid::Intern("Narrator")), 0u) << "not a base bank";

    LogCapture log;
    // Tessaly is already in as a base bank, so this request is logged and changes nothing. The
    // bank is not moved to the Map group either, which is why it survives the unload further down.
    AudioManager::LoadVoiceBank("Tessaly", PackageGroup::Map);
    AudioManager::LoadVoiceBank("Stranger", PackageGroup::Map);
    EXPECT_EQ(log.Count("Voice bank already loaded: Tessaly"), 1u);
    EXPECT_EQ(AudioManager::mVoiceBanks.count(HashGuid::Intern("Stranger")), 0u) << "not an actor of the settings";

    // The pattern is matched against bank file names, so Narrator gets in although start-up did
    // not load it.
    AudioManager::LoadVoiceBanksMatching("Narr*", PackageGroup::Map);
    ASSERT_EQ(AudioManager::mVoiceBanks.count(HashGuid::Intern("Narrator")), 1u) << "found by its file name";
    AudioManager::UnloadVoiceBanks();
    EXPECT_EQ(log.Count("Unloading Voice bank: Narrator"), 1u);
    EXPECT_EQ(AudioManager::mVoiceBanks.count(HashGuid::Intern("Narrator")), 0u);
    EXPECT_EQ(AudioManager::mVoiceBanks.count(HashGuid::Intern("Tessaly")), 1u) << "base banks stay";
}

// Follows two voice lines from Play to their end. Each one holds a record in mVOUserData until its
// instance has taken its sound, and each must clear only its own subtitle line.
TEST_F(AudioCallbacksTest, AVoiceLinePlaysItsSubSoundAndHidesItsSubtitleLineWhenItEnds)
{
    // The placeholder text makes the subtitle lines readable here without any subtitle text for
    // these cues.
    ConfigOptions::ShowMissingSubtitles = true;
    const int32_t tessaly = AudioSession::Cue("/VO/Tessaly_0001").Play();
    const int32_t storyteller = AudioSession::Cue("/VO/Storyteller_0002").Play();
    ASSERT_NE(tessaly, 0);
    ASSERT_NE(storyteller, 0);
    EXPECT_EQ(AudioManager::mVOUserData.size(), 2u);
    // A step of no length still runs an update, which is enough for the instances to ask for their
    // sounds. Each request consumes its record, so the map is empty before any time has passed.
    mAudio.Step(0.0f);
    EXPECT_TRUE(AudioManager::mVOUserData.empty()) << "both instances took their sound";
    RunToEnd();
    EXPECT_EQ(AudioManager::GetChannelCount(), 1) << "each line ends with its sub-sound";
    // The text is still readable after the line has ended because hiding starts a fade state and
    // does not clear the string.
    EXPECT_EQ(mHud.Text('A').GetText(), "Missing subtitle for: /VO/Tessaly_0001") << "the hero's line";
    EXPECT_EQ(mHud.Text('B').GetText(), "Missing subtitle for: /VO/Storyteller_0002");
    EXPECT_TRUE(mHud.IsHiding('A')) << "each line hides its own subtitle line when it ends";
    EXPECT_TRUE(mHud.IsHiding('B'));
}

TEST_F(AudioCallbacksTest, SubtitlesFollowTheOptionsAndMissingTextIsCut)
{
    // The first Play has subtitles off but placeholders on, the second has them the other way
    // round. Line A must stay empty both times, so a placeholder needs both options.
    ConfigOptions::Subtitles = false;
    ConfigOptions::ShowMissingSubtitles = true;
    AudioSession::Cue("/VO/Tessaly_0001").Play();
    ConfigOptions::Subtitles = true;
    ConfigOptions::ShowMissingSubtitles = false;
    AudioSession::Cue("/VO/Tessaly_0001").Play();
    EXPECT_EQ(mHud.Text('A').GetText(), "") << "subtitles off, then no text and no placeholder";

    ConfigOptions::ShowMissingSubtitles = true;
    // Adds a line to the loaded bank by hand, pointing at sub-sound 0, so that the long name
    // resolves as a voice line and reaches the subtitle code.
    AudioManager::mVoiceBanks[HashGuid::Intern("Storyteller")]
        .mLines[HashGuid::Intern("/VO/Storyteller_0001_AVeryLongLineNameThatRunsOnAndOnPastTheEnd")] = 0;
    AudioSession::Cue("/VO/Storyteller_0001_AVeryLongLineNameThatRunsOnAndOnPastTheEnd").Play();
    const std::string text = mHud.Text('B').GetText();
    // The placeholder is cut at 63 characters: the prefix "Missing subtitle for: " takes 22, which
    // leaves 41 for the cue name, up to "NameTha".
    EXPECT_EQ(text.size(), 63u);
    EXPECT_EQ(text, "Missing subtitle for: /VO/Storyteller_0001_AVeryLongLineNameTha");
}

// The takes are drawn like cards from a shuffled hand: none comes back until all three are used,
// then a new pass begins. Plain random picks would repeat within a pass sooner or later.
TEST_F(AudioCallbacksTest, AVariedLineDrawsEachOfItsThreeTakesOncePerPass)
{
    const HashGuid line = HashGuid::Intern("/VO/TessalyField_0134");
    for (int pass = 0; pass < 3; ++pass)
    {
        // Three draws can fill a set of three only if no index repeats, so comparing the set
        // checks both the range 1 to 3 and the absence of repeats, whatever the order.
        std::set<int32_t> drawn;
        for (int i = 0; i < 3; ++i)
            drawn.insert(AudioManager::GetVoiceLineIndex(line, HashGuid::Intern("Tessaly")));
        EXPECT_EQ(drawn, (std::set<int32_t>{1, 2, 3})) << "pass " << pass;
    }
}

TEST_F(AudioCallbacksTest, CuesResolveToVoiceLinesOrEventsAndMissingOnesAreReported)
{
    // The actor argument is empty, so the actor has to come from the cue name:
    // "/VO/Storyteller_0002" gives Storyteller, and its line sits at index 1 of the bank.
    const SoundCueInfo voice = AudioManager::ResolveCue(HashGuid::Intern("/VO/Storyteller_0002"), HashGuid());
    EXPECT_EQ(voice.mType, SoundCueType::VoiceOver);
    EXPECT_EQ(voice.mVoiceLineIndex, 1);
    EXPECT_EQ(voice.mActor, HashGuid::Intern("Storyteller"));
    EXPECT_TRUE(voice.mBankSound.isValid());

    // Recording starts here and runs over all the lookups below, so the final count of 1 also
    // proves that the unknown voice line, the empty cue and the valid event raise nothing.
    test::AssertRecorder asserts;
    const SoundCueInfo unknownLine = AudioManager::ResolveCue(HashGuid::Intern("/VO/Storyteller_0999"), HashGuid());
    EXPECT_EQ(unknownLine.mType, SoundCueType::Event);
    EXPECT_FALSE(unknownLine.IsValid()) << "no event of that name either";
    EXPECT_EQ(asserts.Count(), 0u) << "a voice name falls back silently";

    // The name comes to 265 characters, 5 for "/SFX/" and 260 for the filler, which is more than
    // an event path may hold. It must give an invalid cue and one report.
    const std::string longName = "/SFX/" + std::string(260, 'x');
    EXPECT_FALSE(AudioManager::ResolveCue(HashGuid::Intern(longName.c_str()), HashGuid()).IsValid());
    EXPECT_FALSE(AudioManager::ResolveCue(SoundCue::kEmptyCueName, HashGuid()).IsValid());
    EXPECT_TRUE(AudioManager::ResolveCue(HashGuid::Intern("/SFX/Door/Open"), HashGuid()).IsValid());
    EXPECT_EQ(asserts.Count(), 1u) << "only the name too long for its path is missing";
}

// The lyric flags are set directly, without ShowLyricA or ShowLyricB, because only the markers'
// effect on a line that counts as a lyric matters here.
TEST_F(AudioCallbacksTest, MusicMarkersHideTheLyricsWhileMusicSubtitlesAreOff)
{
    // Line B shows a lyric from before the song.
    SubtitleDisplay::sLyricBActive = true;
    const int32_t theme = AudioSession::Cue("/Music/Theme").Play();
    ASSERT_NE(theme, 0);
    // The song has to move on for its markers to fire. The step of no length after it gives one
    // more update without moving the song any further.
    mAudio.Step(0.5f);
    mAudio.Step(0.0f);
    EXPECT_TRUE(mHud.IsHiding('B')) << "with music subtitles off the Intro and Verse markers hide the lyric line";
    EXPECT_FALSE(mHud.IsHiding('A')) << "a line without a lyric stays";

    // Line A now holds the lyric and line B none, the reverse of the first half, so the check on A
    // cannot pass by what happened before.
    ConfigOptions::MusicSubtitles = true;
    SubtitleDisplay::sLyricBActive = false;
    SubtitleDisplay::sLyricAActive = true;
    // This brings the song to 1.2 s, past a further marker that has no lyric of its own.
    mAudio.Step(0.7f);
    mAudio.Step(0.0f);
    EXPECT_TRUE(mHud.IsHiding('A')) << "a marker without a lyric hides the shown lyric line";
}

// A lyric line stays while its song sings: it hides when the vocals drop below the song's threshold,
// when lyrics are suppressed, and when the song's instance no longer answers.
TEST_F(AudioCallbacksTest, ALyricLineFollowsItsSongUntilItStopsSinging)
{
    ConfigOptions::MusicSubtitles = true;
    // The instance is made directly from the studio system, without a channel, so the test alone
    // decides when it starts, changes its vocals, stops and is released.
    Studio::EventDescription theme;
    ASSERT_EQ(AudioManager::mFmodStudioSystemPtr.getEvent("event:/Music/Theme", &theme), kOk);
    Studio::EventInstance instance;
    ASSERT_EQ(theme.createInstance(&instance), kOk);
    ASSERT_EQ(instance.start(), kOk);
    SubtitleSettings song;
    // UpdateLines compares the song's Vocals parameter with this value: 1 keeps the line, while
    // 0.25 lies below 0.5 and hides it.
    song.mVocalsThreshold = 0.5f;
    song.mSubtitlesAColor = Color(0xFF80C0FFu);

    SubtitleDisplay::ShowLyricA("Over the hills", song, instance);
    EXPECT_EQ(mHud.Text('A').GetText(), "Over the hills");
    EXPECT_EQ(mHud.Text('A').mTextColor.ToArgb(), 0xFF80C0FFu) << "in the song's colour for the line";
    EXPECT_TRUE(mHud.IsShown('A'));
    SubtitleDisplay::UpdateLines(mHud.Ui());
    EXPECT_TRUE(SubtitleDisplay::sLyricAActive) << "the vocals are at 1";
    // The last argument skips the parameter's seek speed, so the new value applies at once and the
    // next UpdateLines already reads it.
    ASSERT_EQ(instance.setParameterByName("Vocals", 0.25f, true), kOk);
    SubtitleDisplay::UpdateLines(mHud.Ui());
    EXPECT_FALSE(SubtitleDisplay::sLyricAActive);
    EXPECT_TRUE(mHud.IsHiding('A'));

    // The vocals go back above the threshold first, so that only the suppression can be what hides
    // the next lyric.
    ASSERT_EQ(instance.setParameterByName("Vocals", 1.0f, true), kOk);
    SubtitleDisplay::ShowLyricB("And far away", song, instance);
    SubtitleDisplay::sLyricsSuppressed = true;
    SubtitleDisplay::UpdateLines(mHud.Ui());
    // The flag is static, so it is cleared right after the one update that needs it. Left set, it
    // would hide every lyric shown afterwards.
    SubtitleDisplay::sLyricsSuppressed = false;
    EXPECT_FALSE(SubtitleDisplay::sLyricBActive);
    EXPECT_TRUE(mHud.IsHiding('B'));

    SubtitleDisplay::ShowLyricA("Over the hills", song, instance);
    // Stopping and releasing only ask for the end. The handle turns invalid during the updates
    // that follow, so two steps run before it is checked.
    instance.stop(StopMode::Immediate);
    instance.release();
    mAudio.Step(0.0f);
    mAudio.Step(0.0f);
    ASSERT_FALSE(instance.isValid()) << "the ended song is gone";
    SubtitleDisplay::UpdateLines(mHud.Ui());
    EXPECT_FALSE(SubtitleDisplay::sLyricAActive) << "an ended song's volume cannot be read";
    EXPECT_TRUE(mHud.IsHiding('A'));

    // A spoken line takes a lyric line over; with subtitles off a lyric only hides the lyric lines.
    SubtitleDisplay::ShowLyricA("Over the hills", song, instance);
    // Taking the line over must clear the lyric flag as well. If it stayed set, the next
    // UpdateLines would judge the spoken text by the song's vocals and hide it.
    SubtitleDisplay::ShowSubtitleA(SoundCue(), "Spoken", Color(0xFFFFFFFFu));
    EXPECT_FALSE(SubtitleDisplay::sLyricAActive);
    EXPECT_EQ(mHud.Text('A').GetText(), "Spoken");
    // Line B still holds the text of the earlier ShowLyricB, which shows that the refused lyric
    // was not written.
    ConfigOptions::Subtitles = false;
    SubtitleDisplay::ShowLyricB("Not shown", song, instance);
    EXPECT_EQ(mHud.Text('B').GetText(), "And far away");
    EXPECT_TRUE(mHud.IsShown('A')) << "the spoken line stays";
}

TEST_F(AudioCallbacksTest, OnlyMusicPathsMatchATracksLyricRecord)
{
    // "event:/SFX/Charge" cut by the length of "event:/Music/" would read "ge".
    SubtitleSettings cut;
    cut.mName = "ge";
    cut.mVocalsThreshold = 0.5f;
    AudioData::Data.mSubtitles.push_back(cut);
    Studio::EventDescription charge;
    ASSERT_EQ(AudioManager::mFmodStudioSystemPtr.getEvent("event:/SFX/Charge", &charge), kOk);
    Studio::EventInstance instance;
    ASSERT_EQ(charge.createInstance(&instance), kOk);
    ConfigOptions::MusicSubtitles = true;
    SubtitleDisplay::sLyricAActive = true;
    // The log tells whether a lyric record was taken, since a match writes "Found valid lyric" and
    // a missing one leaves no such line.
    LogCapture log;
    Studio::TimelineMarkerProperties marker;
    marker.mName = "Charged";
    // The callback is called by hand with a marker built here, so the event does not have to run.
    // The instance is never started and only ties the call to its event.
    EXPECT_EQ(MarkerCallbackInternal(kEventCallbackTimelineMarker, instance, &marker), kOk);
    EXPECT_EQ(log.Count("Found valid lyric"), 0u) << "no record matched, so no threshold applies";
    EXPECT_TRUE(mHud.IsHiding('A'));
    instance.release();
}

// Builds the state of a streamed voice line by hand and asks for its sound while the stream is
// still opening. The callback must give up after a limited wait, or the thread that runs the
// updates would hang.
TEST_F(AudioCallbacksTest, AStreamThatDoesNotOpenLeavesItsLineSilentAfterABoundedWait)
{
    AudioManager::mStreamVoiceOver = true;
    Sound stream;
    const std::string path = FileSystem::JoinPath(FileSystem::GetResourceDirectory(kResourceAudio), "VO/Narrator.fsb");
    ASSERT_EQ(AudioManager::mFmodCoreSystemPtr.createSound(path.c_str(), kMode2D | kModeCreateStream, nullptr, &stream),
              kOk);
    Studio::EventInstance instance;
    ASSERT_EQ(AudioManager::mDefaultVODesc.createInstance(&instance), kOk);
    // A reference into the map, filled as the play path would fill it and keyed by the raw
    // instance. The callback erases this entry, so the record's fields must not be read after the
    // call below.
    VOUserData& record = AudioManager::mVOUserData[instance.GetRaw()];
    record.mSoundPtr = stream;
    record.mName = HashGuid::Intern("/VO/Narrator_0001");
    record.mVoIndex = 0;
    record.mInstance = instance;
    // The callback finds its record through the instance's user data, so this has to be set before
    // the callback runs.
    ASSERT_EQ(instance.setUserData(&record), kOk);

    // No update runs meanwhile, so the stream stays Loading.
    Studio::ProgrammerSoundProperties properties;
    EXPECT_EQ(AudioManager::VOCallback(kEventCallbackCreateProgrammerSound, instance, &properties), kOk);
    EXPECT_FALSE(properties.mSound.isValid()) << "the line stays silent";
    EXPECT_TRUE(AudioManager::mVOUserData.empty()) << "its record is gone";
    // Starts out non-null so that the null checked below must have been written by getUserData.
    // Only the address is used here, as the record itself is gone.
    void* userData = &record;
    ASSERT_EQ(instance.getUserData(&userData), kOk);
    EXPECT_EQ(userData, nullptr) << "nothing can reach the record through the instance";
    instance.release();
    stream.release();
}

// A mono 16-bit WAV of `frames` frames of a square wave at 48 kHz.
std::string SquareWav(uint32_t frames)
{
    // The header is written field by field in little-endian order, as the WAV format requires,
    // whatever the byte order of the machine.
    std::string bytes;
    const auto put32 = [&bytes](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&bytes](uint16_t value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>(value >> 8));
    };
    bytes += "RIFF";
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the format
    // chunk, 8 for the data chunk's header, and 2 for each frame. 4800 frames give 9636.
    put32(36 + frames * 2);
    bytes += "WAVEfmt ";
    put32(16);
    // Format tag 1 means uncompressed PCM, and the second 1 is the channel count.
    put16(1);
    put16(1);
    put32(48000);
    // Bytes per second, 48000 frames of 2 bytes. It has to agree with the rate before it and the
    // frame size after it.
    put32(96000);
    put16(2);
    put16(16);
    bytes += "data";
    put32(frames * 2);
    // The sign flips every 24 frames, so a full wave takes 48 frames, which is 1 kHz at this rate.
    // The cast stores -8000 as its two's complement, 57536.
    for (uint32_t i = 0; i < frames; ++i)
        put16((i / 24) % 2 == 0 ? 8000 : static_cast<uint16_t>(-8000));
    return bytes;
}

// The Narrator bank is not loaded in this fixture, so the sound browser has to open a WAV file
// from the assets folder. The record then lives as long as that sound, unlike the record of a bank
// line, which goes as soon as the sound is taken.
TEST_F(AudioCallbacksTest, TheSoundBrowserPlaysLinesOutsideTheBanksFromTheirLooseRecordings)
{
    test::TempDir assets;
    // 4800 frames at 48 kHz last 0.1 s, so RunToEnd reaches the end of the line well within its
    // bound.
    assets.Write("Audio/VO/Narrator/Narrator_0001.wav", SquareWav(4800));
    const std::string saved = FileSystem::GetResourceDirectory(kResourceAssets);
    FileSystem::SetResourceDirectory(kResourceAssets, assets.Path());
    // The browser runs with the audio display, which silences the missing-bank report.
    ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(8);

    const int32_t id = AudioSession::Cue("/VO/Narrator_0001").PlayForSoundBrowser();
    EXPECT_NE(id, 0);
    EXPECT_EQ(AudioManager::mVOUserData.size(), 1u);
    mAudio.Step(0.0f);
    EXPECT_EQ(AudioManager::mVOUserData.size(), 1u) << "the record stays until the loose sound is destroyed";
    // The next check dereferences begin(), which is not allowed on an empty map, so the test has
    // to end here if the record is gone.
    ASSERT_FALSE(AudioManager::mVOUserData.empty());
    EXPECT_TRUE(AudioManager::mVOUserData.begin()->second.mSoundPtr.isValid()) << "the loose recording opened";
    RunToEnd();
    EXPECT_EQ(AudioManager::GetChannelCount(), 1) << "the mixing control alone";

    test::AssertRecorder asserts;
    // No file was written for this line. The map holds one record right after the call, which is
    // the new one, so the first line's record must have been erased.
    AudioSession::Cue("/VO/Narrator_0002").PlayForSoundBrowser();
    EXPECT_EQ(AudioManager::mVOUserData.size(), 1u) << "the ended line's record went with its sound";
    // The actor part of this name is "..", which cannot serve as a folder name, so no path is
    // built and the cue is reported.
    AudioSession::Cue("/VO/.._0001").PlayForSoundBrowser();
    mAudio.Step(0.0f);
    RunToEnd();
    FileSystem::SetResourceDirectory(kResourceAssets, saved);
    EXPECT_TRUE(asserts.Saw("File does not exist "));
    EXPECT_TRUE(asserts.Saw("No loose recording can be named for /VO/.._0001"));
    // A name outside the voice lines that has no event either gives 0, the id that stands for no
    // channel.
    EXPECT_EQ(AudioSession::Cue("/SFX/Nowhere").PlayForSoundBrowser(), 0);
    mAudio.Stop();
    EXPECT_TRUE(AudioManager::mVOUserData.empty());
}

// The version text is made by keeping digits only: "Build 1234" with its line end becomes "1234".
TEST_F(AudioCallbacksTest, ThePackageVersionIsTheDigitsOfTheVersionFile)
{
    test::TempDir folder;
    folder.Write("audiover", "Build 1234\n");
    const std::string saved = FileSystem::GetResourceDirectory(kResourceTemp);
    FileSystem::SetResourceDirectory(kResourceTemp, folder.Path());
    LogCapture log;
    AudioManager::ReadAudioPackageVersion(kResourceTemp, kResourceAudio);
    // The directory table is global, so the old folder goes back before the checks, and before the
    // temporary folder is deleted.
    FileSystem::SetResourceDirectory(kResourceTemp, saved);
    EXPECT_STREQ(AudioManager::GetAudioVersion(), "1234");
    EXPECT_EQ(log.Count("Audio package version: 1234"), 1u);
}

// The client is asked for the audio folder's last change with each word its own argument (one
// argument holding them all is a single word the client cannot read), and its answer's digits
// follow the version file's.
TEST_F(AudioCallbacksTest, ThePackageVersionAsksTheClientWordByWord)
{
    test::TempDir folder;
    folder.Write("audiover", "7");
    const std::string saved = FileSystem::GetResourceDirectory(kResourceTemp);
    FileSystem::SetResourceDirectory(kResourceTemp, folder.Path());
    // Stands in for the client and records each call as a list of arguments, which is what the
    // last check compares.
    test::FakeP4 p4;
    p4.Answer("changes", "4321\n");
    AudioManager::ReadAudioPackageVersion(kResourceTemp, kResourceAudio);
    FileSystem::SetResourceDirectory(kResourceTemp, saved);
    // The client's digits are appended as text and not added as a number: "7" followed by "4321"
    // reads "74321".
    EXPECT_STREQ(AudioManager::GetAudioVersion(), "74321");
    // Comparing the whole list also proves that the client is called exactly once. The path is the
    // audio folder with "...#have" attached, which limits the question to the revisions synced on
    // this machine.
    EXPECT_EQ(p4.Calls(),
              (std::vector<std::vector<std::string>>{{"-ztag", "-F", "%change%", "changes", "-m1",
                                                      FileSystem::GetResourceDirectory(kResourceAudio) + "...#have"}}));
}

}  // namespace
}  // namespace vel
