#pragma once
// A recursive mutex in the manner of a critical section: the owning thread may enter again, and
// a contended entry spins `spinCount` times before it sleeps in the kernel. Init and Destroy are
// explicit so that objects holding a mutex can be static and initialised on demand; destroying
// a mutex that is still initialised is done by the destructor.
#include <cstdint>
#include <pthread.h>

namespace vel
{

class Mutex
{
public:
    static constexpr uint32_t kDefaultSpinCount = 1500;

    Mutex() = default;
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // The name is for debugging tools only.
    bool Init(uint32_t spinCount = kDefaultSpinCount, const char* name = nullptr);
    void Destroy();
    bool IsInitialised() const { return mInitialised; }

    void Acquire();
    // Enters without blocking; false when another thread holds the mutex.
    bool TryAcquire();
    void Release();

    pthread_mutex_t* NativeHandle() { return &mHandle; }

private:
    pthread_mutex_t mHandle;
    uint32_t mSpinCount = 0;
    bool mInitialised = false;
};

class MutexLock
{
public:
    explicit MutexLock(Mutex& mutex) : mMutex(mutex) { mMutex.Acquire(); }
    ~MutexLock() { mMutex.Release(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& mMutex;
};

}  // namespace vel
