/*
 * Lists one folder, keeps the entries that pass the pattern rule, sorts them and puts the
 * subdirectory in front of each. The matching is done here in a single loop without recursion,
 * ignoring letter case.
 */
#include "Linux/Code/WindowsFile.h"

#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace vel
{
namespace
{
bool SameLetter(char a, char b)
{
    // The casts matter: tolower is undefined for negative values, which a plain char gives for
    // bytes above 127.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// '*' matches any run of characters and '?' any one; everything else matches itself in either
// letter case.
bool MatchesWildcard(std::string_view pattern, std::string_view name)
{
    size_t p = 0;
    size_t n = 0;
    size_t starPattern = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && pattern[p] == '*')
        {
            starPattern = p++;
            starName = n;
        }
        else if (p < pattern.size() && (pattern[p] == '?' || SameLetter(pattern[p], name[n])))
        {
            ++p;
            ++n;
        }
        else if (starPattern != std::string_view::npos)
        {
            // On a mismatch the last '*' takes one more character and matching resumes after it.
            // With "*.sav" and "a.b.sav" the first '.' matches but 'b' is not 's', so the star
            // grows until it covers "a.b".
            p = starPattern + 1;
            n = ++starName;
        }
        else
        {
            return false;
        }
    }
    // The name is used up; stars left over match an empty run, anything else fails.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}
}  // namespace

std::vector<std::string> WindowsFile::DirectoryGetFiles(uint32_t directory, std::string_view subdirectory,
                                                        std::string_view pattern)
{
    std::string root = FileSystem::GetResourceDirectory(directory);
    std::string sub(subdirectory);
    std::string wildcard(pattern);
    VEL_LOG(kLogInfo, "WindowsFile::DirectoryGetFiles(  %s  , %s , %s  )", root.c_str(), sub.c_str(), wildcard.c_str());
    if (!wildcard.empty() && wildcard[0] == '.')
        wildcard.insert(wildcard.begin(), '*');

    std::vector<FileSystem::DirectoryEntry> entries;
    FileSystem::ListDirectory(FileSystem::ResolvePath(directory, sub), entries);
    std::vector<std::string> names;
    for (const FileSystem::DirectoryEntry& entry : entries)
    {
        bool listed = wildcard.empty()
                          ? entry.mName.find('.') == std::string::npos
                          : entry.mIsRegularFile && MatchesWildcard(wildcard, entry.mName);
        if (listed)
            names.push_back(entry.mName);
    }
    // Sorting comes before the prefix is added. Names that differ only in letter case compare
    // equal, so their order among themselves is not fixed.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    if (!sub.empty())
        for (std::string& name : names)
            name = sub + "\\" + name;
    return names;
}

}  // namespace vel
