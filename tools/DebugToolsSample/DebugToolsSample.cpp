// Runs the game on a map and prints what the developer debug tools draw:
//
//   DebugToolsSample CONTENT MAP sort [--group NAME] [--settings LIST] [--sequence] [--spacing N]
//   DebugToolsSample CONTENT MAP benchmarks [--run queue,set,map,cache] [--flush-kb N]
//   DebugToolsSample CONTENT MAP entity [--thing NAME] [--templates] [--chunks]
//   DebugToolsSample bezier T P0 P1 P2 P3
//
// The game starts on the headless renderer as the sample tools start it, begins MAP and runs two
// frames, so that every sort group's scene graph holds the map's drawables. Every
// `--option NAME=VALUE` is applied as the command line's options are (after the defaults and the
// settings files, and again after every reset). "assert <message>" is printed for each assertion.
//
// sort: "zoom <camera zoom x resolution scale>", "graph <group> <nodes>" for each scene graph,
// "node <entity> <id> cycle <0|1> grid <index>" for each render component of the sort group NAME
// (default: the option DebugSortGroupName) as the "Debug Sort" panel collects them, then the draw
// commands of one graph (or, with --sequence, sequence) view with the settings (iso, mouse, area,
// iso-bounds, bounds3d, label, full): "batch <effect> <blend> <depth>", "arrow <x0> <y0> <x1> <y1>
// <thickness> <0xAARRGGBB>", "polygon <points> <0xAARRGGBB>", "quad <x> <y> <w> <h> <0xAARRGGBB>",
// "text <x> <y> <scale> <text, line feeds as \n>", "end". An unknown group prints no commands.
//
// benchmarks: runs the named tests in that order, as the window's buttons do ("map" with the
// three maps ticked), prints "benchmark <record> value <sum>" for the cache and queue records and
// "benchmark <record> operations <sum> lookups <sum>" for the map records, then draws the window in
// the next frame and prints "plot <title> series <name>:<points>,..." for each chart.
//
// entity: the inspector with the first thing of that record name inspected (and the two other
// windows when asked), drawn in a tall ImGui context with its collapsing headers open; prints
// "window <title>" for each window drawn and the frame's text as "| " rows.
//
// bezier: "bezier <value>" of the curve with those control values at T.
#include "../Common/AssertLines.h"
#include "../Common/DebugGuiFrame.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/MapToolRun.h"
#include "../Common/SampleGame.h"
#include "../Common/ToolArguments.h"
#include "../Common/WorldFrame.h"
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/Benchmarks.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/CurveEditor.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugSort.h"
#include "Code/Debug/DebugText.h"
#include "Code/Debug/EntityInspector.h"
#include "Code/Debug/ImGuiShownText.h"
#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Things/Systems/SortScoreSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Code/World/WorldDebug.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Charts/Charts.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kLoadSteps = 2000;
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 360;
constexpr float kTallWidth = 1920.0f;
constexpr float kTallHeight = 8000.0f;

struct SampleArguments
{
    std::string mContent;
    std::string mMap;
    std::string mMode;
    std::vector<std::pair<std::string, std::string>> mOptions;
    // sort
    std::string mGroup;
    std::vector<std::string> mSettings;
    bool mSequence = false;
    int32_t mSpacing = 0;
    // benchmarks
    std::vector<std::string> mRun;
    int32_t mFlushKb = 0;
    // entity
    std::string mThing;
    bool mTemplates = false;
    bool mChunks = false;
};

int Usage()
{
    fprintf(stderr, "usage: DebugToolsSample CONTENT MAP sort [--group NAME] [--settings LIST] [--sequence] "
                    "[--spacing N]\n"
                    "       DebugToolsSample CONTENT MAP benchmarks [--run queue,set,map,cache] [--flush-kb N]\n"
                    "       DebugToolsSample CONTENT MAP entity [--thing NAME] [--templates] [--chunks]\n"
                    "       DebugToolsSample bezier T P0 P1 P2 P3\n"
                    "       (each game mode also takes --option NAME=VALUE...)\n");
    return 2;
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ','))
    {
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}

bool ParseFloat(const char* text, float& out)
{
    char* end = nullptr;
    out = strtof(text, &end);
    return end != text && *end == '\0';
}

bool ParseArguments(int argc, char** argv, SampleArguments& arguments)
{
    if (argc < 4)
        return false;
    arguments.mContent = argv[1];
    arguments.mMap = argv[2];
    arguments.mMode = argv[3];
    static const std::set<std::string> kSettingNames = {"iso",      "mouse", "area", "iso-bounds",
                                                        "bounds3d", "label", "full"};
    static const std::set<std::string> kTestNames = {"queue", "set", "map", "cache"};
    for (int i = 4; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string& mode = arguments.mMode;
        if (argument == "--option" && hasValue)
        {
            if (!ParseOptionArgument(argv[++i], arguments.mOptions))
                return false;
        }
        else if (mode == "sort" && argument == "--group" && hasValue)
            arguments.mGroup = argv[++i];
        else if (mode == "sort" && argument == "--settings" && hasValue)
        {
            arguments.mSettings = SplitList(argv[++i]);
            for (const std::string& setting : arguments.mSettings)
            {
                if (kSettingNames.count(setting) == 0)
                    return false;
            }
        }
        else if (mode == "sort" && argument == "--sequence")
            arguments.mSequence = true;
        else if (mode == "sort" && argument == "--spacing" && hasValue)
        {
            if (!ParseWholeNumber(argv[++i], -1000000, 1000000, arguments.mSpacing))
                return false;
        }
        else if (mode == "benchmarks" && argument == "--run" && hasValue)
        {
            arguments.mRun = SplitList(argv[++i]);
            for (const std::string& test : arguments.mRun)
            {
                if (kTestNames.count(test) == 0)
                    return false;
            }
        }
        else if (mode == "benchmarks" && argument == "--flush-kb" && hasValue)
        {
            if (!ParseWholeNumber(argv[++i], 0, 1000000, arguments.mFlushKb))
                return false;
        }
        else if (mode == "entity" && argument == "--thing" && hasValue)
            arguments.mThing = argv[++i];
        else if (mode == "entity" && argument == "--templates")
            arguments.mTemplates = true;
        else if (mode == "entity" && argument == "--chunks")
            arguments.mChunks = true;
        else
            return false;
    }
    return arguments.mMode == "sort" || arguments.mMode == "benchmarks" || arguments.mMode == "entity";
}

int RunBezier(int argc, char** argv)
{
    if (argc != 7)
        return Usage();
    float t = 0.0f;
    float p[4] = {};
    if (!ParseFloat(argv[2], t))
        return Usage();
    for (int i = 0; i < 4; ++i)
    {
        if (!ParseFloat(argv[3 + i], p[i]))
            return Usage();
    }
    printf("bezier %.6f\n", static_cast<double>(BezierValue(t, p)));
    return 0;
}

void Frame(App& app)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        ForwardInputEvent(event);
    Charts::ClearRecords();
    app.Update(kStep);
    if (!RenderCommands::CanWrite())
        RenderCommands::WaitUntilCanWrite();
    app.Draw(kStep);
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
}

std::string Hex(Color colour)
{
    char text[16];
    snprintf(text, sizeof(text), "0x%08X", colour.ToArgb());
    return text;
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// The recorded commands of one sort view, as lines; arrows are the three lines DrawArrow draws.
class SortRecorder
{
public:
    void Record(const DrawRequest& request) { mRequests.push_back(request); }

    void Print() const
    {
        for (size_t i = 0; i < mRequests.size(); ++i)
        {
            const DrawRequest& r = mRequests[i];
            switch (r.mKind)
            {
            case DrawRequest::Kind::Begin:
                printf("batch %u %u %u\n", r.mEffect, r.mBlendState, r.mDepthState);
                break;
            case DrawRequest::Kind::End:
                printf("end\n");
                break;
            case DrawRequest::Kind::Line:
                printf("arrow %g %g %g %g %g %s\n", static_cast<double>(r.mStart.x), static_cast<double>(r.mStart.y),
                       static_cast<double>(r.mEnd.x), static_cast<double>(r.mEnd.y), static_cast<double>(r.mThickness),
                       Hex(r.mColor).c_str());
                // The arrow's two head lines follow its shaft.
                i += 2;
                break;
            case DrawRequest::Kind::Drawable:
                PrintDrawable(r.mDrawableIndex);
                break;
            case DrawRequest::Kind::Text:
            {
                const float ratio = sDebugFontHandle.mRatio != 0.0f ? sDebugFontHandle.mRatio : 1.0f;
                printf("text %g %g %.4f %s\n", static_cast<double>(r.mStart.x), static_cast<double>(r.mStart.y),
                       static_cast<double>(r.mScale / ratio), Escaped(r.mText).c_str());
                break;
            }
            default:
                break;
            }
        }
    }

private:
    static void PrintDrawable(uint32_t index)
    {
        const Drawable* drawable = DrawManager::GetDrawable(index);
        if (drawable == nullptr)
            return;
        if (DrawManager::IsValidDrawableExtIndex(drawable->mDrawableExtIndex))
        {
            const DrawableExt* extension = DrawManager::GetDrawableExt(drawable->mDrawableExtIndex);
            printf("polygon %zu %s\n", extension != nullptr ? extension->mPoints.size() : size_t{0},
                   Hex(drawable->mColor).c_str());
            return;
        }
        const RectangleF& rect = drawable->mDestRect;
        printf("quad %g %g %g %g %s\n", static_cast<double>(rect.x), static_cast<double>(rect.y),
               static_cast<double>(rect.width), static_cast<double>(rect.height), Hex(drawable->mColor).c_str());
    }

    std::vector<DrawRequest> mRequests;
};

int RunSort(App& app, World& world, const SampleArguments& arguments)
{
    printf("zoom %.4f\n", static_cast<double>(GetDebugSortZoom()));
    SortScoreSystem* sort = world.GetSortScoreSystem();
    GroupManager* groups = world.GetGroupManager();
    std::set<uint32_t> printed;
    if (sort != nullptr && groups != nullptr)
    {
        for (const MapThingGroup& group : groups->GetGroups())
        {
            const HashGuid drawGroup = groups->GetDrawGroup(group.GetName());
            if (!printed.insert(drawGroup.GetId()).second)
                continue;
            if (const IsometricSceneGraph* graph = sort->GetSceneGraph(drawGroup))
                printf("graph %s %zu\n", drawGroup.c_str(), graph->GetNodes().size());
        }
    }
    if (!arguments.mGroup.empty())
        ConfigOptions::DebugSortGroupName = arguments.mGroup;
    std::vector<IRenderComponent*> components;
    const bool known = WorldDebug::CollectDebugGroupComponents(components);
    const IsometricSceneGraph* graph = nullptr;
    if (known && sort != nullptr)
        graph = sort->GetSceneGraph(groups->FindGroupName(ConfigOptions::DebugSortGroupName));
    for (IRenderComponent* component : components)
    {
        const IsometricSceneGraph::Node* node = graph != nullptr ? graph->FindNode(component->mEntity) : nullptr;
        printf("node %d %d cycle %d grid %d\n", static_cast<int32_t>(component->mEntity.ToWord()),
               GetRenderComponentId(*component), graph != nullptr && graph->IsInCycle(component->mEntity) ? 1 : 0,
               node != nullptr ? graph->GetGridIndex(*node) : 0);
    }
    if (!known)
        return 0;

    DebugSortSettings settings;
    settings.mIsoOnly = !arguments.mSequence;
    settings.mSpacing = arguments.mSpacing;
    for (const std::string& name : arguments.mSettings)
    {
        if (name == "mouse")
            settings.mMouseOver = true;
        else if (name == "area")
            settings.mDrawArea = true;
        else if (name == "iso-bounds")
            settings.mIsoBounds = true;
        else if (name == "bounds3d")
            settings.mBounds3D = true;
        else if (name == "label")
            settings.mLabel = true;
        else if (name == "full")
            settings.mFullGraph = true;
    }

    // The view draws into a frame being recorded; its drawables are read before the frame ends.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        ForwardInputEvent(event);
    app.Update(kStep);
    if (!RenderCommands::CanWrite())
        RenderCommands::WaitUntilCanWrite();
    SortRecorder recorder;
    DrawManager::sRecorder = [&recorder](const DrawRequest& request) { recorder.Record(request); };
    const uint8_t effect = static_cast<uint8_t>(ShaderEffectType::Default);
    if (arguments.mSequence)
        DrawDebugSortSequence(effect, components, settings);
    else if (graph != nullptr)
        DrawDebugSortGraph(effect, components, *graph, settings);
    DrawManager::sRecorder = nullptr;
    recorder.Print();
    app.Draw(kStep);
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
    return 0;
}

int RunBenchmarks(App& app, const SampleArguments& arguments)
{
    using namespace Benchmarks;
    ResetResults();
    sFlushCacheKb = arguments.mFlushKb;
    sBenchmarkFlags |= kCacheArray | kCacheVector | kCacheHashMap | kCacheFlatMap | kCacheStdMap | kMapHashMap |
                       kMapFlatMap | kMapStdMap;
    for (const std::string& test : arguments.mRun)
    {
        if (test == "cache")
            RunCacheTest();
        else if (test == "map")
            RunHashMapTest();
        else if (test == "queue")
            RunQueueTest();
        else if (test == "set")
            RunSetTest();
    }
    for (const CacheBenchmarkResult& record : cacheBenchmarkResults)
    {
        if (!record.Name.empty())
            printf("benchmark %s value %d\n", record.Name.c_str(), record.Value);
    }
    if (!queueBenchmarkResult.Name.empty())
        printf("benchmark %s value %lld\n", queueBenchmarkResult.Name.c_str(),
               static_cast<long long>(queueBenchmarkResult.Value));
    for (const MapBenchmarkResult& record : mapBenchmarkResults)
    {
        if (!record.Name.empty())
            printf("benchmark %s operations %lld lookups %lld\n", record.Name.c_str(),
                   static_cast<long long>(record.OperationTimings.Value),
                   static_cast<long long>(record.LookupTimings.Value));
    }
    ConfigOptions::DebugDraw = true;
    ConfigOptions::DebugBenchmarks = true;
    Frame(app);
    for (const Charts::PlotRecord& plot : Charts::GetRecords())
    {
        std::string series;
        for (const auto& [name, points] : plot.mSeries)
            series += (series.empty() ? "" : ",") + name + ":" + std::to_string(points);
        printf("plot %s series %s\n", plot.mTitle.c_str(), series.c_str());
    }
    return 0;
}

// Opens every collapsing header of the window (ImGui keeps their state in the window's storage).
void OpenHeaders(const char* window, std::initializer_list<const char*> headers)
{
    ImGuiWindow* found = ImGui::FindWindowByName(window);
    if (found == nullptr)
        return;
    for (const char* header : headers)
        found->StateStorage.SetInt(found->GetID(header), 1);
}

int RunEntity(World& world, const SampleArguments& arguments)
{
    using namespace EntityInspector;
    if (!arguments.mThing.empty())
    {
        std::map<int32_t, Thing*> byId(world.mThings.begin(), world.mThings.end());
        for (const auto& [id, thing] : byId)
        {
            if (thing != nullptr && arguments.mThing == thing->GetName().c_str())
            {
                sInspectedEntity = thing->mEntity;
                break;
            }
        }
        if (sInspectedEntity.IsNull())
        {
            fprintf(stderr, "DebugToolsSample: no thing %s on the map\n", arguments.mThing.c_str());
            return 1;
        }
    }
    sShowEntityTemplates = arguments.mTemplates;
    sShowChunks = arguments.mChunks;
    ConfigOptions::EntityInspector = true;

    // A tall context of its own, so that no row is clipped; the second frame draws with the
    // windows' headers open and records the texts.
    std::vector<ImGuiShownText> texts;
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
            OpenHeaders("Chunks", {"Chunks", "Free Chunks"});
            for (const char* window : {"Entity Inspector", "Entity Templates", "Chunks"})
                ImGui::SetWindowSize(window, ImVec2(kTallWidth - 20.0f, kTallHeight / 3.0f - 20.0f));
            ImGui::SetWindowPos("Entity Inspector", ImVec2(0.0f, 0.0f));
            ImGui::SetWindowPos("Entity Templates", ImVec2(0.0f, kTallHeight / 3.0f));
            ImGui::SetWindowPos("Chunks", ImVec2(0.0f, 2.0f * kTallHeight / 3.0f));
            sImGuiTextRecorder = [&texts](const ImGuiShownText& text) { texts.push_back(text); };
        }
        DrawEntityInspector();
        ImGui::Render();
    }
    sImGuiTextRecorder = nullptr;
    for (const std::string& window : DrawnTopWindows(*tall))
        printf("window %s\n", window.c_str());
    for (const std::string& row : ShownTextRows(texts))
        printf("| %s\n", row.c_str());
    ImGui::DestroyContext(tall);
    ImGui::SetCurrentContext(game);
    ConfigOptions::EntityInspector = false;
    return 0;
}

int RunSample(const SampleArguments& arguments)
{
    MapToolSettings settings;
    settings.mTool = "DebugToolsSample";
    settings.mContent = arguments.mContent;
    settings.mMap = arguments.mMap;
    settings.mOptions = arguments.mOptions;
    settings.mWidth = kWidth;
    settings.mHeight = kHeight;
    settings.mStep = kStep;
    settings.mLoadSteps = kLoadSteps;
    return RunMapTool(settings, [&arguments](App& app, World& world, SDL_Window*) {
        Frame(app);
        Frame(app);
        if (arguments.mMode == "sort")
            return RunSort(app, world, arguments);
        if (arguments.mMode == "benchmarks")
            return RunBenchmarks(app, arguments);
        return RunEntity(world, arguments);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "bezier")
        return RunBezier(argc, argv);
    SampleArguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return Usage();
    SetAssertHandler(PrintLowerAssertLine);
    vel::Log::SetConsoleLevels(vel::kLogError);
    return RunSample(arguments);
}
