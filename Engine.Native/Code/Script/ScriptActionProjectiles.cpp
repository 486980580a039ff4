// Script actions that find live projectiles and change them.
#include "Code/Script/ScriptActionProjectiles.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace vel
{

// Picks live projectiles for script actions and then kills, detaches, arms, attaches, rescales or
// refreshes them. Targets come either from number ids, read by ReadProjectileIds and resolved by
// FindProjectilesOfIds, or from a scan of the manager's live list filtered by ProjectileNameMatch.
// Ids that no longer name a projectile drop out on the way, so the loops work on non-null pointers
// and an empty list does nothing. Multipliers and durations are tested for NaN and infinity before
// they reach a projectile's fields.
bool ProjectileNameMatch::HasName(HashGuid name) const
{
    // An empty name list gives false here, so the callers test IsOpen() first to let an absent
    // filter match.
    return std::any_of(mNames.begin(), mNames.end(), [name](const std::string& candidate) {
        return std::strcmp(name.c_str(), candidate.c_str()) == 0;
    });
}

bool ProjectileNameMatch::Matches(const Projectile& projectile) const
{
    // Names and weapon widen the selection, they do not narrow it: with names {"A"} and weapon
    // "W", a projectile "B" fired by a live "W" still matches.
    if (IsOpen() || HasName(projectile.GetName()))
        return true;
    // Names were given but no weapon name, so a projectile of another name fails before an empty
    // name could be compared with a weapon's.
    if (mWeaponName.empty())
        return false;
    // A weapon back in its pool may already serve another unit under another name.
    const Weapon* weapon = projectile.GetLiveWeapon();
    return weapon != nullptr && weapon->GetName() == mWeaponName;
}

bool ProjectileNameMatch::MatchesWeapon(HashGuid weaponName, HashGuid projectileName) const
{
    // Without the test for an empty mWeaponName, a filter made of names alone would also accept a
    // weapon whose own name is empty.
    return IsOpen() || HasName(projectileName) || (!mWeaponName.empty() && mWeaponName == weaponName);
}

namespace
{

// The numbers of the list from key 1 up to the first key without one.
std::vector<int32_t> ReadProjectileIdList(const LuaTable& list)
{
    std::vector<int32_t> ids;
    if (!list.IsValid())
        return ids;
    // A gap or a value of another type ends the list: {4, 7, true, 9} gives 4 and 7, and the 9 is
    // never reached.
    for (int32_t key = 1; list.GetType(key) == LuaValueType::Number; ++key)
        ids.push_back(list.GetIntAt(key, -1));
    return ids;
}

// The projectile ids of the arguments: "Id" when it holds a number, else the list "Ids".
std::vector<int32_t> ReadProjectileIds(const ScriptActionArgs& args)
{
    if (!args.IsValid())
        return {};
    // A number in "Id" wins, and "Ids" is then not looked at.
    if (args.mTable.GetType("Id") == LuaValueType::Number)
        return {args.GetInt("Id", -1)};
    return ReadProjectileIdList(args.GetTable("Ids", LuaTable()));
}

// The live projectiles of the ids, in the ids' order; ids without a projectile are skipped.
std::vector<Projectile*> FindProjectilesOfIds(const std::vector<int32_t>& ids)
{
    std::vector<Projectile*> projectiles;
    for (int32_t id : ids)
    {
        // A repeated id puts the same pointer in the result twice, so a caller's loop visits that
        // projectile twice.
        if (Projectile* projectile = ProjectileManager::GetProjectile(id))
            projectiles.push_back(projectile);
    }
    return projectiles;
}

std::vector<Projectile*> FindProjectilesOfIds(const ScriptActionArgs& args)
{
    return FindProjectilesOfIds(ReadProjectileIds(args));
}

// A multiplier or size from a script that is NaN or infinite would spread into blast areas and
// geometry; it is reported and the action does nothing.
bool IsFiniteProjectileArgument(const ScriptActionArgs& args, float value, const char* action)
{
    // LuaAssert hands back the tested condition, so false means the problem was reported and the
    // caller has to return.
    return LuaAssert(args, IsFinite(value), "%s needs finite numbers", action);
}

void ExpireProjectile(Projectile& projectile, bool silent, bool blockSpawns)
{
    // The flag has to be in place before Kill() ends the projectile. It is only ever raised here:
    // blockSpawns false leaves a flag set earlier as it is.
    if (blockSpawns)
        projectile.mBlockSpawns = true;
    projectile.Kill(silent);
}

// The texts of the table's values as projectile names; a text never interned names no projectile.
std::vector<HashGuid> ReadExcludedProjectileNames(const LuaTable& table)
{
    std::vector<HashGuid> names;
    if (!table.IsValid())
        return names;
    // The walk goes over the table's keys of whatever kind, so unlike an id list the names need
    // not sit at 1, 2, 3 without gaps.
    for (LuaKey key = table.Next(LuaKey()); key.IsSet(); key = table.Next(key))
    {
        const char* text = table.GetString(key, nullptr);
        // A value that gives no text becomes the empty name and is dropped below, so an empty name
        // never enters the exclusion list.
        const HashGuid name = text != nullptr ? HashGuid::Find(text) : HashGuid();
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

bool IsExcludedProjectileName(const std::vector<HashGuid>& excluded, HashGuid name)
{
    // Compares interned names, while ProjectileNameMatch::HasName compares text. An empty list
    // excludes nothing.
    return std::find(excluded.begin(), excluded.end(), name) != excluded.end();
}

// Drops the queued shots of the unit's guns whose current projectile matches and is not excluded.
void CancelQueuedGunShots(Unit& unit, const ProjectileNameMatch& match, const std::vector<HashGuid>& excluded)
{
    for (Weapon* weapon : unit.mWeapons.mWeaponList)
    {
        GunWeapon* gun = weapon->cast<GunWeapon>();
        if (gun == nullptr)
            continue;
        // The name is taken from the data the gun fires at this moment, so a gun that has switched
        // projectiles is judged by the new one.
        const HashGuid projectileName = gun->GetActiveProjectileData().mName;
        // Exclusion beats the match: a gun selected by its weapon name keeps its queue when its
        // current projectile is in the excluded list.
        if (match.MatchesWeapon(gun->GetName(), projectileName) && !IsExcludedProjectileName(excluded, projectileName))
            gun->CancelQueuedProjectiles();
    }
}

bool IsNearProjectileOwner(const Projectile& projectile, const std::unordered_set<Thing*>& owners, float range,
                           bool dieWithOwner)
{
    // Both sides must agree: the script asks for it and the projectile's own data allows it.
    const bool diesWithOwner = dieWithOwner && projectile.mProjectileData.mDef.mDieWithOwner;
    // One fitting owner is enough. With no positive range and diesWithOwner false, no owner can
    // fit and the answer is false.
    for (const Thing* owner : owners)
    {
        // Squared lengths spare the square root. The test for a positive range is needed because
        // the caller's default of -1 would square to 1 and catch projectiles closer than one unit.
        if (range > 0.0f && Vector2LengthSquared(projectile.GetLocation() - owner->GetLocation()) < range * range)
            return true;
        if (diesWithOwner && projectile.mOwnerId == owner->mId)
            return true;
    }
    return false;
}

// Whether `thing` is `projectile` or hangs below it: attaching the projectile there would make a
// loop of parents that location look-ups never leave.
bool IsAttachedBelowProjectile(const Thing* thing, const Projectile& projectile)
{
    // The walk starts at the thing itself, so attaching a projectile to itself is refused too. It
    // ends at the thing without a parent, which relies on the parent chain having no loop yet.
    for (const Thing* at = thing; at != nullptr; at = at->mParent.Get())
    {
        if (at == &projectile)
            return true;
    }
    return false;
}

}  // namespace

bool ScriptAction::ProjectileExists(ScriptActionArgs& args)
{
    // A number in "Id" settles the answer alone; names and weapon are not consulted, even when the
    // id is stale.
    if (args.IsValid() && args.mTable.GetType("Id") == LuaValueType::Number)
        return ProjectileManager::GetProjectile(args.GetInt("Id", -1)) != nullptr;
    // The match refers to the argument's name list instead of copying it, so the list must stay
    // alive until the search below is done.
    const ProjectileNameMatch match(args.GetNames(), args.GetHashGuid("WeaponName", HashGuid()));
    const std::vector<Projectile*>& live = ProjectileManager::GetActiveProjectiles();
    // With neither names nor a weapon the match is open, and the answer is whether any projectile
    // is live at all.
    return std::any_of(live.begin(), live.end(),
                       [&match](const Projectile* projectile) { return match.Matches(*projectile); });
}

// Tries three ways to choose targets in a fixed order: one "ProjectileId", then the list
// "ProjectileIds", then the filter by name, weapon, exclusion and owner. The first way that
// applies ends the call.
void ScriptAction::ExpireProjectiles(ScriptActionArgs& args)
{
    if (!args.IsValid())
        return;
    const bool silent = args.GetBool("Silent", false);
    const bool blockSpawns = args.GetBool("BlockSpawns", false);
    if (args.mTable.GetType("ProjectileId") == LuaValueType::Number)
    {
        if (Projectile* projectile = ProjectileManager::GetProjectile(args.GetInt("ProjectileId", -1)))
            ExpireProjectile(*projectile, silent, blockSpawns);
        // Returns even when the id found nothing. Falling through would reach the filter below,
        // which with no names, weapon or owners expires the live projectiles that are not
        // excluded.
        return;
    }
    const LuaTable listed = args.GetTable("ProjectileIds", LuaTable());
    if (listed.IsValid())
    {
        for (Projectile* projectile : FindProjectilesOfIds(ReadProjectileIdList(listed)))
            ExpireProjectile(*projectile, silent, blockSpawns);
        // A valid table ends the call even if it yields no ids, for the same reason as the single
        // id above.
        return;
    }

    std::unordered_set<Thing*> owners;
    args.GetThingIds(owners);
    const float range = args.GetFloat("Range", -1.0f);
    const bool dieWithOwner = args.GetBool("DieWithOwner", false);
    const ProjectileNameMatch match(args.GetNames(), args.GetHashGuid("WeaponName", HashGuid()));
    const std::vector<HashGuid> excluded = ReadExcludedProjectileNames(args.GetTable("ExcludeNames", LuaTable()));

    // Works on the same match and exclusions as the loop below, but ignores owners and range: the
    // guns of this one unit lose their queued shots wherever the unit stands.
    if (args.mTable.GetType("CancelQueuedProjectilesOnId") == LuaValueType::Number)
    {
        World* world = World::Instance();
        Thing* thing = world != nullptr ? world->GetThing(args.GetInt("CancelQueuedProjectilesOnId", 0)) : nullptr;
        if (Unit* unit = thing != nullptr ? thing->cast<Unit>() : nullptr)
            CancelQueuedGunShots(*unit, match, excluded);
    }

    for (Projectile* projectile : ProjectileManager::GetActiveProjectiles())
    {
        // An excluded name spares the projectile even when its name or weapon was asked for.
        if (!match.Matches(*projectile) || IsExcludedProjectileName(excluded, projectile->GetName()))
            continue;
        // Without owners the name filter alone decides, and "Range" and "DieWithOwner" have no
        // effect.
        if (owners.empty() || IsNearProjectileOwner(*projectile, owners, range, dieWithOwner))
            ExpireProjectile(*projectile, silent, blockSpawns);
    }
}

void ScriptAction::DetachProjectiles(ScriptActionArgs& args)
{
    for (Projectile* projectile : FindProjectilesOfIds(args))
        projectile->Detach();
}

void ScriptAction::ArmAndDetonateProjectiles(ScriptActionArgs& args)
{
    const float multiplier = args.GetFloat("BlastMultiplier", 1.0f);
    if (!IsFiniteProjectileArgument(args, multiplier, "ArmAndDetonateProjectiles"))
        return;
    // One projectile grows its blast now; a list scales the multiplier the blasts grow by.
    const bool single = args.IsValid() && args.mTable.GetType("Id") == LuaValueType::Number;
    for (Projectile* projectile : FindProjectilesOfIds(args))
    {
        // An armed projectile is skipped whole, so its blast is not scaled again and no fuse or
        // detonation is started for it here.
        if (projectile->IsArmed())
            continue;
        // With a multiplier of 1.5 a single projectile's radius of 200 becomes 300 at once, while
        // for a list a modifier of 1.0 becomes 1.5 and the radius field stays 200.
        if (single)
            projectile->mBlastRadius *= multiplier;
        else
            projectile->mBlastRadiusModifier *= multiplier;
        // The blast is scaled before this call, since data with mDetonateWhenArmed gets no further
        // step here and its blast must already have the new size.
        projectile->Arm();
        if (projectile->mProjectileData.mDef.mDetonateWhenArmed)
            continue;
        projectile->ApplyFuse();
        projectile->Detonate();
    }
}

void ScriptAction::AttachProjectiles(ScriptActionArgs& args)
{
    if (!args.IsValid() || args.mTable.GetType("DestinationId") != LuaValueType::Number)
        return;
    World* world = World::Instance();
    Thing* destination = world != nullptr ? world->GetThing(args.GetInt("DestinationId", 0)) : nullptr;
    if (destination == nullptr)
        return;
    for (Projectile* projectile : FindProjectilesOfIds(args))
    {
        // A refused projectile is reported and the rest of the list goes on. If a thing hangs on
        // projectile 5, attaching 5 to that thing is refused.
        if (!LuaAssert(args, !IsAttachedBelowProjectile(destination, *projectile),
                       "AttachProjectiles: projectile %d cannot attach to itself or to a thing attached to it",
                       projectile->mId))
            continue;
        projectile->AttachTo(destination, Vector2());
    }
}

void ScriptAction::SetDamageRadiusMultiplier(ScriptActionArgs& args)
{
    const float duration = args.GetDuration();
    if (!IsFiniteProjectileArgument(args, duration, "SetDamageRadiusMultiplier"))
        return;
    for (Projectile* projectile : FindProjectilesOfIds(args))
    {
        const float fraction = args.GetFraction();
        // The fraction is read again for each projectile. A bad one ends the action, and
        // projectiles handled before it keep their change.
        if (!IsFiniteProjectileArgument(args, fraction, "SetDamageRadiusMultiplier"))
            return;
        // A value set at once is the target too: an ease still running would pull it back.
        projectile->mBlastModifierTarget = fraction;
        if (duration > 0.0f)
        {
            // The rate carries no sign; the direction lies in the target. Going from 1.0 to 3.0
            // over a duration of 0.5 gives a rate of 4. The branch guarantees a positive divisor.
            projectile->mBlastModifierRate = std::fabs(projectile->mBlastRadiusModifier - fraction) / duration;
            continue;
        }
        // Without a duration the modifier jumps to the target, and the animation's radius has to
        // be brought in line here because no ease will run.
        projectile->mBlastRadiusModifier = fraction;
        projectile->ApplyAnimationRadius();
    }
}

void ScriptAction::SetDamageMultiplier(ScriptActionArgs& args)
{
    const float multiplier = args.GetFloat("DamageMultiplier", 1.0f);
    if (!IsFiniteProjectileArgument(args, multiplier, "SetDamageMultiplier"))
        return;
    for (Projectile* projectile : FindProjectilesOfIds(args))
        projectile->SetDamageMultiplier(multiplier);
}

void ScriptAction::RefreshProjectile(ScriptActionArgs& args)
{
    for (Projectile* projectile : FindProjectilesOfIds(args))
        projectile->Refresh();
}

void ScriptAction::SetProjectileScale(ScriptActionArgs& args)
{
    BodyTransitionParams scale;
    scale.mDuration = args.GetDuration();
    scale.mTarget = args.GetFraction();
    // The start is fixed at 1 and is not taken from the body's present scale.
    scale.mStart = 1.0f;
    scale.mSmoothStep = args.GetBool("SmoothStep", false);
    scale.mEaseIn = args.GetFloat("EaseIn", 0.0f);
    scale.mEaseOut = args.GetFloat("EaseOut", 0.0f);
    if (!IsFiniteProjectileArgument(args, scale.mDuration, "SetProjectileScale") ||
        !IsFiniteProjectileArgument(args, scale.mTarget, "SetProjectileScale"))
        return;

    const std::vector<int32_t> ids = ReadProjectileIds(args);
    const std::vector<Projectile*> projectiles = FindProjectilesOfIds(ids);
    // With "Id" both lists hold at most one entry, so ids.front() is the id of
    // projectiles.front(). For "Ids" the two can differ in length because dead ids were dropped.
    if (args.mTable.GetType("Id") == LuaValueType::Number && !projectiles.empty())
    {
        const Entity entity = projectiles.front()->mEntity;
        const EntityManager* manager = ProjectileManager::sEntityManagerPtr;
        VEL_CHECK(EntityManager::IsAlive(entity), "EntityManager::IsAlive(projectile->mEntity)", nullptr,
                  "Invalid projectile id: %d, Entity %d (gen %d != %d)", ids.front(), static_cast<int>(entity.mIndex),
                  static_cast<int>(entity.mGeneration),
                  manager != nullptr ? static_cast<int>(manager->GetGeneration(entity.mIndex)) : 0);
    }
    for (Projectile* projectile : projectiles)
    {
        BodyComponent* body = projectile->EnsureBody();
        if (body == nullptr)
            continue;
        body->StartScaleTransition(scale);
        // A transition without a duration has nothing to wait for, so the geometry is refreshed at
        // once and no callback is set.
        if (scale.mDuration <= 0.0f)
        {
            projectile->RefreshGeometry();
            continue;
        }
        // The geometry follows the body once, when the scale has arrived.
        body->mScaleTransition.mCallback = ThingCallback(projectile, [](Thing* thing) {
            // The body is looked up again through the thing instead of being captured, and is
            // tested because it may be gone when the callback runs. An unfinished transition
            // refreshes nothing.
            if (thing->mBody != nullptr && thing->mBody->mScaleTransition.IsFinished())
                thing->RefreshGeometry();
        });
    }
}

}  // namespace vel
