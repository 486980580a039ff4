// SIGINT and SIGTERM only ask the loop to quit.
#include "Linux/Code/QuitSignals.h"

#include <csignal>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(QuitSignalsTest, TerminationSignalBecomesAQuitRequest)
{
    QuitSignals::Install();
    EXPECT_FALSE(QuitSignals::IsQuitRequested());
    EXPECT_EQ(QuitSignals::GetQuitSignal(), 0);
    ASSERT_EQ(raise(SIGTERM), 0);
    // The process is still here: the signal only set the request.
    EXPECT_TRUE(QuitSignals::IsQuitRequested());
    EXPECT_EQ(QuitSignals::GetQuitSignal(), SIGTERM);
    ASSERT_EQ(raise(SIGINT), 0);
    EXPECT_EQ(QuitSignals::GetQuitSignal(), SIGINT);
}
}  // namespace
}  // namespace vel
