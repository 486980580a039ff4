// The raising functions of the triggers and the argument tables they hand the scripts. Field names
// are a contract with the game's scripts and are case-sensitive. An "if true" flag is set only when
// true, so the scripts read nil otherwise.
#include "Code/Script/ScriptManager.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/ArcProjectile.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/Script.h"
#include "Code/Things/Components/HitResult.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <algorithm>
#include <iterator>

namespace vel
{

namespace
{

// Degrees in one radian, 180 divided by pi, so half a turn of about 3.14159 radians becomes 180.
constexpr double kTriggerRadiansToDegrees = 57.29577951308232;

// Walks the handlers present when the walk begins: a handler that registers another for the same
// trigger does not extend this walk, and a reset from inside a handler ends it. `visit` answers
// whether to go on.
template <typename Visit>
void WalkTriggerHandlers(Trigger trigger, Visit&& visit)
{
    // The list is used in place, not copied. Indexing it anew on each pass stays valid when a
    // handler adds to the vector and makes it reallocate, which iterators would not survive.
    const std::vector<std::shared_ptr<Script>>& scripts = ScriptManager::sTriggerScripts[static_cast<size_t>(trigger)];
    // With three handlers count stays 3 even if one of them registers a fourth. If a handler
    // empties the list, the second loop condition fails at the next pass.
    const size_t count = scripts.size();
    for (size_t i = 0; i < count && i < scripts.size(); ++i)
    {
        // Held for the call: the handler may cause its own removal.
        const std::shared_ptr<Script> script = scripts[i];
        if (!visit(*script))
            return;
    }
}

// Lets a raising function leave early, before it gathers data for a trigger nobody listens to.
bool HasTriggerHandlers(Trigger trigger)
{
    return !ScriptManager::sTriggerScripts[static_cast<size_t>(trigger)].empty();
}

// Runs every handler with no table of its own: RunForThing makes it.
void RunAllForThing(Trigger trigger, Thing* thing, HashGuid name)
{
    // What RunForThing returns is dropped and the visitor answers true, so a failing handler does
    // not keep the later ones from running.
    WalkTriggerHandlers(trigger, [&](Script& script) {
        script.RunForThing(thing, name, LuaTable());
        return true;
    });
}

void RunMenuTrigger(Trigger trigger, const std::string& screenName)
{
    WalkTriggerHandlers(trigger, [&](Script& script) {
        // A menu has no thing of its own, so the handler gets null and the screen name. Handlers
        // registered for other screens are passed over.
        if (script.MatchesName(screenName.c_str()))
            script.RunForThing(nullptr, screenName.c_str(), LuaTable());
        return true;
    });
}

// Accepts null, so callers can test a thing and its table in one step before they hand the table
// to scripts.
bool HasScriptTable(const Thing* thing)
{
    return thing != nullptr && thing->mScriptTable.IsValid();
}

void SetIfTrue(const LuaTable& table, const char* name, bool value)
{
    if (value)
        table.SetBool(name, true);
}

void SetDegrees(const LuaTable& table, const char* name, float radians)
{
    table.SetDouble(name, static_cast<double>(radians) * kTriggerRadiansToDegrees);
}

float DistanceSquaredBetween(const Thing& a, const Thing& b)
{
    // Left squared to spare the square root; the script fields filled from it say so in their
    // names. Things 3 apart on x and 4 on y give 25, not 5.
    return Vector2LengthSquared(a.GetLocation() - b.GetLocation());
}

// Reads zero when there is no world, so callers need no null check of their own.
float WorldTimeNow()
{
    const World* world = World::Instance();
    return world != nullptr ? world->mWorldTime : 0.0f;
}

// The fuse a multi-detonating projectile has left over all its remaining detonations.
float RemainingFuseTime(const Projectile& projectile, const ProjectileData& data)
{
    // Adds a full fuse for each detonation after the current one. With a fuse of 2, three
    // detonations, none done and 1.5 left, the result is 1.5 + 2 * (3 - 0 - 1) = 5.5. Once two are
    // done the added part is zero and 1.5 remains.
    if (data.mDef.mMultiDetonate && data.mDef.mMaxDetonations > 0)
        return projectile.mFuseRemaining +
               data.mDef.mFuse * static_cast<float>(data.mDef.mMaxDetonations - projectile.mDetonationCount - 1);
    return projectile.mFuseRemaining;
}

// The elapsed share of the projectile's life; false when its data gives it no measured life.
bool TryGetLifetimeFraction(const Projectile& projectile, const ProjectileData& data, float& fraction)
{
    // A fuse or a total fuse measures life by time, and that takes precedence over the growth in
    // size tested further down.
    if (data.HasFuse() || data.mDef.mTotalFuse > 0.0f)
    {
        float total = data.mDef.mTotalFuse;
        float remaining = projectile.mTotalFuseRemaining;
        // The projectile's own fuse replaces the total fuse when both are set.
        if (data.HasFuse())
        {
            total = data.mDef.mFuse;
            remaining = projectile.mFuseRemaining;
            if (data.mDef.mMultiDetonate && data.mDef.mMaxDetonations > 0)
            {
                // Total and remaining must span the same detonations. With a fuse of 2 and three
                // detonations the total is 6; with 5.5 remaining the fraction is 0.5 / 6, about
                // 0.08.
                total = data.mDef.mFuse * static_cast<float>(data.mDef.mMaxDetonations);
                remaining = RemainingFuseTime(projectile, data);
            }
        }
        // A zero fuse has no life to share out; it counts as spent rather than dividing by zero.
        fraction = total != 0.0f ? (total - remaining) / total : 1.0f;
        // An arc projectile can be further along its arc than its fuse tells, so the larger share
        // counts: 0.3 of the time and 45 of 90 along the arc give 0.5. An arc end of zero is left
        // out, as it would be the divisor.
        const ArcProjectile* arc = projectile.cast<ArcProjectile>();
        if (data.mDef.mType == ProjectileType::ARC && arc != nullptr && data.mDef.mArcEnd != 0.0f)
            fraction = std::max(fraction, arc->mArcAngle / data.mDef.mArcEnd);
        return true;
    }
    // Without a fuse, a projectile that grows over a set duration uses its size progress directly
    // as the share of its life.
    if (data.mDef.mMaxSize > 0.0f && data.mDef.mSizeDuration > 0.0f)
    {
        fraction = projectile.mSizeProgress;
        return true;
    }
    // The fraction is left untouched here, so callers must look at the result before using it.
    return false;
}

// Shared by the creation and death triggers. A projectile without a weapon or without an owner
// leaves out that field, and scripts read nil for it.
void SetProjectileOrigin(const LuaTable& table, const Projectile& projectile)
{
    if (projectile.mWeapon != nullptr)
        table.SetString("WeaponName", projectile.mWeapon->GetName());
    table.SetInt("ProjectileId", projectile.mId);
    if (const Thing* owner = projectile.Owner())
        table.SetTable("AttackerTable", owner->mScriptTable);
}

// The caller supplies the field names, so one helper serves the LocationX, ProjectileX and TargetX
// pairs.
void SetLocation(const LuaTable& table, const char* xName, const char* yName, Vector2 location)
{
    table.SetDouble(xName, static_cast<double>(location.x));
    table.SetDouble(yName, static_cast<double>(location.y));
}

// With no user neither field is set. The use-target triggers ask for the id alone, while OnUsed
// and OnAutoUseFailed also pass the user's table.
void SetUser(const LuaTable& table, const Unit* user, bool withTable)
{
    if (user == nullptr)
        return;
    table.SetInt("UserId", user->mId);
    if (withTable)
        table.SetTable("UserTable", user->mScriptTable);
}

// Fields common to the obstacle and unit collisions. Callers check both things for null first,
// since this takes references.
void SetCollision(const LuaTable& table, const Unit& unit, const Thing& other, float velocity)
{
    table.SetTable("CollideeTable", other.mScriptTable);
    table.SetDouble("Velocity", static_cast<double>(velocity));
    // The angle goes from the other thing towards the unit and is passed on as AngleTo returns it,
    // without the conversion SetDegrees makes for other angles.
    table.SetDouble("SourceAngle", static_cast<double>(AngleTo(other.GetLocation(), unit.GetLocation())));
    // Without a physics component the field is absent, so scripts must tell nil from false.
    if (unit.mPhysics != nullptr)
        table.SetBool("SelfApplied", unit.mPhysics->mForced);
}

// Adds to a hit's table what only a projectile can tell. It must run after the attacker fields are
// set, because its last step looks whether AttackerName is already there.
void SetHitProjectileFields(const LuaTable& args, Thing& victim, const Weapon* weapon, const Projectile& projectile)
{
    const ProjectileData& data = projectile.mProjectileData;
    args.SetString("SourceProjectile", projectile.GetName());
    args.SetInt("ProjectileId", projectile.mId);
    // The weapon's current volley number is used if the hit has a weapon; the number stored on the
    // projectile serves otherwise.
    args.SetInt("ProjectileVolley", weapon != nullptr ? weapon->mVolley : projectile.mVolley);
    args.SetDouble("MaxNumProjectiles", static_cast<double>(projectile.mMaxNumProjectiles));
    args.SetBool("CanHitWithoutDamage", data.mDef.mCanHitWithoutDamage);
    // The field is left out for a projectile with no measured life, so scripts can tell that case
    // from a fraction of zero.
    float fraction = 0.0f;
    if (TryGetLifetimeFraction(projectile, data, fraction))
        args.SetDouble("LifetimeFraction", static_cast<double>(fraction));
    // Reports jumps already made, not those left: 3 allowed with 1 remaining gives 2. Projectiles
    // that do not jump have no such field.
    if (data.mDef.mNumJumps != 0)
        args.SetInt("NumJumps", data.mDef.mNumJumps - projectile.mJumpsRemaining);
    SetIfTrue(args, "ProjectileDeflected", projectile.mDeflected);
    SetIfTrue(args, "BlinkWeaponActive", projectile.mBlinkBoosted);
    // A negative wave index marks the extra wave. OnProjectileDeath applies the same test for
    // BonusProjectileWave.
    SetIfTrue(args, "DoubleStrikeTriggered", projectile.mWaveIndex < 0);
    SetIfTrue(args, "Armed", projectile.IsArmed());
    SetIfTrue(args, "ReturningToOwner", projectile.IsReturningToOwner());
    // The velocity is given only when the victim has physics, is not immune to force and the
    // projectile's value is above zero, so scripts find the field just for a push that can apply.
    if (victim.mPhysics != nullptr && !victim.mPhysics->IsImmuneToForce() && data.mDef.mImpactVelocity > 0.0f)
        args.SetDouble("ImpactVelocity", static_cast<double>(data.mDef.mImpactVelocity));
    // A fallback for a hit whose attacker and weapon gave no name: the projectile keeps its
    // owner's name, and a name set earlier is not overwritten.
    if (!args.HasKey("AttackerName") && !projectile.mOwnerName.empty())
        args.SetString("AttackerName", projectile.mOwnerName);
}

// The scripts' text of an effect's type.
const char* EffectTypeText(EffectType type)
{
    // The position in this list is the numeric value of the EffectType, so value 1 gives "GRIP".
    // Reordering the enum or adding to it means changing this list in step, or scripts receive the
    // wrong text.
    constexpr const char* kEffectTypeTexts[] = {"SPEED",
                                                "GRIP",
                                                "DAMAGE_OUTPUT",
                                                "DAMAGE_TAKEN",
                                                "DAMAGE_OVER_TIME",
                                                "DAMAGE_OVER_DISTANCE",
                                                "DELAYED_KNOCKBACK",
                                                "CHARM",
                                                "PROJECTILE_DEFENSE",
                                                "TAG",
                                                "INVULNERABLE"};
    // The unsigned cast lets one comparison catch values past the end as well as negative ones,
    // which turn into very large numbers; both give "UNKNOWN".
    const auto index = static_cast<size_t>(type);
    return index < std::size(kEffectTypeTexts) ? kEffectTypeTexts[index] : "UNKNOWN";
}

// Runs the weapon trigger's handlers that name the weapon or nothing, by its owner and with its
// name; `fill` adds the trigger's fields to each fresh table.
template <typename Fill>
void RunWeaponTrigger(Trigger trigger, Weapon* weapon, Fill&& fill)
{
    // This check covers the callers too: their fill functions use the weapon without testing it,
    // and they are not reached with a null one.
    if (weapon == nullptr)
        return;
    // The owner can be null; it is then passed on as it is, and SetOwnerTable leaves its field
    // out.
    Thing* owner = weapon->Owner();
    WalkTriggerHandlers(trigger, [&](Script& script) {
        // The name is tested before the table is made, so a handler for another weapon costs no
        // table.
        if (!script.MatchesName(weapon->GetName()))
            return true;
        const LuaTable args = Script::CreateTriggerArgs();
        fill(args, owner);
        script.RunForThing(owner, weapon->GetName(), args);
        return true;
    });
}

// Its parameters match what RunWeaponTrigger expects of a fill function, so triggers with no other
// fields pass it directly.
void SetOwnerTable(const LuaTable& args, const Thing* owner)
{
    if (owner != nullptr)
        args.SetTable("OwnerTable", owner->mScriptTable);
}

// Victim is absent when there is none, as when a canceling weapon has no owner.
void SetEffectVictim(const LuaTable& args, const Thing* victim)
{
    if (victim != nullptr)
        args.SetTable("Victim", victim->mScriptTable);
}

}  // namespace

// --- Loads and menus ---

void ScriptManager::OnPreThingCreation(const std::string& mapName)
{
    VEL_SINGLE_THREAD_GUARD(sThreadGuard);
    // The map name goes along as the name for each handler. Results are ignored here, in contrast
    // to OnAnyLoad.
    WalkTriggerHandlers(Trigger::OnPreThingCreation, [&](Script& script) {
        script.RunForThing(nullptr, mapName.c_str(), LuaTable());
        return true;
    });
}

// Runs the load handlers in order until one fails and reports whether all ran. With no handlers
// the answer is true.
bool ScriptManager::OnAnyLoad(const std::string& mapName)
{
    bool allRan = true;
    WalkTriggerHandlers(Trigger::OnAnyLoad, [&](Script& script) {
        allRan = script.RunForThing(nullptr, mapName.c_str(), LuaTable());
        // Returning the handler's own result ends the walk at the first failure, so later handlers
        // do not run on a load that has already gone wrong.
        return allRan;
    });
    return allRan;
}

void ScriptManager::OnMenuOpened(const std::string& screenName)
{
    RunMenuTrigger(Trigger::OnMenuOpened, screenName);
}

void ScriptManager::OnMenuClosed(const std::string& screenName)
{
    RunMenuTrigger(Trigger::OnMenuClosed, screenName);
}

void ScriptManager::OnMenuCloseFinished(const std::string& screenName)
{
    RunMenuTrigger(Trigger::OnMenuCloseFinished, screenName);
}

// --- Things, movement and use ---

void ScriptManager::OnSpawn(Thing* thing, bool needsLuaInitialization)
{
    VEL_SINGLE_THREAD_GUARD(sThreadGuard);
    // This runs for each thing spawned, so the cheap test for handlers comes before the lookups
    // below.
    if (thing == nullptr || !HasTriggerHandlers(Trigger::OnSpawn))
        return;
    const ThingData* data = thing->GetData();
    // The thing's data can switch the trigger off. A thing without data still raises it.
    if (data != nullptr && !data->mDef.mTriggerOnSpawn)
        return;
    // The cast is made once before the walk. For a thing that is not a unit it gives null, and
    // SpawnedById is left out.
    const Unit* unit = thing->cast<Unit>();
    WalkTriggerHandlers(Trigger::OnSpawn, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        if (unit != nullptr)
            args.SetInt("SpawnedById", unit->mSpawnedBy);
        args.SetBool("NeedsLuaInitialization", needsLuaInitialization);
        script.RunForThing(thing, thing->GetName(), args);
        return true;
    });
}

// A null thing is handed on to the handlers here, while OnMouseOver and OnMouseOff stop at one.
void ScriptManager::OnTakeoff(Thing* thing)
{
    RunAllForThing(Trigger::OnTakeoff, thing, HashGuid());
}

void ScriptManager::OnTouchdown(Thing* thing)
{
    RunAllForThing(Trigger::OnTouchdown, thing, HashGuid());
}

void ScriptManager::OnComeToRest(Thing* thing)
{
    RunAllForThing(Trigger::OnComeToRest, thing, HashGuid());
}

void ScriptManager::OnFinishedPath(Unit* unit)
{
    RunAllForThing(Trigger::OnFinishedPath, unit, HashGuid());
}

void ScriptManager::OnMouseOver(Thing* thing)
{
    if (thing != nullptr)
        RunAllForThing(Trigger::OnMouseOver, thing, HashGuid());
}

void ScriptManager::OnMouseOff(Thing* thing)
{
    if (thing != nullptr)
        RunAllForThing(Trigger::OnMouseOff, thing, HashGuid());
}

void ScriptManager::OnMovementReaction(Thing* thing)
{
    // ObserverTable is filled from this thing, so one without a valid table raises nothing.
    if (!HasScriptTable(thing))
        return;
    WalkTriggerHandlers(Trigger::OnMovementReaction, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        args.SetTable("ObserverTable", thing->mScriptTable);
        script.RunForThing(thing, HashGuid(), args);
        return true;
    });
}

void ScriptManager::OnAllegianceFlip(Unit* unit)
{
    // The name can only be read from a real unit; a null one is raised with an empty HashGuid.
    RunAllForThing(Trigger::OnAllegianceFlip, unit, unit != nullptr ? unit->GetName() : HashGuid());
}

void ScriptManager::OnPlayerMoveStarted()
{
    RunAllForThing(Trigger::OnPlayerMoveStarted, nullptr, HashGuid());
}

void ScriptManager::OnPlayerMoveStopped()
{
    RunAllForThing(Trigger::OnPlayerMoveStopped, nullptr, HashGuid());
}

// Tells scripts that an automatic use did not happen and whether the cooldown was the cause. The
// answer is worked out once before the walk, so all handlers see the same value.
void ScriptManager::OnAutoUseFailed(Thing* thing, Unit* user)
{
    if (thing == nullptr || !HasTriggerHandlers(Trigger::OnAutoUseFailed))
        return;
    const Interact* interact = thing->mInteract;
    // A thing without an interact, or an interact without data, counts as last used at zero with
    // no cooldown.
    const float lastUse = interact != nullptr ? interact->mLastUseTime : 0.0f;
    const float cooldown = interact != nullptr && interact->mData != nullptr ? interact->mData->mCooldown : 0.0f;
    // The end of the cooldown still counts as cooling down: with a last use at 10 and a cooldown
    // of 2, a time of 12 gives true and 12.1 gives false.
    const bool onCooldown = !(WorldTimeNow() > lastUse + cooldown);
    WalkTriggerHandlers(Trigger::OnAutoUseFailed, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetUser(args, user, true);
        args.SetBool("OnCooldown", onCooldown);
        script.RunForThing(thing, HashGuid(), args);
        return true;
    });
}

// An optional native listener, null until someone sets it. The use-target triggers, OnUsed and
// OnControlHotSwap call it ahead of their handlers, and ahead of their own early returns, with the
// trigger and the thing if there is one.
void (*ScriptManager::sPlayerTriggerHook)(Trigger trigger, const Thing* thing) = nullptr;

void ScriptManager::OnActiveUseTarget(Thing* thing, Unit* user)
{
    // Called before the null check below, so the hook also hears of a null target and has to cope
    // with one.
    if (sPlayerTriggerHook != nullptr)
        sPlayerTriggerHook(Trigger::OnActiveUseTarget, thing);
    if (thing == nullptr)
        return;
    WalkTriggerHandlers(Trigger::OnActiveUseTarget, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetUser(args, user, false);
        args.SetTable("AttachedTable", thing->mScriptTable);
        // AutoActivate is absent for a thing that has no interact, and true or false otherwise.
        if (thing->mInteract != nullptr)
            args.SetBool("AutoActivate", thing->mInteract->IsAutoActivate());
        script.RunForThing(thing, HashGuid(), args);
        return true;
    });
}

// The previous target may be gone by now, so its id comes as a separate argument. PrevUseTargetId
// is set in either case, while the table and AutoActivate need the thing itself.
void ScriptManager::OnActiveUseTargetLost(Thing* previousTarget, Unit* user, int32_t previousTargetId)
{
    if (sPlayerTriggerHook != nullptr)
        sPlayerTriggerHook(Trigger::OnActiveUseTargetLost, previousTarget);
    WalkTriggerHandlers(Trigger::OnActiveUseTargetLost, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetUser(args, user, false);
        args.SetInt("PrevUseTargetId", previousTargetId);
        if (previousTarget != nullptr)
        {
            args.SetTable("AttachedTable", previousTarget->mScriptTable);
            const Interact* interact = previousTarget->mInteract;
            if (interact != nullptr)
                args.SetBool("AutoActivate", interact->mData != nullptr && interact->mData->mAutoActivate);
        }
        script.RunForThing(previousTarget, HashGuid(), args);
        return true;
    });
}

// Tells the hook and then the handlers that a thing was used. A null thing still reaches both,
// with an empty HashGuid for its name.
void ScriptManager::OnUsed(Thing* thing, Unit* user, bool didAutoActivate)
{
    VEL_SINGLE_THREAD_GUARD(sThreadGuard);
    if (sPlayerTriggerHook != nullptr)
        sPlayerTriggerHook(Trigger::OnUsed, thing);
    WalkTriggerHandlers(Trigger::OnUsed, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetUser(args, user, true);
        SetIfTrue(args, "DidAutoActivate", didAutoActivate);
        script.RunForThing(thing, thing != nullptr ? thing->GetName() : HashGuid(), args);
        return true;
    });
}

// --- Collisions ---

void ScriptManager::OnCollisionReaction(Unit* unit, Thing* other, float velocity)
{
    // Both things are used without further checks inside the walk. No script table is demanded
    // here, unlike in the two collision triggers that follow.
    if (unit == nullptr || other == nullptr)
        return;
    WalkTriggerHandlers(Trigger::OnCollisionReaction, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        args.SetTable("CollideeTable", other->mScriptTable);
        args.SetDouble("Velocity", static_cast<double>(velocity));
        script.RunForThing(unit, HashGuid(), args);
        return true;
    });
}

void ScriptManager::OnObstacleCollision(Unit* unit, Thing* other, float velocity)
{
    // One script table among the two is enough. A collision between two things that no script has
    // a table for is dropped before any table is made.
    if (unit == nullptr || other == nullptr || (!HasScriptTable(unit) && !HasScriptTable(other)))
        return;
    WalkTriggerHandlers(Trigger::OnObstacleCollision, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetCollision(args, *unit, *other, velocity);
        script.RunForThing(unit, HashGuid(), args);
        return true;
    });
}

// Like the obstacle collision, with the speed of each unit added so that scripts can compare the
// two.
void ScriptManager::OnUnitCollision(Unit* unit, Unit* other, float velocity)
{
    // The ids are compared so that a unit meeting itself raises nothing.
    if (unit == nullptr || other == nullptr || (!HasScriptTable(unit) && !HasScriptTable(other)) ||
        unit->mId == other->mId)
        return;
    WalkTriggerHandlers(Trigger::OnUnitCollision, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetCollision(args, *unit, *other, velocity);
        // Only the length of the velocity is passed, not its direction: (3, 4) gives 5. Each
        // unit's speed is left out if it has no physics component.
        if (unit->mPhysics != nullptr)
            args.SetDouble("SourceVelocity", static_cast<double>(Vector2Length(unit->mPhysics->mVelocity)));
        if (other->mPhysics != nullptr)
            args.SetDouble("OtherVelocity", static_cast<double>(Vector2Length(other->mPhysics->mVelocity)));
        script.RunForThing(unit, HashGuid(), args);
        return true;
    });
}

void ScriptManager::OnCollisionEnd(Unit* unit, Thing* other)
{
    // The table of the other thing is the only field sent, so without a valid one there is nothing
    // to report.
    if (unit == nullptr || !HasScriptTable(other))
        return;
    WalkTriggerHandlers(Trigger::OnCollisionEnd, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        args.SetTable("CollideeTable", other->mScriptTable);
        script.RunForThing(unit, HashGuid(), args);
        return true;
    });
}

// --- Projectiles and hits ---

void ScriptManager::OnProjectileCreation(Projectile* projectile)
{
    if (projectile == nullptr)
        return;
    WalkTriggerHandlers(Trigger::OnProjectileCreation, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetProjectileOrigin(args, *projectile);
        SetLocation(args, "LocationX", "LocationY", projectile->GetLocation());
        args.SetInt("ProjectileVolley", projectile->mVolley);
        script.RunForThing(projectile->Owner(), projectile->GetName(), args);
        return true;
    });
}

// Runs for the thing that was hit, not for the owner, who is found in AttackerTable. The hit thing
// is passed on unchecked, since a projectile can end without hitting one.
void ScriptManager::OnProjectileDeath(Projectile* projectile, Thing* hitThing, bool invulnerableImpact)
{
    if (projectile == nullptr)
        return;
    WalkTriggerHandlers(Trigger::OnProjectileDeath, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetProjectileOrigin(args, *projectile);
        // This trigger mixes two kinds of flags: those set through SetIfTrue read nil when false,
        // while Detonated, BlockSpawns and Armed are present as false.
        SetIfTrue(args, "HasImpact", projectile->mHasImpact);
        SetLocation(args, "LocationX", "LocationY", projectile->GetLocation());
        SetDegrees(args, "Angle", projectile->GetAngle());
        args.SetInt("ProjectileVolley", projectile->mVolley);
        args.SetInt("ProjectileWave", projectile->mWaveIndex);
        args.SetBool("BonusProjectileWave", projectile->mWaveIndex < 0);
        args.SetBool("Detonated", projectile->mDetonated);
        args.SetBool("BlockSpawns", projectile->mBlockSpawns);
        args.SetBool("Armed", projectile->IsArmed());
        SetIfTrue(args, "FireEndProjectile", projectile->mFireEndProjectile);
        SetIfTrue(args, "InvulnerableImpact", invulnerableImpact);
        SetIfTrue(args, "IsDeflected", projectile->mDeflected);
        script.RunForThing(hitThing, projectile->GetName(), args);
        return true;
    });
}

// Runs for the one who dodged, who must have a script table. The projectile is optional, and
// without it the handlers get an empty set of fields.
void ScriptManager::OnDodge(Thing* dodger, Projectile* projectile)
{
    if (!HasScriptTable(dodger))
        return;
    WalkTriggerHandlers(Trigger::OnDodge, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        if (projectile != nullptr)
        {
            if (const Thing* owner = projectile->Owner())
                args.SetTable("AttackerTable", owner->mScriptTable);
            args.SetString("ProjectileName", projectile->GetName());
            // This is the damage set in the projectile's data, as no hit took place that could
            // have worked out a final amount.
            args.SetDouble("DodgedDamage", static_cast<double>(projectile->mProjectileData.mDef.mDamage));
        }
        script.RunForThing(dodger, dodger->GetName(), args);
        return true;
    });
}

void ScriptManager::OnProjectileReflect(Thing* projectileOwner, Unit* reflectingUnit)
{
    WalkTriggerHandlers(Trigger::OnProjectileReflect, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        // An unknown owner is sent as id 0, so the field is there in both cases and scripts have
        // to compare it with 0 instead of nil.
        args.SetInt("AttackerId", projectileOwner != nullptr ? projectileOwner->mId : 0);
        script.RunForThing(reflectingUnit, reflectingUnit != nullptr ? reflectingUnit->GetName() : HashGuid(), args);
        return true;
    });
}

// Raised for the owner when a projectile arms, for the handlers that match the projectile's name.
void ScriptManager::OnProjectileArm(Projectile* projectile)
{
    if (projectile == nullptr)
        return;
    const ProjectileData& data = projectile->mProjectileData;
    WalkTriggerHandlers(Trigger::OnProjectileArm, [&](Script& script) {
        // Handlers that name another projectile are skipped before a table is made for them.
        if (!script.MatchesName(projectile->GetName()))
            return true;
        const LuaTable args = Script::CreateTriggerArgs();
        args.SetInt("ProjectileId", projectile->mId);
        SetLocation(args, "LocationX", "LocationY", projectile->GetLocation());
        // For a projectile with several detonations this covers the time until the last one, not
        // just the next.
        args.SetDouble("RemainingTime", static_cast<double>(RemainingFuseTime(*projectile, data)));
        if (projectile->mWeapon != nullptr)
            args.SetString("WeaponName", projectile->mWeapon->GetName());
        script.RunForThing(projectile->Owner(), projectile->GetName(), args);
        return true;
    });
}

// Gathers everything known about a hit in one table per handler. Weapon, attacker, effect and
// projectile may each be null, and their fields are then left out, so scripts must expect nil for
// them.
void ScriptManager::OnHit(Thing* victim, Weapon* weapon, bool isInvulnerable, Thing* attacker, const HitResult& result,
                          Effect* effect, Projectile* projectile, float impactAngle, float impactZ,
                          float distanceSquared, bool invulnerableFromCoverage, bool effectIsTriggered,
                          bool dealsDamageOrControlEffect)
{
    if (victim == nullptr || !HasTriggerHandlers(Trigger::OnHit))
        return;
    // The victim's table is passed to each handler, so a victim without one is reported by name
    // here.
    VEL_CHECK(victim->mScriptTable.IsValid(), "victim->AttachedLua().IsValid()", nullptr,
              "%s getting OnHit with no attached Lua table", victim->GetName().c_str());
    WalkTriggerHandlers(Trigger::OnHit, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        args.SetTable("Victim", victim->mScriptTable);
        // A living attacker gives id, name, table and distance.
        if (attacker != nullptr)
        {
            args.SetInt("AttackerId", attacker->mId);
            args.SetString("AttackerName", attacker->GetName());
            args.SetTable("AttackerTable", attacker->mScriptTable);
            args.SetDouble("DistanceToAttackerSquared",
                           static_cast<double>(DistanceSquaredBetween(*victim, *attacker)));
        }
        else if (weapon != nullptr && weapon->mOwnerId != -1)
        {
            args.SetInt("AttackerId", weapon->mOwnerId);
            args.SetString("AttackerName", weapon->mCachedOwnerName);
        }
        if (weapon != nullptr)
        {
            args.SetString("SourceWeapon", weapon->GetName());
            SetIfTrue(args, "DealsDamageOrControlEffect", dealsDamageOrControlEffect);
            // This is the stored result of the weapon's last shot, because the charge window may
            // have closed by the time the hit lands.
            SetIfTrue(args, "IsPerfectCharge", weapon->mWasLastFirePerfectCharge);
        }
        // Has to stay below the attacker fields: the projectile's owner name is filled in only if
        // AttackerName is still unset.
        if (projectile != nullptr)
            SetHitProjectileFields(args, *victim, weapon, *projectile);
        if (effect != nullptr)
        {
            args.SetString("EffectName", effect->GetName());
            SetIfTrue(args, "EffectIsTriggered", effectIsTriggered);
        }
        SetIfTrue(args, "IsInvulnerable", isInvulnerable);
        args.SetDouble("DamageAmount", static_cast<double>(result.mDamage));
        // The stored values are compared with zero, so scripts get a plain true or nil instead of
        // a number.
        SetIfTrue(args, "HitArmor", result.mHitArmor != 0);
        SetIfTrue(args, "HitVulnerability", result.mHitVulnerability != 0);
        SetDegrees(args, "ImpactAngle", impactAngle);
        SetIfTrue(args, "InvulnerableFromCoverage", invulnerableFromCoverage);
        args.SetDouble("ImpactLocationZ", static_cast<double>(impactZ));
        args.SetDouble("DistanceSquared", static_cast<double>(distanceSquared));
        // Handlers are run with the table alone; the victim travels in the Victim field instead of
        // as the thing the handler runs for.
        script.Run(args);
        return true;
    });
}

void ScriptManager::OnProjectileBlock(Vector2 projectileLocation, Thing* attacker, Thing* blocker, HashGuid weaponName,
                                      HashGuid blockingProjectileName, float impactAngle)
{
    // The blocker needs a life component whose data has mTriggerOnHit set, so things that raise no
    // hits raise no blocks either. The order of the tests keeps each pointer from being followed
    // before it is checked.
    if (blocker == nullptr || blocker->mLife == nullptr || blocker->mLife->GetData() == nullptr ||
        !blocker->mLife->GetData()->mTriggerOnHit)
        return;
    WalkTriggerHandlers(Trigger::OnProjectileBlock, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        args.SetTable("Blocker", blocker->mScriptTable);
        args.SetString("WeaponName", weaponName);
        args.SetString("BlockingProjectileName", blockingProjectileName);
        SetLocation(args, "ProjectileX", "ProjectileY", projectileLocation);
        SetDegrees(args, "ImpactAngle", impactAngle);
        if (attacker != nullptr)
        {
            // The attacker's table is called Attacker here and AttackerTable in the hit and
            // projectile triggers; scripts depend on the exact name.
            args.SetTable("Attacker", attacker->mScriptTable);
            // Measured from the blocker to the attacker, not to the projectile, whose own position
            // is in ProjectileX and ProjectileY.
            args.SetDouble("DistanceSquared", static_cast<double>(DistanceSquaredBetween(*blocker, *attacker)));
        }
        script.Run(args);
        return true;
    });
}

// --- Weapons ---

void ScriptManager::OnWeaponCharging(Weapon* weapon)
{
    // The owner's table is the only field needed, so the shared helper itself serves as the fill
    // function.
    RunWeaponTrigger(Trigger::OnWeaponCharging, weapon, SetOwnerTable);
}

void ScriptManager::OnWeaponChargeCanceled(Weapon* weapon, float charge, bool postFire)
{
    // The lambda is called during the walk, while charge and postFire are still alive, so
    // capturing them by reference is enough. The cooldown state is read anew for each handler.
    RunWeaponTrigger(Trigger::OnWeaponChargeCanceled, weapon, [&](const LuaTable& args, const Thing* owner) {
        SetOwnerTable(args, owner);
        args.SetBool("OnCooldown", weapon->IsCoolingDown());
        args.SetDouble("Charge", static_cast<double>(charge));
        args.SetBool("AllowFire", weapon->GetWeaponData().mDef.mAllowFire);
        args.SetBool("PostFire", postFire);
    });
}

// Describes a shot just fired. Projectile data, request target, live projectile and target
// location are each optional, and the fields of an absent one are left out.
void ScriptManager::OnWeaponFired(Weapon* weapon, const Vector2* targetLocation, int32_t nearbyDangerId)
{
    RunWeaponTrigger(Trigger::OnWeaponFired, weapon, [&](const LuaTable& args, const Thing* owner) {
        // Asks for the charge window as it is at this moment, whereas OnHit reads the result
        // stored for the last shot.
        SetIfTrue(args, "IsPerfectCharge", weapon->IsInPerfectChargeWindow());
        if (const ProjectileData* projectile = weapon->GetProjectileData())
        {
            args.SetString("ProjectileName", projectile->mName);
            args.SetDouble("NumProjectiles", static_cast<double>(weapon->GetWeaponData().mDef.mNumProjectiles));
        }
        args.SetDouble("Charge", static_cast<double>(weapon->GetChargeFraction()));
        SetOwnerTable(args, owner);
        args.SetInt("NearbyDangerId", nearbyDangerId);
        if (const Thing* target = weapon->GetRequestTarget())
            args.SetInt("TargetId", target->mId);
        args.SetInt("ProjectileVolley", weapon->mVolley);
        // A shot may release several projectiles, but only the first live one gives its id and
        // position. NumProjectiles above holds the count from the weapon's data.
        if (const Projectile* projectile = ProjectileManager::GetFirstLiveProjectile(weapon))
        {
            args.SetInt("ProjectileId", projectile->mId);
            SetLocation(args, "ProjectileX", "ProjectileY", projectile->GetLocation());
        }
        // The location comes as a pointer so that null can mean a shot without a target point; a
        // point at (0, 0) is still sent.
        if (targetLocation != nullptr)
            SetLocation(args, "TargetX", "TargetY", *targetLocation);
    });
}

void ScriptManager::OnBlinkFinished(Weapon* weapon, bool canceled)
{
    RunWeaponTrigger(Trigger::OnBlinkFinished, weapon, [&](const LuaTable& args, const Thing* owner) {
        SetOwnerTable(args, owner);
        args.SetBool("Canceled", canceled);
    });
}

void ScriptManager::OnRamWeaponComplete(Weapon* weapon)
{
    RunWeaponTrigger(Trigger::OnRamWeaponComplete, weapon, SetOwnerTable);
}

void ScriptManager::OnWeaponFailedToFire(Weapon* weapon, bool controllable, bool freshInput)
{
    // OwnerTable is not among the fields here, though the handlers still run for the owner through
    // RunWeaponTrigger.
    RunWeaponTrigger(Trigger::OnWeaponFailedToFire, weapon, [&](const LuaTable& args, const Thing*) {
        args.SetBool("Controllable", controllable);
        args.SetBool("FreshInput", freshInput);
    });
}

void ScriptManager::OnWeaponTriggerRelease(Weapon* weapon, bool didFire)
{
    RunWeaponTrigger(Trigger::OnWeaponTriggerRelease, weapon, [&](const LuaTable& args, const Thing* owner) {
        SetOwnerTable(args, owner);
        args.SetBool("DidFire", didFire);
    });
}

void ScriptManager::OnWeaponClipEmpty(Weapon* weapon)
{
    RunWeaponTrigger(Trigger::OnWeaponClipEmpty, weapon, SetOwnerTable);
}

void ScriptManager::OnPerfectChargeWindowEntered(Weapon* weapon)
{
    RunWeaponTrigger(Trigger::OnPerfectChargeWindowEntered, weapon, SetOwnerTable);
}

// --- Effects ---

void ScriptManager::OnEffectApply(Effect* effect, Thing* victim, bool reapplied)
{
    if (effect == nullptr)
        return;
    WalkTriggerHandlers(Trigger::OnEffectApply, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetEffectVictim(args, victim);
        args.SetString("EffectType", EffectTypeText(effect->GetType()));
        args.SetString("EffectName", effect->GetName());
        SetIfTrue(args, "Reapplied", reapplied);
        args.SetInt("Stacks", effect->GetStackCount());
        args.SetDouble("Modifier", static_cast<double>(effect->mData.mDef.mModifier));
        args.SetDouble("Amount", static_cast<double>(effect->mData.mDef.mAmount));
        args.SetDouble("Duration", static_cast<double>(effect->mData.mDef.mDuration));
        args.SetDouble("TriggerDamage", static_cast<double>(effect->mData.mDef.mTriggerDamage));
        SetIfTrue(args, "IsVulnerabilityEffect", effect->mData.mDef.mIsVulnerabilityEffect);
        args.SetDouble("ElapsedTimeMultiplier", static_cast<double>(effect->mElapsedTimeMultiplier));
        // This is the victim's own time multiplier, next to the effect's one above, and it needs a
        // victim to be read from.
        if (victim != nullptr)
            args.SetDouble("UnitElapsedTimeMultiplier", static_cast<double>(victim->mElapsedTimeMultiplier));
        script.Run(args);
        return true;
    });
}

// The effect holds just its present multiplier, so the caller hands in the one from before the
// decrease and scripts can compare the two.
void ScriptManager::OnEffectStackDecrease(Effect* effect, Thing* victim, float oldElapsedTimeMultiplier)
{
    if (effect == nullptr)
        return;
    WalkTriggerHandlers(Trigger::OnEffectStackDecrease, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetEffectVictim(args, victim);
        args.SetString("EffectName", effect->GetName());
        args.SetInt("Stacks", effect->GetStackCount());
        args.SetDouble("ElapsedTimeMultiplier", static_cast<double>(effect->mElapsedTimeMultiplier));
        args.SetDouble("OldElapsedTimeMultiplier", static_cast<double>(oldElapsedTimeMultiplier));
        script.Run(args);
        return true;
    });
}

// Reports the effects a weapon canceled as one list. The weapon's owner is sent as the victim.
void ScriptManager::OnEffectCanceled(Weapon* weapon, const std::vector<HashGuid>& canceledEffectNames)
{
    if (weapon == nullptr || !HasTriggerHandlers(Trigger::OnEffectCanceled))
        return;
    WalkTriggerHandlers(Trigger::OnEffectCanceled, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetEffectVictim(args, weapon->Owner());
        args.SetString("WeaponName", weapon->GetName());
        // The list is made again for each handler under the global name CanceledEffectNames and is
        // also placed in the arguments as EffectNames.
        const LuaTable names = LuaInterface.CreateGlobalTable("CanceledEffectNames");
        // Lua lists start at 1, so the first name, index 0 here, goes to 1. An empty vector gives
        // an empty table.
        for (size_t i = 0; i < canceledEffectNames.size(); ++i)
            names.SetString(static_cast<int32_t>(i + 1), canceledEffectNames[i]);
        args.SetTable("EffectNames", names);
        script.Run(args);
        return true;
    });
}

void ScriptManager::OnEffectCleared(Effect* effect, Thing* victim)
{
    if (effect == nullptr)
        return;
    const World* world = World::Instance();
    // Looks up whether the unit the effect belonged to is still in the world. An id of -1 means it
    // had none, and without a world the answer is false. Scripts get it as Exists.
    const bool exists = world != nullptr && effect->mUnitId != -1 && world->GetThing(effect->mUnitId) != nullptr;
    WalkTriggerHandlers(Trigger::OnEffectCleared, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetEffectVictim(args, victim);
        args.SetString("EffectType", EffectTypeText(effect->GetType()));
        args.SetString("EffectName", effect->GetName());
        SetIfTrue(args, "Exists", exists);
        SetIfTrue(args, "IsVulnerabilityEffect", effect->mData.mDef.mIsVulnerabilityEffect);
        args.SetDouble("Modifier", static_cast<double>(effect->mData.mDef.mModifier));
        args.SetDouble("Amount", static_cast<double>(effect->mData.mDef.mAmount));
        args.SetDouble("ElapsedTimeMultiplier", static_cast<double>(effect->mElapsedTimeMultiplier));
        script.Run(args);
        return true;
    });
}

// Reports the force of a delayed knockback. Both immunities are worked out before the walk, so a
// handler that changes the victim does not alter what later handlers are told.
void ScriptManager::OnEffectDelayedKnockbackForce(Effect* effect, Thing* victim, float impactVelocity)
{
    if (effect == nullptr || victim == nullptr)
        return;
    const PhysicsComponent* physics = victim->mPhysics;
    // A grip at or above the unmovable limit counts as immunity, just like immunity to force. A
    // victim without physics gives false.
    const bool immuneToKnockUp =
        physics != nullptr && (physics->IsImmuneToForce() || physics->GetGrip() >= PhysicsComponent::kUnmovableGrip);
    // This is the setting in the victim's data, kept apart from the live state above so that
    // scripts can tell a lasting immunity from a passing one.
    const bool immuneToForceData = victim->GetData() != nullptr && victim->GetData()->mDef.mImmuneToForce;
    WalkTriggerHandlers(Trigger::OnEffectDelayedKnockbackForce, [&](Script& script) {
        const LuaTable args = Script::CreateTriggerArgs();
        SetEffectVictim(args, victim);
        args.SetString("EffectName", effect->GetName());
        args.SetDouble("ImpactVelocity", static_cast<double>(impactVelocity));
        args.SetBool("ImmuneToKnockUp", immuneToKnockUp);
        args.SetBool("ImmuneToForceDataValue", immuneToForceData);
        script.Run(args);
        return true;
    });
}

// --- Audio and input ---

void ScriptManager::OnMusicMarker(const std::string& markerName, int32_t position)
{
    VEL_SINGLE_THREAD_GUARD(sThreadGuard);
    // A marker that arrives during a load is dropped, not kept for later.
    if (sLoadInProgress.load() == 1)
        return;
    WalkTriggerHandlers(Trigger::OnMusicMarker, [&](Script& script) {
        VEL_CHECK(script.mTrigger == Trigger::OnMusicMarker, "mTrigger == Trigger::OnMusicMarker", nullptr);
        const LuaTable args = Script::CreateTriggerArgs();
        args.SetInt("Position", position);
        // The marker's name is handed over as the name to run under, and its position is the only
        // field in the table.
        script.RunForThing(nullptr, markerName.c_str(), args);
        return true;
    });
}

// Raises the pressed and released triggers for the controls that each handler names. It does
// nothing during loads, in editing mode, or without a valid Lua state, input handler or player.
void ScriptManager::OnControlPressedOrReleased(InputHandler* input, Player* player)
{
    VEL_SINGLE_THREAD_GUARD(sThreadGuard);
    if (sLoadInProgress.load() == 1 || !LuaInterface.IsValid() || ConfigOptions::EditingMode || input == nullptr ||
        player == nullptr)
        return;
    const World* world = World::Instance();
    // Input counts only in a running world from its second frame on: a frame count of 1 is still
    // refused and 2 is accepted.
    if (world == nullptr || !world->mIsRunning || world->mFrameCount <= 1)
        return;
    // Presses are handled before releases, so a control that is both in the same call reaches the
    // pressed handlers first.
    for (const bool pressed : {true, false})
    {
        WalkTriggerHandlers(pressed ? Trigger::OnControlPressed : Trigger::OnControlReleased, [&](Script& script) {
            // A handler's names are names of controls here. The first one that matches runs the
            // handler and ends the loop, so a handler for two controls pressed together runs once,
            // with the name listed first.
            for (const HashGuid& name : script.mNames)
            {
                const Control* control = Controls::GetControl(name);
                // A name that no control answers to is skipped, and the handler's later names
                // still get their turn.
                if (control == nullptr ||
                    !(pressed ? input->IsControlPressed(control) : input->IsControlReleased(control)))
                    continue;
                const LuaTable args = Script::CreateTriggerArgs();
                // The use target is fetched anew for each run, because an earlier handler may have
                // changed it. Without a target the field is absent.
                if (const Thing* useTarget = player->mUseTarget.Get())
                    args.SetTable("UseTarget", useTarget->mScriptTable);
                script.RunForThing(player->mActiveUnit, name, args);
                break;
            }
            return true;
        });
    }
}

void ScriptManager::OnControlHotSwap()
{
    VEL_SINGLE_THREAD_GUARD(sThreadGuard);
    // The hook comes before the checks below, so it hears of a swap even during a load or without
    // a running world, when no script handler is run.
    if (sPlayerTriggerHook != nullptr)
        sPlayerTriggerHook(Trigger::OnControlHotSwap, nullptr);
    if (sLoadInProgress.load() == 1 || !LuaInterface.IsValid() || ConfigOptions::EditingMode)
        return;
    const World* world = World::Instance();
    if (world == nullptr || !world->mIsRunning || world->mFrameCount <= 1)
        return;
    RunAllForThing(Trigger::OnControlHotSwap, nullptr, HashGuid());
}

}  // namespace vel
