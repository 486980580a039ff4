#pragma once
// The map-screen cache "LoadMapScreen.cache" in the temporary folder ("Temp"): when each map was
// last loaded, for the developer map picker. Records follow one another to the end of the file,
// little-endian:
//   u64 N      bytes of the name field, 1 to 512
//   N bytes    the header file name ("<map>.map_text") ending in a zero byte
//   64 bytes   the load time as a DateTime: year, month, day, hour, minute, second, day of week,
//              day of year (i32 each), ticks, date and time of day (i64 milliseconds), Unix time
// Only the map picker adds records; a map load stamps the record of its header file
// (MapData::UpdateLoadMapScreenCache).
//
// Nothing read from the file is trusted: the first record that breaks the layout makes the whole
// file unreadable, and an update then leaves it as it is. A file is replaced only whole: the new
// content goes to "LoadMapScreen.cache.tmp", is synced and renamed over the cache. Every reader and
// writer of the files holds LoadMapScreenCacheMutex.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vel
{

class DateTime;

inline constexpr const char* kLoadMapScreenCacheFile = "LoadMapScreen.cache";
constexpr uint64_t kLoadMapScreenCacheMaxNameBytes = 512;
constexpr size_t kLoadMapScreenCacheTimeBytes = 64;

struct LoadMapScreenCacheRecord
{
    std::string mNameField;  // the N bytes, zero byte included
    std::array<uint8_t, kLoadMapScreenCacheTimeBytes> mTime{};

    // The name up to its first zero byte.
    const char* GetFileName() const { return mNameField.c_str(); }
};

// Reads every record of `bytes`; false (after a logged error naming the record) at the first
// record that is cut short, whose N is 0 or above 512, or whose name field does not end in a zero
// byte. `records` then holds the records before it.
bool ParseLoadMapScreenCache(const uint8_t* bytes, size_t size, std::vector<LoadMapScreenCacheRecord>& records);
std::vector<uint8_t> EncodeLoadMapScreenCache(const std::vector<LoadMapScreenCacheRecord>& records);
// The 64-byte form of a load time.
std::array<uint8_t, kLoadMapScreenCacheTimeBytes> EncodeCacheTime(const DateTime& time);
// The load time of a record: its calendar fields with the weekday and the day of the year; the
// 64-bit fields are recomputed from them, whatever the file holds there.
DateTime DecodeCacheTime(const std::array<uint8_t, kLoadMapScreenCacheTimeBytes>& bytes);
// The whole cache file; false when it cannot be opened. The caller holds LoadMapScreenCacheMutex.
bool ReadLoadMapScreenCacheFile(std::vector<uint8_t>& bytes);
// Replaces the cache whole through the crash-safe writer (temporary file, sync, rename, folder
// sync); false, with the old file left as it was, when a step fails. The caller holds
// LoadMapScreenCacheMutex.
bool ReplaceLoadMapScreenCache(const std::vector<uint8_t>& bytes);

std::mutex& LoadMapScreenCacheMutex();

}  // namespace vel
