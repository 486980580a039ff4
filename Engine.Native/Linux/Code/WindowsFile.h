#pragma once
// Folder listings by file pattern for the save device, the audio manager and the editor windows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{
namespace WindowsFile
{
// Lists `subdirectory` of resource `directory`, after logging
// "WindowsFile::DirectoryGetFiles(  %s  , %s , %s  )" (directory path, subdirectory, pattern).
// With an empty pattern: every entry whose name holds no '.'. Otherwise the regular files whose
// names match the pattern ('*' and '?' wildcards, any letter case); a pattern that begins with
// '.' matches as '*' followed by it ("*.sav"). Each result is the subdirectory, a '\' and the
// name (the bare name when the subdirectory is empty), sorted by name ignoring letter case. A
// folder that cannot be read gives no results.
std::vector<std::string> DirectoryGetFiles(uint32_t directory, std::string_view subdirectory, std::string_view pattern);
}  // namespace WindowsFile
}  // namespace vel
