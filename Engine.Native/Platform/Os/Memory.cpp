/*
 * Thin wrappers over the C heap that first ask an optional hook whether the request should fail.
 * The file and line reach only that hook, and a zero size is raised to one byte so that null
 * always means failure.
 */
#include "Platform/Os/Memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vel
{
namespace
{
// Release on store and acquire on load let a thread that sees the hook also see what was set up
// before it was installed.
std::atomic<Memory::FailureHook> sFailureHook{nullptr};

bool ShouldFail(size_t size, const char* file, int line)
{
    Memory::FailureHook hook = sFailureHook.load(std::memory_order_acquire);
    return hook && hook(size, file, line);
}
}  // namespace

void Memory::SetFailureHook(FailureHook hook)
{
    sFailureHook.store(hook, std::memory_order_release);
}

void* TaggedAlloc(size_t size, const char* file, int line, const char* function)
{
    (void)function;
    if (ShouldFail(size, file, line))
        return nullptr;
    return malloc(size ? size : 1);
}

void* TaggedCalloc(size_t count, size_t size, const char* file, int line, const char* function)
{
    (void)function;
    if (ShouldFail(count * size, file, line))
        return nullptr;
    return calloc(count ? count : 1, size ? size : 1);
}

void* TaggedMemalign(size_t alignment, size_t size, const char* file, int line, const char* function)
{
    (void)function;
    if (ShouldFail(size, file, line))
        return nullptr;
    // posix_memalign rejects alignments below the pointer size: on a 64-bit system 4 becomes 8.
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    void* block = nullptr;
    if (posix_memalign(&block, alignment, size ? size : 1) != 0)
        return nullptr;
    return block;
}

// On null the old block is untouched and still the caller's. A block that moves keeps only
// malloc's usual alignment, not a larger one from TaggedMemalign.
void* TaggedRealloc(void* block, size_t size, const char* file, int line, const char* function)
{
    (void)function;
    if (ShouldFail(size, file, line))
        return nullptr;
    return realloc(block, size ? size : 1);
}

void TaggedFree(void* block, const char* file, int line, const char* function)
{
    (void)file;
    (void)line;
    (void)function;
    free(block);
}

}  // namespace vel
