/*
 * Runs four movies through the whole frame pipeline at once and checks the decoded pixels of each
 * draw that started a decode. The main thread sets a frame, starts its decodes and queues the
 * draws; the render thread takes them in order, finishes each decode and compares planes. One
 * mutex and condition variable carry the queue, the two frame counters and the end signal between
 * them.
 */
#include "Code/Helpers/Bink.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Os/Memory.h"
#include "Support/WaitFor.h"

#include "BinkPipelineFixture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
using BinkPipelineConcurrencyTest = test::BinkPipelineFixture;

// One movie's draw as handed to the render thread; mStarted keeps what BeginGoto returned, since
// EndGoto may only follow a decode that was queued.
struct RecordedDraw
{
    Bink::Movie* mMovie = nullptr;
    int32_t mFrame = 0;
    bool mStarted = false;
};

// Frames played forward, held, stepped back and sought, per movie.
constexpr int32_t kPipelineFrames[] = {1, 2, 3, 4, 5, 5, 3, 4, 12, 1, 2, 9, 10, 11, 12, 6, 7, 7, 8, 1};
constexpr uint32_t kFramesAhead = 3;

// The main thread records frames at most three ahead of the render thread, which waits for each
// decode, checks the planes shown and starts the next decode, while the loading scheduler's two
// threads decode.
TEST_F(BinkPipelineConcurrencyTest, MoviesPlayThroughTheThreeThreadPipeline)
{
    LoadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", false, 0.5f);
    std::vector<Bink::Movie*> movies = {Open("Clip", true), Open("Flat", false), Open("Wide", false),
                                        Open("Clip", false)};
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::vector<RecordedDraw>> frames;
    uint32_t recorded = 0;
    uint32_t rendered = 0;
    bool finished = false;
    // Needs no lock: the render thread alone writes it, and the main thread reads it after the
    // join.
    std::vector<std::string> mismatches;

    std::thread render([&] {
        for (;;)
        {
            std::vector<RecordedDraw> frame;
            {
                std::unique_lock<std::mutex> guard(lock);
                changed.wait(guard, [&] { return !frames.empty() || finished; });
                // Reached with an empty queue only once finished is set, so frames still queued at
                // the end are drawn first.
                if (frames.empty())
                    return;
                frame = std::move(frames.front());
                frames.pop_front();
            }
            for (const RecordedDraw& draw : frame)
            {
                if (!draw.mStarted)
                    continue;
                draw.mMovie->EndGoto();
                const Bink::Movie& movie = *draw.mMovie;
                std::string where = PlaneMismatch(*movie.mFrameBuffers, kBinkPlaneY, uint32_t(draw.mFrame), 0);
                if (where.empty() && movie.mHasMask)
                    where = PlaneMismatch(*movie.mMaskFrameBuffers, kBinkPlaneCr, uint32_t(draw.mFrame),
                                          kMaskFrameOffset);
                // Has to come after the comparisons, because it lets the next decode start, which
                // could change the planes being read.
                draw.mMovie->OnTextureUsedInDraw();
                if (!where.empty())
                    mismatches.push_back(std::string(movie.mName.c_str()) + " frame " +
                                         std::to_string(draw.mFrame) + ": " + where);
            }
            std::lock_guard<std::mutex> guard(lock);
            ++rendered;
            changed.notify_all();
        }
    });

    for (const int32_t shown : kPipelineFrames)
    {
        {
            std::unique_lock<std::mutex> guard(lock);
            // Both counters change under the lock and a frame is counted as recorded when it is
            // queued, so the unsigned difference cannot wrap. With 5 recorded and 2 rendered the
            // main thread waits; at 3 rendered it goes on.
            ASSERT_TRUE(changed.wait_for(guard, test::kWaitForBound, [&] { return recorded - rendered < kFramesAhead; }));
        }
        std::vector<RecordedDraw> frame;
        for (Bink::Movie* movie : movies)
        {
            movie->SetFrame(shown);
            frame.push_back(RecordedDraw{movie, shown, movie->BeginGoto()});
        }
        std::lock_guard<std::mutex> guard(lock);
        frames.push_back(std::move(frame));
        ++recorded;
        changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        finished = true;
        changed.notify_all();
    }
    render.join();
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(mismatches.empty()) << mismatches.front();
    for (Bink::Movie* movie : movies)
    {
        EXPECT_EQ(movie->mCurrentFrame, 1) << movie->mName.c_str();
        // Every started decode has been finished by now, so the read position must have caught up
        // with the write position.
        EXPECT_EQ(movie->mReadTask, movie->mWriteTask);
        VEL_DELETE(movie);
    }
}

}  // namespace
}  // namespace vel
