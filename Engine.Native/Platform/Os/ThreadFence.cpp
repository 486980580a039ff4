#include "Platform/Os/ThreadFence.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vel
{
namespace
{
long Membarrier(int command)
{
    return syscall(__NR_membarrier, command, 0, 0);
}
}  // namespace

bool EnableAsymmetricThreadFences()
{
    if (gAsymmetricThreadFences.load(std::memory_order_relaxed))
        return true;
    const long supported = Membarrier(MEMBARRIER_CMD_QUERY);
    if (supported < 0 || !(supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED))
        return false;
    if (Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) != 0)
        return false;
    gAsymmetricThreadFences.store(true, std::memory_order_relaxed);
    return true;
}

void HeavyThreadFence()
{
    // The full fence orders this thread's own accesses; membarrier then orders every other
    // running thread's, which may be using the light fence.
    FullThreadFence();
    if (gAsymmetricThreadFences.load(std::memory_order_relaxed))
        Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED);
}

}  // namespace vel
