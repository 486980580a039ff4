#pragma once
// The engine's file layer over the resource directories: every subsystem opens its files by
// (resource directory number, relative path). On top of the plain streams it skips byte-order
// marks on text reads, retries opens that fail (a file another program is still writing), reads
// whole files and lines, copies files, offers string path helpers that never touch the disk, and
// wraps the folder watcher with a log line. Nothing here keeps state between calls, and every
// function may be called from any thread.
//
// Open modes are the stream's bits: 1 read, 2 write, 8 binary, 16 shared read; the engine uses
// 9 (read), 10 (write, creating or truncating), 25 and 26.
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/FileWatcher.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{
namespace PlatformFile
{
constexpr uint32_t kModeReadBinary = kFileRead | kFileBinary;
constexpr uint32_t kModeWriteBinary = kFileWrite | kFileBinary;
constexpr uint32_t kOpenAttempts = 10;
constexpr uint32_t kFirstRetrySleepMs = 5;  // doubled after every failed attempt

// Opens the stream; a read-only open then skips a byte-order mark. True whenever it opened.
bool Open(uint32_t directory, std::string_view path, uint32_t mode, FileStream& stream);
// Reads the first 4 bytes and leaves the stream after a UTF-8 (3 bytes), UTF-32 (4 bytes) or
// UTF-16 (2 bytes) mark, or at the start when there is none. UTF-32 is tested first, so
// FF FE 00 00 counts as UTF-32.
void SkipByteOrderMark(FileStream& stream);
// Up to 10 attempts of Open, sleeping 5, 10, 20 ... 2560 ms after each failed one. A quit request
// (QuitSignals) ends the attempts: after a failed attempt no sleep follows it, and a sleep it
// comes during ends within Thread::kSleepSliceMs, the attempt after it being the last.
bool OpenWithRetry(uint32_t directory, std::string_view path, uint32_t mode, FileStream& stream);
// Test seam: replaces the sleeping of each slice of the waits between attempts (at most
// Thread::kSleepSliceMs apiece); the slicing and the quit check before each slice stay the real
// wait's. Null restores the real sleep.
using RetrySleepHook = void (*)(uint32_t milliseconds);
void SetRetrySleepHook(RetrySleepHook hook);

// The file's text after any byte-order mark; empty, after logging "failed to open File :%s",
// when it does not open.
std::string ReadAllText(uint32_t directory, std::string_view path);
// Reads at most `size` bytes from behind any byte-order mark into `buffer`; the bytes read. 0 for
// a null buffer, and 0 after logging "failed to open File :%s" when the file does not open.
uint32_t ReadIntoBuffer(uint32_t directory, std::string_view path, char* buffer, uint32_t size);
// The file's lines (through ReadIntoBuffer): a carriage return always ends a line, even an empty
// one; a line feed ends only a non-empty line; a last unterminated line counts. A missing or
// empty file logs and reports an assertion and gives no lines.
std::vector<std::string> ReadLines(uint32_t directory, std::string_view path, char* buffer, uint32_t size);
// The non-empty lines as views into `buffer`, whose line breaks are overwritten with NULs; text
// after the last line break is not returned. Fails like ReadLines.
std::vector<std::string_view> ReadLineViews(uint32_t directory, std::string_view path, char* buffer, uint32_t size);

// 0, after logging "faied to open File :%s", when the file does not open.
uint64_t GetFileSize(uint32_t directory, std::string_view path);
bool FileExists(uint32_t directory, std::string_view path);
// Copies the bytes exactly (a byte-order mark included). An empty source makes an empty target.
// With `failIfExists` an existing target is left alone and the result is false. The source is
// read whole before the target is opened, so copying a file onto itself keeps its content.
bool CopyFile(uint32_t sourceDirectory, std::string_view sourcePath, uint32_t targetDirectory,
              std::string_view targetPath, bool failIfExists);

// Seconds since 1970 of the file's last change; 0 when it does not exist.
int64_t GetModifiedTime(uint32_t directory, std::string_view path);

// Logs "Creating file watcher for path %s" and watches the absolute folder `path` (see
// Platform/Os/FileWatcher.h for the events and the thread); null when it cannot.
FileWatcher* CreateFileWatcher(const char* path, uint32_t eventMask, FileWatcherCallback callback);

constexpr size_t kMaxPathLength = 512;  // joined paths reach this length only with a report

// `folder` and `name` joined with the system's separator. A result of 512 characters or more is
// reported as an assertion ("Component path length '%d' greater than FS_MAX_PATH") and returned
// all the same, since the system takes longer paths.
std::string JoinPath(std::string_view folder, std::string_view name);

// Path helpers. '\' and '/' both separate folders unless a helper says otherwise.
// The name after the last separator without its last '.' and what follows.
std::string GetFileName(std::string_view path);
// The text after the last separator.
std::string GetFileNameWithExtension(std::string_view path);
// The parent folder, a '\' and GetFileName; the bare name without extension when there is no
// separator.
std::string NormalizePath(std::string_view path);
// Exact, case-sensitive; `extension` with or without its leading '.'. A path without an
// extension matches only an empty extension.
bool IsFileExtension(std::string_view path, std::string_view extension);
// `second` when `first` is empty or `second` is absolute; `first` alone when `second` is empty;
// joined without a separator after a trailing '/', ':' or '\', else with a '\'.
std::string CombinePath(std::string_view first, std::string_view second);
// Starts with '\' or '/', or has a drive colon as its second character.
bool IsAbsolutePath(std::string_view path);
// A non-empty relative path none of whose folders is "..": it names something inside the folder it
// is taken relative to.
bool IsRelativePathInside(std::string_view path);
// Only '/' separates here: the text between the last '/' and the last '.' after it; the whole
// path without either; empty for a name that is only an extension ("dir/.cfg").
std::string GetFileNameWithoutExtension(std::string_view path);
// The text after the last '.', or empty.
std::string GetExtension(std::string_view path);
// The text after the last '/' (the path unchanged without one).
std::string StripDirectory(std::string_view path);
// The same as StripDirectory: despite its name it strips the folders, as its callers expect.
std::string GetDirectory(std::string_view path);
// The path with its extension replaced by `extension` (one leading '.' ignored), or with it
// appended when the path has none; unchanged when it already has it.
std::string ChangeExtension(std::string_view path, std::string_view extension);
}  // namespace PlatformFile
}  // namespace vel
