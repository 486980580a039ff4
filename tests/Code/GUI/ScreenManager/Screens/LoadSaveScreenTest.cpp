/*
 * Tests the save picker on temporary save folders, in two layers. The first fixture calls the
 * picker's static steps directly: listing files into a shared summary table, then filtering,
 * sorting, placing buttons, reading summaries and deleting old saves. The second builds on it,
 * opens a real picker inside a screen manager and drives it with simulated keys, mouse and pad,
 * recording loads, restores and folder openings as strings. The summary table, the config options
 * and several hooks are static state shared by the tests, so each fixture sets up what it needs
 * and puts it back in its teardown.
 */
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Players/SaveFormat.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/LetterboxPlaces.h"
#include "Support/SaveFolder.h"
#include "Support/ScriptTestHost.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// The fake clock's reading. It stands still unless a test adds to it, and since tests only add, a
// later test in the same process never sees it go back.
int64_t sPickerNowMs = 9000000;
int64_t PickerClock()
{
    return sPickerNowMs;
}

// Builds a table entry from the two fields that sorting, filtering and the check for an already
// read summary depend on; the other fields keep their defaults.
SaveInfo Summary(const DateTime& time, std::vector<std::string> tags)
{
    SaveInfo info;
    info.mTime = time;
    info.mTags = std::move(tags);
    return info;
}

// Base fixture for the picker's static functions. It clears the summary table before and after
// each test, because an entry left behind would keep its old tags and time when the next test
// lists a file of the same name.
class LoadSaveScreenTest : public testing::Test
{
protected:
    void SetUp() override { LoadSaveScreen::ClearSaveInfoCache(); }
    void TearDown() override
    {
        LoadSaveScreen::ClearSaveInfoCache();
        // The global text map holds raw pointers to records that mTexts owns. The ids must leave
        // the map here, before the fixture's members are destroyed, or the map would keep dangling
        // pointers.
        for (const std::string& id : mTextIds)
            GameDataManager::sTextDataMap.erase(id);
        // Tests assign config options freely and rely on this line to undo it, so a test that
        // checks default behaviour does not depend on which test ran before it.
        test::RestoreEveryOptionDefault();
    }

    // A text record `id` whose display name is `name`.
    void AddText(const std::string& id, const char* name)
    {
        // The record is created here and owned by the fixture; the map gets only its address. The
        // id is remembered so that TearDown can take it out again.
        auto text = std::make_unique<TextData>();
        text->DisplayName = name;
        GameDataManager::sTextDataMap[id] = text.get();
        mTexts.push_back(std::move(text));
        mTextIds.push_back(id);
    }

    // A file of `bytes` bytes in the save folder, last written `minutesAgo` minutes ago.
    void AddFile(const std::string& name, size_t bytes, int minutesAgo)
    {
        // The content is a run of the letter x, which does not read as a save. That suits tests
        // about names, sizes and times; a test that needs a readable backup uses AddSave instead.
        WriteFile(name, std::string(bytes, 'x'), minutesAgo);
    }

    // Writes first and sets the time afterwards, because writing would set the file time to now.
    // Explicit ages in minutes keep the order of files independent of how fast the test runs.
    void WriteFile(const std::string& name, const std::string& bytes, int minutesAgo)
    {
        mSaves.mFolder.Write(name, bytes);
        std::filesystem::last_write_time(mSaves.mFolder.File(name), std::filesystem::file_time_type::clock::now() -
                                                                        std::chrono::minutes(minutesAgo));
    }

    // The bytes of a whole save made at `place`, of this version unless `version` says otherwise.
    static std::string SaveAt(const std::string& place, uint32_t version = kSaveVersion)
    {
        // The save consists of a header alone. The save time is fixed, so two calls with the same
        // place and version give the same content, and the backup list offers equal saves once. A
        // test that wants several backups listed must therefore give each its own place.
        BinarySaveData data(4096, true);
        SaveFormat::ResetContainer(data);
        SaveHeader header;
        header.mVersionWord = version;
        header.mLocation = place;
        header.mSaveTime = 1600000000;
        SaveFormat::WriteHeader(data, header);
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can't be used in a
        // function that returns a value.
        EXPECT_TRUE(data.Prepare());
        // Copies just the part of the buffer up to the stream position, so the file does not carry
        // the unused rest of the 4096 bytes.
        return std::string(data.mData.begin(), data.mData.begin() + static_cast<std::ptrdiff_t>(data.mStream.Tell()));
    }

    // A whole save made at `place`, last written `minutesAgo` minutes ago.
    void AddSave(const std::string& name, const std::string& place, int minutesAgo)
    {
        WriteFile(name, SaveAt(place), minutesAgo);
    }

    // The progress and profile state real saves of the fixture game leave, cleared.
    static void ForgetTheSaves()
    {
        // Saving through ProgressManager leaves static state such as the current profile name and
        // save paths. A test that made real saves calls this last, so the next test does not start
        // as if that profile were in play.
        ProgressManager::Reset();
        ProgressManager::sLastSaveTime = DateTime();
        ProfileManager::sCurrentProfileName.clear();
        ProgressManager::sCurrentSaveFile = SaveFileEntry();
        ProfileManager::sCurrentSavePath.clear();
        ProfileManager::sPreviousSavePath.clear();
    }

    // Keeps the order of the listings, so a test that does not care about the order sorts the
    // result before comparing.
    static std::vector<std::string> Names(const std::vector<LoadSaveScreen::Listing>& listings)
    {
        std::vector<std::string> names;
        for (const LoadSaveScreen::Listing& listing : listings)
            names.push_back(listing.mFileName);
        return names;
    }

    // The temporary folder and the device that reads it. Its mDevice is passed to the static
    // functions, and the menu fixture also installs its address globally.
    test::SaveFolder mSaves;
    // Owns the text records that the global text map points to; it must outlive their map entries.
    std::vector<std::unique_ptr<TextData>> mTexts;
    // The ids added by AddText, which are the keys TearDown erases.
    std::vector<std::string> mTextIds;
};

// The rules a background reader depends on: Insert adds but never overwrites, Replace overwrites
// but never adds, and Find copies the entry out. A job that finishes after its save was deleted
// therefore can't bring the entry back through Replace.
TEST_F(LoadSaveScreenTest, TheTableCopiesEntriesAndAnErasedEntryIsNotWrittenBack)
{
    SaveInfoTable table;
    EXPECT_TRUE(table.Insert("A.sav", Summary(DateTime(2020, 1, 1, 0, 0, 0), {"One"})));
    EXPECT_FALSE(table.Insert("A.sav", Summary(DateTime(), {}))) << "an entry is never replaced by Insert";
    SaveInfo found;
    ASSERT_TRUE(table.Find("A.sav", found));
    EXPECT_EQ(found.mTags, std::vector<std::string>{"One"});
    EXPECT_TRUE(table.Replace("A.sav", Summary(DateTime(), {"Two"})));
    table.Erase("A.sav");
    EXPECT_FALSE(table.Replace("A.sav", Summary(DateTime(), {"Three"})));
    EXPECT_FALSE(table.Contains("A.sav"));
    EXPECT_FALSE(table.Find("Missing.sav", found));
}

TEST_F(LoadSaveScreenTest, ListingSkipsMarkersAndSmallVersionedFilesAndNamesBackupsInBackupMode)
{
    // Sizes matter only for names with a version part: Old.v2.sav with 5 bytes is left out, while
    // Keep.v3.sav with 10 bytes is listed.
    AddFile("Alpha.sav", 40, 5);
    AddFile("Profile1.sav", 40, 4);
    AddFile("Profile1.v.sav", 9, 3);
    AddFile("Big.v.sav", 40, 3);  // a marker name is never listed, whatever its size
    AddFile("Old.v2.sav", 5, 2);
    AddFile("Keep.v3.sav", 10, 2);
    // Three different places make three different saves, so none of them is dropped as a copy of
    // another. The backup of Profile2 repeats a place to show that the profile name alone excludes
    // it.
    AddSave("Profile1.sav.bak", "Yard", 1);
    AddSave("Profile1.sav.bak1", "Hall", 1);
    AddSave("Profile1.sav.bak2", "Crypt", 1);
    AddSave("Profile2.sav.bak", "Yard", 1);
    // A summary read before keeps its tags and its time.
    const DateTime cached(2001, 2, 3, 4, 5, 6);
    LoadSaveScreen::mSaveInfos.Insert("Alpha.sav", Summary(cached, {"Storm"}));

    std::vector<std::string> listed = Names(LoadSaveScreen::ListSaveFiles(&mSaves.mDevice, false, "Profile1"));
    // The order of the listing is not part of this test, so it is removed before the comparison.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Alpha.sav", "Keep.v3.sav", "Profile1.sav"}));
    SaveInfo info;
    ASSERT_TRUE(LoadSaveScreen::mSaveInfos.Find("Alpha.sav", info));
    EXPECT_EQ(info.mTags, std::vector<std::string>{"Storm"});
    ASSERT_TRUE(LoadSaveScreen::mSaveInfos.Find("Profile1.sav", info));
    // Profile1.sav had no entry, so the listing itself added one with the file's modification
    // time. Alpha.sav had one and kept it.
    EXPECT_EQ(info.mTime.ComputeUnixTime(), mSaves.mDevice.GetModifiedTime("", "", "Profile1.sav").ComputeUnixTime());
    EXPECT_FALSE(LoadSaveScreen::mSaveInfos.Contains("Old.v2.sav"));

    for (const LoadSaveScreen::Listing& listing : LoadSaveScreen::ListSaveFiles(&mSaves.mDevice, false, "Profile1"))
    {
        ASSERT_TRUE(LoadSaveScreen::mSaveInfos.Find(listing.mFileName, info));
        // The caption is the entry's time text, a separator and the file name without its last
        // four characters, so Alpha.sav ends in "Alpha".
        EXPECT_EQ(listing.mCaption, info.mTimeText + " - " + listing.mFileName.substr(0, listing.mFileName.size() - 4));
    }

    listed = Names(LoadSaveScreen::ListSaveFiles(&mSaves.mDevice, true, "Profile1"));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Profile1.sav.bak", "Profile1.sav.bak1", "Profile1.sav.bak2"}));
    // Each backup carries the bytes its caption was read from.
    for (const LoadSaveScreen::Listing& listing : LoadSaveScreen::ListSaveFiles(&mSaves.mDevice, true, "Profile1"))
    {
        // In backup mode a listing holds the file's content as well as its name. A later restore
        // can then write exactly what the player saw, even if the file changes in between.
        ASSERT_NE(listing.mBytes, nullptr);
        EXPECT_EQ(*listing.mBytes, mSaves.mFolder.Read(listing.mFileName));
    }
    // A missing device gives an empty list instead of a failure.
    EXPECT_TRUE(LoadSaveScreen::ListSaveFiles(nullptr, false, "Profile1").empty());
}

// A backup that holds a save is named as the profile's slot names it: its place in the player's
// language and its save time. One that is no whole save of this version is not offered, and of
// backups holding the same save only the newest is, so no save is listed twice.
TEST_F(LoadSaveScreenTest, ABackupIsNamedByItsPlaceAndSaveTimeAndListedOnce)
{
    ProfileManager::sCurrentProfileName = "Profile1";
    ProgressManager::sMonotonicClock = &PickerClock;
    // The save stores the id Location_Crypt, while the caption must show this record's display
    // name.
    AddText("Location_Crypt", "Crypt");
    {
        test::ScriptTestHost host;
        std::ifstream in(test::DataPath("Progress/Game.lua"), std::ios::binary);
        std::stringstream game;
        // The script is read in binary mode, so its bytes reach the host unchanged on every
        // platform.
        game << in.rdbuf();
        ASSERT_TRUE(host.Run(game.str()));
        ASSERT_TRUE(host.Run("GameState.LocationName = \"Location_Crypt\""));
        // The clock moves only by hand, so it is advanced before the save.
        sPickerNowMs += 1000;
        ASSERT_EQ(ProgressManager::Save("Profile1", "", false, false), 3);
        // Waits until the scheduler has no work left, so the save file read just below is
        // complete.
        LoadTaskScheduler.WaitIdle();
    }
    const std::string crypt = mSaves.Read("Profile1.sav");
    // The same bytes in three backups aged 2, 1 and 3 minutes. Only the one aged 1 minute, bak3,
    // may be listed, which shows that age decides and not the number in the name.
    WriteFile("Profile1.sav.bak", crypt, 2);
    WriteFile("Profile1.sav.bak3", crypt, 1);
    WriteFile("Profile1.sav.bak4", crypt, 3);
    // Two backups that must be refused for different reasons: bak1 is no save at all, and bak2 is
    // well formed but carries another version.
    AddFile("Profile1.sav.bak1", 300, 1);
    WriteFile("Profile1.sav.bak2", SaveAt("Hall", kSaveVersion - 1), 1);
    SaveInfo summary;
    DateTime saveTime;
    // Reads the save time from the content of a backup. The expected caption uses that time, since
    // the file times set above differ between the three copies.
    ASSERT_EQ(ProgressManager::GetSaveInfo("Profile1", "Profile1.sav.bak", &mSaves.mDevice, summary, saveTime), 3);

    // The capture has to exist before the listing runs, because the warnings about refused backups
    // are logged during it.
    LogCapture log(kLogWarning);
    const std::vector<LoadSaveScreen::Listing> listed =
        LoadSaveScreen::ListSaveFiles(&mSaves.mDevice, true, "Profile1");
    ASSERT_EQ(Names(listed), std::vector<std::string>{"Profile1.sav.bak3"}) << "the newest of the three copies";
    EXPECT_EQ(listed[0].mCaption, "Crypt - " + CloudSaveDownloadDialog::FormatSaveTime(saveTime));
    for (const char* unread : {"Profile1.sav.bak1", "Profile1.sav.bak2"})
        EXPECT_TRUE(log.Contains(std::string("The backup ") + unread + " does not read as a save; it is not offered"));

    ForgetTheSaves();
}

// The same three files are listed twice with a limit of 3. With automatic deletion left at its
// default nothing is reported; with it switched off the warning appears, and in both cases the
// whole list is returned.
TEST_F(LoadSaveScreenTest, TooManySavesWarnOnlyWithoutTheCleanUp)
{
    for (int i = 0; i < 3; ++i)
        AddFile("Run" + std::to_string(i) + ".sav", 20, i);
    ConfigOptions::MaxDevSaves = 3;
    const char* warning =
        "You have over 3 save files in your \\Saved Games\\Orvane II\\ folder.  It is recommended you "
        "delete old dev saves or this screen will keep getting slower!";
    {
        // The inner scope ends this recorder before the second one starts, so the count of zero
        // belongs to the first listing alone.
        test::AssertRecorder asserts;
        EXPECT_EQ(LoadSaveScreen::ListSaveFiles(&mSaves.mDevice, false, "Profile1").size(), 3u);
        EXPECT_EQ(asserts.Count(), 0u);
    }
    ConfigOptions::AutoDeleteExtraDevSaves = false;
    test::AssertRecorder asserts;
    EXPECT_EQ(LoadSaveScreen::ListSaveFiles(&mSaves.mDevice, false, "Profile1").size(), 3u) << "the listing goes on";
    EXPECT_TRUE(asserts.Saw(warning));
}

// The filter is split at spaces and each word has to be found somewhere: in the file name, in a
// tag id or in a tag's display name. The words need not be adjacent or in order, so "sword plain"
// matches Plain.sav through one tag and the name.
TEST_F(LoadSaveScreenTest, FilterWordsMatchNamesTagsAndDisplayNamesInAnyCase)
{
    AddText("BossFight", "Grand Finale");
    AddText("Storm", "Thunder");
    // The entries go straight into the table without any files, because matching works on the name
    // and the stored summary.
    LoadSaveScreen::mSaveInfos.Insert("AlphaRun7.sav", Summary(DateTime(), {"Storm", "BossFight"}));
    LoadSaveScreen::mSaveInfos.Insert("Plain.sav", Summary(DateTime(), {"Sword"}));
    struct Case
    {
        const char* mFile;
        const char* mFilter;
        bool mMatches;
    };
    const Case cases[] = {
        {"AlphaRun7.sav", "", true},
        {"AlphaRun7.sav", "alpha run", true},
        {"AlphaRun7.sav", "ALPHA rUn", true},
        {"AlphaRun7.sav", "alpha zzz", false},  // the second word is nowhere
        {"AlphaRun7.sav", "thunder", true},     // a display name only
        {"AlphaRun7.sav", "bossfight", true},   // a tag id in other letter case
        {"AlphaRun7.sav", "grand finale", true},
        {"AlphaRun7.sav", "Grand Finale", true},
        {"AlphaRun7.sav", "finale zzz", false},
        {"AlphaRun7.sav", "  run   alpha ", true},  // empty pieces are no words
        {"Plain.sav", "thunder", false},
        {"Plain.sav", "sword plain", true},
        {"Unread.sav", "alpha", false},  // no summary: the name alone
        {"Unread.sav", "unread", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadSaveScreen::MatchesFilter(c.mFile, c.mFilter), c.mMatches) << c.mFile << " / " << c.mFilter;
}

TEST_F(LoadSaveScreenTest, SortsByTimeOrNameInTheChosenDirection)
{
    // The dates are chosen so that time and name give different orders: by time a, c, b and by
    // name a, b, c. A sort that used the wrong key would fail in either direction.
    LoadSaveScreen::mSaveInfos.Insert("b.sav", Summary(DateTime(2020, 1, 3, 0, 0, 0), {}));
    LoadSaveScreen::mSaveInfos.Insert("a.sav", Summary(DateTime(2020, 1, 1, 0, 0, 0), {}));
    LoadSaveScreen::mSaveInfos.Insert("c.sav", Summary(DateTime(2020, 1, 2, 0, 0, 0), {}));
    struct Case
    {
        const char* mType;
        bool mReverse;
        std::vector<std::string> mOrder;
    };
    const Case cases[] = {
        {"Chronological", true, {"b.sav", "c.sav", "a.sav"}}, {"Chronological", false, {"a.sav", "c.sav", "b.sav"}},
        {"Alphabetical", true, {"c.sav", "b.sav", "a.sav"}},  {"Alphabetical", false, {"a.sav", "b.sav", "c.sav"}},
        {"Shuffled", true, {"b.sav", "c.sav", "a.sav"}},  // any other word sorts by time
    };
    for (const Case& c : cases)
    {
        ConfigOptions::LoadSaveScreenSortType = c.mType;
        ConfigOptions::LoadSaveScreenSortReverse = c.mReverse;
        // A fresh list for each case, so no result depends on the order the previous case left
        // behind.
        std::vector<std::string> names{"a.sav", "b.sav", "c.sav"};
        LoadSaveScreen::SortSaveFiles(names);
        EXPECT_EQ(names, c.mOrder) << c.mType << " " << c.mReverse;
    }

    // A name whose summary was erased meanwhile is reported and sorts as the oldest.
    ConfigOptions::LoadSaveScreenSortType = "Chronological";
    ConfigOptions::LoadSaveScreenSortReverse = true;
    // Catches the report about the missing entry so that its text can be checked. The sort still
    // has to finish and return all three names.
    test::AssertRecorder asserts;
    std::vector<std::string> names{"gone.sav", "a.sav", "b.sav"};
    LoadSaveScreen::SortSaveFiles(names);
    EXPECT_EQ(names, (std::vector<std::string>{"b.sav", "a.sav", "gone.sav"}));
    EXPECT_TRUE(asserts.Saw("saveInfo1It != LoadSaveScreen::mSaveInfos.end() && saveInfo2It != "
                            "LoadSaveScreen::mSaveInfos.end() && \"Unable to find save infos to compare\""));
}

// Builds the summary text from the stored entry and marks each tag that a filter word matches.
// With "FINALE sto", the first word matches the display name Grand Finale and so marks BossFight,
// the second matches Storm, and Sword stays plain.
TEST_F(LoadSaveScreenTest, TheSummaryMarksTheTagsTheFilterMatched)
{
    AddText("BossFight", "Grand Finale");
    SaveInfo info = Summary(DateTime(), {"Storm", "BossFight", "Sword"});
    info.mSpentShrinePoints = 1234567;
    LoadSaveScreen::mSaveInfos.Insert("Run.sav", info);
    // The same object is reused for a second entry. Its tags are cleared, so the text must end
    // after the heat line without a trailing separator.
    info.mDebugToolsUsed = 1;
    info.mSpentShrinePoints = 0;
    info.mTags.clear();
    LoadSaveScreen::mSaveInfos.Insert("Cheat.sav", info);

    EXPECT_EQ(
        LoadSaveScreen::FormatSaveInfo("Run.sav", "FINALE sto"),
        "Save Info: \\n No Cheats \\n 1,234,567 Heat \\n {#RareFormat}Storm \\n {#RareFormat}BossFight \\n Sword");
    EXPECT_EQ(LoadSaveScreen::FormatSaveInfo("Cheat.sav", ""), "Save Info: \\n Used Cheats \\n 0 Heat");
    // A name without an entry gives an empty text rather than a heading with nothing below it.
    EXPECT_EQ(LoadSaveScreen::FormatSaveInfo("Missing.sav", ""), "");
    EXPECT_EQ(LoadSaveScreen::FormatSaveInfo("", ""), "") << "a component that is no save button shows nothing";
}

TEST_F(LoadSaveScreenTest, ButtonsFillColumnsInsideTheSafeAreaAndPagesCountThem)
{
    // Rows at 100, 400, 700 (the next, 1000, lies below the safe area); columns 800 apart, so two
    // fit left of the right edge and the third starts the next page.
    int32_t perPage = -1;
    // Eight buttons fill each column from top to bottom before the next column starts. Three rows
    // by two columns make a page of six; the last two buttons keep counting to the right at x =
    // 1800 instead of starting again at the left edge.
    const std::vector<Vector2> places =
        LoadSaveScreen::PlaceSaveButtons(8, Vector2(200.0f, 100.0f), Vector2(800.0f, 300.0f), perPage);
    const std::vector<Vector2> expected{{200, 100},  {200, 400},  {200, 700},  {1000, 100},
                                        {1000, 400}, {1000, 700}, {1800, 100}, {1800, 400}};
    ASSERT_EQ(places.size(), expected.size());
    for (size_t i = 0; i < places.size(); ++i)
    {
        EXPECT_EQ(places[i].x, expected[i].x) << i;
        EXPECT_EQ(places[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(perPage, 6);
    // Pages count from zero: eight saves at six per page need pages 0 and 1, so the last page is
    // 1.
    EXPECT_EQ(LoadSaveScreen::GetLastPage(8, perPage), 1);
    // Without buttons the page size is written as 0, not left at the 6 of the call before.
    // GetLastPage must therefore cope with a page size of zero.
    EXPECT_TRUE(LoadSaveScreen::PlaceSaveButtons(0, Vector2(200.0f, 100.0f), Vector2(800.0f, 300.0f), perPage).empty());
    EXPECT_EQ(perPage, 0);
}

// A full page must not open an empty one after it: 10 saves at 5 per page end on page 1, and the
// eleventh save adds page 2.
TEST_F(LoadSaveScreenTest, TheLastPage)
{
    struct Case
    {
        int32_t mVisible;
        int32_t mPerPage;
        int32_t mLast;
    };
    // No save fits a page: the right arrow shows and one page further is allowed.
    for (const Case& c : {Case{0, 0, 1}, Case{5, 5, 0}, Case{6, 5, 1}, Case{10, 5, 1}, Case{11, 5, 2}, Case{1, 5, 0}})
        EXPECT_EQ(LoadSaveScreen::GetLastPage(c.mVisible, c.mPerPage), c.mLast) << c.mVisible << "/" << c.mPerPage;
}

TEST_F(LoadSaveScreenTest, TheSummaryJobReadsOnlyUnreadEntriesAndKeepsTheFileTime)
{
    // Two real saves of the fixture game, a damaged file and one summary read before.
    ProfileManager::sCurrentProfileName = "Profile1";
    ProgressManager::sMonotonicClock = &PickerClock;
    {
        test::ScriptTestHost host;
        std::ifstream in(test::DataPath("Progress/Game.lua"), std::ios::binary);
        std::stringstream game;
        game << in.rdbuf();
        ASSERT_FALSE(game.str().empty());
        ASSERT_TRUE(host.Run(game.str()));
        // Two saves through the real save code, so their summaries have tags and points to read.
        // The clock is moved on before each, and the scheduler is drained so that both files are
        // on disk before the folder is listed.
        for (const char* name : {"RunA", "RunB"})
        {
            sPickerNowMs += 1000;
            ASSERT_EQ(ProgressManager::Save(name, "", false, false), 3);
            LoadTaskScheduler.WaitIdle();
        }
    }
    // 300 bytes that do not form a save, which the job must mark as damaged without stopping.
    AddFile("Broken.sav", 300, 1);
    const std::vector<std::string> names =
        Names(LoadSaveScreen::ListSaveFiles(&mSaves.mDevice, false, ProfileManager::sCurrentProfileName));
    ASSERT_EQ(names.size(), 3u);
    // Keeps the entry as the listing made it, with the file's time, to show later that reading the
    // summary fills in tags and points but leaves the time and its text alone.
    SaveInfo before;
    ASSERT_TRUE(LoadSaveScreen::mSaveInfos.Find("RunA.sav", before));
    // An entry that has tags counts as read. This tag is not in the real save, so it would
    // disappear if the job read the file again.
    LoadSaveScreen::mSaveInfos.Replace("RunB.sav", Summary(DateTime(), {"ReadBefore"}));

    // The two flags the job shares with the picker: the first lets it go on, the second is cleared
    // when it ends. It must be cleared even when the job was told to stop, because other work
    // waits for it.
    std::atomic<bool> allowed{false};
    std::atomic<bool> reading{true};
    LoadSaveScreen::ReadSaveSummaries(names, &mSaves.mDevice, "Profile1", allowed, reading);
    SaveInfo info;
    ASSERT_TRUE(LoadSaveScreen::mSaveInfos.Find("RunA.sav", info));
    EXPECT_TRUE(info.mTags.empty()) << "a leaving picker reads nothing";
    EXPECT_FALSE(reading.load());

    allowed = true;
    {
        test::AssertRecorder asserts;
        std::vector<std::string> withMissing = names;
        // The unknown name is put first, so the checks on RunA below also prove that the job
        // reports it and carries on with the names after it.
        withMissing.insert(withMissing.begin(), "Vanished.sav");
        LoadSaveScreen::ReadSaveSummaries(withMissing, &mSaves.mDevice, "Profile1", allowed, reading);
        EXPECT_TRUE(asserts.Saw("Save button does not exist"));
    }
    EXPECT_FALSE(reading.load());
    ASSERT_TRUE(LoadSaveScreen::mSaveInfos.Find("RunA.sav", info));
    EXPECT_EQ(info.mTags, (std::vector<std::string>{"Alpha", "Storm", "Sword", "Swift", "WellShop", "FishingPoint"}));
    EXPECT_EQ(info.mSpentShrinePoints, 120);
    EXPECT_EQ(info.mTime.ComputeUnixTime(), before.mTime.ComputeUnixTime()) << "the listed time is the file's";
    EXPECT_EQ(info.mTimeText, before.mTimeText);
    ASSERT_TRUE(LoadSaveScreen::mSaveInfos.Find("RunB.sav", info));
    EXPECT_EQ(info.mTags, std::vector<std::string>{"ReadBefore"}) << "a read summary is not read again";
    ASSERT_TRUE(LoadSaveScreen::mSaveInfos.Find("Broken.sav", info));
    // Damage is recorded in its own field while the tags stay empty. Empty tags are what makes an
    // entry count as unread.
    EXPECT_EQ(info.mCorrupt, 1);
    EXPECT_TRUE(info.mTags.empty()) << "a damaged save stays unread, so the next picker tries again";
    EXPECT_EQ(LoadSaveScreen::FormatSaveInfo("Broken.sav", ""), "Save Info: \\n No Cheats \\n 0 Heat");

    ForgetTheSaves();
}

TEST_F(LoadSaveScreenTest, TheCleanUpDeletesTheOldestRunSavesBeyondTheLimitOnce)
{
    // 2,100 run saves a minute apart and an older profile save holding "Run".
    AddFile("Profile9Run.sav", 20, 3000);
    for (int i = 0; i < 2100; ++i)
    {
        // The zero-padded number makes name order follow age: Run0000.sav is 2100 minutes old and
        // Run2099.sav one minute old. The profile save, at 3000 minutes, is older than all of
        // them.
        char name[32];
        std::snprintf(name, sizeof(name), "Run%04d.sav", i);
        AddFile(name, 20, 2100 - i);
    }
    std::vector<std::string> names = Names(LoadSaveScreen::ListSaveFiles(&mSaves.mDevice, false, "Profile1"));
    ASSERT_EQ(names.size(), 2101u);
    // The clean-up takes its candidates from the end of the list it is given, so the list must be
    // sorted newest first before the call.
    LoadSaveScreen::SortSaveFiles(names);
    ASSERT_EQ(names.front(), "Run2099.sav");
    ASSERT_EQ(names.back(), "Profile9Run.sav");
    // An old save whose summary was erased is not known to be old and stays.
    LoadSaveScreen::mSaveInfos.Erase("Run0005.sav");

    std::atomic<bool> allowed{true};
    std::atomic<bool> blocked{true};
    EXPECT_EQ(LoadSaveScreen::DeleteExtraDevSaves(names, true, 2000, &mSaves.mDevice, allowed, blocked), 0)
        << "blocked until the summary job ends";
    blocked = false;
    EXPECT_TRUE(LoadSaveScreen::IsCleanupEnabled());
    // The number of candidates is 2101 - 2000 + 20 = 121, taken from the oldest: Profile9Run.sav
    // and Run0000.sav to Run0119.sav. The profile save and Run0005.sav, which has no entry, are
    // passed over, which leaves 119 deletions. The candidates passed over are not made up for by
    // newer saves.
    EXPECT_EQ(LoadSaveScreen::DeleteExtraDevSaves(names, true, 2000, &mSaves.mDevice, allowed, blocked), 119);
    // 2101 - 119 = 1982 files stay. The extra 20 takes the folder below the limit, so the next few
    // saves do not trigger another clean-up.
    EXPECT_EQ(mSaves.mDevice.ListFiles("", "", "*.sav").size(), 1982u);
    for (const char* gone : {"Run0000.sav", "Run0004.sav", "Run0006.sav", "Run0119.sav"})
        EXPECT_FALSE(mSaves.mDevice.Exists("", "", gone)) << gone;
    for (const char* kept : {"Profile9Run.sav", "Run0005.sav", "Run0120.sav", "Run2099.sav"})
        EXPECT_TRUE(mSaves.mDevice.Exists("", "", kept)) << kept;
    // The successful run set the blocked flag again, so this second call with the same list
    // deletes nothing.
    EXPECT_EQ(LoadSaveScreen::DeleteExtraDevSaves(names, true, 2000, &mSaves.mDevice, allowed, blocked), 0)
        << "one clean-up per picker";
}

// First the options that permit a clean-up, then the conditions checked inside the deletion
// itself. Only the exact sort word with the newest first is accepted, since the deletion works
// from the end of the list and another order would put other saves there.
TEST_F(LoadSaveScreenTest, TheCleanUpNeedsTheOptionsTheLimitAndAStayingPicker)
{
    struct Case
    {
        const char* mName;
        bool mAutoDelete;
        const char* mSortType;
        bool mReverse;
        bool mEnabled;
    };
    for (const Case& c :
         {Case{"default", true, "Chronological", true, true},
          Case{"auto delete off", false, "Chronological", true, false},
          Case{"alphabetical", true, "Alphabetical", true, false}, Case{"another word", true, "Shuffled", true, false},
          Case{"oldest first", true, "Chronological", false, false}})
    {
        ConfigOptions::AutoDeleteExtraDevSaves = c.mAutoDelete;
        ConfigOptions::LoadSaveScreenSortType = c.mSortType;
        ConfigOptions::LoadSaveScreenSortReverse = c.mReverse;
        EXPECT_EQ(LoadSaveScreen::IsCleanupEnabled(), c.mEnabled) << c.mName;
    }

    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i)
    {
        names.push_back("Run" + std::to_string(i) + ".sav");
        AddFile(names.back(), 20, 10 - i);
        // Each name needs an entry in the table, because the clean-up passes over saves it has no
        // summary for.
        LoadSaveScreen::mSaveInfos.Insert(names.back(), SaveInfo());
    }
    std::atomic<bool> allowed{true};
    // Cleared again before each further call: even a clean-up that deletes nothing can set it, and
    // the next check would then pass for the wrong reason.
    std::atomic<bool> blocked{false};
    EXPECT_EQ(LoadSaveScreen::DeleteExtraDevSaves(names, false, 2, &mSaves.mDevice, allowed, blocked), 0);
    EXPECT_TRUE(blocked.load()) << "a disabled clean-up still spends the picker's one clean-up";
    blocked = false;
    EXPECT_EQ(LoadSaveScreen::DeleteExtraDevSaves(names, true, 4, &mSaves.mDevice, allowed, blocked), 0)
        << "not above the limit";
    blocked = false;
    allowed = false;
    EXPECT_EQ(LoadSaveScreen::DeleteExtraDevSaves(names, true, 2, &mSaves.mDevice, allowed, blocked), 0)
        << "a leaving picker deletes nothing";
    blocked = false;
    allowed = true;
    // k = 4 - 2 + 20 is capped at the four names.
    EXPECT_EQ(LoadSaveScreen::DeleteExtraDevSaves(names, true, 2, &mSaves.mDevice, allowed, blocked), 4);
}

// The picker itself on a save folder, with the demo's layout, driven through the input system as
// the game drives it.
class LoadSaveScreenMenuTest : public LoadSaveScreenTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first so that the summary table is empty before any picker lists the
        // folder.
        LoadSaveScreenTest::SetUp();
        mSavedGame = FileSystem::GetResourceDirectory(kResourceGame);
        // Points the game resources at the real content, so the picker is built from the layout
        // the demo uses. The former directory is kept and put back in TearDown.
        FileSystem::SetResourceDirectory(kResourceGame, test::DataPath("../../Content/Game"));
        // The picker opened here gets no device as an argument; it works on this global one. The
        // pointer refers to a fixture member, so TearDown has to clear it.
        sDevSaveDevice = &mSaves.mDevice;
        ProfileManager::sCurrentProfileName = "Profile1";
        ConfigOptions::UseMouse = false;
        // Replaces opening a folder on the desktop with an entry in mCalls. Both hooks capture
        // this fixture, so they must be replaced before it is destroyed.
        LoadSaveScreen::sOpenFolder = [this](const std::string& folder) { mCalls.push_back("reveal " + folder); };
        LoadSaveScreen::sCallRecorder = [this](const std::string& call) { mCalls.push_back(call); };
    }
    void TearDown() override
    {
        // Background jobs may still be using the picker, so they have to end before the screen
        // manager and its screens go away. A test that closes its screens itself must set mPicker
        // to null, or this line would use a dead object.
        if (mPicker != nullptr)
            mPicker->WaitForJobs();
        mScreens.reset();
        LoadSaveScreen::sOpenFolder = [](const std::string&) {};
        LoadSaveScreen::sCallRecorder = nullptr;
        EndedRuns::Forget();
        sDevSaveDevice = nullptr;
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGame);
        ClearPlatformInputState();
        // The base teardown comes last, after the screens are gone, because it clears the summary
        // table and the options they use.
        LoadSaveScreenTest::TearDown();
    }

    void Open(bool backups = false)
    {
        // Assigning builds the new manager before the old one is destroyed. Tests that open a
        // second picker therefore close the first one themselves.
        mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
        mPicker = VEL_NEW(LoadSaveScreen, backups);
        // Init comes before the push, so the screen is complete when the manager takes it over.
        // From then on mPicker is a plain pointer into the manager's list.
        mPicker->Init(mScreens.get(), "");
        mScreens->PushScreen(mPicker);
        // Finishing the summaries and waiting for the jobs makes the picker's state settled when
        // Open returns, so tests need no waiting of their own.
        mPicker->FinishSummaries();
        mPicker->WaitForJobs();
    }

    // One update with exactly `keys` (and mouse `buttons`) down.
    void Step(std::initializer_list<KeyCode> keys, std::initializer_list<MouseButtonCode> buttons = {})
    {
        // Sets the whole input state for one frame, so a key not named here is up. Tests call Step
        // with an empty list to release a key, so that a later Step can press it anew. The input
        // goes straight to the picker, whatever stands above it.
        test::InputFrame(keys, buttons);
        mPicker->HandleInput(&mInput, 0.1f);
    }

    // One update with exactly `keys` and the pad's `pads` down, handled and then updated by the top
    // screen still standing (the restore question over the picker while it is open).
    void StepTop(std::initializer_list<KeyCode> keys, std::initializer_list<PadButtonCode> pads = {})
    {
        // The first player's input: the screens move its cursor onto the focus they take.
        InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
        ASSERT_NE(input, nullptr);
        test::InputFrame(keys);
        // Every pad button in the range is written, pressed or not. Otherwise a button from the
        // previous step would stay down.
        for (PadButtonCode button = GamepadButtonId::Start; button <= GamepadButtonId::BigButton; ++button)
            input->SetGamepadButtonState(button, std::find(pads.begin(), pads.end(), button) != pads.end());
        // A copy of the list, because handling input can open or close screens and change the
        // manager's own list.
        const std::vector<GameScreen*> screens = mScreens->GetScreens();
        for (auto it = screens.rbegin(); it != screens.rend(); ++it)
        {
            // A closing screen can still be on the list. It is skipped, so the input goes to the
            // next one below.
            if (!(*it)->IsExiting())
            {
                (*it)->HandleInput(input, 0.1f);
                (*it)->Update(0.1f, nullptr);
                // Stops after one screen, so a press that closes the question does not also reach
                // the picker in the same step.
                return;
            }
        }
    }

    // The restore question standing over the picker, or null.
    ExitConfirmDialog* Question() const
    {
        // A question that has been answered may stay listed while it closes, so it is counted as
        // gone as soon as it is exiting.
        for (GameScreen* screen : mScreens->GetScreens())
            if (auto* question = dynamic_cast<ExitConfirmDialog*>(screen); question != nullptr && !question->IsExiting())
                return question;
        return nullptr;
    }

    // Chooses the backup and answers the question with its confirm button.
    void RestoreBackup(const std::string& file)
    {
        // Choosing the backup only opens the question; the restore happens when the confirm button
        // is pressed. The assertions here leave this helper and not the calling test, so callers
        // check the outcome themselves.
        ASSERT_NE(SaveButton(file), nullptr);
        mPicker->LoadSelectedSave(SaveButton(file));
        ASSERT_NE(Question(), nullptr);
        Question()->mConfirmButton->Press(Question()->mConfirmButton->GetPosition());
    }

    // Looks a button up by its tag, which holds the file name. The result is null if no button
    // carries that name.
    GUIComponentButton* SaveButton(const std::string& file) const
    {
        for (GUIComponentButton* button : mPicker->mSaveButtons)
            if (button->mTag == file)
                return button;
        return nullptr;
    }

    // Records assertions for the whole life of the fixture, including those raised while screens
    // are set up and closed.
    test::AssertRecorder mAsserts;
    test::InputSystemScope mInputSystem;
    // The input that Step hands to the picker. StepTop uses the first player's input instead.
    InputHandler mInput{0};
    std::unique_ptr<ScreenManager> mScreens;
    LoadSaveScreen* mPicker = nullptr;
    // What the picker did, in order, as texts such as "dev load AlphaRun.sav" or "restore backup
    // Profile1.sav.bak". The order matters where a restore must come before a load.
    std::vector<std::string> mCalls;
    std::string mSavedGame;
};

// An empty folder has a page size of zero, for which the last page is 1. The arrows follow from
// that: right shows on page 0, left on page 1, and a second NextPage stays on page 1.
TEST_F(LoadSaveScreenMenuTest, AnEmptyFolderShowsNoSavesAndStillPages)
{
    Open();
    EXPECT_TRUE(mPicker->mSaveButtons.empty());
    mPicker->Update(0.1f, nullptr);
    // Without a visible save the last page is 1.
    EXPECT_EQ(mPicker->mRightArrow->mTargetOpacity, 1.0f);
    EXPECT_EQ(mPicker->mLeftArrow->mTargetOpacity, 0.0f);
    mPicker->NextPage();
    mPicker->NextPage();
    EXPECT_EQ(mPicker->mPage, 1);
    // The arrows' target opacity is set in Update, so a page turn shows in them only after another
    // call.
    mPicker->Update(0.1f, nullptr);
    EXPECT_EQ(mPicker->mLeftArrow->mTargetOpacity, 1.0f);
    EXPECT_EQ(mPicker->mRightArrow->mTargetOpacity, 0.0f);
}

// In a window of 4:3 the backups' picker stands in the picture between the bars: every component,
// the backup's entry included, where it is at 16:9 plus the bar, the visible ones inside the
// picture, and its back covers the whole window.
TEST_F(LoadSaveScreenMenuTest, InALetterboxedWindowThePickerStandsInThePicture)
{
    const test::ScopedDesignSpace design;
    AddSave("Profile1.sav.bak", "Crypt", 1);
    Open(true);
    // The places are kept as values, because the picker they come from is destroyed before the
    // second one is opened.
    const std::vector<Vector2> wide = test::PlacesOf(mPicker->GetComponents());
    ASSERT_NE(SaveButton("Profile1.sav.bak"), nullptr);
    EXPECT_TRUE(SaveButton("Profile1.sav.bak")->IsVisible());
    mPicker->WaitForJobs();
    mScreens.reset();
    mPicker = nullptr;

    // The resize comes before the second picker is opened, so this one is built for the new window
    // from the start.
    Resolution::Resize(1024, 768);
    Open(true);
    const Vector2 bar = Resolution::sDesignOffset;
    // At 4:3 a design 1920 wide is 1440 high, 360 more than the 1080 of 16:9. Half of that lies
    // above the picture, hence 180.
    ASSERT_EQ(bar, Vector2(0.0f, 180.0f));
    test::ExpectLetterboxedPlaces(mPicker->GetComponents(), wide, bar);
    EXPECT_TRUE(SaveButton("Profile1.sav.bak")->IsVisible());
    test::ExpectCoversTheWindow(mPicker->mBack->GetBounds(), bar);

}

// Space is text for the filter and never a confirmation, while Enter confirms. The resulting
// filter of one space contains no words, so every save still matches and the first one can be
// selected.
TEST_F(LoadSaveScreenMenuTest, SpaceTypesIntoTheFilterAndEnterLoadsTheSelectedSave)
{
    AddFile("AlphaRun.sav", 40, 5);
    AddFile("BetaRun.sav", 40, 1);
    Open();
    ASSERT_NE(mPicker->GetSelectedComponent(), nullptr);
    EXPECT_FALSE(mPicker->IsConfirmPressed(&mInput));
    // The press is checked while the key is still down, when it would count as a confirmation if
    // it could; the step after it releases the key.
    Step({KeyboardButtonId::Space});
    EXPECT_FALSE(mPicker->IsConfirmPressed(&mInput));
    Step({});
    EXPECT_EQ(mPicker->mFileFilter->GetText(), " ");
    EXPECT_TRUE(mCalls.empty());
    // The edit moved the pointer onto the first save that shows, and the selection with it.
    EXPECT_FALSE(ConfigOptions::UseMouse);
    ASSERT_NE(mPicker->GetSelectedComponent(), nullptr);
    const std::string selected = mPicker->GetSelectedComponent()->mTag;
    EXPECT_EQ(selected, mPicker->GetFirstEnabledSaveButton()->mTag);
    Step({KeyboardButtonId::Enter});
    // One entry exactly: the earlier Space must not have loaded anything, and Enter loads the
    // selected file once. Its name is also stored in the two options checked below.
    EXPECT_EQ(mCalls, std::vector<std::string>{"dev load " + selected});
    EXPECT_EQ(ConfigOptions::LastManualLoadName, selected);
    EXPECT_EQ(ConfigOptions::DirectLoadSave, selected);
}

// The picker opens on its first backup, and choosing it asks first, on the answer that keeps the
// profile's save: the press that opened
// the question and a second press of A leave the save as it is and give the focus back to the
// backup; only the confirm answer, reached by moving off the cancel answer, restores the backup.
// One question stands at a time.
TEST_F(LoadSaveScreenMenuTest, ABackupReplacesTheSaveOnlyWhenTheQuestionIsConfirmed)
{
    using namespace GamepadButtonId;
    AddSave("Profile1.sav.bak", "Crypt", 1);
    Controls::Initialize();
    PlayerManager& players = PlayerManager::Instance();
    // StepTop reads the first player's input, so a player with a controller must exist. One left
    // from earlier is reused instead of added twice.
    players.AssignController(players.GetPlayer(0) != nullptr ? players.GetPlayer(0) : players.AddPlayer(0), 0);
    Open(true);
    ASSERT_NE(SaveButton("Profile1.sav.bak"), nullptr);
    EXPECT_EQ(mPicker->GetMouseOverComponent(), SaveButton("Profile1.sav.bak"));
    // Each press is followed by a step with nothing held. Without the release, the A that opened
    // the question would still be down, and the next A would not be a new press.
    StepTop({}, {A});
    StepTop({});
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->GetTextKey(), LoadSaveScreen::kRestoreQuestion);
    EXPECT_EQ(Question()->GetMouseOverComponent(), Question()->mCancelButton);
    // The picker and one question: the press did not open a second one.
    EXPECT_EQ(mScreens->GetScreens().size(), 2u);
    // The default answer keeps the save and gives the focus back to the backup.
    StepTop({}, {A});
    StepTop({});
    EXPECT_EQ(Question(), nullptr);
    EXPECT_TRUE(mCalls.empty());
    EXPECT_FALSE(mPicker->IsExiting());
    EXPECT_EQ(mPicker->GetMouseOverComponent(), SaveButton("Profile1.sav.bak"));
    // Moved to the confirm answer, the press restores.
    StepTop({}, {A});
    StepTop({});
    ASSERT_NE(Question(), nullptr);
    StepTop({}, {DPadLeft});
    StepTop({});
    EXPECT_EQ(Question()->GetMouseOverComponent(), Question()->mConfirmButton);
    StepTop({}, {A});
    StepTop({});
    EXPECT_EQ(Question(), nullptr);
    // The restore writes the backup into the profile's own slot, and what is loaded afterwards is
    // that slot and not the backup file.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"restore backup Profile1.sav.bak", "dev load Profile1.sav"}));
    EXPECT_TRUE(mPicker->IsExiting());
    // The screens are closed before the players are shut down, because they use the first player's
    // input.
    mPicker->WaitForJobs();
    mScreens.reset();
    mPicker = nullptr;
    players.ShutDown();
    Controls::Shutdown();
}

// The restore puts in place the bytes the confirmed caption was read from, though a save rotated
// another one into the backup meanwhile, and keeps the save it replaced as the newest backup: the
// picker opened again offers it first, and restoring it brings the replaced run back.
TEST_F(LoadSaveScreenMenuTest, ARestoreFollowedByARestoreOfTheReplacedSaveBringsItBack)
{
    const std::string yard = SaveAt("Yard");
    const std::string crypt = SaveAt("Crypt");
    WriteFile("Profile1.sav", yard, 5);
    WriteFile("Profile1.sav.bak", crypt, 10);
    // The counter that numbers the backups. A restore advances it from 6 to 7 and stores the
    // replaced save as bak7.
    ConfigOptions::BackupSaveCount = 6;
    Open(true);
    ASSERT_NE(SaveButton("Profile1.sav.bak"), nullptr);
    mPicker->LoadSelectedSave(SaveButton("Profile1.sav.bak"));
    ASSERT_NE(Question(), nullptr);
    // Changes the file while the question is open. If the restore read the file again at this
    // point, Profile1.sav would end up with the save made at Hall.
    WriteFile("Profile1.sav.bak", SaveAt("Hall"), 1);
    Question()->mConfirmButton->Press(Question()->mConfirmButton->GetPosition());
    EXPECT_EQ(mCalls, (std::vector<std::string>{"restore backup Profile1.sav.bak", "dev load Profile1.sav"}));
    EXPECT_EQ(mSaves.Read("Profile1.sav"), crypt) << "the backup the player confirmed";
    EXPECT_EQ(mSaves.Read("Profile1.sav.bak7"), yard);
    EXPECT_EQ(ConfigOptions::BackupSaveCount, 7);
    mPicker->WaitForJobs();
    mScreens.reset();
    mPicker = nullptr;

    mCalls.clear();
    Open(true);
    // The backup file now holding Hall, and bak7 with the replaced save.
    ASSERT_EQ(mPicker->mSaveButtons.size(), 2u);
    // Yard was first written 5 minutes ago and Hall 1 minute ago, so Yard can come first only
    // because storing it as a backup counts as new.
    EXPECT_EQ(mPicker->mSaveButtons.front()->mTag, "Profile1.sav.bak7") << "the replaced save is the newest";
    RestoreBackup("Profile1.sav.bak7");
    EXPECT_EQ(mCalls, (std::vector<std::string>{"restore backup Profile1.sav.bak7", "dev load Profile1.sav"}));
    EXPECT_EQ(mSaves.Read("Profile1.sav"), yard);
    // After slot 7 the numbering starts again at 1, so the save replaced this time goes to bak1.
    EXPECT_EQ(mSaves.Read("Profile1.sav.bak1"), crypt);
}

// A backup that cannot take the save's place (a folder holding a file stands there) is reported,
// nothing is loaded, and the picker stays for another choice.
TEST_F(LoadSaveScreenMenuTest, ARestoreThatFailsSaysSoAndLeavesThePickerOpen)
{
    AddSave("Profile1.sav.bak", "Crypt", 1);
    // A folder with a file in it takes the name of the save, so no file can be put there. The file
    // inside also shows whether the failed restore touched anything.
    ASSERT_TRUE(FileSystem::CreateDirectories(mSaves.mFolder.File("Profile1.sav")));
    mSaves.mFolder.Write("Profile1.sav/kept", "what the player keeps there");
    Open(true);
    RestoreBackup("Profile1.sav.bak");
    // No load follows the failed restore, so the profile does not start from a slot that was never
    // written.
    EXPECT_EQ(mCalls, std::vector<std::string>{"restore backup Profile1.sav.bak"});
    EXPECT_FALSE(mPicker->IsExiting());
    // The top screen is the last in the list, so the message has to stand above the picker.
    const auto* message = dynamic_cast<const MessageDialog*>(mScreens->GetScreens().back());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetTextKey(), LoadSaveScreen::kRestoreFailedMessage);
    EXPECT_EQ(mSaves.mFolder.Read("Profile1.sav/kept"), "what the player keeps there");
}

// Without a backup the picker says so, offers no page to turn, and waits on its way back.
TEST_F(LoadSaveScreenMenuTest, AProfileWithoutABackupIsToldSo)
{
    // The file exists but does not read as a save. The picker must treat that like having no
    // backup at all, instead of offering an entry that can't be restored.
    AddFile("Profile1.sav.bak", 40, 1);
    Open(true);
    mPicker->Update(0.1f, nullptr);
    EXPECT_TRUE(mPicker->mSaveButtons.empty());
    EXPECT_FALSE(mPicker->mNoBackupsText->mIsHidden);
    EXPECT_STREQ(mPicker->mNoBackupsText->mData.DisplayNameId.c_str(), "LoadSaveScreen_NoBackups");
    // The element type is written out because the four components are held through different
    // pointer types, which a plain braced list could not combine.
    for (const GUIComponent* hidden : std::initializer_list<const GUIComponent*>{
             mPicker->mLeftArrow, mPicker->mRightArrow, mPicker->mDeleteHint, mPicker->mOpenInWindowsHint})
        EXPECT_TRUE(hidden->mIsHidden);
    EXPECT_EQ(mPicker->GetMouseOverComponent(), mPicker->mCancelButton);
    mPicker->WaitForJobs();
    mScreens.reset();
    mPicker = nullptr;

    // The same file name now holds a readable save, so only its content makes the difference
    // between the two halves of the test.
    AddSave("Profile1.sav.bak", "Crypt", 1);
    Open(true);
    mPicker->Update(0.1f, nullptr);
    EXPECT_TRUE(mPicker->mNoBackupsText->mIsHidden);
    EXPECT_FALSE(mPicker->mRightArrow->mIsHidden);
}

// The hints name what the device in use does: the keys' and the mouse's two, or the pad's one.
TEST_F(LoadSaveScreenMenuTest, TheHintsFollowTheDeviceInUse)
{
    AddSave("Profile1.sav.bak", "Crypt", 1);
    for (const bool backups : {true, false})
    {
        Open(backups);
        // The hints are chosen in Update from the device active at that moment, so each switch is
        // followed by one Update before the checks.
        Controls::SetGamepadActive(true);
        mPicker->Update(0.1f, nullptr);
        EXPECT_EQ(mPicker->mDeleteHint->mDisplayNameId,
                  backups ? LoadSaveScreen::kBackupPadHint : LoadSaveScreen::kPadHint);
        EXPECT_FALSE(mPicker->mOpenInWindowsHint->IsVisible()) << backups;
        Controls::SetGamepadActive(false);
        mPicker->Update(0.1f, nullptr);
        EXPECT_EQ(mPicker->mDeleteHint->mDisplayNameId, LoadSaveScreen::kDeleteHint);
        EXPECT_TRUE(mPicker->mOpenInWindowsHint->IsVisible()) << backups;
        // The picker is closed at the end of each round, so the second kind is opened without the
        // first one still running jobs.
        mPicker->WaitForJobs();
        mScreens.reset();
        mPicker = nullptr;
    }
}

// A backup chosen for a profile whose run was given up or cleared is played again: the profile
// screen offers that run from then on.
TEST_F(LoadSaveScreenMenuTest, ABackupPlayedAgainIsNoLongerAnEndedRun)
{
    AddSave("Profile1.sav.bak", "Crypt", 1);
    // The run is marked as ended before the picker opens; confirming the restore has to take the
    // mark away again.
    EndedRuns::End("Profile1");
    Open(true);
    RestoreBackup("Profile1.sav.bak");
    EXPECT_EQ(mCalls, (std::vector<std::string>{"restore backup Profile1.sav.bak", "dev load Profile1.sav"}));
    EXPECT_FALSE(EndedRuns::HasEnded("Profile1", {}));
}

// A backup restored after a give-up is what Continue plays: the given-up run's temporary save,
// newer than the backup, takes the backup's bytes too, and its own backup keeps what it held.
TEST_F(LoadSaveScreenMenuTest, ABackupRestoredAfterAGiveUpIsWhatContinuePlays)
{
    ProgressManager::sMonotonicClock = &PickerClock;
    test::ScriptTestHost host;
    std::ifstream in(test::DataPath("Progress/Game.lua"), std::ios::binary);
    std::stringstream game;
    game << in.rdbuf();
    ASSERT_TRUE(host.Run(game.str()) && host.Holds("GameState ~= nil"));
    // Puts the game at a place and saves it under a name. Assertions inside the lambda leave the
    // lambda only, so the test itself goes on after one fails.
    const auto save = [&host](const char* location, const char* name) {
        ASSERT_TRUE(host.Run(std::string("GameState.LocationName = '") + location + "'"));
        sPickerNowMs += 1000;
        ASSERT_EQ(ProgressManager::Save(name, "", false, false), 3);
        LoadTaskScheduler.WaitIdle();
    };
    // The order of these four saves builds the files. The second save moves Yard into
    // Profile1.sav.bak, and the fourth leaves Deeper in the temporary save as the newest state of
    // the run that is given up.
    save("Yard", "Profile1");
    save("Crypt", "Profile1");
    save("Crypt", "Profile1_Temp");
    save("Deeper", "Profile1_Temp");
    ASSERT_EQ(mSaves.Read("Profile1.sav.bak").empty(), false);
    // Read before the restore, because the restore overwrites this file and its old content is
    // expected in the temporary save's backup afterwards.
    const std::string givenUpTemp = mSaves.Read("Profile1_Temp.sav");
    EndedRuns::End("Profile1");
    LoadTaskScheduler.WaitIdle();

    Open(true);
    RestoreBackup("Profile1.sav.bak");
    // Drains the scheduler so that the files compared below are in their final state.
    LoadTaskScheduler.WaitIdle();
    EXPECT_EQ(mSaves.Read("Profile1_Temp.sav"), mSaves.Read("Profile1.sav"));
    EXPECT_EQ(mSaves.Read("Profile1_Temp.sav.bak"), givenUpTemp);

    EndedRuns::Forget();
    // Lists the folder again after the restore, so the choice below is made from the files as they
    // are now.
    const std::vector<SaveInfo> listing = CloudSaveDownloadDialog::ListSaveFiles(&mSaves.mDevice);
    EXPECT_FALSE(EndedRuns::HasEnded("Profile1", listing));
    const SaveInfo preferred = ProgressManager::GetPreferredSave("Profile1", listing);
    // The profile's save and its temporary save now hold the same bytes, so either may be
    // preferred. What counts is that the place is Yard, the one in the backup, and not Deeper.
    EXPECT_EQ(preferred.mLocation, "Yard") << preferred.mFileName;
}

// Delete acts on the component under the pointer. Over the cancel button or an arrow it must
// neither remove a file nor hide the component; over a save button it deletes that file at once,
// with no question.
TEST_F(LoadSaveScreenMenuTest, DeleteActsOnlyOverASaveButton)
{
    AddFile("AlphaRun.sav", 40, 5);
    AddFile("BetaRun.sav", 40, 1);
    Open();
    const int32_t visible = mPicker->mNumVisibleSaves;
    for (GUIComponent* other :
         {static_cast<GUIComponent*>(mPicker->mCancelButton), static_cast<GUIComponent*>(mPicker->mRightArrow)})
    {
        mPicker->SetMouseOverComponent(other);
        Step({KeyboardButtonId::Delete});
        // Releases Delete, so that the next step with the key down is a new press.
        Step({});
        EXPECT_FALSE(other->mIsHidden);
    }
    EXPECT_TRUE(FileSystem::Exists(mSaves.mFolder.File("AlphaRun.sav")));
    EXPECT_TRUE(FileSystem::Exists(mSaves.mFolder.File("BetaRun.sav")));

    GUIComponentButton* alpha = SaveButton("AlphaRun.sav");
    ASSERT_NE(alpha, nullptr);
    mPicker->SetMouseOverComponent(alpha);
    Step({KeyboardButtonId::Delete});
    EXPECT_FALSE(FileSystem::Exists(mSaves.mFolder.File("AlphaRun.sav")));
    EXPECT_TRUE(FileSystem::Exists(mSaves.mFolder.File("BetaRun.sav")));
    // The button is hidden and disabled but not destroyed, so the pointer taken above is still
    // valid after the deletion.
    EXPECT_TRUE(alpha->mIsHidden);
    EXPECT_FALSE(alpha->mIsEnabled);
    // The counts wait for the next sort.
    EXPECT_EQ(mPicker->mNumVisibleSaves, visible);
}

TEST_F(LoadSaveScreenMenuTest, AShiftClickRevealsTheFolderInsteadOfLoading)
{
    AddFile("AlphaRun.sav", 40, 5);
    Open();
    GUIComponentButton* alpha = SaveButton("AlphaRun.sav");
    ASSERT_NE(alpha, nullptr);
    ASSERT_EQ(mPicker->GetSelectedComponent(), alpha);
    // The cursor is put on the button and the pointer target updated before the click, so the
    // click arrives over this save.
    mInput.mCursor.SetPosition(alpha->GetPosition());
    mPicker->UpdateMouseOver(&mInput, mInput.GetCursorScreenPosition());
    Step({KeyboardButtonId::LeftShift}, {0});
    EXPECT_TRUE(mPicker->mOpenInExplorer);
    // However the press arrives this frame, it reveals.
    alpha->Press(alpha->GetPosition());
    ASSERT_FALSE(mCalls.empty());
    EXPECT_EQ(mCalls.back(), "reveal " + mSaves.mFolder.Path());
    // Checks every recorded call and not just the last one, so a load that came before the folder
    // was revealed would also be found.
    for (const std::string& call : mCalls)
        EXPECT_EQ(call.rfind("dev load", 0), std::string::npos) << call;
    // Enter with Shift held loads.
    mCalls.clear();
    // Shift alone does not redirect the choice; it takes the mouse click. This step must also have
    // cleared the flag set by the click, or Enter would reveal the folder again.
    Step({KeyboardButtonId::LeftShift, KeyboardButtonId::Enter});
    EXPECT_EQ(mCalls, std::vector<std::string>{"dev load AlphaRun.sav"});
}

// The active button ends in " v" when reversed, which for time means newest first, and in " ^"
// otherwise. Choosing the sort that is already active turns its direction round.
TEST_F(LoadSaveScreenMenuTest, TheActiveSortButtonShowsItsDirectionAndAnotherWordSortsByTime)
{
    AddFile("AlphaRun.sav", 40, 1);
    AddFile("BetaRun.sav", 40, 5);
    Open();
    EXPECT_EQ(mPicker->mChronologicalSortButton->GetTextCopy().substr(
                  mPicker->mChronologicalSortButton->GetTextCopy().size() - 2),
              " v");
    mPicker->SortChronological();
    EXPECT_FALSE(ConfigOptions::LoadSaveScreenSortReverse);
    EXPECT_EQ(mPicker->mChronologicalSortButton->GetTextCopy().substr(
                  mPicker->mChronologicalSortButton->GetTextCopy().size() - 2),
              " ^");
    // Oldest first: BetaRun is 5 minutes old and AlphaRun 1 minute, so BetaRun leads.
    EXPECT_EQ(mPicker->mSaveButtons.front()->mTag, "BetaRun.sav");
    mPicker->SortAlphabetical();
    EXPECT_EQ(ConfigOptions::LoadSaveScreenSortType, "Alphabetical");
    EXPECT_FALSE(ConfigOptions::LoadSaveScreenSortReverse);
    EXPECT_EQ(mPicker->mSaveButtons.front()->mTag, "AlphaRun.sav");
    // Set directly in the options, as no button offers this word. Sorting falls back to time with
    // the newest first, so AlphaRun leads, yet the clean-up stays off because it asks for the
    // exact word.
    ConfigOptions::LoadSaveScreenSortType = "Sideways";
    ConfigOptions::LoadSaveScreenSortReverse = true;
    mPicker->SortAndLayout();
    EXPECT_EQ(mPicker->mSaveButtons.front()->mTag, "AlphaRun.sav");
    EXPECT_FALSE(LoadSaveScreen::IsCleanupEnabled());
}

}  // namespace
}  // namespace vel
