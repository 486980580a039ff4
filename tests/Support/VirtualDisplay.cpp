/*
 * Runs an X server as a child process: Start picks a display number, spawns the server and waits
 * for its socket, and Stop ends the child and reaps it. Both go by mPid, which is above zero just
 * while a child is held.
 */
#include "Support/VirtualDisplay.h"

#include "Support/WaitFor.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vel::test
{
namespace
{
constexpr const char* kServer = "/usr/bin/Xvfb";
}  // namespace

bool VirtualDisplay::Start(const char* screen)
{
    if (access(kServer, X_OK) != 0)
        return false;
    // Starting from the process id keeps test processes that run side by side apart: id 4242 tries
    // 132, then 232, then 332.
    for (int number = 90 + getpid() % 100; number < 400 && mPid <= 0; number += 100)
    {
        std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (access(lock.c_str(), F_OK) == 0)
            continue;
        mName = ":" + std::to_string(number);
        std::vector<std::string> argv = {kServer, mName, "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> pointers;
        for (std::string& argument : argv)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&mPid, kServer, &actions, nullptr, pointers.data(), environ) != 0)
            mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The server is ready once its socket exists.
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (mPid > 0)
            WaitFor([&socket] { return access(socket.c_str(), F_OK) == 0; });
    }
    return mPid > 0;
}

void VirtualDisplay::Stop()
{
    // Without this check kill could get -1, which signals every process the user may signal.
    if (mPid <= 0)
        return;
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
}

}  // namespace vel::test
