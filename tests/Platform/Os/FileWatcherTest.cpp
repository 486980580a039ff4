#include "Platform/Os/FileWatcher.h"

#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(FileWatcherTest, MissingFolderGivesNoWatcher)
{
    test::TempDir dir;
    dir.Write("file.txt", "x");
    LogCapture capture;
    LogCapture errors(kLogError);
    auto callback = [](const char*, uint32_t) {};
    EXPECT_EQ(FileSystem::CreateFileWatcher(dir.File("absent").c_str(), kFileWatcherCreated, callback), nullptr);
    EXPECT_EQ(FileSystem::CreateFileWatcher(dir.File("file.txt").c_str(), kFileWatcherCreated, callback), nullptr);
    EXPECT_EQ(FileSystem::CreateFileWatcher(dir.Path().c_str(), kFileWatcherCreated, nullptr), nullptr);
    EXPECT_EQ(capture.Count("Unable to create file watcher for path"), 3u);
    EXPECT_TRUE(capture.Contains("Unable to create file watcher for path " + dir.File("absent") + ": "));
    // A folder that is not there is no fault (a content copy without its source assets); a watch
    // without a callback is.
    EXPECT_EQ(errors.Count("Unable to create file watcher for path"), 1u);
    EXPECT_TRUE(errors.Contains("no callback"));
    FileSystem::FreeFileWatcher(nullptr);
}
}  // namespace
}  // namespace vel
