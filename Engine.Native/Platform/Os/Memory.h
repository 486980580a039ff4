#pragma once
// Tagged heap allocation: every block carries the file, line and function that asked for it, for
// the leak and failure reports. A failed allocation returns null; callers take their fallback.
// Blocks from any of these functions are released with TaggedFree.
#include <cstddef>
#include <new>
#include <utility>

namespace vel
{

void* TaggedAlloc(size_t size, const char* file, int line, const char* function);
void* TaggedCalloc(size_t count, size_t size, const char* file, int line, const char* function);
// `alignment` is a power of two; it is raised to the pointer size when smaller.
void* TaggedMemalign(size_t alignment, size_t size, const char* file, int line, const char* function);
void* TaggedRealloc(void* block, size_t size, const char* file, int line, const char* function);
void TaggedFree(void* block, const char* file, int line, const char* function);

template <typename T, typename... Args>
T* TaggedNew(const char* file, int line, const char* function, Args&&... args)
{
    void* block = TaggedMemalign(alignof(T), sizeof(T), file, line, function);
    return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

template <typename T>
void TaggedDelete(T* object, const char* file, int line, const char* function)
{
    if (!object)
        return;
    object->~T();
    TaggedFree(object, file, line, function);
}

namespace Memory
{
// Test seam: while set, an allocation for which the hook returns true fails and returns null.
using FailureHook = bool (*)(size_t size, const char* file, int line);
void SetFailureHook(FailureHook hook);
}  // namespace Memory

}  // namespace vel

#define VEL_ALLOC(size) ::vel::TaggedAlloc((size), __FILE__, __LINE__, __PRETTY_FUNCTION__)
#define VEL_CALLOC(count, size) ::vel::TaggedCalloc((count), (size), __FILE__, __LINE__, __PRETTY_FUNCTION__)
#define VEL_MEMALIGN(alignment, size) \
    ::vel::TaggedMemalign((alignment), (size), __FILE__, __LINE__, __PRETTY_FUNCTION__)
#define VEL_REALLOC(block, size) ::vel::TaggedRealloc((block), (size), __FILE__, __LINE__, __PRETTY_FUNCTION__)
#define VEL_FREE(block) ::vel::TaggedFree((block), __FILE__, __LINE__, __PRETTY_FUNCTION__)
#define VEL_NEW(T, ...) ::vel::TaggedNew<T>(__FILE__, __LINE__, __PRETTY_FUNCTION__ __VA_OPT__(, ) __VA_ARGS__)
#define VEL_DELETE(object) ::vel::TaggedDelete((object), __FILE__, __LINE__, __PRETTY_FUNCTION__)
