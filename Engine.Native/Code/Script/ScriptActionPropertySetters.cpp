// Script actions that change a property of game objects by its name: things, their life and
// interaction, obstacles, units, weapons, projectiles and weapon effects, the components of things,
// and the unit player 0 controls. The objects' setters find the field by name; these bodies only
// find the targets.
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{
namespace
{

// Applies a script's change of a named property to the objects the script points at. The bodies
// read the property name, the kind of change and the value, resolve ids through this look-up or
// the argument helpers, and hand the three to the target's setter. A missing target or one of the
// wrong kind is skipped without a report. For things, lives and weapons, "DataValue" chooses
// between the data and the object's own property, and counts as true when absent.
Thing* FindPropertyTarget(int32_t id)
{
    const World* world = World::Instance();
    return world != nullptr ? world->GetThing(id) : nullptr;
}

// The actions that take their targets from destination ids alone report names and "Id"/"Ids",
// which they ignore, and go on.
void AssertDestinationLookup(const ScriptActionArgs& args, const char* action)
{
    const bool supported = !args.HasKey("DestinationName") && !args.HasKey("DestinationNames") &&
                           !args.HasKey("Id") && !args.HasKey("Ids");
    LuaAssert(args, supported, "Unsupported %s lookup", action);
}

// "DestinationId" when it reads as a number (numeric text included), else the entries of
// "DestinationIds" up to the first that does not.
std::vector<int32_t> ReadRawDestinationIds(const ScriptActionArgs& args)
{
    std::vector<int32_t> ids;
    int32_t id = 0;
    // A readable "DestinationId" hides "DestinationIds" completely; the two are never merged.
    if (args.mTable.TryGetInt("DestinationId", id))
    {
        ids.push_back(id);
        return ids;
    }
    LuaTable list;
    if (!args.mTable.TryGetTable("DestinationIds", list))
        return ids;
    // With {3, "5", false, 8} the result is 3 and 5. Repeated ids are kept, so a relative change
    // reaches the same target once per mention.
    for (int32_t index = 1; list.TryGetIntAt(index, id); ++index)
        ids.push_back(id);
    return ids;
}

ValueChangeType ReadValueChangeType(const ScriptActionArgs& args)
{
    // A script that names no kind of change gets "Absolute".
    return ReflectionHelper::ParseValueChangeType(args.GetString("ValueChangeType", "Absolute"), false);
}

// The script's "Value"; the text "null" in any case clears a reference field, so it becomes None.
Value ReadClearableValue(const ScriptActionArgs& args)
{
    Value value = args.GetValue();
    // The weapon, projectile and effect setters read their value this way; the other setters pass
    // the script's value on unchanged, so "null" stays a text there.
    if (IsNullText(value))
        return Value();
    return value;
}

Weapon* FindUnitWeapon(int32_t unitId, HashGuid weaponName)
{
    Thing* thing = FindPropertyTarget(unitId);
    Unit* unit = thing != nullptr ? thing->cast<Unit>() : nullptr;
    // Null stands for a missing thing, a thing that is no unit, or a unit without the weapon;
    // callers skip all three alike.
    return unit != nullptr ? unit->mWeapons.GetWeapon(weaponName) : nullptr;
}

void SetProjectilesProperty(const ScriptActionArgs& args, const char* property, const Value& value,
                            ValueChangeType change, bool dataValue)
{
    // The key's presence alone asks for the filter, whatever its value.
    const bool skipPlayers = args.HasKey("AllNonPlayerProjectiles");
    // A copy: a changed projectile may end and leave the live list.
    const std::vector<Projectile*> projectiles = ProjectileManager::GetActiveProjectiles();
    for (Projectile* projectile : projectiles)
    {
        if (skipPlayers)
        {
            const Thing* owner = projectile->Owner();
            // A projectile without an owner is left out too: the filter wants an owner that is
            // known and is not a player unit.
            if (owner == nullptr || owner->cast<PlayerUnit>() != nullptr)
                continue;
        }
        if (dataValue)
        {
            projectile->SetDataValue(property, value, change);
            continue;
        }
        ReflectionHelper::SetPropertyByName(static_cast<Thing*>(projectile), property, value, change, true);
        // The animation needs a link to the projectile's time modifier once the multiplier is set,
        // but only when the projectile's data asks to follow it.
        if (std::strcmp(property, "ElapsedTimeMultiplier") == 0 && projectile->mAnimation != nullptr &&
            projectile->mProjectileData.mDef.mUseAttachedToTimeMultiplier)
            projectile->mAnimation->AttachTimeModifier(projectile);
    }
}

void SetOneThingProperty(const ScriptActionArgs& args, Thing& thing, const char* property, const Value& value,
                         ValueChangeType change, bool dataValue)
{
    if (!dataValue)
    {
        ReflectionHelper::SetPropertyByName(&thing, property, value, change, true);
        // Freezing stops the animation's timers, not only the thing's own.
        if (std::strcmp(property, "AnimFreeze") == 0 && thing.mAnimation != nullptr)
        {
            // Reads the field back after the change instead of the script's value, so the
            // animation follows what the thing really holds now.
            if (thing.mAnimFreeze)
                thing.mAnimation->Freeze();
            else
                thing.mAnimation->Unfreeze();
        }
    }
    else if (std::strcmp(property, "GrannyTexture") == 0)
    {
        // This name and the next go to setters of their own that also need a second name from the
        // arguments. The kind of change plays no part for them.
        thing.SetGrannyTexture(value.ToHashGuid(), args.GetHashGuid("AttachmentMeshName", HashGuid()));
    }
    else if (std::strcmp(property, "GrannyAlternateModelAttachment") == 0)
    {
        thing.SetAlternateModelAttachment(value.ToHashGuid(), args.GetHashGuid("OriginalAttachmentModel", HashGuid()));
    }
    else
    {
        // Any other name goes to the thing's data under that name.
        thing.SetDataValue(property, value, change);
    }
}

// The component name is the first name; a call without one is reported and changes nothing.
bool ReadComponentName(ScriptActionArgs& args, const char* action, std::string& name)
{
    const std::vector<std::string>& names = args.GetNames();
    // Guards front() below, which is undefined on an empty vector. `name` is left untouched on
    // failure.
    if (!LuaAssert(args, !names.empty(), "%s has no component name", action))
        return false;
    name = names.front();
    return true;
}

}  // namespace

void ScriptAction::SwitchActiveUnit(ScriptActionArgs& args)
{
    Player* player = PlayerManager::Instance().GetPlayer(0);
    if (player == nullptr)
        return;
    // The ids are tried in order and the first that names a player unit wins; others, such as the
    // id of an ordinary unit, are passed over.
    for (int32_t id : args.GetIds())
    {
        Thing* thing = FindPropertyTarget(id);
        if (thing != nullptr && thing->cast<PlayerUnit>() != nullptr)
        {
            // Returns after one switch, so later ids cannot replace the chosen unit.
            player->SetActiveUnit(thing);
            return;
        }
    }
}

void ScriptAction::SetThingProperty(ScriptActionArgs& args)
{
    const std::string property = args.GetString("Property", "");
    const ValueChangeType change = ReadValueChangeType(args);
    const bool dataValue = args.GetBool("DataValue", true);
    const Value value = args.GetValue();
    // Either flag turns the action to live projectiles, and the destination ids are then not read
    // at all.
    if (args.GetBool("AllProjectiles", false) || args.GetBool("AllNonPlayerProjectiles", false))
    {
        SetProjectilesProperty(args, property.c_str(), value, change, dataValue);
        return;
    }
    std::unordered_set<Thing*> things;
    // The set holds each thing once, so a relative change is applied a single time even if the
    // script names a thing twice.
    args.GetDestinationThingIds(things);
    for (Thing* thing : things)
        SetOneThingProperty(args, *thing, property.c_str(), value, change, dataValue);
}

void ScriptAction::SetLifeProperty(ScriptActionArgs& args)
{
    AssertDestinationLookup(args, "SetLifeProperty");
    const std::string property = args.GetString("Property", "");
    const ValueChangeType change = ReadValueChangeType(args);
    const Value value = args.GetValue();
    for (int32_t id : ReadRawDestinationIds(args))
    {
        Thing* thing = FindPropertyTarget(id);
        // Things without a life component are skipped and the remaining ids still get the change.
        if (thing == nullptr || thing->mLife == nullptr)
            continue;
        // By default the life's data changes; "DataValue" false aims at the life component's own
        // property.
        if (args.GetBool("DataValue", true))
            thing->mLife->SetLifeDataValue(property.c_str(), value, change);
        else
            thing->mLife->SetLifeProperty(property.c_str(), value, change);
    }
}

void ScriptAction::SetObstacleProperty(ScriptActionArgs& args)
{
    AssertDestinationLookup(args, "SetObstacleProperty");
    const std::string property = args.GetString("Property", "");
    const ValueChangeType change = ReadValueChangeType(args);
    const Value value = args.GetValue();
    for (int32_t id : args.GetDestinationIds())
    {
        Thing* thing = FindPropertyTarget(id);
        // An id that names a thing of another kind gives null from the cast and is passed over.
        if (Obstacle* obstacle = thing != nullptr ? thing->cast<Obstacle>() : nullptr)
            obstacle->SetScriptProperty(property.c_str(), value, change);
    }
}

void ScriptAction::SetInteractProperty(ScriptActionArgs& args)
{
    AssertDestinationLookup(args, "SetInteractProperty");
    const std::string property = args.GetString("Property", "");
    const ValueChangeType change = ReadValueChangeType(args);
    for (int32_t id : args.GetDestinationIds())
    {
        // The value is read from the arguments anew for each thing, where the neighbouring actions
        // read it once before the loop.
        if (Thing* thing = FindPropertyTarget(id))
            thing->SetInteractProperty(property.c_str(), args.GetValue(), change);
    }
}

void ScriptAction::SetUnitProperty(ScriptActionArgs& args)
{
    AssertDestinationLookup(args, "SetUnitProperty");
    const std::string property = args.GetString("Property", "");
    const ValueChangeType change = ReadValueChangeType(args);
    const Value value = args.GetValue();
    // Uses the raw id list like SetLifeProperty, so the list ends at its first entry that does not
    // read as a number.
    for (int32_t id : ReadRawDestinationIds(args))
    {
        Thing* thing = FindPropertyTarget(id);
        if (Unit* unit = thing != nullptr ? thing->cast<Unit>() : nullptr)
            unit->SetUnitProperty(property.c_str(), value, change);
    }
}

void ScriptAction::SetWeaponProperty(ScriptActionArgs& args)
{
    const HashGuid weaponName = args.GetHashGuid("WeaponName", HashGuid());
    // The report does not stop the action: the look-up goes on with the empty name, and units that
    // give no weapon for it are skipped.
    LuaAssert(args, !weaponName.empty(), "SetWeaponProperty has no WeaponName");
    const std::string property = args.GetString("Property", "");
    const ValueChangeType change = ReadValueChangeType(args);
    const Value value = ReadClearableValue(args);
    for (int32_t id : args.GetDestinationIds())
    {
        Weapon* weapon = FindUnitWeapon(id, weaponName);
        if (weapon == nullptr)
            continue;
        // By default the weapon's data changes; "DataValue" false sets the property on the weapon
        // object by reflection.
        if (args.GetBool("DataValue", true))
            weapon->SetDataProperty(property.c_str(), value, change);
        else
            ReflectionHelper::SetPropertyByName(weapon, property.c_str(), value, change, true);
    }
}

void ScriptAction::SetProjectileProperty(ScriptActionArgs& args)
{
    const std::string property = args.GetString("Property", "");
    const ValueChangeType change = ReadValueChangeType(args);
    const Value value = ReadClearableValue(args);
    // The key alone selects the live projectile. If that one is gone the action ends, and a weapon
    // named alongside is not changed.
    if (args.HasKey("ProjectileId"))
    {
        Projectile* projectile = ProjectileManager::GetProjectile(args.GetInt("ProjectileId", 0));
        if (projectile == nullptr)
            return;
        // The change goes to the projectile's own copy of the data, so other shots of the same
        // weapon keep theirs.
        ReflectionHelper::SetPropertyByName(&projectile->mProjectileData, property.c_str(), value, change, false);
        if (property == "Range")
        {
            // The flying range takes the same change as the data's, so a multiplied range scales
            // what the projectile has left to fly rather than becoming the factor itself.
            ReflectionHelper::ApplyValueChange(PlainFieldInfo(TypeId::Float, &projectile->mRange), value, change);
            // The square is stored beside the range and must follow it. With a factor of 0.5, a
            // remaining range of 400 becomes 200 and the square 40000; leaving it out would keep
            // the old 160000.
            projectile->mRangeSqrd = projectile->mRange * projectile->mRange;
        }
        return;
    }
    // This path changes a unit's weapon, not projectiles found by id. Without "DestinationId" the
    // look-up uses id 0.
    Weapon* weapon = FindUnitWeapon(args.GetInt("DestinationId", 0), args.GetHashGuid("WeaponName", HashGuid()));
    if (weapon == nullptr)
        return;
    const char* projectileName = args.GetString("ProjectileName", "");
    const char* excludeName = args.GetString("ExcludeProjectileName", "");
    // With neither name given, the change goes to the weapon's projectiles as a whole; one of the
    // two is enough to take the filtered call, with the other passed as empty text.
    if (*projectileName == '\0' && *excludeName == '\0')
        weapon->SetProjectilePropertyAll(property.c_str(), value, change);
    else
        weapon->SetProjectileProperty(property.c_str(), value, change, projectileName, excludeName);
}

void ScriptAction::SetEffectProperty(ScriptActionArgs& args)
{
    const std::string property = args.GetString("Property", "");
    const ValueChangeType change = ReadValueChangeType(args);
    const Value value = ReadClearableValue(args);
    Weapon* weapon = FindUnitWeapon(args.GetInt("DestinationId", 0), args.GetHashGuid("WeaponName", HashGuid()));
    // A missing unit or weapon ends the action without a report. The effect's name is left for the
    // weapon to resolve.
    if (weapon != nullptr)
        weapon->SetEffectProperty(args.GetHashGuid("EffectName", HashGuid()), property.c_str(), value, change);
}

void ScriptAction::DisableComponent(ScriptActionArgs& args)
{
    std::string name;
    // Checked before the things are gathered, so a call without a component name touches none of
    // them.
    if (!ReadComponentName(args, "DisableComponent", name))
        return;
    std::unordered_set<Thing*> things;
    args.GetDestinationThingIds(things);
    // Each destination thing gets the call once; names after the first in the script's list are
    // ignored.
    for (Thing* thing : things)
        thing->DisableComponentsNamed(name);
}

void ScriptAction::EnableComponent(ScriptActionArgs& args)
{
    std::string name;
    // Same rule as in DisableComponent: no name, no change.
    if (!ReadComponentName(args, "EnableComponent", name))
        return;
    std::unordered_set<Thing*> things;
    args.GetDestinationThingIds(things);
    for (Thing* thing : things)
        thing->EnableComponentsNamed(name);
}

}  // namespace vel
