#pragma once
// One running copy of the game per user: an exclusive lock (flock) on a lock file in the per-user
// folder, held from start-up until the process ends. The system drops the lock with the process,
// so a copy that crashed never blocks the next start. The lock belongs to the open file, not to
// the thread: a second lock on the same file fails even within one process.
#include <string>

namespace vel
{

constexpr const char* kSingleInstanceLockName = "vk_Orvane II.lock";

enum class SingleInstanceResult
{
    Acquired,
    HeldElsewhere,  // another process holds it: another copy is running
    Unavailable,    // the lock file could not be made (logged); the caller may go on without it
};

class SingleInstanceLock
{
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock() { Release(); }
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Takes the lock on `folder`/kSingleInstanceLockName without waiting.
    SingleInstanceResult Acquire(const std::string& folder);
    void Release();
    bool IsHeld() const { return mFile >= 0; }

private:
    int mFile = -1;
};

}  // namespace vel
