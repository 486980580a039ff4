#pragma once
// What the tools that play a map of a content tree on the headless renderer share (DevCommands,
// AutoPlay): the debug print's lines as "print <category> <text>", a Lua file run in the script
// host, and the run itself: the content mounted in a per-user folder of the run's own, the options
// applied (and kept as the command line, so they hold again after every reset), the renderer
// opened (SDL's offscreen driver unless SDL_VIDEODRIVER names another), the game started, the map
// begun, the options and the Lua file applied once more, and then the tool's own play. Header
// only: tools/Common holds no program of its own.
#include "../Common/DebugGuiFrame.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/SampleGame.h"
#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vel
{

// "print <category name> <text>" of a call of the debug print's seam ("DebugPrintf <category>
// <text>"); empty for a call of another shape.
inline std::string DebugPrintLine(const std::string& call)
{
    const size_t first = call.find(' ');
    const size_t second = first == std::string::npos ? first : call.find(' ', first + 1);
    if (second == std::string::npos)
        return std::string();
    const uint32_t category = static_cast<uint32_t>(strtoul(call.c_str() + first + 1, nullptr, 10));
    return std::string("print ") + GetDebugDisplayCategoryName(category) + " " + call.substr(second + 1);
}

// The file's text run in the game's script host under the file's own name; a script error is the
// host's to report. False, with "<tool>: cannot read <path>", only when the file cannot be read.
inline bool RunToolLuaFile(const char* tool, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        fprintf(stderr, "%s: cannot read %s\n", tool, path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string chunk = std::filesystem::path(path).filename().string();
    ScriptManager::LuaInterface.RunString(text.str().c_str(), chunk.c_str());
    return true;
}

struct MapToolSettings
{
    const char* mTool = "";
    std::string mContent;
    std::string mMap;
    std::string mLua;  // run once the map has begun; none when empty
    std::vector<std::pair<std::string, std::string>> mOptions;
    int32_t mWidth = 640;
    int32_t mHeight = 360;
    float mStep = 1.0f / 60.0f;
    int32_t mLoadSteps = 2000;
    // Each call of the debug print's seam; none when null.
    void (*mPrintRecorder)(const std::string& call) = nullptr;
    // Resource folders pointed elsewhere once the content is mounted (a fixture's maps or thing
    // records over the content's own).
    std::vector<std::pair<uint32_t, std::string>> mResourceFolders;
    // When set, play starts as soon as the map's begin is requested, before the update that begins
    // it: play then steps the load itself (MapToolStep until IsSampleMapRunning) and calls
    // FinishMapToolStart once the map runs. Otherwise play starts once the map has begun.
    bool mPlayFromBegin = false;
};

// What the run does once the map has begun: the run's own options again (the map's start may
// have put options back to the settings'), the focus, and the Lua file; 2 when that file cannot be
// read, else 0.
inline int FinishMapToolStart(const MapToolSettings& settings, App& app)
{
    ConfigOptions::ApplyCommandLine();
    ConfigOptions::RequireFocusToUpdate = false;
    app.mHasFocus = true;
    return !settings.mLua.empty() && !RunToolLuaFile(settings.mTool, settings.mLua) ? 2 : 0;
}

// One update and draw of the application, with the window's events taken in first.
inline void MapToolStep(App& app, float step)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        ForwardInputEvent(event);
    app.Update(step);
    if (!RenderCommands::CanWrite())
        RenderCommands::WaitUntilCanWrite();
    app.Draw(step);
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
}

// The whole run, `play` once the map has begun; the status: 2 for an unknown option or an
// unreadable Lua file, 1 when the renderer does not start or the map does not load, else play's.
inline int RunMapTool(const MapToolSettings& settings, const std::function<int(App&, World&, SDL_Window*)>& play)
{
    const std::filesystem::path documents = MakeSampleDocuments(settings.mTool);
    MountSampleContent(settings.mContent, documents.string());
    for (const auto& [folder, path] : settings.mResourceFolders)
        FileSystem::SetResourceDirectory(folder, path);
    if (!ApplySampleOptions(settings.mOptions))
    {
        std::filesystem::remove_all(documents);
        return 2;
    }
    ConfigOptions::X = settings.mWidth;
    ConfigOptions::Y = settings.mHeight;
    ConfigOptions::FullScreen = false;
    ConfigOptions::UseSwapchainBlit = false;
    ConfigOptions::RequireFocusToUpdate = false;
    sDebugPrintRecorder = settings.mPrintRecorder;
    // The options as the command line's arguments, which point into this storage.
    static std::vector<std::string> sOptionArguments;

    int status = 0;
    {
        const char* driver = getenv("SDL_VIDEODRIVER");
        const std::string keepDriver = driver != nullptr ? driver : "";
        HeadlessToolRenderer renderer;
        if (!keepDriver.empty())
            setenv("SDL_VIDEODRIVER", keepDriver.c_str(), 1);
        if (!renderer.Open(settings.mTool, static_cast<uint32_t>(settings.mWidth),
                           static_cast<uint32_t>(settings.mHeight)))
        {
            fprintf(stderr, "%s: the renderer did not start\n", settings.mTool);
            sDebugPrintRecorder = nullptr;
            std::filesystem::remove_all(documents);
            return 1;
        }
        initInputSystemSDL(renderer.GetSdlWindow());
        App* app = &StartSampleGame();
        KeepSampleOptionsAsCommandLine(settings.mOptions, sOptionArguments);
        ConfigOptions::ApplyCommandLine();
        ConfigOptions::RequireFocusToUpdate = false;
        // The debug GUI without a platform back end.
        if (ImGui::GetCurrentContext() == nullptr)
            DebugGui2::Init(nullptr);
        ImGui::GetIO().IniFilename = nullptr;
        World* world = World::Instance();
        const bool mapExists = FileSystem::Exists(FileSystem::ResolvePath(kResourceMaps, settings.mMap + ".map_text"));
        if (mapExists && settings.mPlayFromBegin)
        {
            RequestSampleMap(*world, settings.mMap);
            status = play(*app, *world, renderer.GetSdlWindow());
        }
        else if (!mapExists || !BeginSampleMap(*app, *world, settings.mMap, settings.mStep, settings.mLoadSteps))
        {
            fprintf(stderr, "%s: the map %s did not load\n", settings.mTool, settings.mMap.c_str());
            status = 1;
        }
        else
        {
            status = FinishMapToolStart(settings, *app);
            if (status == 0)
                status = play(*app, *world, renderer.GetSdlWindow());
        }
        fflush(stdout);
        VEL_DELETE(app);
        cleanExitInputSystem();
    }
    sDebugPrintRecorder = nullptr;
    ConfigOptions::sCommandLineArguments.clear();
    std::filesystem::remove_all(documents);
    return status;
}

}  // namespace vel
