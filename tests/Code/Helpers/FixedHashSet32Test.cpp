/*
 * Exercises a hash set of 32-bit keys that lives in a bucket array supplied by the caller, which
 * lets the tests inspect the buckets directly. Init must accept the array before Insert can add
 * anything, and Insert returns true only for a key it has added. FindSlot gives the bucket of a
 * key, an unused bucket if the search ends there, or kNoSlot when a full set lacks the key. Misuse
 * is reported through asserts, which a recorder captures.
 */
#include "Code/Helpers/FixedHashSet32.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
constexpr const char* kLoadWarning = "FixedHashSet32 performance warning, load factor > 0.7, increase size";
constexpr const char* kFull = "FixedHashSet32 is full, can't add any more elements";

TEST(FixedHashSet32Test, FillsToCapacityWithWarningsPastSeventyPercent)
{
    std::vector<uint32_t> buckets(512);
    FixedHashSet32 set;
    set.Init(buckets.data(), buckets.size());
    test::AssertRecorder recorder;
    for (uint32_t key = 0; key < 512; ++key)
    {
        // The multiples of 7919 are all different, and 12345, which is looked up later, is not
        // among them.
        ASSERT_TRUE(set.Insert(key * 7919u)) << key;
        // Inserts made while the set holds more than 358 keys (7 × 512 / 10) warn.
        EXPECT_EQ(recorder.Count(), key > 358 ? key - 358 : 0u) << key;
    }
    EXPECT_EQ(set.mCount, 512u);
    // Without this, the load warnings from the loop would satisfy the check made after the refused
    // insert.
    recorder.Clear();
    std::vector<uint32_t> before = buckets;
    EXPECT_FALSE(set.Insert(12345u));
    EXPECT_TRUE(recorder.Saw(kFull));
    EXPECT_TRUE(recorder.Saw(kLoadWarning));
    EXPECT_EQ(set.mCount, 512u);
    EXPECT_EQ(buckets, before);
    // A full set that lacks a key answers after one lap instead of probing forever.
    EXPECT_EQ(set.FindSlot(12345u), FixedHashSet32::kNoSlot);
    EXPECT_EQ(buckets[set.FindSlot(7919u)], 7919u);
}

TEST(FixedHashSet32Test, AKeyIsAddedOnce)
{
    // The array is left uninitialised on purpose of the check below: Init has to mark every bucket
    // unused.
    uint32_t buckets[16];
    FixedHashSet32 set;
    set.Init(buckets, 16);
    EXPECT_TRUE(set.Insert(42));
    EXPECT_FALSE(set.Insert(42));
    EXPECT_EQ(set.mCount, 1u);
    EXPECT_EQ(buckets[set.FindSlot(42)], 42u);
    // A missing key also yields a valid index, so a caller has to compare the bucket's content
    // with the key to know whether it was found.
    uint64_t empty = set.FindSlot(43);
    ASSERT_NE(empty, FixedHashSet32::kNoSlot);
    EXPECT_EQ(buckets[empty], FixedHashSet32::kUnused);
}

TEST(FixedHashSet32Test, KeysThatDifferInHighBitsSpread)
{
    uint32_t buckets[64];
    FixedHashSet32 set;
    set.Init(buckets, 64);
    for (uint32_t i = 0; i < 16; ++i)
        ASSERT_TRUE(set.Insert(i << 24));
    std::vector<bool> home(64, false);
    size_t distinct = 0;
    for (uint32_t i = 0; i < 16; ++i)
    {
        uint64_t slot = set.FindSlot(i << 24);
        distinct += home[slot] ? 0 : 1;
        home[slot] = true;
    }
    EXPECT_EQ(distinct, 16u);
}

TEST(FixedHashSet32Test, ABadInitRefusesEveryInsert)
{
    // The zeros make a write visible: 0 can be inserted as a key, so it differs from the unused
    // mark that Init would fill in.
    uint32_t buckets[24] = {};
    struct Case
    {
        uint32_t* mBuckets;
        uint64_t mCount;
        const char* mReport;
    };
    // Each case breaks one condition: 8 is a power of two but below 16, 24 is large enough but no
    // power of two, and the last has a good size but no array.
    const Case cases[] = {
        {buckets, 8, "IsPowerOfTwo( numBuckets ) && numBuckets >= 16"},
        {buckets, 24, "IsPowerOfTwo( numBuckets ) && numBuckets >= 16"},
        {nullptr, 16, "bucketArray"},
    };
    for (const Case& c : cases)
    {
        test::AssertRecorder recorder;
        FixedHashSet32 set;
        set.Init(c.mBuckets, c.mCount);
        EXPECT_TRUE(recorder.Saw(c.mReport)) << c.mCount;
        EXPECT_FALSE(set.Insert(1));
        EXPECT_EQ(set.mCount, 0u);
    }
    for (uint32_t bucket : buckets)
        EXPECT_EQ(bucket, 0u) << "nothing is written to a refused array";
}

TEST(FixedHashSet32Test, TheUnusedMarkIsNoKey)
{
    uint32_t buckets[16];
    FixedHashSet32 set;
    set.Init(buckets, 16);
    test::AssertRecorder recorder;
    // A stored kUnused would look the same as a free bucket, so it has to be refused as a key.
    EXPECT_FALSE(set.Insert(FixedHashSet32::kUnused));
    EXPECT_TRUE(recorder.Saw("Invalid key: key == kUnused"));
    EXPECT_EQ(set.mCount, 0u);
}
}  // namespace
}  // namespace vel
