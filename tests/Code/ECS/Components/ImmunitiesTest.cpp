/*
 * Exercises ImmunityList as an ordered array with storage of its own, first through growth,
 * search, erasing and copying, then with failing allocations.
 */
#include "Code/ECS/Components/Immunities.h"

#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(ImmunitiesTest, EntriesAreFoundErasedInOrderAndGrowTheStorage)
{
    ImmunityList list{};
    EXPECT_TRUE(list.IsEmpty());
    const HashGuid keys[] = {HashGuid("A"), HashGuid("B"), HashGuid("C"), HashGuid("D"), HashGuid("E")};
    for (int32_t i = 0; i < 5; ++i)
        list.PushBack({keys[i], static_cast<float>(i)});
    ASSERT_EQ(list.Size(), 5u);
    EXPECT_GE(list.mCapacity, 5u);
    ASSERT_NE(list.Find(keys[3]), nullptr);
    EXPECT_EQ(list.Find(keys[3])->mRemaining, 3.0f);
    EXPECT_EQ(list.Find(HashGuid("Z")), nullptr);

    // Removing B closes the gap and keeps the order: A, C, D, E, so C is now at 1 and E at 3.
    list.Erase(1);
    list.Erase(9);  // past the end: nothing
    ASSERT_EQ(list.Size(), 4u);
    EXPECT_EQ(list[1].mKey, keys[2]);
    EXPECT_EQ(list[3].mKey, keys[4]);

    ImmunityList copy{};
    // The copy must have its own storage, as it is read after the source is freed.
    copy.Assign(list);
    list.Free();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.begin(), nullptr);
    ASSERT_EQ(copy.Size(), 4u);
    EXPECT_EQ(copy[0].mKey, keys[0]);
    copy.Free();
}

TEST(ImmunitiesTest, OutOfMemoryLeavesTheListAsItWas)
{
    ImmunityList list{};
    list.PushBack({HashGuid("A"), 1.0f});
    // Returning true makes allocations fail until the hook is reset.
    Memory::SetFailureHook([](size_t, const char*, int) { return true; });
    LogCapture errors(kLogError);
    for (int32_t i = 0; i < 8; ++i)
        list.PushBack({HashGuid("B"), 2.0f});
    Memory::SetFailureHook(nullptr);
    // Spare capacity still takes entries; a push that needs to grow is dropped and logged.
    EXPECT_EQ(list.Size(), list.mCapacity);
    EXPECT_EQ(list[0].mKey, HashGuid("A"));
    EXPECT_TRUE(errors.Contains("Immunities: out of memory"));
    list.Free();
}

}  // namespace
}  // namespace vel
