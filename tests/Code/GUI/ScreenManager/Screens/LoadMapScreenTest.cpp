// The map picker's list and its last-use cache: a maps folder listed with its files' times, the
// cache's records read onto the listed files (cut and duplicated records among them) and the
// byte-exact file written for a choice.
#include "Code/GUI/ScreenManager/Screens/LoadMapScreen.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/LoadMapScreenCache.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/DateTimeClock.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProgressManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"

#include "Support/AssertRecorder.h"
#include "Support/SaveFolder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using Bytes = std::vector<uint8_t>;

// The picker's clock: each reading one hour after the one before.
int64_t sPickerNow = 0;
// The step comes before the return, so sPickerNow holds the last value handed out. The press test
// relies on that when it compares a stored time with it.
int64_t PickerNow()
{
    sPickerNow += 3600;
    return sPickerNow;
}

// Noon UTC of the given day, as Unix seconds. struct tm counts years from 1900 and months from 0,
// so 2021, 3, 4 becomes 121, 2, 4. timegm reads the fields as UTC whatever the machine's time
// zone, and the fixed hour of 12 lets a test notice a shift to local time.
int64_t UtcSeconds(int year, int month, int day)
{
    struct tm fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = 12;
    return static_cast<int64_t>(timegm(&fields));
}

// One record: n, the name with ".map_text" and its zero byte, then the time's 64 bytes.
Bytes Record(const std::string& map, const DateTime& time)
{
    // The zero byte is part of the name field and is counted in n. For "Zed" the field is 3 + 9 +
    // 1 = 13 bytes, so with the eight bytes of n and the 64 of the time the whole record takes 85.
    LoadMapScreenCacheRecord record;
    record.mNameField = map + ".map_text" + std::string(1, '\0');
    record.mTime = EncodeCacheTime(time);
    return EncodeLoadMapScreenCache({record});
}

// Points the process-wide maps and temp directories at a temporary folder, so the static list and
// cache functions can run without a picker. The picker fixture below builds on it.
class LoadMapScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The old directories are kept because the setting is global: tests that run later in the
        // same process would otherwise look in this test's folder.
        mSavedMaps = FileSystem::GetResourceDirectory(kResourceMaps);
        mSavedTemp = FileSystem::GetResourceDirectory(kResourceTemp);
        FileSystem::CreateDirectories(mFolder.File("Maps"));
        FileSystem::CreateDirectories(mFolder.File("Temp"));
        FileSystem::SetResourceDirectory(kResourceMaps, mFolder.File("Maps"));
        FileSystem::SetResourceDirectory(kResourceTemp, mFolder.File("Temp"));
    }
    void TearDown() override
    {
        FileSystem::SetResourceDirectory(kResourceMaps, mSavedMaps);
        FileSystem::SetResourceDirectory(kResourceTemp, mSavedTemp);
    }

    // A map file whose last access and last write are at noon of the given days.
    void AddMap(const std::string& name, int64_t accessed, int64_t modified)
    {
        // The file must be written before its times are set, since the write itself stamps it with
        // the current time. In the array the access time comes first, then the write time. A
        // failed ASSERT here leaves only this helper and marks the test as failed; the test body
        // goes on.
        mFolder.Write("Maps/" + name, "map");
        const struct timespec times[2] = {{static_cast<time_t>(accessed), 0}, {static_cast<time_t>(modified), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, mFolder.File("Maps/" + name).c_str(), times, 0), 0);
    }

    std::vector<LoadMapScreen::MapEntry> List()
    {
        std::vector<LoadMapScreen::MapEntry> entries;
        LoadMapScreen::FindFiles(kResourceMaps, "", "*.map_text", entries);
        return entries;
    }

    // Names from a listing keep their extension, so callers ask for "Zed.map_text". The result
    // points into the given vector and is valid only until that vector is changed or assigned
    // again; null means no such entry.
    static const LoadMapScreen::MapEntry* Find(const std::vector<LoadMapScreen::MapEntry>& entries,
                                               const std::string& name)
    {
        for (const LoadMapScreen::MapEntry& entry : entries)
            if (entry.mName == name)
                return &entry;
        return nullptr;
    }

    void WriteCacheFile(const Bytes& bytes)
    {
        // The string is built from the byte range, not from a C string, because the records
        // contain zero bytes that would end it early.
        mFolder.Write("Temp/LoadMapScreen.cache", std::string(bytes.begin(), bytes.end()));
    }

    test::TempDir mFolder;
    std::string mSavedMaps;
    std::string mSavedTemp;
};

TEST_F(LoadMapScreenTest, TheListingTakesTheMapFilesWithTheirUtcTimesAndNothingElse)
{
    // The access and write years differ for each map, so a listing that swapped the two times
    // would fail the checks below.
    AddMap("Q_Alpha01.map_text", UtcSeconds(2021, 3, 4), UtcSeconds(2019, 1, 2));
    AddMap("Zed.map_text", UtcSeconds(2020, 6, 7), UtcSeconds(2022, 8, 9));
    mFolder.Write("Maps/Notes.txt", "not a map");
    // The decoys each break one condition: a wrong extension, the right extension not at the end,
    // a folder whose name matches the pattern, and a matching file one level down.
    mFolder.Write("Maps/Zed.map_text.bak", "not a map either");
    FileSystem::CreateDirectories(mFolder.File("Maps/Folder.map_text"));
    FileSystem::CreateDirectories(mFolder.File("Maps/Sub"));
    mFolder.Write("Maps/Sub/Deep.map_text", "in a subfolder");

    const std::vector<LoadMapScreen::MapEntry> entries = List();
    ASSERT_EQ(entries.size(), 2u);
    const LoadMapScreen::MapEntry* alpha = Find(entries, "Q_Alpha01.map_text");
    ASSERT_NE(alpha, nullptr);
    // The listing only fills in names and times. Entries have no button until a picker makes them.
    EXPECT_EQ(alpha->mButton, nullptr);
    EXPECT_EQ(alpha->mLastUsedTime.mYear, 2021);
    EXPECT_EQ(alpha->mLastUsedTime.mMonth, 3);
    EXPECT_EQ(alpha->mLastUsedTime.mDay, 4);
    EXPECT_EQ(alpha->mLastUsedTime.mHour, 12) << "in UTC";
    EXPECT_EQ(alpha->mModifiedTime.mYear, 2019);
    EXPECT_EQ(Find(entries, "Zed.map_text")->mModifiedTime.mYear, 2022);

    std::vector<LoadMapScreen::MapEntry> none;
    LoadMapScreen::FindFiles(kResourceMaps, "Missing", "*.map_text", none);
    EXPECT_TRUE(none.empty()) << "a folder that is not there lists nothing";
    // The same vector is used again, so the count of one below also depends on the missing folder
    // having added nothing.
    LoadMapScreen::FindFiles(kResourceMaps, "", "*.txt", none);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].mName, "Notes.txt");
}

TEST_F(LoadMapScreenTest, CacheRecordsSetTheLastUseOfListedFilesUpToADamagedRecord)
{
    AddMap("Q_Alpha01.map_text", UtcSeconds(2021, 1, 1), UtcSeconds(2021, 1, 1));
    AddMap("Q_Beta02.map_text", UtcSeconds(2022, 1, 1), UtcSeconds(2022, 1, 1));
    AddMap("Zed.map_text", UtcSeconds(2020, 1, 1), UtcSeconds(2020, 1, 1));
    // The cached years, 2030 and later, lie well after the files' own 2020 to 2022, so the year
    // alone tells whether a time came from the cache or from the file.
    DateTime zed(2030, 5, 6, 7, 8, 9);
    DateTime beta(2031, 1, 2, 3, 4, 5);
    DateTime betaLater(2032, 1, 2, 3, 4, 5);
    // A record of a map not listed, Zed's, Beta's twice (the later wins), then a cut record.
    Bytes cut = Record("Q_Alpha01", DateTime(2040, 1, 1, 0, 0, 0));
    // Q_Alpha01's record is 8 + 19 + 64 = 91 bytes; without the last 10 the name is still whole
    // but only 54 bytes of the time remain. A reader that checked the name alone would take a
    // damaged time.
    cut.resize(cut.size() - 10);
    // The record without a file comes first, to show that it neither adds an entry nor keeps the
    // records after it from being read.
    Bytes file = Record("Gone", DateTime(2035, 1, 1, 0, 0, 0));
    for (const Bytes& part : {Record("Zed", zed), Record("Q_Beta02", beta), Record("Q_Beta02", betaLater), cut})
        file.insert(file.end(), part.begin(), part.end());
    WriteCacheFile(file);

    std::vector<LoadMapScreen::MapEntry> entries = List();
    LoadMapScreen::ReadCache(entries);
    EXPECT_EQ(Find(entries, "Zed.map_text")->mLastUsedTime.mYear, 2030);
    EXPECT_EQ(Find(entries, "Zed.map_text")->mLastUsedTime.mSecond, 9);
    EXPECT_EQ(Find(entries, "Zed.map_text")->mLastUsedTime.ComputeUnixTime(), zed.ComputeUnixTime());
    EXPECT_EQ(Find(entries, "Q_Beta02.map_text")->mLastUsedTime.mYear, 2032) << "the later record wins";
    EXPECT_EQ(Find(entries, "Q_Alpha01.map_text")->mLastUsedTime.mYear, 2021) << "the cut record is not used";
    EXPECT_EQ(Find(entries, "Gone.map_text"), nullptr);

    // Records whose 64-bit fields are zero still give their calendar time.
    Bytes zeroed = Record("Zed", zed);
    // With a single record in the buffer, its last 32 bytes are the second half of the 64-byte
    // time. The calendar fields in the first half must be enough to rebuild the Unix time.
    memset(zeroed.data() + zeroed.size() - 32, 0, 32);
    WriteCacheFile(zeroed);
    // Listing again resets the entries to the files' own times. Without it Zed would still hold
    // 2030 from the first cache and the check would prove nothing.
    entries = List();
    LoadMapScreen::ReadCache(entries);
    EXPECT_EQ(Find(entries, "Zed.map_text")->mLastUsedTime.ComputeUnixTime(), zed.ComputeUnixTime());
    // Beta has no record in this cache and is back at its file's 2022, so the rebuilt time must
    // also compare correctly: 2030 is later than 2022.
    EXPECT_GT(Find(entries, "Zed.map_text")->mLastUsedTime, Find(entries, "Q_Beta02.map_text")->mLastUsedTime);
}

TEST_F(LoadMapScreenTest, WithoutACacheTheFilesKeepTheirTimesAndTheMissingFileIsOnlyLogged)
{
    AddMap("Zed.map_text", UtcSeconds(2020, 1, 1), UtcSeconds(2020, 1, 1));
    // The capture has to exist before ReadCache runs to catch its message. SetUp leaves the temp
    // folder empty, so there is no cache to open.
    LogCapture log;
    std::vector<LoadMapScreen::MapEntry> entries = List();
    LoadMapScreen::ReadCache(entries);
    EXPECT_EQ(entries[0].mLastUsedTime.mYear, 2020);
    EXPECT_TRUE(log.Contains("Could not open LoadMapScreen.cache"));
}

TEST_F(LoadMapScreenTest, WritingTheCacheGivesOneRecordPerEntryInOrderAndReadsBack)
{
    // These names have no extension, as in an open picker. WriteCache adds ".map_text" and the
    // zero byte, which is why the records later match the names of a listing.
    std::vector<LoadMapScreen::MapEntry> entries(2);
    entries[0].mName = "Zed";
    entries[0].mLastUsedTime = DateTime(2030, 1, 2, 3, 4, 5);
    entries[1].mName = "Q_Alpha01";
    entries[1].mLastUsedTime = DateTime(2021, 6, 7, 8, 9, 10);
    LoadMapScreen::WriteCache(entries);

    const std::string text = mFolder.Read("Temp/LoadMapScreen.cache");
    const Bytes expected = [&] {
        Bytes bytes = Record("Zed", entries[0].mLastUsedTime);
        const Bytes second = Record("Q_Alpha01", entries[1].mLastUsedTime);
        bytes.insert(bytes.end(), second.begin(), second.end());
        return bytes;
    }();
    // This must be an ASSERT: the checks below index into the text and take a substring from
    // offset 8, which needs a file of the expected size.
    ASSERT_EQ(Bytes(text.begin(), text.end()), expected);
    EXPECT_EQ(static_cast<uint8_t>(text[0]), 3 + 10) << "n is the name's length + 10";
    // The name starts after the eight bytes of n and is 13 bytes long with its zero byte.
    EXPECT_EQ(text.substr(8, 13), std::string("Zed.map_text") + '\0');
    EXPECT_EQ(mFolder.Names("Temp"), std::vector<std::string>{"LoadMapScreen.cache"}) << "no temporary file stays";

    // Only this map exists on disk, so listed[0] must be it, and Zed's record finds no file. The
    // file's time is in 2000, so the 2021 expected below can only come from the cache.
    AddMap("Q_Alpha01.map_text", UtcSeconds(2000, 1, 1), UtcSeconds(2000, 1, 1));
    std::vector<LoadMapScreen::MapEntry> listed = List();
    LoadMapScreen::ReadCache(listed);
    EXPECT_EQ(listed[0].mLastUsedTime.ComputeUnixTime(), entries[1].mLastUsedTime.ComputeUnixTime());
}

TEST(LoadMapScreenSaveChoiceTest, TheSaveOfAMapIsChosenByItsTokensPreferringRunsOrPostRewardAndNeverSurvival)
{
    // The names cover both separators, a space and a comma, and F_Opening012, which begins with
    // the wanted map's name but is a different token.
    const std::vector<std::string> all = {"F_Opening01 Run 3.sav", "F_Opening01 PostReward.sav",
                                          "F_Opening01 Survival.sav", "F_Opening012.sav", "Crypt01,Run.sav"};
    // An empty chosen means that no save names the map. The third case has only a Survival save
    // that matches: with no preferred save among the matches, that one is still returned.
    struct Case
    {
        std::vector<std::string> saves;
        std::string map;
        bool postReward;
        std::string chosen;
    } cases[] = {
        {all, "F_Opening01", false, "F_Opening01 Run 3.sav"},
        {all, "F_Opening01", true, "F_Opening01 PostReward.sav"},
        {{"F_Opening01 Survival.sav", "F_Opening012.sav"}, "F_Opening01", false, "F_Opening01 Survival.sav"},
        {{"F_Opening012.sav"}, "F_Opening01", false, ""},  // tokens must be equal, not a prefix
        {all, "Crypt01", false, "Crypt01,Run.sav"},
        {all, "Run", false, "F_Opening01 Run 3.sav"},  // a token anywhere names the map
        {all, "Zed", false, ""},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> counts;
        // The callback gets the number of candidates and returns the index to take. Always
        // returning 0 makes each case give the first candidate in list order.
        const std::string chosen = LoadMapScreen::ChooseSave(c.map, c.saves, c.postReward, [&](uint32_t count) {
            counts.push_back(count);
            return 0u;
        });
        EXPECT_EQ(chosen, c.chosen) << c.map << " post reward " << c.postReward;
    }
    // Two preferred saves: the pick chooses between exactly those two.
    uint32_t offered = 0;
    // The Survival save stands between the two runs on purpose. Index 1 among all matches would be
    // Survival, so getting Run 2 shows that the preferred saves are singled out before the pick.
    const std::string second = LoadMapScreen::ChooseSave(
        "F_Opening01", {"F_Opening01 Run 1.sav", "F_Opening01 Survival.sav", "F_Opening01 Run 2.sav"}, false,
        [&](uint32_t count) {
            offered = count;
            return 1u;
        });
    EXPECT_EQ(offered, 2u);
    EXPECT_EQ(second, "F_Opening01 Run 2.sav");
}

// The picker itself over the demo's layout, on a maps folder of its own and a developer save folder.
class LoadMapScreenPickerTest : public LoadMapScreenTest
{
protected:
    void SetUp() override
    {
        LoadMapScreenTest::SetUp();
        mSavedGame = FileSystem::GetResourceDirectory(kResourceGame);
        FileSystem::SetResourceDirectory(kResourceGame, test::DataPath("../../Content/Game"));
        World::Init();
        // Set to true so that the first test can see the opening picker stop the world.
        World::Instance()->mIsRunning = true;
        sDevSaveDevice = &mSaves.mDevice;
        // The recorder captures this fixture and the save device above is one of its members, so
        // TearDown must clear both globals before the fixture is destroyed.
        LoadMapScreen::sCallRecorder = [this](const std::string& call) { mCalls.push_back(call); };
        ProgressManager::sDebugToolsUsed = 0;
        // The clock starts at noon on 1 June 2040, so its first reading is 13:00 that day, later
        // than the use time of the three maps added below.
        sPickerNow = UtcSeconds(2040, 6, 1);
        sUtcNowSource = &PickerNow;
        AddText("BiomeQ_Short", "Quarry");
        // The use times give Beta, Alpha, Zed from newest to oldest, while the names give Alpha,
        // Beta, Zed. The two sorts and their reverses therefore produce four different orders, and
        // no check can pass with the wrong sort.
        AddMap("Q_Alpha01.map_text", UtcSeconds(2021, 1, 1), UtcSeconds(2019, 1, 1));
        AddMap("Q_Beta02.map_text", UtcSeconds(2022, 1, 1), UtcSeconds(2023, 1, 1));
        AddMap("Zed.map_text", UtcSeconds(2020, 1, 1), UtcSeconds(2018, 1, 1));
    }
    void TearDown() override
    {
        // The screens go first, while the world, the texts and the game directory they were built
        // with are still in place.
        mScreens.reset();
        sUtcNowSource = nullptr;
        LoadMapScreen::sCallRecorder = nullptr;
        sDevSaveDevice = nullptr;
        ProgressManager::sDebugToolsUsed = 0;
        // The global map holds bare pointers to texts owned by mTexts, so its entries must be
        // removed before the fixture frees them.
        for (const std::string& id : mTextIds)
            GameDataManager::sTextDataMap.erase(id);
        World::Exit();
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGame);
        // Sorting and choosing a map change global options such as the sort type and DirectLoad,
        // which would otherwise carry over into the next test.
        test::RestoreEveryOptionDefault();
        LoadMapScreenTest::TearDown();
    }

    void AddText(const std::string& id, const char* name)
    {
        auto text = std::make_unique<TextData>();
        text->DisplayName = name;
        // The pointer stays valid after the move below and when mTexts grows, because only the
        // unique_ptr moves, not the TextData.
        GameDataManager::sTextDataMap[id] = text.get();
        mTexts.push_back(std::move(text));
        mTextIds.push_back(id);
    }

    // Builds a new manager each time, dropping the one from an earlier call, so a test should go
    // on with the latest picker only.
    LoadMapScreen* Open()
    {
        mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
        auto* picker = VEL_NEW(LoadMapScreen);
        picker->Init(mScreens.get(), "");
        mScreens->PushScreen(picker);
        return picker;
    }

    // The visible buttons' captions in list order.
    static std::vector<std::string> Captions(const LoadMapScreen& picker)
    {
        // Needs an opened picker, since each entry's button is used without a null check. Maps
        // hidden by the filter are left out, but maps on other pages are counted: the large test
        // gets all 3,003 captions.
        std::vector<std::string> captions;
        for (const LoadMapScreen::MapEntry& entry : picker.mMaps)
            if (entry.mButton->mIsEnabled)
                captions.push_back(entry.mButton->GetTextCopy());
        return captions;
    }

    // An open picker's entries have no extension, so this takes "Zed" where Find takes
    // "Zed.map_text".
    static LoadMapScreen::MapEntry* Entry(LoadMapScreen& picker, const std::string& name)
    {
        for (LoadMapScreen::MapEntry& entry : picker.mMaps)
            if (entry.mName == name)
                return &entry;
        return nullptr;
    }

    // The demo layout's buttons name sound cues the test loads no bank for.
    test::AssertRecorder mAsserts;
    test::SaveFolder mSaves;
    std::unique_ptr<ScreenManager> mScreens;
    std::vector<std::string> mCalls;
    std::vector<std::unique_ptr<TextData>> mTexts;
    std::vector<std::string> mTextIds;
    std::string mSavedGame;
};

TEST_F(LoadMapScreenPickerTest, OpensMostRecentlyUsedFirstAndTheSortButtonsFlipOrSwitchTheOrder)
{
    LoadMapScreen* picker = Open();
    EXPECT_FALSE(World::Instance()->mIsRunning) << "the world stands still while the picker is open";
    EXPECT_EQ(Captions(*picker), (std::vector<std::string>{"Q_Beta02 (Quarry)", "Q_Alpha01 (Quarry)", "Zed"}));
    EXPECT_EQ(picker->mNewestMapName, "Q_Beta02");
    // The " v" in a button's caption marks the sort in use.
    EXPECT_NE(picker->mChronologicalSortButton->GetTextCopy().find(" v"), std::string::npos);
    EXPECT_EQ(picker->GetLastPage(), 0) << "three maps fit one page";

    // The steps depend on each other. The picker opens newest first; pressing the active sort
    // flips it to oldest first, pressing the other sort switches to it unreversed, and pressing
    // that one again reverses it.
    struct Step
    {
        void (LoadMapScreen::*press)();
        const char* type;
        bool reverse;
        std::vector<std::string> order;
    } steps[] = {
        {&LoadMapScreen::SortChronological, "Chronological", false, {"Zed", "Q_Alpha01 (Quarry)", "Q_Beta02 (Quarry)"}},
        {&LoadMapScreen::SortAlphabetical, "Alphabetical", false, {"Q_Alpha01 (Quarry)", "Q_Beta02 (Quarry)", "Zed"}},
        {&LoadMapScreen::SortAlphabetical, "Alphabetical", true, {"Zed", "Q_Beta02 (Quarry)", "Q_Alpha01 (Quarry)"}},
    };
    for (const Step& step : steps)
    {
        (picker->*step.press)();
        EXPECT_EQ(ConfigOptions::LoadMapScreenSortType, step.type);
        EXPECT_EQ(static_cast<bool>(ConfigOptions::LoadMapScreenSortReverse), step.reverse);
        EXPECT_EQ(Captions(*picker), step.order) << step.type;
    }
    EXPECT_NE(picker->mAlphabeticalSortButton->GetTextCopy().find(" v"), std::string::npos);

    // The filter matches the caption, biome text included, whatever the case.
    ConfigOptions::LoadMapScreenFilter = "quar";
    picker->mFileFilter->SetText("quar");
    // The sort applies the filter as well. The order left by the last step, alphabetical reversed,
    // is kept, so Beta still comes before Alpha.
    picker->SortButtons();
    EXPECT_EQ(Captions(*picker), (std::vector<std::string>{"Q_Beta02 (Quarry)", "Q_Alpha01 (Quarry)"}));
    // This time only the text box changes and not the option, and the list follows the box.
    picker->mFileFilter->SetText("nothing");
    picker->SortButtons();
    EXPECT_TRUE(Captions(*picker).empty());
    EXPECT_EQ(picker->GetFirstEnabledMapButton(), nullptr);

    picker->ExitScreen();
    mScreens->Update(1.0f / 60.0f);
    mScreens->Update(1.0f / 60.0f);
}

TEST_F(LoadMapScreenPickerTest, PressingAMapWritesTheCacheAndLoadsItsSaveOrTheBareMap)
{
    // Only Q_Alpha01 has a save, so the two presses below take different paths: Zed loads as a
    // bare map, Q_Alpha01 through its save.
    mSaves.mFolder.Write("Q_Alpha01 Run 3.sav", "save");
    LoadMapScreen* picker = Open();
    picker->OnMapButtonPressed(Entry(*picker, "Zed")->mButton);
    EXPECT_EQ(mCalls, std::vector<std::string>{"load map Zed"});
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 1);
    EXPECT_EQ(ConfigOptions::DirectLoad, "Zed");
    EXPECT_TRUE(ConfigOptions::DirectLoadSave.empty());

    // One record per listed map in list order, the chosen one at the current time.
    std::vector<LoadMapScreen::MapEntry> listed = List();
    LoadMapScreen::ReadCache(listed);
    const LoadMapScreen::MapEntry* zed = Find(listed, "Zed.map_text");
    // Equality holds only if the stored time is the clock's latest reading; one more reading after
    // it would put sPickerNow an hour ahead.
    EXPECT_EQ(zed->mLastUsedTime.ComputeUnixTime(), sPickerNow);
    EXPECT_EQ(Find(listed, "Q_Beta02.map_text")->mLastUsedTime.mYear, 2022) << "the others keep theirs";
    const std::string file = mFolder.Read("Temp/LoadMapScreen.cache");
    std::vector<LoadMapScreenCacheRecord> records;
    ASSERT_TRUE(ParseLoadMapScreenCache(reinterpret_cast<const uint8_t*>(file.data()), file.size(), records));
    std::vector<std::string> names;
    for (const LoadMapScreenCacheRecord& record : records)
        names.push_back(record.GetFileName());
    // Zed is written last although its new time in 2040 is the latest: the cache keeps the order
    // shown when the button was pressed and is not sorted again first.
    EXPECT_EQ(names, (std::vector<std::string>{"Q_Beta02.map_text", "Q_Alpha01.map_text", "Zed.map_text"}))
        << "in the list's order";

    mCalls.clear();
    picker->OnMapButtonPressed(Entry(*picker, "Q_Alpha01")->mButton);
    EXPECT_EQ(mCalls, std::vector<std::string>{"dev load Q_Alpha01 Run 3.sav"});
    EXPECT_TRUE(ConfigOptions::ResetRoomData);
    EXPECT_EQ(ConfigOptions::LastManualLoadName, "Q_Alpha01 Run 3.sav");
    mScreens->Update(1.0f / 60.0f);
    mScreens->Update(1.0f / 60.0f);

    // The next opening lists the maps chosen last first.
    LoadMapScreen* again = Open();
    // Each clock reading is an hour later, so the second choice, Q_Alpha01, has a later time than
    // Zed. With a fixed clock the two would tie and their order would prove nothing.
    EXPECT_EQ(Captions(*again).front(), "Q_Alpha01 (Quarry)");
    EXPECT_EQ(Captions(*again)[1], "Zed");
}

// Read system calls this process made so far (every thread's).
uint64_t ReadCalls()
{
    // This Linux file holds pairs of a key with its colon and a number, which the loop reads two
    // at a time. The result is 0 if the file or the key is missing. Reading it adds a few calls of
    // its own to the count.
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return 0;
}

TEST_F(LoadMapScreenPickerTest, ThreeThousandMapsOpenInOneListingAndOneReadOfTheCache)
{
    constexpr int kMaps = 3000;
    Bytes cache;
    for (int i = 0; i < kMaps; ++i)
    {
        char name[16];
        snprintf(name, sizeof(name), "Map%04d", i);
        // Adding i seconds gives each map its own use time, so the order is fully determined: a
        // higher number means a later use.
        AddMap(std::string(name) + ".map_text", UtcSeconds(2000, 1, 1) + i, UtcSeconds(2000, 1, 1));
        // The even maps were used later, in 2050, through the cache.
        if (i % 2 == 0)
        {
            // Splitting i into minutes and seconds keeps the times rising with i inside one hour:
            // 2998 becomes 49 minutes and 58 seconds.
            const Bytes record = Record(name, DateTime(2050, 1, 1, 0, i / 60, i % 60));
            cache.insert(cache.end(), record.begin(), record.end());
        }
    }
    WriteCacheFile(cache);

    const uint64_t before = ReadCalls();
    LoadMapScreen* picker = Open();
    const uint64_t reads = ReadCalls() - before;
    // Opening a map file each, or the cache once per map, would take thousands.
    EXPECT_LT(reads, 300u) << "the map files are only listed and the cache is read once";

    const std::vector<std::string> captions = Captions(*picker);
    ASSERT_EQ(captions.size(), static_cast<size_t>(kMaps + 3));
    // The 1,500 even maps take places 0 to 1499, from Map2998 down to Map0000. The fixture's three
    // follow at 1500 to 1502, then the odd maps, still at their file times in 2000, from Map2999
    // at 1503 to Map0001 at 3002.
    EXPECT_EQ(captions[0], "Map2998");
    EXPECT_EQ(captions[kMaps / 2 - 1], "Map0000");
    EXPECT_EQ(captions[kMaps / 2], "Q_Beta02 (Quarry)") << "the fixture's maps were used in 2020-2022";
    EXPECT_EQ(captions[kMaps / 2 + 3], "Map2999");
    EXPECT_EQ(captions.back(), "Map0001");
    EXPECT_GT(picker->GetLastPage(), 0) << "3,003 maps take more than one page";
    // On the first page only the right arrow fades in.
    picker->Update(1.0f / 60.0f, nullptr);
    EXPECT_EQ(picker->mPage, 0);
    // The target is checked and not the current opacity, so a single update is enough and the fade
    // need not finish.
    EXPECT_EQ(picker->mRightArrow->mTargetOpacity, 1.0f);
    EXPECT_EQ(picker->mLeftArrow->mTargetOpacity, 0.0f);
    picker->ExitScreen();
    mScreens->Update(1.0f / 60.0f);
    mScreens->Update(1.0f / 60.0f);
}

}  // namespace
}  // namespace vel
