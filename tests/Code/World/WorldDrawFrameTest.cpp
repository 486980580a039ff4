// Whole draw passes of the world over a small map: obstacles filed in the draw grid carrying
// lights of the application's light system, free animations, a hidden group and a hidden owner.
// The frame is read back from the draw manager's requests: one batch per visible group in draw
// order, each drawable submitted once at falling depths.
#include "Code/World/World.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/LightTestSupport.h"
#include "Code/Things/Obstacles/Obstacle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vel::test
{
namespace
{

// An obstacle drawn at the rectangle the test gives it.
class FrameObstacle : public Obstacle
{
public:
    Rectangle GetDrawRect() const override { return mRect; }
    Rectangle mRect;
};

// One group batch of a recorded frame: the effect it opened with and its drawables in order.
struct RecordedBatch
{
    uint32_t mEffect = 0;
    std::vector<HashGuid> mTextures;  // by the textures' names
    std::vector<float> mDepths;
};

class WorldDrawFrameTest : public LightFixture
{
protected:
    const Rectangle kMapArea{0, 0, 4096, 4096};

    void SetUp() override
    {
        // The application starts the string-id table afresh, so it comes before any name.
        GameAssetManager::sPackagePath = kResourcePackages1080;
        mApp = App::Instance();
        LightFixture::SetUp();
        JobSystem::Initialize(2, 4);
        DrawGridManager::Init(kMapArea);
        LoadGroups({"A", "Hidden", "B"}, {"Hidden"});
        mApp->mLightSystem.InitForMap(kMapArea);
        Camera::Instance().mViewRect = kMapArea;
        DrawManager::sRecorder = [this](const DrawRequest& request) { mRequests.push_back(request); };
    }

    void TearDown() override
    {
        DrawManager::sRecorder = nullptr;
        mApp->mLightSystem.ResetAll();
        DrawGridManager::Shutdown();
        JobSystem::Cleanup();
        mObstacles.clear();
        LightFixture::TearDown();
        DestroyTestApp();
        GameAssetManager::sPackagePath = GameAssetManager::kPackagePathUnset;
    }

    // A live obstacle of the group in the draw grid, carrying a light of its own texture.
    FrameObstacle& AddLitObstacle(Vector2 location, const char* group, const char* lamp, int32_t lampSize)
    {
        mObstacles.push_back(std::make_unique<FrameObstacle>());
        FrameObstacle& thing = *mObstacles.back();
        MakeLive(thing, static_cast<int32_t>(mObstacles.size()));
        thing.mLocation = location;
        thing.mRect = Rectangle(static_cast<int32_t>(location.x) - 10, static_cast<int32_t>(location.y) - 10, 20, 20);
        thing.mGroupNames = {HashGuid(group)};
        thing.EnsureText();
        DrawGridManager::QueueRefile(ThingHandle(&thing));
        DrawGridManager::Update();
        MakeTexture(lamp, lampSize, lampSize);
        thing.mLight = mApp->mLightSystem.AddLight(HashGuid(lamp), &thing);
        return thing;
    }

    Animation* AddAnimation(Vector2 location, const char* group, const char* texture)
    {
        Animation* animation = AnimationManager::sManagers[0]->CreateAnimationAtLocation(HashGuid(texture), location);
        animation->mGroup = HashGuid(group);
        animation->mTexture = MakeTexture(texture, 16, 16);
        return animation;
    }

    // One world draw pass; the requests it recorded, as group batches.
    std::vector<RecordedBatch> DrawFrame()
    {
        mRequests.clear();
        mWorld->Draw(nullptr, nullptr, nullptr, nullptr, nullptr);
        std::vector<RecordedBatch> batches;
        for (const DrawRequest& request : mRequests)
        {
            if (request.mKind == DrawRequest::Kind::Begin)
                batches.push_back(RecordedBatch{request.mEffect, {}, {}});
            if (request.mKind != DrawRequest::Kind::Drawable || batches.empty())
                continue;
            const TextureHandle texture = DrawManager::GetDrawable(request.mDrawableIndex)->mTexture;
            batches.back().mTextures.push_back(NameOf(texture));
            batches.back().mDepths.push_back(request.mDepth);
        }
        // The frame goes to the ring and is replayed, so the next one starts at index 1 again.
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        RenderCommands::FinishRead(false);
        return batches;
    }

    HashGuid NameOf(TextureHandle texture) const
    {
        for (const auto& [name, handle] : mAssets.mTextures)
        {
            if (handle == texture)
                return name;
        }
        return HashGuid();
    }

    static std::vector<HashGuid> Names(std::initializer_list<const char*> names)
    {
        std::vector<HashGuid> ids;
        for (const char* name : names)
            ids.emplace_back(name);
        return ids;
    }

    static std::vector<HashGuid> Sorted(std::vector<HashGuid> names)
    {
        std::sort(names.begin(), names.end(), [](HashGuid a, HashGuid b) { return std::string(a.c_str()) < b.c_str(); });
        return names;
    }

    App* mApp = nullptr;
    std::vector<std::unique_ptr<FrameObstacle>> mObstacles;
    std::vector<DrawRequest> mRequests;
};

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

    // One batch per visible group: A, B, then the group manager's two overlay groups.
    ASSERT_EQ(batches.size(), 4u);
    for (const RecordedBatch& batch : batches)
    {
        EXPECT_EQ(batch.mEffect, DrawManager::sWorldEffect);
        EXPECT_TRUE(std::is_sorted(batch.mDepths.rbegin(), batch.mDepths.rend())) << "falling depths";
        EXPECT_TRUE(std::adjacent_find(batch.mDepths.begin(), batch.mDepths.end()) == batch.mDepths.end());
    }
    EXPECT_EQ(Sorted(batches[0].mTextures), Sorted(Names({"LampA", "Wide"})));
    EXPECT_EQ(Sorted(batches[1].mTextures), Sorted(Names({"LampB", "Spark"})));
    EXPECT_TRUE(batches[2].mTextures.empty() && batches[3].mTextures.empty());
    // Group A lies above B in the frame's depth.
    EXPECT_GT(batches[0].mDepths.back(), batches[1].mDepths.front());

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
    EXPECT_EQ(AnimationManager::sManagers[0]->mGatheredCount.load(), 1u) << "lights' animations are not gathered";
}

TEST_F(WorldDrawFrameTest, ADeletedLightNeverReturnsAndARegroupedLightMovesOnTheNextUpdate)
{
    FrameObstacle& gone = AddLitObstacle(Vector2(100.0f, 100.0f), "A", "LampGone", 64);
    FrameObstacle& mover = AddLitObstacle(Vector2(300.0f, 300.0f), "B", "LampMover", 64);
    mApp->mLightSystem.Update(0.0f);
    std::vector<RecordedBatch> batches = DrawFrame();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].mTextures, Names({"LampGone"}));
    EXPECT_EQ(batches[1].mTextures, Names({"LampMover"}));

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
        ASSERT_EQ(batches.size(), 4u);
        EXPECT_EQ(batches[0].mTextures, Names({"LampMover"})) << "frame " << frame;
        EXPECT_TRUE(batches[1].mTextures.empty());
        mApp->mLightSystem.Update(0.0f);
    }
}

}  // namespace
}  // namespace vel::test
