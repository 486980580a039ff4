/*
 * Finds the per-user folder from the environment and creates it on request.
 */
#include "Linux/Code/UserFolders.h"

#include "Platform/Os/FileSystem.h"

#include <cstdlib>

namespace vel
{

std::string UserFolders::GetDataFolder()
{
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && xdg[0] == '/')
        base = xdg;
    else if (const char* home = getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    // With XDG_DATA_HOME=/data this gives /data/Orvane II. Without a usable variable the folder
    // lies under the current working directory.
    return FileSystem::JoinPath(base, kProductFolderName);
}

std::string UserFolders::EnsureDataFolder()
{
    std::string folder = GetDataFolder();
    return FileSystem::CreateDirectories(folder) ? folder : std::string();
}

}  // namespace vel
