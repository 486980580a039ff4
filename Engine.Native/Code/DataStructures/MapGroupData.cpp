#include "Code/DataStructures/MapGroupData.h"

#include <algorithm>

namespace vel
{

bool MapGroupData::HasMap(const std::string& name) const
{
    return std::find(Maps.begin(), Maps.end(), name) != Maps.end();
}

}  // namespace vel
