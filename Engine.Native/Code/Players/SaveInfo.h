#pragma once
// SaveInfo: the summary of one save as the menus show it, read from the save's header (or, for a
// checkpoint-validity marker, from the marker). A copyable value; an empty SaveInfo has every flag
// and number 0, the epoch as its time, empty texts and tags and no device. SaveFileEntry beside it
// names where a save lies.
#include "Code/Helpers/DateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class IPlatformSaveDevice;

struct SaveInfo
{
    uint8_t mExists = 0;                     // 1 when the summary holds data read from a save
    uint8_t mCorrupt = 0;                    // 1 when the save is unreadable
    uint8_t mUnsupported = 0;                // 1 when the save's version is not the current one
    uint8_t mDebugToolsUsed = 0;             // the save's debug-tools-used mark
    DateTime mTime;                          // the save time, UTC
    std::string mTimeText;                   // display text of the time; filled by the menus, never read
    uint32_t mChecksum = 0;                  // the stored checksum; a marker's valid flag for a marker
    IPlatformSaveDevice* mDevice = nullptr;  // the device it was read through; not owned
    uint8_t mEasyMode = 0;
    uint8_t mReservedFlag = 0;
    int32_t mCompletedRuns = 0;
    int32_t mReservedCounter = 0;
    int32_t mSpentShrinePoints = 0;
    int32_t mMaxMetaUpgradeCost = 0;
    std::string mFileName;  // filled by the menus, never read from the file
    std::string mLocation;
    std::vector<std::string> mTags;
};

// The address of one save on a device: the owner and folder a device is given, the file name with
// its extension, and the texts a save slot shows. A copyable value.
struct SaveFileEntry
{
    std::string mOwner;   // the active profile's name
    std::string mFolder;  // "" for every save of the save folder itself
    std::string mFileName;
    std::string mDisplayText;        // a game save's location ("???" without one), a dev save's profile
    std::string mCompletedRunsText;  // a game save's completed runs, "%d"
    std::string mExtraText1;
    std::string mExtraText2;
};

}  // namespace vel
