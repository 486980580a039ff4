#pragma once
// UnitManager: the owner of every unit of the world. Its bookkeeping is file-level state that
// other parts of the engine read directly: UNITS holds the active units in update order.
//
// Least form: units are not built yet. The manager creates plain units (initialised as things from
// their data), each with an entity of the world's entity manager, activates them in the world and
// lists them in UNITS until Clear; nothing updates them. HotLoad reports through sCallRecorder
// (see Debug/LeastForm.h): "HotLoad <path>".
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <vector>

namespace vel
{

class MapThing;
class Thing;
class Unit;
class UnitData;

extern std::vector<Unit*> UNITS;

class UnitManager
{
public:
    // Create, initialise and activate the player's unit or another unit from unit data at the
    // location (the map thing may be null). Null data is reported ("No unit def") and creates
    // nothing: null.
    static Thing* CreatePlayerUnit(UnitData* data, Vector2 location, MapThing* mapThing, bool needsLuaInit);
    static Thing* CreateEnemyUnit(UnitData* data, Vector2 location, MapThing* mapThing,
                                  const std::vector<HashGuid>& extraGroups, HashGuid firstGroup, bool needsLuaInit,
                                  Thing* owner);
    // Destroys every unit the manager created (their entities too) and empties UNITS.
    static void Clear();

    // Lets every unit reload what came from that data file.
    static void HotLoad(const char* path);

    // Live units counted by the last update; things read it against the 3D-shadow limit. Units
    // are not updated yet, so it stays as tests set it.
    static int32_t sLiveUnitCount;

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
