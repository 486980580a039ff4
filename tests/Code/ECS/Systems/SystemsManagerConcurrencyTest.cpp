/*
 * Runs one large, fixed scene through the systems of the World, Gui and Launch managers and
 * requires bit-identical results for every tested worker count. BuildFullScene fills the World
 * manager with animations whose components and values depend only on their index. RunFullScene
 * adds spinning entities in the other two managers, steps everything and records the observable
 * values after each step as 32-bit words. The test takes the record made with 0 workers as the
 * reference and compares the others with it, so a result that depends on job order or on a data
 * race can show up as a difference.
 */
#include "Code/ECS/Systems/SystemsManager.h"

#include "Code/ECS/Components/Immunities.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/MotionTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/Helpers/ShakeState.h"
#include "Code/Things/Animations/Animation.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{

// Eight steps of 1/60 cover about 0.133 seconds. The short times given to the scene are chosen
// around that, so that many of them run out during the run and at different steps.
constexpr int32_t kSceneSize = 600;
constexpr int32_t kSceneSteps = 8;
constexpr float kSceneStep = 1.0f / 60.0f;

// Every kind of system has work: motion, frames and fractions, flashes, shakes, wobbles,
// immunities and bodies that follow time or the fraction.
std::vector<Animation*> BuildFullScene(test::AnimationScope& scope)
{
    EntityManager& manager = test::AnimationScope::Manager();
    std::vector<Animation*> animations;
    // The remainders of the index decide which components are added. The combinations repeat every
    // 60 animations, which spreads the scene over many different component sets instead of a few
    // uniform ones.
    for (int32_t i = 0; i < kSceneSize; ++i)
    {
        Animation* a = scope.Create({ComponentManager::Speed, ComponentManager::Acceleration, ComponentManager::AnimFrame,
                                     ComponentManager::AnimFraction, ComponentManager::WobbleOffsetZ},
                                    Vector2{static_cast<float>(i), 0.0f});
        const Entity e = a->mEntity;
        a->mBody.SetAngle(0.02f * static_cast<float>(i));
        // Speeds run from 0 to 10 and accelerations from -2 to 2, so some animations speed up,
        // some slow down and some do neither. Index 7, for example, gets speed 7 and acceleration
        // 0.
        test::SetValue<Speed>(manager, e, static_cast<float>(i % 11));
        test::SetValue<Acceleration>(manager, e, static_cast<float>(i % 5) - 2.0f);
        test::SetValue<AnimFrame>(manager, e, AnimFrame{0, 10 + i % 7, 0.0f});
        test::SetValue<WobbleOffsetZ>(manager, e, WobbleOffsetZ{0.0f, 1.0f, static_cast<float>(i % 4), 1.0f});
        if (i % 2 == 0)
        {
            const ComponentType types[] = {ComponentManager::Gravity, ComponentManager::UpwardVelocity,
                                           ComponentManager::ZLocation, ComponentManager::RotateWithGravity,
                                           ComponentManager::Rotation};
            manager.AddComponents(e, types, 5);
            test::SetValue<Gravity>(manager, e, 98.0f);
            test::SetValue<UpwardVelocity>(manager, e, static_cast<float>(i % 30));
        }
        if (i % 3 == 0)
        {
            const ComponentType types[] = {ComponentManager::TimeRemaining, ComponentManager::Duration};
            manager.AddComponents(e, types, 2);
            // Among the multiples of 3 the remainder is 0, 3 or 6, which gives 0, 0.06 or 0.12
            // seconds.
            test::SetValue<TimeRemaining>(manager, e, 0.02f * static_cast<float>(i % 9));
            test::SetValue<Duration>(manager, e, 0.2f);
        }
        else if (i % 3 == 1)
        {
            const ComponentType types[] = {ComponentManager::DataPlaySpeed, ComponentManager::PlaySpeedMultiplier,
                                           ComponentManager::PlayBackwards};
            manager.AddComponents(e, types, 3);
            test::SetValue<DataPlaySpeed>(manager, e, DataPlaySpeed{24.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
            test::SetValue<PlaySpeedMultiplier>(manager, e, 1.0f);
        }
        if (i % 4 == 0)
        {
            FlashState flash;
            flash.Init();
            // From 0 to 0.12 seconds, while the shakes below get 0 to 0.09. Both ranges end within
            // the eight steps, so the removal of finished effects is part of the comparison.
            flash.mRemaining = 0.01f * static_cast<float>(i % 13);
            a->Flash(flash);
            ShakeState shake;
            shake.Start(2.0f, 20.0f);
            shake.mRemaining = 0.015f * static_cast<float>(i % 7);
            manager.AddComponent(e, ComponentManager::ShakeOffset, &shake);
        }
        if (i % 5 == 0)
        {
            Immunities immunities{};
            immunities.mValue.PushBack({HashGuid("Spark"), 0.01f * static_cast<float>(i % 6)});
            immunities.mValue.PushBack({HashGuid("Frost"), 0.1f});
            manager.AddComponent(e, ComponentManager::Immunities, &immunities);
            // The local list is freed by hand, and only after AddComponent has read it.
            immunities.mValue.Free();
        }
        // The component's value is itself a pointer to the body, so AddComponent is given the
        // address of that pointer. The body belongs to the animation, which must therefore outlive
        // the component's use.
        BodyComponent* body = &a->mBody;
        body->mAlphaTransition.Start(1.0f, 0.0f, 0.1f + 0.01f * static_cast<float>(i % 10), 0.0f);
        body->mAlphaTransition.mActive = true;
        manager.AddComponent(e, ComponentManager::BodyModifierComponent, &body);
        animations.push_back(a);
    }
    // Animation 0 gets 1 as its child, 6 gets 7, and so on up to 594 with 595.
    for (int32_t i = 0; i + 1 < kSceneSize; i += 6)
        animations[i]->pChildAnimation = animations[i + 1];
    // Animation 5 refers to 0, 11 to 6, up to 599 to 594. These entities read from an animation
    // that other systems move in the same step, so the order between systems matters here.
    for (int32_t i = 5; i < kSceneSize; i += 6)
    {
        DistancePerFrame distance{2.0f, 0.0f, 0.0f, animations[i - 5]};
        manager.AddComponent(animations[i]->mEntity, ComponentManager::DistancePerFrame, &distance);
    }
    return animations;
}

// The scopes and the scene are local, so each call builds the same scene anew and nothing is
// handed from one worker count to the next.
std::vector<uint32_t> RunFullScene()
{
    test::AnimationScope scope;
    const std::vector<Animation*> animations = BuildFullScene(scope);
    EntityManager& world = test::AnimationScope::Manager();
    test::EntityScope gui(ManagerId::Gui);
    test::EntityScope launch(ManagerId::Launch);
    std::vector<Entity> spinning;
    // 40 entities in each of the two managers, with rotation speeds from 0 to 3.9.
    for (int32_t i = 0; i < 40; ++i)
    {
        for (test::EntityScope* scopeOf : {&gui, &launch})
        {
            const Entity e = scopeOf->Create({ComponentManager::Rotation, ComponentManager::RotationSpeed});
            test::SetValue<RotationSpeed>(scopeOf->Manager(), e, 0.1f * static_cast<float>(i));
            spinning.push_back(e);
        }
    }

    std::vector<uint32_t> bits;
    // Values are kept as their bit patterns, so the comparison has no tolerance: even 0 and -0
    // differ, while equal NaN patterns match.
    auto add = [&bits](float value) {
        uint32_t word;
        std::memcpy(&word, &value, sizeof(word));
        bits.push_back(word);
    };
    for (int32_t step = 0; step < kSceneSteps; ++step)
    {
        for (ManagerId id : {ManagerId::Gui, ManagerId::Launch, ManagerId::World})
            EntityManager::GetManager(id).Update(kSceneStep);
        for (ManagerId id : {ManagerId::Launch, ManagerId::Gui, ManagerId::World})
        {
            EntityManager& manager = EntityManager::GetManager(id);
            // Reset before each run, so that the query records of earlier steps do not pile up.
            manager.mQueryRecordCount = 0;
            manager.GetSystemsManager()->RunSystems(kSceneStep);
        }
        world.GetSystemsManager()->PostUpdate();
        EntityManager::GetManager(ManagerId::Gui).GetSystemsManager()->PostUpdate();
        for (ManagerId id : {ManagerId::World, ManagerId::Gui})
            EntityManager::GetManager(id).GetSystemsManager()->PostDraw();

        // Each animation adds 14 words and each spinning entity one: 600 * 14 + 80 = 8480 per
        // step, 67840 for the whole run. Recording every step also catches a difference that a
        // later step would even out.
        for (const Animation* a : animations)
        {
            add(a->mLocation.x);
            add(a->mLocation.y);
            add(a->mZLocation);
            add(a->mFraction);
            add(a->mFramePosition);
            add(a->mWobbleZ);
            add(a->mTimeRemaining);
            add(a->mBody.mAlpha);
            for (ComponentType type : {ComponentManager::Speed, ComponentManager::UpwardVelocity,
                                       ComponentManager::Rotation})
            {
                float value = -7.0f;
                std::memcpy(&value, world.GetComponent(a->mEntity, type, &value), sizeof(value));
                add(value);
            }
            // Presence is recorded as well as values, so an effect that ends one step early or
            // late is noticed.
            bits.push_back(world.HasComponent(a->mEntity, ComponentManager::FlasherComponent) ? 1u : 0u);
            bits.push_back(world.HasComponent(a->mEntity, ComponentManager::ShakeOffset) ? 1u : 0u);
            bits.push_back(static_cast<uint32_t>(GetComponentOrEmpty<Immunities>(a->mEntity).mValue.Size()));
        }
        for (Entity e : spinning)
            add(test::ValueOf<Rotation>(*EntityManager::ForEntity(e), e));
    }
    return bits;
}

// The systems must exist before a scene is stepped, since GetSystemsManager gives null once
// CleanUpAll has run.
class SystemsManagerConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override { EntityManager::InitializeSystems(); }
    void TearDown() override { EntityManager::CleanUpAll(); }
};

TEST_F(SystemsManagerConcurrencyTest, FullStepsOfAllThreeManagersGiveTheSameValuesOnEveryWorkerCount)
{
    std::vector<uint32_t> expected;
    {
        // The inner block ends this job system before the next one is started.
        test::ScopedJobSystem jobs(0);
        expected = RunFullScene();
    }
    for (uint32_t workers : {1u, 2u, 3u, 8u})
    {
        test::ScopedJobSystem jobs(workers);
        EXPECT_EQ(RunFullScene(), expected) << workers << " workers";
    }
}

}  // namespace
}  // namespace vel
