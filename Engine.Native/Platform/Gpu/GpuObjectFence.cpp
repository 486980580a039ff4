#include "Platform/Gpu/GpuObjectFence.h"

#include "Platform/Gpu/GlFunctions.h"

namespace vel
{

void GpuObjectFence::Publish(bool renderContext)
{
    if (renderContext)
        return;
    GLsync sync = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl::Flush();
    // Every change awaits the object first, so a fence still set came from this same queue and
    // the new one, placed later, covers it.
    void* previous = mSync.exchange(sync, std::memory_order_acq_rel);
    if (previous)
        gl::DeleteSync(static_cast<GLsync>(previous));
}

void GpuObjectFence::Await()
{
    void* sync = mSync.exchange(nullptr, std::memory_order_acq_rel);
    if (!sync)
        return;
    gl::WaitSync(static_cast<GLsync>(sync), 0, GL_TIMEOUT_IGNORED);
    gl::DeleteSync(static_cast<GLsync>(sync));
}

void GpuObjectFence::Drop()
{
    void* sync = mSync.exchange(nullptr, std::memory_order_acq_rel);
    if (sync)
        gl::DeleteSync(static_cast<GLsync>(sync));
}

}  // namespace vel
