#include "Code/Helpers/GameAssetManager.h"

#include "Platform/Os/Log.h"

namespace vel
{

uint32_t GameAssetManager::sPackagePath = GameAssetManager::kPackagePathUnset;
GameAssetManager* GameAssetManager::sInstance = nullptr;

void GameAssetManager::Initialize(GameAssetManager* manager, uint32_t packageDirectory)
{
    manager->mPackageDirectory = packageDirectory;
}

void GameAssetManager::LoadPackage(HashGuid name, int32_t flags)
{
    VEL_LOG(kLogInfo, "Texture package %s not loaded: packages come with the asset system", name.c_str());
}

}  // namespace vel
