/*
 * Checks how an animation that shows one fixed texture picks its origin, when it rebuilds its draw
 * record, which mesh-cache key it gets and when it ends. MakeConstant fills a record, takes a
 * fresh animation for it from the fixture and runs Init, so the "Box" texture has to exist by
 * then; SetUp makes it. PrepareKey plays one frame, prepare then draw, and returns the mesh-cache
 * word, in which the tests read flag bits and id bits apart.
 */
#include "Code/Things/Animations/ConstantAnimation.h"

#include "Code/Things/Animations/SpriteKindTestSupport.h"

namespace vel
{
namespace
{

class ConstantAnimationTest : public test::SpriteKindFixture
{
protected:
    ConstantAnimation* MakeConstant(const char* name, AnimationType type, float originX = 0.0f, float originY = 0.0f,
                                    uint32_t layer = 0)
    {
        AnimationData& record = AddRecord(name, type);
        record.mDef.mFilePath = HashGuid("Box");
        record.mDef.mOriginX = originX;
        record.mDef.mOriginY = originY;
        auto* constant = static_cast<ConstantAnimation*>(TakeFresh(record, layer));
        constant->Init(&record, HashGuid(), Vector2(10.0f, 20.0f), nullptr, true, nullptr);
        return constant;
    }

    void SetUp() override
    {
        SpriteKindFixture::SetUp();
        MakeTexture("Box", 64, 32);
    }

    // The mesh-cache word of the record the animation prepares now.
    static uint32_t PrepareKey(Animation& animation)
    {
        animation.PrepareDraw();
        // The word is copied out before Draw runs, so that nothing Draw does to the record can
        // change the result.
        const uint32_t key = DrawManager::GetDrawable(animation.mDrawable)->mMeshCacheKey;
        animation.Draw(0.0f);
        return key;
    }
};

TEST_F(ConstantAnimationTest, TheOriginIsTheRecordsOrTheTexturesCentre)
{
    // A record origin of (0, 0) counts as none given, and the 64 by 32 box then yields its centre
    // (32, 16). One non-zero coordinate is enough to make the record's own origin count, so (0, 5)
    // keeps its zero x.
    EXPECT_EQ(MakeConstant("Centred", AnimationType::ConstantNoUpdate)->mOrigin, Vector2(32.0f, 16.0f));
    EXPECT_EQ(MakeConstant("Placed", AnimationType::ConstantNoUpdate, 0.0f, 5.0f)->mOrigin, Vector2(0.0f, 5.0f));
}

TEST_F(ConstantAnimationTest, ANoUpdateRecordBuildsItsDrawRecordOnceUntilMarkedDirty)
{
    ConstantAnimation* still = MakeConstant("Still", AnimationType::ConstantNoUpdate);
    const uint32_t built = PrepareKey(*still);
    EXPECT_NE(built & Drawable::kMeshCacheRebuild, 0u) << "built";
    EXPECT_NE(built & Drawable::kMeshCacheStatic, 0u) << "cached";
    EXPECT_FALSE(still->mDrawDirty);
    // Writing mLocation does not mark the animation dirty, so the draw position keeps the x of 10
    // that MakeConstant passed.
    still->mLocation = Vector2(500.0f, 500.0f);
    const uint32_t copied = PrepareKey(*still);
    EXPECT_EQ(copied & Drawable::kMeshCacheRebuild, 0u) << "copied from the cache";
    EXPECT_EQ(still->mDrawPosition.x, 10.0f) << "the cached record keeps its place until marked dirty";
    Animation::MarkDirty(still);
    EXPECT_NE(PrepareKey(*still) & Drawable::kMeshCacheRebuild, 0u);
    EXPECT_EQ(still->mDrawPosition.x, 500.0f);

    ConstantAnimation* timed = MakeConstant("Timed", AnimationType::Constant);
    EXPECT_NE(PrepareKey(*timed) & Drawable::kMeshCacheRebuild, 0u);
    EXPECT_NE(PrepareKey(*timed) & Drawable::kMeshCacheRebuild, 0u) << "a Constant record is rebuilt every frame";
}

TEST_F(ConstantAnimationTest, TheCachedMeshKeyTellsManagersApart)
{
    ConstantAnimation* world = MakeConstant("InWorld", AnimationType::ConstantNoUpdate);
    ConstantAnimation* gui = MakeConstant("InGui", AnimationType::ConstantNoUpdate, 0.0f, 0.0f, 1);
    const uint32_t worldKey = PrepareKey(*world) & Drawable::kMeshCacheIdMask;
    const uint32_t guiKey = PrepareKey(*gui) & Drawable::kMeshCacheIdMask;
    EXPECT_EQ(worldKey, world->mEntity.mIndex);
    // The manager number sits above the 22 index bits; without it, entities with equal indices in
    // two managers would share one key.
    EXPECT_EQ(guiKey, gui->mEntity.mIndex | (gui->mEntity.mManager << 22));
    EXPECT_NE(gui->mEntity.mManager, world->mEntity.mManager);
}

TEST_F(ConstantAnimationTest, ATimedRecordEndsUnlessItLoops)
{
    ConstantAnimation* once = MakeConstant("Once", AnimationType::Constant);
    // Just below zero the clock has already run out, so a single Update reaches the end.
    once->mTimeRemaining = -0.01f;
    once->Update(0.1f);
    EXPECT_EQ(once->UpdateChain(0.1f), Animation::kChainFinished);

    ConstantAnimation* looping = MakeConstant("Looping", AnimationType::Constant);
    looping->Data()->mDef.mLoop = true;
    looping->mTimeRemaining = -0.01f;
    looping->Update(0.1f);
    EXPECT_NE(looping->mUpdateResult & Animation::kUpdateLooped, 0);
    EXPECT_EQ(looping->UpdateChain(0.1f), 0);
}

}  // namespace
}  // namespace vel
