#include "Platform/Os/FileWatcher.h"

#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace vel
{

class FileWatcher
{
public:
    FileWatcher(std::string reportRoot, std::string systemRoot, uint32_t eventMask, FileWatcherCallback callback)
        : mReportRoot(std::move(reportRoot)),
          mSystemRoot(std::move(systemRoot)),
          mEventMask(eventMask),
          mCallback(std::move(callback))
    {
    }

    ~FileWatcher()
    {
        if (mNotifyFd >= 0)
            close(mNotifyFd);
        if (mStopPipe[0] >= 0)
            close(mStopPipe[0]);
        if (mStopPipe[1] >= 0)
            close(mStopPipe[1]);
    }

    // Sets up the watches and starts the thread; on failure returns the reason.
    const char* Start()
    {
        mNotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (mNotifyFd < 0 || pipe2(mStopPipe, O_NONBLOCK | O_CLOEXEC) != 0)
            return strerror(errno);
        if (!WatchTree(""))
            return strerror(errno);
        ThreadDesc desc;
        desc.mName = "FileWatcher";
        desc.mEntry = &FileWatcher::ThreadMain;
        desc.mArgument = this;
        mThread = Thread::Create(desc);
        return mThread ? nullptr : "the watcher thread could not be started";
    }

    void Stop()
    {
        if (!mThread)
            return;
        char byte = 1;
        while (write(mStopPipe[1], &byte, 1) < 0 && errno == EINTR)
        {
        }
        Thread::Join(mThread);
        mThread = nullptr;
    }

private:
    // Watched on every folder whatever the caller asked for, to follow the tree's shape.
    static constexpr uint32_t kTreeEvents = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE_SELF | IN_ONLYDIR;

    static void ThreadMain(void* argument) { static_cast<FileWatcher*>(argument)->Run(); }

    uint32_t SystemMask() const
    {
        uint32_t mask = kTreeEvents;
        if (mEventMask & kFileWatcherModified)
            mask |= IN_CLOSE_WRITE;
        if (mEventMask & kFileWatcherAccessed)
            mask |= IN_ACCESS;
        if (mEventMask & kFileWatcherDeleted)
            mask |= IN_DELETE;
        return mask;
    }

    std::string SystemPath(const std::string& relative) const
    {
        return relative.empty() ? mSystemRoot : mSystemRoot + "/" + relative;
    }

    // Linked folders below the root are not entered: a link back up the tree would otherwise make
    // the walk endless.
    static bool IsSubtree(const FileSystem::DirectoryEntry& entry)
    {
        return entry.mIsDirectory && !entry.mIsSymbolicLink;
    }

    // Watches the one folder `relative`. False when it cannot be watched.
    bool WatchFolder(const std::string& relative)
    {
        uint32_t mask = relative.empty() ? SystemMask() : SystemMask() | IN_DONT_FOLLOW;
        int wd = inotify_add_watch(mNotifyFd, SystemPath(relative).c_str(), mask);
        if (wd < 0)
        {
            // A folder removed again before its watch was added is no loss.
            if (!relative.empty() && errno != ENOENT && errno != ENOTDIR)
                VEL_LOG(kLogWarning, "File watcher for %s cannot watch %s: %s", mReportRoot.c_str(), relative.c_str(),
                        strerror(errno));
            return false;
        }
        mFolders[wd] = relative;
        return true;
    }

    // Watches `relative` and every folder below it. False only when the top folder fails.
    bool WatchTree(const std::string& relative)
    {
        if (!WatchFolder(relative))
            return false;
        std::vector<FileSystem::DirectoryEntry> entries;
        FileSystem::ListDirectory(SystemPath(relative), entries);
        for (const FileSystem::DirectoryEntry& entry : entries)
            if (IsSubtree(entry))
                WatchTree(Join(relative, entry.mName));
        return true;
    }

    // A folder that appeared: report what is already inside, since entries made before its watch
    // existed raise no event of their own. Each folder is watched before it is listed, so an entry
    // made meanwhile is either listed or raises an event; an entry may then be reported twice, never
    // missed.
    void AddFolder(const std::string& relative)
    {
        if (!WatchFolder(relative))
            return;
        std::vector<FileSystem::DirectoryEntry> entries;
        FileSystem::ListDirectory(SystemPath(relative), entries);
        for (const FileSystem::DirectoryEntry& entry : entries)
        {
            std::string child = Join(relative, entry.mName);
            Report(child, kFileWatcherCreated);
            if (IsSubtree(entry))
                AddFolder(child);
        }
    }

    // Drops the watches of a folder that left the tree and of everything below it.
    void RemoveFolder(const std::string& relative)
    {
        std::string prefix = relative + "/";
        for (auto it = mFolders.begin(); it != mFolders.end();)
        {
            if (it->second == relative || it->second.compare(0, prefix.size(), prefix) == 0)
            {
                inotify_rm_watch(mNotifyFd, it->first);
                it = mFolders.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }

    static std::string Join(const std::string& folder, const char* name)
    {
        return folder.empty() ? std::string(name) : folder + "/" + name;
    }
    static std::string Join(const std::string& folder, const std::string& name) { return Join(folder, name.c_str()); }

    void Report(const std::string& relative, uint32_t event)
    {
        if (!(mEventMask & event))
            return;
        std::string path = mReportRoot + "\\" + relative;
        for (size_t i = mReportRoot.size() + 1; i < path.size(); ++i)
            if (path[i] == '/')
                path[i] = '\\';
        mCallback(path.c_str(), event);
    }

    void Handle(const struct inotify_event& event)
    {
        if (event.mask & IN_Q_OVERFLOW)
        {
            VEL_LOG(kLogWarning, "File watcher for %s missed events: the system's queue overflowed", mReportRoot.c_str());
            return;
        }
        auto folder = mFolders.find(event.wd);
        if (event.mask & IN_IGNORED)
        {
            if (folder != mFolders.end())
                mFolders.erase(folder);
            return;
        }
        if (folder == mFolders.end() || event.len == 0)
            return;
        std::string relative = Join(folder->second, event.name);
        bool isFolder = event.mask & IN_ISDIR;
        if (event.mask & (IN_CREATE | IN_MOVED_TO))
        {
            Report(relative, kFileWatcherCreated);
            if (isFolder)
                AddFolder(relative);
        }
        if (event.mask & (IN_DELETE | IN_MOVED_FROM))
        {
            if (isFolder && (event.mask & IN_MOVED_FROM))
                RemoveFolder(relative);
            Report(relative, kFileWatcherDeleted);
        }
        if (event.mask & IN_CLOSE_WRITE)
            Report(relative, kFileWatcherModified);
        if ((event.mask & IN_ACCESS) && !isFolder)
            Report(relative, kFileWatcherAccessed);
    }

    void Run()
    {
        alignas(struct inotify_event) char buffer[16 * (sizeof(struct inotify_event) + NAME_MAX + 1)];
        struct pollfd fds[2] = {{mNotifyFd, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        for (;;)
        {
            if (poll(fds, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                VEL_LOG(kLogError, "File watcher for %s stopped: %s", mReportRoot.c_str(), strerror(errno));
                return;
            }
            if (fds[1].revents)
                return;
            ssize_t length;
            while ((length = read(mNotifyFd, buffer, sizeof(buffer))) > 0)
            {
                for (ssize_t offset = 0; offset < length;)
                {
                    const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + offset);
                    Handle(*event);
                    offset += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
                }
            }
        }
    }

    std::string mReportRoot;
    std::string mSystemRoot;
    uint32_t mEventMask;
    FileWatcherCallback mCallback;
    int mNotifyFd = -1;
    int mStopPipe[2] = {-1, -1};
    ThreadHandle mThread = nullptr;
    std::unordered_map<int, std::string> mFolders;  // watch descriptor -> folder below the root ("" = root)
};

FileWatcher* FileSystem::CreateFileWatcher(const char* path, uint32_t eventMask, FileWatcherCallback callback)
{
    std::string reportRoot = path ? path : "";
    while (reportRoot.size() > 1 && (reportRoot.back() == '/' || reportRoot.back() == '\\'))
        reportRoot.pop_back();
    std::string systemRoot = ResolveSystemPath(reportRoot);
    const char* failure = nullptr;
    // A folder that is not there (a content copy without its source assets) is simply not watched.
    uint32_t level = kLogError;
    if (!callback)
    {
        failure = "no callback";
    }
    else if (!IsDirectory(systemRoot))
    {
        failure = "not an existing folder";
        level = kLogInfo;
    }
    std::unique_ptr<FileWatcher> watcher;
    if (!failure)
    {
        watcher = std::make_unique<FileWatcher>(reportRoot, systemRoot, eventMask, std::move(callback));
        failure = watcher->Start();
    }
    if (failure)
    {
        VEL_LOG(level, "Unable to create file watcher for path %s: %s", reportRoot.c_str(), failure);
        return nullptr;
    }
    return watcher.release();
}

void FileSystem::FreeFileWatcher(FileWatcher* watcher)
{
    const std::unique_ptr<FileWatcher> owned(watcher);
    if (owned)
        owned->Stop();
}

}  // namespace vel
