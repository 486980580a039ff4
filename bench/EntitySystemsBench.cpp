// One step of the motion systems and the frame and fraction systems over entity manager 0 filled
// with animation entities, run as the systems manager runs them (jobs under a parent, at most 64
// children a system), on 1, 2 and all workers, beside the same per-entity work (each system's own
// Update through the same row walk) as a oneTBB parallel_for over the chunks. The arguments are
// the worker count (0 stands for all: the processors this process may run on minus one for the
// calling thread; a TBB arena gets the same workers plus the calling thread) and the entity
// count: 2400 fill 64 chunks, one job each; 8000 fill 211, past the child limit, whose report is
// answered and silenced here so that the jobs share the chunks. BM_RunSystems is a whole run of
// the manager's 24 systems and its caching and playback over the same entities. BM_MotionStep is
// the four motion systems alone over 10000 and 32000 entities that have only their components,
// beside BM_TbbMotionStep. The counter "incomplete" gives the entities that did not get every
// type because the manager's chunks ran out (at 32000 some do; both sides step the same scene).
// Run in a Release build, pinned, as medians of repetitions:
//   taskset -c 2,3 build/release/bench/EntitySystemsBench --benchmark_repetitions=5
//   --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include "Code/ECS/Systems/AnimationFrameSystems.h"
#include "Code/ECS/Systems/MotionSystems.h"
#include "Code/ECS/Systems/RotateWithGravitySystem.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace
{
using namespace vel;

constexpr float kStep = 1.0f / 60.0f;
constexpr uint64_t kMaxChildJobs = 64;

uint32_t Workers(const benchmark::State& state)
{
    const uint32_t asked = static_cast<uint32_t>(state.range(0));
    if (asked != 0)
        return asked;
    cpu_set_t set;
    CPU_ZERO(&set);
    const int processors = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set)
                                                                         : static_cast<int>(std::thread::hardware_concurrency());
    return static_cast<uint32_t>(std::max(1, processors - 1));
}

// The components of the animation entities: the full set, or only those the motion systems use
// (28 bytes a row, so 32000 entities fit manager 0's chunks).
const ComponentType kAnimationTypes[] = {
    ComponentManager::Speed,          ComponentManager::Acceleration,  ComponentManager::Gravity,
    ComponentManager::UpwardVelocity, ComponentManager::ZLocation,     ComponentManager::Rotation,
    ComponentManager::RotationSpeed,  ComponentManager::HeadingChange, ComponentManager::AnimFrame,
    ComponentManager::AnimFraction,   ComponentManager::DataPlaySpeed, ComponentManager::PlaySpeedMultiplier,
    ComponentManager::PlayBackwards,  ComponentManager::RotateWithGravity};
const ComponentType kMotionTypes[] = {ComponentManager::Speed, ComponentManager::Acceleration,
                                      ComponentManager::Gravity, ComponentManager::UpwardVelocity,
                                      ComponentManager::ZLocation};

// Manager 0 with the animation entities, and the systems over it.
struct Scene
{
    template <size_t kTypeCount>
    Scene(int32_t entities, const ComponentType (&types)[kTypeCount]) : mEntities(entities)
    {
        SetAssertHandler([](const char*, const char*, const char*, uint32_t, const char*) { return true; });
        Log::SetConsoleLevels(0);
        AnimationManager::Init();
        mRecord.mName = HashGuid("Bench");
        mRecord.mDef.mType = AnimationType::Book;
        GameDataManager::sAnimationDataMap[mRecord.mName] = &mRecord;
        AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
        for (int32_t i = 0; i < entities; ++i)
        {
            // Not registered: the World manager's budget would refuse most of the larger scenes.
            Animation* a = animations->NewAnimation(mRecord.mName, Vector2{static_cast<float>(i), 0.0f}, nullptr, false,
                                                    nullptr);
            mAnimations.push_back(a);
            a->mBody.SetAngle(0.001f * static_cast<float>(i));
            Manager().AddComponents(a->mEntity, types, static_cast<int32_t>(kTypeCount));
            const float speed = 10.0f;
            Manager().SetComponent(a->mEntity, ComponentManager::Speed, &speed);
            if (Manager().HasComponent(a->mEntity, ComponentManager::DataPlaySpeed))
            {
                const DataPlaySpeed play{30.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
                Manager().SetComponent(a->mEntity, ComponentManager::DataPlaySpeed, &play);
                const AnimFrame frame{0, 30, 0.0f};
                Manager().SetComponent(a->mEntity, ComponentManager::AnimFrame, &frame);
            }
        }
    }
    ~Scene()
    {
        for (Animation* animation : mAnimations)
        {
            const Entity entity = animation->mEntity;
            AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)]->DestroyAnimation(animation);
            // The manager does not destroy animations it never listed: their ids go here, or the
            // next scenes of the run would find the manager's ids used up.
            if (EntityManager::IsAlive(entity))
                Manager().DestroyEntity(entity);
        }
        AnimationManager::Exit();
        GameDataManager::sAnimationDataMap.erase(mRecord.mName);
        Manager().mCommandBuffer.Clear();
        Manager().Update(0.0f);
        SetAssertHandler(nullptr);
    }
    // The entities that did not get every type (the manager's chunks ran out).
    template <size_t kTypeCount>
    int32_t CountIncomplete(const ComponentType (&types)[kTypeCount]) const
    {
        int32_t incomplete = 0;
        for (const Animation* animation : mAnimations)
        {
            for (const ComponentType type : types)
            {
                if (!Manager().HasComponent(animation->mEntity, type))
                {
                    ++incomplete;
                    break;
                }
            }
        }
        return incomplete;
    }
    static EntityManager& Manager() { return EntityManager::GetManager(ManagerId::World); }
    // A step starts with a fresh query buffer and fresh query records.
    static void BeginStep()
    {
        Manager().Update(kStep);
        Manager().mQueryRecordCount = 0;
    }

    int32_t mEntities;
    // The record of every animation of the scene, and the animations.
    AnimationData mRecord;
    std::vector<Animation*> mAnimations;
    AccelerationSystem mAcceleration{&Manager()};
    TranslationSystem mTranslation{&Manager()};
    GravitySystem mGravity{&Manager()};
    UpwardVelocitySystem mUpward{&Manager()};
    RotationSystem mRotation{&Manager()};
    HeadingChangeSystem mHeading{&Manager()};
    PlaySpeedUpdateSystem mPlaySpeed{&Manager()};
    AnimationFractionFromFrameSystem mFromFrame{&Manager()};
    RotateWithGravitySystem mRotateWithGravity{&Manager()};
};

void RunTogether(std::initializer_list<ISystem*> systems)
{
    Job* parent = JobSystem::CreateJob(&JobSystem::EmptyJob, "Phase");
    Job* children[kMaxChildJobs];
    for (ISystem* system : systems)
    {
        const uint64_t count = system->RunJobs(kStep, parent, children, kMaxChildJobs);
        for (uint64_t i = 0; i < count; ++i)
            JobSystem::Run(children[i]);
    }
    JobSystem::Run(parent);
    JobSystem::Wait(parent);
}

void BM_SystemsStep(benchmark::State& state)
{
    JobSystem::Initialize(Workers(state), Workers(state) + 2);
    {
        Scene scene(static_cast<int32_t>(state.range(1)), kAnimationTypes);
        state.counters["incomplete"] = scene.CountIncomplete(kAnimationTypes);
        for (auto _ : state)
        {
            Scene::BeginStep();
            RunTogether({&scene.mAcceleration, &scene.mGravity, &scene.mRotation, &scene.mHeading, &scene.mPlaySpeed});
            RunTogether({&scene.mTranslation, &scene.mUpward, &scene.mFromFrame});
            scene.mTranslation.ApplyChainChanges(kStep);
            scene.mUpward.ApplyChainChanges(kStep);
            Job* root = JobSystem::CreateJob(&JobSystem::EmptyJob, "RotateWithGravity / BodyModifierAnim Root");
            scene.mRotateWithGravity.RunJobs(kStep, root);
            JobSystem::Run(root);
            JobSystem::Wait(root);
        }
        state.SetItemsProcessed(state.iterations() * scene.mEntities);
    }
    JobSystem::Cleanup();
}

void BM_RunSystems(benchmark::State& state)
{
    JobSystem::Initialize(Workers(state), Workers(state) + 2);
    {
        Scene scene(static_cast<int32_t>(state.range(1)), kAnimationTypes);
        state.counters["incomplete"] = scene.CountIncomplete(kAnimationTypes);
        SystemsManager systems(&Scene::Manager());
        systems.Initialize();
        for (auto _ : state)
        {
            Scene::BeginStep();
            systems.RunSystems(kStep);
        }
        state.SetItemsProcessed(state.iterations() * scene.mEntities);
        systems.CleanUp();
    }
    JobSystem::Cleanup();
}

// The system's Update over every entity of its query, one TBB task range per chunk range.
template <typename... Tags, typename Call>
void TbbPass(const char* name, Call&& call)
{
    const ComponentType types[] = {ComponentManager::Get<Tags>()...};
    const ChunkList chunks = Scene::Manager().Query(name, types, static_cast<int32_t>(sizeof...(Tags)));
    tbb::parallel_for(0, chunks.mCount, [&](int32_t c) {
        ForEachChunkRow<Tags...>(*chunks.mChunks[c], call);
    });
}

void BM_TbbStep(benchmark::State& state)
{
    JobSystem::Initialize(0, 2);
    {
        Scene scene(static_cast<int32_t>(state.range(1)), kAnimationTypes);
        state.counters["incomplete"] = scene.CountIncomplete(kAnimationTypes);
        tbb::task_arena arena(static_cast<int>(Workers(state) + 1));
        arena.initialize();
        for (auto _ : state)
        {
            Scene::BeginStep();
            arena.execute([&scene] {
                TbbPass<Speed, Acceleration>("Acceleration", [&](auto*... v) { scene.mAcceleration.Update(v..., kStep); });
                TbbPass<Gravity, UpwardVelocity>("Gravity", [&](auto*... v) { scene.mGravity.Update(v..., kStep); });
                TbbPass<Rotation, RotationSpeed>("Rotation", [&](auto*... v) { scene.mRotation.Update(v..., kStep); });
                TbbPass<AnimHandle, HeadingChange>("Heading", [&](auto*... v) { scene.mHeading.Update(v..., kStep); });
                TbbPass<DataPlaySpeed, PlaySpeedMultiplier, PlayBackwards, AnimFrame>(
                    "PlaySpeed", [&](auto*... v) { scene.mPlaySpeed.Update(v..., kStep); });
                TbbPass<AnimHandle, Speed>("Translation", [&](auto*... v) { scene.mTranslation.Update(v..., kStep); });
                TbbPass<AnimHandle, ZLocation, UpwardVelocity>("Upward", [&](auto*... v) { scene.mUpward.Update(v..., kStep); });
                TbbPass<AnimFraction, AnimFrame>("FromFrame", [&](auto*... v) { scene.mFromFrame.Update(v...); });
            });
            scene.mTranslation.ApplyChainChanges(kStep);
            scene.mUpward.ApplyChainChanges(kStep);
            arena.execute([] {
                TbbPass<AnimHandle, RotateWithGravity, Rotation, UpwardVelocity, Speed>(
                    "RotateWithGravity", [](AnimHandle* handle, uint8_t*, float* rotation, float* upward, float* speed) {
                        const float angle = ResolveAnimHandle(*handle)->mBody.GetAngle();
                        *rotation = WrappedAtan2(*speed * std::sin(angle) + *upward, *speed * std::cos(angle));
                    });
            });
        }
        state.SetItemsProcessed(state.iterations() * scene.mEntities);
    }
    JobSystem::Cleanup();
}

// The motion systems alone: acceleration and gravity, then translation and height, then the
// chains, over the motion entities.
void BM_MotionStep(benchmark::State& state)
{
    JobSystem::Initialize(Workers(state), Workers(state) + 2);
    {
        Scene scene(static_cast<int32_t>(state.range(1)), kMotionTypes);
        state.counters["incomplete"] = scene.CountIncomplete(kMotionTypes);
        for (auto _ : state)
        {
            Scene::BeginStep();
            RunTogether({&scene.mAcceleration, &scene.mGravity});
            RunTogether({&scene.mTranslation, &scene.mUpward});
            scene.mTranslation.ApplyChainChanges(kStep);
            scene.mUpward.ApplyChainChanges(kStep);
        }
        state.SetItemsProcessed(state.iterations() * scene.mEntities);
    }
    JobSystem::Cleanup();
}

void BM_TbbMotionStep(benchmark::State& state)
{
    JobSystem::Initialize(0, 2);
    {
        Scene scene(static_cast<int32_t>(state.range(1)), kMotionTypes);
        state.counters["incomplete"] = scene.CountIncomplete(kMotionTypes);
        tbb::task_arena arena(static_cast<int>(Workers(state) + 1));
        arena.initialize();
        for (auto _ : state)
        {
            Scene::BeginStep();
            arena.execute([&scene] {
                TbbPass<Speed, Acceleration>("Acceleration", [&](auto*... v) { scene.mAcceleration.Update(v..., kStep); });
                TbbPass<Gravity, UpwardVelocity>("Gravity", [&](auto*... v) { scene.mGravity.Update(v..., kStep); });
                TbbPass<AnimHandle, Speed>("Translation", [&](auto*... v) { scene.mTranslation.Update(v..., kStep); });
                TbbPass<AnimHandle, ZLocation, UpwardVelocity>("Upward", [&](auto*... v) { scene.mUpward.Update(v..., kStep); });
            });
            scene.mTranslation.ApplyChainChanges(kStep);
            scene.mUpward.ApplyChainChanges(kStep);
        }
        state.SetItemsProcessed(state.iterations() * scene.mEntities);
    }
    JobSystem::Cleanup();
}

BENCHMARK(BM_SystemsStep)->ArgsProduct({{1, 2, 0}, {2400, 8000}})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunSystems)->ArgsProduct({{1, 2, 0}, {2400, 8000}})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TbbStep)->ArgsProduct({{1, 2, 0}, {2400, 8000}})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotionStep)->ArgsProduct({{1, 2, 0}, {10000, 32000}})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TbbMotionStep)->ArgsProduct({{1, 2, 0}, {10000, 32000}})->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
