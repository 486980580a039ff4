#pragma once
// The storage back end of save files, profiles and settings files. A file is addressed by an owner
// (the profile it belongs to), a folder relative to the device's save directory (empty for files
// in the save directory itself) and a file name. Three process-wide device pointers reach the
// devices: the local device, the developer device and a remote device (never set here: no cloud).
//
// A device serialises its own operations, so any thread may call it. The last five operations are
// the hooks of a cloud-synchronising device; a local device keeps their defaults.
#include "Code/Helpers/DateTime.h"
#include "Platform/Os/FileSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
    // Whether a backup of the file exists (and backups are on).
    virtual bool HasBackup(const std::string& owner, const std::string& folder, const std::string& fileName) = 0;
    // Puts the backup back in place of the file: kSaveResultOk when it did, else kSaveResultNone.
    virtual uint8_t RestoreBackup(const std::string& owner, const std::string& folder, const std::string& fileName) = 0;
    // Puts `bytes`, read from the file's backup `backupName` (the plain or a numbered one), in
    // place of the file, keeping the save it replaces as a backup where the device numbers them:
    // kSaveResultOk when the bytes are in place, else kSaveResultNone (the backup is refused when
    // it does not read as the file's kind, and nothing changed).
    virtual uint8_t RestoreChosenBackup(const std::string& owner, const std::string& folder,
                                        const std::string& fileName, const std::string& backupName,
                                        const std::string& bytes) = 0;
    // Holds the file's backup (`held`) or ends its hold. A settings or controls file a load found
    // damaged (its reader refused it) is written again from the defaults; its caller holds the
    // backup from inside the reader, so that no save comes between, and the device's Load holds by
    // itself that of one it finds empty. While held, no save of the file replaces the backup, in
    // this run or a later one, until the hold ends: the caller ends it once the player's own
    // settings are in the file, and a load ends it by itself when the file its reader takes whole
    // is not one the game wrote while holding (a file put back). Saves (".sav") are never held. A
    // device calls the reader holding its lock, so this must not wait for a lock its Load holds
    // around the reader (a recursive one, or none). A device that keeps no backups does nothing.
    virtual void HoldBackup(const std::string& owner, const std::string& folder, const std::string& fileName,
                            bool held) = 0;
    // True when the file is gone afterwards (a missing file counts as deleted).
    virtual bool Delete(const std::string& owner, const std::string& folder, const std::string& fileName) = 0;
    virtual bool Exists(const std::string& owner, const std::string& folder, const std::string& fileName) = 0;
    // The folder joined with the file name; with the device's own folder path as `folder`, a full path.
    virtual std::string GetPath(const std::string& owner, const std::string& folder, const std::string& fileName) = 0;
    // The file's last change as UTC calendar time; the epoch when it does not exist.
    virtual DateTime GetModifiedTime(const std::string& owner, const std::string& folder,
                                     const std::string& fileName) = 0;
    // The files of the folder matching the pattern ("*.sav"), each as the folder joined with its name.
    virtual std::vector<std::string> ListFiles(const std::string& owner, const std::string& folder,
                                               const std::string& pattern) = 0;

    // Called on the remote device before the application quits.
    virtual void PrepareForExit() {}
    // Around the listing of the device's files by the cloud download dialog.
    virtual bool BeginCloudListing(bool) { return false; }
    virtual bool EndCloudListing(bool) { return true; }
    // Starts an upload of a profile file; 0 means no transfer was started.
    virtual uint32_t UploadFile(const std::string&, const std::string&) { return 0; }
    // kTransferRunning while transfers run, kTransferReady when they are finished (or none ran),
    // kTransferAuthenticationFailed after an authentication failure, any other value a failure.
    static constexpr uint8_t kTransferRunning = 0;
    static constexpr uint8_t kTransferReady = 1;
    static constexpr uint8_t kTransferAuthenticationFailed = 2;
    virtual uint8_t GetTransferState() { return kTransferReady; }
    // Told once the profile screen has merged the remote saves; true when the cloud can be used.
    virtual bool IsCloudReady() { return true; }
};

extern IPlatformSaveDevice* sLocalSaveDevice;
extern IPlatformSaveDevice* sDevSaveDevice;
extern IPlatformSaveDevice* sRemoteSaveDevice;

}  // namespace vel
