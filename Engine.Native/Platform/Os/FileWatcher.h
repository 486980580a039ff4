#pragma once
// Recursive folder watching on inotify. A watcher covers its folder's whole subtree: every
// subfolder gets its own watch, and folders that appear later are watched as they appear (files
// already inside such a folder are reported as created). Symbolic links to folders below the
// watched folder are reported as entries but not entered, so a link back up the tree cannot make
// the watch endless; a subfolder the system refuses to watch (too many watches) is logged and
// left out. Callbacks run on the watcher's own thread, named "FileWatcher", one event at a time;
// FreeFileWatcher stops that thread and returns only after the last callback has finished.
//
// A callback receives the watched folder's path as given (without trailing separators), a '\',
// and the changed entry's path inside it with '\' between folders, and one event value. Only the
// events in the watcher's mask are reported:
//   1 modified: a file opened for writing was closed
//   2 accessed: a file was read
//   4 created:  a file or folder was created or moved in
//   8 deleted:  a file or folder was deleted or moved away
#include <cstdint>
#include <functional>

namespace vel
{

enum FileWatcherEvent : uint32_t
{
    kFileWatcherModified = 1,
    kFileWatcherAccessed = 2,
    kFileWatcherCreated = 4,
    kFileWatcherDeleted = 8,
};

using FileWatcherCallback = std::function<void(const char* path, uint32_t event)>;

class FileWatcher;

namespace FileSystem
{
// Null, after logging "Unable to create file watcher for path %s: %s", when the folder does not
// exist (information) or the system refuses a watch or the thread (an error).
FileWatcher* CreateFileWatcher(const char* path, uint32_t eventMask, FileWatcherCallback callback);
// Stops the thread and releases the watcher; null is ignored. Never call it from the watcher's own
// callback: it waits for that thread to end.
void FreeFileWatcher(FileWatcher* watcher);
}  // namespace FileSystem

}  // namespace vel
