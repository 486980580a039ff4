// The watcher's callbacks arrive on its own thread while the test edits files.
#include "Platform/Os/FileWatcher.h"

#include "Platform/Os/Thread.h"
#include "Support/TempDir.h"
#include "Support/WaitFor.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Only a missing event costs this long: the wait ends as soon as the event is in the log.
constexpr auto kEventTimeout = std::chrono::seconds(5);

struct Event
{
    std::string mPath;
    uint32_t mEvent;
    // Filled inside the callback, so it names the thread that delivered the event.
    std::string mThread;
};

// Collects the callbacks and lets the test wait for one of them.
class EventLog
{
public:
    // The returned callback holds a pointer to this log, so the log must outlive the watcher that
    // calls it.
    FileWatcherCallback Callback()
    {
        return [this](const char* path, uint32_t event) {
            std::lock_guard<std::mutex> lock(mMutex);
            mEvents.push_back({path, event, Thread::GetCurrentThreadName()});
            mChanged.notify_all();
        };
    }

    // The log is checked before the first sleep, so an event that came earlier also satisfies the
    // wait. Events are never removed, so a second wait for the same path and event returns at once
    // on the old entry.
    bool WaitFor(const std::string& path, uint32_t event)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, kEventTimeout, [&] { return Has(path, event); });
    }

    // Counts what has arrived so far without waiting. A test that expects few or no events must
    // first wait for a later one.
    size_t Count(const std::string& path, uint32_t event)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        size_t count = 0;
        for (const Event& e : mEvents)
            count += e.mPath == path && e.mEvent == event;
        return count;
    }

    // Hands out a copy, so a test can loop over it without the lock while the watcher's thread
    // goes on adding events.
    std::vector<Event> Events()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEvents;
    }

private:
    // Needs mMutex held by the caller. It must not lock it itself: the wait's predicate runs with
    // the lock taken, and std::mutex cannot be locked twice by one thread.
    bool Has(const std::string& path, uint32_t event) const
    {
        for (const Event& e : mEvents)
            if (e.mPath == path && e.mEvent == event)
                return true;
        return false;
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Event> mEvents;
};

class FileWatcherConcurrencyTest : public testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the watcher is freed while the log its
    // callback writes to still exists.
    void TearDown() override { FileSystem::FreeFileWatcher(mWatcher); }

    // A failed assertion here leaves only this helper. The test body goes on, and its waits then
    // run into the timeout.
    void Watch(uint32_t mask, const std::string& path)
    {
        mWatcher = FileSystem::CreateFileWatcher(path.c_str(), mask, mLog.Callback());
        ASSERT_NE(mWatcher, nullptr);
    }
    // The path a callback reports for `relative` (with '/' between its folders).
    std::string Reported(const std::string& relative) const
    {
        std::string path = mDir.Path() + "\\" + relative;
        // Starts behind the root, whose own slashes stay as they are. With a root of /tmp/t,
        // "New/made.lua" becomes "/tmp/t\New\made.lua".
        for (size_t i = mDir.Path().size(); i < path.size(); ++i)
            if (path[i] == '/')
                path[i] = '\\';
        return path;
    }

    test::TempDir mDir;
    EventLog mLog;
    FileWatcher* mWatcher = nullptr;
};

TEST_F(FileWatcherConcurrencyTest, ReportsCreateModifyAndDeleteOnItsThread)
{
    Watch(kFileWatcherCreated | kFileWatcherModified | kFileWatcherDeleted, mDir.Path());
    mDir.Write("data.sjson", "a = 1");
    ASSERT_TRUE(mLog.WaitFor(Reported("data.sjson"), kFileWatcherCreated));
    ASSERT_TRUE(mLog.WaitFor(Reported("data.sjson"), kFileWatcherModified));
    // Removed only after both earlier events were seen, so each of the three changes is observed
    // on its own.
    std::filesystem::remove(mDir.File("data.sjson"));
    ASSERT_TRUE(mLog.WaitFor(Reported("data.sjson"), kFileWatcherDeleted));
    for (const Event& e : mLog.Events())
        EXPECT_EQ(e.mThread, "FileWatcher");
}

TEST_F(FileWatcherConcurrencyTest, CoversExistingAndNewSubfolders)
{
    // Written before the watch starts, so the folders already exist and must be picked up when the
    // watcher is created.
    mDir.Write("Units/Old/unit.sjson", "x");
    Watch(kFileWatcherCreated | kFileWatcherModified, mDir.Path());
    mDir.Write("Units/Old/unit.sjson", "changed");
    ASSERT_TRUE(mLog.WaitFor(Reported("Units/Old/unit.sjson"), kFileWatcherModified));

    // A folder made and filled at once: the file may exist before the folder's watch does.
    mDir.Write("New/Deeper/made.lua", "x");
    ASSERT_TRUE(mLog.WaitFor(Reported("New"), kFileWatcherCreated));
    ASSERT_TRUE(mLog.WaitFor(Reported("New/Deeper/made.lua"), kFileWatcherCreated));
    // Once watched, later edits inside the new folder are seen too.
    mDir.Write("New/Deeper/later.lua", "y");
    ASSERT_TRUE(mLog.WaitFor(Reported("New/Deeper/later.lua"), kFileWatcherModified));
}

TEST_F(FileWatcherConcurrencyTest, FolderMovedInIsWatchedAndMovedOutIsDropped)
{
    test::TempDir outside;
    outside.Write("Pack/inner.txt", "x");
    Watch(kFileWatcherCreated | kFileWatcherDeleted | kFileWatcherModified, mDir.Path());
    // A rename brings the folder in with its content in one step. The file inside is not created
    // separately, so its Created event depends on the watcher looking into the folder that
    // arrived.
    std::filesystem::rename(outside.File("Pack"), mDir.File("Pack"));
    ASSERT_TRUE(mLog.WaitFor(Reported("Pack"), kFileWatcherCreated));
    ASSERT_TRUE(mLog.WaitFor(Reported("Pack/inner.txt"), kFileWatcherCreated));
    mDir.Write("Pack/inner.txt", "y");
    ASSERT_TRUE(mLog.WaitFor(Reported("Pack/inner.txt"), kFileWatcherModified));

    std::filesystem::rename(mDir.File("Pack"), outside.File("Gone"));
    ASSERT_TRUE(mLog.WaitFor(Reported("Pack"), kFileWatcherDeleted));
    // This edit happens outside the watched tree. A watch still attached to the moved folder would
    // report it under the old Pack path.
    outside.Write("Gone/inner.txt", "z");
    // The marker is written after the outside edit, so waiting for its event gives a stray event
    // time to show up before the count is taken.
    mDir.Write("marker.txt", "m");
    ASSERT_TRUE(mLog.WaitFor(Reported("marker.txt"), kFileWatcherModified));
    // The one event is from the edit made while the folder was inside.
    EXPECT_EQ(mLog.Count(Reported("Pack/inner.txt"), kFileWatcherModified), 1u);
}

TEST_F(FileWatcherConcurrencyTest, LinksBackUpTheTreeAreNotEntered)
{
    // Two links to ancestors in one folder: following them would nest without end.
    mDir.Write("Loop/file.txt", "x");
    // Link targets are relative to the folder holding the link: "up" leads to the watched root and
    // "self" to Loop itself.
    std::filesystem::create_directory_symlink("..", mDir.File("Loop/up"));
    std::filesystem::create_directory_symlink(".", mDir.File("Loop/self"));
    Watch(kFileWatcherCreated | kFileWatcherModified, mDir.Path());
    mDir.Write("Loop/file.txt", "changed");
    ASSERT_TRUE(mLog.WaitFor(Reported("Loop/file.txt"), kFileWatcherModified));

    // A folder moved in with such a link inside is reported without entering the link.
    test::TempDir outside;
    outside.Write("Pack/inner.txt", "x");
    // Before the move this link leads to the outside folder, afterwards to the watched root.
    // Entering it there would find Pack again, as Pack/up/Pack.
    std::filesystem::create_directory_symlink("..", outside.File("Pack/up"));
    std::filesystem::rename(outside.File("Pack"), mDir.File("Pack"));
    ASSERT_TRUE(mLog.WaitFor(Reported("Pack/up"), kFileWatcherCreated));
    ASSERT_TRUE(mLog.WaitFor(Reported("Pack/inner.txt"), kFileWatcherCreated));
    EXPECT_EQ(mLog.Count(Reported("Pack/up/Pack"), kFileWatcherCreated), 0u);
}

TEST_F(FileWatcherConcurrencyTest, ReportsOnlyTheEventsOfItsMask)
{
    mDir.Write("read.txt", "content");
    Watch(kFileWatcherDeleted | kFileWatcherAccessed, mDir.Path());
    // Creating and writing this file are both outside the mask. The loop at the end would find any
    // event they left.
    mDir.Write("made.txt", "x");
    // The read itself is what causes the Accessed event awaited next.
    EXPECT_EQ(mDir.Read("read.txt"), "content");
    ASSERT_TRUE(mLog.WaitFor(Reported("read.txt"), kFileWatcherAccessed));
    std::filesystem::remove(mDir.File("made.txt"));
    ASSERT_TRUE(mLog.WaitFor(Reported("made.txt"), kFileWatcherDeleted));
    for (const Event& e : mLog.Events())
        EXPECT_TRUE(e.mEvent == kFileWatcherDeleted || e.mEvent == kFileWatcherAccessed) << e.mPath << " " << e.mEvent;
}

TEST_F(FileWatcherConcurrencyTest, ReportsTheFolderAsGivenWithBackslashes)
{
    mDir.Write("Scripts/x.lua", "");
    // The trailing slash must not show up as a second separator: the expected path has a single
    // backslash between folder and file.
    Watch(kFileWatcherModified, mDir.File("Scripts") + "/");
    mDir.Write("Scripts/x.lua", "changed");
    ASSERT_TRUE(mLog.WaitFor(mDir.File("Scripts") + "\\x.lua", kFileWatcherModified));
}

TEST_F(FileWatcherConcurrencyTest, FreeingStopsTheCallbacks)
{
    Watch(kFileWatcherCreated, mDir.Path());
    mDir.Write("before.txt", "x");
    ASSERT_TRUE(mLog.WaitFor(Reported("before.txt"), kFileWatcherCreated));
    FileSystem::FreeFileWatcher(mWatcher);
    // Cleared so that TearDown passes null instead of freeing the same watcher twice.
    mWatcher = nullptr;
    // Taken after the free, so events delivered up to that moment belong to the baseline.
    size_t seen = mLog.Events().size();
    mDir.Write("after.txt", "x");
    EXPECT_FALSE(test::WaitFor([&] { return mLog.Events().size() != seen; }, test::kStaysFalseBound));
}
}  // namespace
}  // namespace vel
