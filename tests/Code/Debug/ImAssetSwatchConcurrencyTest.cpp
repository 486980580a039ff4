// The asset swatch's streaming work item on its own thread against the main thread's release
// steps: the worker adds ids under the texture lock while the main thread chooses and releases.
#include "Code/Debug/ImAssetSwatch.h"
#include "Code/Helpers/GameAssetManager.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <thread>

namespace vel
{
namespace
{

TEST(AssetSwatchConcurrencyTest, TheStreamingItemAndTheReleaseStepsShareTheSetsUnderTheLock)
{
    GameAssetManager assets;
    GameAssetManager* saved = GameAssetManager::sInstance;
    GameAssetManager::sInstance = &assets;
    const std::array<HashGuid, 4> ids = {HashGuid::Intern("Zz/One"), HashGuid::Intern("Zz/Two"),
                                         HashGuid::Intern("Zz/Three"), HashGuid::Intern("Zz/Four")};
    ImAssetSwatch swatch;
    swatch.Open();
    constexpr int kRounds = 400;
    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i)
            ImAssetSwatch::StreamTexture(&swatch, ids[i % ids.size()]);
    });
    for (int frame = 0; frame < kRounds; ++frame)
    {
        swatch.ReleaseChosenTextures();
        swatch.mVisibleTextures = {ids[frame % ids.size()].GetId()};
        swatch.ChooseTexturesToRelease();
    }
    worker.join();

    // Whatever the interleaving: only streamed ids are held, and with every id visible nothing more
    // is chosen, so one more frame leaves exactly the ids still held.
    std::set<uint32_t> all;
    for (const HashGuid id : ids)
        all.insert(id.GetId());
    for (const uint32_t id : swatch.mLoadedTextures)
        EXPECT_EQ(all.count(id), 1u);
    swatch.ReleaseChosenTextures();
    const std::set<uint32_t> held = swatch.mLoadedTextures;
    swatch.mVisibleTextures = all;
    swatch.ChooseTexturesToRelease();
    EXPECT_TRUE(swatch.mTexturesToRemove.empty());
    swatch.ReleaseChosenTextures();
    EXPECT_EQ(swatch.mLoadedTextures, held);
    swatch.Close();
    GameAssetManager::sInstance = saved;
}

}  // namespace
}  // namespace vel
