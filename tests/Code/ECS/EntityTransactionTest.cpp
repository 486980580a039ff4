/*
 * Checks that component values queued on an EntityTransaction reach the entity together, either at
 * Commit or when the transaction goes out of scope. Each test queues typed values in an inner
 * block, lets the block end, then reads the result back through the static manager the scope
 * wraps. A value with storage of its own, such as the Immunities list, is freed by the test
 * separately from the transaction's copy.
 */
#include "Code/ECS/EntityTransaction.h"

#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/Things/Animations/AnimHandle.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

using test::ValueOf;

TEST(EntityTransactionTest, NewTypesComeInOneTemplateChangeThenEveryValue)
{
    test::EntityScope scope;
    EntityManager& manager = scope.Manager();
    const Entity e = scope.Create({ComponentManager::AnimHandle});
    {
        EntityTransaction transaction(e);
        transaction.Add<AnimHandle>(AnimHandle{5});
        transaction.Add<Duration>(2.0f);
        transaction.Add<TimeRemaining>(1.5f);
        transaction.Add<TimeRemaining>(1.0f);  // the later value wins
        transaction.Commit();
        EXPECT_TRUE(transaction.GetItems().empty());
        transaction.Commit();  // nothing left to apply
    }
    // One move: straight to {AnimHandle, Duration, TimeRemaining}, through no template between.
    ComponentMask between;
    // AnimHandle is there from the start and Duration is the first new type queued, so adding the
    // types one by one would pass through exactly this mask.
    const ComponentType firstTwo[] = {ComponentManager::AnimHandle, ComponentManager::Duration};
    between.Add(firstTwo, 2);
    for (int32_t t = 0; t < manager.GetTemplateCount(); ++t)
        EXPECT_NE(manager.GetTemplateMask(t), between) << t;
    EXPECT_EQ(ValueOf<AnimHandle>(manager, e).mValue, 5u);
    EXPECT_EQ(ValueOf<Duration>(manager, e), 2.0f);
    EXPECT_EQ(ValueOf<TimeRemaining>(manager, e), 1.0f);
}

TEST(EntityTransactionTest, TheDestructorCommitsAndADeadEntityGetsNothing)
{
    test::EntityScope scope(ManagerId::Gui);
    const Entity e = scope.Create();
    {
        EntityTransaction transaction(e);
        transaction.Add<Speed>(3.0f);
    }
    EXPECT_EQ(ValueOf<Speed>(scope.Manager(), e), 3.0f);

    const Entity dead = scope.Create();
    scope.Manager().DestroyEntity(dead);
    Immunities list{};
    list.mValue.PushBack({HashGuid("Spark"), 1.0f});
    {
        EntityTransaction transaction(dead);
        transaction.Add<Immunities>(list);  // its copy is freed with the transaction
        transaction.Add<Speed>(1.0f);
        transaction.Commit();
        // Commit on a destroyed entity leaves both items queued, whereas a commit on a live entity
        // empties the list.
        EXPECT_EQ(transaction.GetItems().size(), 2u);
    }
    list.mValue.Free();
    EXPECT_EQ(scope.Manager().Query(nullptr, &ComponentManager::Immunities, 1).mCount, 0);
}

TEST(EntityTransactionTest, AFlashIsStoredRestartedAndAListCopied)
{
    test::EntityScope scope;
    const Entity e = scope.Create({ComponentManager::Speed});
    FlasherComponent flasher;
    flasher.mFlashState.Init();
    flasher.mFlashState.mPhase = 2.0f;
    flasher.mFlashState.mSpeed = 4.0f;
    Immunities list{};
    list.mValue.PushBack({HashGuid("Flame"), 3.0f});
    {
        EntityTransaction transaction(e);
        transaction.Add<FlasherComponent>(flasher);
        transaction.Add<Immunities>(list);
    }
    // Freed before the read below, so the one entry and its 3.0 must come from storage that the
    // entity's own copy holds.
    list.mValue.Free();
    const FlasherComponent stored = ValueOf<FlasherComponent>(scope.Manager(), e);
    // The phase of 2 passed in is replaced when the flash is stored, while the speed of 4 is kept.
    EXPECT_EQ(stored.mFlashState.mPhase, -0.7853982f);
    EXPECT_EQ(stored.mFlashState.mSpeed, 4.0f);
    const Immunities& copied = GetComponentOrEmpty<Immunities>(e);
    ASSERT_EQ(copied.mValue.Size(), 1u);
    EXPECT_EQ(copied.mValue[0].mRemaining, 3.0f);
}

}  // namespace
}  // namespace vel
