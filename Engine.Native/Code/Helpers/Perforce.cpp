/*
 * Runs the p4 client as a child process and hands the text it printed back in the caller's buffer.
 * The command functions differ in time-out and in what they do with the exit code, but all of them
 * end in RunP4Client, which creates a temporary file, has the process write into it, reads it back
 * and deletes it. The name and date checks at the end are plain text tests that start no process.
 */
#include "Code/Helpers/Perforce.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Process.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <time.h>
#include <unistd.h>

namespace vel
{
namespace
{
constexpr size_t kMaxP4ClientName = 63;
constexpr std::string_view kP4RevisionMarks = "@#%*,";
constexpr const char* kP4Program = "p4";
// mkstemp needs the six X characters at the very end of the path and overwrites them with the name
// it picks.
constexpr const char* kTempFilePattern = "/p4XXXXXX";
// Opening the output file again is retried after these waits.
constexpr uint32_t kOpenRetryMs[] = {2, 4, 8, 16, 32};

std::string TemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

void SleepMs(uint32_t milliseconds)
{
    // The nanosecond field must stay below one second, so this works for waits under 1000 ms; the
    // longest one used is 32 ms.
    const struct timespec wait = {0, static_cast<long>(milliseconds) * 1000000L};
    nanosleep(&wait, nullptr);
}

// Whether a failed open may succeed when tried again a little later.
bool IsPassingOpenFailure(int error)
{
    return error == EINTR || error == EAGAIN || error == EBUSY || error == ETXTBSY;
}

// Tries at once and then after each of the five waits, so at most six opens spread over 62 ms. Any
// other error, such as a missing file, ends the loop immediately. On failure errno still belongs
// to the last open, which the caller logs.
int OpenForReading(const std::string& path)
{
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    for (uint32_t wait : kOpenRetryMs)
    {
        if (descriptor >= 0 || !IsPassingOpenFailure(errno))
            break;
        SleepMs(wait);
        descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    return descriptor;
}

// The arguments joined by blanks, cut to fit `size` with its NUL.
void JoinArguments(const char* const* arguments, uint32_t count, char* output, uint32_t size)
{
    std::string joined;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (i > 0)
            joined += ' ';
        joined += arguments[i] != nullptr ? arguments[i] : "";
    }
    // Needs a size of at least 1, or the subtraction wraps around; RunP4Client has already
    // returned for a size of 0.
    const size_t length = std::min<size_t>(joined.size(), size - 1);
    std::memcpy(output, joined.data(), length);
    output[length] = '\0';
}

// Line ends at the end of the text become NULs, back to (not including) the first byte.
void TrimLineEnds(char* output, uint32_t length)
{
    for (uint32_t i = length; i > 1 && (output[i - 1] == '\n' || output[i - 1] == '\r'); --i)
        output[i - 1] = '\0';
}
uint32_t RunP4Client(const char* const* arguments, uint32_t count, char* output, uint32_t size, uint32_t timeoutMs,
                     int32_t& exitCode);
}  // namespace

uint32_t RunP4Command(const char* const* arguments, uint32_t count, char* output, uint32_t size)
{
    return RunP4CommandFor(arguments, count, output, size, kP4TimeoutMs);
}

uint32_t RunP4CommandFor(const char* const* arguments, uint32_t count, char* output, uint32_t size, uint32_t timeoutMs)
{
    // The exit code is dropped here, so text printed by a failing command comes back like any
    // other output.
    int32_t exitCode = 0;
    return RunP4Client(arguments, count, output, size, timeoutMs, exitCode);
}

uint32_t RunP4CommandWithStatus(const char* const* arguments, uint32_t count, char* output, uint32_t size,
                                int32_t& exitCode)
{
    return RunP4Client(arguments, count, output, size, kP4TimeoutMs, exitCode);
}

// Judges by the exit code and not by the text, so a run that left -1 counts as failed too. The
// buffer is emptied even when nothing was read, because a missing temporary file leaves the joined
// arguments in it with a count of 0.
uint32_t AskP4(const char* const* arguments, uint32_t count, char* output, uint32_t size)
{
    int32_t exitCode = 0;
    const uint32_t read = RunP4CommandWithStatus(arguments, count, output, size, exitCode);
    if (exitCode == 0)
        return read;
    if (read != 0)
        VEL_LOG(kLogWarning, "p4 answered with exit code %d: %s", exitCode, output);
    if (size > 0)
        output[0] = '\0';
    return 0;
}

namespace
{
uint32_t RunP4Client(const char* const* arguments, uint32_t count, char* output, uint32_t size, uint32_t timeoutMs,
                     int32_t& exitCode)
{
    // Stays -1 on every early return below; the real status is stored only once the output has
    // been read.
    exitCode = -1;
    if (output == nullptr || size == 0)
        return 0;
    output[0] = '\0';
    // Without the client installed every query answers nothing; that is said once, not per query.
    if (!Process::IsOnPath(kP4Program))
    {
        static std::atomic<bool> sToldMissing{false};
        // The exchange lets a single caller see false, so the message appears once even when
        // several threads arrive together.
        if (!sToldMissing.exchange(true))
            VEL_LOG(kLogInfo, "The version-control client \"%s\" is not installed: its queries answer nothing",
                    kP4Program);
        return 0;
    }
    std::string path = TemporaryFolder() + kTempFilePattern;
    const int made = mkstemp(path.data());
    if (made < 0)
    {
        VEL_LOG(kLogError, "No temporary file in %s: %s", TemporaryFolder().c_str(), strerror(errno));
        JoinArguments(arguments, count, output, size);
        VEL_LOG(kLogError, "Unable to run 'p4 %s'. GetTempPathA or GetTempFileNameA failed, check log", output);
        VEL_REPORT("false", nullptr, "Unable to run 'p4 %s'. GetTempPathA or GetTempFileNameA failed, check log",
                   output);
        return 0;
    }
    // Only the reserved name is needed from here on, since the process is given the path and not
    // the descriptor.
    close(made);

    const int status = Process::RunProcessFor(kP4Program, arguments, count, path.c_str(), timeoutMs);

    // The output is read whatever the status was, so that an error text also reaches the caller.
    const int file = OpenForReading(path);
    if (file < 0)
    {
        VEL_LOG(kLogError, "The output of p4 in %s could not be read: %s", path.c_str(), strerror(errno));
        unlink(path.c_str());
        return 0;
    }
    // One byte is kept back for the NUL; output beyond that is lost when the file is deleted.
    const ssize_t read = ::read(file, output, size - 1);
    close(file);
    unlink(path.c_str());
    if (read < 0)
    {
        output[0] = '\0';
        return 0;
    }
    output[read] = '\0';
    // For "bob\r\n" the buffer ends up as "bob" while the function still returns 5, so the result
    // must not be used as the length of the text.
    TrimLineEnds(output, static_cast<uint32_t>(read));
    exitCode = status;
    return static_cast<uint32_t>(read);
}
}  // namespace

void GetThisP4User(char* output, uint32_t size)
{
    const char* const arguments[] = {"-zTag", "-F", "%user%", "info"};
    if (RunP4Command(arguments, 4, output, size) != 0)
        VEL_LOG(kLogInfo, "vel::GetThisP4User: %s", output);
}

void GetThisP4Client(char* output, uint32_t size)
{
    const char* const arguments[] = {"-zTag", "-F", "%client%", "info"};
    if (RunP4Command(arguments, 4, output, size) != 0)
        VEL_LOG(kLogInfo, "vel::GetThisP4Client: %s", output);
}

bool IsUsableP4ClientName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxP4ClientName)
        return false;
    for (const char c : name)
    {
        // Where char is signed, bytes from 0x80 up would be negative and fail the blank test; the
        // cast lets names with such bytes pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F || kP4RevisionMarks.find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

bool IsP4Date(std::string_view date)
{
    // The length is tested first so that positions 4 and 7 exist. Only the shape is checked, not
    // the calendar: "0000/99/99" passes.
    if (date.size() != 10 || date[4] != '/' || date[7] != '/')
        return false;
    for (size_t i = 0; i < date.size(); ++i)
        if (i != 4 && i != 7 && (date[i] < '0' || date[i] > '9'))
            return false;
    return true;
}

}  // namespace vel
