#pragma once
// The graphics queue: it runs submitted command buffers on the render context, in submit order,
// and presents swap-chain images. Submits and presents need the render context current on the
// calling thread; anything else is refused with an error line. Waiting for the queue to go idle
// works on any thread that can have a context of the device.
#include <cstdint>
#include <mutex>

namespace vel
{

class GpuDevice;
class GpuFence;
class GpuSwapChain;
struct GpuCmd;
struct GpuSemaphore;

enum class GpuQueueType : uint8_t
{
    Graphics,
    Transfer,
    Compute,
};

// Flags and priority are accepted for the caller's sake: OpenGL has the one queue.
struct GpuQueueDesc
{
    GpuQueueType mType = GpuQueueType::Graphics;
    uint32_t mFlags = 0;
    uint32_t mPriority = 0;
};

// mSubmitDone is accepted for the caller's sake: a submit is complete when it returns.
struct GpuQueueSubmitDesc
{
    uint32_t mCmdCount = 0;
    GpuCmd** mCmds = nullptr;
    GpuFence* mSignalFence = nullptr;
    uint32_t mWaitSemaphoreCount = 0;
    GpuSemaphore** mWaitSemaphores = nullptr;
    uint32_t mSignalSemaphoreCount = 0;
    GpuSemaphore** mSignalSemaphores = nullptr;
    bool mSubmitDone = false;
};

// mSubmitDone is accepted for the caller's sake: a present is complete when it returns.
struct GpuQueuePresentDesc
{
    GpuSwapChain* mSwapChain = nullptr;
    uint32_t mIndex = 0;
    uint32_t mWaitSemaphoreCount = 0;
    GpuSemaphore** mWaitSemaphores = nullptr;
    bool mSubmitDone = false;
};

class GpuQueue
{
public:
    explicit GpuQueue(GpuDevice* device) : mDevice(device) {}
    ~GpuQueue();
    GpuQueue(const GpuQueue&) = delete;
    GpuQueue& operator=(const GpuQueue&) = delete;

    GpuDevice* GetDevice() const { return mDevice; }
    // Render context current: remembers where the last submit ended, for WaitIdle on other threads.
    void MarkSubmitted();
    void WaitIdle();

private:
    GpuDevice* mDevice;
    std::mutex mMutex;
    void* mLastSubmit = nullptr;
};

// Only a graphics queue can be made.
void addQueue(GpuDevice* renderer, const GpuQueueDesc* desc, GpuQueue** queue);
void removeQueue(GpuDevice* renderer, GpuQueue* queue);

// Runs each ended command buffer in order (one not ended is skipped, with an error line), then
// places the signal fence.
void queueSubmit(GpuQueue* queue, const GpuQueueSubmitDesc* desc);
// Presents image mIndex of the swap chain; false, after an error line, when it cannot.
bool queuePresent(GpuQueue* queue, const GpuQueuePresentDesc* desc);
void waitQueueIdle(GpuQueue* queue);

}  // namespace vel
