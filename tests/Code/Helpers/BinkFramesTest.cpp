/*
 * Checks how a movie's decoded planes reach the renderer: the plane memory, the textures laid over
 * it, and the cache that passes a texture set from a disposed movie to the next one of the same
 * size. The tests open the fixture's small movies, play frames through them and compare the set
 * decoded last with the procedural picture. Leak checks take the texture count before the first
 * movie opens and expect it again once the movies are deleted and the caches reset.
 */
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/BinkModule.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SurfaceFormat.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include "BinkPipelineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vel
{
namespace
{
class BinkFramesTest : public test::BinkPipelineFixture
{
protected:
    // SetUp and TearDown both ask this, so the answer must stay the same during a test: a started
    // renderer has to be stopped again.
    bool WantsRenderer() const override { return true; }

    // The cast is unchecked, so the handle must hold a MovieTexture; a plane the movie lacks is
    // tested through IsValid instead.
    static MovieTexture* PlaneTexture(const Bink::Movie& movie, Bink::PlaneIDs plane)
    {
        return static_cast<MovieTexture*>(movie.mHandles[static_cast<uint32_t>(plane)].GetTexture());
    }
    // Counts the whole 2D pool, not one movie's textures, so callers compare it with a value taken
    // earlier.
    static int32_t TextureCount() { return TextureHandleManager::GetUsedCount(TexturePool::Texture2D); }
};

// A 16 x 8 movie: S = 8 x 4.
constexpr uint32_t kClipSetBytes = 4 * 16 * 8 + 4 * 32;

TEST_F(BinkFramesTest, EachPlaneHasAlignedMemoryAndATextureOnItForBothSets)
{
    struct Case
    {
        Bink::PlaneIDs mPlane;
        uint32_t mWidth;
        uint32_t mHeight;
        // An 8 wide chroma plane keeps a pitch of 8: only the start of the buffer is held to 16
        // bytes, not each row.
        uint32_t mPitch;
    };
    const Case cases[] = {
        {Bink::PlaneIDs::Y, 16, 8, 16},     {Bink::PlaneIDs::Cr, 8, 4, 8},     {Bink::PlaneIDs::Cb, 8, 4, 8},
        {Bink::PlaneIDs::A, 16, 8, 16},     {Bink::PlaneIDs::MaskY, 16, 8, 16}, {Bink::PlaneIDs::MaskCr, 8, 4, 8},
        {Bink::PlaneIDs::MaskCb, 8, 4, 8}, {Bink::PlaneIDs::MaskA, 16, 8, 16},
    };
    Bink::Movie* movie = Open("Clip", true);
    for (const Case& plane : cases)
    {
        const uint32_t id = static_cast<uint32_t>(plane.mPlane);
        // Ids below 4 belong to the movie's own buffers and the others to the mask's, where id % 4
        // is the plane within a set: id 6 is plane 2 of the mask.
        const BinkFrameBuffers& buffers = id < 4 ? *movie->mFrameBuffers : *movie->mMaskFrameBuffers;
        const MovieTexture* texture = PlaneTexture(*movie, plane.mPlane);
        ASSERT_NE(texture, nullptr) << id;
        EXPECT_EQ(texture->mCurrent, texture->mTexture0);
        for (uint32_t set = 0; set < 2; ++set)
        {
            const BinkPlane& description = buffers.mSets[set].mPlanes[id % 4];
            const Texture2D* own = set == 0 ? texture->mTexture0 : texture->mTexture1;
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(description.mPitch, plane.mPitch) << id;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(description.mBuffer) % 16, 0u) << id;
            // mPlaneBuffers keeps the address as allocated and mBuffer the first multiple of 16
            // from there, so the two lie 0 to 15 bytes apart.
            EXPECT_GE(description.mBuffer, static_cast<uint8_t*>(movie->mPlaneBuffers[set][id]));
            EXPECT_LT(description.mBuffer, static_cast<uint8_t*>(movie->mPlaneBuffers[set][id]) + 16);
            EXPECT_EQ(own->mCpuBuffer, reinterpret_cast<uint64_t>(description.mBuffer));
            EXPECT_EQ(own->mWidth, plane.mWidth);
            EXPECT_EQ(own->mHeight, plane.mHeight);
            EXPECT_EQ(own->mSize, plane.mPitch * plane.mHeight);
            EXPECT_EQ(own->mName, "Clip") << "mask planes carry the movie's name too";
            EXPECT_NE(own->pTexture, nullptr) << "made at once, not at the next frame";
        }
    }
    // One cached set covers both decode buffers: 2 x (128 + 32 + 32 + 128) = 640 bytes, so movie
    // and mask hold 1280.
    EXPECT_EQ(Bink::GetTextureCacheBytes(), 2 * kClipSetBytes) << "the movie's set and its mask's";
    VEL_DELETE(movie);
}

TEST_F(BinkFramesTest, AMovieWithoutAlphaHasNoAlphaPlaneAndShowsTheSetDecodedLast)
{
    Bink::Movie* movie = Open("Flat", false);
    EXPECT_FALSE(movie->mHandles[static_cast<uint32_t>(Bink::PlaneIDs::A)].IsValid());
    EXPECT_EQ(movie->mPlaneBuffers[0][3], nullptr);
    EXPECT_EQ(movie->mPlaneBuffers[1][3], nullptr);
    for (const int32_t frame : {1, 2, 3})
    {
        ASSERT_TRUE(Play(*movie, frame));
        const uint32_t current = movie->mFrameBuffers->mCurrentSet.load();
        for (const Bink::PlaneIDs plane : {Bink::PlaneIDs::Y, Bink::PlaneIDs::Cr, Bink::PlaneIDs::Cb})
        {
            const MovieTexture* texture = PlaneTexture(*movie, plane);
            // The texture shown must follow the decoder's set index; one left on the other set
            // would show a different frame.
            EXPECT_EQ(texture->mCurrent, current == 0 ? texture->mTexture0 : texture->mTexture1);
            EXPECT_EQ(texture->pTexture, texture->mCurrent->pTexture);
        }
        EXPECT_EQ(PlaneMismatch(*movie->mFrameBuffers, kBinkPlaneY, uint32_t(frame), 0), "");
    }
    VEL_DELETE(movie);
}

TEST_F(BinkFramesTest, TheThirdMovieOfASizeReusesTheSetOfADisposedOne)
{
    // Clears the counters so that the hit rate below covers just the three opens of this test.
    Bink::ResetTextureCacheStats();
    const int32_t before = TextureCount();
    Bink::Movie* first = Open("Clip", false);
    Bink::Movie* second = Open("Clip", false);
    EXPECT_EQ(TextureCount(), before + 16) << "each has a set of its own";
    EXPECT_EQ(Bink::GetTextureCacheBytes(), 2 * kClipSetBytes);
    // Kept only to compare addresses, as its movie is deleted before the comparison.
    const Texture2D* firstLuma = PlaneTexture(*first, Bink::PlaneIDs::Y)->mTexture0;
    VEL_DELETE(first);
    EXPECT_EQ(TextureCount(), before + 16) << "the cache keeps the freed set";
    Bink::Movie* third = Open("Clip", false);
    EXPECT_EQ(TextureCount(), before + 16) << "no texture made";
    EXPECT_EQ(PlaneTexture(*third, Bink::PlaneIDs::Y)->mTexture0, firstLuma);
    // The first two opens find no free set and miss, the third hits: 1 of 3.
    EXPECT_NEAR(Bink::GetTextureCacheHitPercent(), 100.0f / 3.0f, 0.01f);
    EXPECT_TRUE(Play(*third, 4));
    EXPECT_EQ(PlaneMismatch(*third->mFrameBuffers, kBinkPlaneA, 4, 0), "");
    VEL_DELETE(second);
    VEL_DELETE(third);
    Bink::ResetCaches(true);
    EXPECT_EQ(TextureCount(), before) << "a reset destroys the free sets";
    EXPECT_EQ(Bink::GetTextureCacheBytes(), 0u);
}

TEST_F(BinkFramesTest, AMaskMovieGivesBothItsSetsBackAtDispose)
{
    const int32_t before = TextureCount();
    Bink::Movie* movie = Open("Clip", true);
    EXPECT_EQ(TextureCount(), before + 16);
    VEL_DELETE(movie);
    Bink::Movie* again = Open("Clip", true);
    EXPECT_EQ(TextureCount(), before + 16) << "both sets came from the cache";
    VEL_DELETE(again);
    Bink::ResetCaches(true);
    EXPECT_EQ(TextureCount(), before);
}

TEST_F(BinkFramesTest, PlanesAMovieMakesBesideACachedSetGoWithIt)
{
    const int32_t before = TextureCount();
    VEL_DELETE(Open("Flat", false));
    // Three planes in two sets make 6 textures.
    EXPECT_EQ(TextureCount(), before + 6) << "a set without alpha textures is cached";
    Bink::Movie* withAlpha = Open("Clip", false);
    EXPECT_EQ(TextureCount(), before + 8) << "the cached set lacks the alpha plane";
    // A set that matches only in part still counts as a hit, so one hit in two opens gives 50
    // percent.
    EXPECT_NEAR(Bink::GetTextureCacheHitPercent(), 50.0f, 0.01f);
    VEL_DELETE(withAlpha);
    EXPECT_EQ(TextureCount(), before + 6) << "the alpha textures were the movie's own";
    Bink::ResetCaches(true);
    EXPECT_EQ(TextureCount(), before);
}

TEST_F(BinkFramesTest, AMovieNotLoadedOrDisposedShowsNothing)
{
    // Built from a name alone, with no movie file given, so it still counts as loading when its
    // textures are updated.
    Bink::Movie* placeholder = VEL_NEW(Bink::Movie, HashGuid("Nothing"));
    Bink::Movie* disposed = Open("Clip", false);
    // Disposed by hand but deleted only at the end, so the update below runs on a live object.
    disposed->Dispose();
    {
        LogCapture log;
        test::AssertRecorder reports;
        placeholder->UpdateTexturesFromBink();
        EXPECT_TRUE(log.Contains("Bink Nothing texure being rendered is not loaded, imminent corrption."));
        EXPECT_TRUE(reports.Saw("!mIsLoading"));
        disposed->UpdateTexturesFromBink();
        EXPECT_TRUE(reports.Saw("!mDisposed"));
    }
    VEL_DELETE(placeholder);
    VEL_DELETE(disposed);
}

TEST_F(BinkFramesTest, ASetBeyondTheBudgetStaysItsMoviesOwnAndGoesAtDispose)
{
    // Another size holds nearly the whole budget.
    Texture2D placeholder;
    BinkTextureSet filler;
    filler.textures[0][0] = &placeholder;
    filler.inUse = true;
    // Leaves 320 bytes of the budget, while the 32 x 8 movie needs 2 x (256 + 64 + 64 + 256) =
    // 1280.
    filler.size = BinkTextureCache::kBudgetBytes - kClipSetBytes / 2;
    BinkTextureCache& cache = Bink::GetModuleState().mTextureCache;
    ASSERT_TRUE(cache.Insert(filler, 2, 2));
    const int32_t before = TextureCount();
    Bink::Movie* movie = nullptr;
    {
        LogCapture log;
        test::AssertRecorder reports;
        movie = Open("Wide", false);
        EXPECT_TRUE(log.Contains("Bink Texture Cache size of 33554432 ran out"));
        EXPECT_EQ(reports.Count(), 1u);
    }
    EXPECT_EQ(TextureCount(), before + 8);
    EXPECT_TRUE(Play(*movie, 2));
    EXPECT_EQ(PlaneMismatch(*movie->mFrameBuffers, kBinkPlaneY, 2, 0), "") << "the movie still plays";
    VEL_DELETE(movie);
    EXPECT_EQ(TextureCount(), before) << "its movie removed the textures";
    // The filler was inserted as in use, so it is given back under the same key and first texture
    // before the reset, which destroys free sets.
    EXPECT_TRUE(cache.Release(2, 2, &placeholder, nullptr));
    Bink::ResetCaches(true);
    EXPECT_EQ(cache.GetSetCount(2, 2), 0u);
}

TEST_F(BinkFramesTest, TheFiguresReportThePlaneMemory)
{
    Bink::Movie* movie = Open("Clip", false);
    int32_t bytes = 0;
    int32_t inUse = 0;
    int32_t count = 0;
    Bink::GetBufferCacheStats(bytes, inUse, count);
    EXPECT_EQ(inUse, 8) << "four planes in two sets";
    EXPECT_EQ(count, 8);
    EXPECT_GT(bytes, 0);
    EXPECT_EQ(Bink::GetTextureCacheBudget(), 0x2000000u);
    VEL_DELETE(movie);
    Bink::GetBufferCacheStats(bytes, inUse, count);
    EXPECT_EQ(inUse, 0);
    Bink::ResetCaches(true);
    Bink::GetBufferCacheStats(bytes, inUse, count);
    EXPECT_EQ(count, 0) << "a reset frees the plane memory not in use";
}

}  // namespace
}  // namespace vel
