// The run-time changes scripts make to one weapon's private copies, and their refresh from the
// shared records.
#include "Code/Combat/Weapons/Weapon.h"

#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Value.h"

#include <cstring>
#include <strings.h>

namespace vel
{

namespace
{
// Changes one weapon's copies of its weapon, projectile and spawned projectile records by property
// name, and takes them afresh from GameDataManager. The setters write to the weapon copy or route
// a change to the projectile copy, the spawned copy or both. mValidProjectileData and
// mValidSpawnedProjectileData tell whether those two copies may be used. Taking a copy afresh
// overwrites what was set on it before, so a change of projectile or spawn key has to come before
// the changes meant for the new copy.
constexpr const char* kWeaponChangesOwner = "Weapon";

bool IsEmptyText(const char* text)
{
    return text == nullptr || text[0] == '\0';
}

// These two keys choose which record the spawned copy is taken from, so the setters below never
// pass them on to the spawned copy itself.
bool IsSpawnKey(const char* name)
{
    return std::strcmp(name, "SpawnOnDetonate") == 0 || std::strcmp(name, "SpawnOnDeath") == 0;
}

// Whether the hot-loaded path names the data group a record came from.
bool PathNamesGroup(const char* path, HashGuid organization)
{
    return path != nullptr && !organization.empty() && std::strstr(path, organization.c_str()) != nullptr;
}

// Changes all entries with the name, so duplicates change together; a name that is not in the list
// changes nothing.
void SetEffectListProperty(std::vector<EffectData>& effects, HashGuid effectName, const char* name,
                           const Value& value, ValueChangeType change)
{
    for (EffectData& effect : effects)
        if (effect.mName == effectName)
            ReflectionHelper::SetPropertyByName(&effect, name, value, change, true);
}
}  // namespace

int32_t Weapon::CopySpawnedProjectileData()
{
    const ProjectileData::Def& def = mProjectileData->mDef;
    if (def.mSpawnType != GameDataType::Projectile)
        return 0;
    int32_t copied = 0;
    // SpawnOnDeath is read last, so it wins when both are set.
    for (HashGuid spawnName : {def.mSpawnOnDetonate, def.mSpawnOnDeath})
    {
        if (spawnName.empty())
            continue;
        // Counted before the lookup, so the result is the number of keys set, not of records
        // copied: two names of which one has no record still give 2.
        ++copied;
        const ProjectileData* spawned = GameDataManager::GetProjectileData(spawnName);
        // A spawn name without a record must not leave an older spawn in use under its name.
        mValidSpawnedProjectileData = spawned != nullptr;
        if (spawned != nullptr)
            mSpawnedProjectileData->Copy(*spawned);
    }
    return copied;
}

// Must run after the key was written to mProjectileData, because the new spawn name is read back
// from there. A None value, a spawn type other than Projectile or a name without a record marks
// the spawned copy as not usable.
void Weapon::ApplySpawnKeyChange(const char* name, const Value& value)
{
    const ProjectileData::Def& def = mProjectileData->mDef;
    const HashGuid spawnName = std::strcmp(name, "SpawnOnDetonate") == 0 ? def.mSpawnOnDetonate : def.mSpawnOnDeath;
    const ProjectileData* spawned = GameDataManager::GetProjectileData(spawnName);
    mValidSpawnedProjectileData =
        value.GetType() != TypeId::None && def.mSpawnType == GameDataType::Projectile && spawned != nullptr;
    if (mValidSpawnedProjectileData)
        mSpawnedProjectileData->Copy(*spawned);
}

void Weapon::RefreshProjectileData()
{
    const ProjectileData* projectile = GameDataManager::GetProjectileData(mWeaponData->mDef.mProjectile);
    // A missing record leaves the present projectile copy and its flag as they are.
    if (projectile == nullptr)
        return;
    mValidProjectileData = true;
    mProjectileData->Copy(*projectile);
    CopySpawnedProjectileData();
}

void Weapon::SetDataProperty(const char* name, const Value& value, ValueChangeType change)
{
    if (name == nullptr)
        return;
    // Written first, because the branches below read the new value back from the weapon's copy.
    ReflectionHelper::SetPropertyByName(mWeaponData, name, value, change, true);
    if (std::strcmp(name, "Projectile") == 0)
    {
        const ProjectileData* projectile = GameDataManager::GetProjectileData(mWeaponData->mDef.mProjectile);
        if (projectile == nullptr)
            return;
        mValidProjectileData = true;
        mProjectileData->Copy(*projectile);
        const int32_t copied = CopySpawnedProjectileData();
        VEL_CHECK(copied < 2, "numDefinedValues < 2", kWeaponChangesOwner,
                  "More than one of SpawnOnDeath, SpawnOnDetonate defined. This is currently not supported!");
    }
    else if (std::strcmp(name, "ClipSize") == 0)
    {
        // A new clip size also sets the shots left to that size, so the count starts level with
        // the new limit.
        mClipShotsRemaining = mWeaponData->mDef.mClipSize;
    }
    if (std::strcmp(name, "Control") == 0)
        RefreshControl();
}

void Weapon::ApplyProjectileProperty(ProjectileData& copy, const char* name, const Value& value,
                                     ValueChangeType change)
{
    // The projectile's own fields are searched before its thing data, so a name found in both
    // changes only the projectile field. A name found in neither is reported and changes nothing.
    if (copy.GetFieldByName(name).mType != TypeId::None)
    {
        ReflectionHelper::SetPropertyByName(&copy, name, value, change, true);
        return;
    }
    ThingData* thing = copy.GetThingData();
    if (thing != nullptr && thing->GetFieldByName(name).mType != TypeId::None)
    {
        ReflectionHelper::SetPropertyByName(thing, name, value, change, true);
        return;
    }
    VEL_REPORT("false", kWeaponChangesOwner, "No such property %s on projectile %s", name, copy.mName.c_str());
}

void Weapon::SetProjectileProperty(const char* name, const Value& value, ValueChangeType change,
                                   const char* projectileName, const char* excludeName)
{
    if (name == nullptr)
        return;
    // With neither filter given the change goes to both copies; null and empty text count alike as
    // no filter.
    if (IsEmptyText(projectileName) && IsEmptyText(excludeName))
    {
        SetProjectilePropertyAll(name, value, change);
        return;
    }
    const bool spawnKey = IsSpawnKey(name);
    if (mValidProjectileData && (IsEmptyText(projectileName) || mProjectileData->mName.Equals(projectileName)))
    {
        VEL_CHECK(std::strcmp(name, "SpawnOnDetonate") != 0, "name != \"SpawnOnDetonate\"", kWeaponChangesOwner,
                  "Don't specify ProjectileName for %s changes on projectile %s!", name,
                  projectileName != nullptr ? projectileName : "");
        ApplyProjectileProperty(*mProjectileData, name, value, change);
        if (spawnKey)
        {
            // The spawned copy is replaced here by the record the new key names, so the change
            // itself must not go on to it.
            ApplySpawnKeyChange(name, value);
            return;
        }
    }
    if (spawnKey || !mValidSpawnedProjectileData)
        return;
    const char* spawnedName = mSpawnedProjectileData->mName.c_str();
    // Both filters must let the spawned copy through, and case is ignored: a projectileName of
    // "bolt" matches a spawned "Bolt", and an excludeName of "bolt" keeps the change away from it.
    if ((IsEmptyText(projectileName) || strcasecmp(projectileName, spawnedName) == 0) &&
        (IsEmptyText(excludeName) || strcasecmp(excludeName, spawnedName) != 0))
        ApplyProjectileProperty(*mSpawnedProjectileData, name, value, change);
}

void Weapon::SetProjectilePropertyAll(const char* name, const Value& value, ValueChangeType change)
{
    if (name == nullptr)
        return;
    const bool spawnKey = IsSpawnKey(name);
    if (mValidProjectileData)
    {
        ApplyProjectileProperty(*mProjectileData, name, value, change);
        // A change of Type stays with the main projectile; the spawned copy keeps its own.
        if (std::strcmp(name, "Type") == 0)
            return;
        if (spawnKey)
        {
            ApplySpawnKeyChange(name, value);
            return;
        }
    }
    if (!spawnKey && mValidSpawnedProjectileData)
        ApplyProjectileProperty(*mSpawnedProjectileData, name, value, change);
}

void Weapon::SetEffectProperty(HashGuid effectName, const char* name, const Value& value, ValueChangeType change)
{
    if (name == nullptr)
        return;
    SetEffectListProperty(mWeaponData->mDef.mEffects, effectName, name, value, change);
    // The spawned copy is reached only through a valid projectile copy, since that one holds the
    // spawn keys tested below.
    if (!mValidProjectileData)
        return;
    SetEffectListProperty(mProjectileData->mDef.mEffects, effectName, name, value, change);
    // A spawned copy reached through both keys is changed twice.
    if (!mProjectileData->mDef.mSpawnOnDetonate.empty() && mValidSpawnedProjectileData)
        SetEffectListProperty(mSpawnedProjectileData->mDef.mEffects, effectName, name, value, change);
    if (!mProjectileData->mDef.mSpawnOnDeath.empty() && mValidSpawnedProjectileData)
        SetEffectListProperty(mSpawnedProjectileData->mDef.mEffects, effectName, name, value, change);
}

void Weapon::HotLoad(const char* path)
{
    const WeaponData* record = GameDataManager::GetWeaponData(GetName());
    if (record == nullptr)
        return;
    // Each copy is refreshed only when the path contains the name of its own data group, so script
    // changes to a copy from another group survive the reload.
    if (PathNamesGroup(path, mWeaponData->mOrganization))
        mWeaponData->CopyFrom(*record);
    const ProjectileData* projectile = GameDataManager::GetProjectileData(record->mDef.mProjectile);
    mValidProjectileData = projectile != nullptr;
    if (projectile != nullptr && PathNamesGroup(path, mProjectileData->mOrganization))
        mProjectileData->Copy(*projectile);
}

}  // namespace vel
