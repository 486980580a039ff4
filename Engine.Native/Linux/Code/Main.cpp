// Process entry of the game program. The start-up sequence grows here as the application shell
// is built; for now it opens the log in the per-user folder and exits cleanly.
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include "Linux/Code/UserFolders.h"

#include <string>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    vel::Thread::SetMainThread();
    vel::Thread::SetCurrentThreadName("MainThread");

    std::string folder = vel::UserFolders::EnsureDataFolder();
    std::string logPath = vel::FileSystem::JoinPath(folder, "Orvane II.log");
    if (!vel::Log::Init(logPath.c_str()))
        VEL_LOG(vel::kLogWarning, "Could not open the log file %s; logging to the console only", logPath.c_str());
    vel::Log::SetConsoleLevels(vel::kLogAllLevels);
    VEL_LOG(vel::kLogInfo, "Orvane II starting");
    VEL_LOG(vel::kLogInfo, "Orvane II shut down");
    vel::Log::Shutdown();
    return 0;
}
