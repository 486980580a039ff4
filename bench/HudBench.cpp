// The in-game UI's frames beside Dear ImGui drawing the same content (the peer), 10,000 frames
// each. A HUD frame is the screen on the opening yard with everything it can show at once: the run
// and yard timers counting, the bow aimed as a fan of 16 bolts (16 fan lines and 16 reticles), and
// six tooltips stacked for the thing under the mouse cursor (a waystone whose text names six
// words). Each frame runs the screen's update and input (the aim and the tooltip search), then its
// draw, the aim lines' world pass and the overlay texts the application draws (build text and
// timers), recorded by the draw manager and handed to its recorder; the ring's slot is dropped
// between frames outside the timing, as a frame without a renderer drops it. The peer records two
// timer texts, 16 lines (ImDrawList::AddLine), 16 circles and six text panels (a filled rectangle,
// a header and a body) into the background list of a headless context. Compare the two as a ratio
// from one run; counter "requests" is the draw manager's requests per HUD frame.
#include "../tools/Common/HeadlessToolRenderer.h"
#include "../tools/Common/SampleGame.h"

#include "Code/App.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentLine.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <benchmark/benchmark.h>
#include <imgui.h>
#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
using namespace vel;

constexpr int64_t kFrames = 10000;
constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kLoadSteps = 20000;
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kFanBolts = 16;
constexpr int32_t kWaystoneId = 32;
constexpr ImU32 kImGuiColour = IM_COL32(255, 220, 160, 255);
constexpr ImU32 kImGuiPanel = IM_COL32(20, 18, 26, 216);

// Six words with texts of the demo, named by the waystone's text so its tooltips fill every slot.
constexpr const char* kSixWords =
    "BenchWords = { Kindling = 'Kindling', Warding = 'Warding', Hero = 'Hero', Grunt = 'Grunt', "
    "Brute = 'Brute', Crate = 'Crate' } "
    "CreateTextBox( { Id = 32, RawText = '{$BenchWords.Kindling} {$BenchWords.Warding} {$BenchWords.Hero} "
    "{$BenchWords.Grunt} {$BenchWords.Brute} {$BenchWords.Crate}', Font = 'Default', FontSize = 20 } )";

// The demo game on the headless renderer, begun on the opening yard, with the hero's bow widened
// to a fan, the mouse on the waystone and the screen's tooltips shown; and a Dear ImGui context.
class HudScene
{
public:
    HudScene()
    {
        Log::SetConsoleLevels(0);
        const std::filesystem::path content =
            std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content";
        mDocuments = MakeSampleDocuments("HudBench");
        MountSampleContent(content.string(), mDocuments.string());
        ConfigOptions::X = kWidth;
        ConfigOptions::Y = kHeight;
        ConfigOptions::FullScreen = false;
        ConfigOptions::UseSwapchainBlit = false;
        ConfigOptions::RequireFocusToUpdate = false;
        ConfigOptions::ShowGameplayTimer = true;
        if (!mRenderer.Open("HudBench", kWidth, kHeight))
            return;
        initInputSystemSDL(mRenderer.GetSdlWindow());
        AudioEngine::SetDefaultOutput(AudioEngine::Output::Manual);
        mApp = &StartSampleGame();
        PlayerManager& players = PlayerManager::Instance();
        if (players.GetFirstPlayerInput() == nullptr)
            players.AssignController(players.AddPlayer(0), InputHandler::MousePlayerIndex);
        mUi = mApp->GetScreenManager()->GetInGameUI();
        if (mUi == nullptr || !BeginSampleMap(*mApp, *World::Instance(), "F_Opening01", kStep, kLoadSteps))
            return;
        // The yard's intro: the fade-in ends and the hero takes up the bow.
        for (int32_t i = 0; i < 120; ++i)
            mApp->Update(kStep);
        lua_State* state = ScriptManager::LuaInterface.GetState();
        Thing* heroThing = players.GetFirstPlayerUnit();
        mHero = heroThing != nullptr ? heroThing->cast<Unit>() : nullptr;
        mBow = mHero != nullptr ? mHero->mWeapons.GetWeapon(HashGuid::Intern("HeroBow")) : nullptr;
        Thing* waystone = World::Instance()->GetThing(kWaystoneId);
        PlayerCursor* cursor = CursorManager::GetMouseCursor();
        if (state == nullptr || mBow == nullptr || waystone == nullptr || cursor == nullptr ||
            luaL_dostring(state, kSixWords) != 0)
            return;
        WeaponData::Def& def = mBow->GetWeaponData().mDef;
        def.mNumProjectiles = kFanBolts;
        def.mProjectileAngleOffset = 3.0f;
        // The demo bow shows no aim; here it does, with a reticle at each bolt's end. The game's
        // launch screen would have opened the GUI's animations to the game's own by now.
        mApp->mGuiAnimationFlag = true;
        def.mAimLineAnimation = HashGuid::Intern("FadingCircle");
        def.mTargetReticleAnimation = HashGuid::Intern("CloudSaveSpinnerLoop");
        mInput = players.GetFirstPlayerInput();
        if (mInput == nullptr)
            return;
        mTarget = mHero->GetLocation() + Vector2(400.0f, 0.0f);
        // The mouse on the stone. The application's update would move the cursor back to the
        // hidden window's mouse, so from here on only the screen runs.
        cursor->SetPosition(Camera::Instance().WorldToScreen(waystone->GetLocation()));
        cursor->UpdateHoveredThing(*mInput, 0, kStep);
        // The world's draw lays a thing's text out; the benchmark draws no world, so it lays the
        // stone's text out itself, which collects the words the tooltips show.
        if (waystone->mText == nullptr)
            return;
        for (GUIComponentTextBox* box : waystone->mText->GetTextBoxes())
            box->RelayoutAndGetLines();
        // A second with the mouse on the stone: the tooltips' delay passes.
        for (int32_t i = 0; i < 60; ++i)
        {
            Frame();
            DropFrame();
        }
        mReady = cursor->GetHoveredThing() == waystone;
        if (!mReady)
            fprintf(stderr, "the mouse cursor does not point at the waystone\n");

        // A context of the benchmark's own: the game's debug interface keeps its own current.
        ImGuiContext* game = ImGui::GetCurrentContext();
        mImGui = ImGui::CreateContext();
        ImGui::SetCurrentContext(mImGui);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(kWidth), static_cast<float>(kHeight));
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGui::SetCurrentContext(game);
    }

    ~HudScene()
    {
        if (mImGui != nullptr)
            ImGui::DestroyContext(mImGui);
        if (mApp != nullptr)
            VEL_DELETE(mApp);
        cleanExitInputSystem();
        std::error_code error;
        std::filesystem::remove_all(mDocuments, error);
    }
    HudScene(const HudScene&) = delete;
    HudScene& operator=(const HudScene&) = delete;

    bool IsReady() const { return mReady; }
    ImGuiContext* ImGuiOfBenchmark() const { return mImGui; }
    // The fan lines and reticles the last frame showed.
    size_t ShownFanLines() const
    {
        size_t shown = 0;
        for (const GUIComponentLine* line : mUi->mAimLines)
            shown += line->mIsHidden ? 0 : 1;
        return shown;
    }
    size_t ShownReticles() const
    {
        size_t shown = 0;
        for (const GUIComponentAnimation* reticle : mUi->mTargetReticles)
            shown += reticle->mTargetOpacity > 0.0f ? 1 : 0;
        return shown;
    }
    size_t ShownTooltips() const
    {
        size_t shown = 0;
        for (const std::string& key : mUi->mTooltipKeys)
            shown += key.empty() ? 0 : 1;
        return shown;
    }

    // One frame of the HUD: its update and input (the aim and the tooltip search), then its draws.
    void Frame()
    {
        FireRequest request;
        request.TargetLocation = mTarget;
        request.Angle = mHero->GetAngle();
        mUi->Update(kStep, &PlayerManager::Instance());
        mUi->HandleInput(mInput, kStep);
        mUi->ShowAimLine(mHero, mTarget, request, mBow, 0.0f);
        mUi->Draw(kStep);
        mUi->DrawAimLines();
        mApp->DrawOverlayTexts();
    }

    // Hands the recorded slot on and drops it, as a frame without a renderer does.
    static void DropFrame()
    {
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        RenderCommands::DiscardReadSlot();
        RenderCommands::FinishRead(false);
    }

private:
    HeadlessToolRenderer mRenderer;
    std::filesystem::path mDocuments;
    App* mApp = nullptr;
    InGameUI* mUi = nullptr;
    Unit* mHero = nullptr;
    Weapon* mBow = nullptr;
    InputHandler* mInput = nullptr;
    Vector2 mTarget;
    bool mReady = false;
    ImGuiContext* mImGui = nullptr;
};

HudScene& Scene()
{
    static HudScene sScene;
    return sScene;
}

void BM_HudFrames(benchmark::State& state)
{
    HudScene& scene = Scene();
    if (!scene.IsReady())
    {
        state.SkipWithError("the demo game did not start on the headless renderer");
        return;
    }
    int64_t requests = 0;
    DrawManager::sRecorder = [&requests](const DrawRequest&) { ++requests; };
    for (auto _ : state)
    {
        scene.Frame();
        state.PauseTiming();
        HudScene::DropFrame();
        state.ResumeTiming();
    }
    DrawManager::sRecorder = nullptr;
    state.counters["requests"] = static_cast<double>(requests) / static_cast<double>(state.iterations());
    state.counters["tooltips"] = static_cast<double>(scene.ShownTooltips());
    state.counters["fan_lines"] = static_cast<double>(scene.ShownFanLines());
    state.counters["reticles"] = static_cast<double>(scene.ShownReticles());
}
BENCHMARK(BM_HudFrames)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The same content in Dear ImGui: two timer texts, 16 lines, 16 circles, six text panels.
void BM_ImGuiFrames(benchmark::State& state)
{
    ImGuiContext* game = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(Scene().ImGuiOfBenchmark());
    for (auto _ : state)
    {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        list->AddText(ImVec2(1700.0f, 60.0f), kImGuiColour, "00:12.34");
        list->AddText(ImVec2(1700.0f, 100.0f), kImGuiColour, "00:12.34");
        for (int32_t i = 0; i < kFanBolts; ++i)
        {
            const float angle = static_cast<float>(i - kFanBolts / 2) * 0.05f;
            const ImVec2 end(960.0f + 400.0f * std::cos(angle), 540.0f + 400.0f * std::sin(angle));
            list->AddLine(ImVec2(960.0f, 540.0f), end, kImGuiColour, 6.0f);
            list->AddCircle(end, 24.0f, kImGuiColour, 0, 2.0f);
        }
        for (int32_t i = 0; i < 6; ++i)
        {
            const float top = 620.0f + 100.0f * static_cast<float>(i);
            list->AddRectFilled(ImVec2(1480.0f, top), ImVec2(1860.0f, top + 92.0f), kImGuiPanel);
            list->AddText(ImVec2(1496.0f, top + 12.0f), kImGuiColour, "Kindling");
            list->AddText(ImVec2(1496.0f, top + 46.0f), kImGuiColour,
                          "Embers the yard keeps: each one lights a brazier.");
        }
        ImGui::EndFrame();
    }
    ImGui::SetCurrentContext(game);
}
BENCHMARK(BM_ImGuiFrames)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
