// The draw manager's frame of 10,000 textured sprites on the real renderer, headless (SDL's
// offscreen driver on the software rasteriser), beside Dear ImGui drawing the same 10,000 quads
// (ImDrawList::AddImage, the texture changing every 10 quads in both) through the renderer's Dear
// ImGui pass on the same GL layer. Two figures each: recording alone (AllocDrawable and
// SubmitDrawableWithDepth in one batch; AddImage between NewFrame and Render), and the whole frame
// (recording, then the replay through DrawManager::Finish or the ImGui pass, presented).
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Support/HeadlessBenchRenderer.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
using namespace vel;

constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 256;
constexpr uint32_t kQuads = 10000;
constexpr uint32_t kTextures = 100;
// 100 textures of 10 quads each repeat after 1,000 quads, so a frame goes through the set ten
// times.
constexpr uint32_t kQuadsPerTexture = 10;
constexpr float kQuadSide = 16.0f;

// The quad's corner: a grid over the window.
float QuadX(uint32_t i)
{
    // 240 is the window's width less one quad, so the last column covers 239 to 255 and nothing is
    // clipped.
    return static_cast<float>(i % 240);
}
float QuadY(uint32_t i)
{
    // Rows are 5 pixels apart: quad 500 lies in row 2, at x = 20 and y = 10. The last quad, 9,999,
    // is in row 41 at y = 205, so the wrap at 240 is not reached with this count.
    return static_cast<float>((i / 240) * 5 % 240);
}

// The renderer, the draw manager's ring, the textures and a Dear ImGui context, made once.
struct Scene
{
    AppWindow mWindow;
    std::vector<Texture2D*> mTextures;
    std::vector<TextureHandle> mHandles;
    ImGuiContext* mImGui = nullptr;
    // Set as the constructor's last step, so it stays false when the renderer did not start and
    // the benchmarks are skipped.
    bool mReady = false;

    Scene()
    {
        if (!bench::StartHeadlessRenderer(mWindow, "Draw manager", kWidth, kHeight))
            return;
        TextureHandleManager::Init();
        DrawManager::Load();
        RenderCommandCapacities capacities;
        // The capacities follow kQuads because a whole frame's drawables are recorded into one
        // slot before it is handed on.
        capacities.mDrawables = kQuads + 1;
        capacities.mRenderMeshes = kQuads + 64;
        capacities.mMeshBuildList = kQuads;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(capacities);
        // Both options are set before the first frame and not changed afterwards, so the recording
        // and whole-frame figures share them.
        ConfigOptions::UseSwapchainBlit = false;
        ConfigOptions::MultiThreadMeshFromDrawable = false;
        for (uint32_t t = 0; t < kTextures; ++t)
        {
            auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(16 * 16 * 4));
            // The byte wraps at 256 and the pattern starts 7 further on for each texture: texture
            // 1 begins at 7, texture 40 at 24 (280 - 256). No two of the 100 textures start alike.
            for (uint32_t i = 0; i < 16 * 16 * 4; ++i)
                pixels[i] = static_cast<uint8_t>(t * 7 + i);
            Texture2D* texture =
                ForgeRenderer::CreateTexture2D(16, 16, SurfaceFormat::Color, pixels, 16 * 16 * 4, "sprite", 0, 1, true);
            // The two vectors grow together, so one index means the same texture in mTextures,
            // which ImGui draws from, and in mHandles, which the draw manager uses.
            mTextures.push_back(texture);
            mHandles.push_back(TextureHandleManager::CreateHandle(texture, HashGuid("benchSprite")));
        }
        mImGui = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(kWidth), static_cast<float>(kHeight));
        // A null name keeps ImGui from loading or saving its settings file, so no state carries
        // over between runs.
        io.IniFilename = nullptr;
        unsigned char* fontPixels = nullptr;
        int fontWidth = 0;
        int fontHeight = 0;
        // The pixels and sizes are not read afterwards; the call is made because it builds the
        // font atlas.
        io.Fonts->GetTexDataAsRGBA32(&fontPixels, &fontWidth, &fontHeight);
        ForgeRenderer::InitImGuiBackend();
        mReady = true;
    }

    // One frame's 10,000 drawables in one batch of the Default effect, into the write slot.
    void RecordDrawables() const
    {
        DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
        const Matrix4 view = Matrix4::Identity();
        DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), ForgeCommonBlendState::AlphaBlend,
                           ForgeCommonDepthState::None, 0, nullptr, &view);
        for (uint32_t i = 0; i < kQuads; ++i)
        {
            uint32_t index = 0;
            // AllocDrawable also sets index, by which the drawable is submitted. The default
            // record is copied over it first, so it has to come before the texture and rectangle
            // are set.
            Drawable* drawable = DrawManager::AllocDrawable(index);
            *drawable = DrawManager::kDefaultDrawable;
            // Quad 1,234 is in group 123 and takes texture 23.
            drawable->mTexture = mHandles[(i / kQuadsPerTexture) % kTextures];
            drawable->mDestRect = RectangleF(QuadX(i), QuadY(i), kQuadSide, kQuadSide);
            // All quads share one depth, so depth does not tell them apart.
            DrawManager::SubmitDrawableWithDepth(index, 0.5f);
        }
        DrawManager::End();
        DrawManager::EndFrameRecording();
        // Hands the slot to the reading side. Each caller ends its iteration with FinishRead
        // before recording again.
        RenderCommands::FinishWrite();
    }

    // The same quads as one Dear ImGui frame's background list.
    void RecordImGui() const
    {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        for (uint32_t i = 0; i < kQuads; ++i)
        {
            const ImVec2 corner(QuadX(i), QuadY(i));
            // ImGui takes the texture's own pointer and two opposite corners, where the draw
            // manager takes a handle and a position with a size.
            list->AddImage(static_cast<ImTextureID>(mTextures[(i / kQuadsPerTexture) % kTextures]->pTexture), corner,
                           ImVec2(corner.x + kQuadSide, corner.y + kQuadSide));
        }
        // Closes the frame and builds the draw data that GetDrawData returns, so that work counts
        // as recording.
        ImGui::Render();
    }
};

Scene& GetScene()
{
    // Constructed on the first call and shared by the four benchmarks. Ready makes that call ahead
    // of the timed loops, which keeps the setup out of the figures.
    static Scene scene;
    return scene;
}

bool Ready(benchmark::State& state)
{
    if (GetScene().mReady)
        return true;
    // This only marks the run as failed; the caller must still return without entering its loop.
    state.SkipWithError("no renderer");
    return false;
}

void BM_DrawManagerRecord10000Sprites(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Scene& scene = GetScene();
    for (auto _ : state)
    {
        scene.RecordDrawables();
        // Nothing is replayed here: the slot is discarded and released with the timer stopped,
        // leaving recording alone in the figure.
        state.PauseTiming();
        RenderCommands::DiscardReadSlot();
        RenderCommands::FinishRead(false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
// Rates and iteration counts go by wall-clock time, not by the main thread's processor time.
BENCHMARK(BM_DrawManagerRecord10000Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImGuiRecord10000Images(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Scene& scene = GetScene();
    // No clean-up is needed between iterations, as the next NewFrame starts the lists afresh.
    for (auto _ : state)
        scene.RecordImGui();
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_ImGuiRecord10000Images)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawManagerFrameOf10000Sprites(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Scene& scene = GetScene();
    for (auto _ : state)
    {
        scene.RecordDrawables();
        // Finish must follow RecordDrawables, which hands on the slot, and precede FinishRead,
        // which ends the reading of it.
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_DrawManagerFrameOf10000Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImGuiFrameOf10000Images(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Scene& scene = GetScene();
    for (auto _ : state)
    {
        scene.RecordImGui();
        // EndFrame is called only for a frame that BeginFrame accepted.
        if (ForgeRenderer::CmdRecord_BeginFrame())
        {
            // The draw data is valid only until the next NewFrame, so it is drawn within the same
            // iteration.
            ForgeRenderer::RenderImGui(ImGui::GetDrawData(), 1);
            ForgeRenderer::CmdRecord_EndFrame();
        }
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_ImGuiFrameOf10000Images)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
