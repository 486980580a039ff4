#pragma once
// UnitManager: the owner of every unit of the world, a ThingManager that the world creates once
// over the world's entity manager and updates first of its thing managers each step.
//
// Its bookkeeping is file-level state that other parts of the engine read directly: UNITS holds
// the active units in activation order (the update order), ENTITY_MANAGER the entity manager that
// holds every unit's entity (null while no manager lives), COMBAT_UNIT_COUNT the combat units the
// last update counted (it grows while that update walks the units). The id map, the pending units
// and the marked units are the manager's own (UnitManagerState.h).
//
// Lifetimes: a created unit is pending (found by GetUnit, neither updated nor animated) until the
// next Update activates it; a unit marked for removal stays where it is until the next removal
// pass (the start and the end of Update), which deletes the object and destroys its entity. Code
// that keeps a unit across steps keeps its id or a ThingHandle, never the pointer. Units never
// enter or leave UNITS while Update walks it.
//
// Each step the manager also reports encounters that are too heavy: more combat units than the
// cap, and the bones and triangles of the encounter's 3D units above their budgets. The reports
// repeat every step while a limit stays exceeded and change nothing.
//
// Main thread only, except the animation frame step, which runs on the job system's workers while
// the main thread waits.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/ThingManager.h"

#include <cstdint>
#include <vector>

namespace vel
{

class DebugOverlayText;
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
    // Combat units above this many are reported; DebugEnemyCapOverride can only raise it.
    static constexpr int32_t kCombatUnitCap = 60;
    static constexpr uint32_t kEncounterBoneBudget = 720;
    static constexpr uint32_t kEncounterTriangleBudget = 90000;

    // A second manager while one lives is reported ("UnitManager already initialized") and takes
    // the entity manager over.
    explicit UnitManager(EntityManager& entityManager);
    // Clears, then gives the entity manager back, so that the next world's manager starts clean.
    ~UnitManager() override;

    // Removes the marked units, activates the pending ones, animates and updates the active ones,
    // removes those whose update ended them, plays the queued footsteps and reports the combat
    // unit cap and the encounter budgets.
    void Update(float dt) override;
    // Removes and destroys every active and pending unit.
    void Clear() override;
    // Units reach the screen through the draw grid: nothing is added here.
    void GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists) override;

    // Creates a non-player unit of the data at the location and adds it as pending: its groups
    // (groupName first, then groupNames in order), the spawner's allegiance, the spawn trigger.
    // A map unit is mirrored about the map's centre while FlipMapThings is on. Null data creates
    // nothing: null.
    static Unit* CreateEnemyUnit(UnitData* data, Vector2 location, MapThing* mapThing,
                                 const std::vector<HashGuid>& groupNames, HashGuid groupName,
                                 bool needsLuaInitialization, Unit* spawner);
    // CreateEnemyUnit of the named unit data without map thing; a name without data is reported
    // ("UnitData not exist: %s") and creates nothing.
    static Unit* CreateEnemyUnitByName(HashGuid unitName, Vector2 location, const std::vector<HashGuid>& groupNames,
                                       HashGuid groupName, bool needsLuaInitialization, Unit* spawner);
    // Creates the unit of a map thing whose data is player controlled (a PlayerUnit; any other data
    // makes a plain unit) and adds it as pending, without groups or spawner. Null data creates
    // nothing.
    static Unit* CreatePlayerUnit(UnitData* data, Vector2 location, MapThing* mapThing, bool needsLuaInitialization);
    // Registers a newly initialised unit as pending: the entity map, the pending map, the world and
    // the grid, the spawn trigger.
    static void AddUnit(Unit* unit, bool needsLuaInitialization);

    // The active unit of the id, else the pending one; null for -1 and unknown ids.
    static Unit* GetUnit(int32_t id);
    // The unit goes at the next removal pass; marking twice removes it once.
    static void MarkForRemoval(Unit* unit);
    // Removes every marked unit now.
    static void RemovePendingUnits();
    // Removes one unit from every list, the grids and the world, deletes it and destroys its entity.
    static void Remove(Unit* unit);

    // The active units' animation step: frames on the workers, then the choice of the next
    // animations on the main thread.
    static void UpdateAnimations(float dt);
    // The frame step of `count` units from `units`, each with dt times its own time multiplier; the
    // animation jobs run it on their ranges.
    static void UpdateAnimationRange(Unit** units, uint64_t count, float dt);
    // Files every active unit in the draw grid again.
    static void RefreshDrawGrid();
    // Lets every active unit reload what came from that data file.
    static void HotLoad(const char* path);
    // Active units that are not dead with that unit data name, spawned by `spawner` when given, and
    // on screen with onScreenOnly.
    static uint32_t CountUnitsByName(HashGuid unitName, const Thing* spawner, bool onScreenOnly);
    // Of the same units (without the screen test) the one spawned first; the first in update order
    // on a tie. Null when none.
    static Unit* GetOldestUnitByName(HashGuid unitName, const Thing* spawner);

    // Whether the unit's map thing keeps it out of the grid (IgnoreGridManager): such units are
    // never filed in it.
    static bool IgnoresGrid(const Unit* unit);

    // The "Units" debug display: the simulation speed, the first player's input blocks and use
    // targets, and per listed unit (UnitData DebugDraw) its animation, movement, timers, weapons
    // and immunities. With UseNewDebugDisplays off it writes lines through `text` (at most
    // GetDebugOverlayMaxLines units); with it on it draws into the current ImGui window, with a
    // filter (UnitDebugFilter), per-name counts and a pop-out window (UnitManagerDebugDisplay.cpp).
    static void DrawDebugDisplay(DebugOverlayText& text);
    // The display's own state: the pop-out, hover-highlight and counts check boxes and the filter
    // field's buffer.
    static bool sPopOutUnitAnimations;
    static bool sHighlightUnitOnHover;
    static bool sShowUnitCounts;
    static char sUnitFilterBuffer[256];

    // The active units after the last update's removals; things read it against the 3D-shadow
    // limit and the model detail.
    static int32_t sLiveUnitCount;
};

}  // namespace vel
