/*
 * Turns the map-screen cache file into records and back, and stamps a map's record with the
 * present UTC time. An update reads, parses, stamps, encodes and replaces under one lock; if the
 * file does not open or parse, or holds no record of the map, nothing is written. Numbers are
 * taken apart and put together byte by byte, so the layout does not depend on the byte order of
 * the machine.
 */
#include "Code/DataStructures/MapData/LoadMapScreenCache.h"

#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Helpers/DateTime.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace vel
{
namespace
{
constexpr size_t kCountBytes = 8;

// Moves `out` past the bytes it writes, so that calls follow one another without counting. The
// value is made unsigned first and the shifts then work on its plain bits: an int32_t of -2 is
// 0xFFFFFFFE and goes out as FE FF FF FF.
template <typename T>
void AppendLittleEndian(uint8_t*& out, T value)
{
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        *out++ = static_cast<uint8_t>(bits >> (8 * i));
}

uint64_t ReadU64(const uint8_t* bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < kCountBytes; ++i)
        value |= uint64_t{bytes[i]} << (8 * i);
    return value;
}

bool ReadWholeFile(uint32_t directory, const char* name, std::vector<uint8_t>& bytes)
{
    FileStream stream;
    if (!stream.Open(directory, name, kFileRead | kFileBinary))
        return false;
    int64_t size = stream.GetSize();
    bytes.resize(static_cast<size_t>(size > 0 ? size : 0));
    // The read can give fewer bytes than the size promised; this second resize cuts off the tail
    // that was not filled.
    bytes.resize(stream.Read(bytes.data(), bytes.size()));
    return true;
}

template <typename T>
T ReadLittleEndian(const uint8_t*& in)
{
    std::make_unsigned_t<T> bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(*in++) << (8 * i));
    return static_cast<T>(bits);
}
}  // namespace

bool ReadLoadMapScreenCacheFile(std::vector<uint8_t>& bytes)
{
    return ReadWholeFile(kResourceTemp, kLoadMapScreenCacheFile, bytes);
}

bool ReplaceLoadMapScreenCache(const std::vector<uint8_t>& bytes)
{
    const std::string cachePath = FileSystem::ResolvePath(kResourceTemp, kLoadMapScreenCacheFile);
    if (WriteFileCrashSafe(cachePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return true;
    VEL_LOG(kLogError, "Could not write %s: the map-screen cache stays as it was (%s)", cachePath.c_str(),
            strerror(errno));
    return false;
}

DateTime DecodeCacheTime(const std::array<uint8_t, kLoadMapScreenCacheTimeBytes>& bytes)
{
    // Takes the first 32 bytes, eight fields of 4, in the order in which EncodeCacheTime writes
    // them.
    DateTime read;
    const uint8_t* in = bytes.data();
    for (int32_t* field : {&read.mYear, &read.mMonth, &read.mDay, &read.mHour, &read.mMinute, &read.mSecond,
                           &read.mDayOfWeek, &read.mDayOfYear})
        *field = ReadLittleEndian<int32_t>(in);
    DateTime time;
    time = read;  // the assignment recomputes the 64-bit fields from the calendar ones
    return time;
}

bool ParseLoadMapScreenCache(const uint8_t* bytes, size_t size, std::vector<LoadMapScreenCacheRecord>& records)
{
    size_t position = 0;
    while (position < size)
    {
        const char* fault = nullptr;
        size_t left = size - position;
        // The order of these tests matters. `left` must cover the count before 8 is taken off it,
        // or the unsigned subtraction would wrap; the limit on the name length keeps the sum with
        // the time bytes small; and the name's last byte is read only once the record is known to
        // fit. An empty file never gets here and parses as no records.
        uint64_t nameBytes = left >= kCountBytes ? ReadU64(bytes + position) : 0;
        if (left < kCountBytes)
            fault = "the record is cut short";
        else if (nameBytes == 0 || nameBytes > kLoadMapScreenCacheMaxNameBytes)
            fault = "the name length is outside 1 to 512";
        else if (left - kCountBytes < nameBytes + kLoadMapScreenCacheTimeBytes)
            fault = "the record is cut short";
        else if (bytes[position + kCountBytes + nameBytes - 1] != 0)
            fault = "the name does not end in a zero byte";
        if (fault != nullptr)
        {
            VEL_LOG(kLogError, "%s: record %zu at byte %zu is damaged: %s", kLoadMapScreenCacheFile, records.size(),
                    position, fault);
            return false;
        }
        LoadMapScreenCacheRecord& record = records.emplace_back();
        const uint8_t* name = bytes + position + kCountBytes;
        record.mNameField.assign(reinterpret_cast<const char*>(name), static_cast<size_t>(nameBytes));
        memcpy(record.mTime.data(), name + nameBytes, kLoadMapScreenCacheTimeBytes);
        // "Town.map_text" is 13 characters, so with its zero byte N is 14 and the record takes 8 +
        // 14 + 64 = 86 bytes: if it began at byte 0, the next one begins at byte 86.
        position += kCountBytes + static_cast<size_t>(nameBytes) + kLoadMapScreenCacheTimeBytes;
    }
    return true;
}

std::vector<uint8_t> EncodeLoadMapScreenCache(const std::vector<LoadMapScreenCacheRecord>& records)
{
    std::vector<uint8_t> bytes;
    for (const LoadMapScreenCacheRecord& record : records)
    {
        uint8_t count[kCountBytes];
        uint8_t* out = count;
        AppendLittleEndian(out, uint64_t{record.mNameField.size()});
        bytes.insert(bytes.end(), count, count + kCountBytes);
        bytes.insert(bytes.end(), record.mNameField.begin(), record.mNameField.end());
        bytes.insert(bytes.end(), record.mTime.begin(), record.mTime.end());
    }
    return bytes;
}

std::array<uint8_t, kLoadMapScreenCacheTimeBytes> EncodeCacheTime(const DateTime& time)
{
    // Eight fields of 4 bytes and four of 8 fill the 64 exactly; one more field in either list
    // would write past the array.
    std::array<uint8_t, kLoadMapScreenCacheTimeBytes> bytes{};
    uint8_t* out = bytes.data();
    for (int32_t field :
         {time.mYear, time.mMonth, time.mDay, time.mHour, time.mMinute, time.mSecond, time.mDayOfWeek, time.mDayOfYear})
        AppendLittleEndian(out, field);
    for (int64_t field :
         {time.mTicks.mMilliseconds, time.mDate.mMilliseconds, time.mTimeOfDay.mMilliseconds, time.mUnixTime})
        AppendLittleEndian(out, field);
    return bytes;
}

std::mutex& LoadMapScreenCacheMutex()
{
    // Made on the first call, which C++ guarantees happens once even when several threads call
    // together.
    static std::mutex mutex;
    return mutex;
}

void MapData::UpdateLoadMapScreenCache(const std::string& headerFileName)
{
    // Held from the read to the replacement, so that a stamp made by another thread in between is
    // not overwritten with older records. A std::mutex cannot be locked twice by one thread: the
    // caller must not hold it already.
    std::lock_guard<std::mutex> lock(LoadMapScreenCacheMutex());
    std::vector<uint8_t> bytes;
    if (!ReadLoadMapScreenCacheFile(bytes))
    {
        VEL_LOG(kLogInfo, "Could not open file %s", kLoadMapScreenCacheFile);
        return;
    }
    std::vector<LoadMapScreenCacheRecord> records;
    if (!ParseLoadMapScreenCache(bytes.data(), bytes.size(), records))
        return;
    bool stamped = false;
    for (LoadMapScreenCacheRecord& record : records)
    {
        // The loop goes on after a match, so repeated records of one map are all stamped.
        if (headerFileName == record.GetFileName())
        {
            record.mTime = EncodeCacheTime(DateTime::UtcNow());
            stamped = true;
        }
    }
    // A cache without a record of this map would be written back byte for byte.
    if (stamped)
        ReplaceLoadMapScreenCache(EncodeLoadMapScreenCache(records));
}

}  // namespace vel
