// The log's shared state read on one thread while another opens and closes log files.
#include "Platform/Os/Log.h"
#include "Support/TempDir.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace vel
{
namespace
{
// Each read of the path is a whole path or empty, never a text being reassigned.
TEST(LogConcurrencyTest, FilePathIsReadWhileInitAndShutdownReplaceIt)
{
    test::TempDir dir;
    const std::string shortPath = dir.File("a.log");
    const std::string longPath = dir.File("a-name-long-enough-that-the-path-text-needs-storage-of-its-own.log");
    const uint32_t savedFlags = Log::GetPrefixFlags();
    std::atomic<bool> reading{false};
    std::atomic<bool> done{false};
    std::thread opener([&] {
        while (!reading.load())
            std::this_thread::yield();
        for (int i = 0; i < 200; ++i)
        {
            Log::Init((i % 2 == 0 ? shortPath : longPath).c_str(), savedFlags);
            Log::Shutdown();
        }
        done = true;
    });
    int torn = 0;
    reading = true;
    while (!done.load())
    {
        const std::string path = Log::GetFilePath();
        if (!path.empty() && path != shortPath && path != longPath)
            ++torn;
    }
    opener.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(Log::GetFilePath(), "");
    Log::SetPrefixFlags(savedFlags);
}
}  // namespace
}  // namespace vel
