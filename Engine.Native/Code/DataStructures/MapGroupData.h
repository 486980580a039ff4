#pragma once
// MapGroupData: a named set of maps, held by value in the registry's map-group list. The
// map-groups file reader comes with the map data.
#include "Code/DataStructures/GameDataType.h"

#include <string>
#include <vector>

namespace vel
{

struct MapGroupUsing
{
    GameDataType Type = GameDataType::Animation;
    std::string Name;
};

class MapGroupData
{
public:
    // True when Maps holds exactly `name`.
    bool HasMap(const std::string& name) const;

    std::string Name;
    std::vector<std::string> Maps;  // map file names without extension
    std::vector<MapGroupUsing> Using;
};

}  // namespace vel
