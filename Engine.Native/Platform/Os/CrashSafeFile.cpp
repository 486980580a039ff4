#include "Platform/Os/CrashSafeFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vel
{
namespace
{
constexpr size_t kCopyChunkBytes = 16 * 1024;

std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::string_view kTemporaryExtension = ".tmp";

// The target's name, the process id and a running number: distinct between the writers of one
// process and, through the pid, between processes; O_EXCL settles whatever collides all the same.
std::string DefaultTemporaryName(const std::string& targetName)
{
    static std::atomic<uint32_t> sCounter{0};
    char suffix[40];
    snprintf(suffix, sizeof(suffix), ".%d-%u%s", static_cast<int>(getpid()), sCounter.fetch_add(1),
             kTemporaryExtension.data());
    return targetName + suffix;
}

// Cuts decimal digits, at least one, off the end of `text`; false when it does not end in one.
bool CutTrailingDigits(std::string_view& text)
{
    const size_t end = text.size();
    while (!text.empty() && text.back() >= '0' && text.back() <= '9')
        text.remove_suffix(1);
    return text.size() < end;
}
}  // namespace

std::string_view TemporaryTargetName(std::string_view temporaryName)
{
    std::string_view rest = temporaryName;
    if (!rest.ends_with(kTemporaryExtension))
        return {};
    rest.remove_suffix(kTemporaryExtension.size());
    if (!CutTrailingDigits(rest) || rest.empty() || rest.back() != '-')
        return {};
    rest.remove_suffix(1);
    if (!CutTrailingDigits(rest) || rest.size() < 2 || rest.back() != '.')
        return {};
    rest.remove_suffix(1);
    return rest;
}

CrashSafeFile::~CrashSafeFile()
{
    mStream.Close();
    if (!mCommitted && !mKeepTemporary && !mTemporaryPath.empty())
        unlink(mTemporaryPath.c_str());
}

bool CrashSafeFile::Begin(std::string_view targetPath, std::string_view temporaryFolder, const NameSource& names)
{
    mTargetPath = FileSystem::ToSystemPath(targetPath);
    const std::string folder =
        temporaryFolder.empty() ? ParentFolder(mTargetPath) : FileSystem::ToSystemPath(temporaryFolder);
    const std::string targetName = BaseName(mTargetPath);
    mError = EEXIST;
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt)
    {
        const std::string candidate = FileSystem::JoinPath(folder, names ? names() : DefaultTemporaryName(targetName));
        if (mStream.CreateExclusive(candidate))
        {
            mTemporaryPath = candidate;
            mError = 0;
            // The replacement keeps the permission bits of the file it replaces (a private save stays
            // private); the stream is already open, so even a read-only mode leaves it writable.
            struct stat target = {};
            if (stat(mTargetPath.c_str(), &target) == 0)
                (void)chmod(candidate.c_str(), target.st_mode & 07777);
            return true;
        }
        mError = errno;
        // Only a name in use is worth another draw: any other failure repeats for every name.
        if (mError != EEXIST)
            break;
    }
    return false;
}

bool CrashSafeFile::Finish()
{
    if (!mStream.IsOpen())
        return false;
    const bool synced = mStream.Sync();
    if (!synced)
        mError = errno;
    mStream.Close();
    mWriteFailed = !synced;
    return synced;
}

bool CrashSafeFile::Commit()
{
    if (mTemporaryPath.empty() || mStream.IsOpen() || mWriteFailed)
        return false;
    if (rename(mTemporaryPath.c_str(), mTargetPath.c_str()) != 0)
    {
        mError = errno;
        return false;
    }
    mCommitted = true;
    const std::string targetFolder = ParentFolder(mTargetPath);
    const std::string temporaryFolder = ParentFolder(mTemporaryPath);
    bool synced = SyncFolder(targetFolder);
    if (temporaryFolder != targetFolder)
        synced = SyncFolder(temporaryFolder) && synced;
    // The file is in place either way; a folder that would not flush only weakens the guarantee
    // against a power loss, so the error is kept for the caller to log.
    if (!synced)
        mError = errno;
    return true;
}

bool WriteFileCrashSafe(std::string_view targetPath, const std::function<bool(FileStream& stream)>& writer)
{
    int error = 0;
    {
        CrashSafeFile file;
        if (!file.Begin(targetPath))
        {
            error = file.Error();
        }
        else
        {
            errno = 0;
            const bool written = writer(file.Stream());
            const int writeError = errno;
            if (file.Finish() && written && file.Commit())
                return true;
            error = file.Error() != 0 ? file.Error() : writeError;
        }
    }
    // Set once the temporary file is gone: its clean-up would leave errno meaning nothing.
    errno = error;
    return false;
}

bool WriteFileCrashSafe(std::string_view targetPath, std::string_view bytes)
{
    return WriteFileCrashSafe(
        targetPath, [bytes](FileStream& stream) { return stream.Write(bytes.data(), bytes.size()) == bytes.size(); });
}

bool CopyFileCrashSafe(std::string_view sourcePath, std::string_view targetPath)
{
    int error = 0;
    {
        FileStream source;
        if (source.OpenPath(sourcePath, kFileRead | kFileBinary) &&
            WriteFileCrashSafe(targetPath, [&source](FileStream& target) {
                char buffer[kCopyChunkBytes];
                for (;;)
                {
                    const size_t count = source.Read(buffer, sizeof(buffer));
                    if (count == 0)
                        return source.AtEnd();
                    if (target.Write(buffer, count) != count)
                        return false;
                }
            }))
            return true;
        error = errno;
    }
    errno = error;
    return false;
}

bool SyncFolder(std::string_view folderPath)
{
    const std::string path = FileSystem::ToSystemPath(folderPath);
    const int descriptor = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0;
    const int error = errno;
    close(descriptor);
    errno = error;
    return synced;
}

}  // namespace vel
