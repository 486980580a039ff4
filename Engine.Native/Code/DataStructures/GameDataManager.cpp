/*
 * Holds the registry's static containers and implements its queries, retirement and shut-down. A
 * keyed lookup passes from a typed getter through Find and, for most kinds, Used, which reports a
 * hit to the asset recorder; GetData picks the getter by kind, and GetPropertyValue builds on it
 * to read a single field. The settings lists hold their records by value and are searched linearly
 * instead. Ownership is split between the keyed maps and sRetiredData, which together must name
 * each record once, because Release destroys what it finds in both.
 */
#include "Code/DataStructures/GameDataManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/BloomData.h"
#include "Code/DataStructures/ColorGradingData.h"
#include "Code/DataStructures/MapGroupData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/TextData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Things/Animations/DatalessAnimation.h"
#include "Platform/Os/Memory.h"

#include <cstring>

namespace vel
{

GameDataMap<UnitData> GameDataManager::sUnitDataMap;
GameDataMap<WeaponData> GameDataManager::sWeaponDataMap;
GameDataMap<ProjectileData> GameDataManager::sProjectileDataMap;
GameDataMap<ObstacleData> GameDataManager::sObstacleDataMap;
GameDataMap<AnimationData> GameDataManager::sAnimationDataMap;
GameDataMap<AnimationData> GameDataManager::sLaunchAnimationDataMap;
TextDataMap GameDataManager::sTextDataMap;
std::unordered_map<HashGuid, HashGuid, HashGuidHash> GameDataManager::sUnitPackageMap;
std::unordered_map<HashGuid, GrannyFileUsage, HashGuidHash> GameDataManager::sGrannyFileUsage;
std::unordered_map<HashGuid, std::string, HashGuidHash> GameDataManager::sGrannyFilePaths;
// One table per kind below Count, indexed directly by the kind's value, so a kind has to pass
// IsValidKind before it is used as an index.
std::array<SourceLocationMap, static_cast<size_t>(GameDataType::Count)> GameDataManager::sSourceLocations;
std::unordered_set<std::string> GameDataManager::sSpellCheckDictionary;
std::vector<BloomData> GameDataManager::sBloomData;
std::vector<ColorGradingData> GameDataManager::sColorGradingData;
std::vector<MapGroupData> GameDataManager::sMapGroupData;
std::vector<AnimationData*> GameDataManager::sCachedAnimations;
std::vector<AnimationData*> GameDataManager::sUncachedAnimations;
std::vector<GameData*> GameDataManager::sRetiredData;
std::string GameDataManager::sDataPackageVersion;
bool GameDataManager::sHaveMarkedCaches = false;

namespace
{
// Uses find and not operator[], which would insert a null record for an unknown name; walks such
// as FindObstacleData dereference each entry without a check.
template <typename T>
T* Find(const GameDataMap<T>& map, HashGuid name)
{
    auto found = map.find(name);
    return found != map.end() ? found->second : nullptr;
}

template <typename T>
T* Used(T* record, AssetCategory category)
{
    if (record)
        AssetRecorder::RecordUse(category, record->mName);
    return record;
}

// Destroys every record of `map` and empties it.
template <typename T>
void DestroyAll(GameDataMap<T>& map)
{
    for (auto& entry : map)
        TaggedDelete(entry.second, __FILE__, __LINE__, "vel::GameDataManager::Release");
    map.clear();
}

// Swapping with an empty temporary also gives back the capacity, which clear() would keep.
template <typename T>
void ReleaseList(std::vector<T>& list)
{
    std::vector<T>().swap(list);
}

bool IsValidKind(GameDataType type)
{
    return type < GameDataType::Count;
}

bool IsEmptyText(const char* text)
{
    return text == nullptr || text[0] == '\0';
}

// GetFieldByName is not virtual in GameData, so a call through the base reference would reach only
// the three base fields. The cast is unchecked: T must be the record's real class.
template <typename T>
PropertyInfo LookUpField(GameData& record, const char* property)
{
    return static_cast<T&>(record).GetFieldByName(property);
}
}  // namespace

UnitData* GameDataManager::GetUnitData(HashGuid name)
{
    if (name.empty())
        return nullptr;
    return Used(Find(sUnitDataMap, name), AssetCategory::UnitData);
}

WeaponData* GameDataManager::GetWeaponData(HashGuid name)
{
    if (name.empty())
        return nullptr;
    WeaponData* record = Find(sWeaponDataMap, name);
    VEL_ASSERT_MSG(record != nullptr, "WeaponData does not exist: %s", name.c_str());
    return Used(record, AssetCategory::WeaponData);
}

ProjectileData* GameDataManager::GetProjectileData(HashGuid name)
{
    if (name.empty())
        return nullptr;
    ProjectileData* record = Find(sProjectileDataMap, name);
    VEL_ASSERT_MSG(record != nullptr, "ProjectileData does not exist: %s", name.c_str());
    return Used(record, AssetCategory::ProjectileData);
}

// Unlike the other getters, this one sends the empty id through the assertion too, so a caller for
// whom the obstacle is optional must test the name first or use FindObstacleData.
ObstacleData* GameDataManager::GetObstacleData(HashGuid name)
{
    ObstacleData* record = name.empty() ? nullptr : Find(sObstacleDataMap, name);
    VEL_ASSERT_MSG(record != nullptr, "ObstacleData does not exist: %s", name.c_str());
    return Used(record, AssetCategory::ObstacleData);
}

AnimationData* GameDataManager::GetAnimationData(HashGuid name)
{
    if (name.empty() || name == AnimationData::sNullAnimationName)
        return nullptr;
    return Used(Find(sAnimationDataMap, name), AssetCategory::AnimationData);
}

AnimationData* GameDataManager::GetLaunchAnimationData(HashGuid name)
{
    if (name.empty())
        return nullptr;
    AnimationData* record = Find(sLaunchAnimationDataMap, name);
    VEL_ASSERT_MSG(record != nullptr, "LaunchAnimationData does not exist: %s", name.c_str());
    return record;
}

TextData* GameDataManager::GetTextData(const char* id)
{
    if (IsEmptyText(id))
        return nullptr;
    auto found = sTextDataMap.find(id);
    return found != sTextDataMap.end() ? Used(found->second, AssetCategory::TextData) : nullptr;
}

GameData* GameDataManager::GetData(GameDataType type, HashGuid name)
{
    if (name.empty())
        return nullptr;
    switch (type)
    {
    case GameDataType::Obstacle:
        return GetObstacleData(name);
    case GameDataType::Unit:
        return GetUnitData(name);
    case GameDataType::Projectile:
        return GetProjectileData(name);
    case GameDataType::Weapon:
        return GetWeaponData(name);
    case GameDataType::Animation:
        return GetAnimationData(name);
    case GameDataType::Text:
        return GetTextData(name.c_str());
    default:
        return nullptr;
    }
}

ObstacleData* GameDataManager::FindObstacleData(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (auto& entry : sObstacleDataMap)
    {
        if (entry.second->mName.Equals(name))
            return entry.second;
    }
    return nullptr;
}

HashGuid GameDataManager::GetUnitPackage(HashGuid unitName)
{
    auto found = sUnitPackageMap.find(unitName);
    return found != sUnitPackageMap.end() ? found->second : HashGuid();
}

void GameDataManager::FindUnitsInheritingFrom(std::vector<UnitData*>& children, HashGuid parent)
{
    children.clear();
    for (auto& entry : sUnitDataMap)
    {
        UnitData* unit = entry.second;
        // Equal ids pass without a text comparison; the second test also accepts names that differ
        // only in case, such as "BaseUnit" and "baseunit". An empty parent selects the units that
        // inherit from nothing.
        if (unit->mInheritFrom == parent || unit->mInheritFrom.EqualsNoCase(parent.c_str()))
            children.push_back(unit);
    }
}

void GameDataManager::SetSourceLocation(const GameData& record, const char* file, int32_t line)
{
    GameDataType type = record.GetType();
    VEL_ASSERT(type < GameDataType::Count);
    if (!IsValidKind(type))
        return;
    // Creates the entry or overwrites it, so the last definition of a name within a kind wins. A
    // null file is stored as empty text, since a std::string cannot be built from a null pointer.
    sSourceLocations[static_cast<size_t>(type)][record.mName.c_str()] = GameDataSourceLocation{file ? file : "", line};
}

GameDataSourceLocation GameDataManager::GetSourceLocation(const GameData& record)
{
    GameDataType type = record.GetType();
    VEL_ASSERT(type < GameDataType::Count);
    if (!IsValidKind(type))
        return GameDataSourceLocation();
    const SourceLocationMap& table = sSourceLocations[static_cast<size_t>(type)];
    auto found = table.find(record.mName.c_str());
    return found != table.end() ? found->second : GameDataSourceLocation();
}

void GameDataManager::ClearSourceLocations()
{
    for (SourceLocationMap& table : sSourceLocations)
        table.clear();
}

// Resolves kind, record and field in turn: "weapon" gives GameDataType::Weapon, GetData then
// searches sWeaponDataMap, and the same type selects the WeaponData lookup. The switch here and
// the one in GetData must agree on the class behind each kind, because the static cast relies on
// it. The record is fetched through the normal getters, so a hit counts as a use and a missing
// weapon, projectile or obstacle is reported.
Value GameDataManager::GetPropertyValue(const char* kindName, const char* recordName, const char* property)
{
    GameDataType type = GameDataTypeFromName(kindName, false);
    GameData* record = GetData(type, HashGuid::Intern(recordName));
    if (record == nullptr)
        return Value();
    PropertyInfo info;
    switch (type)
    {
    case GameDataType::Obstacle:
        info = LookUpField<ObstacleData>(*record, property);
        break;
    case GameDataType::Unit:
        info = LookUpField<UnitData>(*record, property);
        break;
    case GameDataType::Projectile:
        info = LookUpField<ProjectileData>(*record, property);
        break;
    case GameDataType::Weapon:
        info = LookUpField<WeaponData>(*record, property);
        break;
    case GameDataType::Animation:
        info = LookUpField<AnimationData>(*record, property);
        break;
    case GameDataType::Text:
        info = LookUpField<TextData>(*record, property);
        break;
    default:
        info = record->GetFieldByName(property);
        break;
    }
    return ReflectionHelper::GetValue(info);
}

// The pointer refers to an element inside the vector, so it holds only until sBloomData grows, is
// reloaded or is released. The same goes for the colour-grading and map-group lookups below.
BloomData* GameDataManager::GetBloomData(const char* name)
{
    if (IsEmptyText(name))
        return nullptr;
    for (BloomData& bloom : sBloomData)
    {
        if (bloom.mName.EqualsNoCase(name))
            return &bloom;
    }
    return nullptr;
}

// Only null is turned away here: an empty name is searched for like any other and finds a setting
// whose own name is empty.
ColorGradingData* GameDataManager::GetColorGradingData(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (ColorGradingData& grading : sColorGradingData)
    {
        if (grading.mName.EqualsNoCase(name))
            return &grading;
    }
    return nullptr;
}

MapGroupData* GameDataManager::GetMapGroupData(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (MapGroupData& group : sMapGroupData)
    {
        if (group.Name == name)
            return &group;
    }
    return nullptr;
}

MapGroupData* GameDataManager::FindMapGroupContaining(const char* mapName)
{
    if (mapName == nullptr)
        return nullptr;
    for (MapGroupData& group : sMapGroupData)
    {
        if (group.HasMap(mapName))
            return &group;
    }
    return nullptr;
}

// The result is borrowed: either the group's own text, valid while that group stays in place
// unchanged, or the caller's pointer handed back. Null therefore comes back as null.
const char* GameDataManager::GetMapGroupName(const char* mapName)
{
    MapGroupData* group = FindMapGroupContaining(mapName);
    return group ? group->Name.c_str() : mapName;
}

// The record must already be out of its map and be passed only once; otherwise Release would
// delete it twice. Null is ignored, so the result of a failed search may be passed.
void GameDataManager::RetireData(GameData* record)
{
    if (record != nullptr)
        sRetiredData.push_back(record);
}

const char* GameDataManager::GetDataPackageVersion()
{
    return sDataPackageVersion.c_str();
}

void GameDataManager::Release()
{
    DestroyAll(sAnimationDataMap);
    DestroyAll(sLaunchAnimationDataMap);
    // These two lists point at records destroyed just above. They are only dropped, since deleting
    // through them would free the same records a second time.
    ReleaseList(sCachedAnimations);
    ReleaseList(sUncachedAnimations);
    DestroyAll(sObstacleDataMap);
    DestroyAll(sUnitDataMap);
    DestroyAll(sProjectileDataMap);
    DestroyAll(sWeaponDataMap);
    // Retired records may be of different kinds, so they are deleted as GameData, whose virtual
    // destructor runs that of the real class.
    for (GameData* record : sRetiredData)
        TaggedDelete(record, __FILE__, __LINE__, "vel::GameDataManager::Release");
    ReleaseList(sRetiredData);
    for (auto& entry : sTextDataMap)
        TaggedDelete(entry.second, __FILE__, __LINE__, "vel::GameDataManager::Release");
    TextDataMap().swap(sTextDataMap);
    DatalessAnimation::ReleaseStatics();
    sUnitPackageMap.clear();
    ReleaseList(sBloomData);
    ReleaseList(sColorGradingData);
    ReleaseList(sMapGroupData);
    sGrannyFileUsage.clear();
    sGrannyFilePaths.clear();
    ClearSourceLocations();
    AssetRecorder::Stop();
}

}  // namespace vel
