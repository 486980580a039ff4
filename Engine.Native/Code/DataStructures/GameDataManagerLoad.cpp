// The load steps of the game-data registry. Those of the kinds whose readers are not built yet
// are least forms.
#include "Code/DataStructures/GameDataManager.h"

#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/Profiler.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Linux/Code/WindowsFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vel
{

LeastFormCallRecorder GameDataManager::sLoadCallRecorder;

namespace
{

void ReportStep(const char* step)
{
    ReportLeastFormCall(GameDataManager::sLoadCallRecorder, "The game-data load order", step);
}

// The "*.sjson" files of the folder in ascending byte order of their paths (upper case first), so
// that parents in files named earlier are read first whatever the listing's own order.
std::vector<std::string> ListDataFilesSorted(uint32_t directory)
{
    std::vector<std::string> files = WindowsFile::DirectoryGetFiles(directory, "", "*.sjson");
    std::sort(files.begin(), files.end());
    return files;
}

// The kind's main file first, then the folder's other "*.sjson" files in byte order. A folder that
// does not exist reads nothing; one that lacks its main file has it reported by the reader.
std::vector<std::string> MainFileFirst(uint32_t directory, const char* mainFile)
{
    if (!FileSystem::IsDirectory(FileSystem::ResolvePath(directory, "")))
        return {};
    std::vector<std::string> files = {mainFile};
    for (std::string& file : ListDataFilesSorted(directory))
    {
        if (file != mainFile)
            files.push_back(std::move(file));
    }
    return files;
}

template <typename T>
void RetireAll(GameDataMap<T>& map)
{
    for (auto& entry : map)
        GameDataManager::RetireData(entry.second);
    map.clear();
}

}  // namespace

void GameDataManager::ReadAllUnitData()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GameDataManager::ReadAllUnitData", __FILE__, __LINE__);
    VEL_LOG(kLogInfo, "Reading game data from %s", FileSystem::GetResourceDirectory(kResourceGame).c_str());
    std::vector<std::string> files = ListDataFilesSorted(kResourceUnits);
    RetireAll(sUnitDataMap);
    for (const std::string& file : files)
        UnitData::ReadFile(sUnitDataMap, file);
    sUnitPackageMap.clear();
}

void GameDataManager::ReadAllWeaponData()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GameDataManager::ReadAllWeaponData", __FILE__, __LINE__);
    std::vector<std::string> files = MainFileFirst(kResourceWeapons, "Weapons.sjson");
    RetireAll(sWeaponDataMap);
    for (const std::string& file : files)
        WeaponData::ReadFile(sWeaponDataMap, file);
}

void GameDataManager::ReadAllProjectileData()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GameDataManager::ReadAllProjectileData", __FILE__, __LINE__);
    std::vector<std::string> files = MainFileFirst(kResourceProjectiles, "Projectiles.sjson");
    RetireAll(sProjectileDataMap);
    for (const std::string& file : files)
        ProjectileData::ReadFile(sProjectileDataMap, file);
}

void GameDataManager::ReadAllObstacleData()
{
    ReportStep("ReadAllObstacleData");
}

void GameDataManager::ReadMiscSmallData()
{
    ReportStep("ReadMiscSmallData");
}

void GameDataManager::ReadAnimationData()
{
    ReportStep("ReadAnimationData");
}

void GameDataManager::ReadTextData()
{
    ReportStep("ReadTextData");
}

void GameDataManager::ReadLaunchData()
{
    ReportStep("ReadLaunchData");
}

void GameDataManager::MarkCachesPermanent()
{
    VEL_ASSERT(!sHaveMarkedCaches);
    sHaveMarkedCaches = true;
    ReportStep("MarkCachesPermanent");
}

}  // namespace vel
