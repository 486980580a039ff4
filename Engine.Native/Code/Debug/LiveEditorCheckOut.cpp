// Whether the map's files may be written, and the names the version-control questions use.
#include "Code/Debug/LiveEditor.h"
#include "Platform/Os/Log.h"

#include <sys/stat.h>

namespace vel
{
namespace LiveEditor
{

bool IsFileReadOnly(const std::string& path)
{
    // No write-permission bit at all, so that the answer holds for every user, root included.
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0)
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string GetFilePattern(const std::string& path)
{
    if (path.size() > kMaxFilePatternSource)
    {
        VEL_LOG(kLogError, "The path is too long for a file pattern: %s", path.c_str());
        return std::string();
    }
    const size_t dot = path.find_last_of('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + "*";
}

std::string GetShortFileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace LiveEditor
}  // namespace vel
