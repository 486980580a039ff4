/*
 * Exercises the systems that fade a body's colour channels and the one that runs flashes on
 * animations. Body tests mostly call Update directly on a single body and watch the draw flag of a
 * spawned animation to learn whether the body announced a change; one test goes through entities
 * to show which system picks up which body. Flash tests work on a static manager: a step advances
 * the flashes and records removals in the command buffer, and Playback then takes the components
 * off.
 */
#include "Code/ECS/Systems/BodyModifierSystems.h"

#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/MotionTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingTestSupport.h"
#include "Support/AssertRecorder.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

// The spawned animation stands in as the listener: a body that reports a change marks the
// animation's draw record dirty.
class BodyModifierSystemTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        mBody = mThing.EnsureBody();
        mThing.mSpawnedAnimations = {&mSpawned};
        // A new animation starts with its draw record to build; the tests watch what the body changes.
        mSpawned.mDrawDirty = false;
    }
    void TearDown() override
    {
        // The list points at a member of the fixture, so it is emptied before the base teardown
        // and before mThing is destroyed.
        mThing.mSpawnedAnimations.clear();
        ThingFixture::TearDown();
    }

    // Reads and clears the flag, so each call reports only what happened since the previous one.
    bool TakeChanged()
    {
        const bool changed = mSpawned.mDrawDirty;
        mSpawned.mDrawDirty = false;
        return changed;
    }

    static void StartLinear(BodyTransition& transition, float start, float end, float duration)
    {
        transition.Start(start, end, duration, 0.0f);
        transition.mActive = true;
    }

    test::TestEntityManager mManager;
    test::TestAnimation mSpawned{HashGuid("Trail"), Vector2()};
    Thing mThing;
    BodyComponent* mBody = nullptr;
};

TEST_F(BodyModifierSystemTest, ABodyWithoutTransitionsReadsOneOnEveryChannelAndNotifiesNobody)
{
    BodyModifierSystem system(&*mManager);
    // Red and alpha start away from 1 to show that channels without a transition are overwritten.
    // Nobody is notified, even though red goes from 0.2 to 1.
    mBody->mRed = 0.2f;
    mBody->mAlpha = 0.0f;
    system.Update(&mBody, 0.25f);
    EXPECT_EQ(mBody->mRed, 1.0f);
    EXPECT_EQ(mBody->mGreen, 1.0f);
    EXPECT_EQ(mBody->mBlue, 1.0f);
    EXPECT_EQ(mBody->mAlpha, 1.0f);
    EXPECT_FALSE(TakeChanged());
}

TEST_F(BodyModifierSystemTest, ATransitionAdvancesByTimeAndNotifiesUntilItRestsAtItsEnd)
{
    BodyModifierSystem system(&*mManager);
    StartLinear(mBody->mRedTransition, 1.0f, 0.0f, 1.0f);
    mBody->mRed = 1.0f;
    for (float expected : {0.75f, 0.5f, 0.25f, 0.0f})
    {
        system.Update(&mBody, 0.25f);
        EXPECT_FLOAT_EQ(mBody->mRed, expected);
        EXPECT_TRUE(TakeChanged());
    }
    // The fourth step already reached 0, so this one evaluates to the same value and sends no
    // notification.
    system.Update(&mBody, 0.25f);
    EXPECT_FLOAT_EQ(mBody->mRed, 0.0f);
    EXPECT_FALSE(TakeChanged());

    // Past its time the transition is no longer advanced but still evaluated at its progress.
    const float progress = mBody->mRedTransition.mProgress;
    const float remaining = mBody->mRedTransition.mRemaining;
    // Four steps of 0.25 bring the remaining time from 1 to exactly 0, which still counts as
    // running. The fifth takes it to -0.25, and only from there do progress and remaining time
    // stand still.
    ASSERT_LT(remaining, 0.0f);
    system.Update(&mBody, 0.25f);
    EXPECT_EQ(mBody->mRedTransition.mProgress, progress);
    EXPECT_EQ(mBody->mRedTransition.mRemaining, remaining);
}

TEST_F(BodyModifierSystemTest, TheFractionSystemEvaluatesWithoutAdvancingAndAssertsOnAnOwnedBody)
{
    BodyModifierAnimFractionSystem system(&*mManager);
    // This body belongs to no thing, which is the case the fraction system expects. It takes the
    // fraction as the transition's position, so 0..1 at 0.5 gives 0.5 and the remaining time is
    // untouched.
    BodyComponent unowned;
    BodyComponent* body = &unowned;
    StartLinear(unowned.mBlueTransition, 0.0f, 1.0f, 1.0f);
    float fraction = 0.5f;
    system.Update(&body, &fraction);
    EXPECT_FLOAT_EQ(unowned.mBlue, 0.5f);
    EXPECT_EQ(unowned.mBlueTransition.mRemaining, 1.0f);
    EXPECT_EQ(unowned.mRed, 1.0f);

    // Created after the update of the unowned body, so the single assert counted comes from the
    // owned one. The assert does not stop the work: green is still evaluated and the change is
    // still reported.
    test::AssertRecorder asserts;
    StartLinear(mBody->mGreenTransition, 0.0f, 1.0f, 1.0f);
    mBody->mGreen = 0.0f;
    system.Update(&mBody, &fraction);
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_FLOAT_EQ(mBody->mGreen, 0.5f);
    EXPECT_TRUE(TakeChanged());
}

TEST_F(BodyModifierSystemTest, ABodyOnAnEntityWithAFractionFollowsTheFractionNotTime)
{
    test::ScopedJobSystem jobs(2);
    BodyModifierSystem byTime(&*mManager);
    BodyModifierAnimFractionSystem byFraction(&*mManager);
    BodyComponent unowned;
    StartLinear(unowned.mRedTransition, 0.0f, 1.0f, 1.0f);
    const Entity e = mManager.Create({ComponentManager::BodyModifierComponent, ComponentManager::AnimFraction});
    test::SetValue<BodyModifierComponent>(*mManager, e, &unowned);
    test::SetValue<AnimFraction>(*mManager, e, 0.5f);

    // The time system must pass over an entity that has an AnimFraction; had it run on this one,
    // the remaining time would have dropped to 0.25.
    test::RunSystemStep(byTime, 0.75f);
    EXPECT_EQ(unowned.mRedTransition.mRemaining, 1.0f);
    test::RunSystemStep(byFraction, 0.75f);
    // The result is 0.5 from the fraction, not 0.75 from the time step.
    EXPECT_FLOAT_EQ(unowned.mRed, 0.5f);
}

class FlasherSystemTest : public testing::Test
{
protected:
    test::ScopedJobSystem mJobs{2};
    test::AnimationScope mScope;
    EntityManager& mManager = test::AnimationScope::Manager();
};

TEST_F(FlasherSystemTest, ATimedFlashEndsInTheSeventhStepAndLeavesAtThatPlayback)
{
    FlasherSystem system(&mManager);
    Animation* animation = mScope.Create({});
    FlashState flash;
    flash.Init();
    // Six steps of 1/60 use up 0.1 and leave 0.005, so the countdown first drops below zero in the
    // seventh.
    flash.mRemaining = 0.105f;
    animation->Flash(flash);
    ASSERT_TRUE(mManager.HasComponent(animation->mEntity, ComponentManager::FlasherComponent));
    for (int step = 1; step <= 7; ++step)
    {
        // The loop never calls the manager's Update, so it resets the query records itself before
        // each step.
        mManager.mQueryRecordCount = 0;
        test::RunSystemStep(system, 1.0f / 60.0f);
        // Ending a flash only records a command; the component stays on the entity until Playback
        // runs.
        EXPECT_EQ(mManager.mCommandBuffer.GetSize() != 0, step == 7) << step;
        mManager.mCommandBuffer.Playback(mManager);
        EXPECT_EQ(mManager.HasComponent(animation->mEntity, ComponentManager::FlasherComponent), step < 7) << step;
    }
}

TEST_F(FlasherSystemTest, InactiveEndlessAndOwnClockFlashes)
{
    FlasherSystem system(&mManager);
    Animation* inactive = mScope.Create({});
    Animation* endless = mScope.Create({});
    Animation* ownClock = mScope.Create({});
    FlashState flash;
    flash.Init();
    endless->Flash(flash);
    // Changed after the endless flash was started, so that one keeps the countdown Init gave it,
    // and only the flashes started below get 0.01.
    flash.mRemaining = 0.01f;
    ownClock->Flash(flash);
    const float ownStep = 0.5f;
    // With ModifiedTime the flash advances by 0.5 a step instead of 1/60, so its 0.01 is used up
    // in the first step.
    mManager.AddComponent(ownClock->mEntity, ComponentManager::ModifiedTime, &ownStep);
    inactive->Flash(flash);
    FlasherComponent value = test::ValueOf<FlasherComponent>(mManager, inactive->mEntity);
    value.mFlashState.mActive = false;
    // The flag is cleared in the stored component itself, after Flash has put it there, so the
    // system meets an inactive flash.
    StoreComponentValue<FlasherComponent>(mManager.GetComponent(inactive->mEntity, ComponentManager::FlasherComponent, nullptr), value);

    for (int step = 0; step < 3; ++step)
    {
        mManager.mQueryRecordCount = 0;
        test::RunSystemStep(system, 1.0f / 60.0f);
        mManager.mCommandBuffer.Playback(mManager);
    }
    EXPECT_FALSE(mManager.HasComponent(inactive->mEntity, ComponentManager::FlasherComponent));
    EXPECT_TRUE(mManager.HasComponent(endless->mEntity, ComponentManager::FlasherComponent));
    // Advanced by its own clock, past its end, but never checked.
    EXPECT_TRUE(mManager.HasComponent(ownClock->mEntity, ComponentManager::FlasherComponent));
    EXPECT_LT(test::ValueOf<FlasherComponent>(mManager, ownClock->mEntity).mFlashState.mRemaining, 0.0f);
}

TEST_F(FlasherSystemTest, AnEndedFlashResetsTheFlashesOfItsChildChainOnTheMainThread)
{
    FlasherSystem system(&mManager);
    Animation* parent = mScope.Create({});
    Animation* child = mScope.Create({});
    parent->pChildAnimation = child;
    FlashState flash;
    flash.Init();
    child->Flash(flash);
    // The child keeps the countdown from Init, while the parent's 0.001 is shorter than one step
    // and ends at once.
    flash.mRemaining = 0.001f;
    parent->Flash(flash);

    mManager.mQueryRecordCount = 0;
    test::RunSystemStep(system, 1.0f / 60.0f);
    // The step ends the parent's flash but leaves the child's alone; the child chain is reset only
    // by the separate call that follows.
    EXPECT_TRUE(test::ValueOf<FlasherComponent>(mManager, child->mEntity).mFlashState.mActive);
    system.StopChildChainFlashes();
    EXPECT_FALSE(test::ValueOf<FlasherComponent>(mManager, child->mEntity).mFlashState.mActive);
    // This has to be read before Playback: once the component is gone, ValueOf would return a
    // default value and not the stored flash.
    EXPECT_FALSE(test::ValueOf<FlasherComponent>(mManager, parent->mEntity).mFlashState.mActive);
    mManager.mCommandBuffer.Playback(mManager);
    EXPECT_FALSE(mManager.HasComponent(parent->mEntity, ComponentManager::FlasherComponent));
    // The child's reset flash goes at the next check.
    mManager.mQueryRecordCount = 0;
    test::RunSystemStep(system, 1.0f / 60.0f);
    mManager.mCommandBuffer.Playback(mManager);
    EXPECT_FALSE(mManager.HasComponent(child->mEntity, ComponentManager::FlasherComponent));
}

}  // namespace
}  // namespace vel
