/*
 * Takes a non-blocking exclusive flock on a file in the given folder and keeps the descriptor open
 * for as long as the lock is held.
 */
#include "Linux/Code/SingleInstanceLock.h"

#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vel
{

SingleInstanceResult SingleInstanceLock::Acquire(const std::string& folder)
{
    // An earlier lock of this object goes first; otherwise the new open file would conflict with
    // it and report HeldElsewhere.
    Release();
    std::string path = FileSystem::JoinPath(folder, kSingleInstanceLockName);
    // Close-on-exec: programs the game starts must not inherit (and keep) the lock.
    int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0)
    {
        VEL_LOG(kLogWarning, "Could not open the instance lock %s (%s)", path.c_str(), strerror(errno));
        return SingleInstanceResult::Unavailable;
    }
    while (flock(file, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno == EINTR)
            continue;
        // Saved before close, which may change errno.
        int error = errno;
        close(file);
        if (error == EWOULDBLOCK)
            return SingleInstanceResult::HeldElsewhere;
        VEL_LOG(kLogWarning, "Could not lock %s (%s)", path.c_str(), strerror(error));
        return SingleInstanceResult::Unavailable;
    }
    mFile = file;
    return SingleInstanceResult::Acquired;
}

void SingleInstanceLock::Release()
{
    if (mFile < 0)
        return;
    // The file itself stays on disk; its presence does not mean that the lock is held.
    flock(mFile, LOCK_UN);
    close(mFile);
    mFile = -1;
}

}  // namespace vel
