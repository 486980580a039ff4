#include "Linux/Code/PCSaveDevice.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Pcg32Random.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/SaveFormat.h"
#include "Linux/Code/WindowsFile.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/Log.h"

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

void CopyToBackup(const std::string& fullPath, const std::string& backupPath)
{
    if (!CopyFileCrashSafe(fullPath, backupPath))
        PCSaveDevice::LogWin32Error("CopyFileW(" + fullPath + ", " + backupPath + ", false)");
}

bool IsEmptyFile(const std::string& fullPath)
{
    struct stat status = {};
    return stat(FileSystem::ToSystemPath(fullPath).c_str(), &status) == 0 && status.st_size == 0;
}

// Whether the file reads as what its name makes it: a save ("*.sav") a whole container whose
// checksum holds, a checkpoint marker ("*.v.sav") a marker container of its size. Other files
// (settings, controls) are not looked into here: their loads keep a damaged one from being written.
bool ReadsAsItsKind(const std::string& fileName, const std::string& relative)
{
    if (!fileName.ends_with(kSaveNameExtension))
        return true;
    const bool marker = fileName.ends_with(sCheckpointExtension);
    FileStream stream;
    BinaryLoadData data(!marker);
    const bool whole = PlatformFile::Open(PCSaveDevice::kSaveResourceDirectory, relative,
                                          PlatformFile::kModeReadBinary, stream) &&
                       data.Load(stream) && data.mCppCompatVersion &&
                       (!marker || data.mData.size() == kCheckpointMarkerSize);
    if (!whole)
        VEL_LOG(kLogWarning, "%s does not read as a save; it replaces none of its backups", relative.c_str());
    return whole;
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

// A save ("*.sav") or a backup of a file the device saved ("*.bak", and the numbered "*.bak1" on).
bool IsSaveOrBackupName(std::string_view name)
{
    if (name.ends_with(kSaveNameExtension))
        return true;
    while (!name.empty() && name.back() >= '0' && name.back() <= '9')
        name.remove_suffix(1);
    return name.ends_with(kBackupNameExtension);
}

// What a save or a backup copy killed half-way leaves: the device's own temporary file, or the
// crash-safe writer's beside a backup being copied or a save being restored from one.
bool IsLeftoverOfASave(std::string_view name)
{
    return IsTempSaveFileName(name) || IsSaveOrBackupName(TemporaryTargetName(name));
}

// Temporary files are removed by the save that made them, so one found at start-up is what a
// killed or crashed save left behind: its bytes never replaced anything and are no one's.
void RemoveStaleTempFiles()
{
    namespace fs = std::filesystem;
    const fs::path folder = FileSystem::ToSystemPath(FileSystem::GetResourceDirectory(PCSaveDevice::kSaveResourceDirectory));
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
        // anything this run saves over it stands in for the backup, however often it is loaded
        // again: that keeps the last version worth keeping.
        mHeldBackups.insert(relative);
        return kSaveResultFailed;
    }
    reader(stream);
    return kSaveResultOk;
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
    // An empty file, one that was empty when it was loaded, and a save or marker that does not
    // read as one hold nothing a backup should give way to.
    const bool exists = FileSystem::Exists(fullPath) && !IsEmptyFile(fullPath) && mHeldBackups.count(relative) == 0 &&
                        ReadsAsItsKind(fileName, relative);
    if (exists)
        CopyToBackup(fullPath, fullPath + ".bak");

    std::lock_guard<std::mutex> shared(sSharedState.mLock);
    if (!sNumberedBackupPending || !IsProfileSaveFile(fileName))
        return;
    ConfigOptions::BackupSaveCount += 1;
    if (ConfigOptions::BackupSaveCount > kMaxNumberedBackups)
        ConfigOptions::BackupSaveCount = 1;
    if (exists)
        CopyToBackup(fullPath, fullPath + ".bak" + std::to_string(ConfigOptions::BackupSaveCount));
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
    const std::string fullPath = SavePath(relative);
    if (!CopyFileCrashSafe(SavePath(relative + ".bak"), fullPath))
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
