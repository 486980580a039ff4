#pragma once
// The storage back end of save files, profiles and settings files. A file is addressed by an owner
// (the profile it belongs to), a folder relative to the device's save directory (empty for files
// in the save directory itself) and a file name. Three process-wide device pointers reach the
// devices: the local device, the developer device and a remote device (never set here).
//
// Present so far: loading and saving through a reader or writer callback. A device serialises its
// own operations, so any thread may call it.
#include "Platform/Os/FileSystem.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vel
{

// The one-byte result of a device operation.
enum SaveResult : uint8_t
{
    kSaveResultNone = 0,     // nothing done (the file could not be created or put in place)
    kSaveResultFailed = 1,   // missing or empty (load), or the writer failed (save)
    kSaveResultCorrupt = 2,  // exists but cannot be opened (load)
    kSaveResultOk = 3,
};

// Receives the opened file; its result tells whether it read what it needed.
using SaveReader = std::function<bool(FileStream& stream)>;
// Receives the file opened for writing; false when it could not write everything.
using SaveWriter = std::function<bool(FileStream& stream)>;

class IPlatformSaveDevice
{
public:
    virtual ~IPlatformSaveDevice() = default;

    // kSaveResultOk after handing a non-empty opened file to the reader (whatever the reader
    // answers); kSaveResultFailed when the file is missing or empty; kSaveResultCorrupt when it
    // cannot be opened.
    virtual uint8_t Load(const std::string& owner, const std::string& folder, const std::string& fileName,
                         const SaveReader& reader) = 0;
    // kSaveResultOk when the writer's bytes are on disk and have replaced the file; otherwise the
    // previous file stays as it was.
    virtual uint8_t Save(const std::string& owner, const std::string& folder, const std::string& fileName,
                         const std::string& displayText, const SaveWriter& writer) = 0;
};

extern IPlatformSaveDevice* sLocalSaveDevice;
extern IPlatformSaveDevice* sDevSaveDevice;
extern IPlatformSaveDevice* sRemoteSaveDevice;

}  // namespace vel
