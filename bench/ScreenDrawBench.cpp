// A 300-component screen (75 each of text boxes, images, boxes and lines) loaded from its screen
// file and drawn through the draw manager, beside Dear ImGui building the same 300 widgets
// (AddText, AddImage, AddRectFilled, AddLine) into its draw list:
// - load: a screen host registering the 300 members and ScreenData::Load reading the file and
//   applying every record (fonts, texts, textures looked up; the lines' end points set as a screen
//   sets them in code), beside the set-up ImGui needs before its first frame (a context, its font
//   atlas built, the 300 widget descriptions laid out);
// - frames: 1,000 frames of the screen recorded into the draw manager's frame ring (one GUI batch,
//   every component's Draw, the frame closed and its slot handed back unread), beside 1,000 ImGui
//   frames (NewFrame, the 300 widgets into the background list, Render).
// Both run on the headless renderer (SDL's offscreen driver) with the demo content's fonts, texts
// and GUI package; the text is the demo's own in its menu font.
// Run in a Release build, pinned: taskset -c 0,1 build/release/bench/ScreenDrawBench
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentLine.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenComponentHost.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/World/Camera.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Os/FileSystem.h"
#include "Support/HeadlessBenchRenderer.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace vel;

constexpr int kPerKind = 75;
constexpr int kFrames = 1000;
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr float kLineLength = 180.0f;
const char* const kFont = "P22UndergroundSCMedium";
const char* const kTexts[] = {"MenuBack", "MenuConfirm", "MenuCancel", "GameTitle"};

// The widget's corner: a grid of 75 cells over the design area, one cell per index.
float CellX(int i)
{
    return static_cast<float>((i % 5) * 380 + 10);
}
float CellY(int i)
{
    return static_cast<float>((i / 5) * 70 + 10);
}

std::string Number(float value)
{
    return std::to_string(static_cast<int>(value));
}

// The screen file: per cell a text, a picture, a box and a rule, side by side.
std::string MakeScreenFile()
{
    std::string text = "BenchScreen = {\n    TransitionOnTime = 0.25\n";
    for (int i = 0; i < kPerKind; ++i)
    {
        const std::string n = std::to_string(i);
        const float x = CellX(i);
        const float y = CellY(i);
        text += "    Text" + n + " = { X = " + Number(x) + " Y = " + Number(y + 20) +
                " Width = 160 Height = 40 Justification = \"left\" Font = \"" + kFont +
                "\" FontSize = 22 DisplayNameId = \"" + kTexts[i % 4] + "\" }\n";
        text += "    Picture" + n + " = { Graphic = \"GUI/Panel\" X = " + Number(x + 170) + " Y = " + Number(y) +
                " Justification = \"left\" VerticalJustification = \"top\" }\n";
        text += "    Box" + n + " = { X = " + Number(x + 270) + " Y = " + Number(y) +
                " Width = 90 Height = 30 Justification = \"left\" VerticalJustification = \"top\" Red = 0.3 "
                "Green = 0.4 Blue = 0.8 }\n";
        text += "    Rule" + n + " = { X = " + Number(x) + " Y = " + Number(y + 60) + " }\n";
    }
    return text + "}\n";
}

// A report ends the run with its message: a benchmark of a screen that reports measures nothing
// worth reading.
bool StopOnReport(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    std::fprintf(stderr, "report: %s (%s:%u)\n", message != nullptr && message[0] != '\0' ? message : expression, file,
                 line);
    std::abort();
}

// The renderer, the draw manager's ring, the demo's fonts, texts and GUI package, the screen file
// in a folder of its own and a Dear ImGui context, made once.
struct Scene
{
    AppWindow mWindow;
    GameAssetManager mAssets;
    std::filesystem::path mFolder;
    ImTextureID mPanelTexture = nullptr;
    bool mReady = false;

    Scene()
    {
        SetAssertHandler(&StopOnReport);
        if (!bench::StartHeadlessRenderer(mWindow, "Screen draw", kWidth, kHeight))
            return;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
        const std::filesystem::path content = program.parent_path().parent_path() / "Content";
        mFolder = std::filesystem::temp_directory_path() / ("ScreenDrawBench-" + std::to_string(getpid()));
        std::filesystem::create_directories(mFolder / "GUI");
        std::filesystem::copy_file(content / "Game/Fonts.sjson", mFolder / "Fonts.sjson");
        std::ofstream(mFolder / "GUI/BenchScreen.sjson") << MakeScreenFile();
        FileSystem::SetResourceDirectory(kResourceContent, content.string());
        FileSystem::SetResourceDirectory(kResourceGame, mFolder.string());
        FileSystem::SetResourceDirectory(kResourceFonts, (content / "Fonts/bin").string());
        FileSystem::SetResourceDirectory(kResourceText, (content / "Game/Text").string());
        FileSystem::SetResourceDirectory(kResourceModels, (content / "GR2").string());
        FileSystem::SetResourceDirectory(kResourceOptimisedModels, (content / "GR2/_Optimized").string());
        FileSystem::SetResourceDirectory(kResourcePackages1080, (content / "Packages/1080p").string());

        Resolution::sDesignWidth = kWidth;
        Resolution::sDesignHeight = kHeight;
        Resolution::Resize(kWidth, kHeight);
        TextureHandleManager::Init();
        DrawManager::Init(Resolution::sFullViewport, Resolution::sFullViewport);
        RenderCommands::CreateSyncObjects();
        // The components cull against the camera's viewport.
        Camera::Instance().SetViewportSize(kWidth, kHeight);
        DrawManager::sGuiEffect = static_cast<uint32_t>(ShaderEffectType::Default);

        GameAssetManager::Initialize(&mAssets, kResourcePackages1080);
        GameAssetManager::sInstance = &mAssets;
        mAssets.LoadPackage(HashGuid("GUI"), static_cast<int32_t>(PackageGroup::Base));
        Language::SetLanguage("en");
        GameDataManager::ReadTextData();
        Fonts::LoadForLanguage(Language::sCurrent.mCode);
        const TextureHandle panel = mAssets.GetTexture(HashGuid("GUI/Panel"), "ScreenDrawBench");
        ForgeTexture* texture = panel.GetTexture();
        mPanelTexture = texture != nullptr ? static_cast<ImTextureID>(texture->GetTextureResource()) : nullptr;
        mReady = true;
    }

    ~Scene()
    {
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder);
    }

    // The screen as a menu screen makes it: its 300 members registered, the file read and applied,
    // then the rules' end points.
    static std::unique_ptr<ScreenComponentHost> LoadScreen()
    {
        auto host = std::make_unique<ScreenComponentHost>();
        for (int i = 0; i < kPerKind; ++i)
        {
            const std::string n = std::to_string(i);
            host->Register("mText" + n, new GUIComponentTextBox());
            host->Register("mPicture" + n, new GUIComponentImage());
            host->Register("mBox" + n, new GUIComponentBox());
            host->Register("mRule" + n, new GUIComponentLine());
        }
        host->mScreenData.Load(host.get(), "GUI/BenchScreen.sjson");
        for (int i = 0; i < kPerKind; ++i)
        {
            auto* rule = static_cast<GUIComponentLine*>(host->GetComponent("Rule" + std::to_string(i)));
            const Vector2 start = rule->GetPosition();
            rule->SetEndpoints(start, Vector2(start.x + kLineLength, start.y));
        }
        for (GUIComponent* component : host->mComponents)
            component->Show();
        return host;
    }

    // One frame of the screen in one GUI batch, closed and handed back unread; the number of
    // commands it recorded.
    static uint32_t RecordScreenFrame(ScreenComponentHost& host)
    {
        DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
        for (GUIComponent* component : host.mComponents)
            component->Draw();
        DrawManager::End();
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        const uint32_t commands = RenderCommands::GetReadOrderCount();
        RenderCommands::DiscardReadSlot();
        RenderCommands::FinishRead(false);
        return commands;
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

bool Ready(benchmark::State& state)
{
    if (GetScene().mReady)
        return true;
    state.SkipWithError("no renderer");
    return false;
}

// A widget of the ImGui copy of the screen.
struct Widget
{
    enum class Kind
    {
        Text,
        Image,
        Rect,
        Line
    } mKind;
    ImVec2 mMin;
    ImVec2 mMax;
    ImU32 mColour;
    const char* mText;
};

std::vector<Widget> LayOutWidgets()
{
    std::vector<Widget> widgets;
    widgets.reserve(kPerKind * 4);
    const char* const words[] = {"Back", "Confirm", "Cancel", "Orvane II"};
    for (int i = 0; i < kPerKind; ++i)
    {
        const float x = CellX(i);
        const float y = CellY(i);
        widgets.push_back(
            {Widget::Kind::Text, ImVec2(x, y + 20), ImVec2(), IM_COL32(234, 224, 198, 255), words[i % 4]});
        widgets.push_back({Widget::Kind::Image, ImVec2(x + 170, y), ImVec2(x + 266, y + 64), IM_COL32_WHITE, nullptr});
        widgets.push_back(
            {Widget::Kind::Rect, ImVec2(x + 270, y), ImVec2(x + 360, y + 30), IM_COL32(77, 102, 204, 255), nullptr});
        widgets.push_back(
            {Widget::Kind::Line, ImVec2(x, y + 60), ImVec2(x + kLineLength, y + 60), IM_COL32_WHITE, nullptr});
    }
    return widgets;
}

void RecordImGuiFrame(const std::vector<Widget>& widgets, ImTextureID texture)
{
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    for (const Widget& widget : widgets)
    {
        switch (widget.mKind)
        {
        case Widget::Kind::Text:
            list->AddText(nullptr, 22.0f, widget.mMin, widget.mColour, widget.mText);
            break;
        case Widget::Kind::Image:
            list->AddImage(texture, widget.mMin, widget.mMax);
            break;
        case Widget::Kind::Rect:
            list->AddRectFilled(widget.mMin, widget.mMax, widget.mColour);
            break;
        case Widget::Kind::Line:
            list->AddLine(widget.mMin, widget.mMax, widget.mColour, 1.0f);
            break;
        }
    }
    ImGui::Render();
}

// An ImGui context ready for its first frame: its font atlas built.
ImGuiContext* MakeImGuiContext()
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(kWidth), static_cast<float>(kHeight));
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    return context;
}

void BM_ScreenLoad300Components(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
    {
        std::unique_ptr<ScreenComponentHost> host = Scene::LoadScreen();
        benchmark::DoNotOptimize(host->mComponents.back());
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPerKind * 4);
}
BENCHMARK(BM_ScreenLoad300Components)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImGuiSetUp300Widgets(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
    {
        ImGuiContext* context = MakeImGuiContext();
        std::vector<Widget> widgets = LayOutWidgets();
        benchmark::DoNotOptimize(widgets.data());
        state.PauseTiming();
        ImGui::DestroyContext(context);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPerKind * 4);
}
BENCHMARK(BM_ImGuiSetUp300Widgets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Screen1000FramesOf300Components(benchmark::State& state)
{
    if (!Ready(state))
        return;
    std::unique_ptr<ScreenComponentHost> host = Scene::LoadScreen();
    // The first frame lays the texts out; every later one draws the laid-out lines. "commands": a
    // frame's commands (the batch's Begin and End and one per component).
    state.counters["commands"] = Scene::RecordScreenFrame(*host);
    for (auto _ : state)
        for (int frame = 0; frame < kFrames; ++frame)
            Scene::RecordScreenFrame(*host);
    state.SetItemsProcessed(state.iterations() * kFrames * kPerKind * 4);
}
BENCHMARK(BM_Screen1000FramesOf300Components)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImGui1000FramesOf300Widgets(benchmark::State& state)
{
    if (!Ready(state))
        return;
    ImGuiContext* context = MakeImGuiContext();
    const std::vector<Widget> widgets = LayOutWidgets();
    const ImTextureID texture = GetScene().mPanelTexture;
    RecordImGuiFrame(widgets, texture);
    state.counters["vertices"] = static_cast<double>(ImGui::GetDrawData()->TotalVtxCount);
    for (auto _ : state)
        for (int frame = 0; frame < kFrames; ++frame)
            RecordImGuiFrame(widgets, texture);
    state.SetItemsProcessed(state.iterations() * kFrames * kPerKind * 4);
    ImGui::DestroyContext(context);
}
BENCHMARK(BM_ImGui1000FramesOf300Widgets)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
