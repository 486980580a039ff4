#pragma once
// The map-load steps that the world's map change and the launch screen's direct load share. Any
// thread, while the world is cleared and not running.
#include <string>

namespace vel
{

class MapData;

// Reads the map's header into `mapData`, then its things, filed into the map data's groups; the
// things no group takes are freed.
void LoadMapDataAndThings(MapData& mapData, const std::string& mapName);

}  // namespace vel
