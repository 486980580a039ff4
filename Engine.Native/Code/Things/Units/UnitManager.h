#pragma once
// UnitManager: the owner of every unit of the world, a ThingManager that the world creates once
// over the world's entity manager. Its bookkeeping is file-level state that other parts of the
// engine read directly: UNITS holds the active units in update order, ENTITY_MANAGER the entity
// manager of the live unit manager (null while there is none), COMBAT_UNIT_COUNT the combat units
// counted by the last update.
//
// A second unit manager while one lives is reported ("UnitManager already initialized") and takes
// the entity manager over.
//
// The manager creates units from their data, each with an entity of the world's entity manager,
// activates them in the world, files them in the grid's Units category and lists them in UNITS
// until Clear. Updating, drawing and reloading units come with units; until then those steps are
// stand-ins (UnitManagerLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/ThingManager.h"

#include <cstdint>
#include <vector>

namespace vel
{

class EntityManager;
class MapThing;
class Thing;
class Unit;
class UnitData;

extern std::vector<Unit*> UNITS;
extern EntityManager* ENTITY_MANAGER;
extern int32_t COMBAT_UNIT_COUNT;

class UnitManager : public ThingManager
{
public:
    explicit UnitManager(EntityManager& entityManager);
    // Gives the entity manager back, so that a later unit manager starts clean.
    ~UnitManager() override;

    void Update(float dt) override;
    // Destroys every unit the manager created (their entities too) and empties UNITS.
    void Clear() override;
    void GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists) override;

    // Create, initialise and activate the player's unit or another unit from unit data at the
    // location (the map thing may be null). Null data is reported ("No unit def") and creates
    // nothing: null.
    static Thing* CreatePlayerUnit(UnitData* data, Vector2 location, MapThing* mapThing, bool needsLuaInit);
    static Thing* CreateEnemyUnit(UnitData* data, Vector2 location, MapThing* mapThing,
                                  const std::vector<HashGuid>& extraGroups, HashGuid firstGroup, bool needsLuaInit,
                                  Thing* owner);

    // The active unit of that id; null for -1 or an id no active unit has. (Units are never made
    // inactive yet, so there is no inactive list to search.)
    static Unit* GetUnit(int32_t id);
    // The unit goes at the next removal pass; marking twice removes it once.
    static void MarkForRemoval(Unit* unit);

    // Lets every unit reload what came from that data file.
    static void HotLoad(const char* path);

    // Live units counted by the last update; things read it against the 3D-shadow limit. Units
    // are not updated yet, so it stays as tests set it.
    static int32_t sLiveUnitCount;

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
