#pragma once
// The save device of this platform: files live in the save folder (the per-user folder,
// kUserDataResourceDirectory), addressed by a folder under it and a file name; the owner only names
// the container in error reports. A save goes through the crash-safe writer: its temporary file
// (the file name's first 8 characters, four hexadecimal digits, ".tmp", in the save folder itself)
// is created exclusively, written, flushed to disk, then the version it replaces is read once and
// written to ".bak" (and, on the first save of a profile's main save file in a run, to ".bak1" ...
// ".bak7" in rotation), and the temporary file is renamed into place and the folder flushed. Backup
// copies and restores are crash-safe writes too, so a kill at any moment leaves every file whole.
//
// A save that fails at any step (create, write, flush, move: a full disk, a read-only folder)
// removes its temporary file, leaves the file it would have replaced as it was, and queues one
// "SaveErrorPC" naming the save itself. Temporary files a killed save left are removed by Init.
// Only a version worth keeping replaces a backup: never an empty file, nor a save or marker that
// does not read as one of this save version. A settings or controls file (any file but a ".sav")
// its load finds empty, or whose reader refuses it and asks for the hold (HoldBackup, from inside
// the reader), keeps its backup: what the game writes in its place is made from the defaults, so no
// save of it replaces the backup, in this run or a later one, until the caller ends the hold (the
// player's own settings are in the file) or a load reads a file there whole that the game did not
// write while it held the backup (a file the player put back). The save after the hold's end backs
// up as usual. A damaged file without a backup becomes its backup as the hold begins, so that what
// was there is kept; an empty one without a backup holds nothing. The hold is marked on disk beside
// the file ("<file>.held", the size and time of the file found and of those the game wrote
// meanwhile, so that a load of any of them, through whatever reader, is no file put back).
//
// A restore of a chosen backup keeps the save it replaces as the newest numbered backup, so that a
// second restore can undo it.
//
// A folder or file name whose joined path would leave the save folder is refused with a logged
// error; nothing outside the save folder is read, written or deleted. Every operation but GetPath
// holds the device's recursive lock, so any thread may use an initialised device; the state shared
// by both devices (the temporary-name generator, the numbered-backup mark, BackupSaveCount,
// ScreenshotCount) is serialised by one process-wide lock taken inside it. Init must precede use
// and Shutdown must follow it.
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Platform/Os/Mutex.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vel
{

class PCSaveDevice final : public IPlatformSaveDevice
{
public:
    static constexpr uint32_t kSaveResourceDirectory = kUserDataResourceDirectory;
    static constexpr int32_t kMaxNumberedBackups = 7;
    static constexpr int32_t kScreenshotWarningCount = 3000;

    // Turns backups on, removes the temporary files of saves that never finished (at start-up, before
    // any save) and creates the lock (spin count 1500); false when the lock cannot be made.
    bool Init();
    void Shutdown();

    uint8_t Load(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const SaveReader& reader) override;
    uint8_t Save(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const std::string& displayText, const SaveWriter& writer) override;
    bool HasBackup(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    // The plain backup's bytes restored as RestoreChosenBackup restores them.
    uint8_t RestoreBackup(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    uint8_t RestoreChosenBackup(const std::string& owner, const std::string& folder, const std::string& fileName,
                                const std::string& backupName, const std::string& bytes) override;
    // Callable from inside a reader of Load: the lock it takes is the one Load holds, recursive.
    void HoldBackup(const std::string& owner, const std::string& folder, const std::string& fileName,
                    bool held) override;
    bool Delete(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    bool Exists(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    std::string GetPath(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    DateTime GetModifiedTime(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    std::vector<std::string> ListFiles(const std::string& owner, const std::string& folder,
                                       const std::string& pattern) override;

    // The first 8 characters of the file name, a number below 0x10000 drawn from the process's
    // temporary-name generator as 4 upper-case hexadecimal digits, and ".tmp".
    static std::string MakeTempSaveFileName(const std::string& fileName);
    // Logs "<label> Failed: <system error text>" at error level and reports it as an assertion.
    static void LogWin32Error(const std::string& label);

    // Set at process start: the next save of "Profile1.sav" ... "Profile4.sav" also makes a
    // numbered backup. Cleared by the first such save of the run.
    static bool sNumberedBackupPending;

    bool mBackupsEnabled = false;

private:
    // The folder joined with the file name, "." and ".." resolved; false (after logging) when the
    // path is absolute or climbs above the save folder.
    static bool MakeRelativePath(const std::string& folder, const std::string& fileName, std::string& relative);
    void MakeBackups(const std::string& fileName, const std::string& relative, const std::string& fullPath);
    // The file's backup is held, and marked so on disk; a file without a backup becomes its backup
    // first, unless it is empty (nothing is held then).
    void Hold(const std::string& relative);
    // A load read the file whole: a hold marked on disk stays when the file is one the game wrote
    // while holding, and ends otherwise.
    void CheckHold(const std::string& relative);
    // Forgets the hold and removes its mark.
    void EndHold(const std::string& relative);
    bool IsHeld(const std::string& fileName, const std::string& relative);
    // Adds the fingerprint of the file a held save is putting in place to the hold's mark.
    void MarkHeldSave(const std::string& relative, const std::string& written);

    Mutex mLock;
    // Relative paths whose backups are held (see above), as this run found them.
    std::set<std::string> mHeldBackups;
};

}  // namespace vel
