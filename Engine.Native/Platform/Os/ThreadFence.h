#pragma once
// Stand-alone thread fences. ThreadSanitizer does not model fences, and GCC warns about every
// fence in that build; these wrappers keep the fence (it still executes) without the warning.
// Code that relies on a fence to hand data to another thread must also give ThreadSanitizer an
// acquire/release pair it can see, or that build reports a race that is not there.
//
// LightThreadFence and HeavyThreadFence are an asymmetric pair for a handshake in which one side
// runs very often and the other seldom (a job queued, against a worker going to sleep): the light
// side only keeps the compiler from reordering, and the heavy side makes every running thread of
// the process pass a full fence (Linux's membarrier), so the pair orders as two full fences would.
// Until EnableAsymmetricThreadFences has succeeded, and on a system without membarrier, both are
// full fences. It must succeed before any thread uses the pair: a light fence that does not
// know it is light yet is a full one and stays correct, but the heavy side must never be full while
// a light side is light.
#include <atomic>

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

// Set once, never cleared: whether the light fence may be light.
inline std::atomic<bool> gAsymmetricThreadFences{false};

// Registers the process for the heavy fence. True when the pair is asymmetric from now on.
bool EnableAsymmetricThreadFences();

inline void LightThreadFence()
{
    if (gAsymmetricThreadFences.load(std::memory_order_relaxed))
        std::atomic_signal_fence(std::memory_order_seq_cst);
    else
        FullThreadFence();
}

void HeavyThreadFence();

}  // namespace vel
