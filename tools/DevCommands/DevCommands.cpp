// Runs the game on a map of a content tree with the developer commands, debug keys and debug
// displays live, and prints what they did frame by frame:
//
//   DevCommands CONTENT MAP [--option NAME=VALUE]... [--script FILE] [--frames N]
//               [--thing-info NAME] [--png OUT.png] [--size WxH] [--lua FILE]
//
// The game starts on the headless renderer as the sample tools start it (SDL's offscreen driver
// unless SDL_VIDEODRIVER names another; the first player on controller 0 as the game makes it),
// begins MAP and runs N frames (default: the script's last frame + 1) of the application's update
// and draw, with the real debug-key pass and the debug GUI's ImGui frame. Every --option is applied
// as the command line's options are: after the defaults and the settings files, and again after
// every reset. Script lines "<frame> <command>" act before that frame: the input tools' commands
//   key down|up <SDL scancode name>        mouse move X Y
//   mouse down|up left|right|middle        wheel N
//   pad add VID PID                        pad button I <name> down|up   pad axis I <name> RAW
//   option NAME VALUE
// and "call NAME" (a developer command by name). After each frame it prints
//   frame <n> paused <0|1> timescale <t> zoom <z> scale <s> scroll <s> category <name>
//   call <name> <0|1>                      for each call of the frame
//   print <category> <text>                for every line the debug print kept in the frame
// and, while DebugDraw is on, "window <title>" for each ImGui window drawn (in submission order),
// "tab <label>" for each tab of the frame's tab bars and the frame's text, each row of a window's
// widget texts as "| <texts>". --thing-info draws the thing debug-info panel for the first
// thing of that record name in every frame. --png writes the last frame as presented, the debug
// GUI over the game, read back from the swap chain (--size: its size, default 640x360).
// --lua runs FILE in the game's script host once the map has begun, as a loaded script runs (its
// globals stay; an error is reported as the host reports any script error).
// Reports print as "ASSERT <message>". A command line or script it cannot read exits with status
// 2; a map that does not load exits with status 1.
#include "../Common/AssertLines.h"
#include "../Common/DebugGuiFrame.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/InputScript.h"
#include "../Common/MapToolRun.h"
#include "../Common/SampleGame.h"
#include "../Common/ToolArguments.h"
#include "../Common/WorldFrame.h"
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/ImGuiShownText.h"
#include "Code/Debug/ThingDebugInfo.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr float kDevCommandsStep = 1.0f / 60.0f;
constexpr int32_t kDevCommandsLoadSteps = 2000;

struct DevCommandsArguments
{
    std::string mContent;
    std::string mMap;
    std::string mScript;
    std::string mThingInfo;
    std::string mPng;
    std::string mLua;
    std::vector<std::pair<std::string, std::string>> mOptions;
    int32_t mFrames = -1;
    int32_t mWidth = 640;
    int32_t mHeight = 360;
};

int Usage()
{
    fprintf(stderr, "usage: DevCommands CONTENT MAP [--option NAME=VALUE]... [--script FILE] [--frames N] "
                    "[--thing-info NAME] [--png OUT.png] [--size WxH] [--lua FILE]\n");
    return 2;
}

bool ParseArguments(int argc, char** argv, DevCommandsArguments& arguments)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--script" && hasValue)
            arguments.mScript = argv[++i];
        else if (argument == "--thing-info" && hasValue)
            arguments.mThingInfo = argv[++i];
        else if (argument == "--png" && hasValue)
            arguments.mPng = argv[++i];
        else if (argument == "--lua" && hasValue)
            arguments.mLua = argv[++i];
        else if (argument == "--frames" && hasValue)
        {
            if (!ParseFrameCount(argv[++i], arguments.mFrames))
                return false;
        }
        else if (argument == "--size" && hasValue)
        {
            if (!ParseSizeArgument(argv[++i], 16, arguments.mWidth, arguments.mHeight))
                return false;
        }
        else if (argument == "--option" && hasValue)
        {
            if (!ParseOptionArgument(argv[++i], arguments.mOptions))
                return false;
        }
        else if (argument.rfind("--", 0) == 0)
            return false;
        else
            positional.push_back(argument);
    }
    if (positional.size() != 2)
        return false;
    arguments.mContent = positional[0];
    arguments.mMap = positional[1];
    return true;
}

// The frame's "print" lines, from the debug print's seam ("DebugPrintf <category> <text>").
std::vector<std::string> sFramePrints;

void RecordPrint(const std::string& call)
{
    std::string line = DebugPrintLine(call);
    if (!line.empty())
        sFramePrints.push_back(std::move(line));
}

// The texts the frame's widgets showed, in drawing order. ImGui's own log stops at the end of the
// first top-level window, so the frame's text is gathered from the widgets instead: one line per
// row of a window, the texts of a row joined by spaces.
std::vector<ImGuiShownText> sFrameTexts;

class DevCommandsRun
{
public:
    DevCommandsRun(App& app, World& world, SDL_Window* window, const DevCommandsArguments& arguments)
        : mApp(app),
          mWorld(world),
          mArguments(arguments)
    {
        mInput.mWindow = window;
    }

    // The script's lines of frame `frame`; false at a line it cannot play.
    bool RunLines(const std::vector<InputScriptLine>& script, int32_t frame)
    {
        for (const InputScriptLine& line : script)
        {
            if (line.mUpdate != frame)
                continue;
            std::istringstream words(line.mCommand);
            std::string verb;
            words >> verb;
            if (verb == "call")
            {
                std::string name;
                words >> name;
                mCalls.push_back("call " + name + " " + (DebugFunctions::CallByName(name.c_str()) ? "1" : "0"));
                continue;
            }
            if (!RunInputCommand(mInput, line.mCommand))
            {
                fprintf(stderr, "DevCommands: script line %d cannot be played\n", line.mLine);
                return false;
            }
        }
        return true;
    }

    void Frame(int32_t frame)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            ForwardInputEvent(event);
        sFrameTexts.clear();
        const bool capture = ConfigOptions::DebugDraw;
        if (capture)
            sImGuiTextRecorder = [](const ImGuiShownText& text) { sFrameTexts.push_back(text); };
        mApp.Update(kDevCommandsStep);
        if (!mArguments.mThingInfo.empty() && DebugGui2::IsFrameOpen())
        {
            if (const Thing* thing = FindThing(mArguments.mThingInfo))
                DrawThingDebugInfo(mThingInfo, *thing);
        }
        if (!RenderCommands::CanWrite())
            RenderCommands::WaitUntilCanWrite();
        mApp.Draw(kDevCommandsStep);
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
        sImGuiTextRecorder = nullptr;
        CollectWindows();
        PrintFrame(frame, capture);
    }

private:
    // The first thing of that record name, by id.
    const Thing* FindThing(const std::string& name) const
    {
        const Thing* found = nullptr;
        for (const auto& [id, thing] : mWorld.mThings)
        {
            if (thing != nullptr && thing->GetName().EqualsString(name) && (found == nullptr || id < found->mId))
                found = thing;
        }
        return found;
    }

    // The windows and tabs of the frame just ended.
    void CollectWindows()
    {
        mWindows.clear();
        mTabs.clear();
        if (ImGuiContext* context = ImGui::GetCurrentContext())
        {
            mWindows = DrawnTopWindows(*context);
            mTabs = DrawnTabs(*context);
        }
    }

    void PrintFrame(int32_t frame, bool capture)
    {
        const char* category = GetDebugDisplayCategoryName(static_cast<uint32_t>(GetDebugDisplayCategory()));
        printf("frame %d paused %d timescale %.4f zoom %.4f scale %.2f scroll %d category %s\n", frame,
               mWorld.mIsPaused ? 1 : 0, static_cast<double>(mApp.mTimeScale),
               static_cast<double>(Camera::Instance().mDebugZoom), static_cast<double>(sDebugOverlayScale),
               sDebugOverlayScroll, category);
        for (const std::string& call : mCalls)
            printf("%s\n", call.c_str());
        mCalls.clear();
        // The prints of the frame's script lines and of the frame itself.
        for (const std::string& print : sFramePrints)
            printf("%s\n", print.c_str());
        sFramePrints.clear();
        if (capture)
        {
            for (const std::string& window : mWindows)
                printf("window %s\n", window.c_str());
            for (const std::string& tab : mTabs)
                printf("tab %s\n", tab.c_str());
            for (const std::string& line : ShownTextRows(sFrameTexts))
                printf("| %s\n", line.c_str());
        }
        fflush(stdout);
    }

    App& mApp;
    World& mWorld;
    const DevCommandsArguments& mArguments;
    InputScript mInput;
    ThingDebugInfoState mThingInfo;
    std::vector<std::string> mCalls;
    std::vector<std::string> mWindows;
    std::vector<std::string> mTabs;
};

int RunDevCommands(const DevCommandsArguments& arguments, const std::vector<InputScriptLine>& script)
{
    MapToolSettings settings;
    settings.mTool = "DevCommands";
    settings.mContent = arguments.mContent;
    settings.mMap = arguments.mMap;
    settings.mLua = arguments.mLua;
    settings.mOptions = arguments.mOptions;
    settings.mWidth = arguments.mWidth;
    settings.mHeight = arguments.mHeight;
    settings.mStep = kDevCommandsStep;
    settings.mLoadSteps = kDevCommandsLoadSteps;
    settings.mPrintRecorder = &RecordPrint;
    return RunMapTool(settings, [&](App& app, World& world, SDL_Window* window) {
        DevCommandsRun run(app, world, window, arguments);
        const int32_t frames = arguments.mFrames > 0 ? arguments.mFrames : UpdatesForScript(script);
        for (int32_t frame = 0; frame < frames; ++frame)
        {
            if (!run.RunLines(script, frame))
                return 2;
            run.Frame(frame);
        }
        if (!arguments.mPng.empty() && !SampleScreenshot::ReadBack().WritePng(arguments.mPng))
        {
            fprintf(stderr, "DevCommands: cannot write %s\n", arguments.mPng.c_str());
            return 1;
        }
        return 0;
    });
}

}  // namespace

int main(int argc, char** argv)
{
    DevCommandsArguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return Usage();
    std::vector<InputScriptLine> script;
    if (!arguments.mScript.empty() && !ReadInputScript("DevCommands", arguments.mScript.c_str(), script))
        return 2;
    SetAssertHandler(PrintAssertLine);
    vel::Log::SetConsoleLevels(vel::kLogError);
    return RunDevCommands(arguments, script);
}
