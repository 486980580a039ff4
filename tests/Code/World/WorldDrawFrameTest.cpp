// Whole draw passes of the world over a small map: obstacles filed in the draw grid carrying
// lights of the application's light system, free animations, a hidden group and a hidden owner.
// The frame is read back from the draw manager's requests: one batch per visible group in draw
// order, each drawable submitted once at falling depths.
#include "Code/World/WorldDrawFrameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vel::test
{
namespace
{

using WorldDrawFrameTest = WorldDrawFrameFixture;

TEST_F(WorldDrawFrameTest, EachVisibleGroupDrawsItsAnimationsAndLightsOnceInSortedOrder)
{
    AddLitObstacle(Vector2(100.0f, 100.0f), "A", "LampA", 64);
    // 1,500 pixels of light around a corner of the light grid's squares: several squares, one draw.
    AddLitObstacle(Vector2(1024.0f, 1024.0f), "A", "Wide", 1500);
    AddLitObstacle(Vector2(300.0f, 300.0f), "B", "LampB", 64);
    AddLitObstacle(Vector2(200.0f, 200.0f), "Hidden", "LampHidden", 64);
    FrameObstacle& unseen = AddLitObstacle(Vector2(400.0f, 400.0f), "A", "LampUnseen", 64);
    unseen.mVisible = false;
    AddAnimation(Vector2(500.0f, 500.0f), "B", "Spark");
    AddAnimation(Vector2(600.0f, 600.0f), "Hidden", "HiddenSpark");
    AddAnimation(Vector2(700.0f, 700.0f), "B", "Stopped")->mStopped = true;
    mApp->mLightSystem.Update(0.0f);

    const std::vector<RecordedBatch> batches = DrawFrame();

    // The layers A, Hidden, B, then the group manager's two overlay groups, which the world leaves
    // to the screens.
    ASSERT_EQ(batches.size(), 5u);
    for (const RecordedBatch& batch : batches)
    {
        EXPECT_TRUE(std::is_sorted(batch.mDepths.rbegin(), batch.mDepths.rend())) << "falling depths";
        EXPECT_TRUE(std::adjacent_find(batch.mDepths.begin(), batch.mDepths.end()) == batch.mDepths.end());
    }
    EXPECT_EQ(Sorted(batches[0].mTextures), Sorted(Names({"LampA", "Wide"})));
    EXPECT_EQ(Sorted(batches[2].mTextures), Sorted(Names({"LampB", "Spark"})));
    EXPECT_TRUE(batches[1].mTextures.empty() && batches[3].mTextures.empty() && batches[4].mTextures.empty());
    // Group A lies above B in the frame's depth.
    EXPECT_GT(batches[0].mDepths.back(), batches[2].mDepths.front());

    // Each drawn group's list is in draw order and holds its things, animations and lights.
    for (const char* group : {"A", "B"})
    {
        const std::vector<IRenderComponent*>& list = mWorld->mGroupDrawLists[HashGuid(group)];
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const IRenderComponent* a, const IRenderComponent* b) {
            return a->mSortKey < b->mSortKey;
        })) << group;
    }
    EXPECT_EQ(mWorld->mGroupDrawLists[HashGuid("A")].size(), 3u + 2u) << "three obstacles and two lights";
    EXPECT_EQ(mWorld->mGroupDrawLists[HashGuid("B")].size(), 1u + 1u + 1u);
    EXPECT_TRUE(mWorld->mDrawList.empty());
    EXPECT_EQ(AnimationManager::sManagers[0]->mDrawnCount.load(), 2u)
        << "lights' animations are not gathered; a visible stopped one is counted but not drawn";
}

TEST_F(WorldDrawFrameTest, ADeletedLightNeverReturnsAndARegroupedLightMovesOnTheNextUpdate)
{
    FrameObstacle& gone = AddLitObstacle(Vector2(100.0f, 100.0f), "A", "LampGone", 64);
    FrameObstacle& mover = AddLitObstacle(Vector2(300.0f, 300.0f), "B", "LampMover", 64);
    mApp->mLightSystem.Update(0.0f);
    std::vector<RecordedBatch> batches = DrawFrame();
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[0].mTextures, Names({"LampGone"}));
    EXPECT_EQ(batches[2].mTextures, Names({"LampMover"}));

    mApp->mLightSystem.RemoveLight(gone.mLight);
    gone.mLight = nullptr;
    mover.mGroupNames = {HashGuid("A")};
    DrawGridManager::QueueRefile(ThingHandle(&mover));
    DrawGridManager::Update();
    mApp->mLightSystem.MarkOwnerDirty(mover.mLight);
    mApp->mLightSystem.Update(0.0f);

    for (int frame = 0; frame < 2; ++frame)
    {
        batches = DrawFrame();
        ASSERT_EQ(batches.size(), 5u);
        EXPECT_EQ(batches[0].mTextures, Names({"LampMover"})) << "frame " << frame;
        EXPECT_TRUE(batches[2].mTextures.empty());
        mApp->mLightSystem.Update(0.0f);
    }
}

}  // namespace
}  // namespace vel::test
