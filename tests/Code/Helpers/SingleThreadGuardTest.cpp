#include "Code/Helpers/SingleThreadGuard.h"

#include "Platform/Os/Thread.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(SingleThreadGuardTest, HoldsTheThreadIdForItsScopeAndAllowsNesting)
{
    ThreadOwnerWord owner{0};
    {
        VEL_SINGLE_THREAD_GUARD(owner);
        EXPECT_EQ(owner.load(), Thread::GetCurrentThreadId());
        {
            VEL_SINGLE_THREAD_GUARD(owner);
            EXPECT_EQ(owner.load(), Thread::GetCurrentThreadId());
        }
        // The inner guard did not take the word, so it leaves it to the outer one.
        EXPECT_EQ(owner.load(), Thread::GetCurrentThreadId());
    }
    EXPECT_EQ(owner.load(), 0u);
}
}  // namespace
}  // namespace vel
