#pragma once
// The names of a map's files: a map name (a file name without folder and extension) followed by
// one of the extensions below, in the maps folder ("Content/Maps"; binary thing lists in
// "Content/Maps/bin"). Map names come from scripts, the launch screen and data files, so a name is
// used for a file only when it is a plain name: no folder separator, no parent reference and no
// drive colon, so that it can never reach outside the maps folder.
#include <string_view>

namespace vel
{

inline constexpr std::string_view kMapTextExtension = ".map_text";
inline constexpr std::string_view kThingTextExtension = ".thing_text";
inline constexpr std::string_view kThingBinExtension = ".thing_bin";

// False when `name` holds '/', '\', ".." or ':'. File-name patterns with '*' and '?' pass.
bool IsPlainMapName(std::string_view name);

}  // namespace vel
