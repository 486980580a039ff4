#include "Code/Helpers/ReadWriteLock.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(ReadWriteLockTest, StateWordCountsReadersAndMarksTheWriter)
{
    ReadWriteLock lock;
    lock.Init();
    EXPECT_EQ(lock.GetState(), 0u);

    lock.LockRead();
    lock.LockRead();
    lock.LockRead();
    EXPECT_EQ(lock.GetState(), 3u);
    lock.UnlockRead();
    lock.UnlockRead();
    lock.UnlockRead();
    EXPECT_EQ(lock.GetState(), 0u);

    lock.LockWrite();
    EXPECT_EQ(lock.GetState(), ReadWriteLock::kActiveWriter);
    lock.UnlockWrite();
    EXPECT_EQ(lock.GetState(), 0u);

    // Read locks are not tied to threads, and a writer that left lets readers in on the fast path.
    {
        ReadLockScope read(lock);
        EXPECT_EQ(lock.GetState(), 1u);
    }
    {
        WriteLockScope write(lock);
        EXPECT_EQ(lock.GetState(), ReadWriteLock::kActiveWriter);
    }
    EXPECT_EQ(lock.GetState(), 0u);
    lock.Destroy();
}
}  // namespace
}  // namespace vel
