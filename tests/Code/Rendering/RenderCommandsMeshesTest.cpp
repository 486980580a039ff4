// Render mesh assignment on the frame ring: skipped rectangles, the static-mesh cache (reuse,
// rebuild, reset), the pool's limits and the frame's early end, the build batches and movie scale.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Bink.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
// Each test records draws into the frame ring, publishes the frame and checks which mesh each draw
// was given and what its vertices hold, without replaying a pixel. A frame goes through AddSprite,
// Assign and EndFrame in that order: Assign notes the pool's level in mSaved, and EndFrame
// restores the pool to it. Pooled meshes thus last for one frame, while meshes with a static cache
// key stay built from one frame to the next. The tests compare mesh and vertex pointers across
// frames to tell reuse from a rebuild.
class RenderCommandsMeshesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both options are process-wide, so they are saved before the first change and put back by
        // TearDown.
        mUseCache = ConfigOptions::UseRenderMeshCache;
        mMultiThread = ConfigOptions::MultiThreadMeshFromDrawable;
        ConfigOptions::MultiThreadMeshFromDrawable = false;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        TextureHandleManager::Init();
        mTexture.mWidth = 64;
        mTexture.mHeight = 32;
        mTexture.mPoolIndex = 0;  // as if handed out by its pool
        // The drawables refer to the texture by this handle; assignment resolves it, and the mesh
        // ends up pointing at mTexture itself.
        mHandle = TextureHandleManager::CreateHandle(&mTexture, HashGuid::Intern("meshTexture"));
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, the handles before the ring.
        TextureHandleManager::Exit();
        RenderCommands::Exit();
        ConfigOptions::UseRenderMeshCache = mUseCache;
        ConfigOptions::MultiThreadMeshFromDrawable = mMultiThread;
    }

    // A Draw of a 64 x 32 sprite; `key` is its mesh cache key.
    void AddSprite(uint32_t index, uint32_t key = 0, float w = 0.0f)
    {
        // Drawables live in the ring's own storage, so the slot is first set to a default
        // Drawable; otherwise it could keep values from an earlier frame.
        Drawable* drawable = RenderCommands::GetDrawable(index);
        *drawable = Drawable();
        drawable->mTexture = mHandle;
        drawable->mMeshCacheKey = key;
        // The depth comes out as w, the fourth component of each vertex position.
        drawable->mDepth = w;
        RenderCommands::AddDraw(index);
    }

    // Publishes the recorded frame and assigns its meshes; EndFrame replays nothing and frees it.
    bool Assign(uint32_t drawables)
    {
        // Index 0 is no valid drawable, so the tests count from 1 and the count is one higher:
        // sprites 1 and 2 need a count of 3.
        RenderCommands::SetDrawableCount(drawables + 1);
        RenderCommands::FinishWrite();
        // Read before the assignment takes any mesh, so that EndFrame can restore the level even
        // after a failed assignment.
        mSaved = RenderCommands::GetFreeRenderMeshCount();
        return RenderCommands::AssignRenderMeshes(mSaved);
    }
    void EndFrame()
    {
        // The meshes return to the pool before their arenas are rewound. The false leaves the
        // cached meshes' vertices in place, which later frames of a test still read.
        RenderCommands::RestoreRenderMeshes(mSaved);
        RenderMesh::ResetArenaCounters(false);
        RenderCommands::DiscardReadSlot();
        RenderCommands::FinishRead(false);
    }
    // Records are counted from 0 within their own kind, drawables from 1: the sprite added first
    // as drawable 1 is Draw(0).
    static RenderCommandDraw* Draw(uint32_t i) { return RenderCommands::GetReadCommand<RenderCommandDraw>(i); }

    bool mUseCache = true;
    bool mMultiThread = true;
    uint32_t mSaved = 0;
    Texture2D mTexture;
    TextureHandle mHandle;
};

TEST_F(RenderCommandsMeshesTest, EmptyRectanglesAreSkippedAndOthersBuilt)
{
    AddSprite(1);
    AddSprite(2);
    // A width of zero is enough to make the rectangle empty, whatever its height. Sprite 1 keeps
    // the default rectangle, which does not count as empty.
    RenderCommands::GetDrawable(2)->mDestRect = RectangleF(0.0f, 0.0f, 0.0f, 10.0f);
    ASSERT_TRUE(Assign(2));
    EXPECT_FALSE(Draw(0)->mSkip);
    ASSERT_NE(Draw(0)->mMesh, nullptr);
    EXPECT_EQ(Draw(0)->mMesh->mVertexCount, 4u);
    EXPECT_EQ(Draw(0)->mMesh->mTexture, &mTexture);
    EXPECT_TRUE(Draw(1)->mSkip);
    // Two draws cost one mesh: the skipped one takes nothing from the pool.
    EXPECT_EQ(RenderCommands::GetFreeRenderMeshCount(), mSaved - 1);
    EndFrame();
    EXPECT_EQ(RenderCommands::GetFreeRenderMeshCount(), mSaved);
}

TEST_F(RenderCommandsMeshesTest, StaticMeshesAreReusedWithANewWRebuiltOnRequestAndPooledWithoutTheCache)
{
    AddSprite(1, Drawable::kMeshCacheStatic | 3, 1.0f);
    ASSERT_TRUE(Assign(1));
    RenderMesh* cached = Draw(0)->mMesh;
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(cached->mCached);
    // A build puts the vertices in new memory, so an unchanged pointer proves that the mesh was
    // not built again.
    const RenderMeshVertex* built = cached->mVertices;
    EndFrame();

    AddSprite(1, Drawable::kMeshCacheStatic | 3, 2.0f);
    ASSERT_TRUE(Assign(1));
    EXPECT_EQ(Draw(0)->mMesh, cached);
    EXPECT_EQ(cached->mVertices, built) << "reused, not rebuilt";
    // Vertex 3 is the quad's last, so the new w has reached the end of the quad and not just its
    // first corner.
    EXPECT_EQ(cached->mVertices[3].mPosition[3], 2.0f) << "only w is refreshed";
    EndFrame();

    // The rebuild flag is added to the same key, so the draw finds the same mesh but gives it new
    // vertices.
    AddSprite(1, Drawable::kMeshCacheStatic | Drawable::kMeshCacheRebuild | 3, 2.0f);
    ASSERT_TRUE(Assign(1));
    EXPECT_NE(cached->mVertices, built) << "rebuilt";
    EndFrame();

    // Without the cache the static flag has no effect, and the draw takes an ordinary mesh from
    // the pool.
    ConfigOptions::UseRenderMeshCache = false;
    AddSprite(1, Drawable::kMeshCacheStatic | 3);
    ASSERT_TRUE(Assign(1));
    EXPECT_NE(Draw(0)->mMesh, cached);
    EXPECT_FALSE(Draw(0)->mMesh->mCached);
    EndFrame();
}

// A static mesh drawn twice in one frame ends as if each draw had written its w in order: the
// last hit's w, or the build's when the mesh is built that frame (a hit before the build writes
// into the vertices the build replaces, one after it too, since builds follow the assignment).
TEST_F(RenderCommandsMeshesTest, AStaticMeshDrawnTwiceInAFrameTakesItsWritesInOrder)
{
    constexpr uint32_t kStatic = Drawable::kMeshCacheStatic | 3;
    constexpr uint32_t kRebuild = kStatic | Drawable::kMeshCacheRebuild;
    AddSprite(1, kStatic, 1.0f);
    ASSERT_TRUE(Assign(1));
    RenderMesh* mesh = Draw(0)->mMesh;
    EndFrame();

    AddSprite(1, kStatic, 2.0f);
    AddSprite(2, kStatic, 5.0f);
    ASSERT_TRUE(Assign(2));
    EXPECT_EQ(mesh->mVertices[0].mPosition[3], 5.0f);
    EXPECT_EQ(mesh->mVertices[3].mPosition[3], 5.0f);
    // This pointer stays readable after the next build, because the cached arena is not rewound
    // between frames. It shows what a hit wrote into the replaced vertices.
    const RenderMeshVertex* before = mesh->mVertices;
    EndFrame();

    AddSprite(1, kStatic, 6.0f);
    AddSprite(2, kRebuild, 7.0f);
    ASSERT_TRUE(Assign(2));
    EXPECT_EQ(before[3].mPosition[3], 6.0f) << "the hit wrote the vertices the build replaced";
    EXPECT_EQ(mesh->mVertices[3].mPosition[3], 7.0f);
    before = mesh->mVertices;
    EndFrame();

    // The build is listed first but runs last. The hit therefore writes 9 into the old vertices,
    // and the new ones get the 8 of the draw that asked for the build.
    AddSprite(1, kRebuild, 8.0f);
    AddSprite(2, kStatic, 9.0f);
    ASSERT_TRUE(Assign(2));
    EXPECT_EQ(before[3].mPosition[3], 9.0f) << "the hit came before the build";
    EXPECT_EQ(mesh->mVertices[3].mPosition[3], 8.0f);
    EndFrame();

    // A frame that ends early still leaves its hits' w.
    AddSprite(1, kStatic, 4.0f);
    AddSprite(2);
    RenderCommands::SetDrawableCount(3);
    RenderCommands::FinishWrite();
    // Changed after publishing, in the read slot: index 0 is out of bounds, so the assignment
    // fails at the second draw, after the first was handled.
    Draw(1)->mDrawableIndex = 0;
    test::AssertRecorder asserts;
    LogCapture log(kLogError);
    // The argument is the level the pool returns to on failure, so this frame needs no
    // RestoreRenderMeshes.
    EXPECT_FALSE(RenderCommands::AssignRenderMeshes(RenderCommands::GetFreeRenderMeshCount()));
    EXPECT_EQ(mesh->mVertices[3].mPosition[3], 4.0f);
    RenderCommands::DiscardReadSlot();
    RenderCommands::FinishRead(false);
}

TEST_F(RenderCommandsMeshesTest, TheCacheIsResetOnRequestOnceAndWhenItsArenasFillPastThreeQuarters)
{
    AddSprite(1, Drawable::kMeshCacheStatic | 3);
    ASSERT_TRUE(Assign(1));
    RenderMesh* cached = Draw(0)->mMesh;
    EndFrame();
    {
        LogCapture log(kLogInfo);
        RenderCommands::RequestMeshCacheReset();
        EXPECT_TRUE(RenderCommands::ShouldResetMeshCaches(0));
        EXPECT_TRUE(log.Contains("Resetting RenderMesh Caches. ResetRequest: 1, BufferMaxLoad: 0.00"));
        EXPECT_FALSE(RenderCommands::ShouldResetMeshCaches(0)) << "the request is consumed";
    }
    RenderCommands::ResetMeshCaches();
    // The mesh object outlives the reset; it just loses its cached mark and its vertices.
    EXPECT_FALSE(cached->mCached);
    EXPECT_EQ(cached->mVertexCount, 0u);

    RenderMesh filler;
    filler.mCached = true;
    // The filler's cached mark puts its vertices in the cached arena. Two vertices below three
    // quarters are left free, so a load with nothing to add stays under the limit.
    ASSERT_NE(RenderMesh::AllocVertices(filler, RenderMesh::kMaxVerticesAllowed * 3 / 4 - 2), nullptr);
    EXPECT_FALSE(RenderCommands::ShouldResetMeshCaches(0));
    LogCapture log(kLogInfo);
    // The argument counts quads: two of them add 8 vertices, which puts the load 6 vertices above
    // three quarters.
    EXPECT_TRUE(RenderCommands::ShouldResetMeshCaches(2)) << "two more quads pass 75 %";
    EXPECT_TRUE(log.Contains("ResetRequest: 0, BufferMaxLoad: 0.75"));
    // The true rewinds the cached arenas as well, which the filler has nearly filled.
    RenderMesh::ResetArenaCounters(true);
}

// A static mesh first listed in a frame that ends early is still built: it stays marked cached,
// and the next frame reuses it.
TEST_F(RenderCommandsMeshesTest, AFrameThatEndsEarlyBuildsTheStaticMeshesItListed)
{
    AddSprite(1, Drawable::kMeshCacheStatic | 4, 3.0f);
    AddSprite(2);
    RenderCommands::SetDrawableCount(3);
    RenderCommands::FinishWrite();
    Draw(1)->mDrawableIndex = 0;
    {
        test::AssertRecorder asserts;
        LogCapture log(kLogError);
        EXPECT_FALSE(RenderCommands::AssignRenderMeshes(RenderCommands::GetFreeRenderMeshCount()));
    }
    // Fetched before the slot is discarded, since the record belongs to the slot. The cached mesh
    // does not, and may be read afterwards.
    const RenderMesh* mesh = Draw(0)->mMesh;
    RenderCommands::DiscardReadSlot();
    RenderCommands::FinishRead(false);
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->mCached);
    ASSERT_NE(mesh->mVertices, nullptr) << "built, though the frame is not drawn";
    EXPECT_EQ(mesh->mVertices[3].mPosition[3], 3.0f);
}

TEST_F(RenderCommandsMeshesTest, AnEmptyPoolOrABadDrawableEndsTheFrameWithThePoolRestored)
{
    const uint32_t full = RenderCommands::GetFreeRenderMeshCount();
    {
        test::AssertRecorder asserts;
        LogCapture log(kLogError);
        for (uint32_t i = 0; i < full; ++i)
            ASSERT_NE(RenderCommands::TakeRenderMesh(), nullptr);
        EXPECT_EQ(RenderCommands::TakeRenderMesh(), nullptr) << "an empty pool hands out nothing";
        // The check reports the exhausted pool and also puts it back to the level it is given.
        EXPECT_FALSE(RenderCommands::CheckRenderMeshes(full));
        EXPECT_TRUE(log.Contains("Ran out of usable RENDER_MESHES, please add more."));
        EXPECT_EQ(RenderCommands::GetFreeRenderMeshCount(), full);
    }
    {
        // Draw3D takes one record per mesh, each checked.
        RenderCommands::AddDraw3D(1, 0, full + 1, 0, HashGuid(), false, false, false);
        test::AssertRecorder asserts;
        // The draw asks for one mesh more than the pool holds, so the last take fails and the
        // meshes taken before it go back.
        EXPECT_FALSE(Assign(1));
        EXPECT_TRUE(asserts.Saw("Ran out of usable RENDER_MESHES"));
        EXPECT_EQ(RenderCommands::GetFreeRenderMeshCount(), full);
        EndFrame();
    }
    {
        RenderCommands::AddDraw(1);
        test::AssertRecorder asserts;
        RenderCommands::SetDrawableCount(2);
        RenderCommands::FinishWrite();
        RenderCommands::GetReadCommand<RenderCommandDraw>(0)->mDrawableIndex = 0;
        LogCapture log(kLogError);
        // Run assigns the meshes itself, so the bad index stops the frame before anything is
        // replayed.
        RenderCommands::Run();
        EXPECT_TRUE(log.Contains("mDrawableIndex out of bounds: 0"));
        EXPECT_EQ(RenderCommands::GetFreeRenderMeshCount(), full);
        EXPECT_EQ(RenderCommands::GetReadOrderCount(), 0u) << "the slot is emptied all the same";
        RenderCommands::FinishRead(false);
    }
}

TEST_F(RenderCommandsMeshesTest, TheBuildIsSplitByATwentiethOfTheListAtLeastFifty)
{
    // 999 / 20 is 49, which is raised to 50, while 5000 / 20 gives 250. An empty list also gets
    // 50, so the batch size is never zero.
    EXPECT_EQ(RenderCommands::GetMeshBuildBatch(999), 50u);
    EXPECT_EQ(RenderCommands::GetMeshBuildBatch(5000), 250u);
    EXPECT_EQ(RenderCommands::GetMeshBuildBatch(0), 50u);
}

TEST_F(RenderCommandsMeshesTest, AMovieDrawScalesItsDrawableByTheMoviesFactor)
{
    Bink::Movie movie;
    movie.mScale = 0.5f;
    Drawable* drawable = RenderCommands::GetDrawable(1);
    *drawable = Drawable();
    drawable->mTexture = mHandle;
    // The two factors differ to show that x alone counts: 1.5 / 0.5 is 3 for both axes, and the 7
    // is dropped.
    drawable->mScale = Vector2(1.5f, 7.0f);
    RenderCommands::AddDrawMovie(1, &movie);
    ASSERT_TRUE(Assign(1));
    const RenderCommandDrawMovie* cmd = RenderCommands::GetReadCommand<RenderCommandDrawMovie>(0);
    ASSERT_NE(cmd, nullptr);
    // The new scale is written into the frame's own drawable, before the mesh is built from it.
    EXPECT_EQ(RenderCommands::GetReadDrawable(1)->mScale, Vector2(3.0f, 3.0f));
    ASSERT_NE(cmd->mMesh, nullptr);
    EXPECT_EQ(cmd->mMesh->mVertexCount, 4u);
    EndFrame();
}

}  // namespace
}  // namespace vel
