/*
 * Forwards to the published game asset manager, and returns null or skips the unload when there is
 * none; unloading a package first blocks until the render commands have drained.
 */
#include "Code/Helpers/AssetManager.h"

#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/RenderCommands.h"

namespace vel
{

GameAssetManager* AssetManager::Instance()
{
    return GameAssetManager::sInstance;
}

SpriteFont* AssetManager::GetSpriteFont(HashGuid name)
{
    GameAssetManager* manager = Instance();
    return manager != nullptr ? manager->GetSpriteFont(name) : nullptr;
}

void AssetManager::UnloadPackageWhenIdle(HashGuid name)
{
    RenderCommands::WaitUntilDrained(RenderCommands::kWaitForever);
    if (GameAssetManager* manager = Instance())
        manager->UnloadPackage(name);
}

}  // namespace vel
