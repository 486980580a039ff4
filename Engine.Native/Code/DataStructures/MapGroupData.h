#pragma once
// MapGroupData: a named set of maps, held by value in the registry's map-group list. The
// map-groups file reader comes with the map data: reading reads nothing yet and reports through
// sCallRecorder (see Debug/LeastForm.h).
#include "Code/DataStructures/GameDataType.h"
#include "Code/Debug/LeastForm.h"

#include <string>
#include <string_view>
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

    // Reads the map-groups file `fileName` of the game folder into `list` ("ReadFile <fileName>").
    static void ReadFile(std::vector<MapGroupData>& list, std::string_view fileName);

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
