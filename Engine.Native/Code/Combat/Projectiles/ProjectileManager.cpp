/*
 * Carries projectiles from pooled allocation to release and keeps the static lists through which
 * they are found. CreateProjectile takes an object from the pool of its type, FireProjectile gives
 * it an entity, launches it and parks it in the pending map, and the next Update merges the
 * pending ones into the active list before ticking them. A projectile whose Tick returns true goes
 * through FinishProjectile, which takes it out of the side lists and the id map before its pool
 * gets it back. The lists hold raw pointers into the pools, so a pointer must leave them before
 * its object is reused.
 */
#include "Code/Combat/Projectiles/ProjectileManager.h"

#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/IsometricLength.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/BodyTransition.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vel
{

// Not owned: the constructor sets it and the destructor clears it. While it is null,
// FireProjectile gets no entity and refuses the shot.
EntityManager* ProjectileManager::sEntityManagerPtr = nullptr;
std::vector<Projectile*> ProjectileManager::sActiveProjectiles;
// Shots wait here, keyed by id, until the next MergePending. A shot fired while Update walks the
// active list therefore cannot grow that list under the loop.
ProjectileManager::ProjectileMap ProjectileManager::sPendingProjectiles;
ProjectileManager::ProjectileMap ProjectileManager::sProjectilesById;
// This list and the two after it are subsets of the active list. Membership is decided once, in
// MergePending, so a later change to a projectile's data does not move it in or out.
std::vector<Projectile*> ProjectileManager::sReflectableProjectiles;
std::vector<Projectile*> ProjectileManager::sCollisionLayerProjectiles;
std::vector<Projectile*> ProjectileManager::sZoneProjectiles;
// Raised when a projectile that fades with the count is fired or finished. Update then rebalances
// once for the whole step, however many came or went.
bool ProjectileManager::sOpacityDirty = false;

Pool<Projectile, 217, ProjectileManager::kWarningPercent> ProjectileManager::sProjectilePool;
Pool<HomingProjectile, 108, ProjectileManager::kWarningPercent> ProjectileManager::sHomingProjectilePool;
Pool<BeamProjectile, 81, ProjectileManager::kWarningPercent> ProjectileManager::sBeamProjectilePool;
Pool<LobProjectile, 81, ProjectileManager::kWarningPercent> ProjectileManager::sLobProjectilePool;
Pool<ArcProjectile, 81, ProjectileManager::kWarningPercent> ProjectileManager::sArcProjectilePool;
Pool<InstantProjectile, 108, ProjectileManager::kWarningPercent> ProjectileManager::sInstantProjectilePool;

namespace
{
constexpr const char* kProjectileManagerOwner = "Engine.Native/Code/Combat/Projectiles/ProjectileManager";

template <typename PoolType>
void ReportAndCleanPool(PoolType& pool)
{
    // Printed before the clean-up, so that the figures describe the pool as it was used.
    pool.PrintStats();
    pool.CleanUp();
}

// Either field being non-zero is enough, negative values included; zero in both means that the
// projectile leaves others inside it alone.
bool IsZoneProjectile(const Projectile& projectile)
{
    const ProjectileData::Def& def = projectile.mProjectileData.mDef;
    return def.mIncreaseAdjustRateOfFriendlyProjectilesInside != 0.0f ||
           def.mSpeedMultiplierOfEnemyProjectilesInside != 0.0f;
}

// A zero or negative multiplier opts out. Those that remain are positive, which keeps the divisor
// in RebalanceOpacity at 1 or more.
bool FadesWithCount(const Projectile& projectile)
{
    return projectile.mProjectileData.mDef.mProjectileNumOpacityMultiplier > 0.0f;
}

// Removes one entry and keeps the order of the rest. A pointer that is not in the list is no
// error, so FinishProjectile can call this for each side list without knowing which ones hold the
// projectile.
void EraseFirst(std::vector<Projectile*>& list, Projectile* projectile)
{
    if (auto it = std::find(list.begin(), list.end(), projectile); it != list.end())
        list.erase(it);
}

// An attached projectile runs on its owner's clock; a loose one on the owner's own pace without
// what its effects do to it.
float OwnerTimeMultiplier(const Thing& owner, const ProjectileData::Def& def)
{
    const Unit* unit = owner.cast<Unit>();
    // An owner that is not a unit has no status to ask, so its current multiplier serves even for
    // a loose projectile.
    if (def.mAttachToOwner || unit == nullptr)
        return owner.mElapsedTimeMultiplier;
    return unit->mStatus.GetBaseElapsedTimeMultiplier();
}

// A missing owner, or one that is not a unit, is not on the player's side, so ReportBudgets counts
// its projectiles with the encounter.
bool IsPlayerSide(const Thing* owner)
{
    const Unit* unit = owner != nullptr ? owner->cast<Unit>() : nullptr;
    return unit != nullptr && (unit->mUnitData->mDef.mPlayerControlled || unit->mUnitData->mDef.mFriendlyToPlayer);
}

// Every active projectile by name, most numerous first, ties by the smaller name id.
std::vector<std::pair<HashGuid, int32_t>> CountByName()
{
    tsl::robin_map<uint32_t, std::pair<HashGuid, int32_t>> counts;
    for (const Projectile* projectile : ProjectileManager::sActiveProjectiles)
    {
        const HashGuid name = projectile->GetName();
        // A name met for the first time gets a zeroed entry, so the count starts from 0 before the
        // increment.
        auto& entry = counts[name.GetId()];
        entry.first = name;
        ++entry.second;
    }
    std::vector<std::pair<HashGuid, int32_t>> sorted;
    sorted.reserve(counts.size());
    for (const auto& [id, entry] : counts)
        sorted.push_back(entry);
    // The map has no useful order. Breaking ties by id makes the list repeatable: counts of 5, 9
    // and 9 for ids 2, 7 and 4 come out as ids 4, 7, 2.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first.GetId() < b.first.GetId();
    });
    return sorted;
}

void ReportBudget(const char* title, const char* message, int32_t budget)
{
    const std::vector<std::pair<HashGuid, int32_t>> counts = CountByName();
    VEL_LOG(kLogInfo, "%s", title);
    for (const auto& [name, count] : counts)
        VEL_LOG(kLogInfo, "  %s = %d ", name.c_str(), count);
    // ReportBudget relies on the sorting of CountByName: the front entry is the most numerous
    // name. With no active projectile there is no front entry, so an empty name and 0 are used.
    const char* worst = counts.empty() ? "" : counts.front().first.c_str();
    const int32_t worstCount = counts.empty() ? 0 : counts.front().second;
    VEL_CHECK(false, "false", kProjectileManagerOwner, message,
              static_cast<int32_t>(ProjectileManager::sActiveProjectiles.size()), budget, worst, worstCount);
}

// The null test matters: without it, a null weapon would match the projectiles that have no
// weapon.
bool FiredBy(const Projectile& projectile, const Weapon* weapon)
{
    return weapon != nullptr && projectile.mWeapon == weapon;
}
}  // namespace

// The lists and pools are static and shared by all instances, hence the check that no other
// manager is alive. The reserves spare the containers regrowth during the first steps.
ProjectileManager::ProjectileManager(EntityManager& entityManager)
{
    VEL_CHECK(sEntityManagerPtr == nullptr, "sEntityManagerPtr == nullptr && \"ProjectileManager already initialized\"",
              kProjectileManagerOwner, "ProjectileManager already initialized");
    sEntityManagerPtr = &entityManager;
    sActiveProjectiles.reserve(kActiveReserve);
    sPendingProjectiles.reserve(kRoleReserve);
    sReflectableProjectiles.reserve(kRoleReserve);
    sCollisionLayerProjectiles.reserve(kRoleReserve);
    mName = "ProjectileManager";
}

// Drops the entity manager alone. Projectiles, lists and pools stay as they are until Clear or
// CleanUpProjectilePools deals with them.
ProjectileManager::~ProjectileManager()
{
    sEntityManagerPtr = nullptr;
}

void InitProjectilePools()
{
    ProjectileManager::sProjectilePool.Init();
    ProjectileManager::sHomingProjectilePool.Init();
    ProjectileManager::sBeamProjectilePool.Init();
    ProjectileManager::sLobProjectilePool.Init();
    ProjectileManager::sArcProjectilePool.Init();
    ProjectileManager::sInstantProjectilePool.Init();
}

void ProjectileManager::CleanUpProjectilePools()
{
    ReportAndCleanPool(sProjectilePool);
    ReportAndCleanPool(sHomingProjectilePool);
    ReportAndCleanPool(sBeamProjectilePool);
    ReportAndCleanPool(sLobProjectilePool);
    ReportAndCleanPool(sArcProjectilePool);
    ReportAndCleanPool(sInstantProjectilePool);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The pointers are already stale here, since the pools went first, so the lists are emptied
    // without being read.
    std::vector<Projectile*>().swap(sActiveProjectiles);
    std::vector<Projectile*>().swap(sReflectableProjectiles);
    std::vector<Projectile*>().swap(sCollisionLayerProjectiles);
    std::vector<Projectile*>().swap(sZoneProjectiles);
    sPendingProjectiles.clear();
    sProjectilesById.clear();
    sOpacityDirty = false;
}

// The returned object has its data but no entity and is in no list yet; FireProjectile does that
// part. A pool that yields null is passed on as null, which FireProjectile answers with false.
Projectile* ProjectileManager::CreateProjectile(const ProjectileData& data)
{
    Projectile* projectile = nullptr;
    switch (data.mDef.mType)
    {
    case ProjectileType::HOMING: projectile = sHomingProjectilePool.Allocate(); break;
    case ProjectileType::BEAM: projectile = sBeamProjectilePool.Allocate(); break;
    case ProjectileType::LOB: projectile = sLobProjectilePool.Allocate(); break;
    case ProjectileType::ARC: projectile = sArcProjectilePool.Allocate(); break;
    case ProjectileType::INSTANT: projectile = sInstantProjectilePool.Allocate(); break;
    // Any type without a case of its own flies as a plain Projectile.
    default: projectile = sProjectilePool.Allocate(); break;
    }
    if (projectile != nullptr)
        projectile->mProjectileData.Copy(data);
    return projectile;
}

// The entity comes as its own argument because the object may not be read once its pool has it
// back. The plain pool is the last branch, for objects that are none of the derived kinds.
void ProjectileManager::FreeProjectile(Entity entity, Projectile* projectile)
{
    if (projectile == nullptr)
        return;
    // The object's own kind names its pool: scripts may have changed the data copy's Type.
    if (HomingProjectile* homing = projectile->cast<HomingProjectile>())
        sHomingProjectilePool.Free(homing);
    else if (BeamProjectile* beam = projectile->cast<BeamProjectile>())
        sBeamProjectilePool.Free(beam);
    else if (LobProjectile* lob = projectile->cast<LobProjectile>())
        sLobProjectilePool.Free(lob);
    else if (ArcProjectile* arc = projectile->cast<ArcProjectile>())
        sArcProjectilePool.Free(arc);
    else if (InstantProjectile* instant = projectile->cast<InstantProjectile>())
        sInstantProjectilePool.Free(instant);
    else
        sProjectilePool.Free(projectile);
    // A refused shot arrives with a null entity and has nothing to destroy.
    if (sEntityManagerPtr != nullptr && !entity.IsNull())
        sEntityManagerPtr->DestroyEntity(entity);
}

// Takes over the projectile. On false it was null or has already gone back to its pool, so the
// caller must not touch it again. On true it is pending: GetProjectile finds it at once, but it is
// neither ticked nor drawn until the next Update merges it.
bool ProjectileManager::FireProjectile(Projectile* projectile, Weapon* weapon, Vector2 location,
                                       const FireRequest& request, int32_t fireIndex, int32_t volley, Thing* spawner)
{
    if (projectile == nullptr)
        return false;
    const ProjectileData::Def& def = projectile->mProjectileData.mDef;
    HashGuid groupName;
    // The group is created before the launch, which receives its name. Without a world the name is
    // still handed on, but no group is made.
    if (!def.mGroupName.empty())
    {
        if (World* world = World::Instance(); world != nullptr && world->GetGroupManager() != nullptr)
            world->GetGroupManager()->GetOrCreateGroup(def.mGroupName);
        groupName = def.mGroupName;
    }
    const Entity entity = sEntityManagerPtr != nullptr ? sEntityManagerPtr->CreateEntity() : Entity::Null();
    if (entity.IsNull())
    {
        // A projectile without an entity cannot be updated, drawn or freed cleanly: refuse the shot.
        VEL_CHECK(false, "!entity.IsNull()", kProjectileManagerOwner, "EntityManager returned null entity");
        FreeProjectile(entity, projectile);
        return false;
    }
    // The arc sweeps from its own start whatever place in the fire it had.
    const int32_t index = def.mType == ProjectileType::ARC ? 0 : fireIndex;
    // The kinds differ in what their Launch takes: an instant projectile also gets the spawner,
    // and a beam gets no volley. The cast has to find the object's own class for the right one to
    // run.
    if (InstantProjectile* instant = projectile->cast<InstantProjectile>())
        instant->Launch(entity, weapon, location, request, groupName, spawner, index, volley);
    else if (BeamProjectile* beam = projectile->cast<BeamProjectile>())
        beam->Launch(entity, weapon, location, request, groupName, index);
    else
        projectile->Launch(entity, weapon, location, request, groupName, index, volley);
    if (HomingProjectile* homing = projectile->cast<HomingProjectile>())
    {
        // Set after the launch, so the request has the last word. -1 stands for no target, and a
        // dead target counts as none.
        homing->mTargetId = -1;
        if (Thing* target = request.Target.Get(); target != nullptr && !target->mDead)
            homing->mTargetId = target->mId;
    }
    AddPendingProjectile(projectile);
    if (Thing* owner = projectile->Owner())
    {
        if (def.mInheritOwnerElapsedTimeMultiplier)
        {
            // Records the owner's pace at the moment of firing. Update asks the owner again on
            // each step, so a later change still reaches the projectile.
            projectile->mInheritedElapsedTimeMultiplier = OwnerTimeMultiplier(*owner, def);
            if (projectile->mAnimation != nullptr && projectile->mElapsedTimeMultiplier != 1.0f)
                projectile->mAnimation->AttachTimeModifier(projectile);
        }
        // The owner's groups win; the spawner's are used just when there is no owner.
        projectile->AddToGroups(owner->mGroupNames);
    }
    else if (spawner != nullptr)
    {
        projectile->AddToGroups(spawner->mGroupNames);
    }
    if (FadesWithCount(*projectile))
        sOpacityDirty = true;
    // Called last, so a script sees a launched projectile with its groups set and can already find
    // it by id among the pending ones.
    ScriptManager::OnProjectileCreation(projectile);
    return true;
}

void ProjectileManager::AddPendingProjectile(Projectile* projectile)
{
    if (projectile == nullptr)
        return;
    VEL_CHECK(!projectile->mEntity.IsNull(), "!projectile->mEntity.IsNull()", kProjectileManagerOwner,
              "Projectile has null entity assigned");
    // The id is cast to unsigned here and in GetProjectile alike, so both sides agree on the key.
    // Ids must be unique, for a second projectile with the same id would replace the first.
    sPendingProjectiles[static_cast<uint32_t>(projectile->mId)] = projectile;
}

// Runs at the start of Update, before the active list is walked. The projectile enters
// ThingEntityMap here and not when fired, which is why Clear removes just the active ones from
// that map.
void ProjectileManager::MergePending()
{
    for (const auto& [id, projectile] : sPendingProjectiles)
    {
        ThingEntityMap::Add(projectile);
        sActiveProjectiles.push_back(projectile);
        sProjectilesById[id] = projectile;
        if (projectile->CanBeReflected())
            sReflectableProjectiles.push_back(projectile);
        if (IsZoneProjectile(*projectile))
            sZoneProjectiles.push_back(projectile);
        if (!projectile->mProjectileData.mDef.mCollisionLayer.empty())
            sCollisionLayerProjectiles.push_back(projectile);
    }
    sPendingProjectiles.clear();
}

// Leaves out projectiles that are paused, and those with a move interval that have no extra
// height. With an interval of 0.5, one at height 0 is skipped and one at height 10 is counted;
// with an interval of 0, both are.
void ProjectileManager::ReportBudgets()
{
    int32_t encounter = 0;
    int32_t player = 0;
    for (const Projectile* projectile : sActiveProjectiles)
    {
        const bool counted = projectile->mPauseTimeRemaining <= 0.0f &&
                             (projectile->GetExtraHeight() > 0.0f || projectile->mProjectileData.mDef.mMoveInterval <= 0.0f);
        if (!counted)
            continue;
        if (IsPlayerSide(projectile->Owner()))
            ++player;
        else
            ++encounter;
    }
    // Reaching the budget exactly is allowed; the report starts one above it. The counts are taken
    // anew on each Update.
    if (encounter > kEncounterBudget)
        ReportBudget("Encounter Projectile Counts:",
                     "Encounter Active Projectile Budget Exceeded (%d / %d). Worst Offender: %s, (%d). ",
                     kEncounterBudget);
    if (player > kPlayerBudget)
        ReportBudget("Player Projectile Counts:",
                     "Player Active Projectile Budget Exceeded (%d / %d). Worst Offender: %s, (%d). ", kPlayerBudget);
}

// Does not touch the active list, because Update is walking it and drops the pointer itself. The
// entity is read first, as the object is no longer ours to read after FreeProjectile.
void ProjectileManager::FinishProjectile(Projectile* projectile)
{
    if (FadesWithCount(*projectile))
        sOpacityDirty = true;
    const Entity entity = projectile->mEntity;
    ThingEntityMap::Remove(entity.ToWord());
    // The qualified call runs Thing's own Dispose and bypasses any override.
    projectile->Thing::Dispose();
    EraseFirst(sReflectableProjectiles, projectile);
    EraseFirst(sCollisionLayerProjectiles, projectile);
    EraseFirst(sZoneProjectiles, projectile);
    // The entry goes only if it still points to this projectile, so another one filed under the
    // same id keeps its place.
    if (auto it = sProjectilesById.find(static_cast<uint32_t>(projectile->mId));
        it != sProjectilesById.end() && it->second == projectile)
        sProjectilesById.erase(it);
    FreeProjectile(entity, projectile);
}

void ProjectileManager::Update(float dt)
{
    MergePending();
    ReportBudgets();
    // Survivors are moved down over the gaps while the list is walked. With A, B, C, D and B
    // finishing, C goes to slot 1 and D to slot 2, kept ends at 3 and the resize cuts the old last
    // slot. The order is preserved.
    size_t kept = 0;
    for (size_t m = 0; m < sActiveProjectiles.size(); ++m)
    {
        Projectile* projectile = sActiveProjectiles[m];
        float timeFactor = projectile->mElapsedTimeMultiplier;
        if (projectile->mProjectileData.mDef.mInheritOwnerElapsedTimeMultiplier)
        {
            // Once the owner is gone, the projectile falls back on its own multiplier.
            if (const Thing* owner = projectile->Owner())
                timeFactor = OwnerTimeMultiplier(*owner, projectile->mProjectileData.mDef);
        }
        // The fraction says how much of the time change gets through. With a factor of 0.2 and a
        // fraction of 0.5 the scale is 1 + 0.5 * -0.8 = 0.6; a fraction of 0 leaves dt unchanged.
        const float scale = 1.0f + projectile->GetTimeModifierFraction() * (timeFactor - 1.0f);
        if (projectile->Tick(dt * scale))
            FinishProjectile(projectile);
        else
            sActiveProjectiles[kept++] = projectile;
    }
    // The resize has to come before the rebalance, which reads every entry left in the list and
    // counts it.
    sActiveProjectiles.resize(kept);
    if (sOpacityDirty)
        RebalanceOpacity();
}

void ProjectileManager::RebalanceOpacity()
{
    sOpacityDirty = false;
    std::vector<Projectile*> faders;
    for (Projectile* projectile : sActiveProjectiles)
    {
        if (FadesWithCount(*projectile))
            faders.push_back(projectile);
    }
    // Projectiles fired during this step's ticks are still pending, yet they share the screen with
    // the rest and have to be counted.
    for (const auto& [id, projectile] : sPendingProjectiles)
    {
        if (FadesWithCount(*projectile))
            faders.push_back(projectile);
    }
    // With no faders this is -1, but then the loop below does not run.
    const float others = static_cast<float>(faders.size()) - 1.0f;
    for (Projectile* projectile : faders)
    {
        // A projectile without a body cannot fade, though it still counts among the others.
        if (projectile->mBody == nullptr)
            continue;
        BodyTransitionParams params;
        // Each fader dims by its own multiplier. With five faders and a multiplier of 0.25, the
        // target is 1 / (1 + 4 * 0.25) = 0.5; a lone fader has no others and gets 1.
        params.mTarget = 1.0f / (1.0f + others * projectile->mProjectileData.mDef.mProjectileNumOpacityMultiplier);
        params.mStart = 1.0f;
        params.mDuration = kOpacityTransitionSeconds;
        params.mSmoothStep = true;
        projectile->mBody->StartAlphaTransition(projectile->mEntity, params);
    }
}

// Ends all projectiles at once but keeps the pools ready for new ones. The side lists hold no
// projectile that is not also active, so they are emptied without freeing anything a second time.
void ProjectileManager::Clear()
{
    for (Projectile* projectile : sActiveProjectiles)
    {
        const Entity entity = projectile->mEntity;
        ThingEntityMap::Remove(entity.ToWord());
        projectile->Thing::Dispose();
        FreeProjectile(entity, projectile);
    }
    for (const auto& [id, projectile] : sPendingProjectiles)
    {
        const Entity entity = projectile->mEntity;
        projectile->Thing::Dispose();
        FreeProjectile(entity, projectile);
    }
    sActiveProjectiles.clear();
    sPendingProjectiles.clear();
    sProjectilesById.clear();
    sReflectableProjectiles.clear();
    sCollisionLayerProjectiles.clear();
    sZoneProjectiles.clear();
    sProjectilePool.PrintStats();
    sHomingProjectilePool.PrintStats();
    sBeamProjectilePool.PrintStats();
    sLobProjectilePool.PrintStats();
    sArcProjectilePool.PrintStats();
    sInstantProjectilePool.PrintStats();
}

// Covers active projectiles alone, so a shot appears after its first merge. The text and model
// lists get nothing from projectiles.
void ProjectileManager::GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap*, GroupDrawMap*)
{
    World* world = World::Instance();
    if (world == nullptr)
        return;
    for (Projectile* projectile : sActiveProjectiles)
    {
        if (projectile->mVisible && projectile->IsOnScreen())
            world->AddToDrawList(projectile, groupLists);
    }
}

// Looks among the pending ones as well, so an id is good from the moment the shot is fired. -1
// means no projectile and is answered before the cast turns it into a large key.
Projectile* ProjectileManager::GetProjectile(int32_t id)
{
    if (id == -1)
        return nullptr;
    const uint32_t key = static_cast<uint32_t>(id);
    if (auto active = sProjectilesById.find(key); active != sProjectilesById.end())
        return active->second;
    if (auto pending = sPendingProjectiles.find(key); pending != sPendingProjectiles.end())
        return pending->second;
    return nullptr;
}

// Adds to the set without emptying it, so a caller can gather active and pending projectiles into
// one set by calling this and the pending variant.
void ProjectileManager::GetProjectilesFromWeapon(const Weapon* weapon, ProjectileSet& projectiles)
{
    for (Projectile* projectile : sActiveProjectiles)
    {
        if (FiredBy(*projectile, weapon))
            projectiles.insert(projectile);
    }
}

void ProjectileManager::GetPendingProjectilesFromWeapon(const Weapon* weapon, ProjectileSet& projectiles)
{
    for (const auto& [id, projectile] : sPendingProjectiles)
    {
        if (FiredBy(*projectile, weapon))
            projectiles.insert(projectile);
    }
}

// Compares the text of the names, and unlike the two weapon queries covers both pending and active
// projectiles in one call.
void ProjectileManager::GetProjectilesByName(std::string name, ProjectileSet& projectiles)
{
    for (const auto& [id, projectile] : sPendingProjectiles)
    {
        if (name == projectile->GetName().c_str())
            projectiles.insert(projectile);
    }
    for (Projectile* projectile : sActiveProjectiles)
    {
        if (name == projectile->GetName().c_str())
            projectiles.insert(projectile);
    }
}

// A shot fired since the last merge is not in this count yet; the same holds for the two counts
// below.
uint32_t ProjectileManager::CountProjectilesFromWeapon(const Weapon* weapon)
{
    return static_cast<uint32_t>(std::count_if(sActiveProjectiles.begin(), sActiveProjectiles.end(),
                                               [weapon](const Projectile* p) { return FiredBy(*p, weapon); }));
}

uint32_t ProjectileManager::CountProjectilesFromWeaponName(HashGuid weaponName)
{
    return static_cast<uint32_t>(std::count_if(sActiveProjectiles.begin(), sActiveProjectiles.end(), [weaponName](const Projectile* p) {
        // Goes by name, so the shots of several weapons that share it are added together.
        return p->mWeapon != nullptr && p->mWeapon->GetName() == weaponName;
    }));
}

uint32_t ProjectileManager::CountProjectilesByName(HashGuid name)
{
    return static_cast<uint32_t>(std::count_if(sActiveProjectiles.begin(), sActiveProjectiles.end(),
                                               [name](const Projectile* p) { return p->GetName() == name; }));
}

// Update keeps the active order, so a projectile merged in an earlier step comes before later
// ones. Dead projectiles can stay in the list until their Tick ends them, hence the test.
Projectile* ProjectileManager::GetFirstLiveProjectile(const Weapon* weapon)
{
    for (Projectile* projectile : sActiveProjectiles)
    {
        if (FiredBy(*projectile, weapon) && !projectile->mDead)
            return projectile;
    }
    return nullptr;
}

bool ProjectileManager::IsTargetedByHomingProjectile(int32_t id)
{
    auto targets = [id](const Projectile* projectile) {
        const HomingProjectile* homing = projectile->cast<HomingProjectile>();
        // Without the test for -1, asking about id -1 would match each homing projectile that has
        // no target.
        return homing != nullptr && homing->mTargetId != -1 && homing->mTargetId == id;
    };
    if (std::any_of(sActiveProjectiles.begin(), sActiveProjectiles.end(), targets))
        return true;
    return std::any_of(sPendingProjectiles.begin(), sPendingProjectiles.end(),
                       [&targets](const auto& entry) { return targets(entry.second); });
}

// True while some active or pending projectile may still spawn something other than a projectile
// for the group. A live owner in the group is enough; failing that, the projectile's own groups
// count, provided its spawns inherit them.
bool ProjectileManager::HasPendingSpawnsForGroup(HashGuid groupName)
{
    auto spawnsFor = [groupName](Projectile* projectile) {
        const ProjectileData::Def& def = projectile->mProjectileData.mDef;
        if (def.mSpawnOnDetonate.empty() || def.mSpawnType == GameDataType::Projectile)
            return false;
        const Thing* owner = projectile->Owner();
        if (owner != nullptr && !owner->mDead && owner->IsInGroup(groupName))
            return true;
        return def.mSpawnsInheritGroups && projectile->IsInGroup(groupName);
    };
    if (std::any_of(sActiveProjectiles.begin(), sActiveProjectiles.end(), spawnsFor))
        return true;
    return std::any_of(sPendingProjectiles.begin(), sPendingProjectiles.end(),
                       [&spawnsFor](const auto& entry) { return spawnsFor(entry.second); });
}

// Returns an offset from the owner, not a place in the world. With the line-of-sight check, a
// blocked barrel gives a zero offset, so the shot starts at the owner's own location. The owner is
// needed for that check alone.
Vector2 ProjectileManager::GetBarrelOffset(Thing* owner, float length, float angle, bool checkLineOfSight)
{
    const Vector2 offset = PointAtAngle(Vector2(), angle, IsometricLength(length, angle));
    if (!checkLineOfSight)
        return offset;
    VEL_CHECK(owner != nullptr, "owner != nullptr && \"[NATIVE] Owner Shouldn't be nullptr.\"", kProjectileManagerOwner,
              "[NATIVE] Owner Shouldn't be nullptr.");
    if (owner == nullptr)
        return offset;
    const Vector2 from = owner->GetLocation();
    if (!owner->HasLineOfSightTo(from + offset))
        return Vector2();
    return offset;
}

}  // namespace vel
