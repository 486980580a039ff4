#pragma once
// Stand-alone thread fences. ThreadSanitizer does not model fences, and GCC warns about every
// fence in that build; these wrappers keep the fence (it still executes) without the warning.
// Code that relies on a fence to hand data to another thread must also give ThreadSanitizer an
// acquire/release pair it can see, or that build reports a race that is not there.
namespace vel
{

#if defined(__SANITIZE_THREAD__)
#define VEL_FENCE(order)                                   \
    _Pragma("GCC diagnostic push")                         \
    _Pragma("GCC diagnostic ignored \"-Wtsan\"")           \
    __atomic_thread_fence(order);                          \
    _Pragma("GCC diagnostic pop")
#else
#define VEL_FENCE(order) __atomic_thread_fence(order)
#endif

inline void FullThreadFence()
{
    VEL_FENCE(__ATOMIC_SEQ_CST);
}

inline void ReleaseThreadFence()
{
    VEL_FENCE(__ATOMIC_RELEASE);
}

#undef VEL_FENCE

}  // namespace vel
