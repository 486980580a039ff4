// The load steps of the game-data registry, in least form: the record readers and the load order
// are not built yet.
#include "Code/DataStructures/GameDataManager.h"

#include "Code/Debug/Assert.h"

namespace vel
{

LeastFormCallRecorder GameDataManager::sLoadCallRecorder;

namespace
{

void ReportStep(const char* step)
{
    ReportLeastFormCall(GameDataManager::sLoadCallRecorder, "The game-data load order", step);
}

}  // namespace

void GameDataManager::ReadAllUnitData()
{
    ReportStep("ReadAllUnitData");
}

void GameDataManager::ReadAllWeaponData()
{
    ReportStep("ReadAllWeaponData");
}

void GameDataManager::ReadAllProjectileData()
{
    ReportStep("ReadAllProjectileData");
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
