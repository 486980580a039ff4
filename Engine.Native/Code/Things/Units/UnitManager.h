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
// Least form: units are not built yet, so nothing adds to UNITS but tests; the update, clear and
// gather steps have nothing to do. HotLoad, Update, Clear and GatherDrawables report through
// sCallRecorder (see Debug/LeastForm.h): "HotLoad <path>", "Update", "Clear", "GatherDrawables".
#include "Code/Debug/LeastForm.h"
#include "Code/Things/ThingManager.h"

#include <cstdint>
#include <vector>

namespace vel
{

class EntityManager;
class Unit;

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
    void Clear() override;
    void GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists) override;

    // Lets every unit reload what came from that data file.
    static void HotLoad(const char* path);

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
