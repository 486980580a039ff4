// Script actions that put status effects on units.
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <string_view>
#include <unordered_set>

namespace vel
{

// Writes the table's entries onto the record one by one through reflection. A bad entry is
// reported and skipped, and the walk goes on with the next, so one mistake does not lose the other
// properties.
void ApplyEffectDataProperties(const LuaTable& properties, EffectData& data, const char* effectName)
{
    if (!properties.IsValid())
        return;
    // An unset key starts the walk and an unset key ends it. The step sits in the loop header, so
    // the continue statements below still advance.
    for (LuaKey key = properties.Next(LuaKey()); key.IsSet(); key = properties.Next(key))
    {
        // strVal can be read only when the key is a string. A list-style entry such as { 5 } has
        // the integer key 1 and stops here.
        if (key.type != LuaKeyStr)
        {
            VEL_CHECK(false, "lua_key.type == LuaKeyStr", nullptr);
            continue;
        }
        // ApplyEffect has already named the record from EffectName, and the properties may not
        // rename it.
        if (std::string_view(key.strVal) == "Name")
        {
            VEL_CHECK(false, "key != Name", nullptr, "DataProperties can't include a Name value for %s", effectName);
            continue;
        }
        ReflectionHelper::SetPropertyByName(&data, key.strVal, properties.GetValue(key.strVal),
                                            ValueChangeType::Absolute, true);
    }
}

// Finds an effect by name on a weapon of the unit in Id, or else on that weapon's projectile, and
// applies it to each destination unit. A missing unit, weapon or effect ends the call quietly.
void ScriptAction::ApplyEffectFromWeapon(ScriptActionArgs& args)
{
    const bool supported = args.HasKey("Id") && !args.HasKey("Name") && !args.HasKey("Names") && !args.HasKey("Ids") &&
                           !args.HasKey("DestinationName") && !args.HasKey("DestinationNames");
    LuaAssert(args, supported, "Unsupported ApplyEffectFromWeapon lookup");
    World* world = World::Instance();
    // A missing Id is looked up as 0. Each step passes null on, so one test after the cast covers
    // no world, no thing and a thing that is not a unit.
    Thing* owner = world != nullptr ? world->GetThing(args.GetInt("Id", 0)) : nullptr;
    Unit* unit = owner != nullptr ? owner->cast<Unit>() : nullptr;
    if (unit == nullptr)
        return;
    const HashGuid weaponName = args.GetHashGuid("WeaponName", HashGuid());
    Weapon* weapon = unit->mWeapons.GetWeapon(weaponName);
    // AutoEquip gives the unit the weapon when it lacks it. Nothing here takes the weapon away
    // again afterwards.
    if (weapon == nullptr && args.GetBool("AutoEquip", false))
        weapon = unit->mWeapons.AddWeaponByName(weaponName);
    if (weapon == nullptr)
        return;

    const HashGuid effectName = args.GetHashGuid("EffectName", HashGuid());
    // The weapon's own effects are searched first, so they win over a projectile effect of the
    // same name.
    const EffectData* effect = weapon->GetWeaponData().FindEffect(effectName);
    if (effect == nullptr)
    {
        // UseBase, on by default, takes the projectile record that the weapon's definition names;
        // otherwise the weapon itself is asked for its projectile data.
        ProjectileData* projectile = args.GetBool("UseBase", true)
                                         ? GameDataManager::GetProjectileData(weapon->GetWeaponData().mDef.mProjectile)
                                         : weapon->GetProjectileData();
        if (projectile != nullptr)
            effect = projectile->FindEffect(effectName);
    }
    if (effect == nullptr)
        return;

    // A copy: an applied effect runs scripts, which may change the weapon's records under us.
    const EffectData record = *effect;
    const float duration = args.GetFloat("Duration", 0.0f);
    // A set, so a destination listed twice gets the effect once.
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    for (Thing* destination : destinations)
    {
        Unit* target = destination->cast<Unit>();
        if (target == nullptr)
            continue;
        Effect* applied = target->mStatus.ApplyEffect(record, weapon, -1.0f);
        // A Duration that is zero, negative or left out keeps the time the effect was applied
        // with.
        if (applied != nullptr && duration > 0.0f)
            applied->SetTimeRemaining(duration);
    }
}

// Builds the effect record from EffectName and DataProperties instead of taking it from a weapon,
// which is why the weapon argument is null in the calls below.
void ScriptAction::ApplyEffect(ScriptActionArgs& args)
{
    const bool supported = args.HasKey("Id") && !args.HasKey("Names") && !args.HasKey("Ids") &&
                           !args.HasKey("DestinationName") && !args.HasKey("DestinationNames") &&
                           !args.GetDestinationIds().empty();
    LuaAssert(args, supported, "Unsupported ApplyEffect lookup");
    const char* effectName = args.GetString("EffectName", "");
    World* world = World::Instance();
    // An Id that is not a number ends the call here, where GetInt alone would fall back to a
    // default and look up some other id.
    if (world == nullptr || args.mTable.GetType("Id") != LuaValueType::Number)
        return;
    Thing* source = world->GetThing(args.GetInt("Id", 0));
    if (source == nullptr)
        return;

    EffectData data;
    data.mName = HashGuid(effectName);
    ApplyEffectDataProperties(args.GetTable("DataProperties", LuaTable()), data, effectName);
    const float impactAngle = args.GetFloat("ImpactAngle", -1.0f);
    // With NumStacks 3 the effect is applied once and re-applied twice, for stack 2 with more to
    // come and for stack 3 without. At 1 or less only the first application happens.
    const int32_t numStacks = args.GetInt("NumStacks", 1);
    // Copied before the loop because applying an effect can run scripts. After this the source is
    // only compared by address, and each destination is looked up afresh by its id.
    const int32_t sourceId = source->mId;

    for (int32_t id : args.GetDestinationIds())
    {
        Thing* thing = world->GetThing(id);
        Unit* unit = thing != nullptr ? thing->cast<Unit>() : nullptr;
        if (unit == nullptr)
            continue;
        // An empty mIgnoreExactName excludes nobody; without that test it would match a unit with
        // an empty name.
        if (!data.mDef.mIgnoreExactName.empty() && unit->GetName() == data.mDef.mIgnoreExactName)
            continue;
        // A source that targets itself takes the forced path, which uses neither the impact angle
        // nor NumStacks.
        if (thing == source)
        {
            unit->mStatus.ApplyEffectForced(data, nullptr);
            continue;
        }
        Effect* effect = unit->mStatus.ApplyEffect(data, nullptr, impactAngle);
        if (effect == nullptr)
            continue;
        effect->mSourceId = sourceId;
        // Every re-application but the last tells the effect that more are coming.
        for (int32_t stack = 2; stack <= numStacks; ++stack)
            effect->Reapply(&data, nullptr, impactAngle, stack < numStacks);
    }
}

}  // namespace vel
