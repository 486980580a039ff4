#pragma once
// The system templates whose per-entity work gets a time in seconds: the step time given to
// RunJobs, or the entity's own ModifiedTime for an entity that has one (written earlier in the
// step by the time systems; read here only).
//
// TimeDependentSystem, TimeDependentSystem2, TimeDependentSystem3 and TimeDependentSystem4 (one to
// four component types) make, under `parent`, a root job and under it one job per filled chunk of
// two passes: entities without ModifiedTime (updated with the step time) and entities with it
// (updated with their own). The root goes to children entry 0, the chunk jobs after it. With the
// work-done flag set, a work-done job runs as the root's continuation: it asks IsWorkDone of every
// entity without ModifiedTime and queues the removal of the finished components in the manager's
// command buffer, so they stay in place until the buffer is played back. TimeDependentSystem
// alone has a filter (by default the excluded form of the all-zero word: none).
//
// MainThreadTimeDependentSystem walks the same two passes at once on the calling thread (the main
// thread, outside any system job) and creates no job.
//
// When more jobs are needed than `maxChildCount`, the limit is logged and reported and the
// jobs take several chunks each (see SystemJobs.h).
#include "Code/Debug/Profiler.h"
#include "Code/ECS/Systems/ISystem.h"
#include "Code/ECS/Systems/SystemJobs.h"

namespace vel
{

// The two query passes of a time-dependent job system after their queries: places the root and
// the chunk jobs within the limit and reports an overflow. Returns the entries written.
uint64_t RunTimeDependentChunkJobs(Job* root, const ChunkPass& updatePass, const ChunkPass& modifiedPass,
                                   Job* parent, Job** children, uint64_t maxChildCount, JobFunction checkWorkDone,
                                   void* system, const char* name);

template <typename... Tags>
class TimeDependentJobSystem : public ISystem
{
public:
    static constexpr int32_t kTypeCount = static_cast<int32_t>(sizeof...(Tags));
    static_assert(kTypeCount >= 1 && kTypeCount <= 4);
    // One type: whether its component is finished; more: bit k for the k-th type.
    using WorkDone = std::conditional_t<kTypeCount == 1, bool, uint32_t>;

    TimeDependentJobSystem(EntityManager* entityManager, const char* name, bool checkWorkDone = false,
                           ComponentType filter = ExcludeComponent(ComponentType{}))
        : ISystem(entityManager, name), mCheckWorkDone(checkWorkDone), mFilter(filter)
    {
    }

    uint64_t RunJobs(float time, Job* parent, Job** children, uint64_t maxChildCount) override
    {
        const char* rootFormat = kTypeCount % 2 == 1 ? "%s ContinuationRoot" : "%s Continuation Root";
        Job* root = JobSystem::CreateJobAsChild(parent, &JobSystem::EmptyJob, rootFormat, mName);

        ComponentType types[kTypeCount + 2] = {ComponentManager::Get<Tags>()...};
        types[kTypeCount] = ExcludeComponent(ComponentManager::ModifiedTime);
        int32_t count = kTypeCount + 1;
        if (mFilter.GetTypeIndex() != 0)
            types[count++] = mFilter;

        ChunkPass updatePass;
        updatePass.mFunction = &UpdateChunkJob;
        updatePass.mSystem = this;
        updatePass.mName = mName;
        updatePass.mTime = time;
        updatePass.mChunks = mEntityManager->Query(mName, types, count);

        types[kTypeCount] = ComponentManager::ModifiedTime;
        ChunkPass modifiedPass = updatePass;
        modifiedPass.mFunction = &ModifiedTimeChunkJob;
        modifiedPass.mLabel = kTypeCount == 2 ? ChunkJobLabel::ModifiedTimeWithPosition : ChunkJobLabel::ModifiedTime;
        modifiedPass.mChunks = mEntityManager->Query(mName, types, count);

        return RunTimeDependentChunkJobs(root, updatePass, modifiedPass, parent, children, maxChildCount,
                                         mCheckWorkDone ? &CheckWorkDoneJob : nullptr, this, mName);
    }

    virtual void Update(typename ComponentTraits<Tags>::Value*... values, float time) = 0;
    virtual WorkDone IsWorkDone(typename ComponentTraits<Tags>::Value*...) { return WorkDone{}; }

    static void UpdateChunkJob(Job* job)
    {
        const ChunkJobData& data = GetChunkJobData(job);
        auto* system = static_cast<TimeDependentJobSystem*>(data.mSystem);
        const float time = data.mTime;
        ProfileZone zone;
        ProfileZone::Begin(zone, system->mName, __FILE__, __LINE__);
        ForEachFilledChunk(data.mChunks, data.mChunkCount, [system, time](Chunk& chunk) {
            ForEachChunkRow<Tags...>(chunk, [system, time](auto*... v) { system->Update(v..., time); });
        });
    }

    static void ModifiedTimeChunkJob(Job* job)
    {
        const ChunkJobData& data = GetChunkJobData(job);
        auto* system = static_cast<TimeDependentJobSystem*>(data.mSystem);
        ProfileZone zone;
        ProfileZone::Begin(zone, system->mName, __FILE__, __LINE__);
        ForEachFilledChunk(data.mChunks, data.mChunkCount, [system](Chunk& chunk) { system->UpdateWithModifiedTime(chunk); });
    }

    static void CheckWorkDoneJob(Job* job)
    {
        auto* system = *static_cast<TimeDependentJobSystem**>(JobSystem::GetData(job));
        ComponentType types[kTypeCount + 1] = {ComponentManager::Get<Tags>()...};
        types[kTypeCount] = ExcludeComponent(ComponentManager::ModifiedTime);
        const ChunkList chunks = system->mEntityManager->Query(system->mName, types, kTypeCount + 1);
        for (int32_t c = 0; c < chunks.mCount; ++c)
        {
            if (chunks.mChunks[c]->mCount == 0)
                continue;
            Job* chunkJob = JobSystem::CreateJobAsChild(job, &CheckWorkDoneChunkJob, "%s CheckWorkDone", system->mName);
            const ChunkJobData data{system, chunks.mChunks + c, 1, 0.0f};
            JobSystem::SetData(chunkJob, &data, sizeof(data));
            JobSystem::Run(chunkJob);
        }
    }

    static void CheckWorkDoneChunkJob(Job* job)
    {
        const ChunkJobData& data = GetChunkJobData(job);
        auto* system = static_cast<TimeDependentJobSystem*>(data.mSystem);
        ProfileZone zone;
        ProfileZone::Begin(zone, system->mName, __FILE__, __LINE__);
        ForEachFilledChunk(data.mChunks, data.mChunkCount, [system](Chunk& chunk) { system->CheckWorkDone(chunk); });
    }

    bool mCheckWorkDone;
    ComponentType mFilter;

protected:
    // Calls `f(values..., time)` for every entity the step's jobs update, on the calling thread:
    // first the entities without ModifiedTime with `time`, then those with it with their own. For
    // work that must follow the jobs in a fixed order (writes that reach other entities).
    template <typename F>
    void VisitEntities(float time, F&& f)
    {
        ComponentType types[kTypeCount + 2] = {ComponentManager::Get<Tags>()...};
        types[kTypeCount] = ExcludeComponent(ComponentManager::ModifiedTime);
        int32_t count = kTypeCount + 1;
        if (mFilter.GetTypeIndex() != 0)
            types[count++] = mFilter;
        for (bool modified : {false, true})
        {
            types[kTypeCount] = modified ? ComponentManager::ModifiedTime : ExcludeComponent(ComponentManager::ModifiedTime);
            const ChunkList chunks = mEntityManager->Query(mName, types, count);
            for (int32_t c = 0; c < chunks.mCount; ++c)
            {
                Chunk& chunk = *chunks.mChunks[c];
                if (chunk.mCount == 0)
                    continue;
                uint8_t* arrays[kTypeCount] = {GetChunkArray<Tags>(chunk)...};
                uint8_t* times = modified ? GetChunkArray<ModifiedTime>(chunk) : nullptr;
                const int32_t rows = chunk.mCount;
                for (int32_t i = 0; i < rows; ++i)
                {
                    const float entityTime = modified ? LoadFloatAt(times, i) : time;
                    ChunkRow<Tags...>::Call(arrays, i, [&f, entityTime](auto*... v) { f(v..., entityTime); });
                }
            }
        }
    }

private:
    void UpdateWithModifiedTime(Chunk& chunk)
    {
        uint8_t* arrays[kTypeCount] = {GetChunkArray<Tags>(chunk)...};
        const uint8_t* times = GetChunkArray<ModifiedTime>(chunk);
        const int32_t count = chunk.mCount;
        for (int32_t i = 0; i < count; ++i)
        {
            const float time = LoadFloatAt(times, i);
            ChunkRow<Tags...>::Call(arrays, i, [this, time](auto*... v) { Update(v..., time); });
        }
    }

    void CheckWorkDone(Chunk& chunk)
    {
        static constexpr ComponentType kTypes[kTypeCount] = {ComponentManager::Get<Tags>()...};
        uint8_t* arrays[kTypeCount] = {GetChunkArray<Tags>(chunk)...};
        const int32_t count = chunk.mCount;
        for (int32_t i = 0; i < count; ++i)
        {
            const uint32_t done = static_cast<uint32_t>(
                ChunkRow<Tags...>::Call(arrays, i, [this](auto*... v) { return IsWorkDone(v...); }));
            for (int32_t k = 0; k < kTypeCount; ++k)
            {
                if ((done & (1u << k)) != 0)
                    mEntityManager->mCommandBuffer.RemoveComponent(chunk.pEntities[i], kTypes[k]);
            }
        }
    }
};

template <typename T1>
using TimeDependentSystem = TimeDependentJobSystem<T1>;
template <typename T1, typename T2>
using TimeDependentSystem2 = TimeDependentJobSystem<T1, T2>;
template <typename T1, typename T2, typename T3>
using TimeDependentSystem3 = TimeDependentJobSystem<T1, T2, T3>;
template <typename T1, typename T2, typename T3, typename T4>
using TimeDependentSystem4 = TimeDependentJobSystem<T1, T2, T3, T4>;

template <typename T1>
class MainThreadTimeDependentSystem : public ISystem
{
public:
    using ISystem::ISystem;

    uint64_t RunJobs(float time, Job*, Job**, uint64_t) override
    {
        ComponentType types[2] = {ComponentManager::Get<T1>(), ExcludeComponent(ComponentManager::ModifiedTime)};
        for (bool modified : {false, true})
        {
            types[1] = modified ? ComponentManager::ModifiedTime : ExcludeComponent(ComponentManager::ModifiedTime);
            const ChunkList chunks = mEntityManager->Query(mName, types, 2);
            for (int32_t c = 0; c < chunks.mCount; ++c)
            {
                Chunk& chunk = *chunks.mChunks[c];
                if (chunk.mCount == 0)
                    continue;
                uint8_t* a1 = GetChunkArray<T1>(chunk);
                const uint8_t* times = modified ? GetChunkArray<ModifiedTime>(chunk) : nullptr;
                const int32_t rows = chunk.mCount;
                for (int32_t i = 0; i < rows; ++i)
                {
                    ChunkValue<T1> v1(a1, i);
                    Update(v1.Get(), modified ? LoadFloatAt(times, i) : time);
                }
            }
        }
        return 0;
    }

    virtual void Update(typename ComponentTraits<T1>::Value* v1, float time) = 0;
};

}  // namespace vel
