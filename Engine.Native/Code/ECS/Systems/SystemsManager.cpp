/*
 * Builds the entity systems and drives them through a step as a series of job graphs. A job stage
 * hangs its work under an empty root, starts that root last and waits for it, so the next stage
 * reads finished results. Within a stage, order comes from continuations, whose jobs start further
 * systems through ScheduleChildJobs. RunSystems needs Initialize first and copies component values
 * into the animations, while PostUpdate copies others back. Component changes that systems queue
 * take effect at the command buffer playbacks, when the jobs of that stage have been waited for.
 */
#include "Code/ECS/Systems/SystemsManager.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/Profiler.h"
#include "Code/ECS/Chunk.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/AnimationFrameSystems.h"
#include "Code/ECS/Systems/BodyModifierSystems.h"
#include "Code/ECS/Systems/MotionSystems.h"
#include "Code/ECS/Systems/OffsetSystems.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <initializer_list>

namespace vel
{

namespace
{

// The inline data of a continuation job: the step and up to three systems, scheduled under the
// continuation in order (their chunk jobs then run side by side).
struct ContinuationRecord
{
    float mStep = 0.0f;
    ISystem* mSystems[3] = {};
};
static_assert(sizeof(ContinuationRecord) < Job::kDataSize);

// The chunk jobs become children of this job, so it only counts as complete when they are. That
// lets a further continuation attached to it wait for the systems and not merely for their
// scheduling.
void ContinuationJob(Job* job)
{
    const ContinuationRecord record = *static_cast<const ContinuationRecord*>(JobSystem::GetData(job));
    for (ISystem* system : record.mSystems)
    {
        if (system != nullptr)
            SystemsManager::ScheduleChildJobs(system, record.mStep, job);
    }
}

// A child of `root` that schedules `systems` when it runs.
Job* CreateContinuation(Job* root, const char* label, float step, std::initializer_list<ISystem*> systems)
{
    // Slots the list leaves unfilled stay null and are skipped by ContinuationJob: {then} fills
    // slot 0 and leaves 1 and 2 null. The list must not exceed three systems, because the copy
    // below does not check its length.
    ContinuationRecord record;
    record.mStep = step;
    std::copy(systems.begin(), systems.end(), record.mSystems);
    Job* job = JobSystem::CreateJobAsChild(root, &ContinuationJob, "%s", label);
    JobSystem::SetData(job, &record, sizeof(record));
    return job;
}

// A group under `root`: `first` runs under its own parent, `then` once all its jobs completed.
// The continuation is attached before any job of the group starts: a finishing child reads its
// parent's continuations.
void ScheduleGroup(Job* root, float step, ISystem* first, const char* parentLabel, ISystem* then,
                   const char* continuationLabel)
{
    Job* parent = JobSystem::CreateJobAsChild(root, &JobSystem::EmptyJob, "%s", parentLabel);
    // The continuation belongs to `root`, not to `parent`, so waiting for the root also covers the
    // second system.
    JobSystem::AddContinuation(parent, CreateContinuation(root, continuationLabel, step, {then}));
    SystemsManager::ScheduleChildJobs(first, step, parent);
    // Started last: as long as it has not run, the group cannot complete, even if its first chunk
    // jobs finish while others are still being started.
    JobSystem::Run(parent);
}

void ScheduleInZone(ISystem* system, float step, Job* parent)
{
    // For systems that hand back jobs, this zone covers the scheduling; the chunk jobs open zones
    // of their own.
    ProfileZone zone;
    ProfileZone::Begin(zone, system->mName, __FILE__, __LINE__);
    SystemsManager::ScheduleChildJobs(system, step, parent);
}

// The inline data of a cache job.
struct CacheValueTask
{
    Chunk* mChunk = nullptr;
    const char* mZoneName = nullptr;
};
static_assert(sizeof(CacheValueTask) < Job::kDataSize);

// One row's copy between a component value at `address` and its animation, in the value's direction.
void CopyCachedValue(TimeRemaining*, uint8_t* address, Animation& animation)
{
    animation.mTimeRemaining = LoadComponentValue<TimeRemaining>(address);
}
void CopyCachedValue(AnimFraction*, uint8_t* address, Animation& animation)
{
    animation.mFraction = LoadComponentValue<AnimFraction>(address);
}
void CopyCachedValue(ZLocation*, uint8_t* address, Animation& animation)
{
    animation.mZLocation = LoadComponentValue<ZLocation>(address);
}
void CopyCachedValue(WobbleOffsetZ*, uint8_t* address, Animation& animation)
{
    // The component is a struct, and the animation keeps only its offset.
    animation.mWobbleZ = LoadComponentValue<WobbleOffsetZ>(address).Offset;
}
void CopyCachedValue(ShakeOffset*, uint8_t* address, Animation& animation)
{
    animation.mShakeOffset = LoadComponentValue<ShakeOffset>(address).mOffset;
}
void CopyCachedValue(AnimFrame*, uint8_t* address, Animation& animation)
{
    animation.mFramePosition = LoadComponentValue<AnimFrame>(address).mCurrentFrame;
}
// The direction turns here: the animation owns the flag, and the component receives it as 1.0 or
// 0.0.
void CopyCachedValue(PlayBackwards*, uint8_t* address, Animation& animation)
{
    StoreComponentValue<PlayBackwards>(address, animation.mPlayBackwards ? 1.0f : 0.0f);
}
void CopyCachedValue(SlideFrame*, uint8_t* address, Animation& animation)
{
    // Loaded first because only the current slide changes; the store writes the whole struct back,
    // so its other fields must keep their values.
    SlideFrame slide = LoadComponentValue<SlideFrame>(address);
    slide.mCurrentSlide = animation.GetFrame();
    StoreComponentValue<SlideFrame>(address, slide);
}

// Walks one chunk's handle array and value array in step, so row i of both belongs to the same
// entity. Different chunks share no rows, which lets these jobs run side by side.
template <typename Tag>
void CacheValueJob(Job* job)
{
    const CacheValueTask task = *static_cast<const CacheValueTask*>(JobSystem::GetData(job));
    ProfileZone zone;
    ProfileZone::Begin(zone, task.mZoneName, __FILE__, __LINE__);
    VEL_ASSERT(task.mChunk);
    if (task.mChunk == nullptr)
        return;
    Chunk& chunk = *task.mChunk;
    const uint8_t* handles = FindChunkArray(chunk, ComponentManager::AnimHandle);
    uint8_t* values = FindChunkArray(chunk, ComponentManager::Get<Tag>());
    if (handles == nullptr || values == nullptr)
        return;
    const int32_t count = chunk.mCount;
    // The stride comes from the component traits, not from sizeof(Tag): with a kSize of 4, the
    // value of row 3 starts 12 bytes into the array.
    constexpr size_t kSize = ComponentTraits<Tag>::kSize;
    for (int32_t i = 0; i < count; ++i)
    {
        Animation* animation = ResolveAnimHandle(
            LoadComponentValue<vel::AnimHandle>(handles + static_cast<size_t>(i) * sizeof(vel::AnimHandle)));
        // A handle may resolve to no animation, and that row is skipped. The null Tag pointer is
        // never read; its type picks the CopyCachedValue overload.
        if (animation != nullptr)
            CopyCachedValue(static_cast<Tag*>(nullptr), values + static_cast<size_t>(i) * kSize, *animation);
    }
}

}  // namespace

// The three systems held by value exist from here on; the others wait for Initialize. Constructor
// and destructor are defined here because the vectors of unique_ptr need the complete ISystem,
// which the header only declares.
SystemsManager::SystemsManager(EntityManager* entityManager)
    : mEntityManager(entityManager),
      mTimeModifierSystem(entityManager),
      mTimeRemainingSystem(entityManager),
      mRotateWithGravitySystem(entityManager)
{
}

SystemsManager::~SystemsManager()
{
    CleanUp();
}

void SystemsManager::Initialize()
{
    // A second call returns here, so the raw pointers are not overwritten while they still own
    // their systems.
    if (IsInitialized())
        return;
    EntityManager* em = mEntityManager;
    mCameraDistanceUpdateSystem = VEL_NEW(CameraDistanceUpdateSystem, em);
    mAnimationFractionFromDurationSystem = VEL_NEW(AnimationFractionFromDurationSystem, em);
    mAnimationFractionFromFrameSystem = VEL_NEW(AnimationFractionFromFrameSystem, em);
    mAnimationFractionFromSlideSystem = VEL_NEW(AnimationFractionFromSlideSystem, em);
    mPlaySpeedUpdateSystem = VEL_NEW(PlaySpeedUpdateSystem, em);
    mCustomUpdateSystem = VEL_NEW(CustomUpdateSystem, em);
    mGravitySystem = VEL_NEW(GravitySystem, em);
    mUpwardVelocitySystem = VEL_NEW(UpwardVelocitySystem, em);
    mAccelerationSystem = VEL_NEW(AccelerationSystem, em);
    mTranslationSystem = VEL_NEW(TranslationSystem, em);
    // IsInitialized tests this pointer alone, so it marks the whole set as present.
    mBodyModifierAnimFractionSystem = VEL_NEW(BodyModifierAnimFractionSystem, em);

    auto flasher = std::make_unique<FlasherSystem>(em);
    auto distance = std::make_unique<DistanceUpdateSystem>(em);
    // The typed pointers are taken before ownership moves into mSystems. They do not own, and stay
    // valid until CleanUp empties the vector.
    mFlasherSystem = flasher.get();
    mDistanceUpdateSystem = distance.get();
    mSystems.push_back(std::make_unique<RotationSystem>(em));
    mSystems.push_back(std::move(flasher));
    mSystems.push_back(std::make_unique<ShakeOffsetSystem>(em));
    mSystems.push_back(std::make_unique<WobbleOffsetZSystem>(em));
    mSystems.push_back(std::move(distance));
    mSystems.push_back(std::make_unique<HeadingChangeSystem>(em));
    mSystems.push_back(std::make_unique<ImmunitiesSystem>(em));
    mSystems.push_back(std::make_unique<BodyModifierSystem>(em));
    mMainThreadSystems.push_back(std::make_unique<VfxTimeSpawnerSystem>(em));
    mMainThreadSystems.push_back(std::make_unique<VfxDistanceSpawnerSystem>(em));
}

void SystemsManager::CleanUp()
{
    // These two point into mSystems, so they are cleared before their targets go and must not be
    // passed to `release`.
    mFlasherSystem = nullptr;
    mDistanceUpdateSystem = nullptr;
    // Swapping with an empty vector destroys the systems and also gives back the vector's storage,
    // which clear() would keep.
    std::vector<std::unique_ptr<ISystem>>().swap(mSystems);
    std::vector<std::unique_ptr<ISystem>>().swap(mMainThreadSystems);
    // Each held system through its virtual destructor, then freed; null ones are skipped.
    auto release = [](auto*& system) {
        ISystem* base = system;
        if (base != nullptr)
            VEL_DELETE(base);
        system = nullptr;
    };
    release(mCameraDistanceUpdateSystem);
    release(mAnimationFractionFromDurationSystem);
    release(mAnimationFractionFromFrameSystem);
    release(mAnimationFractionFromSlideSystem);
    release(mPlaySpeedUpdateSystem);
    release(mCustomUpdateSystem);
    release(mGravitySystem);
    release(mUpwardVelocitySystem);
    release(mAccelerationSystem);
    release(mTranslationSystem);
    // With this pointer null, IsInitialized turns false: RunSystems skips its work, and Initialize
    // could build the set again.
    release(mBodyModifierAnimFractionSystem);
}

void SystemsManager::ScheduleChildJobs(ISystem* system, float dt, Job* parent)
{
    // Left uninitialised: RunJobs fills the front and returns how many entries it wrote, and only
    // those are read.
    Job* children[kMaxChildJobs];
    const uint64_t childCount = system->RunJobs(dt, parent, children, kMaxChildJobs);
    VEL_CHECK(childCount <= kMaxChildJobs, "childCount <= kMaxChildJobs", nullptr, "%d > %d",
              static_cast<int32_t>(childCount), static_cast<int32_t>(kMaxChildJobs));
    // Keeps the loop inside the array should execution continue after a failed check: a count of
    // 70 is reported as 70 > 64, and 64 jobs start.
    const uint64_t started = std::min(childCount, kMaxChildJobs);
    for (uint64_t i = 0; i < started; ++i)
        JobSystem::Run(children[i]);
}

void SystemsManager::RunSystems(float dt)
{
    VEL_ASSERT_MSG(IsInitialized(), "Systems of manager %u run before Initialize or after CleanUp", mEntityManager->Id);
    if (!IsInitialized())
        return;
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::SystemsManager::RunSystems", __FILE__, __LINE__);

    // The old location must be saved before the new one is stored; in the other order both would
    // be equal and the camera would seem never to move.
    mCameraDistanceUpdateSystem->mPreviousCameraLocation = mCameraDistanceUpdateSystem->mCurrentCameraLocation;
    mCameraDistanceUpdateSystem->mCurrentCameraLocation = Camera::Instance().GetLocation();

    // Both finish before any job exists, because the systems below read the ModifiedTime written
    // here.
    mTimeModifierSystem.RunJobs(dt);
    mTimeRemainingSystem.RunJobs(dt);

    Job* root = JobSystem::CreateJob(&JobSystem::EmptyJob, "RunSystems Root");
    for (const std::unique_ptr<ISystem>& system : mSystems)
    {
        // Distance is held back for the next stage, as translation is still moving the entities
        // during this one.
        if (system.get() != static_cast<ISystem*>(mDistanceUpdateSystem))
            ScheduleInZone(system.get(), dt, root);
    }
    ScheduleGroup(root, dt, mGravitySystem, "GravitySystem Parent", mUpwardVelocitySystem, "GravityContinuation");
    ScheduleGroup(root, dt, mAccelerationSystem, "AccelerationSystem Parent", mTranslationSystem,
                  "AccelerationContinuation");
    ScheduleInZone(mCameraDistanceUpdateSystem, dt, root);
    JobSystem::Run(root);
    JobSystem::Wait(root);
    // Follows the wait because these passes write to other entities in the child chains, which
    // running jobs could be reading.
    ApplyMainThreadChanges(dt);

    // The distances read the moved locations; the fraction from frame reads the frames both
    // distance systems advanced.
    Job* fractionRoot = JobSystem::CreateJob(&JobSystem::EmptyJob, "DistanceUpdate / AnimFraction Root");
    Job* distanceParent = JobSystem::CreateJobAsChild(fractionRoot, &JobSystem::EmptyJob, "DistanceUpdateSystem Parent");
    Job* fractions = CreateContinuation(fractionRoot, "AnimFractionParent", dt,
                                        {mAnimationFractionFromDurationSystem, mAnimationFractionFromFrameSystem,
                                         mAnimationFractionFromSlideSystem});
    // The chain is linked from its end: frames behind fractions, then fractions behind distance.
    // Neither continuation is run by hand; each starts when the job before it completes. As all
    // three are children of fractionRoot, one wait covers the chain.
    Job* frames = CreateContinuation(fractionRoot, "AnimFractionContinuation", dt,
                                     {mCustomUpdateSystem, mPlaySpeedUpdateSystem});
    JobSystem::AddContinuation(fractions, frames);
    JobSystem::AddContinuation(distanceParent, fractions);
    {
        ProfileZone distanceZone;
        ProfileZone::Begin(distanceZone, mDistanceUpdateSystem->mName, __FILE__, __LINE__);
        ScheduleChildJobs(mDistanceUpdateSystem, dt, distanceParent);
    }
    JobSystem::Run(distanceParent);
    JobSystem::Run(fractionRoot);
    JobSystem::Wait(fractionRoot);

    Job* root2 = JobSystem::CreateJob(&JobSystem::EmptyJob, "RotateWithGravity / BodyModifierAnim Root");
    // Takes the root directly and returns no list of children, unlike the systems that go through
    // ScheduleChildJobs.
    mRotateWithGravitySystem.RunJobs(dt, root2);
    ScheduleChildJobs(mBodyModifierAnimFractionSystem, dt, root2);
    JobSystem::Run(root2);
    JobSystem::Wait(root2);

    // The parent is null because the spawners work on this thread, outside any job graph.
    for (const std::unique_ptr<ISystem>& system : mMainThreadSystems)
        ScheduleInZone(system.get(), dt, nullptr);

    {
        ProfileZone cacheZone;
        ProfileZone::Begin(cacheZone, "Schedule caching tasks", __FILE__, __LINE__);
        Job* cacheRoot = JobSystem::CreateJob(&JobSystem::EmptyJob, "Cache Root");
        ScheduleCacheValueTasks<TimeRemaining>(cacheRoot);
        ScheduleCacheValueTasks<AnimFraction>(cacheRoot);
        ScheduleCacheValueTasks<ZLocation>(cacheRoot);
        ScheduleCacheValueTasks<WobbleOffsetZ>(cacheRoot);
        ScheduleCacheValueTasks<ShakeOffset>(cacheRoot);
        ScheduleCacheValueTasks<AnimFrame>(cacheRoot);
        JobSystem::Run(cacheRoot);
        JobSystem::Wait(cacheRoot);
    }

    // Comes last, since playback can remove components and so change the chunks that the cache
    // jobs point into.
    mEntityManager->mCommandBuffer.Playback(*mEntityManager);
}

void SystemsManager::ApplyMainThreadChanges(float dt)
{
    mTranslationSystem->ApplyChainChanges(dt);
    mUpwardVelocitySystem->ApplyChainChanges(dt);
    mFlasherSystem->StopChildChainFlashes();
}

// Makes one job per filled chunk that has both an animation handle and the Tag component. The jobs
// start at once, but the caller must still run `parent` and wait for it before the chunks may
// change.
template <typename Tag>
void SystemsManager::ScheduleCacheValueTasks(Job* parent)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "ScheduleCacheValueTasks", __FILE__, __LINE__);
    const ComponentType types[2] = {ComponentManager::AnimHandle, ComponentManager::Get<Tag>()};
    const ChunkList chunks = mEntityManager->Query(nullptr, types, 2);
    const char* typeName = GetComponentTypeName(types[1]);
    for (int32_t c = 0; c < chunks.mCount; ++c)
    {
        if (chunks.mChunks[c]->mCount == 0)
            continue;
        const CacheValueTask task{chunks.mChunks[c], "CacheValueTask"};
        Job* job = JobSystem::CreateJobAsChild(parent, &CacheValueJob<Tag>, "CacheValue %s", typeName);
        JobSystem::SetData(job, &task, sizeof(task));
        JobSystem::Run(job);
    }
}

// Copies back only the two values the animations own. The wait ends before the playback, so no
// copy job still writes to a chunk.
void SystemsManager::PostUpdate()
{
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Schedule caching tasks", __FILE__, __LINE__);
        Job* root = JobSystem::CreateJob(&JobSystem::EmptyJob, "PostUpdateRoot");
        ScheduleCacheValueTasks<PlayBackwards>(root);
        ScheduleCacheValueTasks<SlideFrame>(root);
        JobSystem::Run(root);
        JobSystem::Wait(root);
    }
    ProfileZone zone;
    ProfileZone::Begin(zone, "PostUpdate EntityBufferCmds", __FILE__, __LINE__);
    mEntityManager->mCommandBuffer.Playback(*mEntityManager);
}

void SystemsManager::PostDraw()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "PostDraw EntityBufferCmds", __FILE__, __LINE__);
    mEntityManager->mCommandBuffer.Playback(*mEntityManager);
}

std::vector<QueryRecord*> SystemsManager::FindQueryRecords(Entity entity) const
{
    std::vector<QueryRecord*> records;
    // A dead entity is ruled out first, so its manager is never looked up.
    if (!EntityManager::IsAlive(entity) || EntityManager::ForEntity(entity) != mEntityManager)
        return records;
    // Matching goes by the chunk the entity is in now. The pointers returned refer to the
    // manager's own records, not to copies.
    const int32_t chunkIndex = mEntityManager->GetComponentIndex(entity).mChunkIndex;
    // The counter is clamped so that the loop stays within the record array.
    const int32_t count = std::min(mEntityManager->mQueryRecordCount.load(std::memory_order_relaxed),
                                   EntityManager::kMaxQueryRecords);
    for (int32_t r = 0; r < count; ++r)
    {
        QueryRecord& record = mEntityManager->mQueryRecords[r];
        const int32_t* begin = record.mChunkIndices;
        const int32_t* end = begin + record.mChunkCount;
        if (std::find(begin, end, chunkIndex) != end)
            records.push_back(&record);
    }
    return records;
}

std::vector<const char*> SystemsManager::GetSystemNamesForEntity(Entity entity) const
{
    std::vector<const char*> names;
    // One name per record: records sharing a name give repeated entries, and a missing name
    // becomes an empty string.
    for (const QueryRecord* record : FindQueryRecords(entity))
        names.push_back(record->mName != nullptr ? record->mName : "");
    return names;
}

}  // namespace vel
