#include "Linux/Code/ShellOpen.h"

#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Process.h"

#include <string>
#include <strings.h>

namespace vel
{
namespace
{
constexpr const char* kOpener = "xdg-open";

bool HasScheme(std::string_view address, std::string_view scheme)
{
    return address.size() > scheme.size() && strncasecmp(address.data(), scheme.data(), scheme.size()) == 0;
}

bool HasControlCharacters(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

bool Open(const std::string& target)
{
    const char* arguments[] = {target.c_str()};
    return Process::SpawnDetached(kOpener, arguments, 1);
}
}  // namespace

bool OpenUrl(std::string_view address)
{
    std::string text(address);
    if (!(HasScheme(address, "http://") || HasScheme(address, "https://")) || HasControlCharacters(address))
    {
        VEL_LOG(kLogError, "Refusing to open %s: only http and https addresses are opened", text.c_str());
        return false;
    }
    return Open(text);
}

bool OpenFolder(std::string_view path)
{
    std::string folder = FileSystem::ResolveSystemPath(path);
    if (folder.empty() || !FileSystem::IsDirectory(folder))
    {
        VEL_LOG(kLogError, "Cannot show %s: not an existing folder", std::string(path).c_str());
        return false;
    }
    return Open(folder);
}

}  // namespace vel
