// The quit request is raised by a signal on one thread and read by the others (file retries, the
// hot-load, the reporters).
#include "Linux/Code/QuitSignals.h"

#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace vel
{
namespace
{

TEST(QuitSignalsConcurrencyTest, ARequestRaisedOnOneThreadIsSeenByAnother)
{
    QuitSignals::Install();
    std::thread reader([] {
        while (!QuitSignals::IsQuitRequested())
            std::this_thread::yield();
        EXPECT_EQ(QuitSignals::GetQuitSignal(), SIGINT);
    });
    std::raise(SIGINT);
    reader.join();
    QuitSignals::Uninstall();
}

}  // namespace
}  // namespace vel
