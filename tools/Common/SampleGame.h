#pragma once
// The game's own start-up for the sample tools that run a world on the headless renderer: the
// application started as the program starts it, the launch screen's game data read on the loading
// threads, the gameplay layer made in its place, and a map begun through the world's begin
// request. Header only: tools/Common holds no program of its own.
#include "../Common/ToolArguments.h"
#include "../Common/WorldFrame.h"
#include "Code/App.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Linux/Code/ContentFolders.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/ProgramPath.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vel
{

// A per-user folder of the tool's own for this run, made empty-or-new under the temporary folder
// ("<tool>-<pid>"); the caller removes it when the run ends.
inline std::filesystem::path MakeSampleDocuments(const std::string& tool)
{
    const std::filesystem::path documents =
        std::filesystem::temp_directory_path() / (tool + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(documents);
    return documents;
}

// Sets each option by name from its text; false, with "unknown option NAME" on standard error, at
// the first name that is no option.
inline bool ApplySampleOptions(const std::vector<std::pair<std::string, std::string>>& options)
{
    for (const auto& [name, value] : options)
    {
        if (!ConfigOptions::SetFromString(name, value))
        {
            fprintf(stderr, "unknown option %s\n", name.c_str());
            return false;
        }
    }
    return true;
}

// Mounts `content` as the game's content folder and `documents` as its per-user folder. The model
// files (the draw manager's fallback model among them) come from the content when it brings its
// own, else from the build's own content.
inline void MountSampleContent(const std::string& content, const std::string& documents)
{
    ContentMounts mounts;
    mounts.mContentRoot = content;
    mounts.mDebugRoot = ProgramPath::GetProgramFolder();
    mounts.mDocumentsRoot = documents;
    RegisterResourceDirectories(mounts);
    const std::filesystem::path buildContent =
        std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content";
    std::filesystem::path models = std::filesystem::path(content) / "GR2";
    if (!std::filesystem::is_directory(models))
        models = buildContent / "GR2";
    FileSystem::SetResourceDirectory(kResourceModels, models.string());
    FileSystem::SetResourceDirectory(kResourceOptimisedModels, (models / "_Optimized").string());
}

// Starts the application on an open renderer and makes the gameplay layer once the game data is
// read; the map is begun separately.
inline App& StartSampleGame()
{
    PlatformService::Initialize();
    GameAssetManager::sPackagePath = kResourcePackages1080;
    App* app = App::Instance();
    app->OnStart();
    RenderCommands::CreateSyncObjects();
    app->Initialize();
    // The tool makes the gameplay layer and begins its maps itself: the launch screen is held after
    // its boot load and leaves with the boot load done, so nothing of the front end opens over the
    // tool's world and the gameplay screen runs it.
    ScreenManager* screens = app->GetScreenManager();
    LaunchScreen* launch = nullptr;
    for (GameScreen* screen : screens->GetScreens())
    {
        if (screen->GetType() == LaunchScreen::kType)
            launch = static_cast<LaunchScreen*>(screen);
    }
    if (launch != nullptr)
        launch->mHoldAfterBootLoad = true;
    // The launch screen reads the game data on the loading threads; a map needs it all.
    LoadTaskScheduler.WaitIdle();
    // As the launch screen marks it once its boot load is done: the menus' animations and pictures
    // come from the GUI layer from now on, not from the launch animations.
    app->mGuiAnimationFlag = true;
    app->CreateGameplayScreen();
    if (launch != nullptr)
        screens->RemoveScreen(launch);
    app->mDrawInterval = 0;
    // The hidden window never gets the focus: the game runs as if it had it.
    app->mHasFocus = true;
    return *app;
}

// Asks the world to begin the map as a load request does; the screens' next updates load it.
inline void RequestSampleMap(World& world, const std::string& map)
{
    world.mNextMapName = map;
    world.mBeginRequest = BeginRequest::LoadMap;
    world.mClearOnBegin = true;
    world.Begin();
}

// Whether the begun map's scripts are read and its world has run a frame.
inline bool IsSampleMapRunning(const World& world)
{
    return ScriptManager::sLoadInProgress == 0 && world.mFrameCount > 0;
}

// Begins the map as a load request does and steps the screens until its scripts are read and the
// world has run a frame; false when that does not happen within `maxSteps` steps. StartSampleGame
// has sent the launch screen off already: left on the stack it would count as an open menu over the
// gameplay layers.
inline bool BeginSampleMap(App& app, World& world, const std::string& map, float step, int32_t maxSteps)
{
    ScreenManager* screens = app.GetScreenManager();
    RequestSampleMap(world, map);
    for (int32_t i = 0; i < maxSteps; ++i)
    {
        screens->Update(step);
        if (IsSampleMapRunning(world))
            return true;
        usleep(1000);
    }
    return false;
}

}  // namespace vel
