// A detached child is collected by a thread of its own.
#include "Platform/Os/Process.h"

#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Thread.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(ProcessConcurrencyTest, SpawnDetachedReturnsAtOnceAndTheChildRuns)
{
    test::TempDir dir;
    std::string marker = dir.File("marker");
    const char* arguments[] = {"-c", "sleep 0.2; touch \"$0\"", marker.c_str()};
    ASSERT_TRUE(Process::SpawnDetached("sh", arguments, 3));
    EXPECT_FALSE(FileSystem::Exists(marker));
    for (int i = 0; i < 500 && !FileSystem::Exists(marker); ++i)
        Thread::Sleep(10);
    EXPECT_TRUE(FileSystem::Exists(marker));
}
}  // namespace
}  // namespace vel
