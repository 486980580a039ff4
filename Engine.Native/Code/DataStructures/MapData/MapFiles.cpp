/*
 * Searches a map name for path characters; an empty name passes.
 */
#include "Code/DataStructures/MapData/MapFiles.h"

namespace vel
{

bool IsPlainMapName(std::string_view name)
{
    return name.find_first_of("/\\:") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

}  // namespace vel
