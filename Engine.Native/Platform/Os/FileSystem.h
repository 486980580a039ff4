#pragma once
// Resource directories and file streams. The engine names files by (resource directory number,
// relative path); paths may use '\' or '/', and both become '/' at the system call. File names
// are case-sensitive here, so a path that does not exist as written falls back to a
// case-insensitive match, folder by folder.
#include "Platform/Os/Stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

enum FileMode : uint32_t
{
    kFileRead = 1,
    kFileWrite = 2,
    kFileAppend = 4,
    kFileBinary = 8,
    kFileAllowRead = 16,  // other processes may read while it is open (always true here)
};

namespace FileSystem
{
constexpr uint32_t kMaxResourceDirectories = 64;

// Maps a directory number to an absolute or working-directory-relative folder.
void SetResourceDirectory(uint32_t directory, std::string_view path);
std::string GetResourceDirectory(uint32_t directory);

// '\' becomes '/'.
std::string ToSystemPath(std::string_view path);
// `first` and `second` joined with one '/'; `second` alone when it is absolute.
std::string JoinPath(std::string_view first, std::string_view second);
// The system path of `relative` in `directory`, with the case-insensitive fallback applied to
// the parts that exist. A path that exists nowhere is returned as written.
std::string ResolvePath(uint32_t directory, std::string_view relative);
std::string ResolveSystemPath(std::string_view path);

struct DirectoryEntry
{
    std::string mName;
    bool mIsDirectory = false;
    bool mIsRegularFile = false;  // symbolic links count as what they point to
    bool mIsSymbolicLink = false;
};

// The folder's entries without "." and "..", in the order the system gives them; false (and no
// entries) when the folder cannot be read.
bool ListDirectory(const std::string& systemPath, std::vector<DirectoryEntry>& entries);
// Seconds since 1970 of the file's last modification; false when the file does not exist.
bool GetModifiedTime(const std::string& systemPath, int64_t& seconds);

bool Exists(const std::string& systemPath);
bool IsDirectory(const std::string& systemPath);
// Creates the folder and its parents; true when it exists afterwards.
bool CreateDirectories(const std::string& systemPath);
}  // namespace FileSystem

class FileStream : public IStream
{
public:
    FileStream() = default;
    ~FileStream() override { Close(); }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    FileStream(FileStream&& other) noexcept;
    FileStream& operator=(FileStream&& other) noexcept;

    bool Open(uint32_t directory, std::string_view path, uint32_t mode);
    bool OpenPath(std::string_view systemPath, uint32_t mode);
    // Creates the file for binary writing only when no file of that name exists (O_CREAT |
    // O_EXCL, mode 0644): false with errno EEXIST when one does, so two writers never share it.
    bool CreateExclusive(std::string_view systemPath);
    void Close();
    bool IsOpen() const { return mFile != nullptr; }

    size_t Read(void* buffer, size_t size) override;
    size_t Write(const void* buffer, size_t size) override;
    // `origin` is SEEK_SET, SEEK_CUR or SEEK_END.
    bool Seek(int64_t offset, int origin = SEEK_SET) override;
    int64_t Tell() const override;
    int64_t GetSize() const override;
    bool Flush();
    // Flushes and asks the system to put the data on disk (for files replaced by rename).
    bool Sync();
    bool AtEnd() const;

private:
    FILE* mFile = nullptr;
};

namespace FileSystem
{
// The file's bytes as they are on disk, into a std::string or a vector of a byte type; false when
// it cannot be opened or read whole (missing, or a folder in its place).
template <class Bytes>
bool ReadWholeFile(std::string_view systemPath, Bytes& bytes)
{
    FileStream stream;
    if (!stream.OpenPath(systemPath, kFileRead | kFileBinary))
        return false;
    const int64_t size = stream.GetSize();
    if (size < 0)
        return false;
    bytes.resize(static_cast<size_t>(size));
    return stream.Read(bytes.data(), bytes.size()) == bytes.size();
}
}  // namespace FileSystem

}  // namespace vel
