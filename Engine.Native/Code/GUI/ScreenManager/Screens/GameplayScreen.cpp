#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"

#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{
// Five frames of 16 ms: how long a map change waits for the renderer to let go of the old map.
constexpr uint32_t kRenderIdleWaitMs = 80;
}  // namespace

void GameplayScreen::Update(float dt, PlayerManager* players)
{
    GameScreen::Update(dt, players);
    World* world = World::Instance();
    if (world == nullptr)
        return;
    if (world->mBeginRequest != BeginRequest::NONE)
    {
        if (!RenderCommands::WaitUntilDrained(kRenderIdleWaitMs))
            VEL_LOG(kLogError, "Rendering took %d ms before unload.", static_cast<int>(kRenderIdleWaitMs));
        world->Begin();
        return;
    }
    // While a map loads its things are created on a loading thread.
    if (ScriptManager::sLoadInProgress != 0)
        return;
    if (world->mFrameCount >= 1)
    {
        // Textures hot-loaded since the last update become visible to every look-up first.
        if (GameAssetManager::sInstance != nullptr)
            GameAssetManager::sInstance->UpdateHotload();
        world->Update(dt);
    }
    // Textures changed on disk reach the animations and things that show them.
    AnimationManager::HotLoadTextures();
}

}  // namespace vel
