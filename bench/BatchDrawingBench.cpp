// Batch drawing on the real renderer, headless (SDL's offscreen driver on the software
// rasteriser): closing a batch of 1,000 sprite quads with one texture and with a texture change
// every 10 sprites, beside the naive path on the same layer that closes one batch per sprite (a
// uniform upload and an indexed draw each); and the replay of a recorded frame of 10,000 Drawables
// through the draw manager's executors. Each iteration is one whole frame (begin, work, submit),
// presented, so the GPU's work is in the figure.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
using namespace vel;

constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 256;
constexpr uint32_t kSprites = 1000;
constexpr uint32_t kDrawables = 10000;
constexpr uint32_t kTextures = 100;

// The renderer and what the frames draw, made once for the program.
struct Renderer
{
    AppWindow mWindow;
    std::vector<Texture2D*> mTextures;
    std::vector<TextureHandle> mHandles;
    std::vector<RenderMeshVertex> mVertices = std::vector<RenderMeshVertex>(kSprites * 4);
    std::vector<RenderMesh> mMeshes = std::vector<RenderMesh>(kSprites);
    bool mReady = false;

    Renderer()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
        FileSystem::SetResourceDirectory(kResourceShaderBinaries,
                                         (program.parent_path().parent_path() / "Content/Shaders/D3D12/bin/").string());
        WindowSettings settings;
        settings.mTitle = "Batch drawing";
        settings.mWidth = kWidth;
        settings.mHeight = kHeight;
        settings.mHidden = true;
        if (!mWindow.Create(settings) || !ForgeRenderer::InitForgeRenederer("Batch drawing", mWindow.GetSdlWindow()) ||
            !ForgeRenderer::Load(kWidth, kHeight, false, mWindow.GetSdlWindow(), 0, 0, false))
            return;
        TextureHandleManager::Init();
        DrawManager::Load();
        RenderCommandCapacities capacities;
        capacities.mDrawables = kDrawables + 1;
        capacities.mRenderMeshes = kDrawables + 64;
        capacities.mMeshBuildList = kDrawables;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(capacities);
        ConfigOptions::UseSwapchainBlit = false;
        ConfigOptions::MultiThreadMeshFromDrawable = false;
        MakeTextures();
        MakeSprites();
        mReady = true;
    }

    void MakeTextures()
    {
        for (uint32_t t = 0; t < kTextures; ++t)
        {
            auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(16 * 16 * 4));
            for (uint32_t i = 0; i < 16 * 16 * 4; ++i)
                pixels[i] = static_cast<uint8_t>(t * 7 + i);
            Texture2D* texture =
                ForgeRenderer::CreateTexture2D(16, 16, SurfaceFormat::Color, pixels, 16 * 16 * 4, "sprite", 0, 1, true);
            mTextures.push_back(texture);
            mHandles.push_back(TextureHandleManager::CreateHandle(texture, HashGuid("benchSprite")));
        }
    }

    void MakeSprites()
    {
        static const float kCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        for (uint32_t s = 0; s < kSprites; ++s)
        {
            for (uint32_t c = 0; c < 4; ++c)
            {
                RenderMeshVertex& vertex = mVertices[s * 4 + c];
                vertex.mPosition[0] = static_cast<float>(s % 240) + kCorners[c][0] * 16.0f;
                vertex.mPosition[1] = static_cast<float>((s / 240) * 16 % 240) + kCorners[c][1] * 16.0f;
                vertex.mPosition[3] = 1.0f;
                vertex.mTexCoords[0] = kCorners[c][0];
                vertex.mTexCoords[1] = kCorners[c][1];
                vertex.mColor = 0xFFFFFFFFu;
            }
            RenderMesh& mesh = mMeshes[s];
            mesh.mVertices = &mVertices[s * 4];
            mesh.mVertexCount = 4;
            mesh.mIndices = RenderMesh::sQuadIndices;
            mesh.mIndexCount = 6;
        }
    }

    // `run` sprites per texture; 0: one texture for all.
    void AssignTextures(uint32_t run)
    {
        for (uint32_t s = 0; s < kSprites; ++s)
            mMeshes[s].mTexture = mTextures[run == 0 ? 0 : (s / run) % kTextures];
    }

    // The batch state of a screen-quad batch into the swap chain.
    static void OpenBatch()
    {
        ForgeRenderer::SetRenderTargets(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
        ForgeRenderer::SetViewport(0, 0, kWidth, kHeight);
        ForgeRenderer::SetShaderEffect(static_cast<uint8_t>(ShaderEffectType::Blit2D));
        ForgeRenderer::SetTransform(Matrix4::Identity());
        ForgeRenderer::SetBlendState(ForgeCommonBlendState::AlphaBlend);
        ForgeRenderer::SetDepthState(ForgeCommonDepthState::None);
    }
};

Renderer& GetRenderer()
{
    static Renderer renderer;
    return renderer;
}

// Argument: sprites per texture (0: one texture for all).
void BM_CloseBatchOf1000Sprites(benchmark::State& state)
{
    Renderer& renderer = GetRenderer();
    if (!renderer.mReady)
    {
        state.SkipWithError("no renderer");
        return;
    }
    renderer.AssignTextures(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        ForgeRenderer::CmdRecord_BeginFrame();
        Renderer::OpenBatch();
        for (RenderMesh& mesh : renderer.mMeshes)
            ForgeRenderer::AddToBatch(&mesh, false);
        ForgeRenderer::CmdRecord_End();
        ForgeRenderer::CmdRecord_EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_CloseBatchOf1000Sprites)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The naive path: every sprite a batch of its own, with its uniform upload and its draw.
void BM_NaivePerSpriteBatches(benchmark::State& state)
{
    Renderer& renderer = GetRenderer();
    if (!renderer.mReady)
    {
        state.SkipWithError("no renderer");
        return;
    }
    renderer.AssignTextures(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        ForgeRenderer::CmdRecord_BeginFrame();
        Renderer::OpenBatch();
        for (uint32_t s = 0; s < kSprites; ++s)
        {
            // A different camera per sprite makes its uniform block differ, so each one is uploaded.
            ForgeRenderer::SetCameraPosition(static_cast<float>(s), 0.0f, 0.0f);
            ForgeRenderer::AddToBatch(&renderer.mMeshes[s], false);
            ForgeRenderer::CmdRecord_End();
        }
        ForgeRenderer::CmdRecord_EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_NaivePerSpriteBatches)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// A recorded frame of 10,000 sprite Drawables in one batch, replayed by the render thread's step.
void BM_ReplayFrameOf10000Drawables(benchmark::State& state)
{
    Renderer& renderer = GetRenderer();
    if (!renderer.mReady)
    {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        RenderCommands::AddSetRenderTarget(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
        RenderCommands::AddSetViewport(Rectangle(0, 0, kWidth, kHeight));
        RenderCommands::AddBegin(ForgeCommonBlendState::AlphaBlend, ForgeCommonDepthState::None, 0,
                                 static_cast<uint8_t>(ShaderEffectType::Default), RenderParams(), Matrix4::Identity());
        for (uint32_t i = 1; i <= kDrawables; ++i)
        {
            Drawable* drawable = RenderCommands::GetDrawable(i);
            *drawable = Drawable();
            drawable->mTexture = renderer.mHandles[(i / 10) % kTextures];
            drawable->mPosition = Vector4{static_cast<float>(i % 240), static_cast<float>(i % 200), 0.0f, 0.0f};
            RenderCommands::AddDraw(i);
        }
        RenderCommands::SetDrawableCount(kDrawables + 1);
        RenderCommands::AddEnd();
        RenderCommands::FinishWrite();
        state.ResumeTiming();
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
    }
    state.SetItemsProcessed(state.iterations() * kDrawables);
}
BENCHMARK(BM_ReplayFrameOf10000Drawables)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
