// Texture handle lookups beside a tsl::robin_map from the same handle values to the same texture
// objects: 10,000 handles made at start-up, looked up in a shuffled order (as a frame's draws meet
// their textures), each side answering the texture object of every handle.
// Run in a Release build, pinned: taskset -c 0,1 build/release/bench/TextureHandleBench
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/TextureHandleManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <tsl/robin_map.h>
#include <vector>

namespace
{
using namespace vel;

constexpr uint32_t kHandles = 10000;

class Handles
{
public:
    Handles()
    {
        TextureHandleManager::Init();
        mTextures.resize(kHandles);
        for (uint32_t i = 0; i < kHandles; ++i)
        {
            mTextures[i] = std::make_unique<Texture2D>();
            mTextures[i]->mWidth = 64;
            mTextures[i]->mHeight = 64;
            const TextureHandle handle =
                TextureHandleManager::CreateHandle(mTextures[i].get(), HashGuid::Intern("benchTexture"));
            mHandles.push_back(handle);
            mMap.emplace(handle.mValue, mTextures[i].get());
        }
        std::shuffle(mHandles.begin(), mHandles.end(), std::mt19937(3));
    }

    std::vector<std::unique_ptr<Texture2D>> mTextures;
    std::vector<TextureHandle> mHandles;
    tsl::robin_map<uint32_t, ForgeTexture*> mMap;
};

Handles& GetHandles()
{
    static Handles sHandles;
    return sHandles;
}

void BM_HandleGetTexture(benchmark::State& state)
{
    const Handles& handles = GetHandles();
    for (auto _ : state)
    {
        for (TextureHandle handle : handles.mHandles)
            benchmark::DoNotOptimize(handle.GetTexture());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kHandles));
}

void BM_RobinMapGetTexture(benchmark::State& state)
{
    const Handles& handles = GetHandles();
    for (auto _ : state)
    {
        for (TextureHandle handle : handles.mHandles)
        {
            const auto found = handles.mMap.find(handle.mValue);
            benchmark::DoNotOptimize(found != handles.mMap.end() ? found->second : nullptr);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kHandles));
}

}  // namespace

BENCHMARK(BM_HandleGetTexture);
BENCHMARK(BM_RobinMapGetTexture);
