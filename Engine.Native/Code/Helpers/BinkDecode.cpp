// The frame pipeline of a movie: requests queued while a frame is recorded (main thread), decoded
// one at a time on the loading task scheduler, waited for and shown on the render thread.
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <algorithm>
#include <string>

namespace vel
{
namespace
{
bool IsAppWindowActive()
{
    // Before the application exists the window counts as inactive.
    return App::Exists() && App::Instance()->mHasFocus;
}

// Steps one frame on when the target follows the frame decoded last, else seeks from the key frame.
// False, with the reason in BinkGetError, when the frame did not decode: the planes then keep the
// frame shown before.
bool DecodeFrame(BinkHandle* handle, bool nextFrame, uint32_t frame)
{
    // No handle counts as success, which lets Run make the mask call unconditionally and pass null
    // for a movie without a mask.
    if (handle == nullptr)
        return true;
    if (!nextFrame)
        BinkGoto(handle, frame);
    else
        BinkNextFrame(handle);
    return BinkDoFrame(handle);
}

// A damaged frame fails again at every frame that catches up through it, so a reason is logged
// only when it differs from the one logged last for the movie.
void LogDecodeFailure(std::string& lastLogged, const char* movie, bool mask)
{
    const std::string reason = BinkGetError();
    if (reason == lastLogged)
        return;
    lastLogged = reason;
    VEL_LOG(kLogError, "BinkErr: %s%s: %s", movie, mask ? " (mask)" : "", reason.c_str());
}
}  // namespace

const Bink::Movie::DecodeWaitSeam* Bink::Movie::sDecodeWaitSeam = nullptr;

void Bink::Movie::SetFrame(int32_t frame)
{
    const int32_t total = GetTotalFrames();
    // Frames count from 1 and the last one is included: a movie of 100 frames accepts 1 to 100.
    if (frame <= 0 || frame > total)
        VEL_REPORT("frame > 0 && frame <= GetTotalFrames()", nullptr, "Requesting bad frame: %d/%d, (%s)", frame, total,
                   mName.c_str());
    // Stored all the same: BeginGoto restarts the movie on a bad frame.
    mRequestedFrame = frame;
}

int32_t Bink::Movie::GetTotalFrames() const
{
    if (mHbink == nullptr)
    {
        VEL_REPORT("mHbink != nullptr", nullptr);
        return 0;
    }
    return static_cast<int32_t>(mHbink->Frames);
}

void Bink::Movie::SubmitDecodeTask()
{
    // The task holds a plain pointer to this movie, so the movie must stay alive until the task
    // has finished. Callers hold mMutex, which guards the task handle written here.
    mDecodeTask = LoadTaskScheduler.Submit([this] { Run(); });
}

bool Bink::Movie::BeginGoto()
{
    // Drawing the same frame again queues nothing; the planes decoded for it are still good.
    if (mRequestedFrame == mQueuedFrame)
        return false;
    if (mHbink == nullptr || mIsLoading)
    {
        VEL_LOG(kLogError, "BinkErr: Bink not finished loading or loading failed, skipping EndGoTo()! (%s)",
                mName.c_str());
        return false;
    }
    if (mRequestedFrame < 1 || mRequestedFrame > GetTotalFrames())
    {
        VEL_LOG(kLogError, "BinkErr: Requesting invalid bink frame! Restarting movie (%s)", mName.c_str());
        VEL_ASSERT_FAIL_MSG("Requesting invalid bink frame! Restarting movie (%s)", mName.c_str());
        mRequestedFrame = 1;
    }
    mUsedInDraw = true;
    MutexLock lock(mMutex);
    // Records the frame queued last, not the one decoded last: later requests are compared with
    // this, while Run keeps its own position in mCurrentFrame.
    mQueuedFrame = mRequestedFrame;
    // The counters only grow, and their difference is the number of waiting requests. With write 5
    // and read 2 the ring is full: slot 5 % 3 = 2 is also the slot of the oldest request, 2 % 3 =
    // 2.
    if (mWriteTask - mReadTask >= static_cast<uint32_t>(TASK_QUEUE_SIZE))
    {
        VEL_LOG(kLogError, "Task overrun, writeTask %u, readTask %u - %s", mWriteTask, mReadTask, mName.c_str());
        VEL_CHECK(false, "mWriteTask - mReadTask < TASK_QUEUE_SIZE", nullptr,
                  "Task overrun, writeTask %u, readTask %u - %s", mWriteTask, mReadTask, mName.c_str());
    }
    mTaskQueue[mWriteTask % TASK_QUEUE_SIZE] = mRequestedFrame;
    ++mWriteTask;
    // Zero means no task is outstanding, so this request must start one. Otherwise it waits in the
    // ring until OnTextureUsedInDraw submits the next task, which keeps decoding to one task at a
    // time per movie.
    if (mDecodeTask == 0)
        SubmitDecodeTask();
    return true;
}

// Takes one request from the ring and decodes it into the movie and its mask. The lock covers only
// the taking, so the main thread can queue more during a long decode; the decoding position needs
// no lock here because a movie's tasks do not overlap.
void Bink::Movie::Run()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::Bink::Movie::Run", __FILE__, __LINE__);
    int32_t nextFrame = 0;
    {
        // Taken under the lock: on an overrun BeginGoto writes the slot this task reads next.
        MutexLock lock(mMutex);
        if (mWriteTask - mReadTask == 0)
        {
            VEL_REPORT("(mWriteTask - mReadTask) > 0", nullptr);
            return;
        }
        nextFrame = mTaskQueue[mReadTask % TASK_QUEUE_SIZE];
        ++mReadTask;
    }
    if (mIsLoading)
    {
        VEL_LOG(kLogError, "BinkErr: Bink %s loading incomplete, decompression will fail.", mName.c_str());
        VEL_CHECK(false, "!mIsLoading", nullptr, "BinkErr: Bink %s loading incomplete, decompression will fail.",
                  mName.c_str());
    }
    if (nextFrame <= 0)
        VEL_REPORT("nextFrame > 0", nullptr);
    // The request has already been taken from the ring, so it is dropped here and mCurrentFrame
    // keeps its value.
    if (mHbink == nullptr || nextFrame <= 0)
        return;
    const uint32_t keyFrame = BinkGetKeyFrame(mHbink, static_cast<uint32_t>(nextFrame));
    const uint32_t distanceFromKeyFrame = static_cast<uint32_t>(nextFrame) - keyFrame;
    const int32_t distanceFromCurrent = nextFrame - mCurrentFrame;
    // Only the direct successor is stepped to: 5 to 6 steps, while 5 to 8, 5 to 4 and 5 to 5 all
    // seek. The first test sends the very first decode, with mCurrentFrame still -1, to the seek.
    if (mCurrentFrame >= 0 && distanceFromCurrent == 1)
    {
        ProfileZone step;
        ProfileZone::Begin(step, "BinkNextFrame", __FILE__, __LINE__);
        if (!DecodeFrame(mHbink, true, static_cast<uint32_t>(nextFrame)))
            LogDecodeFailure(mLastDecodeError, mName.c_str(), false);
        // The mask moves even if the movie's own frame failed, so that the two stay on the same
        // frame number.
        if (!DecodeFrame(mHasMask ? mHbinkMask : nullptr, true, static_cast<uint32_t>(nextFrame)))
            LogDecodeFailure(mLastDecodeError, mName.c_str(), true);
    }
    else
    {
        ProfileZone seek;
        ProfileZone::Begin(seek, "BinkGoto", __FILE__, __LINE__);
        // At least 1, so a movie without an area cannot cause a division by zero.
        const uint32_t area = std::max(mHbink->Width * mHbink->Height, 1u);
        // The smaller the picture, the more frames are tolerated: 1920 x 1088 allows 8 and 960 x
        // 544 allows 32. Going from frame 41 back to 40 with the key frame at 1 is a distance of
        // 39, which is reported for the smaller size too.
        const uint32_t limit = (kMaxDistance * kScreenArea) / area;
        if (distanceFromCurrent == -1 && distanceFromKeyFrame > limit)
            VEL_REPORT(
                "distanceFromCurrent != -1 || distanceFromKeyFrame <= (uint32_t)( ( kMaxDistance * kScreenArea ) / "
                "( mHbink->Height * mHbink->Width ) )",
                nullptr,
                "PERF WARNING: %s is playing backwards and decompressing more than %u frames. Needs additional "
                "keyframes. %d -> %d, distanceFromKeyFrame = %u, distanceFromCurrent = %d",
                mName.c_str(), limit, mCurrentFrame, nextFrame, distanceFromKeyFrame, distanceFromCurrent);
        if (!DecodeFrame(mHbink, false, static_cast<uint32_t>(nextFrame)))
            LogDecodeFailure(mLastDecodeError, mName.c_str(), false);
        if (!DecodeFrame(mHasMask ? mHbinkMask : nullptr, false, static_cast<uint32_t>(nextFrame)))
            LogDecodeFailure(mLastDecodeError, mName.c_str(), true);
    }
    // Set after a failed decode as well, so the next frame in sequence steps on instead of
    // seeking.
    mCurrentFrame = nextFrame;
}

void Bink::Movie::EndGoto()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::Bink::Movie::EndGoto", __FILE__, __LINE__);
    // Waits at most five times 2 ms for a load to finish, then carries on whatever the result.
    for (int32_t tries = 0; mIsLoading && tries < kLoadWaitTries; ++tries)
    {
        ProfileZone wait;
        ProfileZone::Begin(wait, "waitForBinkLoad", __FILE__, __LINE__);
        VEL_LOG(kLogError, "BinkErr: Bink %s not loaded, timeout for %d ms", mName.c_str(), kLoadWaitMs);
        Thread::Sleep(kLoadWaitMs);
    }
    uint32_t task = 0;
    int32_t frame = 0;
    {
        // Copied so that the lock is released before the wait: Run needs the same mutex to take
        // its request, and holding it here would block the very task being waited for.
        MutexLock lock(mMutex);
        task = mDecodeTask;
        frame = mQueuedFrame;
    }
    {
        ProfileZone wait;
        ProfileZone::Begin(wait, "waitForBinkDecompression", __FILE__, __LINE__);
        const DecodeWaitSeam* seam = sDecodeWaitSeam;
        const bool windowActive = seam != nullptr ? seam->mWindowActive : IsAppWindowActive();
        // An inactive window may be held by a debugger or a drag; only an active one can time out.
        const uint32_t timeout = windowActive ? kDecodeTimeoutMs : WorkerManager::kNoTimeout;
        const bool done = seam != nullptr && seam->mWait != nullptr ? seam->mWait(task, timeout)
                                                                    : LoadTaskScheduler.Wait(task, timeout);
        if (!done)
            VEL_LOG(kLogError, "BinkErr: %s is taking longer than %d ms to decompress frame %d, probable corruption",
                    mName.c_str(), static_cast<int32_t>(timeout), frame);
    }
    // Must follow the wait, since the task writes the planes that are shown here.
    UpdateTexturesFromBink();
}

void Bink::Movie::OnTextureUsedInDraw()
{
    MutexLock lock(mMutex);
    if (mIsLoading)
    {
        VEL_LOG(kLogError, "BinkErr: OnTextureUsedInDraw()::Bink Still Loading! %s", mName.c_str());
        VEL_CHECK(false, "!mIsLoading", nullptr, "BinkErr: OnTextureUsedInDraw()::Bink Still Loading! %s",
                  mName.c_str());
    }
    // On this early return the handle stays set, so BeginGoto does not start a second task beside
    // the running one; requests still queued wait for a later call of this method.
    if (!LoadTaskScheduler.IsDone(mDecodeTask))
    {
        VEL_LOG(kLogError, "Bink decompression is falling behind! (%s)", mName.c_str());
        VEL_ASSERT_FAIL_MSG("Bink decompression is falling behind! (%s)", mName.c_str());
        return;
    }
    // With write 5 and read 4 one request is left and gets its task now. With equal counters the
    // handle is cleared, which tells BeginGoto to submit the next request itself.
    if (mWriteTask != mReadTask)
        SubmitDecodeTask();
    else
        mDecodeTask = 0;
}

}  // namespace vel
