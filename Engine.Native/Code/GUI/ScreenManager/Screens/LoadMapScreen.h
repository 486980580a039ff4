#pragma once
// LoadMapScreen: the developer map picker's list of maps and the last-use cache behind its
// chronological order. FindFiles lists a folder's files with their last-write and last-access
// times (UTC, whole seconds); ReadCache takes the last-use times of the listed files from
// "LoadMapScreen.cache" in "Temp"; WriteCache replaces that file with one record per entry (see
// Code/DataStructures/MapData/LoadMapScreenCache.h for the format). Listing and reading work on
// file names with their extension, writing on map names (the ".map_text" is added). The cache's
// readers and writers hold LoadMapScreenCacheMutex, as the map loader's update does. The picker
// screen itself, its buttons and their sorting build on these. Main thread only.
#include "Code/Helpers/DateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class GUIComponentButton;

class LoadMapScreen
{
public:
    static constexpr const char* kMapExtension = ".map_text";

    struct MapEntry
    {
        std::string mName;
        GUIComponentButton* mButton = nullptr;
        DateTime mModifiedTime;
        DateTime mLastUsedTime;
    };

    // Appends one entry per file directly in `subfolder` of the resource directory `directory`
    // whose name matches `pattern` (one leading '*' and then one '.' dropped; what is left is a
    // wildcard pattern when it holds '*' or '.', else an extension), in the listing's order.
    // Folders, devices and names holding a path separator are left out; a time that cannot be
    // read stays the epoch. A folder that cannot be listed appends nothing.
    static void FindFiles(uint32_t directory, const std::string& subfolder, const std::string& pattern,
                          std::vector<MapEntry>& entries);
    // The last-use time of every entry that has a record (the first entry of exactly that name; a
    // later record of the same name wins). The records before a damaged one are used; without a
    // file only "Could not open LoadMapScreen.cache" is logged.
    static void ReadCache(std::vector<MapEntry>& entries);
    // One record per entry in vector order: the name with ".map_text" and its zero byte, and the
    // entry's last-use time. "Could not open LoadMapScreen.cache" when the file cannot be written.
    static void WriteCache(const std::vector<MapEntry>& entries);
};

}  // namespace vel
