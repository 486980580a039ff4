/*
 * Creates, updates and destroys the world's units through file-level containers that the static
 * methods share. A new unit goes through AddUnit into UNITS_TO_ADD, Update moves it into UNITS and
 * ALL_UNITS, and MarkForRemoval puts it into UNITS_TO_REMOVE, from which RemovePendingUnits hands
 * it to Remove. A spawn or a mark made while units tick therefore leaves UNITS unchanged until the
 * walk is over. Creation needs ENTITY_MANAGER, which the constructor sets and the destructor
 * clears after the last unit is gone. The remaining helpers mirror map placements and tally units
 * by name for the cap and budget reports.
 */
#include "Code/Things/Units/UnitManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/JobSystemParallelFor.h"
#include "Code/Helpers/LuaStates.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Systems/FootstepFxSystem.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManagerState.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace vel
{

std::vector<Unit*> UNITS;
EntityManager* ENTITY_MANAGER = nullptr;
int32_t COMBAT_UNIT_COUNT = 0;
// The active units by id. It must gain and lose units together with UNITS: Remove checks that both
// have the same size.
tsl::robin_map<int32_t, Unit*> ALL_UNITS;
// Created units that wait for the next Update, by id, so only one unit can wait under an id.
tsl::robin_map<int32_t, Unit*> UNITS_TO_ADD;
// A set, so that a unit marked by several callers in one step is deleted once.
tsl::robin_set<Unit*> UNITS_TO_REMOVE;
// Filled by AddUnit from the map thing's flag and emptied by Remove. It is keyed by pointer, so an
// entry must not outlive its unit: a new unit at the same address would inherit the answer.
tsl::robin_set<const Unit*> IGNORE_GRID_UNITS;
int32_t UnitManager::sLiveUnitCount = 0;

namespace
{

constexpr const char* kUnitManagerOwner = "Engine.Native/Code/Things/Units/UnitManager";

// Reflects x about the centre of the map's things and keeps y. With a centre x of 1000, a location
// x of 1300 becomes 1000 - (1300 - 1000) = 700. Without a world a default Vector2 serves as the
// centre.
Vector2 MirrorAboutMapCentre(Vector2 location)
{
    const World* world = World::Instance();
    const Vector2 centre = world != nullptr ? world->mMap.mThingsCentre : Vector2();
    return Vector2(centre.x - (location.x - centre.x), location.y);
}

// A copy of the map thing mirrored left to right about the map centre, angles included.
std::unique_ptr<MapThing> MakeFlippedMapThing(const MapThing& mapThing, const UnitData& data)
{
    auto flipped = std::make_unique<MapThing>(mapThing);
    MapThingDef& def = flipped->mDef;
    def.mLocation = MirrorAboutMapCentre(mapThing.mDef.mLocation);
    // Missing thing data or a missing graphic leaves `turns` false, so such a unit takes the
    // single-angle rule.
    const ThingData* thing = data.GetThingData();
    const AnimationData* graphic = thing != nullptr ? GameDataManager::GetAnimationData(thing->mDef.mGraphic) : nullptr;
    // A graphic drawn from several angles (or a model) turns to face the other way; a single-angle
    // one is mirrored instead.
    const bool turns = graphic != nullptr && (graphic->mDef.mNumAngles > 1 || !graphic->mDef.mGrannyAnimation.empty());
    // A map angle of 30 becomes 150 for a graphic that turns and 330 for one that is mirrored.
    // WrapDegrees is needed because the difference can leave the usual range, for instance 180 -
    // 270 = -90.
    def.mAngle = WrapDegrees((turns ? 180.0f : 360.0f) - mapThing.mDef.mAngle);
    def.mSkewAngle = 180.0f - mapThing.mDef.mSkewAngle;
    return flipped;
}

bool HasEntityManager()
{
    VEL_CHECK(ENTITY_MANAGER != nullptr, "ENTITY_MANAGER", kUnitManagerOwner, "No unit manager to create units in");
    return ENTITY_MANAGER != nullptr;
}

// The unit's map thing for its initialisation: while FlipMapThings is on, a mirrored copy the unit
// keeps, so the map's own record (saved by the editor, created from again) is never mirrored. The
// record given decides the angle rule: the unit's own copy of it is made only by Init.
MapThing* MapThingFor(Unit* unit, MapThing* mapThing, const UnitData& data)
{
    if (mapThing == nullptr || !ConfigOptions::FlipMapThings)
        return mapThing;
    // The unit owns the copy, so the pointer returned here stays valid only as long as the unit
    // keeps it.
    unit->mFlippedMapThing = MakeFlippedMapThing(*mapThing, data);
    return unit->mFlippedMapThing.get();
}

// Decides what Update counts against the cap: a unit that stops projectiles, has the debug draw
// flag and has an animation that does not switch its owner's collision off. An animation without
// data still counts; a unit without an animation does not.
bool IsCombatUnit(const Unit* unit)
{
    const ThingData* thing = unit->mData;
    if (thing == nullptr || !thing->mDef.mStopsProjectiles || unit->mUnitData == nullptr ||
        !unit->mUnitData->mDef.mDebugDraw)
        return false;
    const Animation* animation = unit->mAnimation;
    return animation != nullptr && (animation->Data() == nullptr || !animation->Data()->mDef.mOwnerHasNoCollision);
}

// Prefers the name of the unit data, so that all units made from the same data share one tally
// entry.
HashGuid UnitNameOf(const Unit* unit)
{
    return unit->mUnitData != nullptr ? unit->mUnitData->mName : unit->mName;
}

using UnitTally = std::vector<std::pair<HashGuid, int32_t>>;

// A linear search over the names met so far. The entries keep first-met order until SortTally
// runs, which has to happen before front() means the most numerous name.
void CountInTally(UnitTally& tally, HashGuid name)
{
    auto entry = std::find_if(tally.begin(), tally.end(), [name](const auto& counted) { return counted.first == name; });
    if (entry == tally.end())
        tally.emplace_back(name, 1);
    else
        ++entry->second;
}

// Largest count first; equal counts by the name's string id, smallest first.
void SortTally(UnitTally& tally)
{
    std::sort(tally.begin(), tally.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second)
            return a.second > b.second;
        return a.first.GetId() < b.first.GetId();
    });
}

int32_t CombatUnitCap()
{
    // An override of 80 gives a cap of 81, while one of 40 gives 41, which is below 60 and leaves
    // the cap at 60.
    const int32_t raised = ConfigOptions::DebugEnemyCapOverride + 1;
    return raised > UnitManager::kCombatUnitCap ? raised : UnitManager::kCombatUnitCap;
}

void ReportCombatUnitCap()
{
    const int32_t cap = CombatUnitCap();
    // A count equal to the cap is still within it: with a cap of 60 the report starts at 61.
    if (ConfigOptions::EditingMode || COMBAT_UNIT_COUNT <= cap || LiveEditor::sLiveEditing)
        return;
    UnitTally tally;
    for (const Unit* unit : UNITS)
    {
        // The tally does not look at animations as IsCombatUnit does, so its counts can add up to
        // more than COMBAT_UNIT_COUNT.
        if (unit->mData != nullptr && unit->mData->mDef.mStopsProjectiles && unit->mUnitData != nullptr &&
            unit->mUnitData->mDef.mDebugDraw)
            CountInTally(tally, UnitNameOf(unit));
    }
    SortTally(tally);
    const char* worst = tally.empty() ? "" : tally.front().first.c_str();
    const int32_t worstCount = tally.empty() ? 0 : tally.front().second;
    VEL_LOG(kLogError, "Combat Unit Cap Exceeded (%d / %d). Worst Offender: %s (%d)", COMBAT_UNIT_COUNT, cap, worst,
            worstCount);
    VEL_REPORT("false", kUnitManagerOwner, "Combat Unit Cap Exceeded (%d / %d). Worst Offender: %s (%d)",
               COMBAT_UNIT_COUNT, cap, worst, worstCount);
}

// Models the budget sum met that the model table does not hold: each is warned about once.
tsl::robin_set<uint32_t> sMissingBudgetModels;

// Adds the model's counts to the totals; a model missing from the table counts nothing.
void AddModelCounts(HashGuid modelName, uint32_t& triangles, uint32_t& bones)
{
    uint32_t modelTriangles = 0;
    uint32_t modelBones = 0;
    if (!Granny3D::GetModelCounts(modelName, modelTriangles, modelBones))
    {
        // insert() yields true only for a model id not seen before, which limits the warning to
        // one per model although the sum runs each step. The set is emptied with the manager.
        if (sMissingBudgetModels.insert(modelName.GetId()).second)
            VEL_LOG(kLogWarning, "Encounter budget: model %s is not loaded; it counts 0", modelName.c_str());
        return;
    }
    triangles += modelTriangles;
    bones += modelBones;
}

// Whether the unit's 3D model weighs on the encounter: an enemy's visible, colliding model.
bool CountsTowardEncounterBudget(const Unit* unit)
{
    const Animation* animation = unit->mAnimation;
    if (animation == nullptr || animation->Data() == nullptr)
        return false;
    const AnimationDef& def = animation->Data()->mDef;
    // Charmed units are left out here, as are player-controlled and friendly ones below. A unit
    // without unit data skips that second test and can still count.
    if (def.mGrannyAnimation.empty() || def.mOwnerHasNoCollision || unit->mStatus.mCharmed || !unit->HasVisibleColor())
        return false;
    const UnitData* data = unit->mUnitData.get();
    if (data != nullptr && (data->mDef.mPlayerControlled || data->mDef.mFriendlyToPlayer))
        return false;
    return !unit->mGrannyModel.mModelFileName.empty();
}

// The format has to take two integers, a string and an integer, in that order. The unsigned totals
// are cast to int32_t to match its %d fields.
void ReportBudget(const UnitTally& tally, const char* format, uint32_t total, uint32_t budget)
{
    VEL_LOG(kLogInfo, "Encounter Unit Counts:");
    for (const auto& [name, count] : tally)
        VEL_LOG(kLogInfo, "  %s = %d ", name.c_str(), count);
    const char* worst = tally.empty() ? "" : tally.front().first.c_str();
    const int32_t worstCount = tally.empty() ? 0 : tally.front().second;
    VEL_REPORT("false", kUnitManagerOwner, format, static_cast<int32_t>(total), static_cast<int32_t>(budget), worst,
               worstCount);
}

void ReportEncounterBudgets()
{
    const World* world = World::Instance();
    const std::string mapName = world != nullptr ? world->mMap.GetName() : std::string();
    // The match is case-sensitive and anywhere in the name, so a map called "TestArena" is
    // skipped. Without a world the name is empty, matches neither word and the sum goes on.
    if (mapName.find("Hub") != std::string::npos || mapName.find("Test") != std::string::npos)
        return;
    uint32_t triangles = 0;
    uint32_t bones = 0;
    UnitTally tally;
    for (Unit* unit : UNITS)
    {
        if (!CountsTowardEncounterBudget(unit))
            continue;
        AddModelCounts(unit->mGrannyModel.mModelFileName, triangles, bones);
        // The tally counts units, not their weight, so the worst offender in the report is the
        // most numerous name and not necessarily the one with the most bones or triangles.
        CountInTally(tally, UnitNameOf(unit));
        // The type test guards the cast below: only a ModelAnimation has attachments. Their models
        // add to the totals but not to the tally, since they belong to a unit already counted.
        if (unit->mAnimation->GetType() != ModelAnimation::kType)
            continue;
        for (const ModelAnimation::AttachmentAnim& attached :
             static_cast<const ModelAnimation*>(unit->mAnimation)->mAttachmentAnims)
        {
            if (const GrannyModel* child = unit->mGrannyModel.GetChildModel(attached.mChildModelName))
                AddModelCounts(child->mModelFileName, triangles, bones);
        }
    }
    if (bones <= UnitManager::kEncounterBoneBudget && triangles <= UnitManager::kEncounterTriangleBudget)
        return;
    SortTally(tally);
    // The two limits are tested separately, so an encounter above both is reported twice, each
    // time with the whole tally.
    if (bones > UnitManager::kEncounterBoneBudget)
        ReportBudget(tally, "Encounter Bone Budget Exceeded (%d / %d). Worst Offender: %s (%d)", bones,
                     UnitManager::kEncounterBoneBudget);
    if (triangles > UnitManager::kEncounterTriangleBudget)
        ReportBudget(tally, "Encounter Triangle Budget Exceeded (%d / %d). Worst Offender: %s (%d)", triangles,
                     UnitManager::kEncounterTriangleBudget);
}

void ActivatePendingUnits()
{
    // Units activated in the same pass enter UNITS in the map's iteration order, which need not be
    // the order they were created in.
    for (const auto& [id, unit] : UNITS_TO_ADD)
    {
        UNITS.push_back(unit);
        // A unit that arrives under an id still in use takes the entry over. This is why removal
        // goes through EraseIfNamed and not a plain erase by id.
        ALL_UNITS[unit->mId] = unit;
    }
    UNITS_TO_ADD.clear();
}

// Erases the id's entry only while it still names this unit: a later unit of the same id keeps its.
void EraseIfNamed(tsl::robin_map<int32_t, Unit*>& units, int32_t id, const Unit* unit)
{
    const auto entry = units.find(id);
    if (entry != units.end() && entry->second == unit)
        units.erase(entry);
}

// The frame step of one range of units, on a worker.
struct UnitAnimationRangeBody
{
    // Held by value, so every range works from its own copy of the step time.
    float mDt;
    void operator()(Span<Unit*> units) const { UnitManager::UpdateAnimationRange(units.Data(), units.Size(), mDt); }
};

}  // namespace

UnitManager::UnitManager(EntityManager& entityManager)
{
    VEL_CHECK(ENTITY_MANAGER == nullptr, "!ENTITY_MANAGER", kUnitManagerOwner, "UnitManager already initialized");
    ENTITY_MANAGER = &entityManager;
    mName = "UnitManager";
    COMBAT_UNIT_COUNT = 0;
}

UnitManager::~UnitManager()
{
    // Has to come first: Remove destroys each unit's entity through ENTITY_MANAGER, which is still
    // set at this point.
    Clear();
    // Swapping with an empty temporary also releases the storage, which clear() on a vector would
    // keep.
    std::vector<Unit*>().swap(UNITS);
    tsl::robin_map<int32_t, Unit*>().swap(ALL_UNITS);
    tsl::robin_map<int32_t, Unit*>().swap(UNITS_TO_ADD);
    tsl::robin_set<Unit*>().swap(UNITS_TO_REMOVE);
    tsl::robin_set<const Unit*>().swap(IGNORE_GRID_UNITS);
    tsl::robin_set<uint32_t>().swap(sMissingBudgetModels);
    // The next world makes a manager of its own over its own entity manager.
    ENTITY_MANAGER = nullptr;
}

void UnitManager::Update(float dt)
{
    // Removal runs before activation, so a unit that was marked while it was pending is deleted
    // without ever becoming active.
    RemovePendingUnits();
    ActivatePendingUnits();
    COMBAT_UNIT_COUNT = 0;
    // All animations advance before the first Tick, so each unit's Tick works with animation state
    // of this step.
    UpdateAnimations(dt);
    // The size is taken once. It stays valid because units created during a Tick go to
    // UNITS_TO_ADD and finished ones are only marked.
    const size_t count = UNITS.size();
    for (size_t i = 0; i < count; ++i)
    {
        Unit* unit = UNITS[i];
        // A true result means the unit has ended. It is then left out of the combat count, though
        // it stays in UNITS until the pass below.
        if (unit->Tick(dt))
            MarkForRemoval(unit);
        else if (IsCombatUnit(unit))
            ++COMBAT_UNIT_COUNT;
    }
    RemovePendingUnits();
    sLiveUnitCount = static_cast<int32_t>(UNITS.size());
    FootstepFxSystem::Update();
    ReportCombatUnitCap();
    ReportEncounterBudgets();
}

// Feeds active and pending units through the normal removal pass, so that each also leaves the
// grids, the entity map and the entity manager. The set merges units that were already marked.
void UnitManager::Clear()
{
    for (Unit* unit : UNITS)
        UNITS_TO_REMOVE.insert(unit);
    for (const auto& [id, unit] : UNITS_TO_ADD)
        UNITS_TO_REMOVE.insert(unit);
    // Emptied before the pass because Remove checks that its unit is no longer pending.
    UNITS_TO_ADD.clear();
    RemovePendingUnits();
    UNITS.clear();
    ALL_UNITS.clear();
}

void UnitManager::GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists)
{
}

Unit* UnitManager::CreateEnemyUnit(UnitData* data, Vector2 location, MapThing* mapThing,
                                   const std::vector<HashGuid>& groupNames, HashGuid groupName,
                                   bool needsLuaInitialization, Unit* spawner)
{
    if (data == nullptr || !HasEntityManager())
        return nullptr;
    Unit* unit = VEL_NEW(Unit);
    if (unit == nullptr)
        return nullptr;
    MapThing* placement = MapThingFor(unit, mapThing, *data);
    // Only a mirrored copy overrides the location passed in. A unit without a map thing keeps the
    // caller's location even while FlipMapThings is on.
    if (placement != mapThing)
        location = placement->mDef.mLocation;
    const Entity entity = ENTITY_MANAGER->CreateEntity();
    unit->Init(entity, data, placement, location);
    // Groups and allegiance are set before AddUnit, because AddUnit ends in the spawn trigger and
    // scripts run there should find them in place.
    if (World* world = World::Instance())
    {
        if (!groupName.empty())
            world->AddToGroup(unit->mId, groupName, unit, true);
        for (HashGuid name : groupNames)
            world->AddToGroup(unit->mId, name, unit, false);
    }
    unit->InheritAllegiance(spawner);
    AddUnit(unit, needsLuaInitialization);
    return unit;
}

Unit* UnitManager::CreateEnemyUnitByName(HashGuid unitName, Vector2 location, const std::vector<HashGuid>& groupNames,
                                         HashGuid groupName, bool needsLuaInitialization, Unit* spawner)
{
    UnitData* unitData = GameDataManager::GetUnitData(unitName);
    if (unitData == nullptr)
    {
        VEL_REPORT("unitData", kUnitManagerOwner, "UnitData not exist: %s", unitName.c_str());
        return nullptr;
    }
    // Passes no map thing, so the location is used as given and never mirrored.
    return CreateEnemyUnit(unitData, location, nullptr, groupNames, groupName, needsLuaInitialization, spawner);
}

// Differs from CreateEnemyUnit in its mirroring: the location alone is reflected, and the map
// thing is handed on unchanged, with no copy kept by the unit.
Unit* UnitManager::CreatePlayerUnit(UnitData* data, Vector2 location, MapThing* mapThing, bool needsLuaInitialization)
{
    if (data == nullptr || !HasEntityManager())
        return nullptr;
    if (ConfigOptions::FlipMapThings)
    {
        VEL_CHECK(mapThing != nullptr, "mapThing", kUnitManagerOwner, "A player unit needs its map thing");
        if (mapThing != nullptr)
            location = MirrorAboutMapCentre(mapThing->mDef.mLocation);
    }
    const Entity entity = ENTITY_MANAGER->CreateEntity();
    Unit* unit = nullptr;
    if (data->mDef.mPlayerControlled)
    {
        // PlayerUnit gets the entity, data and placement through its constructor, whereas a plain
        // Unit is built empty and needs the separate Init call.
        unit = VEL_NEW(PlayerUnit, entity, data, mapThing, location);
    }
    else
    {
        unit = VEL_NEW(Unit);
        if (unit != nullptr)
            unit->Init(entity, data, mapThing, location);
    }
    if (unit == nullptr)
    {
        // The entity was created before the allocation, so it has to be given back when no unit
        // exists to own it.
        ENTITY_MANAGER->DestroyEntity(entity);
        return nullptr;
    }
    AddUnit(unit, needsLuaInitialization);
    return unit;
}

void UnitManager::AddUnit(Unit* unit, bool needsLuaInitialization)
{
    if (unit == nullptr)
        return;
    ThingEntityMap::Add(unit);
    // operator[] creates a null entry for a new id, which is how a free id is told from a taken
    // one. The reference is written before the calls further down, since another insertion into
    // the map could move its entries.
    Unit*& pending = UNITS_TO_ADD[unit->mId];
    if (pending != nullptr && pending != unit)
    {
        // Both cannot wait under one id: the earlier one goes at the next removal pass rather than
        // being lost to the map and never freed.
        VEL_REPORT("false", kUnitManagerOwner, "Unit id %d is already pending; the earlier unit is removed", unit->mId);
        UNITS_TO_REMOVE.insert(pending);
    }
    pending = unit;
    // Recorded before RegisterInWorld, so that IgnoresGrid already gives the right answer while
    // the unit registers.
    if (unit->mMapThing != nullptr && unit->mMapThing->mDef.mIgnoreGridManager)
        IGNORE_GRID_UNITS.insert(unit);
    unit->RegisterInWorld();
    if (World* world = World::Instance())
        world->ActivateThing(unit);
    // Comes last, when the unit is in the pending map and active in the world: a script that looks
    // the unit up by id through GetUnit finds it.
    ScriptManager::OnSpawn(unit, needsLuaInitialization);
}

Unit* UnitManager::GetUnit(int32_t id)
{
    if (id == -1)
        return nullptr;
    // The active map is asked first, so if an active and a pending unit share an id, the active
    // one is returned.
    if (const auto active = ALL_UNITS.find(id); active != ALL_UNITS.end())
        return active->second;
    if (const auto pending = UNITS_TO_ADD.find(id); pending != UNITS_TO_ADD.end())
        return pending->second;
    return nullptr;
}

void UnitManager::MarkForRemoval(Unit* unit)
{
    if (unit != nullptr)
        UNITS_TO_REMOVE.insert(unit);
}

void UnitManager::RemovePendingUnits()
{
    // Removing a unit may mark others (its death reaches scripts and components): the set is not
    // walked while it can grow, and those wait for the next pass, but a unit this pass already
    // deleted must not stay marked.
    tsl::robin_set<Unit*> marked;
    // For example, if removing A marks B and marks A again, A is erased from the set by the second
    // loop and B stays for the next pass.
    marked.swap(UNITS_TO_REMOVE);
    for (Unit* unit : marked)
        Remove(unit);
    // The units are already deleted here; their pointers serve only as keys and must not be
    // dereferenced.
    for (Unit* unit : marked)
        UNITS_TO_REMOVE.erase(unit);
}

// Deletes at once, so no caller may be walking UNITS or use the pointer afterwards. It does not
// take the unit out of UNITS_TO_REMOVE: RemovePendingUnits does that for the units it passes in.
void UnitManager::Remove(Unit* unit)
{
    VEL_CHECK(std::find_if(UNITS_TO_ADD.begin(), UNITS_TO_ADD.end(),
                           [unit](const auto& kvp) { return kvp.second == unit; }) == UNITS_TO_ADD.end(),
              "eastl::find_if(UNITS_TO_ADD.begin(), UNITS_TO_ADD.end(), [unit](auto& kvp) {return kvp.second == "
              "unit; }) == UNITS_TO_ADD.end()",
              kUnitManagerOwner);
    VEL_CHECK(ALL_UNITS.size() == UNITS.size(), "ALL_UNITS.size() == UNITS.size()", kUnitManagerOwner,
              "UNITS and ALL_UNITS out of sync");
    // The entity and id are copied because both are used after the unit has left the lists, and
    // the entity even after the unit is deleted.
    const Entity entity = unit->mEntity;
    const int32_t id = unit->mId;
    // Names the unit in the report of a script reference it releases after the script state went.
    const LuaReferenceOwnerScope owner(unit->GetName().c_str());
    // Closes the gap and keeps the others in order, so the update order does not change. It scans
    // the whole vector, so the cost of each removal grows with the number of units.
    std::erase(UNITS, unit);
    EraseIfNamed(ALL_UNITS, id, unit);
    EraseIfNamed(UNITS_TO_ADD, id, unit);
    // The entity map and both grids drop the unit while the object still exists, so that none of
    // them is left with a reference to freed memory.
    ThingEntityMap::Remove(entity.ToWord());
    GridManager::Remove(static_cast<uint32_t>(id), GridIdKind::Unit);
    DrawGridManager::Remove(ThingHandle(unit, entity));
    unit->Dispose();
    // Follows Dispose, so IgnoresGrid still answers correctly for the unit while it is being
    // disposed.
    IGNORE_GRID_UNITS.erase(unit);
    VEL_DELETE(unit);
    // The entity goes last, after Dispose and the destructor, which may still need it. A unit with
    // a null entity has nothing to destroy.
    if (ENTITY_MANAGER != nullptr && !entity.IsNull())
        ENTITY_MANAGER->DestroyEntity(entity);
}

// Runs on several threads at once over separate ranges, so a unit's frame step must not change
// UNITS or state shared with other units. With dt 0.02 and a multiplier of 0.5 a unit advances by
// 0.01.
void UnitManager::UpdateAnimationRange(Unit** units, uint64_t count, float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "Update Unit Anims", __FILE__, __LINE__);
    for (uint64_t i = 0; i < count; ++i)
        units[i]->UpdateAnimationFrame(dt * units[i]->mElapsedTimeMultiplier);
}

void UnitManager::UpdateAnimations(float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::UnitManager::UpdateAnimations", __FILE__, __LINE__);
    const uint32_t count = static_cast<uint32_t>(UNITS.size());
    if (count == 0)
        return;
    const uint32_t workers = JobSystem::GetWorkerCount();
    VEL_CHECK(workers > 0, "workerCount > 0", kUnitManagerOwner);
    if (workers == 0)
    {
        // No job system to spread over: the main thread runs the frame step itself.
        UpdateAnimationRange(UNITS.data(), count, dt);
    }
    else
    {
        // Equals count / workers rounded down, plus one, so it is never zero. With 100 units and 8
        // workers it is 108 / 8 = 13, and 8 batches of that size cover all units; 3 units give 11
        // / 8 = 1.
        const uint64_t batch = (count + workers) / workers;
        Job* root = JobSystem::ParallelForSpan(Span<Unit*>(UNITS.data(), count), UnitAnimationRangeBody{dt}, batch,
                                               "Unit Anim Update");
        JobSystem::Run(root);
        // The wait is required: the jobs read the storage of UNITS through the span, and the loop
        // below needs every unit's frame finished.
        JobSystem::Wait(root);
    }
    ProfileZone postZone;
    ProfileZone::Begin(postZone, "Post Update Unit Anims", __FILE__, __LINE__);
    // Runs on the calling thread in update order, with the same scaled time as the frame step, so
    // the choice of animations does not depend on how the jobs were split.
    for (Unit* unit : UNITS)
        unit->UpdateAnimationState(dt * unit->mElapsedTimeMultiplier);
}

void UnitManager::RefreshDrawGrid()
{
    for (Unit* unit : UNITS)
    {
        // The old entry is taken out before the unit files itself again, so it is not left under
        // its previous place.
        DrawGridManager::Remove(ThingHandle(unit, unit->mEntity));
        unit->UpdateDrawGrid();
    }
}

void UnitManager::HotLoad(const char* path)
{
    // Pending units are not reached, because only UNITS is walked.
    for (Unit* unit : UNITS)
        unit->HotLoad(path);
}

namespace
{
// The shared filter of the two queries below. A null spawner accepts units from any source;
// otherwise the unit's recorded spawner id must match.
bool IsNamedLiveSpawn(const Unit* unit, HashGuid unitName, const Thing* spawner)
{
    return !unit->mDead && UnitNameOf(unit) == unitName && (spawner == nullptr || unit->mSpawnedBy == spawner->mId);
}
}  // namespace

uint32_t UnitManager::CountUnitsByName(HashGuid unitName, const Thing* spawner, bool onScreenOnly)
{
    uint32_t count = 0;
    for (Unit* unit : UNITS)
    {
        // The screen test comes last, so it is made only for units that already match.
        if (IsNamedLiveSpawn(unit, unitName, spawner) && (!onScreenOnly || unit->IsOnScreen()))
            ++count;
    }
    return count;
}

Unit* UnitManager::GetOldestUnitByName(HashGuid unitName, const Thing* spawner)
{
    Unit* oldest = nullptr;
    for (Unit* unit : UNITS)
    {
        // The strict comparison keeps the earlier unit: with spawn times 5, 3 and 3 the second
        // unit is returned.
        if (IsNamedLiveSpawn(unit, unitName, spawner) && (oldest == nullptr || unit->mSpawnTime < oldest->mSpawnTime))
            oldest = unit;
    }
    return oldest;
}

bool UnitManager::IgnoresGrid(const Unit* unit)
{
    // Looks up the pointer value alone and does not read the unit, so a null or unregistered
    // pointer simply gives false.
    return IGNORE_GRID_UNITS.count(unit) != 0;
}

}  // namespace vel
