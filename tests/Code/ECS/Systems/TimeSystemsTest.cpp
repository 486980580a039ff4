/*
 * Tests the two systems that give entities their own passing of time. TimeModifierSystem rewrites
 * ModifiedTime from the step, the world's speed, a freeze or a followed thing; TimeRemainingSystem
 * lowers countdowns by that time or, without it, by the plain step. Both work on one test manager
 * and are run directly through RunJobs, after which the tests read the components back.
 */
#include "Code/ECS/Systems/TimeModifierSystem.h"
#include "Code/ECS/Systems/TimeRemainingSystem.h"

#include "Code/ECS/EntityTestSupport.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

class TimeSystemsTest : public testing::Test
{
protected:
    // Must stay before the two systems, which are constructed with its address.
    test::TestEntityManager mManager;
    TimeModifierSystem mModifier{&*mManager};
    TimeRemainingSystem mRemaining{&*mManager};

    // Makes an entity with ModifiedTime at 0 plus the given components; with an empty list nothing
    // more is added.
    Entity WithModifiedTime(std::initializer_list<ComponentType> more = {})
    {
        const Entity e = mManager.Create({ComponentManager::ModifiedTime});
        if (more.size() != 0)
            mManager->AddComponents(e, more.begin(), static_cast<int32_t>(more.size()));
        return e;
    }
    float Modified(Entity e) { return test::ValueOf<ModifiedTime>(*mManager, e); }
    float Remaining(Entity e) { return test::ValueOf<TimeRemaining>(*mManager, e); }
};

TEST_F(TimeSystemsTest, ModifiedTimeFollowsFreezeWorldSpeedAndTheFollowedThing)
{
    World world;
    world.mSpeedModifier = 0.5f;
    Thing followed;
    followed.mElapsedTimeMultiplier = 0.0f;

    const Entity plain = WithModifiedTime();
    const Entity frozen = WithModifiedTime({ComponentManager::TimeFreeze, ComponentManager::TimeModifierFraction});
    // Frozen despite a full fraction, so the freeze has to win over it.
    test::SetValue<TimeModifierFraction>(*mManager, frozen, 1.0f);
    struct FractionCase
    {
        float mFraction;
        float mExpected;
    };
    // The step of 1/120 is divided by a value going from the world's speed, 0.5, at fraction 0 to
    // 1 at fraction 1. Fraction 0.5 gives the divisor 0.75, and NaN counts as 0, which doubles the
    // step to 1/60.
    const FractionCase cases[] = {
        {0.0f, 1.0f / 60.0f}, {0.5f, (1.0f / 120.0f) / 0.75f}, {1.0f, 1.0f / 120.0f},
        // Outside 0..1 the fraction is clamped, so the divisor never reaches 0.
        {2.0f, 1.0f / 120.0f}, {-1.0f, 1.0f / 60.0f}, {std::nanf(""), 1.0f / 60.0f},
    };
    std::vector<Entity> fractions;
    for (const FractionCase& c : cases)
    {
        fractions.push_back(WithModifiedTime({ComponentManager::TimeModifierFraction}));
        test::SetValue<TimeModifierFraction>(*mManager, fractions.back(), c.mFraction);
    }
    const Entity attached = WithModifiedTime({ComponentManager::AttachedToTimeMultiplier});
    // The component holds a pointer to the thing, so the multiplier changed further down takes
    // effect without setting the component again.
    Thing* pointer = &followed;
    test::SetValue<AttachedToTimeMultiplier>(*mManager, attached, pointer);
    const Entity fractionOnly = mManager.Create({ComponentManager::TimeModifierFraction});
    const Entity skipped = WithModifiedTime({ComponentManager::SkipUpdate});
    test::SetValue<ModifiedTime>(*mManager, skipped, 3.0f);

    mModifier.RunJobs(1.0f / 120.0f);
    EXPECT_EQ(Modified(plain), 1.0f / 120.0f);
    EXPECT_EQ(Modified(frozen), 0.0f);
    for (size_t i = 0; i < fractions.size(); ++i)
        EXPECT_FLOAT_EQ(Modified(fractions[i]), cases[i].mExpected) << i;
    EXPECT_EQ(Modified(attached), 0.0f);
    // Without ModifiedTime there is nothing to write to, and the fraction itself is left alone.
    EXPECT_EQ(test::ValueOf<TimeModifierFraction>(*mManager, fractionOnly), 0.0f);
    EXPECT_EQ(Modified(skipped), 3.0f);

    // Rewritten from the step every run: no trace of the earlier one.
    world.mSpeedModifier = 1.0f;
    followed.mElapsedTimeMultiplier = 2.0f;
    mManager->RemoveComponent(frozen, ComponentManager::TimeFreeze);
    mModifier.RunJobs(0.25f);
    // At world speed 1 the divisor is 1 for any fraction, so the thawed entity and the half
    // fraction both get the plain 0.25. The attached one gets 0.25 * 2 = 0.5.
    EXPECT_EQ(Modified(frozen), 0.25f);
    EXPECT_EQ(Modified(fractions[1]), 0.25f);
    EXPECT_EQ(Modified(attached), 0.5f);
}

TEST_F(TimeSystemsTest, CountdownsFallByTheirOwnStepScaledByThePlaySpeed)
{
    const Entity plain = mManager.Create({ComponentManager::TimeRemaining});
    test::SetValue<TimeRemaining>(*mManager, plain, 0.01f);
    const Entity modified = mManager.Create({ComponentManager::TimeRemaining, ComponentManager::ModifiedTime});
    test::SetValue<TimeRemaining>(*mManager, modified, 1.0f);
    test::SetValue<ModifiedTime>(*mManager, modified, 0.25f);
    // The multiplier is never set and stays 0, which holds the countdown at 1.
    const Entity held = mManager.Create({ComponentManager::TimeRemaining, ComponentManager::PlaySpeedMultiplier});
    test::SetValue<TimeRemaining>(*mManager, held, 1.0f);
    const Entity growing = mManager.Create({ComponentManager::TimeRemaining, ComponentManager::PlaySpeedMultiplier,
                                            ComponentManager::ModifiedTime});
    test::SetValue<TimeRemaining>(*mManager, growing, 1.0f);
    test::SetValue<PlaySpeedMultiplier>(*mManager, growing, -2.0f);
    test::SetValue<ModifiedTime>(*mManager, growing, 0.25f);

    mRemaining.RunJobs(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Remaining(plain), 0.01f - 1.0f / 60.0f);
    EXPECT_EQ(Remaining(modified), 0.75f);
    EXPECT_EQ(Remaining(held), 1.0f);
    // A negative multiplier lets the time grow: 1 - 0.25 * -2 = 1.5.
    EXPECT_EQ(Remaining(growing), 1.5f);
    mRemaining.RunJobs(1.0f / 60.0f);
    // 0.01 - 2/60 is about -0.023.
    EXPECT_LT(Remaining(plain), -0.02f) << "not clamped at 0";
}

}  // namespace
}  // namespace vel
