/*
 * Runs threads on pthreads and caches each thread's name and id in thread-local storage. Create
 * passes a heap record to the new thread, ThreadStart names the thread and calls the entry from
 * that record, and Join waits for the end before freeing it. Each handle must therefore be joined
 * exactly once. The main thread's id is a single atomic shared by all threads.
 */
#include "Platform/Os/Thread.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vel
{

// Read by the new thread while the creator holds it as the handle, so it must live until the join.
// The name is copied here, so the caller's string need not outlast Create.
struct ThreadRecord
{
    pthread_t mThread;
    ThreadDesc mDesc;
    char mName[Thread::kMaxNameLength + 1];
};

namespace
{
thread_local char tThreadName[Thread::kMaxNameLength + 1] = "";
thread_local uint32_t tThreadId = 0;
thread_local bool tThreadNamed = false;

// A function-local static is set on first use, so it is ready even for a static initialiser that
// runs earlier than sMainThreadAtStart.
std::atomic<uint32_t>& MainThreadId()
{
    static std::atomic<uint32_t> sMainThreadId{Thread::GetCurrentThreadId()};
    return sMainThreadId;
}

// Static initialisation runs on the main thread: record it before any other thread exists.
const uint32_t sMainThreadAtStart = MainThreadId().load();

void* ThreadStart(void* argument)
{
    auto* record = static_cast<ThreadRecord*>(argument);
    Thread::SetCurrentThreadName(record->mName);
    // Linux keeps nice values per thread, so the kernel thread id limits the change to this
    // thread.
    if (record->mDesc.mPriority > 0.9f)
    {
        // Raising priority needs privileges a desktop user rarely has; failing is harmless.
        setpriority(PRIO_PROCESS, static_cast<id_t>(Thread::GetCurrentThreadId()), -10);
    }
    record->mDesc.mEntry(record->mDesc.mArgument);
    return nullptr;
}
}  // namespace

ThreadHandle Thread::Create(const ThreadDesc& desc)
{
    auto owned = std::make_unique<ThreadRecord>();
    ThreadRecord* record = owned.get();
    record->mDesc = desc;
    snprintf(record->mName, sizeof(record->mName), "%s", desc.mName ? desc.mName : "");
    if (pthread_create(&record->mThread, nullptr, &ThreadStart, record) != 0)
        return nullptr;
    // The record is the handle from here on; Join releases it.
    owned.release();
    // The thread is already running here and may start on a processor outside the mask. Bit n
    // stands for processor n: 0x5 allows 0 and 2.
    if (desc.mAffinityMask != ~0ull)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0; cpu < 64 && cpu < CPU_SETSIZE; ++cpu)
            if (desc.mAffinityMask & (1ull << cpu))
                CPU_SET(cpu, &set);
        pthread_setaffinity_np(record->mThread, sizeof(set), &set);
    }
    return record;
}

void Thread::Join(ThreadHandle handle)
{
    if (!handle)
        return;
    const std::unique_ptr<ThreadRecord> record(handle);
    pthread_join(record->mThread, nullptr);
}

void Thread::SetMainThread()
{
    MainThreadId().store(GetCurrentThreadId());
}

bool Thread::IsMainThread()
{
    (void)sMainThreadAtStart;
    return MainThreadId().load() == GetCurrentThreadId();
}

uint32_t Thread::GetCurrentThreadId()
{
    // Zero means not asked yet, so later calls skip the system call.
    if (tThreadId == 0)
        tThreadId = static_cast<uint32_t>(syscall(SYS_gettid));
    return tThreadId;
}

void Thread::SetCurrentThreadName(const char* name)
{
    snprintf(tThreadName, sizeof(tThreadName), "%s", name ? name : "");
    // Kept apart from the buffer, because GetCurrentThreadName writes the id into it for an
    // unnamed thread.
    tThreadNamed = tThreadName[0] != '\0';
    // Linux keeps 15 characters and the terminator.
    char shortName[16] = {};
    memcpy(shortName, tThreadName, strnlen(tThreadName, sizeof(shortName) - 1));
    pthread_setname_np(pthread_self(), shortName);
}

bool Thread::IsCurrentThreadNamed()
{
    return tThreadNamed;
}

const char* Thread::GetCurrentThreadName()
{
    if (tThreadName[0] == '\0')
        snprintf(tThreadName, sizeof(tThreadName), "%u", GetCurrentThreadId());
    return tThreadName;
}

void Thread::Sleep(uint32_t milliseconds)
{
    struct timespec request;
    request.tv_sec = milliseconds / 1000;
    request.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // nanosleep stores the unslept time back into `request`, so an interrupted sleep resumes with
    // only the rest.
    while (nanosleep(&request, &request) != 0 && errno == EINTR)
    {
    }
}

bool Thread::SleepUnless(uint32_t milliseconds, bool (*stop)(), void (*sleepSlice)(uint32_t milliseconds))
{
    // Counted down, so that no sum of the slices can pass the largest count and wrap.
    for (uint32_t left = milliseconds; left > 0;)
    {
        if (stop())
            return false;
        // 25 ms is slept as 10, 10 and 5.
        const uint32_t slice = left < kSleepSliceMs ? left : kSleepSliceMs;
        sleepSlice(slice);
        left -= slice;
    }
    // Asked once more, so a stop raised during the last slice still gives false.
    return !stop();
}

void Thread::Yield()
{
    sched_yield();
}

uint32_t Thread::GetProcessorCount()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<uint32_t>(count) : 1u;
}

}  // namespace vel
