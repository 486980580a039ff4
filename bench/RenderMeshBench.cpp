// The mesh assignment and build of one recorded frame of 40,000 sprites, half of them static, with
// the static-mesh cache on (the static half reused after the first frame) and off (every mesh
// rebuilt), on the render thread alone (argument -1) and through the parallel build on 1, 2 and
// all workers (argument 0: the processors this process may run on, minus one). Run in a Release
// build, pinned: taskset -c 0,1 build/release/bench/RenderMeshBench
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/TextureHandleManager.h"

#include "Support/Processors.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace
{
using namespace vel;

constexpr uint32_t kSprites = 40000;

using vel::bench::UsableProcessors;

void RecordFrame(TextureHandle handle)
{
    for (uint32_t i = 1; i <= kSprites; ++i)
    {
        Drawable* drawable = RenderCommands::GetDrawable(i);
        *drawable = Drawable();
        drawable->mTexture = handle;
        drawable->mPosition = Vector4{static_cast<float>(i % 1920), static_cast<float>(i % 1080), 0.0f, 0.0f};
        drawable->mRotation = (i % 7) * 0.1f;
        drawable->mDepth = 1.0f;
        if (i % 2 == 0)
            drawable->mMeshCacheKey = Drawable::kMeshCacheStatic | (i / 2);
        RenderCommands::AddDraw(i);
    }
    RenderCommands::SetDrawableCount(kSprites + 1);
    RenderCommands::FinishWrite();
}

void BuildFrame(benchmark::State& state, bool useCache)
{
    const int64_t asked = state.range(0);
    const bool parallel = asked >= 0;
    const uint32_t workers =
        asked > 0 ? static_cast<uint32_t>(asked) : std::max(1u, UsableProcessors() - 1);
    JobSystem::Initialize(parallel ? workers : 0, (parallel ? workers : 0) + 2);
    ConfigOptions::UseRenderMeshCache = useCache;
    ConfigOptions::MultiThreadMeshFromDrawable = parallel;
    RenderCommands::CreateSyncObjects();
    RenderCommandCapacities capacities;
    capacities.mDrawables = kSprites + 1;
    RenderCommands::Initialize(capacities);
    TextureHandleManager::Init();
    Texture2D texture;
    texture.mWidth = 64;
    texture.mHeight = 64;
    texture.mPoolIndex = 0;
    const TextureHandle handle = TextureHandleManager::CreateHandle(&texture, HashGuid::Intern("benchTexture"));
    for (auto _ : state)
    {
        state.PauseTiming();
        RecordFrame(handle);
        state.ResumeTiming();
        const uint32_t saved = RenderCommands::GetFreeRenderMeshCount();
        benchmark::DoNotOptimize(RenderCommands::AssignRenderMeshes(saved));
        state.PauseTiming();
        RenderCommands::RestoreRenderMeshes(saved);
        RenderMesh::ResetArenaCounters(false);
        RenderCommands::DiscardReadSlot();
        RenderCommands::FinishRead(false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    TextureHandleManager::Exit();
    RenderCommands::Exit();
    JobSystem::Cleanup();
}

void BM_MeshesCacheOn(benchmark::State& state)
{
    BuildFrame(state, true);
}

void BM_MeshesCacheOff(benchmark::State& state)
{
    BuildFrame(state, false);
}

}  // namespace

BENCHMARK(BM_MeshesCacheOn)->Arg(-1)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeshesCacheOff)->Arg(-1)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
