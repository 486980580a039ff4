/*
 * Checks how texture sets are cached by width and height and kept within a byte budget. The tests
 * act as the movies do: Acquire a size, Insert a new set on a miss, and later Release it,
 * identified by its first two textures. A size joins the eviction queue when its last set in use
 * is released, and an Insert that lacks room evicts from that queue. GetBytesInUse covers cached
 * sets that are free as well as those handed out.
 */
#include "Code/Helpers/BinkTextureCache.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace vel
{
namespace
{
// Sets of textures that belong to no renderer pool, so the cache's disposals pass them by; what the
// cache keeps is read from its counts.
class BinkTextureCacheTest : public testing::Test
{
protected:
    BinkTextureSet MakeSet(uint32_t size)
    {
        BinkTextureSet set;
        for (auto& plane : set.textures)
        {
            // The set stores the address of each new element. A deque keeps those addresses valid
            // as it grows at the end, where a vector would move its elements.
            for (Texture2D*& texture : plane)
                texture = &mTextures.emplace_back();
        }
        set.inUse = true;
        set.size = size;
        return set;
    }
    // Acquires a set of the size (a miss) and inserts a new one.
    BinkTextureSet AddInUse(uint32_t width, uint32_t height, uint32_t size)
    {
        // The miss counts as a request, so each call of this helper lowers the hit percentage.
        EXPECT_FALSE(mCache.Acquire(width, height).inUse);
        const BinkTextureSet set = MakeSet(size);
        EXPECT_TRUE(mCache.Insert(set, width, height));
        return set;
    }
    bool Release(uint32_t width, uint32_t height, const BinkTextureSet& set)
    {
        return mCache.Release(width, height, set.textures[0][0], set.textures[0][1]);
    }

    // Declared before the cache and so destroyed after it: the textures outlive the cache that
    // points to them.
    std::deque<Texture2D> mTextures;
    BinkTextureCache mCache;
};

constexpr uint32_t kSmall = 1000;
constexpr uint32_t kHalfBudget = BinkTextureCache::kBudgetBytes / 2;

TEST_F(BinkTextureCacheTest, AFreedSetServesTheNextRequestOfItsSize)
{
    EXPECT_EQ(mCache.GetHitPercent(), 0.0f) << "no requests yet";
    const BinkTextureSet first = AddInUse(64, 32, kSmall);
    AddInUse(64, 32, kSmall);
    EXPECT_EQ(mCache.GetSetCount(64, 32), 2u) << "two movies of a size at once have a set each";
    EXPECT_EQ(mCache.GetBytesInUse(), 2 * kSmall);
    EXPECT_TRUE(Release(64, 32, first));
    const BinkTextureSet reused = mCache.Acquire(64, 32);
    EXPECT_TRUE(reused.inUse);
    EXPECT_EQ(reused.textures[0][0], first.textures[0][0]);
    EXPECT_FALSE(mCache.Acquire(32, 64).inUse) << "another size misses";
    EXPECT_EQ(mCache.GetHits(), 1u);
    // Four requests so far: two misses in AddInUse, the hit on 64x32 and the miss on 32x64, so 1 /
    // 4 = 25%.
    EXPECT_NEAR(mCache.GetHitPercent(), 25.0f, 0.01f);
    mCache.ResetStats();
    EXPECT_EQ(mCache.GetHitPercent(), 0.0f);
    // The key keeps the low 16 bits of each side, width on top: 0x12345 becomes 0x2345 and 0x10002
    // becomes 0x0002.
    EXPECT_EQ(BinkTextureCache::MakeKey(0x12345, 0x10002), 0x23450002u);
}

TEST_F(BinkTextureCacheTest, ReleasingTheLastSetOfASizeQueuesItOnce)
{
    const BinkTextureSet first = AddInUse(64, 32, kSmall);
    const BinkTextureSet second = AddInUse(64, 32, kSmall);
    EXPECT_TRUE(Release(64, 32, first));
    EXPECT_TRUE(mCache.GetEvictionQueue().empty()) << "a set of the size is still in use";
    EXPECT_TRUE(Release(64, 32, second));
    EXPECT_FALSE(Release(64, 32, second)) << "a set already free is not released twice";
    EXPECT_EQ(mCache.GetEvictionQueue(), std::vector<uint32_t>{BinkTextureCache::MakeKey(64, 32)});
    EXPECT_EQ(mCache.GetSetsInUse(64, 32), 0u);
}

TEST_F(BinkTextureCacheTest, EvictionFreesTheSizeFreedFirstAndSkipsSizesInUseAgain)
{
    const BinkTextureSet older = AddInUse(10, 10, kHalfBudget / 2);
    const BinkTextureSet newer = AddInUse(20, 20, kHalfBudget / 2);
    const BinkTextureSet again = AddInUse(30, 30, kHalfBudget / 2);
    EXPECT_TRUE(Release(30, 30, again));
    EXPECT_TRUE(Release(10, 10, older));
    EXPECT_TRUE(Release(20, 20, newer));
    EXPECT_TRUE(mCache.Acquire(30, 30).inUse) << "size 30 is in use again while still queued";
    // Size 30 was released first and sits at the back, so newly freed sizes enter at the front and
    // eviction works from the back.
    ASSERT_EQ(mCache.GetEvictionQueue().back(), BinkTextureCache::MakeKey(30, 30));

    // Three sets of 8388608 bytes are cached and 16777215 more are asked for, 41943039 against a
    // budget of 33554432. Size 30 frees nothing because it is in use; evicting size 10 brings the
    // total to 33554431, one byte under the budget, so size 20 may stay.
    AddInUse(40, 40, kHalfBudget - 1);
    EXPECT_EQ(mCache.GetSetCount(30, 30), 1u) << "a size in use again is only dropped from the queue";
    EXPECT_EQ(mCache.GetSetCount(10, 10), 0u) << "the size freed first went";
    EXPECT_EQ(mCache.GetSetCount(20, 20), 1u) << "one eviction made room";
    EXPECT_EQ(mCache.GetEvictionQueue(), std::vector<uint32_t>{BinkTextureCache::MakeKey(20, 20)});
    EXPECT_EQ(mCache.GetBytesInUse(), kHalfBudget / 2 * 2 + kHalfBudget - 1);
}

TEST_F(BinkTextureCacheTest, ASetBeyondTheBudgetIsRefusedAndStaysItsMoviesOwn)
{
    const BinkTextureSet cached = AddInUse(64, 32, kSmall);
    const BinkTextureSet free = AddInUse(8, 8, kSmall);
    EXPECT_TRUE(Release(8, 8, free));
    LogCapture log;
    test::AssertRecorder reports;
    // As large as the whole budget, so it cannot fit beside the 1000 bytes still in use. It is
    // offered under the same size as the cached set, which shows that Release goes by the textures
    // and not by the size alone.
    const BinkTextureSet huge = MakeSet(BinkTextureCache::kBudgetBytes);
    EXPECT_FALSE(mCache.Insert(huge, 64, 32));
    const std::string message = "Bink Texture Cache size of 33554432 ran out. Currently in use: 1000 bytes, "
                                "requested 33554432 bytes";
    EXPECT_TRUE(log.Contains(message));
    EXPECT_TRUE(reports.Saw(message));
    EXPECT_EQ(mCache.GetSetCount(8, 8), 0u) << "every free set went first";
    EXPECT_EQ(mCache.GetSetCount(64, 32), 1u);
    EXPECT_FALSE(Release(64, 32, huge)) << "its movie removes its textures itself";
    EXPECT_EQ(mCache.GetSetsInUse(64, 32), 1u) << "the cached set of the size stays in use";
    EXPECT_TRUE(Release(64, 32, cached));
}

TEST_F(BinkTextureCacheTest, ResetDestroysOnlySizesWithoutSetsInUse)
{
    const BinkTextureSet busy = AddInUse(64, 32, kSmall);
    const BinkTextureSet busyFreed = AddInUse(64, 32, kSmall);
    const BinkTextureSet idle = AddInUse(16, 16, kSmall);
    EXPECT_TRUE(Release(64, 32, busyFreed));
    EXPECT_TRUE(Release(16, 16, idle));
    // The size 64x32 has one set in use and one free, and Reset decides per size, so both survive
    // and 2 * 1000 bytes remain.
    mCache.Reset();
    EXPECT_EQ(mCache.GetSetCount(16, 16), 0u);
    EXPECT_EQ(mCache.GetSetCount(64, 32), 2u) << "a size with a set in use keeps even its free sets";
    EXPECT_EQ(mCache.GetBytesInUse(), 2 * kSmall);
    EXPECT_TRUE(mCache.GetEvictionQueue().empty());
    EXPECT_TRUE(Release(64, 32, busy));
    mCache.CleanUp();
    EXPECT_EQ(mCache.GetSetCount(64, 32), 0u);
}

TEST_F(BinkTextureCacheTest, FastForwardMultipliesTheBudgetByItsWholeSpeed)
{
    const bool savedFastForward = ConfigOptions::FastForward;
    const float savedSpeed = ConfigOptions::FastForwardSpeed;
    EXPECT_EQ(BinkTextureCache::GetBudget(), BinkTextureCache::kBudgetBytes);
    ConfigOptions::FastForward = true;
    ConfigOptions::FastForwardSpeed = 3.7f;
    // The speed is cut to a whole number, 3.7 to 3. A speed of 0.5 would be cut to 0, so the
    // factor is held at 1 or more.
    EXPECT_EQ(BinkTextureCache::GetBudget(), 3 * BinkTextureCache::kBudgetBytes);
    ConfigOptions::FastForwardSpeed = 0.5f;
    EXPECT_EQ(BinkTextureCache::GetBudget(), BinkTextureCache::kBudgetBytes) << "a slow speed never empties the budget";
    ConfigOptions::FastForward = savedFastForward;
    ConfigOptions::FastForwardSpeed = savedSpeed;
}

}  // namespace
}  // namespace vel
