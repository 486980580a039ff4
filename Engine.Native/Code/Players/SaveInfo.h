#pragma once
// SaveInfo: the summary of one save as the menus show it, read from the save's header (or, for a
// checkpoint-validity marker, from the marker). A copyable value; an empty SaveInfo has every flag
// and number 0, the epoch as its time, empty texts and tags and no device.
#include "Code/Helpers/DateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class IPlatformSaveDevice;

struct SaveInfo
{
    uint8_t mExists = 0;          // 1 when the summary holds data read from a save
    uint8_t mCorrupt = 0;         // 1 when the save is unreadable
    uint8_t mUnsupported = 0;     // 1 when the save's version is not the current one
    uint8_t mDebugToolsUsed = 0;  // the save's debug-tools-used mark
    DateTime mTime;               // the save time, UTC
    std::string mTimeText;        // display text of the time; filled by the menus, never read
    uint32_t mChecksum = 0;       // the stored checksum; a marker's valid flag for a marker
    IPlatformSaveDevice* mDevice = nullptr;  // the device it was read through; not owned
    uint8_t mEasyMode = 0;
    uint8_t mReservedFlag = 0;
    int32_t mCompletedRuns = 0;
    int32_t mReservedCounter = 0;
    int32_t mSpentShrinePoints = 0;
    int32_t mMaxMetaUpgradeCost = 0;
    std::string mFileName;        // filled by the menus, never read from the file
    std::string mLocation;
    std::vector<std::string> mTags;
};

}  // namespace vel
