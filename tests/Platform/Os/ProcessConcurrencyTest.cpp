// A detached child is collected by a thread of its own.
#include "Platform/Os/Process.h"

#include "Platform/Os/FileSystem.h"
#include "Support/TempDir.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(ProcessConcurrencyTest, SpawnDetachedReturnsAtOnceAndTheChildRuns)
{
    test::TempDir dir;
    const std::string gate = dir.File("gate");
    const std::string marker = dir.File("marker");
    // The child waits (for at most ten seconds) until the gate file exists, then leaves its marker:
    // the spawn has returned while the child was still waiting.
    const char* arguments[] = {
        "-c", "i=0; while [ ! -e \"$1\" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done; touch \"$0\"",
        marker.c_str(), gate.c_str()};
    ASSERT_TRUE(Process::SpawnDetached("sh", arguments, 4));
    EXPECT_FALSE(FileSystem::Exists(marker));
    dir.Write("gate", "");
    EXPECT_TRUE(test::WaitFor([&] { return FileSystem::Exists(marker); }));
}
}  // namespace
}  // namespace vel
