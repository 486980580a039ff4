#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/World/WorldDebug.h"

#include "Code/App.h"
#include "Code/DataStructures/DrawGroupIds.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/EntityInspector.h"
#include "Code/Debug/Debug.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Platform/AutoPlaySaveQueue.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Rendering/ColorGradingComponent.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/World/Camera.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace vel
{
namespace
{
// Five frames of 16 ms: how long a map change waits for the renderer to let go of the old map.
constexpr uint32_t kRenderIdleWaitMs = 80;

// The batch the overlay group and the developer windows draw in.
constexpr uint8_t kOverlayBlendState = 1;
constexpr uint8_t kOverlayDepthState = 0;
// The developer panels at the right edge of the title-safe area.
constexpr Vector2 kDebugBoundsPanelPosition(1776.0f, 81.0f);
constexpr Vector2 kDebugSortPanelPosition(1670.4f, 81.0f);

// Where the developer windows open, in design pixels.
const Vector2 kDeveloperWindowPosition(1670.4f, 81.0f);

// The targets the world draws into, in the order World::Draw takes them.
constexpr RenderTargetType kWorldTargets[] = {RenderTargetType::BACKBUFFER, RenderTargetType::FULLSCREEN_TARGET1,
                                              RenderTargetType::FULLSCREEN_TARGET2,
                                              RenderTargetType::FULLSCREEN_TARGET4, RenderTargetType::FULLSCREEN_DEPTH};

void BeginOverlayBatch()
{
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), kOverlayBlendState, kOverlayDepthState, 0);
}

// The window's targets exist once the application sized them; before that there is nothing to
// draw the world into.
bool HasWorldTargets(const RenderTargetManager* targets)
{
    return targets != nullptr &&
           std::all_of(std::begin(kWorldTargets), std::end(kWorldTargets),
                       [targets](RenderTargetType type) { return targets->GetTarget(type) != nullptr; });
}

bool MapRunning(const World* world)
{
    return world != nullptr && world->mFrameCount > 0;
}
}  // namespace

GameplayScreen::GameplayScreen(ScreenManager* screenManager) : GameScreen(kType)
{
    VEL_ASSERT(screenManager != nullptr);
    mScreenManager = screenManager;
    mTransitionOnTime = TimeSpan();
    mTransitionOffTime = TimeSpan();
}

void GameplayScreen::Load()
{
    mShroudEffect = ShaderEffectType::Shroud;
}

void GameplayScreen::RequestRestore(std::string saveName)
{
    ScriptManager::sPreviousRestoreName = std::move(ScriptManager::sRestoreName);
    ScriptManager::sRestoreRequested = true;
    ScriptManager::sRestoreName = std::move(saveName);
}

void GameplayScreen::Update(float dt, PlayerManager* players)
{
    GameScreen::Update(dt, players);
    World* world = World::Instance();
    if (world != nullptr && world->mBeginRequest != BeginRequest::NONE)
    {
        if (!RenderCommands::WaitUntilDrained(kRenderIdleWaitMs))
            VEL_LOG(kLogInfo, "Rendering took %d ms before unload.", static_cast<int>(kRenderIdleWaitMs));
        world->Begin();
        return;
    }
    // While a map loads its things are created on a loading thread.
    if (ScriptManager::sLoadInProgress != 0)
        return;
    if (sShowDebugSort)
        WorldDebug::ApplyGroupVisibilityRequests();
    if (MapRunning(world))
    {
        // Textures hot-loaded since the last update become visible to every look-up first.
        if (GameAssetManager::sInstance != nullptr)
            GameAssetManager::sInstance->UpdateHotload();
        world->Update(dt);
    }
    // The menus' and the in-game UI's animations run whether or not a map runs.
    if (AnimationManager* gui = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::GUI)])
        gui->Update(dt);

    // A developer load always ends the update: a pending restore or map start waits for the next.
    if (!ScriptManager::sDevLoadName.empty())
    {
        CarryOutDevLoad();
        return;
    }
    // A failed checkpoint restore ends the update; one that succeeds or finds nothing lets a
    // pending map start run now.
    if (!ScriptManager::sRestoreName.empty() && !CarryOutRestore())
        return;

    // A map start asked for by a menu or a debug command: the world begins it in the next update.
    if (!ScriptManager::sLoadMapName.empty() && world != nullptr)
    {
        std::string name = std::move(ScriptManager::sLoadMapName);
        ScriptManager::sLoadMapName.clear();
        if (App::Exists())
            App::Instance()->Reset(false);
        world->RequestMapStart(name, BeginRequest::LoadMap);
        return;
    }
    Debug::UpdateDeferredRestart();
    // Changed data and script files are reloaded; a reloaded script hears "OnHotLoadLua".
    Debug::UpdateHotLoad();
    // Textures changed on disk reach the animations and things that show them.
    AnimationManager::HotLoadTextures();
}

std::string GameplayScreen::RestoreFileName(const std::string& name)
{
    // The save's path as the devices report it (LoadCheckpoint passes the current save's) is read
    // as the name inside the save folder the devices address.
    std::string file = name;
    const std::string root = FileSystem::GetResourceDirectory(kUserDataResourceDirectory);
    if (!root.empty() && file.size() > root.size() + 1 && file.compare(0, root.size(), root) == 0 &&
        (file[root.size()] == '\\' || file[root.size()] == '/'))
        file.erase(0, root.size() + 1);
    return file.find(".sav") == std::string::npos ? file + ".sav" : file;
}

void GameplayScreen::CarryOutDevLoad()
{
    const std::string profile = ProfileManager::sCurrentProfileName;
    std::unique_ptr<BinaryLoadData> loadData;
    const uint8_t result = ProgressManager::DevLoad(profile, ScriptManager::sDevLoadName, loadData);
    bool restored = false;
    if (result == 3)
    {
        // An autoplay run may consume its queue's saves as it loads them.
        if (IPlatformSaveDevice* device = sDevSaveDevice;
            ConfigOptions::UseAutoPlaySaveQueue && ConfigOptions::FastForward && !sAutoPlaySaveQueue.empty() &&
            ConfigOptions::AutoPlaySaveQueueDeleteOnLoad && device != nullptr)
        {
            ProgressManager::ChangeInWriteOrder(
                sAutoPlaySaveQueueFolder, ScriptManager::sDevLoadName,
                [device, &profile] { device->Delete(profile, sAutoPlaySaveQueueFolder, ScriptManager::sDevLoadName); });
        }
        if (App::Exists())
            App::Instance()->Reset(true);
        restored = ProgressManager::Restore(loadData);
    }
    if (result == 2 || (result == 3 && !restored))
    {
        loadData.reset();
        if (mScreenManager != nullptr)
            mScreenManager->ReportError(
                {"SaveErrorCorrupt", "", ScriptManager::sDevLoadName, profile, "", sDevSaveDevice});
    }
    ScriptManager::sDevLoadName.clear();
}

bool GameplayScreen::CarryOutRestore()
{
    const std::string name = RestoreFileName(ScriptManager::sRestoreName);
    RequestRestore("");
    const std::string profile = ProfileManager::sCurrentProfileName;
    IPlatformSaveDevice* device =
        ProgressManager::sRestoreDevice != nullptr ? ProgressManager::sRestoreDevice : sLocalSaveDevice;
    std::unique_ptr<BinaryLoadData> loadData;
    const uint8_t result = ProgressManager::LoadVerified(profile, name, loadData, device);
    // A chosen copy counts for one restore only.
    ProgressManager::sRestoreDevice = sLocalSaveDevice;
    if (result == 3)
    {
        if (App::Exists())
            App::Instance()->Reset(true);
        if (ProgressManager::Restore(loadData))
            return true;
    }
    else if (result != 2)
    {
        return true;  // refused or missing: nothing to restore
    }
    loadData.reset();
    if (mScreenManager != nullptr)
        mScreenManager->ReportError({"SaveErrorCorrupt", "", name, profile, "", device});
    return false;
}

void GameplayScreen::DrawWorldImage(RenderTarget2D* image, const Rectangle& viewport)
{
    DrawManager::End();
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::SetViewport(viewport);
    const Matrix4 view = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Blit2D), ForgeCommonBlendState::Opaque,
                       ForgeCommonDepthState::None, 0, nullptr, &view);
    if (image != nullptr)
        DrawManager::Draw2D(image, viewport, Color(0xFFFFFFFFu), Rectangle(0, 0, -1, -1));
    DrawManager::End();
}

void GameplayScreen::DrawShroud() const
{
    if (MapRunning(World::Instance()))
        Camera::Instance().DrawShroud(static_cast<uint32_t>(mShroudEffect));
}

void GameplayScreen::Draw(float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GameplayScreen::Draw", __FILE__, __LINE__);
    World* world = World::Instance();
    RenderTargetManager* targets = mScreenManager != nullptr ? mScreenManager->GetRenderTargets() : nullptr;
    const Rectangle viewport = DrawManager::GetViewport();
    if (world != nullptr && HasWorldTargets(targets))
    {
        RenderTarget2D* drawn[std::size(kWorldTargets)] = {};
        for (size_t i = 0; i < std::size(kWorldTargets); ++i)
            targets->AcquireRenderTarget(drawn[i], kWorldTargets[i]);
        RenderTarget2D* image = world->Draw(drawn[0], drawn[1], drawn[2], drawn[3], drawn[4]);
        if (ConfigOptions::DrawHealthFX)
            DrawShroud();
        DrawWorldImage(image, viewport);
        for (RenderTargetType type : kWorldTargets)
            targets->ReleaseRenderTarget(type);
        DrawManager::SetViewport(viewport);
    }

    if (ConfigOptions::DebugDrawBounds)
        WorldDebug::DrawDebugBoundsPanel(static_cast<uint8_t>(ShaderEffectType::Default), kDebugBoundsPanelPosition);
    BeginOverlayBatch();
    if (sShowDebugSort && !ConfigOptions::EditingMode)
        WorldDebug::DrawDebugSortPanel(static_cast<uint8_t>(ShaderEffectType::Default), kDebugSortPanelPosition);
    if (world != nullptr)
        world->DrawGroupLists(kOverlayDrawGroup, 0.0f, false);
    // The developer windows; each draws nothing while its option is off.
    if (ConfigOptions::DebugDrawGridManager)
        DrawGridManager::DrawDebug(kDeveloperWindowPosition);
    ColorGradingComponent::DrawNeutralLut();
    UseableManager::DrawDebugWindow();
    if (ConfigOptions::DebugLightSystem && App::Exists())
        App::Instance()->mLightSystem.DrawDebugWindow();
    DrawManager::End();
    DrawEntityInspector();

    if (mScreenState == ScreenState::TransitionOn && mTransitionPosition > 0.0f)
        ScreenManager::DrawFade(255 - static_cast<int32_t>(255.0f - 255.0f * mTransitionPosition));
}

}  // namespace vel
