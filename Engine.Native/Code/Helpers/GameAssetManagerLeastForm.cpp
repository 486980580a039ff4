// Stand-ins of the package operations until the asset system is built. No package file is read:
// a load logs that the package was not loaded, and unloading a group and clearing the pending list
// report through GameAssetManager::sCallRecorder ("UnloadPackageGroup <group>", "ClearPendingList").
// The handle lookups answer from the textures made known with AddTexture, without a report, since
// frame caches ask them for every frame.
#include "Code/Helpers/GameAssetManager.h"

#include "Platform/Os/Log.h"

#include <string>

namespace vel
{

LeastFormCallRecorder GameAssetManager::sCallRecorder;

void GameAssetManager::LoadPackage(HashGuid name, int32_t flags)
{
    VEL_LOG(kLogInfo, "Texture package %s not loaded: packages come with the asset system", name.c_str());
}

void GameAssetManager::UnloadPackageGroup(int32_t group)
{
    ReportLeastFormCall(sCallRecorder, "The asset system", "UnloadPackageGroup " + std::to_string(group));
}

TextureHandle GameAssetManager::FindTextureHandle(HashGuid name) const
{
    const auto found = mTextures.find(name);
    return found != mTextures.end() ? found->second : TextureHandle();
}

bool GameAssetManager::IsMissingTexture(TextureHandle handle) const
{
    return !handle.IsValid() || handle == FindTextureHandle(MISSING_TEXTURE_GUID);
}

void GameAssetManager::ClearPendingList()
{
    ReportLeastFormCall(sCallRecorder, "The asset system", "ClearPendingList");
}

}  // namespace vel
