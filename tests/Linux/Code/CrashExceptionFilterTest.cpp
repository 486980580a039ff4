// A fault reports one line and still ends the process with its signal; the handler's own stack
// is given to the main thread and reports the stack it replaced.
#include "Linux/Code/CrashExceptionFilter.h"

#include <csignal>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(CrashExceptionFilterDeathTest, FaultIsReportedAndEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            size_t previousSize = 0;
            SetCrashStackGuarantee(previousSize);
            InstallCrashExceptionFilter();
            InstallCrashExceptionFilter();
            raise(SIGILL);
        },
        testing::KilledBySignal(SIGILL), "FATAL EXCEPTION: SIGILL");
}

TEST(CrashExceptionFilterTest, StackGuaranteeReportsTheStackItReplaced)
{
    stack_t original = {};
    ASSERT_EQ(sigaltstack(nullptr, &original), 0);

    stack_t none = {};
    none.ss_flags = SS_DISABLE;
    ASSERT_EQ(sigaltstack(&none, nullptr), 0);
    size_t previousSize = 1;
    EXPECT_TRUE(SetCrashStackGuarantee(previousSize));
    EXPECT_EQ(previousSize, 0u);

    stack_t current = {};
    ASSERT_EQ(sigaltstack(nullptr, &current), 0);
    EXPECT_EQ(current.ss_size, kCrashStackSize);
    EXPECT_EQ(current.ss_flags & SS_DISABLE, 0);
    EXPECT_TRUE(SetCrashStackGuarantee(previousSize));
    EXPECT_EQ(previousSize, kCrashStackSize);

    sigaltstack(&original, nullptr);
}
}  // namespace
}  // namespace vel
