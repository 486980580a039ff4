// One lock holder per per-user folder.
#include "Linux/Code/SingleInstanceLock.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(SingleInstanceLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    test::TempDir folder;
    SingleInstanceLock first;
    // Both locks live in one process, so the refusal below shows that a lock belongs to its object
    // and not to the process.
    SingleInstanceLock second;
    EXPECT_EQ(first.Acquire(folder.Path()), SingleInstanceResult::Acquired);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(second.Acquire(folder.Path()), SingleInstanceResult::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    // A refused object stays usable: the same one acquires the folder once Release has freed it.
    EXPECT_EQ(second.Acquire(folder.Path()), SingleInstanceResult::Acquired);
}

TEST(SingleInstanceLockTest, OtherFoldersAreIndependent)
{
    test::TempDir one;
    test::TempDir two;
    SingleInstanceLock first;
    SingleInstanceLock second;
    EXPECT_EQ(first.Acquire(one.Path()), SingleInstanceResult::Acquired);
    EXPECT_EQ(second.Acquire(two.Path()), SingleInstanceResult::Acquired);
}

TEST(SingleInstanceLockTest, MissingFolderIsUnavailableNotHeld)
{
    test::TempDir folder;
    SingleInstanceLock lock;
    // The parent "missing" does not exist either. A separate result lets a caller tell a folder it
    // cannot use from another instance that is running.
    EXPECT_EQ(lock.Acquire(folder.File("missing/deeper")), SingleInstanceResult::Unavailable);
    EXPECT_FALSE(lock.IsHeld());
}
}  // namespace
}  // namespace vel
