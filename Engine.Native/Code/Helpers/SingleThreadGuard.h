#pragma once
// A scope check for objects that must stay on one thread at a time. The owner word holds 0 when
// no thread is inside, else the id of the thread inside. Entering takes the word for the calling
// thread; when another thread holds it, the guard logs an error and reports "Accessed from
// multiple threads, first accessed thread id: %d" (the holder) and carries on without the word.
// Leaving gives the word back when this guard took it, and reports "Accessed from multiple
// threads, also accessed by thread id: %d" when the word then holds another thread's id.
// The same thread may nest guards on one word. The check never waits and prevents nothing.
#include <atomic>
#include <cstdint>

namespace vel
{

using ThreadOwnerWord = std::atomic<uint64_t>;

class SingleThreadGuard
{
public:
    SingleThreadGuard(ThreadOwnerWord& owner, const char* file, uint32_t line);
    ~SingleThreadGuard();
    SingleThreadGuard(const SingleThreadGuard&) = delete;
    SingleThreadGuard& operator=(const SingleThreadGuard&) = delete;

private:
    ThreadOwnerWord& mOwner;
    const char* mFile;
    uint32_t mLine;
    uint64_t mThreadId;
    bool mTookOwnership = false;
};

}  // namespace vel

#define VEL_SINGLE_THREAD_GUARD_NAME2(line) singleThreadGuard##line
#define VEL_SINGLE_THREAD_GUARD_NAME(line) VEL_SINGLE_THREAD_GUARD_NAME2(line)
// Guards the rest of the enclosing scope with `owner`, reporting at the caller's file and line.
#define VEL_SINGLE_THREAD_GUARD(owner) \
    ::vel::SingleThreadGuard VEL_SINGLE_THREAD_GUARD_NAME(__LINE__)((owner), __FILE__, __LINE__)
