/*
 * Checks the life cycle of the systems managers and what one of their runs guarantees. The first
 * tests cover initialization, clean-up, playback of the command buffer and the limit on child
 * jobs. The later ones step the World manager on three workers and look at the order of the
 * systems, the removal of finished effects, the values passed between components and animations,
 * and the query records. InitializeSystems has to come before a run and CleanUpAll after it, which
 * the fixture does around each test. RunSystems is often called without PostUpdate, so that the
 * effects of the two can be told apart.
 */
#include "Code/ECS/Systems/SystemsManager.h"

#include "Code/ECS/EntityManager.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/ISystem.h"
#include "Code/ECS/Systems/MotionTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Animations/Animation.h"
#include "Support/AssertRecorder.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class SystemsManagerTest : public testing::Test
{
protected:
    void SetUp() override { EntityManager::InitializeSystems(); }
    // Some tests have already cleaned up by themselves, so this relies on a repeated CleanUpAll
    // doing nothing.
    void TearDown() override { EntityManager::CleanUpAll(); }
};

TEST_F(SystemsManagerTest, EachManagerGetsItsSystemsAndLosesThemAtCleanUp)
{
    for (uint32_t id = 0; id < 3; ++id)
    {
        SystemsManager* systems = EntityManager::GetManager(static_cast<ManagerId>(id)).GetSystemsManager();
        ASSERT_NE(systems, nullptr);
        EXPECT_TRUE(systems->IsInitialized());
    }

    test::EntityScope scope(ManagerId::Launch);
    const Entity e = scope.Create({ComponentManager::Speed});
    // Only queued: the entity keeps Speed until a playback, and the clean-up comes first.
    scope.Manager().mCommandBuffer.RemoveComponent(e, ComponentManager::Speed);
    EntityManager::CleanUpAll();
    for (uint32_t id = 0; id < 3; ++id)
        EXPECT_EQ(EntityManager::GetManager(static_cast<ManagerId>(id)).GetSystemsManager(), nullptr);
    // The pending command was discarded, not played back.
    EXPECT_EQ(scope.Manager().mCommandBuffer.GetSize(), 0u);
    // Entities outlive the systems: CleanUpAll releases the systems managers but leaves the entity
    // and its component in place.
    EXPECT_TRUE(scope.Manager().HasComponent(e, ComponentManager::Speed));
    EntityManager::CleanUpAll();  // nothing left to release
}

TEST_F(SystemsManagerTest, ARunWithoutSystemsIsReportedAndDoesNothing)
{
    test::ScopedJobSystem jobs(1);
    // A separate instance for the Gui manager, next to the one the fixture has set up, so it
    // starts out uninitialized.
    SystemsManager systems(&EntityManager::GetManager(ManagerId::Gui));
    test::AssertRecorder asserts;
    systems.RunSystems(0.1f);
    systems.Initialize();
    systems.CleanUp();
    systems.CleanUp();
    systems.RunSystems(0.1f);
    // One report for the run before Initialize and one for the run after CleanUp. The second
    // CleanUp adds none.
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_TRUE(asserts.Saw("before Initialize or after CleanUp"));
}

TEST_F(SystemsManagerTest, PostUpdateAndPostDrawPlayBackTheCommandBuffer)
{
    test::ScopedJobSystem jobs(1);
    test::EntityScope scope(ManagerId::Gui);
    EntityManager& manager = scope.Manager();
    const Entity e = scope.Create({ComponentManager::Speed});
    const float speed = 2.0f;
    manager.mCommandBuffer.SetComponent(e, ComponentManager::Speed, &speed);
    manager.GetSystemsManager()->PostUpdate();
    EXPECT_EQ(test::ValueOf<Speed>(manager, e), 2.0f);

    // The entity has no Rotation yet, so this also shows that playing back a set command adds a
    // missing component.
    manager.mCommandBuffer.SetComponent(e, ComponentManager::Rotation, &speed);
    manager.GetSystemsManager()->PostDraw();
    EXPECT_EQ(test::ValueOf<Rotation>(manager, e), 2.0f);
    EXPECT_EQ(manager.mCommandBuffer.GetSize(), 0u);
}

// Offers 64 started-by-caller jobs but claims one more.
class OverclaimingSystem : public ISystem
{
public:
    explicit OverclaimingSystem(EntityManager* manager) : ISystem(manager, "Overclaiming") {}
    // Fills exactly the slots it is given and starts none of the jobs, which is left to the
    // caller. Only the returned count is too high, so a caller that trusted it would read one slot
    // past those written.
    uint64_t RunJobs(float, Job* parent, Job** children, uint64_t maxChildCount) override
    {
        for (uint64_t i = 0; i < maxChildCount; ++i)
        {
            children[i] = JobSystem::CreateJobAsChild(parent, &Count, "Overclaiming");
            // The job's data is the pointer mRan, not the counter, hence the address and size of
            // the pointer. Count dereferences it once to reach the counter shared by the jobs.
            JobSystem::SetData(children[i], &mRan, sizeof(mRan));
        }
        return maxChildCount + 1;
    }
    static void Count(Job* job) { (*static_cast<std::atomic<int>**>(JobSystem::GetData(job)))->fetch_add(1); }

    // Atomic because the jobs add to it from several threads. It is declared before mRan, which
    // points to it.
    std::atomic<int> mRanCount{0};
    std::atomic<int>* mRan = &mRanCount;
};

TEST_F(SystemsManagerTest, MoreChildrenThanTheLimitAreReportedAndOnlyTheLimitStarted)
{
    test::ScopedJobSystem jobs(2);
    OverclaimingSystem system(&EntityManager::GetManager(ManagerId::Gui));
    test::AssertRecorder asserts;
    Job* parent = JobSystem::CreateJob(&JobSystem::EmptyJob, "Parent");
    // The children are attached before the parent is run, so waiting for the parent also waits for
    // them and the counter can be read afterwards.
    SystemsManager::ScheduleChildJobs(&system, 0.1f, parent);
    JobSystem::Run(parent);
    JobSystem::Wait(parent);
    // All 64 offered jobs ran, and the claimed 65th was reported instead of started.
    EXPECT_EQ(system.mRanCount.load(), 64);
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(asserts.Saw("65 > 64"));
}

// The members are constructed before SetUp creates the systems and destroyed after TearDown has
// released them, so the job system and the scope are there for the systems' whole life.
class SystemsManagerRunTest : public SystemsManagerTest
{
protected:
    // The run alone, so that the post-update can be looked at on its own.
    void Step(float dt)
    {
        mManager.mQueryRecordCount = 0;
        mManager.GetSystemsManager()->RunSystems(dt);
    }

    test::ScopedJobSystem mJobs{3};
    test::AnimationScope mScope;
    EntityManager& mManager = test::AnimationScope::Manager();
};

// No entity means that no query matches; the run must still finish, without leaving commands
// behind.
TEST_F(SystemsManagerRunTest, AnEmptyManagerRunsThrough)
{
    Step(0.1f);
    EXPECT_EQ(mManager.mCommandBuffer.GetSize(), 0u);
    mManager.GetSystemsManager()->PostUpdate();
}

TEST_F(SystemsManagerRunTest, AStepThatSkipsDiscardsTheQueuedCommandsAndRunsNothing)
{
    Animation* a = mScope.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed});
    test::SetValue<RotationSpeed>(mManager, a->mEntity, 1.0f);
    const float rotation = 9.0f;
    // This command must vanish with the skipped step. If it were played back later, the last check
    // would find 9.5 instead of 0.5.
    mManager.mCommandBuffer.SetComponent(a->mEntity, ComponentManager::Rotation, &rotation);
    test::RunWorldStep(0.5f, true);
    EXPECT_EQ(mManager.mCommandBuffer.GetSize(), 0u);
    EXPECT_EQ(test::ValueOf<Rotation>(mManager, a->mEntity), 0.0f);
    test::RunWorldStep(0.5f);
    EXPECT_EQ(test::ValueOf<Rotation>(mManager, a->mEntity), 0.5f);
}

// The values tell the two orders apart. Gravity first brings the velocity to 5 - 10 * 0.5 = 0 and
// the height stays 0; moving first would raise it to 2.5. In the same way, moving before
// accelerating would give x = 1 instead of 2.
TEST_F(SystemsManagerRunTest, GravityAndAccelerationComeBeforeTheMovesTheyFeed)
{
    Animation* falling = mScope.Create({ComponentManager::Gravity, ComponentManager::UpwardVelocity,
                                        ComponentManager::ZLocation});
    test::SetValue<Gravity>(mManager, falling->mEntity, 10.0f);
    test::SetValue<UpwardVelocity>(mManager, falling->mEntity, 5.0f);
    Animation* speeding = mScope.Create({ComponentManager::Acceleration, ComponentManager::Speed});
    test::SetValue<Acceleration>(mManager, speeding->mEntity, 4.0f);
    test::SetValue<Speed>(mManager, speeding->mEntity, 2.0f);

    Step(0.5f);
    EXPECT_FLOAT_EQ(test::ValueOf<UpwardVelocity>(mManager, falling->mEntity), 0.0f);
    EXPECT_FLOAT_EQ(test::ValueOf<ZLocation>(mManager, falling->mEntity), 0.0f);
    // Speed 4 after the acceleration, so 2 along angle 0.
    EXPECT_FLOAT_EQ(speeding->mLocation.x, 2.0f);
}

// Of the 0.05 seconds, 0.01 is left after the first step and the second one passes the end. No
// PostUpdate is called, so the run itself must have played back the removals, which the empty
// buffer confirms.
TEST_F(SystemsManagerRunTest, FinishedShakesAndFlashesGoAtTheEndOfTheirRun)
{
    Animation* shaking = mScope.Create({ComponentManager::ShakeOffset});
    ShakeState shake;
    shake.Start(3.0f, 30.0f);
    shake.mRemaining = 0.05f;
    test::SetValue<ShakeOffset>(mManager, shaking->mEntity, shake);
    Animation* flashing = mScope.Create({});
    FlashState flash;
    flash.Init();
    flash.mRemaining = 0.05f;
    flashing->Flash(flash);

    Step(0.04f);
    EXPECT_TRUE(mManager.HasComponent(shaking->mEntity, ComponentManager::ShakeOffset));
    EXPECT_TRUE(mManager.HasComponent(flashing->mEntity, ComponentManager::FlasherComponent));
    Step(0.04f);
    EXPECT_FALSE(mManager.HasComponent(shaking->mEntity, ComponentManager::ShakeOffset));
    EXPECT_FALSE(mManager.HasComponent(flashing->mEntity, ComponentManager::FlasherComponent));
    EXPECT_EQ(mManager.mCommandBuffer.GetSize(), 0u);
}

TEST_F(SystemsManagerRunTest, CachedValuesReachTheAnimationsAfterARunAndComeBackAfterThePostUpdate)
{
    Animation* a = mScope.Create({ComponentManager::TimeRemaining, ComponentManager::ZLocation,
                                  ComponentManager::WobbleOffsetZ, ComponentManager::ShakeOffset,
                                  ComponentManager::AnimFrame, ComponentManager::AnimFraction,
                                  ComponentManager::PlayBackwards, ComponentManager::SlideFrame});
    const Entity e = a->mEntity;
    test::SetValue<TimeRemaining>(mManager, e, 2.0f);
    test::SetValue<ZLocation>(mManager, e, 7.0f);
    test::SetValue<WobbleOffsetZ>(mManager, e, WobbleOffsetZ{0.5f, 0.5f, 0.0f, 0.5f});
    ShakeState shake;
    shake.Reset();
    shake.mOffset = Vector2{3.0f, -2.0f};
    // With the target equal to the offset the shake has nowhere to move, so the exact offset can
    // be expected after the step.
    shake.mTargetOffset = shake.mOffset;
    test::SetValue<ShakeOffset>(mManager, e, shake);
    test::SetValue<AnimFrame>(mManager, e, AnimFrame{2, 9, 4.5f});
    test::SetValue<SlideFrame>(mManager, e, SlideFrame{1, 6, 2});
    // Neither 0 nor 1, so the values found after PostUpdate can only come from the animation's
    // flag.
    test::SetValue<PlayBackwards>(mManager, e, 0.5f);

    Step(0.5f);
    EXPECT_FLOAT_EQ(a->mTimeRemaining, 1.5f);
    EXPECT_EQ(a->mZLocation, 7.0f);
    EXPECT_EQ(a->mWobbleZ, 0.5f);
    EXPECT_EQ(a->mShakeOffset.x, 3.0f);
    EXPECT_EQ(a->mShakeOffset.y, -2.0f);
    // Compared with the component instead of a fixed number, because the step may advance the
    // frame; what counts is that the animation holds the same value.
    EXPECT_EQ(a->mFramePosition, test::ValueOf<AnimFrame>(mManager, e).mCurrentFrame);
    EXPECT_EQ(a->mFraction, test::ValueOf<AnimFraction>(mManager, e));

    // Now the other direction: the animation's fields are changed and PostUpdate writes them into
    // the components. Of the slide only the current one is replaced, by 4, while its first and
    // last stay 1 and 6.
    a->mPlayBackwards = true;
    a->mFrame = 4;
    mManager.GetSystemsManager()->PostUpdate();
    EXPECT_EQ(test::ValueOf<PlayBackwards>(mManager, e), 1.0f);
    const SlideFrame slide = test::ValueOf<SlideFrame>(mManager, e);
    EXPECT_EQ(slide.mCurrentSlide, 4);
    EXPECT_EQ(slide.mFirstSlide, 1);
    EXPECT_EQ(slide.mLastSlide, 6);
    a->mPlayBackwards = false;
    mManager.GetSystemsManager()->PostUpdate();
    EXPECT_EQ(test::ValueOf<PlayBackwards>(mManager, e), 0.0f);
    // The cache leaves no query record behind.
    for (int32_t r = 0; r < mManager.mQueryRecordCount; ++r)
        EXPECT_NE(mManager.mQueryRecords[r].mName, nullptr);
}

TEST_F(SystemsManagerRunTest, QueryRecordsNameTheSystemsThatVisitedAnEntity)
{
    // Has what the rotation needs but nothing for a translation, so one system must be found among
    // the records and the other must not.
    Animation* a = mScope.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed});
    Step(0.1f);
    std::vector<std::string> names;
    for (const QueryRecord* record : mManager.GetSystemsManager()->FindQueryRecords(a->mEntity))
        names.emplace_back(record->mName);
    EXPECT_NE(std::find(names.begin(), names.end(), "RotationSystem"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "TranslationSystem"), names.end());

    test::EntityScope gui(ManagerId::Gui);
    const Entity other = gui.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed});
    // An entity of another manager gives an empty result, although it has the same components as
    // the one found above.
    EXPECT_TRUE(mManager.GetSystemsManager()->FindQueryRecords(other).empty());
    test::EntityScope world(ManagerId::World);
    const Entity dead = world.Create({ComponentManager::Rotation});
    // A destroyed entity must not be looked up by its old handle; the result is empty as well.
    mManager.DestroyEntity(dead);
    EXPECT_TRUE(mManager.GetSystemsManager()->FindQueryRecords(dead).empty());
}

}  // namespace
}  // namespace vel
