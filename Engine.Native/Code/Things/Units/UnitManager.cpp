#include "Code/Things/Units/UnitManager.h"

#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManagerLeastForm.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <memory>

namespace vel
{

std::vector<Unit*> UNITS;
EntityManager* ENTITY_MANAGER = nullptr;
int32_t COMBAT_UNIT_COUNT = 0;
int32_t UnitManager::sLiveUnitCount = 0;

namespace
{

constexpr const char* kOwner = "Engine.Native/Code/Things/Units/UnitManager";

std::vector<std::unique_ptr<Unit>> sOwnedUnits;

// Initialises the unit, lists it and, after the extra groups, activates it in the world.
Thing* AddUnit(std::unique_ptr<Unit> unit, UnitData* data, Vector2 location, MapThing* mapThing,
               const std::vector<HashGuid>& extraGroups, HashGuid firstGroup)
{
    unit->Init(EntityManager::GetManager(ManagerId::World).CreateEntity(), data, mapThing, location);
    unit->AddToGroups(extraGroups);
    if (!firstGroup.empty())
        unit->AddToGroup(firstGroup, true);
    unit->RefreshLocation();
    unit->FileInGrid();
    Unit* created = unit.get();
    sOwnedUnits.push_back(std::move(unit));
    UNITS.push_back(created);
    if (World* world = World::Instance())
        world->ActivateThing(created);
    return created;
}

bool HasUnitData(const UnitData* data)
{
    if (data != nullptr)
        return true;
    VEL_LOG(kLogError, "No unit def: %s", "(null)");
    VEL_REPORT("unitData", nullptr, "No unit def: %s", "(null)");
    return false;
}

}  // namespace

Thing* UnitManager::CreatePlayerUnit(UnitData* data, Vector2 location, MapThing* mapThing, bool needsLuaInit)
{
    if (!HasUnitData(data))
        return nullptr;
    return AddUnit(std::make_unique<PlayerUnit>(), data, location, mapThing, {}, HashGuid());
}

Thing* UnitManager::CreateEnemyUnit(UnitData* data, Vector2 location, MapThing* mapThing,
                                    const std::vector<HashGuid>& extraGroups, HashGuid firstGroup,
                                    bool needsLuaInit, Thing* owner)
{
    if (!HasUnitData(data))
        return nullptr;
    return AddUnit(std::make_unique<Unit>(), data, location, mapThing, extraGroups, firstGroup);
}

void UnitManager::Clear()
{
    UnitManagerLeastForm::Clear();
    EntityManager& entities = EntityManager::GetManager(ManagerId::World);
    for (std::unique_ptr<Unit>& unit : sOwnedUnits)
    {
        std::erase(UNITS, unit.get());
        GridManager::Remove(static_cast<uint32_t>(unit->mId), GridIdKind::Unit);
        const Entity entity = unit->mEntity;
        unit.reset();
        if (!entity.IsNull())
            entities.DestroyEntity(entity);
    }
    sOwnedUnits.clear();
}

UnitManager::UnitManager(EntityManager& entityManager)
{
    VEL_CHECK(ENTITY_MANAGER == nullptr, "!ENTITY_MANAGER", kOwner, "UnitManager already initialized");
    ENTITY_MANAGER = &entityManager;
    mName = "UnitManager";
    COMBAT_UNIT_COUNT = 0;
}

UnitManager::~UnitManager()
{
    ENTITY_MANAGER = nullptr;
}

Unit* UnitManager::GetUnit(int32_t id)
{
    if (id == -1)
        return nullptr;
    for (Unit* unit : UNITS)
    {
        if (unit != nullptr && unit->mId == id)
            return unit;
    }
    return nullptr;
}

}  // namespace vel
