/*
 * Plays small written movies through the request and draw steps and checks the decoded planes, the
 * counters and the reports. SetFrame stores the wanted frame, BeginGoto queues it and starts a
 * decode task if none is pending, EndGoto waits for that task, and OnTextureUsedInDraw starts the
 * next one while requests remain. The write and read counters show how many requests were queued
 * and how many were taken. Tests that need requests to pile up block the scheduler first and
 * unblock it before they look at the decoded frame.
 */
#include "Code/Helpers/Bink.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Movie/MovieFileFormat.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include "BinkPipelineFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using BinkDecodeTest = test::BinkPipelineFixture;

// The decode wait of the render thread as a test holds it: records each time-out asked for and
// answers that the task did not finish.
std::mutex sWaitLock;
// Shared by the whole file, so a test clears it before it counts on its contents.
std::vector<uint32_t> sWaitTimeouts;
bool TimedOutWait(uint32_t, uint32_t timeoutMs)
{
    std::lock_guard<std::mutex> lock(sWaitLock);
    sWaitTimeouts.push_back(timeoutMs);
    return false;
}

TEST_F(BinkDecodeTest, EachDrawShowsItsFrameSteppingForwardAndSeekingOtherwise)
{
    // mNext marks a request for the frame right after the one shown, which is decoded by a single
    // step; another request must seek. So 2 to 3 steps, while 3 to 2 and 2 to 10 seek.
    struct Case
    {
        int32_t mFrame;
        bool mNext;
    };
    // The first request always seeks; a key frame comes every 4 frames.
    const Case cases[] = {{1, false}, {2, true}, {3, true}, {2, false}, {10, false}, {11, true}, {1, false}};
    Bink::Movie* movie = Open("Clip", true);
    ASSERT_TRUE(movie->mHasMask);
    for (const Case& step : cases)
    {
        // The handle's counters run on over the whole movie, so each step is judged by the
        // difference across its own draw.
        const BinkHandleCounts before = BinkGetHandleCounts(movie->mHbink);
        const BinkHandleCounts maskBefore = BinkGetHandleCounts(movie->mHbinkMask);
        ASSERT_TRUE(Play(*movie, step.mFrame)) << step.mFrame;
        const BinkHandleCounts after = BinkGetHandleCounts(movie->mHbink);
        const BinkHandleCounts maskAfter = BinkGetHandleCounts(movie->mHbinkMask);
        EXPECT_EQ(after.mNextFrames - before.mNextFrames, step.mNext ? 1u : 0u) << step.mFrame;
        EXPECT_EQ(after.mGotos - before.mGotos, step.mNext ? 0u : 1u) << step.mFrame;
        EXPECT_EQ(maskAfter.mDoFrames - maskBefore.mDoFrames, 1u) << "the mask decodes in lockstep";
        EXPECT_EQ(movie->mCurrentFrame, step.mFrame);
        for (uint32_t plane = 0; plane < kBinkPlaneCount; ++plane)
        {
            EXPECT_EQ(PlaneMismatch(*movie->mFrameBuffers, plane, uint32_t(step.mFrame), 0), "")
                << "frame " << step.mFrame << " plane " << plane;
            EXPECT_EQ(PlaneMismatch(*movie->mMaskFrameBuffers, plane, uint32_t(step.mFrame), kMaskFrameOffset), "")
                << "mask frame " << step.mFrame << " plane " << plane;
        }
    }
    EXPECT_TRUE(movie->mUsedInDraw);
    // Each of the seven draws queued one request, and the read counter has caught up with the
    // write counter.
    EXPECT_EQ(movie->mWriteTask, uint32_t(std::size(cases)));
    EXPECT_EQ(movie->mReadTask, movie->mWriteTask);
    EXPECT_EQ(movie->mDecodeTask, 0u) << "no request left, so no task";
    VEL_DELETE(movie);
}

TEST_F(BinkDecodeTest, AFrameLargerThanItsMovieIsLoggedOnceAndTheNextKeyFrameShows)
{
    WriteMovie("Huge", 16, 8, false, 0);
    const std::string path = mDir.File("Huge.bik");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    MovieFileInfo info;
    std::string error;
    // The frame table gives the place of the first frame's data in the file.
    ASSERT_TRUE(ReadMovieFileInfo(bytes.data(), bytes.size(), info, error)) << error;
    // Frame 1's key frame header: its width - 1 is the 16 bits from bit 36, so it declares 16000 x 8.
    uint8_t* header = bytes.data() + info.mFrames[0].mOffset;
    const uint32_t width = 15999;
    // Writes the number from its highest bit down, one bit at a time, because the field does not
    // start on a byte: bit 36 is mask 0x08 of byte 4, and bit 51, the last, is mask 0x10 of byte
    // 6. The other bits of those bytes keep their values.
    for (uint32_t i = 0; i < 16; ++i)
    {
        const uint32_t bit = 36 + i;
        const uint8_t mask = uint8_t(0x80u >> (bit % 8));
        header[bit / 8] = uint8_t((width >> (15 - i)) & 1u ? header[bit / 8] | mask : header[bit / 8] & ~mask);
    }
    // The unnamed stream closes at the end of this statement, so the whole file is written before
    // the movie is opened.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    Bink::Movie* movie = Open("Huge", false);
    ASSERT_NE(movie->mHbink, nullptr);
    LogCapture log;
    for (int32_t frame = 1; frame <= 5; ++frame)
        ASSERT_TRUE(Play(*movie, frame)) << frame;
    // Frames 1 to 4 all depend on the damaged key frame, yet the message appears once; with a key
    // frame every 4 frames, frame 5 is the first that can be decoded without it.
    EXPECT_EQ(log.Count("BinkErr: Huge: frame 1 declares a picture size of 16000 x 8, not the movie's size of 16 x 8"),
              1u)
        << "frames 2 to 4 catch up through frame 1 and fail alike";
    for (uint32_t plane = kBinkPlaneY; plane <= kBinkPlaneCb; ++plane)
        EXPECT_EQ(PlaneMismatch(*movie->mFrameBuffers, plane, 5, 0), "") << "key frame 5, plane " << plane;
    VEL_DELETE(movie);
}

TEST_F(BinkDecodeTest, SteppingBackFarFromAKeyFrameIsReportedAndDecodedAllTheSame)
{
    // A movie as large as a plane may be: 0xFF0000 / (2046 x 1536) allows 5 frames from the key
    // frame when stepping back by one.
    MovieWriterOptions options;
    options.mWidth = 2046;
    options.mHeight = 1536;
    options.mFrames = 8;
    options.mKeyInterval = 8;
    options.mLossyQuantizer = 63;
    WriteMovie("Large", options, 0);
    Bink::Movie* movie = Open("Large", false);
    ASSERT_FALSE(movie->mIsLoading);
    struct Case
    {
        int32_t mFrame;
        bool mReported;
    };
    // The only key frame is frame 1. Going from 8 to 7 is 6 frames from it, over the limit of 5,
    // so it is reported; 7 to 6 is exactly 5 away and passes. The last step to 7 is again 6 away
    // but goes forward, which is not reported.
    const Case cases[] = {{8, false}, {7, true}, {6, false}, {7, false}};
    for (const Case& step : cases)
    {
        // A new recorder for each step keeps one step's report out of the next step's count.
        test::AssertRecorder reports;
        ASSERT_TRUE(Play(*movie, step.mFrame));
        EXPECT_EQ(movie->mCurrentFrame, step.mFrame);
        EXPECT_EQ(reports.Count(), step.mReported ? 1u : 0u) << step.mFrame;
        if (step.mReported)
        {
            EXPECT_TRUE(reports.Saw("PERF WARNING: Large is playing backwards and decompressing more than 5 frames. "
                                    "Needs additional keyframes. 8 -> 7, distanceFromKeyFrame = 6, "
                                    "distanceFromCurrent = -1"));
        }
    }
    VEL_DELETE(movie);
}

TEST_F(BinkDecodeTest, ASecondDrawOfTheSameFrameQueuesNothing)
{
    Bink::Movie* movie = Open("Clip", false);
    movie->SetFrame(5);
    EXPECT_TRUE(movie->BeginGoto());
    EXPECT_FALSE(movie->BeginGoto()) << "the frame queued last is still good";
    Draw(*movie);
    // The refused second call left the write counter alone.
    EXPECT_EQ(movie->mWriteTask, 1u);
    EXPECT_EQ(movie->mCurrentFrame, 5);
    VEL_DELETE(movie);
}

TEST_F(BinkDecodeTest, AFrameOutsideTheMovieRestartsItAtFrameOne)
{
    // Clip has 12 frames, numbered from 1, so these are the values just below and just past the
    // range and a negative one.
    for (const int32_t bad : {0, 13, -4})
    {
        Bink::Movie* movie = Open("Clip", false);
        LogCapture log;
        test::AssertRecorder reports;
        movie->SetFrame(bad);
        EXPECT_TRUE(reports.Saw("Requesting bad frame: " + std::to_string(bad) + "/12, (Clip)"));
        // SetFrame reports the bad number but keeps it; the change to frame 1 comes in BeginGoto
        // and shows in mQueuedFrame.
        EXPECT_EQ(movie->mRequestedFrame, bad) << "stored all the same";
        EXPECT_TRUE(movie->BeginGoto());
        EXPECT_TRUE(log.Contains("BinkErr: Requesting invalid bink frame! Restarting movie (Clip)"));
        EXPECT_TRUE(reports.Saw("Requesting invalid bink frame! Restarting movie (Clip)"));
        EXPECT_EQ(movie->mQueuedFrame, 1);
        Draw(*movie);
        EXPECT_EQ(movie->mCurrentFrame, 1) << bad;
        VEL_DELETE(movie);
    }
}

TEST_F(BinkDecodeTest, APlaceholderHasNoFramesAndQueuesNothing)
{
    // Made from a name alone, without opening a file, so it has no movie handle.
    Bink::Movie* placeholder = VEL_NEW(Bink::Movie, HashGuid("Nothing"));
    LogCapture log;
    test::AssertRecorder reports;
    EXPECT_EQ(placeholder->GetTotalFrames(), 0);
    placeholder->SetFrame(3);
    EXPECT_TRUE(reports.Saw("mHbink != nullptr"));
    // The total is 0 without a handle, so no frame number is in range and a second report follows
    // the one for the handle.
    EXPECT_TRUE(reports.Saw("Requesting bad frame: 3/0, (Nothing)"));
    EXPECT_FALSE(placeholder->BeginGoto());
    EXPECT_TRUE(log.Contains("BinkErr: Bink not finished loading or loading failed, skipping EndGoTo()! (Nothing)"));
    EXPECT_EQ(placeholder->mWriteTask, 0u);
    VEL_DELETE(placeholder);
}

TEST_F(BinkDecodeTest, TheRenderSideOfAMovieStillLoadingWaitsBrieflyAndReports)
{
    Bink::Movie* loading = VEL_NEW(Bink::Movie, HashGuid("Nothing"));
    LogCapture log;
    test::AssertRecorder reports;
    // Nothing will ever finish loading this movie, so the call goes through its five waits of 2
    // ms, about 10 ms in all, logs the failure and returns.
    loading->EndGoto();
    EXPECT_EQ(log.Count("BinkErr: Bink Nothing not loaded, timeout for 2 ms"), 5u);
    EXPECT_TRUE(log.Contains("Bink Nothing texure being rendered is not loaded, imminent corrption."));
    loading->OnTextureUsedInDraw();
    EXPECT_TRUE(log.Contains("BinkErr: OnTextureUsedInDraw()::Bink Still Loading! Nothing"));
    EXPECT_TRUE(reports.Saw("BinkErr: OnTextureUsedInDraw()::Bink Still Loading! Nothing"));
    EXPECT_EQ(loading->mDecodeTask, 0u);
    VEL_DELETE(loading);
}

TEST_F(BinkDecodeTest, AFourthPendingRequestOverrunsAndTakesTheOldestSlot)
{
    Bink::Movie* movie = Open("Clip", false);
    // With the scheduler held, no request is taken, so the read counter stays at 0 while the write
    // counter grows.
    Block();
    LogCapture log;
    test::AssertRecorder reports;
    for (const int32_t frame : {2, 3, 4})
    {
        movie->SetFrame(frame);
        ASSERT_TRUE(movie->BeginGoto());
    }
    EXPECT_FALSE(reports.Saw("Task overrun"));
    const uint32_t pendingTask = movie->mDecodeTask;
    EXPECT_NE(pendingTask, 0u);
    movie->SetFrame(9);
    ASSERT_TRUE(movie->BeginGoto());
    EXPECT_TRUE(log.Contains("Task overrun, writeTask 3, readTask 0 - Clip"));
    EXPECT_TRUE(reports.Saw("Task overrun, writeTask 3, readTask 0 - Clip"));
    // Three requests fill the queue; the fourth has number 3 and goes to slot 3 % 3 = 0, over the
    // request for frame 2.
    EXPECT_EQ(movie->mTaskQueue[0], 9) << "the newest request took the oldest pending slot";
    EXPECT_EQ(movie->mDecodeTask, pendingTask) << "still one task";
    Unblock();
    // Read between the two halves of the draw: the second starts the next pending request, which
    // the unblocked scheduler may decode at once.
    movie->EndGoto();
    // The task takes request 0, whose slot now holds 9, so the newest frame shows first and the
    // read counter moves by one.
    EXPECT_EQ(movie->mCurrentFrame, 9);
    EXPECT_EQ(movie->mReadTask, 1u);
    movie->OnTextureUsedInDraw();
    VEL_DELETE(movie);
}

TEST_F(BinkDecodeTest, ADecodeNotDoneInTimeIsReportedAndNoNewTaskStarts)
{
    Bink::Movie* movie = Open("Clip", false);
    ASSERT_TRUE(Play(*movie, 1));
    Block();
    movie->SetFrame(2);
    ASSERT_TRUE(movie->BeginGoto());
    const uint32_t pendingTask = movie->mDecodeTask;
    ASSERT_NE(pendingTask, 0u);
    // The list is global and may hold waits from before.
    sWaitTimeouts.clear();
    for (const bool windowActive : {true, false})
    {
        // The seam is a local that the movie class reaches by pointer, so the pointer must be
        // cleared again before this pass of the loop ends.
        const Bink::Movie::DecodeWaitSeam seam{windowActive, TimedOutWait};
        Bink::Movie::sDecodeWaitSeam = &seam;
        LogCapture log;
        test::AssertRecorder reports;
        movie->EndGoto();
        movie->OnTextureUsedInDraw();
        Bink::Movie::sDecodeWaitSeam = nullptr;
        EXPECT_EQ(log.Count("BinkErr: Clip is taking longer than"), 1u);
        if (windowActive)
        {
            EXPECT_TRUE(
                log.Contains("BinkErr: Clip is taking longer than 3000 ms to decompress frame 2, probable corruption"));
        }
        EXPECT_TRUE(log.Contains("Bink decompression is falling behind! (Clip)"));
        EXPECT_TRUE(reports.Saw("Bink decompression is falling behind! (Clip)"));
        // The request for frame 2 stays with its task, which is why the same task can still
        // deliver it after Unblock below.
        EXPECT_EQ(movie->mDecodeTask, pendingTask) << "nothing changes while the task runs";
    }
    // One entry for each pass: EndGoto and OnTextureUsedInDraw together wait just once. The active
    // window gives the limit of 3000 ms, the inactive one no limit.
    EXPECT_EQ(sWaitTimeouts, (std::vector<uint32_t>{Bink::Movie::kDecodeTimeoutMs, WorkerManager::kNoTimeout}))
        << "only an active window limits the wait";
    Unblock();
    Draw(*movie);
    EXPECT_EQ(movie->mCurrentFrame, 2);
    EXPECT_EQ(movie->mDecodeTask, 0u);
    VEL_DELETE(movie);
}

TEST_F(BinkDecodeTest, TheNextTaskStartsAfterTheDrawWhileRequestsRemain)
{
    Bink::Movie* movie = Open("Clip", false);
    // Holds the scheduler until both requests are queued, so that a single task faces two of them.
    Block();
    for (const int32_t frame : {4, 5})
    {
        movie->SetFrame(frame);
        ASSERT_TRUE(movie->BeginGoto());
    }
    Unblock();
    movie->EndGoto();
    EXPECT_EQ(movie->mCurrentFrame, 4) << "one task decodes one request";
    // Still the number of the finished task: EndGoto does not clear it, and OnTextureUsedInDraw
    // replaces it with that of the task for frame 5.
    const uint32_t firstTask = movie->mDecodeTask;
    movie->OnTextureUsedInDraw();
    EXPECT_NE(movie->mDecodeTask, firstTask) << "a task for the request left";
    Draw(*movie);
    EXPECT_EQ(movie->mCurrentFrame, 5);
    // After this draw no request is left, so the number goes back to 0 and no further task starts.
    EXPECT_EQ(movie->mDecodeTask, 0u);
    VEL_DELETE(movie);
}

}  // namespace
}  // namespace vel
