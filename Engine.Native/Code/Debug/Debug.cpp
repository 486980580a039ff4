/*
 * Implements small developer services around the main loop: a marker animation, the per-frame
 * debug pass, an id counter, a pending restart, the module's shut-down and a scratch allocator for
 * each thread. Draw is gated by DebugDraw and reads further options to choose its parts. A restart
 * that cannot run at once is left in sDeferredRestart, and UpdateDeferredRestart hands it back to
 * DebugFunctions. Shutdown ends the watchers before it releases the state that debug code shares.
 */
#include "Code/Debug/Debug.h"

#include "Code/Debug/Benchmarks.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/DebugText.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Platform/Os/Log.h"

#include <cmath>

namespace vel
{
namespace Debug
{

// Indexes run from 0 to kDebugColorCount - 1. Each value is alpha, red, green, blue from the top
// byte down: 0xFFFFA500 is opaque, red 255, green 165, blue 0, which gives the orange.
const Color sDebugColors[kDebugColorCount] = {
    Color(0xFFFF0000u), Color(0xFF008000u), Color(0xFF0000FFu),
    Color(0xFFFFFF00u), Color(0xFF800080u), Color(0xFFFFA500u),
};
std::unordered_map<uint32_t, uint32_t> sIdCounts;
uint8_t sDeferredRestart = 0;

void DrawFadingCircle(Vector2 location, Color colour, float fadeTime, float scale, float scaleRadius)
{
    AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Debug)];
    // With no Debug animation manager, or no animation created below, the call draws nothing and
    // reports nothing.
    if (manager == nullptr)
        return;
    static const HashGuid sFadingCircle("FadingCircle");
    Animation* animation = manager->CreateAnimationAtLocation(sFadingCircle, location);
    if (animation == nullptr)
        return;

    // The play speed is 1 / fade time: without a positive fade time there is no speed to give.
    if (fadeTime > 0.0f)
    {
        // A fade time of 0.5 gives 2, twice the normal speed; a fade time of 4 gives 0.25.
        const float multiplier = 1.0f / fadeTime;
        if (EntityManager* entities = EntityManager::ForEntity(animation->mEntity))
            entities->AddComponent(animation->mEntity, ComponentManager::PlaySpeedMultiplier, &multiplier);
    }
    else
    {
        VEL_LOG(kLogWarning, "DrawFadingCircle: fade time %f is not above 0; the circle plays at its own speed",
                static_cast<double>(fadeTime));
    }

    animation->SetScale(scale);
    if (scaleRadius > 0.0f)
        animation->SetScaleRadius(scaleRadius);
    animation->SetColor(colour, HashGuid(), false, true);
}

void Draw()
{
    if (!ConfigOptions::DebugDraw)
        return;
    // The text system's category is drawn by the screen manager after all screens instead.
    if ((static_cast<uint32_t>(GetDebugDisplayCategory()) & static_cast<uint32_t>(DebugDisplayCategory::TextSystem)) == 0)
        DrawDebugOverlay();
    if (ConfigOptions::DebugDrawPathfinding)
    {
        for (Unit* unit : UNITS)
        {
            if (unit->mAI.mMoveAI != nullptr)
                unit->mAI.mMoveAI->DrawDebug();
        }
        // A second pass, so that the player views come after all the move-AI paths and are not
        // interleaved with them.
        for (Unit* unit : UNITS)
        {
            if (!unit->IsPlayerMoveTracked())
                continue;
            if (PlayerUnit* player = cast<PlayerUnit>(unit))
                player->mInput.DrawDebug();
        }
    }
    GridManager::DrawDebugWindow(sDebugOverlayOrigin);
    if (ConfigOptions::DebugBenchmarks)
        DrawBenchmarksWindow();
}

void CountId(uint32_t id)
{
    // A new id starts from a value-initialised 0, so its first call leaves a count of 1.
    if (id != 0)
        ++sIdCounts[id];
}

void PrintCounts(std::vector<std::pair<HashGuid, uint32_t>> counts, uint32_t minimum)
{
    for (const auto& [name, count] : counts)
    {
        // This stops instead of skipping: with a minimum of 5, the counts 9, 5, 2, 7 log only 9
        // and 5.
        if (count < minimum)
            break;
        VEL_LOG(kLogInfo, "%s: %d", name.c_str(), static_cast<int32_t>(count));
    }
}

void UpdateDeferredRestart()
{
    // A request is used up even if the restart finds no world that has run and returns early. If
    // Lua is still running, the restart sets the flag to 1 again, which the clearing above the
    // call leaves intact.
    const uint8_t request = sDeferredRestart;
    sDeferredRestart = 0;
    if (request == 1 || request == 2)
        DebugFunctions::WipeProgressAndRestartCurrentMap();
}

void Shutdown()
{
    // The watcher threads must end before the lock is destroyed and before the hot-load sets are
    // emptied without it.
    FreeHotLoadWatchers();
    sHotLoadMutex.Destroy();
    DebugActionRegistry* registries[] = {&sKeyActions, &sMouseActions, &sEditorKeyActions, &sEditorMouseActions};
    for (DebugActionRegistry* registry : registries)
    {
        // This drops the actions with their callables but keeps the inner maps, which go when the
        // registries are cleared below.
        for (auto& [modifier, actions] : *registry)
            actions.clear();
    }
    sIdCounts.clear();
    for (DebugActionRegistry* registry : registries)
        registry->clear();
    sChangedTextures.clear();
    sChangedScripts.clear();
    sPendingDataPaths.clear();
    ReleaseDebugLines();
    ReleaseDebugTextBuffer();
    DebugGui2::Shutdown();
}

ThreadBumpAllocator& GetThreadScratchAllocator()
{
    // The reference is valid only while the calling thread lives, so it must not be stored beyond
    // that.
    static thread_local ThreadBumpAllocator tScratchAllocator(kThreadScratchAllocatorSize);
    return tScratchAllocator;
}

}  // namespace Debug
}  // namespace vel
