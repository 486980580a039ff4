/*
 * Writes each log call as one timestamped line to a file under the save root. The first call opens
 * the file, which stays open until CloseLog. EDITOR_LOGF builds the line piece by piece in one
 * static buffer, passing the used length from step to step, then hands the message to the recorder
 * and the whole line to WriteAll. That buffer is shared without a lock, so calls must not overlap.
 */
#include "Code/Debug/EditorLog.h"

#include "Code/Debug/Assert.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Thread.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace vel
{

bool LiveEditor::sLogOpen = false;
int LiveEditor::sLogFile = -1;
char LiveEditor::sLogBuffer[LiveEditor::kLogBufferSize];
LiveEditor::LogRecorder LiveEditor::sLogRecorder;

namespace
{
constexpr size_t kThreadNameBytes = 32;
constexpr int kSourceNameMax = 23;
constexpr const char* kLineEnd = "\r\n";

void OpenEditorLog()
{
    // Set before the path is known, so a missing save root or a failed open is not tried again for
    // every line; sLogFile then stays -1 and lines reach only the recorder.
    LiveEditor::sLogOpen = true;
    const std::string root = FileSystem::GetResourceDirectory(kResourceSaveRoot);
    if (root.empty())
        return;
    const std::string path = FileSystem::JoinPath(root, LiveEditor::kLogFileName);
    LiveEditor::sLogFile = open(FileSystem::ToSystemPath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// The text after the last '/' or '\'.
const char* BaseName(const char* file)
{
    const char* base = file != nullptr ? file : "";
    for (const char* c = base; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\')
            base = c + 1;
    return base;
}

// Appends to the buffer within the space left; a step is skipped once the buffer is full.
size_t Append(size_t used, const char* format, ...) __attribute__((format(printf, 2, 3)));
size_t Append(size_t used, const char* format, ...)
{
    if (used >= LiveEditor::kLogBufferSize)
        return used;
    va_list arguments;
    va_start(arguments, format);
    const int written =
        std::vsnprintf(LiveEditor::sLogBuffer + used, LiveEditor::kLogBufferSize - used, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the full text needed, so after a truncation the sum can pass
    // kLogBufferSize. That is how later steps and EDITOR_LOGF learn that the buffer is full.
    return written < 0 ? used : used + static_cast<size_t>(written);
}

// write may take only part of the bytes, so the loop continues from where it stopped; an error or
// a zero result drops the rest.
void WriteAll(const char* bytes, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = write(LiveEditor::sLogFile, bytes, size);
        if (written <= 0)
            return;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}
}  // namespace

void LiveEditor::CloseLog()
{
    if (sLogFile >= 0)
        close(sLogFile);
    sLogFile = -1;
    // The next EDITOR_LOGF opens the file again, and O_TRUNC then empties it.
    sLogOpen = false;
}

void EDITOR_LOGF(const char* file, int32_t line, const char* format, ...)
{
    if (!LiveEditor::sLogOpen)
        OpenEditorLog();

    const time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    char thread[kThreadNameBytes] = "";
    std::snprintf(thread, sizeof(thread), "%s", Thread::IsCurrentThreadNamed() ? Thread::GetCurrentThreadName() : "");
    if (thread[0] == '\0')
        std::snprintf(thread, sizeof(thread), "NoName");

    size_t used = Append(0, "%04d-%02d-%02d %02d:%02d:%02d ", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour, local.tm_min, local.tm_sec);
    used = Append(used, "[%-15s]", thread);
    used = Append(used, " %22.*s:%-5u ", kSourceNameMax, BaseName(file), static_cast<uint32_t>(line));

    int message = -1;
    if (used < LiveEditor::kLogBufferSize)
    {
        va_list arguments;
        va_start(arguments, format);
        message = std::vsnprintf(LiveEditor::sLogBuffer + used, LiveEditor::kLogBufferSize - used, format, arguments);
        va_end(arguments);
    }
    if (message < 0 || used + static_cast<size_t>(message) >= LiveEditor::kLogBufferSize)
    {
        VEL_REPORT("false", nullptr,
                   "Failed to fully write EDITOR_LOGF block to the file. Wrote %d bytes to the buffer. Increase the "
                   "buffer size (%d).",
                   static_cast<int32_t>(used), static_cast<int32_t>(LiveEditor::kLogBufferSize));
        return;
    }
    // The recorder gets the message without the date, thread and source prefix, and gets it even
    // when no file could be opened.
    if (LiveEditor::sLogRecorder)
        LiveEditor::sLogRecorder(std::string(LiveEditor::sLogBuffer + used, static_cast<size_t>(message)));
    used += static_cast<size_t>(message);
    if (LiveEditor::sLogFile < 0)
        return;
    WriteAll(LiveEditor::sLogBuffer, used);
    WriteAll(kLineEnd, std::strlen(kLineEnd));
}

}  // namespace vel
