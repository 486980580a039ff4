// The parallel mesh build on the job system's workers gives the meshes the render thread alone
// builds, for a frame of varied sprites, hulls and static meshes.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
constexpr uint32_t kDraws = 400;

class RenderCommandsMeshesConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mMultiThread = ConfigOptions::MultiThreadMeshFromDrawable;
        JobSystem::Initialize(3, 5);
        RenderCommands::CreateSyncObjects();
        RenderCommandCapacities capacities = test::SmallRingCapacities();
        capacities.mCommands[static_cast<uint32_t>(RenderCommandKind::Draw)] = kDraws;
        capacities.mOrder = 2 * kDraws;
        capacities.mDrawables = kDraws + 1;
        capacities.mRenderMeshes = kDraws;
        capacities.mStaticMeshes = kDraws + 1;
        capacities.mMeshBuildList = kDraws;
        RenderCommands::Initialize(capacities);
        TextureHandleManager::Init();
        mTexture.mWidth = 64;
        mTexture.mHeight = 64;
        mTexture.mPoolIndex = 0;
        TextureAtlasEntry hulled(Rectangle(0, 0, 64, 64), Vector2(), Vector2(64.0f, 64.0f), Vector2(1.0f, 1.0f), false,
                                 AtlasNameSuffix::None, {}, false, false, false, false);
        hulled.mHullPoints = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.5f, 1.0f, 0.0f, 0.5f};
        mPlain = TextureHandleManager::CreateHandle(&mTexture, HashGuid::Intern("plain"));
        mHulled = TextureHandleManager::CreateHandle(&mTexture, std::move(hulled), HashGuid::Intern("hulled"));
    }
    void TearDown() override
    {
        TextureHandleManager::Exit();
        RenderCommands::Exit();
        JobSystem::Cleanup();
        ConfigOptions::MultiThreadMeshFromDrawable = mMultiThread;
    }

    // Records a frame of `draws` draws, builds it with or without workers and returns every vertex
    // built, then the bytes the static meshes took from their arena. A frame with a `badDraw`
    // (naming no Drawable) ends there: the meshes of the draws before it are returned.
    std::vector<float> BuildFrame(bool parallel, uint32_t draws = kDraws, uint32_t badDraw = kDraws)
    {
        ConfigOptions::MultiThreadMeshFromDrawable = parallel;
        RenderMesh::ResetArenaCounters(true);
        RenderCommands::ResetMeshCaches();
        for (uint32_t i = 1; i <= draws; ++i)
        {
            Drawable* drawable = RenderCommands::GetDrawable(i);
            *drawable = Drawable();
            drawable->mTexture = i % 3 == 0 ? mHulled : mPlain;
            drawable->mPosition = Vector4{static_cast<float>(i), static_cast<float>(2 * i), 1.0f, 0.0f};
            drawable->mMeshType = i % 2 == 0 ? RenderMeshType::Flat : RenderMeshType::Vertical;
            drawable->mRotation = 0.01f * static_cast<float>(i);
            drawable->mUserValue = i % 5 == 0 ? 2 : 0;
            drawable->mMeshCacheKey = i % 4 == 0 ? Drawable::kMeshCacheStatic | i : 0;
            drawable->mDepth = 1.0f;
            RenderCommands::AddDraw(i);
        }
        RenderCommands::SetDrawableCount(draws + 1);
        RenderCommands::FinishWrite();
        const uint32_t saved = RenderCommands::GetFreeRenderMeshCount();
        const bool ending = badDraw < draws;
        if (ending)
            RenderCommands::GetReadCommand<RenderCommandDraw>(badDraw)->mDrawableIndex = 0;
        {
            test::AssertRecorder asserts;
            LogCapture log(kLogError);
            EXPECT_EQ(RenderCommands::AssignRenderMeshes(saved), !ending);
        }
        std::vector<float> vertices;
        for (uint32_t i = 0; i < std::min(draws, badDraw); ++i)
        {
            const RenderMesh* mesh = RenderCommands::GetReadCommand<RenderCommandDraw>(i)->mMesh;
            EXPECT_EQ(mesh->mVertexCount, i % 3 == 2 ? 5u : 4u) << "draw " << i;
            const auto* words = reinterpret_cast<const float*>(mesh->mVertices);
            vertices.insert(vertices.end(), words, words + mesh->mVertexCount * 22);
            vertices.push_back(mesh->mRadius);
            vertices.push_back(mesh->mZPass ? 1.0f : 0.0f);
        }
        uint32_t vertexBytes = 0;
        uint32_t indexBytes = 0;
        RenderMesh::GetUsage(vertexBytes, indexBytes);
        vertices.push_back(static_cast<float>(vertexBytes));
        vertices.push_back(static_cast<float>(indexBytes));
        RenderCommands::RestoreRenderMeshes(saved);
        RenderMesh::ResetArenaCounters(false);
        RenderCommands::DiscardReadSlot();
        RenderCommands::FinishRead(false);
        return vertices;
    }

    bool mMultiThread = true;
    Texture2D mTexture;
    TextureHandle mPlain;
    TextureHandle mHulled;
};

TEST_F(RenderCommandsMeshesConcurrencyTest, TheParallelBuildGivesTheMeshesOfTheSingleOne)
{
    const std::vector<float> single = BuildFrame(false);
    const std::vector<float> parallel = BuildFrame(true);
    ASSERT_EQ(single.size(), parallel.size());
    EXPECT_EQ(memcmp(single.data(), parallel.data(), single.size() * sizeof(float)), 0);
}

// Whatever the number of workers, for lists shorter than a piece, ending mid-piece or ending early,
// every listed mesh is built once: the same vertices, and the static arena holds each static mesh
// once.
TEST_F(RenderCommandsMeshesConcurrencyTest, EveryListedMeshIsBuiltOnceWithAnyNumberOfWorkers)
{
    struct Case
    {
        uint32_t draws;
        uint32_t badDraw;  // kDraws: none
    };
    const Case cases[] = {{kDraws, kDraws}, {1, kDraws}, {37, kDraws}, {kDraws, 203}, {kDraws, 0}};
    for (const uint32_t workers : {1u, 2u, 8u})
    {
        JobSystem::Cleanup();
        JobSystem::Initialize(workers, workers + 2);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << c.draws << " draws, bad draw " << c.badDraw);
            const std::vector<float> single = BuildFrame(false, c.draws, c.badDraw);
            const std::vector<float> parallel = BuildFrame(true, c.draws, c.badDraw);
            ASSERT_EQ(single.size(), parallel.size());
            EXPECT_EQ(memcmp(single.data(), parallel.data(), single.size() * sizeof(float)), 0);
        }
    }
}

// A cached mesh drawn twice in a frame ends with the same w built alone, where hits write it in
// place, and in parallel, where they write it beside the builds: the last hit's, and a hit before
// the frame's build writes the vertices the build replaces. With plain draws between the two, the
// mesh's build is handed to a worker before the assignment reaches the second draw.
TEST_F(RenderCommandsMeshesConcurrencyTest, CachedMeshesDrawnTwiceEndAlikeBuiltAloneOrInParallel)
{
    constexpr uint32_t kStatic = Drawable::kMeshCacheStatic | 7;
    constexpr uint32_t kRebuild = kStatic | Drawable::kMeshCacheRebuild;
    struct Draw
    {
        uint32_t mKey;
        float mDepth;
    };
    const std::vector<std::vector<Draw>> frames = {
        {{kStatic, 1.0f}},
        {{kStatic, 2.0f}, {kStatic, 5.0f}},
        {{kStatic, 6.0f}, {kRebuild, 7.0f}},
        {{kRebuild, 8.0f}, {kStatic, 9.0f}},
    };
    // Per frame: the w left in the vertices the mesh had before it, then in those it ends with.
    auto run = [&](bool parallel, uint32_t padding) {
        ConfigOptions::MultiThreadMeshFromDrawable = parallel;
        RenderMesh::ResetArenaCounters(true);
        RenderCommands::ResetMeshCaches();
        std::vector<float> ws;
        const RenderMeshVertex* before = nullptr;
        for (const std::vector<Draw>& frame : frames)
        {
            const uint32_t count = static_cast<uint32_t>(frame.size());
            for (uint32_t i = 0; i < count + padding; ++i)
            {
                Drawable* drawable = RenderCommands::GetDrawable(i + 1);
                *drawable = Drawable();
                drawable->mTexture = mPlain;
                RenderCommands::AddDraw(i + 1);
            }
            // The frame's draws go first and last, the plain ones between.
            for (uint32_t i = 0; i < count; ++i)
            {
                const uint32_t slot = i == 0 ? 1 : padding + i + 1;
                Drawable* drawable = RenderCommands::GetDrawable(slot);
                drawable->mMeshCacheKey = frame[i].mKey;
                drawable->mDepth = frame[i].mDepth;
            }
            RenderCommands::SetDrawableCount(count + padding + 1);
            RenderCommands::FinishWrite();
            const uint32_t saved = RenderCommands::GetFreeRenderMeshCount();
            EXPECT_TRUE(RenderCommands::AssignRenderMeshes(saved));
            const RenderMesh* mesh = RenderCommands::GetReadCommand<RenderCommandDraw>(0)->mMesh;
            if (before)
                ws.push_back(before[3].mPosition[3]);
            ws.push_back(mesh->mVertices[3].mPosition[3]);
            before = mesh->mVertices;
            RenderCommands::RestoreRenderMeshes(saved);
            RenderMesh::ResetArenaCounters(false);
            RenderCommands::DiscardReadSlot();
            RenderCommands::FinishRead(false);
        }
        return ws;
    };
    const std::vector<float> expected = {1.0f, 5.0f, 5.0f, 6.0f, 7.0f, 9.0f, 8.0f};
    for (const uint32_t padding : {0u, 3 * RenderCommands::GetMeshBuildBatch(0)})
    {
        SCOPED_TRACE(padding);
        EXPECT_EQ(run(false, padding), expected);
        EXPECT_EQ(run(true, padding), expected);
    }
}

}  // namespace
}  // namespace vel
