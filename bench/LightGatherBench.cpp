// The light gathering of a map beside a Boost.Geometry R-tree query of the same view: 2000 lights
// of 64 to 512 pixels in eight draw groups over a 16384-pixel map, a 1920 x 1080 view at a few
// places (and one 4 x larger, as when zoomed out).
// - Gather: LightDrawGrid over each group's grid, each light once, with the bounds test only in
//   the squares the view covers in part; the owners are obstacles standing still, so after the
//   first gathers the squares keep the lights' bounds;
// - RTree: one rtree per group (quadratic<16>, bulk-loaded), queried with intersects(view); its
//   rebuild as lights move is not counted.
// Run in a Release build, pinned: taskset -c 0,1 build/release/bench/LightGatherBench
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Light.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/Things/Thing.h"

#include "Support/BoxTree.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kLights = 2000;
constexpr int32_t kGroups = 8;
constexpr int32_t kMapSide = 16384;

namespace bg = vel::bench::bg;
using vel::bench::BoostBox;
using vel::bench::ToBox;
using BoostValue = vel::bench::BoostValue<Light>;
using BoostTree = vel::bench::BoostTree<Light>;

class Scene
{
public:
    Scene()
    {
        RenderCommands::CreateSyncObjects();
        TextureHandleManager::Init();
        AnimationManager::Init();
        GameAssetManager::sInstance = &mAssets;
        std::mt19937 random(17);
        std::uniform_int_distribution<int32_t> position(0, kMapSide - 512);
        std::uniform_int_distribution<int32_t> size(64, 512);
        for (int32_t i = 0; i < 16; ++i)
        {
            const std::string name = "BenchLight" + std::to_string(i);
            const int32_t side = size(random);
            const Vector2 extent(static_cast<float>(side), static_cast<float>(side));
            mTextures.push_back(std::make_unique<Texture2D>());
            mAssets.AddTexture(HashGuid(name.c_str()),
                               TextureHandleManager::CreateHandle(
                                   mTextures.back().get(),
                                   TextureAtlasEntry(Rectangle(0, 0, side, side), Vector2(), extent, Vector2(1.0f, 1.0f),
                                                     false, AtlasNameSuffix::None, {}, false, false, false, false),
                                   HashGuid(name.c_str())));
        }
        mLights.InitForMap(Rectangle(0, 0, kMapSide, kMapSide));
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        for (int32_t i = 0; i < kLights; ++i)
        {
            auto thing = std::make_unique<Obstacle>();
            thing->mDisposed = false;
            thing->mId = i;
            thing->mEntity = entities.CreateEntity();
            thing->mLocation = Vector2(static_cast<float>(position(random)), static_cast<float>(position(random)));
            thing->mGroupNames = {HashGuid(("Group" + std::to_string(i % kGroups)).c_str())};
            const std::string texture = "BenchLight" + std::to_string(i % 16);
            thing->mLight = mLights.AddLight(HashGuid(texture.c_str()), thing.get());
            mThings.push_back(std::move(thing));
        }
        mLights.Update(0.0f);
        for (auto it = mLights.mGrids.begin(); it != mLights.mGrids.end(); ++it)
        {
            std::vector<BoostValue> values;
            for (const auto& [light, range] : it->second.mRanges)
                values.emplace_back(ToBox(light->GetBounds(true)), light);
            mGrids.push_back(&it.value());
            mTrees.emplace_back(values.begin(), values.end());
        }
    }

    GameAssetManager mAssets;
    std::vector<std::unique_ptr<Texture2D>> mTextures;
    LightSystem mLights;
    std::vector<std::unique_ptr<Obstacle>> mThings;
    std::vector<LightGrid*> mGrids;
    std::vector<BoostTree> mTrees;
};

Scene& GetScene()
{
    static Scene sScene;
    return sScene;
}

Rectangle ViewAt(int64_t place, int64_t scale)
{
    return vel::bench::ViewAt(place, scale, kMapSide);
}

void BM_Gather(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<IRenderComponent*> drawn;
    int64_t place = 0;
    uint64_t found = 0;
    for (auto _ : state)
    {
        const Rectangle view = ViewAt(place++ % 8, state.range(0));
        for (LightGrid* grid : scene.mGrids)
        {
            drawn.clear();
            LightDrawGrid(*grid, view, drawn);
            found += drawn.size();
        }
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_RTree(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<BoostValue> results;
    int64_t place = 0;
    uint64_t found = 0;
    for (auto _ : state)
    {
        const BoostBox view = ToBox(ViewAt(place++ % 8, state.range(0)));
        for (const BoostTree& tree : scene.mTrees)
        {
            results.clear();
            tree.query(bg::index::intersects(view), std::back_inserter(results));
            found += results.size();
        }
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_Gather)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RTree)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
