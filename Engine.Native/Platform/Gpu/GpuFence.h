#pragma once
// Fences and semaphores of the graphics queue.
//
// A fence is placed by a submit and signals once the GPU has done everything submitted before it;
// fences signal in submit order. Its status and waits may be asked for on any thread that can
// have a context of the device. Semaphores order work between submits and presents; OpenGL runs
// one queue in order by itself, so a semaphore only records that it was signalled.
#include <cstdint>
#include <mutex>

namespace vel
{

class GpuDevice;

enum class GpuFenceStatus : uint8_t
{
    Complete,
    Incomplete,
    NotSubmitted,
};

class GpuFence
{
public:
    explicit GpuFence(GpuDevice* device) : mDevice(device) {}
    ~GpuFence();
    GpuFence(const GpuFence&) = delete;
    GpuFence& operator=(const GpuFence&) = delete;

    // With the context that submitted current: the fence follows everything submitted so far.
    void Place();
    GpuFenceStatus GetStatus();
    void Wait();

private:
    GpuDevice* mDevice;
    std::mutex mMutex;
    void* mSync = nullptr;
    bool mSubmitted = false;
};

struct GpuSemaphore
{
    bool mSignaled = false;
};

void addFence(GpuDevice* renderer, GpuFence** fence);
void removeFence(GpuDevice* renderer, GpuFence* fence);
void addSemaphore(GpuDevice* renderer, GpuSemaphore** semaphore);
void removeSemaphore(GpuDevice* renderer, GpuSemaphore* semaphore);

void getFenceStatus(GpuDevice* renderer, GpuFence* fence, GpuFenceStatus* status);
// Waits until each fence has signalled; a fence never submitted does not hold the wait.
void waitForFences(GpuDevice* renderer, uint32_t fenceCount, GpuFence** fences);

}  // namespace vel
