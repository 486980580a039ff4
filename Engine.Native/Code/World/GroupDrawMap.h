#pragma once
// GroupDrawMap: a frame's per-group draw lists of the World, from a map group's id to the render
// components drawn in it. Its lists keep their storage from frame to frame.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <tsl/robin_map.h>

#include <vector>

namespace vel
{

class IRenderComponent;

using DrawList = std::vector<IRenderComponent*>;
using GroupDrawMap = tsl::robin_map<HashGuid, DrawList, HashGuidHash>;

}  // namespace vel
