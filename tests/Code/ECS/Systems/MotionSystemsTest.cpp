/*
 * Pins the arithmetic of the single motion systems on small hand-made scenes. Each test creates
 * animations with just the components it needs, sets their values, steps the systems and compares
 * the outcome with numbers that can be worked out by hand. The fixture uses no worker threads.
 * Changes to linked animations show up only after ApplyChainChanges, and components added by a
 * system only after the command buffer is played back, so the order of calls in the tests matters.
 */
#include "Code/ECS/Systems/MotionSystems.h"
#include "Code/ECS/Systems/RotateWithGravitySystem.h"

#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/MotionTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace vel
{
namespace
{

constexpr float kStep = 1.0f / 60.0f;

class MotionSystemsTest : public testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse, so the job system exists for the
    // whole life of the animations.
    test::ScopedJobSystem mJobs{0};
    test::AnimationScope mAnimations;
    EntityManager& mManager = test::AnimationScope::Manager();

    template <typename Tag>
    float Get(const Animation* animation)
    {
        return test::ValueOf<Tag>(mManager, animation->mEntity);
    }
    // The value type cannot be deduced from the argument, so callers name the tag and the value
    // converts to that component's type.
    template <typename Tag>
    void Set(const Animation* animation, const typename ComponentTraits<Tag>::Value& value)
    {
        test::SetValue<Tag>(mManager, animation->mEntity, value);
    }
    // Used in place of the common step helper because this system takes only a parent and returns
    // no children to start.
    void RunRotateWithGravity()
    {
        RotateWithGravitySystem system(&mManager);
        Job* parent = JobSystem::CreateJob(&JobSystem::EmptyJob, "RotateWithGravity / BodyModifierAnim Root");
        system.RunJobs(kStep, parent);
        JobSystem::Run(parent);
        JobSystem::Wait(parent);
    }
};

// In one step the speed goes from 10 to 10 - 100 / 60 = 8.333 and the upward velocity from 0 to
// -980 / 60 = -16.333. The height then changes by -16.333 / 60 = -0.2722. It would still be 0 if
// the height were stepped before gravity.
TEST_F(MotionSystemsTest, SpeedNeverTurnsNegativeAndGravityActsBeforeTheHeight)
{
    Animation* moving = mAnimations.Create({ComponentManager::Speed, ComponentManager::Acceleration});
    Set<Speed>(moving, 10.0f);
    Set<Acceleration>(moving, -100.0f);
    Animation* falling = mAnimations.Create({ComponentManager::Gravity, ComponentManager::UpwardVelocity, ComponentManager::ZLocation});
    Set<Gravity>(falling, 980.0f);

    AccelerationSystem acceleration(&mManager);
    GravitySystem gravity(&mManager);
    UpwardVelocitySystem upward(&mManager);
    test::RunSystemStep(acceleration, kStep);
    test::RunSystemStep(gravity, kStep);
    test::RunSystemStep(upward, kStep);
    upward.ApplyChainChanges(kStep);
    EXPECT_NEAR(Get<Speed>(moving), 8.333f, 1e-3f);
    EXPECT_NEAR(Get<UpwardVelocity>(falling), -16.333f, 1e-3f);
    EXPECT_NEAR(Get<ZLocation>(falling), -0.2722f, 1e-4f);

    // A full step would take 1.667 off a speed of 1, so the result has to stop at exactly 0 and
    // not reach -0.667.
    Set<Speed>(moving, 1.0f);
    test::RunSystemStep(acceleration, kStep);
    EXPECT_EQ(Get<Speed>(moving), 0.0f);
}

// A velocity of 60 over a sixtieth of a second is a move of 1, so each member of the three-link
// chain should rise by 1 and shift by 1. Only the head has a speed and an upward velocity; the
// links get its changes through the two ApplyChainChanges calls.
TEST_F(MotionSystemsTest, TheChainRisesAndMovesWithItsHead)
{
    Animation* head = mAnimations.Create({ComponentManager::UpwardVelocity, ComponentManager::ZLocation, ComponentManager::Speed},
                                         Vector2{100.0f, 100.0f});
    Animation* withHeight = mAnimations.Create({ComponentManager::ZLocation}, Vector2{100.0f, 100.0f});
    Animation* without = mAnimations.Create({}, Vector2{100.0f, 100.0f});
    // Every pooled animation starts with a height: this one has lost it.
    mManager.RemoveComponent(without->mEntity, ComponentManager::ZLocation);
    head->pChildAnimation = withHeight;
    withHeight->pChildAnimation = without;
    Set<UpwardVelocity>(head, 60.0f);
    Set<Speed>(head, 60.0f);
    // A quarter turn points up the screen, where y shrinks, so 100 becomes 99.
    head->mBody.SetAngle(std::numbers::pi_v<float> / 2.0f);

    UpwardVelocitySystem upward(&mManager);
    TranslationSystem translation(&mManager);
    test::RunSystemStep(upward, kStep);
    test::RunSystemStep(translation, kStep);
    upward.ApplyChainChanges(kStep);
    translation.ApplyChainChanges(kStep);
    EXPECT_EQ(Get<ZLocation>(head), 1.0f);
    EXPECT_EQ(Get<ZLocation>(withHeight), 1.0f);
    EXPECT_FALSE(mManager.HasComponent(without->mEntity, ComponentManager::ZLocation));
    for (const Animation* animation : {head, withHeight, without})
    {
        EXPECT_NEAR(animation->mLocation.x, 100.0f, 1e-5f);
        EXPECT_EQ(animation->mLocation.y, 99.0f) << "up the screen";
    }
    // The link without a height cannot gain the component during the step. The addition waits in
    // the command buffer, and playback gives it a height of 1 while the other link's height stays
    // as it was.
    mManager.mCommandBuffer.Playback(mManager);
    EXPECT_EQ(Get<ZLocation>(withHeight), 1.0f);
    EXPECT_EQ(Get<ZLocation>(without), 1.0f);

    head->mBody.SetAngle(0.0f);
    test::RunSystemStep(translation, kStep);
    translation.ApplyChainChanges(kStep);
    EXPECT_EQ(without->mLocation.x, 101.0f) << "right";
}

TEST_F(MotionSystemsTest, RotationTurnsAndTheHeadingTurnsTheBodyByTheOldRate)
{
    Animation* spinning = mAnimations.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed});
    Set<Rotation>(spinning, 6.0f);
    Set<RotationSpeed>(spinning, 3.0f);
    Animation* turning = mAnimations.Create({ComponentManager::HeadingChange});
    test::SetValue<HeadingChange>(mManager, turning->mEntity, HeadingChange{1.0f, 2.0f});
    Animation* skipped = mAnimations.Create({ComponentManager::HeadingChange, ComponentManager::SkipUpdate});
    test::SetValue<HeadingChange>(mManager, skipped->mEntity, HeadingChange{1.0f, 2.0f});

    RotationSystem rotation(&mManager);
    HeadingChangeSystem heading(&mManager);
    // 6 + 3 * 0.5 = 7.5 is more than a full turn of about 6.283 and is kept as it is.
    test::RunSystemStep(rotation, 0.5f);
    test::RunSystemStep(heading, 0.5f);
    EXPECT_EQ(Get<Rotation>(spinning), 7.5f) << "not wrapped";
    // The body turns by the rate held before the step, 1 * 0.5 = 0.5, and the rate then grows to 1
    // + 2 * 0.5 = 2. Updating the rate first would turn the body by 1.
    EXPECT_EQ(turning->mBody.GetAngle(), 0.5f);
    EXPECT_EQ(test::ValueOf<HeadingChange>(mManager, turning->mEntity).mTurnRate, 2.0f);
    EXPECT_EQ(skipped->mBody.GetAngle(), 0.0f);
}

TEST_F(MotionSystemsTest, RotationFollowsTheDirectionOfMotion)
{
    const ComponentType base[] = {ComponentManager::RotateWithGravity, ComponentManager::Rotation};
    auto make = [&](std::initializer_list<ComponentType> more) {
        Animation* animation = mAnimations.Create(more);
        mManager.AddComponents(animation->mEntity, base, 2);
        // A marker below the results expected here, which lie between 0 and a full turn, so an
        // untouched rotation can be told apart. It is set last because the component has to exist
        // first.
        Set<Rotation>(animation, -1.0f);
        return animation;
    };
    Animation* both = make({ComponentManager::Speed, ComponentManager::UpwardVelocity});
    Set<Speed>(both, 100.0f);
    Set<UpwardVelocity>(both, 100.0f);
    Animation* noSpeedStill = make({ComponentManager::UpwardVelocity});
    Animation* falling = make({ComponentManager::UpwardVelocity});
    Set<UpwardVelocity>(falling, -5.0f);
    Animation* noUp = make({ComponentManager::Speed});
    Set<Speed>(noUp, 3.0f);
    noUp->mBody.SetAngle(std::numbers::pi_v<float>);
    Animation* neither = make({});

    RunRotateWithGravity();
    // Equal forward and upward speeds give an eighth of a turn. A fall without forward speed gives
    // three quarters of a turn and not minus one quarter. Without an upward velocity the rotation
    // takes the body's angle, and with neither component it keeps the marker.
    EXPECT_FLOAT_EQ(Get<Rotation>(both), std::numbers::pi_v<float> / 4.0f);
    EXPECT_EQ(Get<Rotation>(noSpeedStill), 0.0f);
    EXPECT_FLOAT_EQ(Get<Rotation>(falling), 3.0f * std::numbers::pi_v<float> / 2.0f);
    EXPECT_NEAR(Get<Rotation>(noUp), std::numbers::pi_v<float>, 1e-6f);
    EXPECT_EQ(Get<Rotation>(neither), -1.0f);
}

}  // namespace
}  // namespace vel
