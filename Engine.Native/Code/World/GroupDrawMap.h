#pragma once
// GroupDrawMap: a frame's draw list of each map group, by the group's name. The vectors keep their
// capacity from frame to frame; the world's draw pass empties and fills them.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <unordered_map>
#include <vector>

namespace vel
{

class IRenderComponent;

using GroupDrawMap = std::unordered_map<HashGuid, std::vector<IRenderComponent*>, HashGuidHash>;

}  // namespace vel
