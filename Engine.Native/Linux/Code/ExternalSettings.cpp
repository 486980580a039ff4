/*
 * Looks a setting up in the environment first and opens the per-user file only when that gives
 * nothing. A separate character check serves callers that test a value before they use it.
 */
#include "Linux/Code/ExternalSettings.h"

#include "Linux/Code/UserFolders.h"
#include "Platform/Os/FileSystem.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace vel
{
namespace
{
std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}
}  // namespace

std::string GetExternalSetting(const char* name)
{
    // A variable set to an empty text counts as unset, so it cannot hide the file's value.
    if (const char* value = getenv(name); value && value[0] != '\0')
        return value;
    std::ifstream file(FileSystem::JoinPath(UserFolders::GetDataFolder(), kExternalSettingsFileName));
    std::string line;
    while (std::getline(file, line))
    {
        const std::string_view text = Trim(line);
        const size_t equals = text.find('=');
        if (text.empty() || text[0] == '#' || equals == std::string_view::npos)
            continue;
        // Only the first '=' splits the line, so "KEY=a=b" gives "a=b". The first line with the
        // name wins.
        if (Trim(text.substr(0, equals)) == name)
            return std::string(Trim(text.substr(equals + 1)));
    }
    return {};
}

bool HasSpaceOrControl(std::string_view text)
{
    for (unsigned char c : text)
    {
        if (c <= ' ' || c == 0x7f)
            return true;
    }
    return false;
}

}  // namespace vel
