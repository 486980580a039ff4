#include "Linux/Code/PCSaveDevice.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Pcg32Random.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/SaveFormat.h"
#include "Linux/Code/WindowsFile.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vel
{

bool PCSaveDevice::sNumberedBackupPending = true;

namespace
{
constexpr size_t kTempNamePrefixLength = 8;
constexpr size_t kTempNameDigits = 4;
constexpr std::string_view kTempNameExtension = ".tmp";
constexpr std::string_view kSaveNameExtension = ".sav";
constexpr std::string_view kBackupNameExtension = ".bak";
constexpr std::string_view kHoldMarkerExtension = ".held";
constexpr uint32_t kTempNameRange = 0x10000;
constexpr uint64_t kTempNameStream = 0xda3e39cb94b95bdbull;
constexpr const char* kProfileSaveFiles[] = {"Profile1.sav", "Profile2.sav", "Profile3.sav", "Profile4.sav"};

// The state both devices share. Its lock is only ever taken inside a device lock, never the other
// way round, so the two devices cannot deadlock on it.
struct SharedSaveState
{
    std::mutex mLock;
    Pcg32Random mTempNameRandom = MakeTempNameRandom();

    static Pcg32Random MakeTempNameRandom()
    {
        Pcg32Random random = Pcg32Random::Default();
        random.Seed(static_cast<uint64_t>(std::time(nullptr)), kTempNameStream);
        random.ClearGaussian();
        return random;
    }
};

// Seeded during static initialisation, that is at process start.
SharedSaveState sSharedState;

bool IsProfileSaveFile(const std::string& fileName)
{
    for (const char* name : kProfileSaveFiles)
        if (fileName == name)
            return true;
    return false;
}

std::string SavePath(const std::string& relative)
{
    return FileSystem::ResolvePath(PCSaveDevice::kSaveResourceDirectory, relative);
}

void ReportSaveError(IPlatformSaveDevice* device, const std::string& fileName, const std::string& owner,
                     const std::string& folder)
{
    SaveLoadError error{"SaveErrorPC", "Failed to save", fileName, owner, folder, device};
    if (!App::Exists() || App::Instance()->GetScreenManager() == nullptr)
    {
        VEL_LOG(kLogError, "No screen manager to show the error %s (%s)", error.mCode.c_str(), fileName.c_str());
        return;
    }
    App::Instance()->GetScreenManager()->ReportError(error);
}

// Options are main-thread state (the settings writer reads them, screenshots advance this one), so
// the count is taken when a device is initialised on the main thread, never by a save on the worker.
void CountScreenshotsIfUnknown()
{
    if (ConfigOptions::ScreenshotCount > 0)
        return;
    ConfigOptions::ScreenshotCount =
        static_cast<int32_t>(WindowsFile::DirectoryGetFiles(kResourceScreenshots, "", "*.png").size());
    VEL_ASSERT_MSG(ConfigOptions::ScreenshotCount < PCSaveDevice::kScreenshotWarningCount,
                   "You have %d screenshots saved. You may want to delete some of them!",
                   ConfigOptions::ScreenshotCount);
}

// Resolves "." and ".." of a relative path; false when it is absolute or climbs above its start.
bool ResolveInsideSaveFolder(const std::string& path, std::string& resolved)
{
    if (PlatformFile::IsAbsolutePath(path))
        return false;
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t end = path.find_first_of("\\/", start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
        {
            if (parts.empty())
                return false;
            parts.pop_back();
        }
        else if (!part.empty() && part != ".")
        {
            parts.push_back(part);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    resolved.clear();
    for (const std::string& part : parts)
        resolved = resolved.empty() ? part : resolved + "\\" + part;
    return true;
}

// Writes the bytes the backup copies from `fullPath`; a failure is logged as the copy it stands for.
bool CopyToBackup(const std::string& fullPath, const std::string& backupPath, std::string_view bytes)
{
    if (WriteFileCrashSafe(backupPath, bytes))
        return true;
    PCSaveDevice::LogWin32Error("CopyFileW(" + fullPath + ", " + backupPath + ", false)");
    return false;
}

// Whether the bytes read as what the file's name makes it: a save ("*.sav") a whole container of
// this save version whose checksum holds, a checkpoint marker ("*.v.sav") a marker of this
// version. Other files (settings, controls) are not looked into here: their loads hold the backup
// of one they found empty or damaged.
bool ReadsAsItsKind(const std::string& fileName, const std::string& relative, std::string_view bytes)
{
    if (!fileName.ends_with(kSaveNameExtension))
        return true;
    const bool whole = fileName.ends_with(sCheckpointExtension) ? SaveFormat::IsWholeCheckpointMarker(bytes)
                                                                : SaveFormat::IsWholeSave(bytes);
    if (!whole)
        VEL_LOG(kLogWarning, "%s does not read as a save of this version; it replaces none of its backups",
                relative.c_str());
    return whole;
}

// The files whose backups the device holds while they hold nothing worth keeping: settings and
// controls, which the game writes again from their defaults when it finds them empty or damaged. A
// save is never held: one written over an empty save is a game's own progress, and a save that does
// not read as one replaces no backup anyway.
bool IsHeldKind(const std::string& fileName)
{
    return !fileName.ends_with(kSaveNameExtension);
}

// What a hold marker records of a file the game wrote while it held the backup: its size and its
// modification time, which the rename that puts it in place keeps. Empty when it cannot be read.
std::string Fingerprint(const std::string& fullPath)
{
    struct stat status = {};
    if (stat(FileSystem::ToSystemPath(fullPath).c_str(), &status) != 0)
        return std::string();
    return std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec);
}

std::string HoldMarkerPath(const std::string& fullPath)
{
    return fullPath + std::string(kHoldMarkerExtension);
}

// The fingerprints a hold marker holds, one a line; false without a marker.
bool ReadHoldMarker(const std::string& fullPath, std::vector<std::string>& fingerprints)
{
    std::string text;
    if (!FileSystem::ReadWholeFile(HoldMarkerPath(fullPath), text))
        return false;
    fingerprints.clear();
    for (size_t start = 0; start < text.size();)
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (end > start)
            fingerprints.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// The number after `number` in the rotation of the numbered backups, 1 to kMaxNumberedBackups.
int32_t NextNumberedBackup(int32_t number)
{
    return number >= PCSaveDevice::kMaxNumberedBackups || number < 0 ? 1 : number + 1;
}

std::string NumberedBackupPath(const std::string& fullPath, int32_t number)
{
    return fullPath + std::string(kBackupNameExtension) + std::to_string(number);
}

// Whether `backup` names the plain or a numbered backup of `file` (both relative paths).
bool IsBackupOf(const std::string& file, const std::string& backup)
{
    const std::string plain = file + std::string(kBackupNameExtension);
    if (!backup.starts_with(plain))
        return false;
    const std::string_view number = std::string_view(backup).substr(plain.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// A name MakeTempSaveFileName gives: at most 8 characters of a file name, 4 digits, ".tmp".
bool IsTempSaveFileName(std::string_view name)
{
    const size_t tail = kTempNameDigits + kTempNameExtension.size();
    if (name.size() < tail || name.size() > kTempNamePrefixLength + tail ||
        name.substr(name.size() - kTempNameExtension.size()) != kTempNameExtension)
        return false;
    for (size_t i = name.size() - tail; i < name.size() - kTempNameExtension.size(); ++i)
        if (!IsHexDigit(name[i]))
            return false;
    return true;
}

// A save ("*.sav"), a backup of a file the device saved ("*.bak", and the numbered "*.bak1" on) or
// the mark of a held backup ("*.held").
bool IsSaveOrBackupName(std::string_view name)
{
    if (name.ends_with(kSaveNameExtension) || name.ends_with(kHoldMarkerExtension))
        return true;
    while (!name.empty() && name.back() >= '0' && name.back() <= '9')
        name.remove_suffix(1);
    return name.ends_with(kBackupNameExtension);
}

// What a save or a backup copy killed half-way leaves: the device's own temporary file, or the
// crash-safe writer's beside a backup being copied, a save being restored from one or a hold
// being marked.
bool IsLeftoverOfASave(std::string_view name)
{
    return IsTempSaveFileName(name) || IsSaveOrBackupName(TemporaryTargetName(name));
}

// Temporary files are removed by the save that made them, so one found at start-up is what a
// killed or crashed save left behind: its bytes never replaced anything and are no one's.
void RemoveStaleTempFiles()
{
    namespace fs = std::filesystem;
    const fs::path folder =
        FileSystem::ToSystemPath(FileSystem::GetResourceDirectory(PCSaveDevice::kSaveResourceDirectory));
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        const std::string name = entry->path().filename().string();
        std::error_code typeError;
        if (!IsLeftoverOfASave(name) || !entry->is_regular_file(typeError))
            continue;
        if (unlink(entry->path().c_str()) == 0)
            VEL_LOG(kLogInfo, "Removed the temporary file %s left by an unfinished save", name.c_str());
        else
            VEL_LOG(kLogError, "Could not remove the temporary file %s: %s", name.c_str(), strerror(errno));
    }
}
}  // namespace

bool PCSaveDevice::Init()
{
    mBackupsEnabled = true;
    {
        std::lock_guard<std::mutex> shared(sSharedState.mLock);
        CountScreenshotsIfUnknown();
        // Devices are initialised at start-up, before any save runs.
        RemoveStaleTempFiles();
    }
    return mLock.Init(Mutex::kDefaultSpinCount, "PCSaveDevice");
}

void PCSaveDevice::Shutdown()
{
    mHeldBackups.clear();
    mLock.Destroy();
}

std::string PCSaveDevice::MakeTempSaveFileName(const std::string& fileName)
{
    uint32_t number = 0;
    {
        std::lock_guard<std::mutex> shared(sSharedState.mLock);
        number = sSharedState.mTempNameRandom.Bounded(kTempNameRange);
    }
    char digits[8];
    snprintf(digits, sizeof(digits), "%04X", number);
    return fileName.substr(0, kTempNamePrefixLength) + digits + ".tmp";
}

void PCSaveDevice::LogWin32Error(const std::string& label)
{
    const int error = errno;
    const char* text = strerror(error);
    if (text != nullptr && *text != '\0')
    {
        VEL_LOG(kLogError, "%s Failed: %s", label.c_str(), text);
        VEL_ASSERT_FAIL_MSG("%s Failed: %s", label.c_str(), text);
    }
    else
    {
        VEL_LOG(kLogError, "%s Failed: %d", label.c_str(), error);
        VEL_ASSERT_FAIL_MSG("%s Failed: %d", label.c_str(), error);
    }
}

bool PCSaveDevice::MakeRelativePath(const std::string& folder, const std::string& fileName, std::string& relative)
{
    const std::string joined = PlatformFile::CombinePath(folder, fileName);
    if (!ResolveInsideSaveFolder(joined, relative) || relative.empty())
    {
        VEL_LOG(kLogError, "Save path \"%s\" does not name a file in the save folder; refused", joined.c_str());
        return false;
    }
    return true;
}

uint8_t PCSaveDevice::Load(const std::string&, const std::string& folder, const std::string& fileName,
                           const SaveReader& reader)
{
    std::string relative;
    if (!MakeRelativePath(folder, fileName, relative))
        return kSaveResultFailed;
    MutexLock lock(mLock);
    // Present on disk, not merely openable: a save that exists but cannot be read is reported as
    // corrupt, never taken for a missing one that a fresh save may replace.
    if (!FileSystem::Exists(SavePath(relative)))
    {
        VEL_LOG(kLogInfo, "Unable to find save file: %s", relative.c_str());
        return kSaveResultFailed;
    }
    VEL_LOG(kLogInfo, "Opening save file for reading: %s", relative.c_str());
    FileStream stream;
    if (!PlatformFile::Open(kSaveResourceDirectory, relative, PlatformFile::kModeReadBinary, stream))
    {
        VEL_LOG(kLogError, "Save File (%s) is Corrupt", relative.c_str());
        VEL_ASSERT_FAIL_MSG("Save File (%s) is Corrupt", relative.c_str());
        return kSaveResultCorrupt;
    }
    if (stream.GetSize() == 0)
    {
        // What the caller writes in its place is made from nothing (defaults), so neither it nor
        // anything saved over it stands in for the backup, in this run or a later one: that keeps
        // the last version worth keeping. Held here, under the lock, no save comes between.
        if (mBackupsEnabled && IsHeldKind(fileName))
            Hold(relative);
        return kSaveResultFailed;
    }
    // Only a file its reader takes whole can end a hold: a damaged one holds nothing worth keeping,
    // and its reader asks for the hold itself.
    if (reader(stream) && IsHeldKind(fileName))
        CheckHold(relative);
    return kSaveResultOk;
}

void PCSaveDevice::HoldBackup(const std::string&, const std::string& folder, const std::string& fileName, bool held)
{
    std::string relative;
    if (!mBackupsEnabled || !IsHeldKind(fileName) || !MakeRelativePath(folder, fileName, relative))
        return;
    MutexLock lock(mLock);
    if (held)
    {
        Hold(relative);
    }
    else if (IsHeld(fileName, relative))
    {
        VEL_LOG(kLogInfo, "%s holds settings the player saved; its backup is no longer held", relative.c_str());
        EndHold(relative);
    }
}

void PCSaveDevice::Hold(const std::string& relative)
{
    const std::string fullPath = SavePath(relative);
    const std::string backupPath = fullPath + std::string(kBackupNameExtension);
    if (!FileSystem::Exists(backupPath))
    {
        // Without a backup the file itself is all that is left of what was there: a damaged one is
        // kept as the backup before anything is written over it; an empty one holds nothing.
        std::string bytes;
        if (!FileSystem::ReadWholeFile(fullPath, bytes) || bytes.empty() || !CopyToBackup(fullPath, backupPath, bytes))
            return;
        VEL_LOG(kLogInfo, "%s has no backup: the file as it is becomes its backup", relative.c_str());
    }
    mHeldBackups.insert(relative);
    // The file found counts with those the game writes while holding: a load of it again, through
    // a reader that does not look into it (a checksum's), is no file put back.
    std::vector<std::string> fingerprints;
    const bool marked = ReadHoldMarker(fullPath, fingerprints);
    const std::string found = Fingerprint(fullPath);
    if (marked && std::find(fingerprints.begin(), fingerprints.end(), found) != fingerprints.end())
        return;
    if (!marked)
        VEL_LOG(kLogInfo,
                "%s is empty or damaged: its backup is held until the player saves settings of their own there or "
                "a file the game did not write is loaded",
                relative.c_str());
    fingerprints.push_back(found);
    std::string text;
    for (const std::string& fingerprint : fingerprints)
        text += fingerprint + "\n";
    if (!WriteFileCrashSafe(HoldMarkerPath(fullPath), text))
        VEL_LOG(kLogError, "The hold of %s's backup could not be marked (%s); it lasts for this run only",
                relative.c_str(), strerror(errno));
}

void PCSaveDevice::CheckHold(const std::string& relative)
{
    const std::string fullPath = SavePath(relative);
    std::vector<std::string> fingerprints;
    if (!ReadHoldMarker(fullPath, fingerprints))
        return;
    const std::string current = Fingerprint(fullPath);
    if (std::find(fingerprints.begin(), fingerprints.end(), current) != fingerprints.end())
    {
        // The file is what the game itself wrote while it held the backup.
        mHeldBackups.insert(relative);
        return;
    }
    VEL_LOG(kLogInfo, "%s is not what the game wrote while it held the backup; the backup is no longer held",
            relative.c_str());
    EndHold(relative);
}

void PCSaveDevice::EndHold(const std::string& relative)
{
    mHeldBackups.erase(relative);
    if (unlink(FileSystem::ToSystemPath(HoldMarkerPath(SavePath(relative))).c_str()) != 0 && errno != ENOENT)
        VEL_LOG(kLogError, "Could not remove the hold mark of %s: %s", relative.c_str(), strerror(errno));
}

bool PCSaveDevice::IsHeld(const std::string& fileName, const std::string& relative)
{
    if (!IsHeldKind(fileName))
        return false;
    if (mHeldBackups.count(relative) != 0)
        return true;
    // A hold marked by an earlier run holds until a load of this run checked it.
    std::vector<std::string> fingerprints;
    if (!ReadHoldMarker(SavePath(relative), fingerprints))
        return false;
    mHeldBackups.insert(relative);
    return true;
}

void PCSaveDevice::MarkHeldSave(const std::string& relative, const std::string& written)
{
    const std::string fullPath = SavePath(relative);
    std::vector<std::string> fingerprints;
    ReadHoldMarker(fullPath, fingerprints);
    // The last file written is kept beside the new one: a kill between the marker and the move
    // leaves the older file in place, and it still counts as the game's.
    std::string text = fingerprints.empty() ? std::string() : fingerprints.back() + "\n";
    text += written + "\n";
    if (!WriteFileCrashSafe(HoldMarkerPath(fullPath), text))
        VEL_LOG(kLogError, "The hold of %s's backup could not be marked (%s); it lasts for this run only",
                relative.c_str(), strerror(errno));
}

uint8_t PCSaveDevice::Save(const std::string& owner, const std::string& folder, const std::string& fileName,
                           const std::string&, const SaveWriter& writer)
{
    MutexLock lock(mLock);
    std::string relative;
    if (!MakeRelativePath(folder, fileName, relative))
        return kSaveResultNone;
    const std::string fullPath = SavePath(relative);

    CrashSafeFile file;
    std::string tempName;
    const bool created =
        file.Begin(fullPath, FileSystem::GetResourceDirectory(kSaveResourceDirectory), [&tempName, &fileName] {
            tempName = MakeTempSaveFileName(fileName);
            return tempName;
        });
    // Every failure below names the save itself, the file the player knows, and leaves the target
    // as it was; the temporary file goes with `file` (a full disk gets its space back).
    if (!created)
    {
        errno = file.Error();
        LogWin32Error("CreateStream");
        ReportSaveError(this, fileName, owner, folder);
        return kSaveResultNone;
    }
    errno = 0;
    const bool written = writer(file.Stream());
    const int writeError = errno;
    if (!file.Finish() || !written)
    {
        errno = written ? file.Error() : writeError;
        LogWin32Error("Write to file");
        ReportSaveError(this, fileName, owner, folder);
        return kSaveResultFailed;
    }

    if (mBackupsEnabled)
        MakeBackups(fileName, relative, fullPath);
    // The hold follows the file the game writes in its place; the move below keeps the temporary
    // file's size and time.
    if (mBackupsEnabled && IsHeld(fileName, relative))
        MarkHeldSave(relative, Fingerprint(file.TemporaryPath()));

    if (!file.Commit())
    {
        errno = file.Error();
        LogWin32Error("MoveFileExW(" + file.TemporaryPath() + ", " + fullPath +
                      ", MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)");
        ReportSaveError(this, fileName, owner, folder);
        return kSaveResultNone;
    }
    if (file.Error() != 0)
        VEL_LOG(kLogError, "The save folder could not be flushed after %s was saved: %s", relative.c_str(),
                strerror(file.Error()));
    return kSaveResultOk;
}

void PCSaveDevice::MakeBackups(const std::string& fileName, const std::string& relative, const std::string& fullPath)
{
    // The file is read once: its bytes decide whether it is worth keeping and become the backups.
    // A file whose backup is held, an empty one, and a save or marker that does not read as one of
    // this version hold nothing a backup should give way to.
    std::string previous;
    const bool keep = !IsHeld(fileName, relative) && FileSystem::ReadWholeFile(fullPath, previous) &&
                      !previous.empty() && ReadsAsItsKind(fileName, relative, previous);
    if (keep)
        CopyToBackup(fullPath, fullPath + std::string(kBackupNameExtension), previous);

    std::lock_guard<std::mutex> shared(sSharedState.mLock);
    if (!sNumberedBackupPending || !IsProfileSaveFile(fileName))
        return;
    const int32_t number = NextNumberedBackup(ConfigOptions::BackupSaveCount);
    ConfigOptions::BackupSaveCount = number;
    if (keep)
        CopyToBackup(fullPath, NumberedBackupPath(fullPath, number), previous);
    sNumberedBackupPending = false;
}

bool PCSaveDevice::HasBackup(const std::string& owner, const std::string& folder, const std::string& fileName)
{
    if (!mBackupsEnabled)
        return false;
    MutexLock lock(mLock);
    return Exists(owner, folder, fileName + ".bak");
}

uint8_t PCSaveDevice::RestoreBackup(const std::string& owner, const std::string& folder, const std::string& fileName)
{
    MutexLock lock(mLock);
    std::string relative;
    if (!MakeRelativePath(folder, fileName, relative))
        return kSaveResultNone;
    if (!HasBackup(owner, folder, fileName))
        return kSaveResultNone;
    const std::string backupName = fileName + std::string(kBackupNameExtension);
    std::string bytes;
    if (!FileSystem::ReadWholeFile(SavePath(relative) + std::string(kBackupNameExtension), bytes))
    {
        VEL_LOG(kLogError, "Could not restore %s from its backup: %s", relative.c_str(), strerror(errno));
        return kSaveResultNone;
    }
    return RestoreChosenBackup(owner, folder, fileName, backupName, bytes);
}

uint8_t PCSaveDevice::RestoreChosenBackup(const std::string&, const std::string& folder, const std::string& fileName,
                                          const std::string& backupName, const std::string& bytes)
{
    MutexLock lock(mLock);
    std::string relative;
    std::string backupRelative;
    if (!MakeRelativePath(folder, fileName, relative) || !MakeRelativePath(folder, backupName, backupRelative))
        return kSaveResultNone;
    if (!mBackupsEnabled || !IsBackupOf(relative, backupRelative))
    {
        VEL_LOG(kLogError, "%s is no backup of %s; nothing is restored", backupRelative.c_str(), relative.c_str());
        return kSaveResultNone;
    }
    if (bytes.empty() || !ReadsAsItsKind(fileName, backupRelative, bytes))
    {
        VEL_LOG(kLogError, "Could not restore %s from %s: the backup does not read as one", relative.c_str(),
                backupRelative.c_str());
        return kSaveResultNone;
    }
    const std::string fullPath = SavePath(relative);
    // An empty folder standing where the save goes holds nothing: it makes way. One holding files
    // is the player's, and the restore is refused.
    if (FileSystem::IsDirectory(fullPath) && rmdir(FileSystem::ToSystemPath(fullPath).c_str()) != 0)
    {
        VEL_LOG(kLogError, "Could not restore %s from its backup: a folder stands in its place (%s)", relative.c_str(),
                strerror(errno));
        return kSaveResultNone;
    }
    // The save the restore replaces is kept first, as the newest numbered backup, so that a second
    // restore can undo the first: every moment leaves both on disk, and a copy that fails restores
    // nothing. The oldest numbered backup gives way to it, as to a run's first save; the chosen
    // backup never does, its bytes not yet being in place.
    std::string replaced;
    if (IsProfileSaveFile(fileName) && FileSystem::ReadWholeFile(fullPath, replaced) && replaced != bytes &&
        ReadsAsItsKind(fileName, relative, replaced))
    {
        std::lock_guard<std::mutex> shared(sSharedState.mLock);
        int32_t number = NextNumberedBackup(ConfigOptions::BackupSaveCount);
        if (NumberedBackupPath(fullPath, number) == SavePath(backupRelative))
            number = NextNumberedBackup(number);
        const std::string kept = NumberedBackupPath(fullPath, number);
        if (!CopyToBackup(fullPath, kept, replaced))
        {
            VEL_LOG(kLogError, "The save %s replaces could not be kept; it is not restored", relative.c_str());
            return kSaveResultNone;
        }
        ConfigOptions::BackupSaveCount = number;
        VEL_LOG(kLogInfo, "The save %s replaces is kept as its backup number %d", relative.c_str(),
                static_cast<int>(number));
    }
    if (!WriteFileCrashSafe(fullPath, bytes))
    {
        VEL_LOG(kLogError, "Could not restore %s from its backup: %s", relative.c_str(), strerror(errno));
        return kSaveResultNone;
    }
    return kSaveResultOk;
}

bool PCSaveDevice::Delete(const std::string&, const std::string& folder, const std::string& fileName)
{
    std::string relative;
    if (!MakeRelativePath(folder, fileName, relative))
        return false;
    const std::string fullPath = SavePath(relative);
    MutexLock lock(mLock);
    if (unlink(fullPath.c_str()) == 0 || errno == ENOENT)
        return true;
    if (errno == EACCES || errno == EPERM)
    {
        VEL_LOG(kLogError, "Unable to delete save file: %s, ERROR_ACCESS_DENIED", relative.c_str());
        VEL_ASSERT_FAIL_MSG("Unable to delete save file: %s, ERROR_ACCESS_DENIED", relative.c_str());
        return false;
    }
    // Any other failure leaves the file in place, so it is not reported as deleted.
    VEL_LOG(kLogError, "Unable to delete save file: %s, %s", relative.c_str(), strerror(errno));
    return false;
}

bool PCSaveDevice::Exists(const std::string&, const std::string& folder, const std::string& fileName)
{
    std::string relative;
    if (!MakeRelativePath(folder, fileName, relative))
        return false;
    MutexLock lock(mLock);
    return PlatformFile::FileExists(kSaveResourceDirectory, relative);
}

std::string PCSaveDevice::GetPath(const std::string&, const std::string& folder, const std::string& fileName)
{
    return PlatformFile::CombinePath(folder, fileName);
}

DateTime PCSaveDevice::GetModifiedTime(const std::string& owner, const std::string& folder, const std::string& fileName)
{
    DateTime time;
    std::string relative;
    if (!MakeRelativePath(folder, fileName, relative))
        return time;
    MutexLock lock(mLock);
    if (Exists(owner, folder, fileName))
        time.SetFromUnixTimeUtc(PlatformFile::GetModifiedTime(kSaveResourceDirectory, relative));
    return time;
}

std::vector<std::string> PCSaveDevice::ListFiles(const std::string&, const std::string& folder,
                                                 const std::string& pattern)
{
    std::string relative;
    if (!ResolveInsideSaveFolder(folder, relative))
    {
        VEL_LOG(kLogError, "Save folder \"%s\" is outside the save folder; refused", folder.c_str());
        return {};
    }
    MutexLock lock(mLock);
    return WindowsFile::DirectoryGetFiles(kSaveResourceDirectory, folder, pattern);
}

}  // namespace vel
