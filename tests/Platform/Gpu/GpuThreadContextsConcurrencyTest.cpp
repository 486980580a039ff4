// Threads other than the render thread make and fill GPU objects in contexts of their own; the
// render context uses the objects once they are handed over.
#include "GpuTestWindow.h"

#include "Platform/Gpu/GpuThreadContexts.h"
#include "Platform/Os/LogCapture.h"
#include "Support/TestEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
// Lets a thread that waits for `signal` go, and joins it, however the test leaves its scope.
class ReleaseAndJoin
{
public:
    // Keeps references only, so the event and the thread must be declared before this object and
    // outlive it.
    ReleaseAndJoin(test::TestEvent& signal, std::thread& thread) : mSignal(signal), mThread(thread) {}
    // The signal has to come before the join: the thread waits for it, and joining first would
    // never return. A failed ASSERT returns from the test early, and a std::thread destroyed while
    // still joinable would end the process.
    ~ReleaseAndJoin()
    {
        mSignal.Set();
        mThread.join();
    }
    // A copy would join the same thread a second time.
    ReleaseAndJoin(const ReleaseAndJoin&) = delete;
    ReleaseAndJoin& operator=(const ReleaseAndJoin&) = delete;

private:
    test::TestEvent& mSignal;
    std::thread& mThread;
};

class GpuThreadContextsConcurrencyTest : public test::GpuTestWindow
{
};

TEST_F(GpuThreadContextsConcurrencyTest, ObjectsMadeOnALoadingThreadReadBackExactlyOnTheRenderThread)
{
    // 8 x 4 texels of 4 bytes are 128 bytes. The pattern wraps (i = 36 gives 255, i = 37 gives 6)
    // but repeats no value within 256 steps, so a shifted row or swapped channel shows up.
    std::vector<uint8_t> texels(8 * 4 * 4);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint8_t>(i * 7 + 3);
    GpuTexture* texture = nullptr;
    GpuRenderTarget* target = nullptr;
    bool fencedForRenderThread = false;
    test::TestEvent made;
    test::TestEvent used;
    // The loading thread keeps its context while the render thread uses its objects.
    std::thread loader([&] {
        texture = test::AddFilledTexture(&mDevice, GpuImageFormat::B8G8R8A8_UNORM, 8, 4, texels);
        GpuRenderTargetDesc desc;
        desc.mWidth = 4;
        desc.mHeight = 4;
        desc.mFormat = GpuImageFormat::R8G8B8A8_UNORM;
        addRenderTarget(&mDevice, &desc, &target);
        // Taken before the hand-over, because the render thread's first use of the texture clears
        // the pending fence, as checked after ReadTexture below.
        fencedForRenderThread = texture && texture->mFence.IsPending();
        made.Set();
        // Staying alive here keeps the thread's context taken, which the free count of capacity -
        // 1 relies on. The objects are removed only once the render thread has finished with them.
        used.Wait();
        removeRenderTarget(&mDevice, target);
        removeResource(texture);
    });
    {
        // The inner block ends this object's life, and so joins the loader, before the last check
        // counts the free contexts.
        ReleaseAndJoin finish(used, loader);
        ASSERT_TRUE(made.Wait());
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(fencedForRenderThread);
        EXPECT_EQ(mDevice.GetThreadContexts().GetFreeCount(), mDevice.GetThreadContextCapacity() - 1);

        EXPECT_EQ(ReadTexture(texture), texels);
        EXPECT_FALSE(texture->mFence.IsPending());
        beginCmd(mCmd);
        GpuLoadActionsDesc clear;
        clear.mLoadActionsColor[0] = GpuLoadAction::Clear;
        clear.mClearColorValues[0].mColor[0] = 1.0f;
        cmdBindRenderTargets(mCmd, 1, &target, nullptr, &clear);
        endCmd(mCmd);
        SubmitAndWait(mCmd);
        std::vector<uint8_t> cleared = ReadTexture(target->mTexture);
        ASSERT_EQ(cleared.size(), 4u * 4u * 4u);
        // Only red was set, so the expected alpha of 0 comes from the clear value's default.
        EXPECT_EQ((test::Pixel{cleared[0], cleared[1], cleared[2], cleared[3]}), (test::Pixel{255, 0, 0, 0}));
    }
    // The thread gave its context back as it ended.
    EXPECT_EQ(mDevice.GetThreadContexts().GetFreeCount(), mDevice.GetThreadContextCapacity());
}

TEST_F(GpuThreadContextsConcurrencyTest, AThreadBeyondTheContextsGetsNone)
{
    // As many threads as there are contexts take one each and hold it until `release`, so the
    // extra thread finds none left.
    const uint32_t capacity = mDevice.GetThreadContextCapacity();
    ASSERT_GT(capacity, 0u);
    std::mutex mutex;
    std::condition_variable tried;
    uint32_t attempts = 0;
    uint32_t holding = 0;
    test::TestEvent release;
    std::vector<std::thread> holders;
    for (uint32_t i = 0; i < capacity; ++i)
    {
        holders.emplace_back([&] {
            bool held = mDevice.EnsureContext();
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++attempts;
                holding += held ? 1 : 0;
            }
            tried.notify_all();
            release.Wait();
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The time limit lets a stuck thread fail the check below instead of blocking the test for
        // good.
        tried.wait_for(lock, std::chrono::seconds(60), [&] { return attempts == capacity; });
    }
    // An EXPECT, not an ASSERT: returning here would destroy threads that are not yet joined.
    EXPECT_EQ(holding, capacity);

    LogCapture capture;
    // A non-null start value, so that null afterwards can only come from the refused call.
    GpuBuffer* buffer = reinterpret_cast<GpuBuffer*>(1);
    std::thread extra([&] { buffer = test::AddReadBackBuffer(&mDevice, 64); });
    extra.join();
    EXPECT_EQ(buffer, nullptr);
    EXPECT_TRUE(capture.Contains("GL contexts of loading threads are taken"));
    // Only after the extra thread has ended; released earlier, a holder's context could become
    // free for it.
    release.Set();
    for (std::thread& holder : holders)
        holder.join();
    EXPECT_EQ(mDevice.GetThreadContexts().GetFreeCount(), capacity);
}

TEST_F(GpuThreadContextsConcurrencyTest, OtherThreadsWaitForTheQueueAndItsFences)
{
    GpuRenderTarget* target = nullptr;
    GpuRenderTargetDesc desc;
    desc.mWidth = 256;
    desc.mHeight = 256;
    desc.mFormat = GpuImageFormat::R8G8B8A8_UNORM;
    addRenderTarget(&mDevice, &desc, &target);
    ASSERT_NE(target, nullptr);
    beginCmd(mCmd);
    GpuLoadActionsDesc clear;
    clear.mLoadActionsColor[0] = GpuLoadAction::Clear;
    cmdBindRenderTargets(mCmd, 1, &target, nullptr, &clear);
    endCmd(mCmd);
    GpuQueueSubmitDesc submit;
    submit.mCmdCount = 1;
    submit.mCmds = &mCmd;
    submit.mSignalFence = mFence;
    queueSubmit(mQueue, &submit);

    // The submit comes before the thread starts, so the waiter finds the fence already submitted.
    // Incomplete as the start value means that Complete must have been written by the status call.
    GpuFenceStatus status = GpuFenceStatus::Incomplete;
    std::thread waiter([&] {
        waitQueueIdle(mQueue);
        waitForFences(&mDevice, 1, &mFence);
        getFenceStatus(&mDevice, mFence, &status);
        // Gives the context back by hand, where the loader in the first test leaves that to the
        // thread's end.
        mDevice.ReleaseThreadContext();
    });
    waiter.join();
    EXPECT_EQ(status, GpuFenceStatus::Complete);
    removeRenderTarget(&mDevice, target);
}
}  // namespace
}  // namespace vel
