/*
 * Checks the cache file that keeps a time stamp for each of several maps: its byte layout, and how
 * loading a map refreshes it. The helpers write records by hand, so the expected bytes do not
 * depend on the code being tested. The tests put them in the fixture's temporary folder, run a
 * load or the update alone, and read the file back. An update either changes the matching record
 * or leaves the file as it was.
 */
#include "Code/DataStructures/MapData/LoadMapScreenCache.h"

#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Helpers/DateTime.h"
#include "MapDataFixture.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Bytes = std::vector<uint8_t>;

// A record written out by hand: u64 N, the name field, then the 64 time bytes.
Bytes RecordBytes(const std::string& nameField, uint8_t timeFill)
{
    Bytes bytes;
    uint64_t count = nameField.size();
    // The length goes out lowest byte first, whatever the byte order of the machine: a length of
    // 17 becomes 0x11 and seven zero bytes.
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<uint8_t>(count >> (8 * i)));
    bytes.insert(bytes.end(), nameField.begin(), nameField.end());
    bytes.insert(bytes.end(), kLoadMapScreenCacheTimeBytes, timeFill);
    return bytes;
}

std::string NameField(const std::string& map)
{
    // The zero byte is part of the counted field and has to be appended as a string of length one,
    // since adding a literal would stop at its terminator.
    return map + ".map_text" + std::string(1, '\0');
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

int64_t UnixTimeOf(const std::array<uint8_t, kLoadMapScreenCacheTimeBytes>& time)
{
    int64_t value = 0;
    // The Unix time is the last of four 64-bit values that follow 32 bytes of integers: 32 + 3 * 8
    // = 56.
    memcpy(&value, time.data() + 56, sizeof(value));
    return value;
}

class LoadMapScreenCacheTest : public test::MapDataFixture
{
protected:
    void WriteCache(const Bytes& bytes) { mTemp.Write("Temp/LoadMapScreen.cache", std::string(bytes.begin(), bytes.end())); }
    Bytes ReadCache() const
    {
        std::string text = mTemp.Read("Temp/LoadMapScreen.cache");
        return Bytes(text.begin(), text.end());
    }
};

TEST_F(LoadMapScreenCacheTest, TheTimeLayout)
{
    DateTime time(2021, 3, 4, 5, 6, 7);
    // The block holds eight 32-bit fields and then four 64-bit values, 32 + 32 = 64 bytes.
    std::array<uint8_t, kLoadMapScreenCacheTimeBytes> bytes = EncodeCacheTime(time);
    int32_t fields[8];
    memcpy(fields, bytes.data(), sizeof(fields));
    EXPECT_EQ(fields[0], 2021);
    EXPECT_EQ(fields[1], 3);
    EXPECT_EQ(fields[5], 7);
    int64_t spans[4];
    memcpy(spans, bytes.data() + 32, sizeof(spans));
    EXPECT_EQ(spans[0], time.mTicks.mMilliseconds);
    EXPECT_EQ(spans[2], time.mTimeOfDay.mMilliseconds);
    EXPECT_EQ(spans[3], time.mUnixTime);
}

TEST_F(LoadMapScreenCacheTest, LoadingAMapStampsItsRecord)
{
    // A name field may hold bytes after the name's zero byte; they are kept.
    const std::string towerField("Tower.map_text\0junk\0", 20);
    const Bytes before = RecordBytes(NameField("Crypt01"), 0x11) + RecordBytes(NameField("TestMap"), 0x22) +
                         RecordBytes(towerField, 0x33);
    WriteCache(before);
    test::AssertRecorder recorder;
    MapData map;
    // The test does not call the update itself; the loading steps have to do it.
    LoadMap("TestMap", map);

    Bytes after = ReadCache();
    // Stamping replaces bytes in place, so the file may neither grow nor shrink.
    ASSERT_EQ(after.size(), before.size());
    std::vector<LoadMapScreenCacheRecord> records;
    ASSERT_TRUE(ParseLoadMapScreenCache(after.data(), after.size(), records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_STREQ(records[0].GetFileName(), "Crypt01.map_text");
    EXPECT_STREQ(records[1].GetFileName(), "TestMap.map_text");
    EXPECT_STREQ(records[2].GetFileName(), "Tower.map_text");
    EXPECT_EQ(records[2].mNameField, towerField);
    EXPECT_EQ(records[0].mTime[0], 0x11);
    EXPECT_EQ(records[2].mTime[63], 0x33);
    int64_t stamped = UnixTimeOf(records[1].mTime);
    // The stamp is the current time, so a few seconds are allowed between the load and this
    // comparison.
    EXPECT_LE(std::abs(stamped - static_cast<int64_t>(std::time(nullptr))), 5);
    // The folder must hold the cache alone, with no temporary copy left behind.
    EXPECT_EQ(mTemp.Names("Temp"), std::vector<std::string>{"LoadMapScreen.cache"});
}

TEST_F(LoadMapScreenCacheTest, ACacheWithoutTheMapIsLeftAlone)
{
    const Bytes before = RecordBytes(NameField("Crypt01"), 0x11);
    WriteCache(before);
    MapData::UpdateLoadMapScreenCache("TestMap.map_text");
    EXPECT_EQ(ReadCache(), before);
}

TEST_F(LoadMapScreenCacheTest, ADamagedCacheIsKept)
{
    // This record takes 8 + 17 + 64 = 89 bytes, which is why the damage after it is reported as
    // record 1 at byte 89.
    const Bytes good = RecordBytes(NameField("TestMap"), 0x22);
    // With its zero byte this name fills a field of 512 bytes.
    const std::string longest(511, 'n');
    struct Case
    {
        const char* mWhat;
        Bytes mBytes;
    };
    const Case cases[] = {
        {"an empty name", good + RecordBytes("", 0)},
        {"a name of 513 bytes", good + RecordBytes(longest + "nn" + std::string(1, '\0'), 0)},
        {"a name without its zero byte", good + RecordBytes("TestMap.map_text", 0)},
        {"a cut time", good + Bytes(good.begin(), good.end() - 1)},
        {"a cut count", good + Bytes{1, 0, 0}},
        {"a count past the end", good + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}},
    };
    for (const Case& c : cases)
    {
        WriteCache(c.mBytes);
        LogCapture log(kLogError);
        MapData::UpdateLoadMapScreenCache("TestMap.map_text");
        // Record 0 is whole and names the very map being updated, yet it must not be stamped: the
        // entire file has to parse before anything is written.
        EXPECT_EQ(ReadCache(), c.mBytes) << c.mWhat;
        EXPECT_TRUE(log.Contains("LoadMapScreen.cache: record 1 at byte 89 is damaged")) << c.mWhat;
    }
    // The longest name the format allows is taken.
    WriteCache(RecordBytes(longest + std::string(1, '\0'), 0x44));
    std::string text = mTemp.Read("Temp/LoadMapScreen.cache");
    std::vector<LoadMapScreenCacheRecord> records;
    EXPECT_TRUE(ParseLoadMapScreenCache(reinterpret_cast<const uint8_t*>(text.data()), text.size(), records));
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(LoadMapScreenCacheTest, AMissingCacheIsNotMadeFromAStaleCopy)
{
    // A leftover temporary file must not be renamed or read into place when the cache itself is
    // absent.
    mTemp.Write("Temp/LoadMapScreen.cache.tmp", "stale");
    LogCapture log(kLogInfo);
    MapData::UpdateLoadMapScreenCache("TestMap.map_text");
    EXPECT_TRUE(log.Contains("Could not open file LoadMapScreen.cache"));
    EXPECT_FALSE(FileSystem::Exists(mTemp.File("Temp/LoadMapScreen.cache")));
}
}  // namespace
}  // namespace vel
