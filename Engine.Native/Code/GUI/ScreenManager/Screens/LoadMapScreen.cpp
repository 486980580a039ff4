#include "Code/GUI/ScreenManager/Screens/LoadMapScreen.h"

#include "Code/DataStructures/MapData/LoadMapScreenCache.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace vel
{
namespace
{
constexpr const char* kCacheMissing = "Could not open LoadMapScreen.cache";

// The UTC calendar time of `seconds` in whole seconds; the epoch when it cannot be converted.
DateTime FileTime(time_t seconds)
{
    struct tm fields = {};
    if (gmtime_r(&seconds, &fields) == nullptr)
        return DateTime();
    DateTime calendar;
    calendar.mYear = fields.tm_year + 1900;
    calendar.mMonth = fields.tm_mon + 1;
    calendar.mDay = fields.tm_mday;
    calendar.mHour = fields.tm_hour;
    calendar.mMinute = fields.tm_min;
    calendar.mSecond = fields.tm_sec;
    DateTime time;
    time = calendar;  // the assignment derives the rest from the calendar fields
    return time;
}

// The wildcard pattern the listing matches names against.
std::string NamePattern(const std::string& pattern)
{
    std::string rest = pattern;
    if (!rest.empty() && rest[0] == '*')
        rest.erase(0, 1);
    if (!rest.empty() && rest[0] == '.')
        rest.erase(0, 1);
    if (rest.find_first_of("*.") != std::string::npos)
        return rest;
    return "*." + rest;
}
}  // namespace

void LoadMapScreen::FindFiles(uint32_t directory, const std::string& subfolder, const std::string& pattern,
                              std::vector<MapEntry>& entries)
{
    std::filesystem::path folder = FileSystem::GetResourceDirectory(directory);
    if (!subfolder.empty())
        folder /= subfolder;
    const std::string wanted = NamePattern(pattern);
    std::error_code error;
    std::filesystem::directory_iterator listing(folder, error);
    if (error)
        return;
    for (const std::filesystem::directory_entry& item : listing)
    {
        const std::string name = item.path().filename().string();
        if (name.find_first_of("/\\") != std::string::npos || fnmatch(wanted.c_str(), name.c_str(), 0) != 0)
            continue;
        struct stat status = {};
        if (stat(item.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        MapEntry& entry = entries.emplace_back();
        entry.mName = subfolder.empty() ? name : (std::filesystem::path(subfolder) / name).string();
        entry.mModifiedTime = FileTime(status.st_mtime);
        entry.mLastUsedTime = FileTime(status.st_atime);
    }
}

void LoadMapScreen::ReadCache(std::vector<MapEntry>& entries)
{
    std::lock_guard<std::mutex> lock(LoadMapScreenCacheMutex());
    std::vector<uint8_t> bytes;
    if (!ReadLoadMapScreenCacheFile(bytes))
    {
        VEL_LOG(kLogInfo, "%s", kCacheMissing);
        return;
    }
    std::vector<LoadMapScreenCacheRecord> records;
    // A damaged record ends the read; the records before it still count.
    ParseLoadMapScreenCache(bytes.data(), bytes.size(), records);
    for (const LoadMapScreenCacheRecord& record : records)
    {
        for (MapEntry& entry : entries)
        {
            if (entry.mName == record.GetFileName())
            {
                entry.mLastUsedTime = DecodeCacheTime(record.mTime);
                break;
            }
        }
    }
}

void LoadMapScreen::WriteCache(const std::vector<MapEntry>& entries)
{
    std::vector<LoadMapScreenCacheRecord> records;
    records.reserve(entries.size());
    for (const MapEntry& entry : entries)
    {
        LoadMapScreenCacheRecord& record = records.emplace_back();
        record.mNameField = entry.mName + kMapExtension;
        record.mNameField.push_back('\0');
        record.mTime = EncodeCacheTime(entry.mLastUsedTime);
    }
    std::lock_guard<std::mutex> lock(LoadMapScreenCacheMutex());
    if (!ReplaceLoadMapScreenCache(EncodeLoadMapScreenCache(records)))
        VEL_LOG(kLogInfo, "%s", kCacheMissing);
}

}  // namespace vel
