/*
 * Exercises gathering on worker jobs while another thread changes the same lights. The fixture
 * opens a view over the whole map, so a light absent from a draw list was not filed, rather than
 * culled. The test files 90 lights, suspends the system, lets the loader treat them in three
 * groups of 30, then joins it and resumes. The sizes of the two lists and the light count show
 * whether one update settled everything.
 */
#include "Code/Things/Systems/LightSystem.h"

#include "Code/Helpers/JobSystem.h"
#include "Code/Things/LightTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace vel::test
{
namespace
{

class LoadedObstacle : public Thing
{
public:
    GameDataType GetDataType() const override { return GameDataType::Obstacle; }
};

class LightSystemConcurrencyTest : public LightFixture
{
protected:
    void SetUp() override
    {
        LightFixture::SetUp();
        JobSystem::Initialize(3, 5);
        LoadGroups({"A", "B"});
        mLights.InitForMap(Rectangle(0, 0, 8000, 8000));
        Camera::Instance().mViewRect = Rectangle(0, 0, 8000, 8000);
        MakeTexture("Lamp", 300, 300);
    }

    void TearDown() override
    {
        JobSystem::Cleanup();
        LightFixture::TearDown();
    }

    // The root must have finished before EndGathering, as its jobs are still collecting lights
    // until Wait returns. The animation step comes last because it works on what the gathering
    // drew.
    void DrawPass()
    {
        Job* root = mLights.BeginGathering(mDrawMap);
        JobSystem::Run(root);
        JobSystem::Wait(root);
        mLights.EndGathering(mDrawMap);
        mLights.UpdateAnimations(1.0f / 60.0f);
    }

    GroupDrawMap mDrawMap;
};

// A loading thread queues, re-groups and removes lights while the main thread keeps drawing; the
// suspended system files nothing until the load is done, then every change shows in one update.
TEST_F(LightSystemConcurrencyTest, DrawPassesRunWhileALoadingThreadQueuesRegroupsAndRemovesLights)
{
    constexpr int32_t kLights = 90;
    std::vector<Thing*> things;
    for (int32_t i = 0; i < kLights; ++i)
    {
        mThings.push_back(std::make_unique<LoadedObstacle>());
        Thing& thing = *mThings.back();
        MakeLive(thing, i + 1);
        thing.mLocation = Vector2(static_cast<float>(100 + (i % 10) * 700), static_cast<float>(100 + (i / 10) * 700));
        thing.mGroupNames = {HashGuid("A")};
        thing.mLight = mLights.AddLight(HashGuid("Lamp"), &thing);
        things.push_back(&thing);
    }
    // The lights have to be filed in A before the system is suspended, or the passes below would
    // have nothing to draw.
    mLights.Update(0.0f);
    DrawPass();
    ASSERT_EQ(mDrawMap[HashGuid("A")].size(), static_cast<size_t>(kLights));

    const HashGuid groupB("B");
    std::vector<Light*> removed;
    // Indices 1, 4, ... 88 are the 30 lights the loader removes. Their addresses are saved first
    // and later only compared, never followed.
    for (int32_t i = 1; i < kLights; i += 3)
        removed.push_back(things[i]->mLight);

    mLights.mSuspended = true;
    std::atomic<bool> loaded{false};
    std::thread loader([&] {
        for (int32_t i = 0; i < kLights; ++i)
        {
            Thing& thing = *things[static_cast<size_t>(i)];
            if (i % 3 == 0)
            {
                thing.mGroupNames = {groupB};
                mLights.MarkOwnerDirty(thing.mLight);
            }
            else if (i % 3 == 1)
            {
                // Queued for an update and then removed: the removal has to win over the pending
                // filing.
                mLights.MarkOwnerDirty(thing.mLight);
                mLights.RemoveLight(thing.mLight);
            }
            else
            {
                mLights.QueueUpdate(thing.mLight);
            }
        }
        loaded = true;
    });
    int32_t passes = 0;
    // A loader that finishes early still leaves at least three passes to run.
    while (!loaded || passes < 3)
    {
        mLights.Update(1.0f / 60.0f);
        DrawPass();
        ++passes;
    }
    loader.join();
    for (int32_t i = 1; i < kLights; i += 3)
        things[static_cast<size_t>(i)]->mLight = nullptr;

    mLights.mSuspended = false;
    mLights.Update(1.0f / 60.0f);
    DrawPass();
    const auto& listA = mDrawMap[HashGuid("A")];
    const auto& listB = mDrawMap[groupB];
    EXPECT_EQ(listA.size(), static_cast<size_t>(kLights / 3));
    EXPECT_EQ(listB.size(), static_cast<size_t>(kLights / 3));
    for (Light* gone : removed)
    {
        EXPECT_EQ(std::count(listA.begin(), listA.end(), gone), 0);
        EXPECT_EQ(std::count(listB.begin(), listB.end(), gone), 0);
    }
    // Of 90 lights, 30 moved to B, 30 stayed in A and 30 went, which leaves 60.
    EXPECT_EQ(mLights.GetLightCount(), static_cast<size_t>(2 * kLights / 3));
}

}  // namespace
}  // namespace vel::test
