// The map picker's list and its last-use cache: a maps folder listed with its files' times, the
// cache's records read onto the listed files (cut and duplicated records among them) and the
// byte-exact file written for a choice.
#include "Code/GUI/ScreenManager/Screens/LoadMapScreen.h"

#include "Code/DataStructures/MapData/LoadMapScreenCache.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using Bytes = std::vector<uint8_t>;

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
    LoadMapScreenCacheRecord record;
    record.mNameField = map + ".map_text" + std::string(1, '\0');
    record.mTime = EncodeCacheTime(time);
    return EncodeLoadMapScreenCache({record});
}

class LoadMapScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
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
        mFolder.Write("Temp/LoadMapScreen.cache", std::string(bytes.begin(), bytes.end()));
    }

    test::TempDir mFolder;
    std::string mSavedMaps;
    std::string mSavedTemp;
};

TEST_F(LoadMapScreenTest, TheListingTakesTheMapFilesWithTheirUtcTimesAndNothingElse)
{
    AddMap("Q_Alpha01.map_text", UtcSeconds(2021, 3, 4), UtcSeconds(2019, 1, 2));
    AddMap("Zed.map_text", UtcSeconds(2020, 6, 7), UtcSeconds(2022, 8, 9));
    mFolder.Write("Maps/Notes.txt", "not a map");
    mFolder.Write("Maps/Zed.map_text.bak", "not a map either");
    FileSystem::CreateDirectories(mFolder.File("Maps/Folder.map_text"));
    FileSystem::CreateDirectories(mFolder.File("Maps/Sub"));
    mFolder.Write("Maps/Sub/Deep.map_text", "in a subfolder");

    const std::vector<LoadMapScreen::MapEntry> entries = List();
    ASSERT_EQ(entries.size(), 2u);
    const LoadMapScreen::MapEntry* alpha = Find(entries, "Q_Alpha01.map_text");
    ASSERT_NE(alpha, nullptr);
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
    LoadMapScreen::FindFiles(kResourceMaps, "", "*.txt", none);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].mName, "Notes.txt");
}

TEST_F(LoadMapScreenTest, CacheRecordsSetTheLastUseOfListedFilesUpToADamagedRecord)
{
    AddMap("Q_Alpha01.map_text", UtcSeconds(2021, 1, 1), UtcSeconds(2021, 1, 1));
    AddMap("Q_Beta02.map_text", UtcSeconds(2022, 1, 1), UtcSeconds(2022, 1, 1));
    AddMap("Zed.map_text", UtcSeconds(2020, 1, 1), UtcSeconds(2020, 1, 1));
    DateTime zed(2030, 5, 6, 7, 8, 9);
    DateTime beta(2031, 1, 2, 3, 4, 5);
    DateTime betaLater(2032, 1, 2, 3, 4, 5);
    // A record of a map not listed, Zed's, Beta's twice (the later wins), then a cut record.
    Bytes cut = Record("Q_Alpha01", DateTime(2040, 1, 1, 0, 0, 0));
    cut.resize(cut.size() - 10);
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
    memset(zeroed.data() + zeroed.size() - 32, 0, 32);
    WriteCacheFile(zeroed);
    entries = List();
    LoadMapScreen::ReadCache(entries);
    EXPECT_EQ(Find(entries, "Zed.map_text")->mLastUsedTime.ComputeUnixTime(), zed.ComputeUnixTime());
    EXPECT_GT(Find(entries, "Zed.map_text")->mLastUsedTime, Find(entries, "Q_Beta02.map_text")->mLastUsedTime);
}

TEST_F(LoadMapScreenTest, WithoutACacheTheFilesKeepTheirTimesAndTheMissingFileIsOnlyLogged)
{
    AddMap("Zed.map_text", UtcSeconds(2020, 1, 1), UtcSeconds(2020, 1, 1));
    LogCapture log;
    std::vector<LoadMapScreen::MapEntry> entries = List();
    LoadMapScreen::ReadCache(entries);
    EXPECT_EQ(entries[0].mLastUsedTime.mYear, 2020);
    EXPECT_TRUE(log.Contains("Could not open LoadMapScreen.cache"));
}

TEST_F(LoadMapScreenTest, WritingTheCacheGivesOneRecordPerEntryInOrderAndReadsBack)
{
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
    ASSERT_EQ(Bytes(text.begin(), text.end()), expected);
    EXPECT_EQ(static_cast<uint8_t>(text[0]), 3 + 10) << "n is the name's length + 10";
    EXPECT_EQ(text.substr(8, 13), std::string("Zed.map_text") + '\0');
    EXPECT_EQ(mFolder.Names("Temp"), std::vector<std::string>{"LoadMapScreen.cache"}) << "no temporary file stays";

    AddMap("Q_Alpha01.map_text", UtcSeconds(2000, 1, 1), UtcSeconds(2000, 1, 1));
    std::vector<LoadMapScreen::MapEntry> listed = List();
    LoadMapScreen::ReadCache(listed);
    EXPECT_EQ(listed[0].mLastUsedTime.ComputeUnixTime(), entries[1].mLastUsedTime.ComputeUnixTime());
}

}  // namespace
}  // namespace vel
