// SIGINT and SIGTERM only ask the loop to quit.
#include "Linux/Code/QuitSignals.h"

#include <csignal>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
class QuitSignalsTest : public testing::Test
{
protected:
    void TearDown() override { QuitSignals::Uninstall(); }
};

TEST_F(QuitSignalsTest, TerminationSignalBecomesAQuitRequest)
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

TEST_F(QuitSignalsTest, UninstallingForgetsTheRequest)
{
    QuitSignals::Install();
    ASSERT_EQ(raise(SIGTERM), 0);
    QuitSignals::Uninstall();
    EXPECT_FALSE(QuitSignals::IsQuitRequested());
    EXPECT_EQ(QuitSignals::GetQuitSignal(), 0);
}
}  // namespace
}  // namespace vel
