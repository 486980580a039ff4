#pragma once
// The fence an object carries after a context other than the render context made or filled it.
// GPU layer sources only.
//
// Contexts share objects but not the order of their work: a texture filled on a loading thread
// may still be in that context's queue when the render thread draws with it. The filling context
// places a fence (and flushes, so the fence can signal); any context that touches the object next
// waits on it in its own queue first, once.
#include <atomic>

namespace vel
{

class GpuObjectFence
{
public:
    GpuObjectFence() = default;
    ~GpuObjectFence() { Drop(); }
    GpuObjectFence(const GpuObjectFence&) = delete;
    GpuObjectFence& operator=(const GpuObjectFence&) = delete;

    // After the calling context changed the object. `renderContext` tells whether that context is
    // the render context, whose own queue orders its later work: no fence is needed then.
    void Publish(bool renderContext);
    // Before the calling context touches the object: its queue waits for the last change made in
    // another context.
    void Await();
    // Deletes a fence nobody waited on (the object goes). Needs a current context when one is set.
    void Drop();
    bool IsPending() const { return mSync.load(std::memory_order_acquire) != nullptr; }

private:
    std::atomic<void*> mSync{nullptr};
};

}  // namespace vel
