// The watcher made through the file layer calls back on its own thread.
#include "Code/Platform/PlatformFile.h"

#include "Platform/Os/LogCapture.h"
#include "Support/TempDir.h"
#include "Support/WaitFor.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
TEST(PlatformFileConcurrencyTest, CreateFileWatcherLogsAndWatches)
{
    test::TempDir dir;
    LogCapture capture;
    // Atomic because the callback adds to it on the watcher's thread while this thread polls it.
    std::atomic<int> scripts{0};
    FileWatcher* watcher = PlatformFile::CreateFileWatcher(
        dir.Path().c_str(), kFileWatcherModified | kFileWatcherCreated, [&](const char* path, uint32_t event) {
            // The event has to equal the modified flag, so the creation of Main.lua is not counted
            // and one write gives one.
            if (PlatformFile::IsFileExtension(path, "lua") && event == kFileWatcherModified)
                ++scripts;
        });
    ASSERT_NE(watcher, nullptr);
    EXPECT_TRUE(capture.Contains("Creating file watcher for path " + dir.Path()));
    dir.Write("Main.lua", "x = 1");
    EXPECT_TRUE(test::WaitFor([&] { return scripts.load() > 0; }));
    // The callback holds a reference to scripts, so the watcher is freed before that goes out of
    // scope and before the final count is read.
    FileSystem::FreeFileWatcher(watcher);
    EXPECT_EQ(scripts.load(), 1);
}
}  // namespace
}  // namespace vel
