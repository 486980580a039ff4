// Script actions that read a field of a data record or of a live game object by its name, and a
// few numbers derived from weapons and effects. A target that is missing or of the wrong kind, and
// a name that is no field, answer the empty result: a text Value without text, which the script
// receives as nil.
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptionLookup.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <string>
#include <unordered_set>

namespace vel
{
namespace
{

// GetWeaponEffectiveRange's answer when no named unit has the weapon; GetWeaponChargeFraction's
// without player 0's unit or its weapon.
constexpr float kNoWeaponReading = -1.0f;

// Answers script queries by finding an object, looking up a field on it or on its data record by
// name, and turning that field into a Value. Lookups run from id to thing to unit to weapon and
// hand null onward, so a miss at any step ends in the same empty answer. Results from reflection
// pass through ReadingOrEmpty before they leave. Queries that accept several things stop at the
// first one that can answer. Most argument checks only report and let the lookup go on.
Value EmptyReading()
{
    return Value(static_cast<const char*>(nullptr));
}

// A field that does not exist reads as None, which the call bridge hands back as no result at all
// (the script would see its own argument table); it answers the empty result, nil for the script.
Value ReadingOrEmpty(Value value)
{
    return value.GetType() == TypeId::None ? EmptyReading() : value;
}

// The thing of "Id" when "Id" reads as an integer (numeric text included); null otherwise.
Thing* FindThingOfId(const ScriptActionArgs& args)
{
    int32_t id = 0;
    // A missing or unreadable "Id" is told apart from an id of 0 by the result of TryGetInt, not
    // by the value.
    if (!args.mTable.TryGetInt("Id", id))
        return nullptr;
    const World* world = World::Instance();
    return world != nullptr ? world->GetThing(id) : nullptr;
}

Unit* FindUnitOfId(const ScriptActionArgs& args)
{
    Thing* thing = FindThingOfId(args);
    return thing != nullptr ? thing->cast<Unit>() : nullptr;
}

Weapon* FindWeaponOfId(const ScriptActionArgs& args)
{
    Unit* unit = FindUnitOfId(args);
    // Null covers a missing id, a thing that is no unit and a unit without that weapon; callers
    // cannot tell which it was.
    return unit != nullptr ? unit->mWeapons.GetWeapon(args.GetHashGuid("WeaponName", HashGuid())) : nullptr;
}

// The projectile data the weapon of "Id" fires, or spawns with "SpawnedProjectile".
ProjectileData* FindWeaponProjectileData(const ScriptActionArgs& args)
{
    Weapon* weapon = FindWeaponOfId(args);
    if (weapon == nullptr)
        return nullptr;
    // Both getters' results go on unchecked, because ReadField accepts a null record.
    return args.GetBool("SpawnedProjectile", false) ? weapon->GetSpawnedProjectileData() : weapon->GetProjectileData();
}

// Works for any record type that has GetFieldByName. A null record and an unknown field give the
// same empty answer.
template <typename Record>
Value ReadField(Record* record, const char* property)
{
    return record != nullptr ? ReadingOrEmpty(ReflectionHelper::GetValue(record->GetFieldByName(property)))
                             : EmptyReading();
}

// The first thing of "Id"/"Ids" and "Name"/"Names" for which `read` answers; later things are
// never tried, whatever the first one's lookup gives.
template <typename Read>
Value ReadFirstThing(ScriptActionArgs& args, Read read)
{
    // The set drops duplicates but has no defined order, so when several things qualify, which one
    // answers does not follow the order of the script's ids.
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    // Held as a string of its own, so the pointer passed to `read` stays valid through the whole
    // loop.
    const std::string property = args.GetString("Property", "");
    for (Thing* thing : things)
    {
        Value value;
        // True means the thing was the right kind, not that the field exists: an unknown field on
        // the first suitable thing ends the search with the empty answer.
        if (read(*thing, property.c_str(), value))
            return value;
    }
    return EmptyReading();
}

}  // namespace

float ScriptAction::GetEffectTimeRemaining(ScriptActionArgs& args)
{
    const HashGuid effectName(args.GetString("EffectName", ""));
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    for (Thing* thing : things)
    {
        const Unit* unit = thing->cast<Unit>();
        // Things that are no units, or units without the effect, are passed over, so one affected
        // unit among several is enough.
        if (const Effect* effect = unit != nullptr ? unit->mStatus.GetEffect(effectName) : nullptr)
            return effect->mTimeRemaining;
    }
    // No effect found reads as no time left; a script cannot tell this from an effect whose
    // remaining time is exactly zero.
    return 0.0f;
}

float ScriptAction::GetWeaponEffectiveRange(ScriptActionArgs& args)
{
    const HashGuid weaponName(args.GetString("WeaponName", ""));
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    for (Thing* thing : things)
    {
        const Unit* unit = thing->cast<Unit>();
        // The first unit that carries the weapon answers; the ranges of the others are neither
        // compared nor combined.
        if (const Weapon* weapon = unit != nullptr ? unit->mWeapons.GetWeapon(weaponName) : nullptr)
            return weapon->GetRange(false, false, true);
    }
    return kNoWeaponReading;
}

Value ScriptAction::GetUnitDataValue(ScriptActionArgs& args)
{
    // The result is ignored on purpose of flow: after the report a missing "Id" finds no unit and
    // a missing "Property" becomes an empty name.
    LuaAssert(args, args.HasKey("Id") && args.HasKey("Property"), "Unsupported GetUnitDataValue lookups");
    const Unit* unit = FindUnitOfId(args);
    // The unit resolves the name itself and returns a Value, so None has to be turned into the
    // empty answer here instead of in ReadField.
    return unit != nullptr ? ReadingOrEmpty(unit->GetUnitDataValue(args.GetString("Property", ""))) : EmptyReading();
}

Value ScriptAction::GetThingDataValue(ScriptActionArgs& args)
{
    // Names and "Ids" are reported and then ignored; the thing comes from "Id" alone.
    LuaAssert(args, !args.HasKey("Name") && !args.HasKey("Names") && !args.HasKey("Ids"),
              "Unsupported GetThingDataValue lookups");
    const Thing* thing = FindThingOfId(args);
    return ReadField(thing != nullptr ? thing->GetData() : nullptr, args.GetString("Property", ""));
}

Value ScriptAction::GetInteractDataValue(ScriptActionArgs& args)
{
    return ReadFirstThing(args, [](Thing& thing, const char* property, Value& out) {
        // A thing without an interaction is passed over: given a plain thing and one with an
        // interaction, the second answers whichever comes first.
        if (thing.mInteract == nullptr)
            return false;
        out = ReadField(thing.mInteract->mData, property);
        return true;
    });
}

Value ScriptAction::GetLifeDataValue(ScriptActionArgs& args)
{
    return ReadFirstThing(args, [](Thing& thing, const char* property, Value& out) {
        // Only a missing life component moves the search on; a life whose data lacks the field
        // still ends it.
        if (thing.mLife == nullptr)
            return false;
        out = ReadField(thing.mLife->GetData(), property);
        return true;
    });
}

Value ScriptAction::GetUnitProperty(ScriptActionArgs& args)
{
    return ReadFirstThing(args, [](Thing& thing, const char* property, Value& out) {
        Unit* unit = thing.cast<Unit>();
        if (unit == nullptr)
            return false;
        // Reads the unit object's own property, where GetUnitDataValue asks for a value of its
        // data.
        out = ReadingOrEmpty(ReflectionHelper::GetValue(unit->GetPropertyInfo(property)));
        return true;
    });
}

Value ScriptAction::GetWeaponProperty(ScriptActionArgs& args)
{
    LuaAssert(args, args.HasKey("Property") && args.HasKey("WeaponName"), "Unsupported GetWeaponProperty lookups");
    // The field is looked up on the weapon object itself; GetWeaponDataValue looks on the weapon's
    // data record.
    return ReadField(FindWeaponOfId(args), args.GetString("Property", ""));
}

Value ScriptAction::GetWeaponDataValue(ScriptActionArgs& args)
{
    LuaAssert(args, args.HasKey("Id") && args.HasKey("Property") && args.HasKey("WeaponName"),
              "Unsupported GetWeaponDataValue lookups");
    Weapon* weapon = FindWeaponOfId(args);
    return ReadField(weapon != nullptr ? &weapon->GetWeaponData() : nullptr, args.GetString("Property", ""));
}

Value ScriptAction::GetProjectileProperty(ScriptActionArgs& args)
{
    // Two kinds of target are supported: a live projectile by "ProjectileId", or the projectile
    // data of a unit's weapon by "Id" and "WeaponName".
    const bool hasTarget = args.HasKey("ProjectileId") || (args.HasKey("Id") && args.HasKey("WeaponName"));
    LuaAssert(args, hasTarget && args.HasKey("Property"), "Unsupported GetProjectileProperty lookups");
    const std::string property = args.GetString("Property", "");
    // The key's presence chooses the path. If that projectile is gone the answer is empty, with no
    // fallback to a weapon given alongside.
    if (args.HasKey("ProjectileId"))
    {
        Projectile* projectile = ProjectileManager::GetProjectile(args.GetInt("ProjectileId", 0));
        if (projectile == nullptr)
            return EmptyReading();
        // This name is computed, not stored: a data radius of 200 with a modifier of 1.5 answers
        // 300. The weapon path below does not know it.
        if (property == "ModifiedDamageRadius")
            return Value(projectile->mProjectileData.mDef.mDamageRadius * projectile->mBlastRadiusModifier);
        return ReadingOrEmpty(ReflectionHelper::GetValue(projectile->GetFieldByName(property.c_str())));
    }
    return ReadField(FindWeaponProjectileData(args), property.c_str());
}

Value ScriptAction::GetProjectileDataValue(ScriptActionArgs& args)
{
    LuaAssert(args, args.HasKey("Id") && args.HasKey("Property"), "Unsupported GetProjectileDataValue lookups");
    int32_t id = 0;
    if (!args.mTable.TryGetInt("Id", id))
        return EmptyReading();
    const std::string property = args.GetString("Property", "");
    // A live projectile answers from its own copy, which scripts may have changed.
    if (Projectile* projectile = ProjectileManager::GetProjectile(id))
        return ReadField(&projectile->mProjectileData, property.c_str());
    // The id named no live projectile, so the same "Id" is now read as a unit's, and "WeaponName"
    // picks the weapon. A projectile therefore wins whenever the id names one.
    return ReadField(FindWeaponProjectileData(args), property.c_str());
}

Value ScriptAction::GetEffectDataValue(ScriptActionArgs& args)
{
    LuaAssert(args, args.HasKey("EffectName") && args.HasKey("Property") && args.HasKey("WeaponName"),
              "Unsupported GetEffectDataValue lookups");
    // Starts from the weapon's record in the game data, so no unit has to carry the weapon and
    // changes to a unit's own weapon data are not consulted.
    WeaponData* weapon = GameDataManager::GetWeaponData(args.GetHashGuid("WeaponName", HashGuid()));
    if (weapon == nullptr)
        return EmptyReading();
    const HashGuid effectName = args.GetHashGuid("EffectName", HashGuid());
    EffectData* effect = weapon->FindEffect(effectName);
    // The projectile's effects are searched only when the weapon has none of that name, so the
    // weapon's effect wins if both have one.
    if (effect == nullptr)
    {
        ProjectileData* projectile = GameDataManager::GetProjectileData(weapon->mDef.mProjectile);
        effect = projectile != nullptr ? projectile->FindEffect(effectName) : nullptr;
    }
    return ReadField(effect, args.GetString("Property", ""));
}

Value ScriptAction::GetBaseDataValue(ScriptActionArgs& args)
{
    const std::string type = args.GetString("Type", "");
    const std::string name = args.GetString("Name", "");
    // Missing arguments go in as empty text, and a result of None comes back to the script as nil.
    return ReadingOrEmpty(GameDataManager::GetPropertyValue(type.c_str(), name.c_str(), args.GetString("Property", "")));
}

Value ScriptAction::GetConfigOptionValue(ScriptActionArgs& args)
{
    const std::vector<std::string>& names = args.GetNames();
    // The early return is needed here, unlike in the readers that only report, because front() of
    // an empty vector is undefined.
    if (!LuaAssert(args, !names.empty(), "GetConfigOptionValue has no option name"))
        return EmptyReading();
    return ReadingOrEmpty(ReflectionHelper::GetValue(ConfigOptions::GetPropertyInfo(names.front().c_str())));
}

float ScriptAction::GetWeaponChargeFraction(ScriptActionArgs& args)
{
    const std::vector<std::string>& names = args.GetNames();
    if (!LuaAssert(args, !names.empty(), "GetWeaponChargeFraction has no weapon name"))
        return kNoWeaponReading;
    // The weapon is looked for on the active unit of player 0 alone, and a missing player, unit or
    // weapon carries null down to the last line.
    const Player* player = PlayerManager::Instance().GetPlayer(0);
    const Thing* active = player != nullptr ? player->mActiveUnit : nullptr;
    const Unit* unit = active != nullptr ? active->cast<Unit>() : nullptr;
    const Weapon* weapon = unit != nullptr ? unit->mWeapons.GetWeapon(HashGuid(names.front().c_str())) : nullptr;
    // The negative answer keeps "no weapon" distinct from a weapon that reports a charge of zero.
    return weapon != nullptr ? weapon->GetChargeFraction() : kNoWeaponReading;
}

}  // namespace vel
