// Whole world draw passes on the main thread while a loading thread queues, re-groups and removes
// lights of the application's light system (suspended, as a map load leaves it).
#include "Code/World/WorldDrawFrameFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vel::test
{
namespace
{

class WorldDrawConcurrencyTest : public WorldDrawFrameFixture
{
protected:
    WorldDrawConcurrencyTest()
    {
        for (uint32_t& count : mRing.mCommands)
            count = 256;
        mRing.mOrder = 1024;
        mRing.mDrawables = 256;
        mRing.mDrawableExts = 256;
        mRing.mRenderMeshes = 256;
        mRing.mMeshBuildList = 256;
    }

    static std::string LampName(int32_t i) { return "Lamp" + std::to_string(i); }
};

TEST_F(WorldDrawConcurrencyTest, DrawPassesRunWhileALoadingThreadQueuesRegroupsAndRemovesLights)
{
    constexpr int32_t kLights = 60;
    std::vector<FrameObstacle*> things;
    for (int32_t i = 0; i < kLights; ++i)
    {
        const Vector2 at(static_cast<float>(64 + (i % 10) * 400), static_cast<float>(64 + (i / 10) * 600));
        things.push_back(&AddLitObstacle(at, "A", LampName(i).c_str(), 96, false));
    }
    // Obstacles of the draw grid, which the loading thread leaves alone: their gather runs on the
    // workers in every pass too.
    constexpr int32_t kStill = 10;
    for (int32_t i = 0; i < kStill; ++i)
        AddLitObstacle(Vector2(static_cast<float>(200 + i * 350), 3900.0f), "B", ("Still" + std::to_string(i)).c_str(), 64);
    LightSystem& lights = mApp->mLightSystem;
    lights.Update(0.0f);
    const std::vector<RecordedBatch> first = DrawFrame();
    ASSERT_EQ(first.at(0).mTextures.size(), static_cast<size_t>(kLights));
    // Layer 1 is the hidden group.
    ASSERT_EQ(first.at(2).mTextures.size(), static_cast<size_t>(kStill));

    lights.mSuspended = true;
    // The regrouped things change group before the load begins (the draw reads an owner's groups for
    // its sprite's overlay counter); the loading thread queues the regroup of their lights.
    for (int32_t i = 0; i < kLights; i += 3)
        things[static_cast<size_t>(i)]->mGroupNames = {HashGuid("B")};
    std::atomic<bool> loaded{false};
    std::thread loader([&] {
        for (int32_t i = 0; i < kLights; ++i)
        {
            FrameObstacle& thing = *things[static_cast<size_t>(i)];
            if (i % 3 == 0)
            {
                lights.MarkOwnerDirty(thing.mLight);
            }
            else if (i % 3 == 1)
            {
                lights.MarkOwnerDirty(thing.mLight);
                lights.RemoveLight(thing.mLight);
            }
            else
            {
                lights.QueueUpdate(thing.mLight);
            }
        }
        loaded = true;
    });
    int32_t passes = 0;
    while (!loaded || passes < 3)
    {
        lights.Update(1.0f / 60.0f);
        DrawFrame();
        lights.UpdateAnimations(1.0f / 60.0f);
        ++passes;
    }
    loader.join();
    for (int32_t i = 1; i < kLights; i += 3)
        things[static_cast<size_t>(i)]->mLight = nullptr;

    lights.mSuspended = false;
    lights.Update(1.0f / 60.0f);
    const std::vector<RecordedBatch> batches = DrawFrame();
    ASSERT_GE(batches.size(), 3u);
    std::vector<HashGuid> inA;
    std::vector<HashGuid> inB;
    for (int32_t i = 0; i < kStill; ++i)
        inB.emplace_back(("Still" + std::to_string(i)).c_str());
    for (int32_t i = 0; i < kLights; ++i)
    {
        if (i % 3 == 0)
            inB.emplace_back(LampName(i).c_str());
        else if (i % 3 == 2)
            inA.emplace_back(LampName(i).c_str());
    }
    EXPECT_EQ(Sorted(batches[0].mTextures), Sorted(inA));
    EXPECT_EQ(Sorted(batches[2].mTextures), Sorted(inB));
    EXPECT_EQ(lights.GetLightCount(), static_cast<size_t>(2 * kLights / 3 + kStill));
    EXPECT_EQ(mWorld->mGroupDrawLists[HashGuid("B")].size(), static_cast<size_t>(kLights / 3 + 2 * kStill))
        << "B's obstacles and every light of B";
}

}  // namespace
}  // namespace vel::test
