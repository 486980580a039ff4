/*
 * Checks that the motion and frame systems give identical results however many worker threads
 * share the work. A scene built from loop indices alone is stepped six times, and the bits of what
 * the systems write are collected into one long vector. Each step runs the systems in phases:
 * those inside a phase may overlap, while a wait separates one phase from the next. Chain changes
 * and queued commands are applied on the calling thread between or after the phases. The run
 * without workers supplies the reference that the threaded runs must match word for word.
 */
#include "Code/ECS/Systems/AnimationFrameSystems.h"
#include "Code/ECS/Systems/MotionSystems.h"
#include "Code/ECS/Systems/RotateWithGravitySystem.h"
#include "Code/ECS/Systems/TimeModifierSystem.h"
#include "Code/ECS/Systems/TimeRemainingSystem.h"

#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/MotionTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{

constexpr int32_t kAnimations = 900;
constexpr int32_t kSteps = 6;
constexpr float kStep = 1.0f / 60.0f;

// A varied scene: every animation moves, some rise and fall, spin, turn, play frames or follow a
// distance; some run on their own clock; every fifth heads a chain whose link moves and may rise
// on its own too.
std::vector<Animation*> BuildScene(test::AnimationScope& scope)
{
    EntityManager& manager = test::AnimationScope::Manager();
    std::vector<Animation*> animations;
    // Everything derives from i, so each call builds the same scene in the same order. The case
    // chosen by i % 4 and the test i % 3 == 0 together give eight different component sets, which
    // spreads the entities over several templates. Animation 0, for example, gets gravity, a
    // heading change and a play speed, and also heads a chain.
    for (int32_t i = 0; i < kAnimations; ++i)
    {
        Animation* a = scope.Create({ComponentManager::Speed, ComponentManager::Acceleration},
                                    Vector2{static_cast<float>(i), static_cast<float>(i % 37)});
        const Entity e = a->mEntity;
        a->mBody.SetAngle(0.01f * static_cast<float>(i));
        test::SetValue<Speed>(manager, e, 5.0f + static_cast<float>(i % 13));
        // Runs from -3 to 3, so the scene holds braking, steady and speeding animations: i = 7
        // starts at speed 12 with acceleration -3.
        test::SetValue<Acceleration>(manager, e, static_cast<float>(i % 7) - 3.0f);
        if (i % 2 == 0)
        {
            const ComponentType types[] = {ComponentManager::Gravity, ComponentManager::UpwardVelocity,
                                           ComponentManager::ZLocation, ComponentManager::RotateWithGravity,
                                           ComponentManager::Rotation};
            // The last argument is the length of the array and has to change with it. Values are
            // set afterwards, once the entity has the components.
            manager.AddComponents(e, types, 5);
            test::SetValue<Gravity>(manager, e, 980.0f);
            test::SetValue<UpwardVelocity>(manager, e, static_cast<float>(i % 50));
        }
        if (i % 3 == 0)
        {
            const ComponentType types[] = {ComponentManager::HeadingChange, ComponentManager::ModifiedTime,
                                           ComponentManager::TimeModifierFraction};
            manager.AddComponents(e, types, 3);
            test::SetValue<HeadingChange>(manager, e, HeadingChange{0.3f, static_cast<float>(i % 5) * 0.1f});
            test::SetValue<TimeModifierFraction>(manager, e, 0.5f);
        }
        const ComponentType frameTypes[] = {ComponentManager::AnimFrame, ComponentManager::AnimFraction};
        manager.AddComponents(e, frameTypes, 2);
        test::SetValue<AnimFrame>(manager, e, AnimFrame{0, 20 + i % 9, 0.0f});
        switch (i % 4)
        {
        case 0:
        {
            const ComponentType types[] = {ComponentManager::DataPlaySpeed, ComponentManager::PlaySpeedMultiplier,
                                           ComponentManager::PlayBackwards};
            manager.AddComponents(e, types, 3);
            // Splits this group in two: animations 0, 8, 16 get 12 in the second field, while 4,
            // 12, 20 get 0.
            test::SetValue<DataPlaySpeed>(manager, e, DataPlaySpeed{30.0f, i % 8 == 0 ? 12.0f : 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
            test::SetValue<PlaySpeedMultiplier>(manager, e, 1.5f);
            break;
        }
        case 1:
        {
            const ComponentType types[] = {ComponentManager::TimeRemaining, ComponentManager::Duration,
                                           ComponentManager::PlayBackwards};
            manager.AddComponents(e, types, 3);
            // Spreads the start from 0 to the full duration of 0.5: i = 33 gives 0 and i = 21
            // gives 0.5. The six steps cover 0.1 seconds, so the smallest starts lie within the
            // simulated time.
            test::SetValue<TimeRemaining>(manager, e, 0.05f * static_cast<float>(i % 11));
            test::SetValue<Duration>(manager, e, 0.5f);
            break;
        }
        case 2:
        {
            const float perFrame = 3.0f;
            manager.AddComponent(e, ComponentManager::CameraDistancePerFrame, &perFrame);
            break;
        }
        default:
        {
            const ComponentType types[] = {ComponentManager::RotationSpeed, ComponentManager::Rotation};
            manager.AddComponents(e, types, 2);
            test::SetValue<RotationSpeed>(manager, e, 0.7f);
            break;
        }
        }
        animations.push_back(a);
    }
    // Links of two: a link reached from two chains would take both offsets in query order, which
    // follows the manager's template history, not the workers.
    for (int32_t i = 0; i + 1 < kAnimations; i += 5)
        animations[i]->pChildAnimation = animations[i + 1];
    for (int32_t i = 3; i < kAnimations; i += 4)
    {
        // Followers are 3, 7, 11 and so on, and their targets 0, 4, 8. A target index is a
        // multiple of four, so no follower is the target of another and the result does not hang
        // on the order in which followers are handled.
        DistancePerFrame distance{2.0f, 0.0f, 0.0f, animations[i - 3]};
        manager.AddComponent(animations[i]->mEntity, ComponentManager::DistancePerFrame, &distance);
    }
    return animations;
}

// Starts the systems together under one parent and waits for all of them.
void RunTogether(std::initializer_list<ISystem*> systems)
{
    Job* parent = JobSystem::CreateJob(&JobSystem::EmptyJob, "Phase");
    // The array is reused for each system, which works because its children have been started
    // before the next system overwrites the pointers. Its size must match the limit passed to
    // RunJobs.
    Job* children[64];
    for (ISystem* system : systems)
    {
        const uint64_t count = system->RunJobs(kStep, parent, children, 64);
        for (uint64_t i = 0; i < count; ++i)
            JobSystem::Run(children[i]);
    }
    // The parent is started last, after every system has attached its children to it, so the wait
    // below covers the whole group.
    JobSystem::Run(parent);
    JobSystem::Wait(parent);
}

// Every value the systems write, as bits, after each step.
std::vector<uint32_t> RunScene()
{
    // Declared first so that it outlives the systems below and the borrowed animation pointers,
    // which are valid only while the scope exists.
    test::AnimationScope scope;
    const std::vector<Animation*> animations = BuildScene(scope);
    EntityManager& manager = test::AnimationScope::Manager();

    TimeModifierSystem timeModifier(&manager);
    TimeRemainingSystem timeRemaining(&manager);
    AnimationFractionFromDurationSystem fromDuration(&manager);
    AnimationFractionFromFrameSystem fromFrame(&manager);
    AnimationFractionFromSlideSystem fromSlide(&manager);
    CustomUpdateSystem custom(&manager);
    PlaySpeedUpdateSystem playSpeed(&manager);
    DistanceUpdateSystem distance(&manager);
    CameraDistanceUpdateSystem camera(&manager);
    AccelerationSystem acceleration(&manager);
    TranslationSystem translation(&manager);
    GravitySystem gravity(&manager);
    UpwardVelocitySystem upward(&manager);
    RotationSystem rotation(&manager);
    HeadingChangeSystem heading(&manager);
    RotateWithGravitySystem rotateWithGravity(&manager);

    std::vector<uint32_t> bits;
    // Comparing bits is stricter than comparing floats: 0.0 and -0.0 count as different, and a NaN
    // matches a NaN with the same bits.
    auto add = [&bits](float value) {
        uint32_t word;
        std::memcpy(&word, &value, sizeof(word));
        bits.push_back(word);
    };
    for (int32_t step = 0; step < kSteps; ++step)
    {
        manager.mQueryRecordCount = 0;
        // The previous location must be saved before the new one is written. From the second step
        // on the camera moves 4 units along x in each step.
        camera.mPreviousCameraLocation = camera.mCurrentCameraLocation;
        camera.mCurrentCameraLocation = Vector2{static_cast<float>(step) * 4.0f, 3.0f};
        timeModifier.RunJobs(kStep);
        timeRemaining.RunJobs(kStep);
        // Acceleration and gravity change the velocities here, and the wait at the end makes them
        // final before translation and upward velocity use them in the next phase.
        RunTogether({&fromDuration, &fromFrame, &fromSlide, &acceleration, &gravity, &rotation, &heading});
        RunTogether({&custom, &playSpeed, &camera, &translation, &upward});
        // Runs after the wait, when no job of the phase is still moving animations, and in a fixed
        // order on this thread.
        translation.ApplyChainChanges(kStep);
        upward.ApplyChainChanges(kStep);
        // Has a phase to itself after the chain changes, since its records refer to other
        // animations of the scene, which may be chain members.
        RunTogether({&distance});
        Job* root = JobSystem::CreateJob(&JobSystem::EmptyJob, "RotateWithGravity / BodyModifierAnim Root");
        // This overload hands back no child array, so only the root is started here. It comes
        // after the phases that change speed, upward velocity and body angle, from which the
        // rotation is derived.
        rotateWithGravity.RunJobs(kStep, root);
        JobSystem::Run(root);
        JobSystem::Wait(root);
        manager.mCommandBuffer.Playback(manager);
        manager.Update(kStep);

        // Adds 11 words for each animation, so a full run yields 900 * 11 * 6 = 59400 words in a
        // fixed order.
        for (const Animation* a : animations)
        {
            add(a->mLocation.x);
            add(a->mLocation.y);
            add(a->mBody.GetAngle());
            for (ComponentType type : {ComponentManager::Speed, ComponentManager::UpwardVelocity, ComponentManager::ZLocation,
                                       ComponentManager::Rotation, ComponentManager::AnimFraction, ComponentManager::ModifiedTime,
                                       ComponentManager::TimeRemaining})
            {
                float value = -7.0f;
                std::memcpy(&value, manager.GetComponent(a->mEntity, type, &value), sizeof(value));
                add(value);
            }
            add(test::ValueOf<AnimFrame>(manager, a->mEntity).mCurrentFrame);
        }
    }
    return bits;
}

TEST(MotionSystemsConcurrencyTest, EveryWorkerCountGivesTheSameValuesBitForBit)
{
    std::vector<uint32_t> expected;
    {
        // The inner block ends the job system without workers before the loop starts another.
        test::ScopedJobSystem jobs(0);
        expected = RunScene();
    }
    for (uint32_t workers : {1u, 2u, 8u})
    {
        test::ScopedJobSystem jobs(workers);
        // Scheduling can differ from run to run, so each worker count gets two runs, each with a
        // freshly built scene.
        for (int run = 0; run < 2; ++run)
            EXPECT_TRUE(RunScene() == expected) << workers << " workers, run " << run;
    }
}

}  // namespace
}  // namespace vel
