// Runs the game on a map with the performance dashboard live and prints what it kept:
//
//   PerfDashSample [CONTENT MAP] [--frames N] [--script FILE] [--option NAME=VALUE]... [--size WxH]
//                  [--png OUT.png]
//
// The game starts on the headless renderer as the sample tools start it (Content and Courtyard01
// by default, 640x360), begins the map and runs N frames (default 130) of the application's update
// and draw; each frame's rendering closes the render thread's dashboard frame as the render thread
// does. Every --option is applied as the command line's options are (after the defaults and the
// settings files, and again after every reset). Script lines "<frame> <command>" act in that frame
// before the dashboard's update:
//   count <id> <value>        SetCounter on thread 0
//   memory <id> <bytes>       AddToMemory in every frame whose update samples memory, from then on
//   group <name> <pixels>     AddMapGroup at first, then AddMapGroupPixels every frame
//   pause                     the world's pause toggled
//   view <k>                  the locked view offset
//   option NAME VALUE
// It prints per frame "frame <n> main <thread 0 frames> render <thread 1 frames> memsample <count>";
// "assert <message>" for every assertion; for the last frame "count <id> <name> <current> <max>
// <budget>" and "memory ..." for every record, "plot <title> series <name>:<points>,... markers
// <name>,..." for every plot drawn, "window <title>" for each ImGui window drawn and the text of
// the window as "| <texts>" rows. So that no row is clipped the window and the warnings are drawn
// once more, twice, in an ImGui context of 1920 x 8000, the window 633.6 x 7900 in the second.
// --png writes the last frame as presented, the debug GUI over the game.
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
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/ImGuiShownText.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/World/World.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Charts/Charts.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kLoadSteps = 2000;
constexpr float kTallWidth = 1920.0f;
constexpr float kTallHeight = 8000.0f;
constexpr float kTallWindowWidth = 633.6f;
constexpr float kTallWindowHeight = 7900.0f;

struct SampleArguments
{
    std::string mContent;
    std::string mMap = "Courtyard01";
    std::string mScript;
    std::string mPng;
    std::vector<std::pair<std::string, std::string>> mOptions;
    int32_t mFrames = 130;
    int32_t mWidth = 640;
    int32_t mHeight = 360;
};

int Usage()
{
    fprintf(stderr, "usage: PerfDashSample [CONTENT MAP] [--frames N] [--script FILE] [--option NAME=VALUE]... "
                    "[--size WxH] [--png OUT.png]\n");
    return 2;
}

bool ParseArguments(int argc, char** argv, SampleArguments& arguments)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--script" && hasValue)
            arguments.mScript = argv[++i];
        else if (argument == "--png" && hasValue)
            arguments.mPng = argv[++i];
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
    if (positional.size() == 2)
    {
        arguments.mContent = positional[0];
        arguments.mMap = positional[1];
    }
    else if (!positional.empty())
        return false;
    if (arguments.mContent.empty())
        arguments.mContent =
            (std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content").string();
    return true;
}

// The widget texts of a frame, one line per row of a window.
std::vector<ImGuiShownText> sTexts;

class SampleRun
{
public:
    SampleRun(App& app, World& world) : mApp(app), mWorld(world) {}

    bool RunLines(const std::vector<InputScriptLine>& script, int32_t frame)
    {
        for (const InputScriptLine& line : script)
        {
            if (line.mUpdate != frame)
                continue;
            std::istringstream words(line.mCommand);
            std::string verb;
            words >> verb;
            bool ok = true;
            if (verb == "count")
            {
                uint32_t id = 0;
                uint32_t value = 0;
                ok = static_cast<bool>(words >> id >> value) && id < static_cast<uint32_t>(PerfCountId::Count);
                if (ok)
                    mCounts.emplace_back(static_cast<PerfCountId>(id), value);
            }
            else if (verb == "memory")
            {
                uint32_t id = 0;
                unsigned long long bytes = 0;
                ok = static_cast<bool>(words >> id >> bytes) && id < static_cast<uint32_t>(PerfMemoryId::TotalMemory);
                if (ok)
                    mMemory.emplace_back(static_cast<PerfMemoryId>(id), bytes);
            }
            else if (verb == "group")
            {
                std::string name;
                uint32_t pixels = 0;
                ok = static_cast<bool>(words >> name >> pixels);
                if (ok)
                {
                    PerfDash::AddMapGroup(HashGuid::InternString(name));
                    mGroups.emplace_back(HashGuid::InternString(name), pixels);
                }
            }
            else if (verb == "pause")
                mWorld.TogglePause();
            else if (verb == "view")
            {
                int32_t offset = 0;
                ok = static_cast<bool>(words >> offset);
                PerfDash::sLockedViewOffset = offset;
            }
            else if (verb == "option")
            {
                std::string name;
                std::string value;
                words >> name;
                std::getline(words >> std::ws, value);
                ok = ConfigOptions::SetFromString(name, value);
            }
            else
                ok = false;
            if (!ok)
            {
                fprintf(stderr, "PerfDashSample: script line %d cannot be played\n", line.mLine);
                return false;
            }
        }
        return true;
    }

    // One frame: the script's records go in before the dashboard's update that follows the draw.
    void Frame(int32_t frame)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            ForwardInputEvent(event);
        Charts::ClearRecords();
        mApp.Update(kStep);
        if (PerfDash::GetFrameCount(0) % PerfDash::kMemorySampleFrames == 0)
        {
            for (const auto& [id, bytes] : mMemory)
                PerfDash::AddToMemory(id, bytes);
        }
        for (const auto& [name, pixels] : mGroups)
            PerfDash::AddMapGroupPixels(name, pixels);
        if (!RenderCommands::CanWrite())
            RenderCommands::WaitUntilCanWrite();
        // As the application's frame: the draw, then the dashboard's update and the main thread's
        // frame closing; then the rendering and the render thread's.
        mApp.Draw(kStep);
        // The counts the script sets replace what the frame's drawing counted.
        for (const auto& [id, value] : mCounts)
            PerfDash::SetCounter(0, id, value);
        PerfDash::Update();
        PerfDash::EndFrame(0);
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
        PerfDash::EndFrame(1);
        printf("frame %d main %u render %u memsample %u\n", frame, PerfDash::GetFrameCount(0),
               PerfDash::GetFrameCount(1), PerfDash::GetMemorySampleCount());
        fflush(stdout);
    }

    static void PrintRecords()
    {
        for (uint32_t id = 0; id < static_cast<uint32_t>(PerfCountId::Count); ++id)
        {
            const PerfStat stat = PerfDash::GetCount(static_cast<PerfCountId>(id));
            printf("count %u %s %llu %llu %llu\n", id, stat.mName, static_cast<unsigned long long>(stat.mCurrent),
                   static_cast<unsigned long long>(stat.mMax), static_cast<unsigned long long>(stat.mBudget));
        }
        for (uint32_t id = 0; id < static_cast<uint32_t>(PerfMemoryId::Count); ++id)
        {
            const PerfStat stat = PerfDash::GetMemory(static_cast<PerfMemoryId>(id));
            printf("memory %u %s %llu %llu %llu\n", id, stat.mName, static_cast<unsigned long long>(stat.mCurrent),
                   static_cast<unsigned long long>(stat.mMax), static_cast<unsigned long long>(stat.mBudget));
        }
        for (const Charts::PlotRecord& plot : Charts::GetRecords())
        {
            std::string series;
            for (const auto& [name, points] : plot.mSeries)
                series += (series.empty() ? "" : ",") + name + ":" + std::to_string(points);
            std::string markers;
            for (const std::string& marker : plot.mMarkers)
                markers += (markers.empty() ? "" : ",") + marker;
            printf("plot %s series %s markers %s\n", plot.mTitle.c_str(), series.c_str(), markers.c_str());
        }
    }

    // The window and the warnings again in a tall context of their own, twice, so that no row is
    // clipped; then its windows and texts.
    static void PrintTallWindow()
    {
        ImGuiContext* game = ImGui::GetCurrentContext();
        ImGuiContext* tall = ImGui::CreateContext();
        ImGui::SetCurrentContext(tall);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(kTallWidth, kTallHeight);
        io.DeltaTime = kStep;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        for (int pass = 0; pass < 2; ++pass)
        {
            ImGui::NewFrame();
            if (pass == 1)
            {
                sTexts.clear();
                sImGuiTextRecorder = [](const ImGuiShownText& text) { sTexts.push_back(text); };
                ImGui::SetWindowSize("Performance Dashboard", ImVec2(kTallWindowWidth, kTallWindowHeight));
            }
            Charts::ClearRecords();
            PerfDash::DrawWarnings(Vector2(1776.0f - 316.8f, 81.0f));
            PerfDash::DrawWindow(Vector2(1776.0f - 633.6f, 81.0f));
            ImGui::Render();
        }
        sImGuiTextRecorder = nullptr;
        PrintRecords();
        for (const std::string& window : DrawnTopWindows(*tall))
            printf("window %s\n", window.c_str());
        for (const std::string& row : ShownTextRows(sTexts))
            printf("| %s\n", row.c_str());
        ImGui::DestroyContext(tall);
        ImGui::SetCurrentContext(game);
    }

private:
    App& mApp;
    World& mWorld;
    std::vector<std::pair<PerfCountId, uint32_t>> mCounts;
    std::vector<std::pair<PerfMemoryId, uint64_t>> mMemory;
    std::vector<std::pair<HashGuid, uint32_t>> mGroups;
};

int RunSample(const SampleArguments& arguments, const std::vector<InputScriptLine>& script)
{
    MapToolSettings settings;
    settings.mTool = "PerfDashSample";
    settings.mContent = arguments.mContent;
    settings.mMap = arguments.mMap;
    settings.mOptions = arguments.mOptions;
    settings.mWidth = arguments.mWidth;
    settings.mHeight = arguments.mHeight;
    settings.mStep = kStep;
    settings.mLoadSteps = kLoadSteps;
    return RunMapTool(settings, [&arguments, &script](App& app, World& world, SDL_Window*) {
        SampleRun run(app, world);
        for (int32_t frame = 0; frame < arguments.mFrames; ++frame)
        {
            if (!run.RunLines(script, frame))
                return 2;
            run.Frame(frame);
        }
        int status = 0;
        if (!arguments.mPng.empty() && !SampleScreenshot::ReadBack().WritePng(arguments.mPng))
        {
            fprintf(stderr, "PerfDashSample: cannot write %s\n", arguments.mPng.c_str());
            status = 1;
        }
        SampleRun::PrintTallWindow();
        return status;
    });
}

}  // namespace

int main(int argc, char** argv)
{
    SampleArguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return Usage();
    std::vector<InputScriptLine> script;
    if (!arguments.mScript.empty() && !ReadInputScript("PerfDashSample", arguments.mScript.c_str(), script))
        return 2;
    SetAssertHandler(PrintLowerAssertLine);
    vel::Log::SetConsoleLevels(vel::kLogError);
    return RunSample(arguments, script);
}
