/*
 * Opens, reads and copies files named by a directory number and a path, and takes path strings
 * apart. The text readers go through OpenWithRetry, then Open, which leaves the stream just behind
 * any byte order mark; FileExists and CopyFile open the stream directly and see the raw bytes.
 * ReadLines and ReadLineViews both fill the caller's buffer through ReadIntoBuffer and split it
 * there. The path helpers work on the text alone and differ in their separators: some accept both
 * slashes, others only '/'.
 */
#include "Code/Platform/PlatformFile.h"

#include "Code/Debug/Assert.h"
#include "Linux/Code/QuitSignals.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <atomic>
#include <cstring>
#include <memory>

namespace vel
{
namespace
{
// Atomic, so that the hook can be replaced while another thread is about to wait; null means the
// ordinary Thread::Sleep.
std::atomic<PlatformFile::RetrySleepHook> sRetrySleepHook{nullptr};

// The wait before the next attempt; a quit request ends it within a slice, since the longest
// wait alone would hold the game's end back by seconds.
void RetrySleep(uint32_t milliseconds)
{
    PlatformFile::RetrySleepHook hook = sRetrySleepHook.load();
    Thread::SleepUnless(milliseconds, &QuitSignals::IsQuitRequested, hook ? hook : &Thread::Sleep);
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

size_t FindLastSeparator(std::string_view path)
{
    return path.find_last_of("\\/");
}

// Both line readers log and report a missing or empty file alike; the expression names the size check.
void ReportMissingLineFile(std::string_view path, const char* format)
{
    // A view need not end in a zero, which %s relies on, hence the copy.
    const std::string name(path);
    VEL_LOG(kLogError, format, name.c_str());
    VEL_REPORT("textSize && textSize <= size", nullptr, format, name.c_str());
}
}  // namespace

bool PlatformFile::Open(uint32_t directory, std::string_view path, uint32_t mode, FileStream& stream)
{
    if (!stream.Open(directory, path, mode))
        return false;
    // Only a stream opened purely for reading is moved past its mark; one that may also write
    // stays where the open put it.
    if ((mode & kFileRead) && !(mode & kFileWrite))
        SkipByteOrderMark(stream);
    return true;
}

void PlatformFile::SkipByteOrderMark(FileStream& stream)
{
    unsigned char mark[4] = {0xAA, 0xAA, 0xAA, 0xAA};  // bytes not read can match no mark
    size_t count = stream.Read(mark, sizeof(mark));
    auto starts = [&](std::initializer_list<unsigned char> bytes) {
        // The count test comes first, so that a file shorter than a mark never matches it.
        return count >= bytes.size() && std::memcmp(mark, bytes.begin(), bytes.size()) == 0;
    };
    // The 4-byte marks must be tried before the 2-byte ones: FF FE 00 00 also begins with FF FE
    // and would otherwise be skipped by only two bytes. Each branch seeks from the start because
    // the read above has already moved the stream, and the last one rewinds a file without a mark.
    if (starts({0xEF, 0xBB, 0xBF}))
        stream.Seek(3);
    else if (starts({0xFF, 0xFE, 0x00, 0x00}) || starts({0x00, 0x00, 0xFE, 0xFF}))
        stream.Seek(4);
    else if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF}))
        stream.Seek(2);
    else
        stream.Seek(0);
}

bool PlatformFile::OpenWithRetry(uint32_t directory, std::string_view path, uint32_t mode, FileStream& stream)
{
    for (uint32_t attempt = 0; attempt < kOpenAttempts; ++attempt)
    {
        if (Open(directory, path, mode, stream))
            return true;
        // A game asked to quit waits for no file: the retries of a missing one would hold its end
        // back by seconds each. A request during the wait ends the wait, then the loop here.
        if (QuitSignals::IsQuitRequested())
            break;
        // The wait doubles with each attempt: one, two, then four times kFirstRetrySleepMs.
        RetrySleep(kFirstRetrySleepMs << attempt);
    }
    return false;
}

void PlatformFile::SetRetrySleepHook(RetrySleepHook hook)
{
    sRetrySleepHook.store(hook);
}

std::string PlatformFile::ReadAllText(uint32_t directory, std::string_view path)
{
    FileStream stream;
    if (!OpenWithRetry(directory, path, kModeReadBinary, stream))
    {
        VEL_LOG(kLogError, "failed to open File :%s", std::string(path).c_str());
        return {};
    }
    int64_t size = stream.GetSize();
    int64_t position = stream.Tell();
    std::string text;
    // The position is already behind a byte order mark, so a 10-byte file with a UTF-8 mark stands
    // at 3 and yields 7 bytes. An empty file, or a size or position that could not be had, gives
    // an empty text.
    if (size > position && position >= 0)
    {
        text.resize(static_cast<size_t>(size - position));
        // Cuts the text to what was really read, so a short read leaves no trailing zeros.
        text.resize(stream.Read(text.data(), text.size()));
    }
    return text;
}

// Returns the bytes stored, without adding a terminating zero. A null buffer, a file that cannot
// be opened and an empty file all give 0, and a file longer than `size` is cut there.
uint32_t PlatformFile::ReadIntoBuffer(uint32_t directory, std::string_view path, char* buffer, uint32_t size)
{
    if (!buffer)
        return 0;
    FileStream stream;
    if (!OpenWithRetry(directory, path, kModeReadBinary, stream))
    {
        VEL_LOG(kLogError, "failed to open File :%s", std::string(path).c_str());
        return 0;
    }
    return static_cast<uint32_t>(stream.Read(buffer, size));
}

// Returns copies, so the buffer may be reused as soon as this returns. A carriage return always
// ends a line, even an empty one, while a line feed ends only a line that has text. So
// "a\r\n\r\nb" gives "a", "" and "b", but "a\n\nb" gives just "a" and "b".
std::vector<std::string> PlatformFile::ReadLines(uint32_t directory, std::string_view path, char* buffer, uint32_t size)
{
    uint32_t textSize = ReadIntoBuffer(directory, path, buffer, size);
    if (textSize == 0 || textSize > size)
        ReportMissingLineFile(path, "%s not found.  Content path is likely not set properly.");
    std::vector<std::string> lines;
    std::string line;
    for (uint32_t i = 0; i < textSize; ++i)
    {
        char c = buffer[i];
        if (c == '\r')
        {
            lines.push_back(std::move(line));
            // A moved-from string has unspecified content, so it is cleared before the next line
            // is gathered.
            line.clear();
        }
        else if (c == '\n')
        {
            // In a "\r\n" pair the carriage return has already stored the line; this test keeps
            // the pair from counting twice.
            if (!line.empty())
            {
                lines.push_back(std::move(line));
                line.clear();
            }
        }
        else
        {
            line += c;
        }
    }
    // The last line may lack a line end.
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

// Unlike ReadLines this copies nothing: the views point into `buffer` and hold only while it lives
// unchanged. Empty lines are dropped whichever line end is used, so "a\r\n\r\nb" gives "a" and
// "b".
std::vector<std::string_view> PlatformFile::ReadLineViews(uint32_t directory, std::string_view path, char* buffer,
                                                          uint32_t size)
{
    uint32_t textSize = ReadIntoBuffer(directory, path, buffer, size);
    if (textSize == 0 || textSize > size)
        ReportMissingLineFile(path, "%s not found. Content path is likely not set properly.");
    std::vector<std::string_view> views;
    uint32_t start = 0;
    for (uint32_t i = 0; i < textSize; ++i)
    {
        if (buffer[i] != '\n' && buffer[i] != '\r')
            continue;
        // Puts a zero behind the line, so its view can also serve as a C string. A last line
        // without a line end gets none.
        buffer[i] = '\0';
        if (i > start)
            views.emplace_back(buffer + start, i - start);
        start = i + 1;
    }
    return views;
}

// A missing file and an empty one both give 0. The file is tried once, without the waits of
// OpenWithRetry.
uint64_t PlatformFile::GetFileSize(uint32_t directory, std::string_view path)
{
    FileStream stream;
    if (!Open(directory, path, kModeReadBinary, stream))
    {
        VEL_LOG(kLogError, "faied to open File :%s", std::string(path).c_str());
        return 0;
    }
    int64_t size = stream.GetSize();
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

bool PlatformFile::FileExists(uint32_t directory, std::string_view path)
{
    FileStream stream;
    return stream.Open(directory, path, kModeReadBinary);
}

bool PlatformFile::CopyFile(uint32_t sourceDirectory, std::string_view sourcePath, uint32_t targetDirectory,
                            std::string_view targetPath, bool failIfExists)
{
    FileStream source;
    if (!source.Open(sourceDirectory, sourcePath, kModeReadBinary))
        return false;
    // Asked before anything is read, since opening the target for writing comes later and would
    // not notice an existing file.
    if (failIfExists && FileExists(targetDirectory, targetPath))
        return false;
    int64_t size = source.GetSize();
    if (size < 0)
        return false;
    // An empty file still gets one byte, and a failed allocation gives null here instead of
    // throwing.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size > 0 ? static_cast<size_t>(size) : 1]);
    if (!bytes)
        return false;
    size_t read = source.Read(bytes.get(), static_cast<size_t>(size));
    source.Close();
    // The target is not opened until the whole source is in memory, so a short read leaves an
    // existing target as it was.
    if (read != static_cast<size_t>(size))
        return false;
    FileStream target;
    if (!target.Open(targetDirectory, targetPath, kModeWriteBinary))
        return false;
    size_t written = target.Write(bytes.get(), read);
    // The flush runs first and must succeed too, so data still held back by the stream counts
    // towards the result.
    return target.Flush() && written == read;
}

int64_t PlatformFile::GetModifiedTime(uint32_t directory, std::string_view path)
{
    int64_t seconds = 0;
    // A failed query gives 0.
    return FileSystem::GetModifiedTime(FileSystem::ResolvePath(directory, path), seconds) ? seconds : 0;
}

std::string PlatformFile::JoinPath(std::string_view folder, std::string_view name)
{
    std::string joined = FileSystem::JoinPath(folder, name);
    // A path that is too long is reported but returned uncut.
    VEL_CHECK(joined.size() < kMaxPathLength, "maxPathLength < FS_MAX_PATH", nullptr,
              "Component path length '%d' greater than FS_MAX_PATH", static_cast<int>(joined.size()));
    return joined;
}

FileWatcher* PlatformFile::CreateFileWatcher(const char* path, uint32_t eventMask, FileWatcherCallback callback)
{
    VEL_LOG(kLogInfo, "Creating file watcher for path %s", path ? path : "");
    return FileSystem::CreateFileWatcher(path, eventMask, std::move(callback));
}

// The dot is looked for only behind the last separator, so dots in folder names do not count. Just
// the last extension goes: "a/b.tar.gz" gives "b.tar".
std::string PlatformFile::GetFileName(std::string_view path)
{
    std::string_view name = path;
    size_t separator = FindLastSeparator(path);
    if (separator != std::string_view::npos)
        name = path.substr(separator + 1);
    size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string PlatformFile::GetFileNameWithExtension(std::string_view path)
{
    size_t separator = FindLastSeparator(path);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

// Drops the extension and makes the last separator a backslash, leaving earlier ones alone:
// "a/b/c.txt" becomes "a/b\c".
std::string PlatformFile::NormalizePath(std::string_view path)
{
    size_t separator = FindLastSeparator(path);
    if (separator == std::string_view::npos)
        return GetFileName(path);
    return std::string(path.substr(0, separator)) + "\\" + GetFileName(path);
}

bool PlatformFile::IsFileExtension(std::string_view path, std::string_view extension)
{
    size_t dot = path.rfind('.');
    if (path.empty() || dot == std::string_view::npos)
        return extension.empty();
    // In "./name" or "../name" the last dot belongs to a folder step, so the path counts as having
    // no extension.
    if (dot + 1 < path.size() && IsSeparator(path[dot + 1]))
        return extension.empty();
    if (extension.empty())
        return false;
    // The extension may be given with or without its dot: "a.sav" matches both ".sav" and "sav".
    // Letter case matters.
    if (extension[0] == '.')
        return path.substr(dot) == extension;
    return path.substr(dot + 1) == extension;
}

std::string PlatformFile::CombinePath(std::string_view first, std::string_view second)
{
    if (second.empty())
        return std::string(first);
    // An absolute second path replaces the first one entirely.
    if (first.empty() || IsAbsolutePath(second))
        return std::string(second);
    char last = first.back();
    // No separator is added behind a slash or a drive colon: "c:" and "x" give "c:x", while "a"
    // and "x" give "a\x".
    if (last == '/' || last == ':' || last == '\\')
        return std::string(first) + std::string(second);
    return std::string(first) + "\\" + std::string(second);
}

bool PlatformFile::IsAbsolutePath(std::string_view path)
{
    // A colon in second place is enough, so "c:x" counts as absolute too.
    return (!path.empty() && IsSeparator(path[0])) || (path.size() > 1 && path[1] == ':');
}

// Judges the text only and refuses any ".." step, even one that would stay inside, such as
// "a/../b". Whole steps are compared, so a name like "a..b" passes.
bool PlatformFile::IsRelativePathInside(std::string_view path)
{
    if (path.empty() || IsAbsolutePath(path))
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Only '/' separates folders here, unlike in GetFileName: "a/b.txt" gives "b", but "a\b.txt" gives
// "a\b".
std::string PlatformFile::GetFileNameWithoutExtension(std::string_view path)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    bool hasSlash = slash != std::string_view::npos;
    bool hasDot = dot != std::string_view::npos;
    if (!hasSlash && !hasDot)
        return std::string(path);
    if (!hasSlash)
        return std::string(path.substr(0, dot));
    // A dot inside a folder name ("a.b/name") is no extension of the file.
    if (!hasDot || dot < slash)
        return std::string(path.substr(slash + 1));
    if (dot > slash + 1)
        return std::string(path.substr(slash + 1, dot - slash - 1));
    // The dot directly follows the slash, as in "a/.name", so nothing stands before the extension.
    return {};
}

std::string PlatformFile::GetExtension(std::string_view path)
{
    size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string PlatformFile::GetDirectory(std::string_view path)
{
    return StripDirectory(path);
}

std::string PlatformFile::StripDirectory(std::string_view path)
{
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string PlatformFile::ChangeExtension(std::string_view path, std::string_view extension)
{
    // GetExtension returns no dot, so a leading one is removed before the two are compared:
    // "a.txt" with ".sav" or "sav" gives "a.sav".
    if (!extension.empty() && extension[0] == '.')
        extension.remove_prefix(1);
    std::string current = GetExtension(path);
    if (current == extension)
        return std::string(path);
    if (current.empty())
        return std::string(path) + "." + std::string(extension);
    size_t dot = path.rfind('.');
    return std::string(path.substr(0, dot + 1)) + std::string(extension);
}

}  // namespace vel
