#pragma once
// SystemsManager: one per entity manager; creates the manager's 24 entity systems, runs them once
// per step as a fixed graph of jobs, copies the cached component values between the entities and
// their animations, and plays back the manager's entity command buffer at fixed points of the
// frame. The entity manager owns it: InitializeSystems creates and initialises it, CleanUpAll
// cleans it up and deletes it.
//
// One run (RunSystems), each stage starting once the one before it has completed:
// 0. the time systems, on the calling thread;
// 1. every other system of the step whose result the later stages read: gravity before upward
//    velocity, acceleration before translation, each pair through a continuation; then, on the
//    calling thread, the child chains' moves and flash resets;
// 1b. distance, then the fractions from duration, frame and slide, then the frame from the
//    fraction or from play speed (the distance reads the moved locations, the fraction from frame
//    the frames the distances advanced);
// 2. rotation with gravity and the body modifiers at the fractions;
// 3. the effect spawners, on the calling thread;
// 4. the caching of component values into the animations;
// 5. the playback of the command buffer.
// Every job of a run has completed before RunSystems returns, and the results do not depend on
// the number of workers (except the shakes' new targets, drawn from the running thread's random
// generator). All operations run on the main thread.
#include "Code/ECS/Systems/RotateWithGravitySystem.h"
#include "Code/ECS/Systems/TimeModifierSystem.h"
#include "Code/ECS/Systems/TimeRemainingSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vel
{

class AccelerationSystem;
class AnimationFractionFromDurationSystem;
class AnimationFractionFromFrameSystem;
class AnimationFractionFromSlideSystem;
class BodyModifierAnimFractionSystem;
class CameraDistanceUpdateSystem;
class CustomUpdateSystem;
class DistanceUpdateSystem;
class EntityManager;
class FlasherSystem;
class GravitySystem;
class ISystem;
class PlaySpeedUpdateSystem;
class TranslationSystem;
class UpwardVelocitySystem;
struct Entity;
struct Job;
struct QueryRecord;

class SystemsManager
{
public:
    static constexpr uint64_t kMaxChildJobs = 64;

    explicit SystemsManager(EntityManager* entityManager);
    ~SystemsManager();
    SystemsManager(const SystemsManager&) = delete;
    SystemsManager& operator=(const SystemsManager&) = delete;

    // Creates the systems; once, before the first run.
    void Initialize();
    // Destroys the systems; a second call finds nothing to release.
    void CleanUp();
    // One step of every system with the step `dt` in seconds; reported and skipped while the
    // systems do not exist.
    void RunSystems(float dt);
    // After the update: the animation values go back into the components, then the playback.
    void PostUpdate();
    // After drawing: the playback of the entity command buffer.
    void PostDraw();
    // Runs the system's jobs under `parent` (null for a main-thread system) and starts the
    // children it hands back, never more than kMaxChildJobs.
    static void ScheduleChildJobs(ISystem* system, float dt, Job* parent);
    // The query records of the current step that visited the entity: the systems that processed it.
    // Empty for a dead entity or one of another manager.
    std::vector<QueryRecord*> FindQueryRecords(Entity entity) const;
    // The names of those systems' queries, in the step's order.
    std::vector<const char*> GetSystemNamesForEntity(Entity entity) const;

    bool IsInitialized() const { return mBodyModifierAnimFractionSystem != nullptr; }

private:
    template <typename Tag>
    void ScheduleCacheValueTasks(Job* parent);
    void ApplyMainThreadChanges(float dt);

    EntityManager* mEntityManager;  // not owned
    TimeModifierSystem mTimeModifierSystem;
    TimeRemainingSystem mTimeRemainingSystem;
    RotateWithGravitySystem mRotateWithGravitySystem;
    CameraDistanceUpdateSystem* mCameraDistanceUpdateSystem = nullptr;
    AnimationFractionFromDurationSystem* mAnimationFractionFromDurationSystem = nullptr;
    AnimationFractionFromFrameSystem* mAnimationFractionFromFrameSystem = nullptr;
    AnimationFractionFromSlideSystem* mAnimationFractionFromSlideSystem = nullptr;
    PlaySpeedUpdateSystem* mPlaySpeedUpdateSystem = nullptr;
    CustomUpdateSystem* mCustomUpdateSystem = nullptr;
    GravitySystem* mGravitySystem = nullptr;
    UpwardVelocitySystem* mUpwardVelocitySystem = nullptr;
    AccelerationSystem* mAccelerationSystem = nullptr;
    TranslationSystem* mTranslationSystem = nullptr;
    BodyModifierAnimFractionSystem* mBodyModifierAnimFractionSystem = nullptr;
    std::vector<std::unique_ptr<ISystem>> mSystems;
    std::vector<std::unique_ptr<ISystem>> mMainThreadSystems;
    // In mSystems; stage 1b and the main-thread passes need them by type.
    DistanceUpdateSystem* mDistanceUpdateSystem = nullptr;
    FlasherSystem* mFlasherSystem = nullptr;
};

}  // namespace vel
