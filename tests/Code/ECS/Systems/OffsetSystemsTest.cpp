/*
 * Covers the systems that change values over time around an animation: wobble, timed immunities,
 * shake and spawned effects. The first two are tested by calling Update on a plain value, with no
 * jobs involved. Shake and the spawners work on real animations, so they need a job system, an
 * animation scope and a full system step. For shakes the command buffer must also be played back
 * before a removal can be seen.
 */
#include "Code/ECS/Systems/OffsetSystems.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/MotionTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"

#include <cfloat>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

TEST(WobbleOffsetZSystemTest, BobsBetweenItsAmplitudesAndStandsStillWithoutSpeed)
{
    test::TestEntityManager manager;
    WobbleOffsetZSystem system(&*manager);
    WobbleOffsetZ wobble{0.0f, 2.0f, 4.0f, 2.0f};
    // Rows hold offset, target and amplitude after each update. A speed of 4 over 0.25 seconds
    // moves the offset by 1. On reaching 2 in the second row, target and amplitude both flip to
    // -2, and they flip back when the offset arrives at -2 in the sixth.
    const float expected[][3] = {{1, 2, 2}, {2, -2, -2}, {1, -2, -2}, {0, -2, -2}, {-1, -2, -2}, {-2, 2, 2}, {-1, 2, 2}};
    for (const auto& row : expected)
    {
        system.Update(&wobble, 0.25f);
        EXPECT_FLOAT_EQ(wobble.Offset, row[0]);
        EXPECT_FLOAT_EQ(wobble.Target, row[1]);
        EXPECT_FLOAT_EQ(wobble.Amplitude, row[2]);
    }
    // With a speed of 0 the offset never leaves 0, so the amplitude must not flip either.
    WobbleOffsetZ still{0.0f, 2.0f, 0.0f, 2.0f};
    for (int i = 0; i < 5; ++i)
        system.Update(&still, 0.25f);
    EXPECT_EQ(still.Offset, 0.0f);
    EXPECT_EQ(still.Amplitude, 2.0f);
}

TEST(ImmunitiesSystemTest, DropsExpiredEntriesInPlaceAndKeepsAZeroForOneMoreStep)
{
    test::TestEntityManager manager;
    ImmunitiesSystem system(&*manager);
    Immunities immunities{};
    immunities.mValue.PushBack({HashGuid("Key1"), 0.5f});
    immunities.mValue.PushBack({HashGuid("Key2"), 0.01f});
    immunities.mValue.PushBack({HashGuid("Key3"), 1.0f});
    immunities.mValue.PushBack({HashGuid("Key4"), 0.25f});
    // Key2 falls from 0.01 to below zero and is dropped. The others move up and keep their order,
    // so Key3 is now at index 1 and Key4 at index 2.
    system.Update(&immunities, 1.0f / 60.0f);
    ASSERT_EQ(immunities.mValue.Size(), 3u);
    EXPECT_EQ(immunities.mValue[0].mKey, HashGuid("Key1"));
    EXPECT_NEAR(immunities.mValue[0].mRemaining, 0.4833f, 1e-4f);
    EXPECT_EQ(immunities.mValue[1].mKey, HashGuid("Key3"));
    EXPECT_NEAR(immunities.mValue[1].mRemaining, 0.9833f, 1e-4f);

    // Brings the total to 0.25, which leaves Key4 at exactly 0. Only a time below zero removes an
    // entry, so it survives until the next update.
    system.Update(&immunities, 0.25f - 1.0f / 60.0f);
    ASSERT_EQ(immunities.mValue.Size(), 3u);
    EXPECT_EQ(immunities.mValue[2].mRemaining, 0.0f);
    system.Update(&immunities, 0.1f);
    ASSERT_EQ(immunities.mValue.Size(), 2u);
    // Key1 and Key3 have about 0.15 and 0.65 left, so both expire in the same update and the array
    // must end up empty.
    system.Update(&immunities, 5.0f);
    EXPECT_TRUE(immunities.mValue.IsEmpty());
    // The storage of this array is released by hand.
    immunities.mValue.Free();
}

class ShakeOffsetSystemTest : public testing::Test
{
protected:
    Animation* CreateShaking(float remaining, float endRate)
    {
        Animation* animation = mScope.Create({ComponentManager::ShakeOffset});
        ShakeState shake;
        shake.Start(4.0f, 40.0f);
        // Both fields are written after Start so that nothing it sets can replace the test's
        // values.
        shake.mRemaining = remaining;
        shake.mEndRate = endRate;
        test::SetValue<ShakeOffset>(mManager, animation->mEntity, shake);
        return animation;
    }
    // Does one complete step: the query records are reset, the jobs run to their end, and only
    // then are the queued commands played back, which is when a finished shake loses its
    // component.
    void Step(ShakeOffsetSystem& system, float dt)
    {
        mManager.mQueryRecordCount = 0;
        test::RunSystemStep(system, dt);
        mManager.mCommandBuffer.Playback(mManager);
    }

    test::ScopedJobSystem mJobs{2};
    test::AnimationScope mScope;
    EntityManager& mManager = test::AnimationScope::Manager();
};

TEST_F(ShakeOffsetSystemTest, AFiniteShakeGoesWhenItsTimeIsUpAndAnEndlessOneStays)
{
    ShakeOffsetSystem system(&mManager);
    Animation* finite = CreateShaking(0.05f, 0.0f);
    // At this size a float cannot register a change of 0.03, so subtracting the step would leave
    // the value as it is.
    Animation* endless = CreateShaking(FLT_MAX, 0.0f);
    Animation* ownClock = CreateShaking(0.01f, 0.0f);
    // With an own step of 0.1, a remaining time of 0.01 is used up at once. The test expects such
    // an entity to keep its component although the time has dropped below zero, unlike the finite
    // shake.
    const float ownStep = 0.1f;
    mManager.AddComponent(ownClock->mEntity, ComponentManager::ModifiedTime, &ownStep);
    Step(system, 0.03f);
    EXPECT_TRUE(mManager.HasComponent(finite->mEntity, ComponentManager::ShakeOffset));
    // The finite shake has 0.02 left after the first step, so this one takes it below zero and
    // removes it.
    Step(system, 0.03f);
    EXPECT_FALSE(mManager.HasComponent(finite->mEntity, ComponentManager::ShakeOffset));
    for (int i = 0; i < 20; ++i)
        Step(system, 0.03f);
    EXPECT_TRUE(mManager.HasComponent(endless->mEntity, ComponentManager::ShakeOffset));
    EXPECT_TRUE(mManager.HasComponent(ownClock->mEntity, ComponentManager::ShakeOffset));
    EXPECT_LT(test::ValueOf<ShakeOffset>(mManager, ownClock->mEntity).mRemaining, 0.0f);
}

TEST_F(ShakeOffsetSystemTest, AShakeWithAnEndPhaseEasesBackBeforeItGoes)
{
    ShakeOffsetSystem system(&mManager);
    Animation* easing = CreateShaking(0.02f, 5.0f);
    Step(system, 0.03f);
    // The 0.02 seconds are over, but an end rate other than 0 keeps the component until the easing
    // is finished.
    EXPECT_TRUE(mManager.HasComponent(easing->mEntity, ComponentManager::ShakeOffset));
    int steps = 0;
    // The limit turns a shake that never settles into a failed check instead of an endless loop.
    while (mManager.HasComponent(easing->mEntity, ComponentManager::ShakeOffset) && steps < 2000)
    {
        Step(system, 0.03f);
        ++steps;
    }
    EXPECT_LT(steps, 2000);
    EXPECT_GT(steps, 0);
}

TEST(VfxSpawnerSystemTest, TheSpawnersSpawnTheRecordsEffectsWithTheirStep)
{
    test::ScopedJobSystem jobs(1);
    test::AnimationScope scope;
    // A deque keeps its elements in place when it grows. The data map holds pointers to these
    // records and the test holds references into them, so a vector that reallocates would leave
    // them dangling.
    std::deque<AnimationData> records;
    auto addRecord = [&records](const char* name) -> AnimationDef& {
        AnimationData& record = records.emplace_back();
        record.mName = HashGuid(name);
        record.mDef.mType = AnimationType::Constant;
        GameDataManager::sAnimationDataMap[record.mName] = &record;
        return record.mDef;
    };
    addRecord("Puff");
    AnimationDef& trail = addRecord("Trail");
    trail.mVisualFx = HashGuid("Puff");
    trail.mVisualFxIntervalMin = trail.mVisualFxIntervalMax = 0.1f;
    AnimationDef& track = addRecord("Track");
    track.mVisualFx = HashGuid("Puff");
    track.mVisualFxDistanceMin = track.mVisualFxDistanceMax = 10.0f;
    AnimationManager& animations = *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    animations.CreateAnimation(HashGuid("Trail"), nullptr, Vector2(), nullptr);
    Animation* mover = animations.CreateAnimation(HashGuid("Track"), nullptr, Vector2(100.0f, 100.0f), nullptr);
    VfxTimeSpawnerSystem byTime(&test::AnimationScope::Manager());
    VfxDistanceSpawnerSystem byDistance(&test::AnimationScope::Manager());

    // Five intervals of 0.1 fit into this step, yet a single Puff is expected.
    test::RunSystemStep(byTime, 0.5f);
    EXPECT_EQ(animations.CountFrameSpawnsByName(), (AnimationManager::NameCounts{{HashGuid("Puff"), 1}}));
    test::RunSystemStep(byDistance, 0.0f);
    // A move of 25 units holds two full distances of 10, which takes the Puff count from 1 to 3.
    // The time step of 0 shows that only distance matters here.
    mover->SetLocation(Vector2(125.0f, 100.0f));
    test::RunSystemStep(byDistance, 0.0f);
    EXPECT_EQ(animations.CountFrameSpawnsByName(), (AnimationManager::NameCounts{{HashGuid("Puff"), 3}}));

    // An effect that is a spawner itself joins the spawners' template while they are stepped.
    trail.mVisualFx = HashGuid("Trail");
    for (int i = 0; i < 40; ++i)
        test::RunSystemStep(byTime, 0.5f);
    // The first Trail alone could add at most 40 in 40 steps at one spawn a step, so a higher
    // count shows that the spawned ones spawn as well.
    EXPECT_GT(animations.CountFrameSpawnsByName().front().second, 40);
    // The records are destroyed before the scope, being declared after it. The manager is
    // therefore cleared and the map entries erased while the records still exist.
    animations.Clear();
    for (const AnimationData& record : records)
        GameDataManager::sAnimationDataMap.erase(record.mName);
}

}  // namespace
}  // namespace vel
