/*
 * Cuts the path behind the /proc/self/exe link at its last slash, and falls back to the working
 * directory, then to ".".
 */
#include "Platform/Os/ProgramPath.h"

#include <climits>
#include <unistd.h>

namespace vel
{

std::string ProgramPath::GetProgramFolder()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length > 0)
    {
        std::string program(path, static_cast<size_t>(length));
        size_t slash = program.rfind('/');
        if (slash != std::string::npos)
            return slash == 0 ? std::string("/") : program.substr(0, slash);
    }
    char* working = getcwd(path, sizeof(path));
    return working ? std::string(working) : std::string(".");
}

}  // namespace vel
