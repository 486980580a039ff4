/*
 * Starts child processes and collects their exit codes. Spawn searches PATH, silences or redirects
 * the child's output and logs failures; RunProcess, RunProcessFor and SpawnDetached build on it.
 * Start takes the program's path as given, reports failure through errno and leaves the waiting to
 * its caller, by WaitForExit or ReapInBackground. A started child has to be waited for once, or it
 * stays behind as a zombie.
 */
#include "Platform/Os/Process.h"

#include "Platform/Os/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vel
{
namespace
{
// The program, then its arguments, then null, as the spawn calls take them.
std::vector<char*> ArgumentVector(const char* program, const char* const* arguments, uint32_t count)
{
    std::vector<char*> argv;
    // Room for the program and the closing null. The strings are borrowed, so they must live until
    // the spawn call returns.
    argv.reserve(count + 2);
    argv.push_back(const_cast<char*>(program));
    for (uint32_t i = 0; i < count; ++i)
        argv.push_back(const_cast<char*>(arguments[i]));
    argv.push_back(nullptr);
    return argv;
}

// Starts the child; -1 when it could not be started.
pid_t Spawn(const char* program, const char* const* arguments, uint32_t count, const char* outputFile)
{
    if (!program || !*program)
        return -1;
    std::vector<char*> argv = ArgumentVector(program, arguments, count);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const char* output = outputFile ? outputFile : "/dev/null";
    int flags = outputFile ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, flags, 0644);
    // File actions run in the order added: standard error is copied after standard output was
    // opened, so both share one file and one write offset. Copied earlier, it would follow the
    // parent's output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    pid_t pid = -1;
    int error = posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn calls return the error number instead of setting errno.
    if (error != 0)
    {
        VEL_LOG(kLogError, "Could not start %s: %s", program, strerror(error));
        return -1;
    }
    return pid;
}

// A signal may interrupt the wait, which is then repeated. A child that exits with 3 gives 3; one
// ended by a signal gives -1.
int WaitForChild(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

int Process::RunProcess(const char* program, const char* const* arguments, uint32_t count, const char* outputFile)
{
    pid_t pid = Spawn(program, arguments, count, outputFile);
    return pid < 0 ? -1 : WaitForChild(pid);
}

// The result -1 covers a child that did not start, one ended by a signal and one that ran out of
// time.
int Process::RunProcessFor(const char* program, const char* const* arguments, uint32_t count, const char* outputFile,
                           uint32_t timeoutMs)
{
    const pid_t pid = Spawn(program, arguments, count, outputFile);
    if (pid < 0)
        return -1;
    int exitCode = -1;
    if (WaitForExit(pid, timeoutMs, exitCode))
        return exitCode;
    VEL_LOG(kLogWarning, "%s ran for more than %u ms and was stopped", program, timeoutMs);
    // The child has not been reaped yet, so its pid cannot have passed to another process. The
    // wait that follows collects it.
    kill(pid, SIGKILL);
    WaitForChild(pid);
    return -1;
}

bool Process::IsOnPath(const char* program)
{
    if (!program || !*program)
        return false;
    // A name with a slash is a path and is not searched for, as in posix_spawnp.
    if (strchr(program, '/'))
        return access(program, X_OK) == 0;
    const char* path = getenv("PATH");
    // posix_spawnp's own default when PATH is unset.
    std::string folders = path ? path : "/bin:/usr/bin";
    size_t start = 0;
    // The bound includes the size so that an empty last entry counts: "/bin:" is tried as "/bin"
    // and then ".".
    while (start <= folders.size())
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry is the working folder.
        std::string folder = end > start ? folders.substr(start, end - start) : std::string(".");
        const std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool Process::SpawnDetached(const char* program, const char* const* arguments, uint32_t count)
{
    pid_t pid = Spawn(program, arguments, count, nullptr);
    if (pid < 0)
        return false;
    ReapInBackground(pid);
    return true;
}

pid_t Process::Start(const char* program, const char* const* arguments, uint32_t count, const StartOptions& options)
{
    if (!program || !*program)
    {
        // Callers read the reason from errno, so it is set here too, where no system call has
        // failed.
        errno = ENOENT;
        return -1;
    }
    std::vector<char*> argv = ArgumentVector(program, arguments, count);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.mStatusFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.mStatusFd, kChildStatusFd);
    // The folder changes before the program is run, so a relative program path is resolved from
    // the new folder.
    if (options.mWorkingDirectory)
        posix_spawn_file_actions_addchdir_np(&actions, options.mWorkingDirectory);
    char* const* environment = options.mEnvironment ? const_cast<char* const*>(options.mEnvironment) : environ;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (options.mOwnProcessGroup)
    {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child the leader of a new group whose id is its own pid, so a signal
        // to that group also reaches the children it starts there.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program, &actions, &attributes, argv.data(), environment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
    {
        // Set after the destroy calls, so that they cannot overwrite it.
        errno = error;
        return -1;
    }
    return pid;
}

// Polls before looking at the time, so a timeout of 0 is a single check and one of 3 makes up to
// four checks with three sleeps between. It counts slices, not the clock, so the real wait can be
// longer. On false the child is still running, exitCode is untouched, and the caller must still
// see to its end.
bool Process::WaitForExit(pid_t pid, uint32_t timeoutMs, int& exitCode)
{
    constexpr uint32_t kPollSliceMs = 1;
    uint32_t waited = 0;
    for (;;)
    {
        int status = 0;
        const pid_t result = waitpid(pid, &status, WNOHANG);
        if (result == pid)
        {
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        }
        // There is no such child left to wait for, so this counts as ended, with an unknown exit
        // code.
        if (result < 0 && errno != EINTR)
        {
            exitCode = -1;
            return true;
        }
        if (waited >= timeoutMs)
            return false;
        const struct timespec slice = {0, kPollSliceMs * 1000000L};
        nanosleep(&slice, nullptr);
        waited += kPollSliceMs;
    }
}

// Takes over the waiting: the caller must not wait for this pid afterwards. The thread holds its
// own copy of the pid and ends with the child.
void Process::ReapInBackground(pid_t pid)
{
    std::thread([pid] { WaitForChild(pid); }).detach();
}

}  // namespace vel
