// A fault reports one line and still ends the process with its signal.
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
            InstallCrashExceptionFilter();
            InstallCrashExceptionFilter();
            raise(SIGILL);
        },
        testing::KilledBySignal(SIGILL), "FATAL EXCEPTION: SIGILL");
}
}  // namespace
}  // namespace vel
