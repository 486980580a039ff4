/*
 * Runs one manager's update and draw gather with one to eight job workers and checks that the
 * totals don't depend on the split. MakeBooks registers 120 looping books; each round restarts the
 * job system, updates them, then gathers them through a parallel-for into one shared draw map. The
 * job must be waited for before the map and counter are read. Recorded component changes are
 * played back after that.
 */
#include "Code/ECS/ComponentManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/JobSystemParallelFor.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Support/WorldFixture.h"

#include <vector>

namespace vel
{
namespace
{

constexpr float kConcurrentStep = 1.0f / 60.0f;
constexpr int32_t kConcurrentBooks = 120;

// The callable handed to ParallelFor. Its copies share one map through the pointer, so the map
// must outlive the job.
struct GatherRangeBody
{
    GroupDrawMap* mDrawMap;
    void operator()(AnimationManager* manager, uint64_t begin, uint64_t end) const
    {
        AnimationManager::GatherAnimsToDrawRange(manager, begin, end, mDrawMap);
    }
};

// The update's range jobs and the gather's ranges of one manager on 1 to 8 workers: every book is
// updated once a step and drawn once a frame whatever thread takes its range.
class AnimationManagerUpdateConcurrencyTest : public test::WorldFixture
{
protected:
    static AnimationManager& Manager() { return *AnimationManager::sManagers[0]; }

    std::vector<BookAnimation*> MakeBooks()
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid("Flame");
        record->mDef.mType = AnimationType::Book;
        record->mDef.mStartFrame = 1;
        record->mDef.mEndFrame = 8;
        record->mDef.mNumFrames = 8;
        // Looping keeps the books from ending, so the count is still 120 in the eighth round.
        record->mDef.mLoop = true;
        GameDataManager::sAnimationDataMap[record->mName] = record;
        std::vector<BookAnimation*> books;
        for (int32_t i = 0; i < kConcurrentBooks; ++i)
        {
            Animation* taken = Manager().CreateFromData(record, Vector2(), nullptr, true, nullptr);
            Manager().Register(taken);
            taken->mGroup = kGroup;
            auto* book = static_cast<BookAnimation*>(taken);
            books.push_back(book);
        }
        return books;
    }
};

TEST_F(AnimationManagerUpdateConcurrencyTest, RangesOfOneManagerRunOnAnyNumberOfWorkers)
{
    const std::vector<BookAnimation*> books = MakeBooks();
    for (uint32_t workers = 1; workers <= 8; ++workers)
    {
        JobSystem::Cleanup();
        JobSystem::Initialize(workers, workers + 2);
        // Clearing the result first means a set kUpdateUpdated bit can come just from this round's
        // Update, not from the previous one.
        for (BookAnimation* book : books)
            book->mUpdateResult = 0;
        Manager().Update(kConcurrentStep);
        EXPECT_EQ(Manager().mActiveCount, kConcurrentBooks) << workers << " workers";
        for (const BookAnimation* book : books)
            EXPECT_NE(book->mUpdateResult & Animation::kUpdateUpdated, 0) << workers << " workers";

        GroupDrawMap drawMap;
        // The gather adds to this counter, so without the reset the second round would read 240
        // instead of 120.
        Manager().mDrawnCount = 0;
        Job* gather = JobSystem::ParallelFor(&Manager(), Manager().GetAnimations().size(), GatherRangeBody{&drawMap},
                                             AnimationManager::kUpdateGrain, "World Anim Gather");
        JobSystem::Run(gather);
        JobSystem::Wait(gather);
        EXPECT_EQ(Manager().mDrawnCount.load(), static_cast<uint32_t>(kConcurrentBooks)) << workers << " workers";
        EXPECT_EQ(drawMap[kGroup].size(), static_cast<size_t>(kConcurrentBooks)) << workers << " workers";
        mEntities.mCommandBuffer.Playback(mEntities);
    }
    // Later tests share the job system, so it is left with one worker, using the same workers + 2
    // rule as the loop.
    JobSystem::Cleanup();
    JobSystem::Initialize(1, 3);
}

}  // namespace
}  // namespace vel
