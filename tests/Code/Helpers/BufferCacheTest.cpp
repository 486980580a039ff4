/*
 * Pins down the buffer cache's rules on one thread: how requests are rounded, when a free buffer
 * is reused, and what Release, Clear and CleanUp do to the entries. Each test has its own cache,
 * drives it with Acquire and Release, and compares the entry list with the counters for entries,
 * bytes and buffers in use, which have to agree even after a refused or failed call.
 */
#include "Code/Helpers/BufferCache.h"

#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(BufferCacheTest, SmallRequestsRoundToOneKibAndReuseFittingBuffers)
{
    BufferCache cache;
    void* a = cache.Acquire(1000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.GetEntries()[0].mSize, 1024);
    cache.Release(a);
    EXPECT_EQ(cache.Acquire(1024), a);
    void* b = cache.Acquire(3000);
    EXPECT_NE(b, a);
    EXPECT_EQ(cache.GetEntries()[1].mSize, 3072);
    EXPECT_EQ(cache.GetEntryCount(), 2);
    EXPECT_EQ(cache.GetTotalBytes(), 1024 + 3072);
    EXPECT_EQ(cache.GetInUseCount(), 2);
}

TEST(BufferCacheTest, FreeBufferIsReusedOnlyBelowAboutTwiceTheRoundedRequest)
{
    BufferCache cache;
    // Preallocated buffers start out free, so this one is a candidate for both requests below.
    ASSERT_EQ(cache.Preallocate(4096, 1), 1);
    EXPECT_EQ(cache.GetInUseCount(), 0);
    void* big = cache.GetEntries()[0].mBuffer;

    void* small = cache.Acquire(1000);  // 4096 / 2 is not below 1024
    EXPECT_NE(small, big);
    // Half of 4096 is 2048, which is below the rounded 3072, so the free buffer qualifies.
    EXPECT_EQ(cache.Acquire(2049), big);  // rounded 3072
    EXPECT_EQ(cache.GetEntryCount(), 2);
}

TEST(BufferCacheTest, LargeRequestsRoundTo128KibGranules)
{
    BufferCache cache;
    // Nothing is released here, so each request adds an entry. One byte over 131072 costs a whole
    // further granule, 262144, while 131071 rounds up to 131072.
    cache.Acquire(131072);
    cache.Acquire(131073);
    cache.Acquire(131071);
    auto entries = cache.GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].mSize, 131072);
    EXPECT_EQ(entries[1].mSize, 262144);
    EXPECT_EQ(entries[2].mSize, 131072);
}

TEST(BufferCacheTest, OversizedRequestIsReportedAndServed)
{
    BufferCache cache;
    test::AssertRecorder recorder;
    // The limit is exclusive: a request of exactly kMaxBytes is already reported, yet still gets
    // its buffer.
    void* buffer = cache.Acquire(BufferCache::kMaxBytes);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "size < maxBytes");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(cache.GetEntries()[0].mSize, BufferCache::kMaxBytes);  // already a multiple of 128 KiB
}

TEST(BufferCacheTest, NewBuffersAreZeroFilledAndReusedOnesKeepTheirContents)
{
    BufferCache cache;
    auto* buffer = static_cast<uint8_t*>(cache.Acquire(2048));
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ(buffer[i], 0);
    memset(buffer, 0x5A, 2048);
    cache.Release(buffer);
    // 2000 rounds up to 2048 and so fits the released buffer. Callers cannot count on zeroes after
    // a reuse: the old 0x5A is still in the last byte requested.
    auto* again = static_cast<uint8_t*>(cache.Acquire(2000));
    ASSERT_EQ(again, buffer);
    EXPECT_EQ(again[1999], 0x5A);
}

TEST(BufferCacheTest, ClearKeepsInUseEntriesInOrder)
{
    BufferCache cache;
    void* a = cache.Acquire(1024);
    void* b = cache.Acquire(2048);
    void* c = cache.Acquire(4096);
    void* d = cache.Acquire(8192);
    cache.Release(b);
    cache.Release(d);
    // Frees b and d, the released ones. The entries of a and c close up in their old order and
    // keep their buffers, so pointers held by callers stay valid.
    cache.Clear();
    auto entries = cache.GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].mBuffer, a);
    EXPECT_EQ(entries[1].mBuffer, c);
    EXPECT_EQ(cache.GetEntryCount(), 2);
    EXPECT_EQ(cache.GetTotalBytes(), 1024 + 4096);
    EXPECT_EQ(cache.GetInUseCount(), 2);
    cache.Release(a);
    cache.Release(c);
}

TEST(BufferCacheTest, BadReleasesAreReportedAndChangeNothing)
{
    BufferCache cache;
    void* buffer = cache.Acquire(1024);
    int foreign = 0;
    test::AssertRecorder recorder;
    // A pointer the cache never handed out matches no entry; the buffer in use must stay counted.
    cache.Release(&foreign);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "foundEntry");
    EXPECT_EQ(cache.GetInUseCount(), 1);

    cache.Release(buffer);
    // The second release finds the entry but already free. The count stays at 0 and does not drop
    // to -1.
    cache.Release(buffer);
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Records()[1].mExpression, "e.mInUse");
    EXPECT_EQ(cache.GetInUseCount(), 0);
    EXPECT_FALSE(cache.GetEntries()[0].mInUse);
}

TEST(BufferCacheTest, FailedAllocationFilesNothing)
{
    BufferCache cache;
    ASSERT_NE(cache.Acquire(1024), nullptr);
    LogCapture capture(kLogError);
    // Makes every allocation through Memory fail until the hook is removed, which happens before
    // the checks.
    Memory::SetFailureHook([](size_t, const char*, int) { return true; });
    void* failed = cache.Acquire(50000);
    // Each of the three buffers is tried although the first fails, hence three messages for 2048
    // bytes. The 50176 in the other message is 50000 rounded up to 49 KiB.
    int preallocated = cache.Preallocate(2048, 3);
    Memory::SetFailureHook(nullptr);

    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(preallocated, 0);
    EXPECT_EQ(capture.Count("BufferCache: could not allocate a buffer of 50176 bytes"), 1u);
    EXPECT_EQ(capture.Count("BufferCache: could not allocate a buffer of 2048 bytes"), 3u);
    EXPECT_EQ(cache.GetEntryCount(), 1);
    EXPECT_EQ(cache.GetEntries().size(), 1u);
    EXPECT_EQ(cache.GetTotalBytes(), 1024);
    EXPECT_EQ(cache.GetInUseCount(), 1);
    EXPECT_NE(cache.Acquire(50000), nullptr);  // the cache works on once memory comes back
}

TEST(BufferCacheTest, NegativeRequestIsRefused)
{
    BufferCache cache;
    LogCapture capture(kLogError);
    // A negative size is turned down with a log line and a null result, and no entry is made.
    EXPECT_EQ(cache.Acquire(-5), nullptr);
    EXPECT_TRUE(capture.Contains("BufferCache: refused a request of -5 bytes"));
    EXPECT_EQ(cache.GetEntryCount(), 0);
    EXPECT_EQ(cache.GetInUseCount(), 0);
}

TEST(BufferCacheTest, CleanUpFreesEveryEntryInUseOrNot)
{
    BufferCache cache;
    cache.Acquire(1024);
    cache.Preallocate(4096, 2);
    // Unlike Clear, this also frees the 1024-byte buffer that is still in use, so pointers from
    // Acquire are dead afterwards.
    cache.CleanUp();
    EXPECT_EQ(cache.GetEntryCount(), 0);
    EXPECT_EQ(cache.GetTotalBytes(), 0);
    EXPECT_EQ(cache.GetInUseCount(), 0);
    EXPECT_TRUE(cache.GetEntries().empty());
}
}  // namespace
}  // namespace vel
