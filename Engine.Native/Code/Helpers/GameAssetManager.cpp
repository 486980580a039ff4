#include "Code/Helpers/GameAssetManager.h"

#include "Platform/Os/Log.h"

#include <string>

namespace vel
{

uint32_t GameAssetManager::sPackagePath = GameAssetManager::kPackagePathUnset;
GameAssetManager* GameAssetManager::sInstance = nullptr;
LeastFormCallRecorder GameAssetManager::sCallRecorder;

void GameAssetManager::Initialize(GameAssetManager* manager, uint32_t packageDirectory)
{
    manager->mPackageDirectory = packageDirectory;
}

void GameAssetManager::LoadPackage(HashGuid name, int32_t flags)
{
    VEL_LOG(kLogInfo, "Texture package %s not loaded: packages come with the asset system", name.c_str());
}

void GameAssetManager::UnloadPackageGroup(int32_t group)
{
    ReportLeastFormCall(sCallRecorder, "The asset system", "UnloadPackageGroup " + std::to_string(group));
}

void GameAssetManager::ClearPendingList()
{
    ReportLeastFormCall(sCallRecorder, "The asset system", "ClearPendingList");
}

}  // namespace vel
