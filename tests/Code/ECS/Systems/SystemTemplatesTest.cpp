/*
 * Checks how system templates turn entity queries into jobs: how many they write, how these are
 * labelled, which time step an entity gets and when the work-done pass asks about it. The small
 * systems below change the rotation, so a test can read back from it how often, and with which
 * step, an entity was visited. RunSystemStep runs one system once and returns the job labels and
 * the number of jobs written, under a child limit if one is given. Removals requested by the
 * work-done pass wait in the manager's command buffer until it is played back.
 */
#include "Code/ECS/Systems/IndependentSystem.h"
#include "Code/ECS/Systems/TimeDependentSystem.h"

#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using Strings = std::vector<std::string>;

// Adds the time it is given to the rotation; answers the work-done bits it is set to.
class AddTimeSystem : public TimeDependentSystem2<Rotation, RotationSpeed>
{
public:
    AddTimeSystem(EntityManager* manager, bool checkWorkDone) : TimeDependentJobSystem(manager, "AddTime", checkWorkDone) {}
    void Update(float* rotation, float*, float dt) override { *rotation += dt; }
    // Bits 0 and 1 of the answer ask for the removal of the two component types. With the default
    // of 0 the pass only counts its questions and leaves the entities as they are.
    uint32_t IsWorkDone(float*, float*) override
    {
        ++mAsked;
        return mDoneBits;
    }
    uint32_t mDoneBits = 0;
    // Atomic, so that the count stays exact even when jobs on several threads ask at once.
    std::atomic<int32_t> mAsked{0};
};

// Covers the one-type form of the template, whose Update gets no second component, and passes a
// filter on; the work-done check stays off.
class AddTimeSystem1 : public TimeDependentSystem<Rotation>
{
public:
    AddTimeSystem1(EntityManager* manager, ComponentType filter)
        : TimeDependentJobSystem(manager, "AddTime1", false, filter)
    {
    }
    void Update(float* rotation, float dt) override { *rotation += dt; }
};

// Counts the entities it sees by adding 1 to their rotation.
class CountSystem : public IndependentSystem2<Rotation, RotationSpeed>
{
public:
    CountSystem(EntityManager* manager, ComponentType filter) : IndependentSystem2(manager, "Count", filter) {}
    void Update(float* rotation, float*) override { *rotation += 1.0f; }
};

// The job system is declared before the manager, so it is constructed first and destroyed last.
class SystemTemplatesTest : public testing::Test
{
protected:
    test::ScopedJobSystem mJobs{0};
    test::TestEntityManager mManager;

    float RotationOf(Entity e) { return test::ValueOf<Rotation>(*mManager, e); }
};

TEST_F(SystemTemplatesTest, AnEmptyQueryGivesNoJobOrTheRootAloneWithTheWorkDonePassAfterIt)
{
    CountSystem independent(&*mManager, {});
    EXPECT_EQ(test::RunSystemStep(independent, 0.5f).mWritten, 0u);

    // A time-dependent system writes its root even when no chunk matches, whereas the independent
    // one above has no root and so wrote 0 jobs.
    AddTimeSystem timed(&*mManager, true);
    const test::SystemStep step = test::RunSystemStep(timed, 0.5f);
    EXPECT_EQ(step.mLabels, (Strings{"AddTime Continuation Root"}));
}

TEST_F(SystemTemplatesTest, JobsAreLabelledPerPassAndEntitiesGetTheStepOrTheirOwnTime)
{
    const Entity plain = mManager.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed});
    // ModifiedTime is never set here and stays 0, so this entity gets a step of 0 and does not
    // turn.
    const Entity frozen = mManager.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed, ComponentManager::ModifiedTime});
    const Entity slow = mManager.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed,
                                         ComponentManager::ModifiedTime, ComponentManager::Speed});
    test::SetValue<ModifiedTime>(*mManager, slow, 0.25f);
    const Entity skipped = mManager.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed, ComponentManager::SkipUpdate});

    AddTimeSystem timed(&*mManager, false);
    const test::SystemStep step = test::RunSystemStep(timed, 0.5f);
    // The frozen and the slow entity differ by Speed, so they lie in separate chunks and give two
    // ModifiedTime jobs. The skipped entity adds no job.
    EXPECT_EQ(step.mLabels, (Strings{"AddTime Continuation Root", "AddTime", "AddTime ModifiedTime 0", "AddTime ModifiedTime 1"}));
    EXPECT_EQ(RotationOf(plain), 0.5f);
    EXPECT_EQ(RotationOf(frozen), 0.0f);
    EXPECT_EQ(RotationOf(slow), 0.25f);
    EXPECT_EQ(RotationOf(skipped), 0.0f);
    EXPECT_EQ(timed.mAsked.load(), 0) << "no work-done pass without the flag";

    AddTimeSystem1 single(&*mManager, ExcludeComponent(ComponentType{}));
    EXPECT_EQ(test::RunSystemStep(single, 1.0f).mLabels,
              (Strings{"AddTime1 ContinuationRoot", "AddTime1", "AddTime1 ModifiedTime", "AddTime1 ModifiedTime"}));
    // 0.5 from the two-type system plus this step of 1.
    EXPECT_EQ(RotationOf(plain), 1.5f);
}

TEST_F(SystemTemplatesTest, FiltersNarrowTheQueries)
{
    const Entity plain = mManager.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed});
    const Entity withSpeed = mManager.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed, ComponentManager::Speed});

    CountSystem required(&*mManager, ComponentManager::Speed);
    test::RunSystemStep(required, 0.0f);
    EXPECT_EQ(RotationOf(plain), 0.0f);
    EXPECT_EQ(RotationOf(withSpeed), 1.0f);

    // The opposite filter: the entity with Speed keeps the 1 from the counting run, and the other
    // one gets the step of 2.
    AddTimeSystem1 excluded(&*mManager, ExcludeComponent(ComponentManager::Speed));
    test::RunSystemStep(excluded, 2.0f);
    EXPECT_EQ(RotationOf(plain), 2.0f);
    EXPECT_EQ(RotationOf(withSpeed), 1.0f);
}

TEST_F(SystemTemplatesTest, TheWorkDonePassQueuesRemovalsOfTheSetBitsOnlyForEntitiesWithoutModifiedTime)
{
    const Entity plain = mManager.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed, ComponentManager::Speed});
    const Entity timedEntity = mManager.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed, ComponentManager::ModifiedTime});
    AddTimeSystem timed(&*mManager, true);
    timed.mDoneBits = 0xF;  // bits 2 and 3 mean nothing to a two-type system

    // The root, the chunk of the plain entity and the chunk with ModifiedTime make 3. Only the
    // plain entity is then asked whether its work is done.
    EXPECT_EQ(test::RunSystemStep(timed, 0.5f).mWritten, 3u);
    EXPECT_EQ(timed.mAsked.load(), 1);
    EXPECT_TRUE(mManager->HasComponent(plain, ComponentManager::Rotation)) << "removed only at playback";
    mManager->mCommandBuffer.Playback(*mManager);
    EXPECT_FALSE(mManager->HasComponent(plain, ComponentManager::Rotation));
    EXPECT_FALSE(mManager->HasComponent(plain, ComponentManager::RotationSpeed));
    // Speed is not one of the system's two types, so no bit can remove it.
    EXPECT_TRUE(mManager->HasComponent(plain, ComponentManager::Speed));
    EXPECT_TRUE(mManager->HasComponent(timedEntity, ComponentManager::RotationSpeed));
}

TEST_F(SystemTemplatesTest, PastTheChildLimitJobsTakeSeveralChunksAndEveryEntityIsUpdated)
{
    // Each extra component makes another template, so another chunk.
    const ComponentType extras[] = {ComponentManager::Speed, ComponentManager::Gravity, ComponentManager::Duration,
                                    ComponentManager::Acceleration, ComponentManager::ZLocation};
    std::vector<Entity> plain;
    std::vector<Entity> modified;
    for (ComponentType extra : extras)
    {
        plain.push_back(mManager.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed, extra}));
        modified.push_back(mManager.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed, extra, ComponentManager::ModifiedTime}));
        test::SetValue<ModifiedTime>(*mManager, modified.back(), 2.0f);
    }

    // Five plain and five modified chunks plus the root need 11 jobs, more than any of these
    // limits. The system then writes just as many jobs as allowed, down to 0, and still visits all
    // ten entities.
    for (uint64_t limit : {0u, 1u, 2u, 4u})
    {
        // A new recorder and a new system per limit, so that both counts start from 0.
        test::AssertRecorder asserts;
        AddTimeSystem timed(&*mManager, true);
        const test::SystemStep step = test::RunSystemStep(timed, 1.0f, limit);
        EXPECT_EQ(step.mWritten, limit) << limit;
        ASSERT_EQ(asserts.Count(), 1u) << limit;
        EXPECT_EQ(asserts.Records()[0].mExpression, "childCount <= maxChildCount");
        EXPECT_EQ(asserts.Records()[0].mMessage, "Max number of child jobs exceeded: 11 > " + std::to_string(limit));
        EXPECT_EQ(timed.mAsked.load(), 5) << limit;
    }
    // Four runs with a step of 1 give 4; with a modified time of 2 they give 8. A chunk left out
    // or visited twice under one of the limits would change these sums.
    for (Entity e : plain)
        EXPECT_EQ(RotationOf(e), 4.0f);
    for (Entity e : modified)
        EXPECT_EQ(RotationOf(e), 8.0f);

    test::AssertRecorder asserts;
    CountSystem independent(&*mManager, {});
    EXPECT_EQ(test::RunSystemStep(independent, 0.0f, 3).mWritten, 3u);
    // 10 instead of 11, because an independent system has no root among its jobs.
    EXPECT_TRUE(asserts.Saw("Max number of child jobs exceeded: 10 > 3"));
    for (Entity e : plain)
        EXPECT_EQ(RotationOf(e), 5.0f);
}

}  // namespace
}  // namespace vel
