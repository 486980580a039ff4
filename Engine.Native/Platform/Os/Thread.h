#pragma once
// Named threads, the main-thread test, sleeping and the processor pause.
// Engine thread names are kept whole in a thread-local table for the log; the operating system
// is told only the first 15 characters, all that Linux keeps.
#include <cstdint>

namespace vel
{

struct ThreadDesc
{
    const char* mName = "";
    float mPriority = 0.5f;          // above 0.9 asks for the highest priority the process may set
    uint64_t mAffinityMask = ~0ull;  // all ones leaves affinity alone
    void (*mEntry)(void* argument) = nullptr;
    void* mArgument = nullptr;
};

using ThreadHandle = struct ThreadRecord*;

namespace Thread
{
constexpr uint32_t kMaxNameLength = 63;

// Starts a thread; null when the system refuses one.
ThreadHandle Create(const ThreadDesc& desc);
// Waits without a time-out for the thread to end, then releases the handle.
void Join(ThreadHandle handle);

// The thread that ran static initialisation is the main thread until SetMainThread says otherwise.
void SetMainThread();
bool IsMainThread();
// The kernel's thread id, the figure debuggers and the "%d" of the engine's messages show.
uint32_t GetCurrentThreadId();

void SetCurrentThreadName(const char* name);
// The thread's name; its id as text for a thread that was never named.
const char* GetCurrentThreadName();
// True once the thread was given a name that is not empty.
bool IsCurrentThreadNamed();

void Sleep(uint32_t milliseconds);
// Sleeps `milliseconds` (any count, up to UINT32_MAX) in slices of at most kSleepSliceMs, asking
// `stop` before each one: false as soon as it answers true, the rest left unslept, so a long wait
// ends within a slice of the request; true when the whole time passed without one. `stop` may be
// read from any thread. Each slice is slept by `sleepSlice` (a test passes a recorder of the slices
// in place of the clock).
constexpr uint32_t kSleepSliceMs = 10;
bool SleepUnless(uint32_t milliseconds, bool (*stop)(), void (*sleepSlice)(uint32_t milliseconds) = &Sleep);
void Yield();
inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

uint32_t GetProcessorCount();
}  // namespace Thread

}  // namespace vel
