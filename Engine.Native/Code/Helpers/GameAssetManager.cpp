#include "Code/Helpers/GameAssetManager.h"

namespace vel
{

uint32_t GameAssetManager::sPackagePath = GameAssetManager::kPackagePathUnset;
GameAssetManager* GameAssetManager::sInstance = nullptr;
const HashGuid GameAssetManager::MISSING_TEXTURE_GUID = HashGuid::Intern("Dev/Missing");

void GameAssetManager::Initialize(GameAssetManager* manager, uint32_t packageDirectory)
{
    manager->mPackageDirectory = packageDirectory;
}

TextureHandle GameAssetManager::GetTexture(HashGuid name, const char* requester) const
{
    static_cast<void>(requester);
    const auto found = mTextures.find(name);
    return found != mTextures.end() ? found->second : TextureHandle();
}

}  // namespace vel
