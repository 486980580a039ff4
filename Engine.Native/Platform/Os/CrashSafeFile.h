#pragma once
// The one way a file of the engine is replaced. The new bytes go to a temporary file created
// exclusively (O_CREAT | O_EXCL) on the target's file system, are flushed to disk with fsync, the
// temporary file is renamed over the target, and the folders involved are flushed so the rename
// itself survives a power loss. A crash, a kill or a full disk at any moment leaves the old file or
// the new one whole, never a mix of both.
//
// CrashSafeFile walks the steps one by one for callers that act between them (the save device
// makes its backups after the bytes are on disk and before the move); WriteFileCrashSafe and
// CopyFileCrashSafe do the whole walk. Paths are system paths ('\' is mapped to '/'). A
// CrashSafeFile that is destroyed before Commit removes its temporary file, unless KeepTemporary
// asked it to stay. Nothing is shared between instances, so any thread may use its own.
#include "Platform/Os/FileSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vel
{

class CrashSafeFile
{
public:
    // Gives one candidate name for the temporary file (a bare file name); drawn again while the
    // name it gave exists already.
    using NameSource = std::function<std::string()>;
    static constexpr int kMaxNameAttempts = 16;

    CrashSafeFile() = default;
    ~CrashSafeFile();
    CrashSafeFile(const CrashSafeFile&) = delete;
    CrashSafeFile& operator=(const CrashSafeFile&) = delete;

    // Creates the temporary file for `targetPath` in `temporaryFolder` (the target's own folder when
    // empty), named by `names` (the target's name, a number and ".tmp" when null). False, with
    // Error() set, when no name could be created in kMaxNameAttempts tries.
    bool Begin(std::string_view targetPath, std::string_view temporaryFolder = {}, const NameSource& names = {});
    // The temporary file, open for binary writing between Begin and Finish.
    FileStream& Stream() { return mStream; }
    // Flushes the written bytes to disk and closes the stream; false when any write or the flush
    // failed (a full disk shows at the latest here).
    bool Finish();
    // Renames the finished temporary file over the target and flushes the target's folder (and the
    // temporary file's folder when it is another). False when the rename failed; the temporary file
    // then stays for the destructor or KeepTemporary to decide.
    bool Commit();
    // Leaves the temporary file on disk when the walk stops before Commit.
    void KeepTemporary() { mKeepTemporary = true; }

    const std::string& TemporaryPath() const { return mTemporaryPath; }
    const std::string& TargetPath() const { return mTargetPath; }
    // The errno of the step that failed last (0 when none did).
    int Error() const { return mError; }

private:
    FileStream mStream;
    std::string mTargetPath;
    std::string mTemporaryPath;
    int mError = 0;
    bool mWriteFailed = false;
    bool mCommitted = false;
    bool mKeepTemporary = false;
};

// Writes the target through `writer` (false when it could not write everything) and puts it in
// place as above. False, with the target untouched and no temporary file left, on any failure;
// errno is then the error of the step that failed (0 when a writer failed without one).
bool WriteFileCrashSafe(std::string_view targetPath, const std::function<bool(FileStream& stream)>& writer);
bool WriteFileCrashSafe(std::string_view targetPath, std::string_view bytes);
// Replaces the target with a copy of the source's bytes, the same way; false when the source
// cannot be read or any step fails (the target then stays as it was), with errno set as above.
bool CopyFileCrashSafe(std::string_view sourcePath, std::string_view targetPath);
// The target's name in a temporary file's name of the default form (the target's name, ".", a
// process id, "-", a number, ".tmp"), which a writer killed before Commit leaves behind; empty for
// any other name.
std::string_view TemporaryTargetName(std::string_view temporaryName);
// Flushes a folder's entries (a rename into it) to disk; false when the folder cannot be opened or
// flushed.
bool SyncFolder(std::string_view folderPath);

}  // namespace vel
