/*
 * Maps numbered resource folders to system paths, answers questions about files and folders, and
 * wraps one stdio FILE per stream. An opened path travels from the directory table through
 * JoinPath and ResolveSystemPath, which corrects letter case against the disk, to fopen. The table
 * is shared by the whole process and guarded by a mutex; a FileStream has no lock around its
 * pointer, so threads must not open, close or move the same stream at once. Failures come back as
 * return values, with errno left by the failing system call in most open paths.
 */
#include "Platform/Os/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vel
{
namespace
{
struct DirectoryTable
{
    std::mutex mMutex;
    std::string mPaths[FileSystem::kMaxResourceDirectories];
};

// The table is allocated once, on first use, and never destroyed, so code that runs during static
// destruction still finds a valid mutex and strings.
DirectoryTable& Directories()
{
    static DirectoryTable* sTable = new DirectoryTable;
    return *sTable;
}

// Finds `name` in `folder` ignoring ASCII case; empty when there is no such entry.
std::string FindEntryNoCase(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (struct dirent* entry = readdir(dir))
    {
        // The first match in readdir order wins, so with both "Map.bin" and "MAP.bin" present, a
        // request for "map.bin" may get either.
        if (strcasecmp(entry->d_name, name.c_str()) == 0)
        {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

const char* ModeString(uint32_t mode)
{
    bool read = mode & kFileRead;
    bool write = mode & kFileWrite;
    bool append = mode & kFileAppend;
    // Append takes precedence over write. Write alone (2) gives "wb", which empties an existing
    // file; read with write (1 | 2 = 3) gives "r+b", which keeps the contents but fails when the
    // file is missing. The binary and allow-read bits change nothing here.
    if (append)
        return read ? "a+b" : "ab";
    if (read && write)
        return "r+b";
    if (write)
        return "wb";
    return "rb";
}
}  // namespace

void FileSystem::SetResourceDirectory(uint32_t directory, std::string_view path)
{
    if (directory >= kMaxResourceDirectories)
        return;
    DirectoryTable& table = Directories();
    std::lock_guard<std::mutex> lock(table.mMutex);
    table.mPaths[directory] = ToSystemPath(path);
}

std::string FileSystem::GetResourceDirectory(uint32_t directory)
{
    if (directory >= kMaxResourceDirectories)
        return {};
    DirectoryTable& table = Directories();
    std::lock_guard<std::mutex> lock(table.mMutex);
    // The returned copy is made while the lock is still held, so a concurrent SetResourceDirectory
    // cannot change the string halfway through.
    return table.mPaths[directory];
}

std::string FileSystem::ToSystemPath(std::string_view path)
{
    std::string result(path);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

std::string FileSystem::JoinPath(std::string_view first, std::string_view second)
{
    std::string a = ToSystemPath(first);
    std::string b = ToSystemPath(second);
    if (a.empty() || (!b.empty() && b[0] == '/'))
        return b;
    if (b.empty())
        return a;
    if (a.back() == '/')
        return a + b;
    return a + "/" + b;
}

// With "/data/maps" on disk, "/Data/Maps" fails the first check; "Data" is matched to "data",
// giving "/data/", then "Maps" to "maps", giving "/data/maps". An exact match of a part is
// preferred over a folder scan.
std::string FileSystem::ResolveSystemPath(std::string_view path)
{
    std::string written = ToSystemPath(path);
    if (written.empty() || Exists(written))
        return written;
    // Walk the path folder by folder, taking an existing entry of another case where needed.
    std::string resolved = written[0] == '/' ? "/" : "";
    size_t start = written[0] == '/' ? 1 : 0;
    while (start <= written.size())
    {
        size_t end = written.find('/', start);
        if (end == std::string::npos)
            end = written.size();
        std::string part = written.substr(start, end - start);
        // Empty parts come from doubled or trailing slashes and are skipped.
        if (!part.empty())
        {
            std::string candidate = resolved + part;
            if (!Exists(candidate) && part != "." && part != "..")
            {
                std::string match = FindEntryNoCase(resolved.empty() ? "." : resolved, part);
                // One part without a match gives back the whole path as written, including the
                // parts already corrected.
                if (match.empty())
                    return written;
                candidate = resolved + match;
            }
            resolved = candidate;
            if (end < written.size())
                resolved += "/";
        }
        start = end + 1;
    }
    return resolved;
}

std::string FileSystem::ResolvePath(uint32_t directory, std::string_view relative)
{
    // An unset or out-of-range directory number yields an empty folder, so `relative` is then used
    // alone, against the working directory.
    return ResolveSystemPath(JoinPath(GetResourceDirectory(directory), relative));
}

bool FileSystem::ListDirectory(const std::string& systemPath, std::vector<DirectoryEntry>& entries)
{
    entries.clear();
    std::string folder = ToSystemPath(systemPath);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    while (struct dirent* entry = readdir(dir))
    {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        DirectoryEntry item;
        item.mName = entry->d_name;
        std::string path = JoinPath(folder, item.mName);
        // One status read per entry; only a link needs a second one, for what it points to.
        struct stat info;
        bool known = lstat(path.c_str(), &info) == 0;
        item.mIsSymbolicLink = known && S_ISLNK(info.st_mode);
        // A link whose target is gone fails here and stays listed, with both type flags false.
        if (item.mIsSymbolicLink)
            known = stat(path.c_str(), &info) == 0;
        if (known)
        {
            item.mIsDirectory = S_ISDIR(info.st_mode);
            item.mIsRegularFile = S_ISREG(info.st_mode);
        }
        entries.push_back(std::move(item));
    }
    closedir(dir);
    return true;
}

bool FileSystem::GetModifiedTime(const std::string& systemPath, int64_t& seconds)
{
    struct stat info;
    if (stat(ToSystemPath(systemPath).c_str(), &info) != 0)
        return false;
    seconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    return true;
}

// Follows links, so a dangling link counts as absent, as does a path that stat may not reach. The
// path is used unconverted: '\' must already be '/'.
bool FileSystem::Exists(const std::string& systemPath)
{
    struct stat info;
    return stat(systemPath.c_str(), &info) == 0;
}

bool FileSystem::IsDirectory(const std::string& systemPath)
{
    struct stat info;
    return stat(systemPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileSystem::CreateDirectories(const std::string& systemPath)
{
    std::string path = ToSystemPath(systemPath);
    // Starting at 1 keeps the root slash from producing an empty prefix. "a/b" makes "a" at i = 1
    // and "a/b" at i = 3.
    for (size_t i = 1; i <= path.size(); ++i)
    {
        if (i == path.size() || path[i] == '/')
        {
            std::string prefix = path.substr(0, i);
            if (!prefix.empty() && mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    // EEXIST is also raised by a plain file of that name, so only this check tells whether a
    // folder is there. An empty path ends here as false.
    return IsDirectory(path);
}

FileStream::FileStream(FileStream&& other) noexcept : mFile(other.mFile)
{
    other.mFile = nullptr;
}

FileStream& FileStream::operator=(FileStream&& other) noexcept
{
    if (this != &other)
    {
        Close();
        mFile = other.mFile;
        other.mFile = nullptr;
    }
    return *this;
}

bool FileStream::Open(uint32_t directory, std::string_view path, uint32_t mode)
{
    return OpenPath(FileSystem::ResolvePath(directory, path), mode);
}

bool FileStream::OpenPath(std::string_view systemPath, uint32_t mode)
{
    Close();
    // The case fallback applies to writing too: opening "Save.dat" for writing reuses an existing
    // "save.dat" instead of creating a second file.
    std::string path = FileSystem::ResolveSystemPath(systemPath);
    if (FileSystem::IsDirectory(path))
    {
        // Told apart like fopen's own failures, so that a caller's message names it.
        errno = EISDIR;
        return false;
    }
    mFile = fopen(path.c_str(), ModeString(mode));
    return mFile != nullptr;
}

bool FileStream::CreateExclusive(std::string_view systemPath)
{
    Close();
    // No case fallback here; the name is created exactly as given, apart from the slashes.
    const std::string path = FileSystem::ToSystemPath(systemPath);
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    mFile = fdopen(descriptor, "wb");
    if (mFile == nullptr)
    {
        // The file was created by this call, so it is removed again; errno is saved because close
        // and unlink may overwrite it.
        const int error = errno;
        close(descriptor);
        unlink(path.c_str());
        errno = error;
    }
    return mFile != nullptr;
}

void FileStream::Close()
{
    if (mFile)
        fclose(mFile);
    mFile = nullptr;
}

size_t FileStream::Read(void* buffer, size_t size)
{
    return mFile && size ? fread(buffer, 1, size, mFile) : 0;
}

size_t FileStream::Write(const void* buffer, size_t size)
{
    return mFile && size ? fwrite(buffer, 1, size, mFile) : 0;
}

bool FileStream::Seek(int64_t offset, int origin)
{
    return mFile && fseeko(mFile, static_cast<off_t>(offset), origin) == 0;
}

int64_t FileStream::Tell() const
{
    return mFile ? static_cast<int64_t>(ftello(mFile)) : -1;
}

int64_t FileStream::GetSize() const
{
    if (!mFile)
        return -1;
    struct stat info;
    // Bytes still in stdio's buffer are unknown to fstat, so they are flushed first to be counted.
    fflush(mFile);
    if (fstat(fileno(mFile), &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}

bool FileStream::Flush()
{
    return mFile && fflush(mFile) == 0;
}

bool FileStream::Sync()
{
    // The order matters: fsync covers only what the kernel already has, so stdio's buffer must be
    // emptied before it.
    return Flush() && fsync(fileno(mFile)) == 0;
}

bool FileStream::AtEnd() const
{
    if (!mFile)
        return true;
    int64_t size = GetSize();
    // Compares positions, so it is true as soon as the last byte is consumed, whereas feof needs a
    // read past the end. An unknown size counts as not at the end.
    return size >= 0 && Tell() >= size;
}

}  // namespace vel
