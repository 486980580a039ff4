#pragma once
// The system templates whose per-entity work gets no time.
//
// IndependentSystem2 and IndependentSystem3 query the chunks holding their component types (and
// their filters), make one child job of `parent` per filled chunk and hand the jobs back through
// `children`; each job calls Update for every entity of its chunk, in row order, with pointers to
// the entity's values. MainThreadIndependentSystem does the same walk at once on the calling
// thread and creates no job. A filter is a component type word in its required or excluded form;
// one whose type index is 0 stands for none. When more jobs are needed than `maxChildCount`, the
// limit is reported and the jobs take several chunks each (see SystemJobs.h).
#include "Code/Debug/Profiler.h"
#include "Code/ECS/Systems/ISystem.h"
#include "Code/ECS/Systems/SystemJobs.h"

namespace vel
{

// Queries, places and reports the jobs of an independent system's one pass.
uint64_t RunIndependentChunkJobs(const ChunkPass& pass, Job* parent, Job** children, uint64_t maxChildCount);

template <typename T1, typename T2>
class IndependentSystem2 : public ISystem
{
public:
    IndependentSystem2(EntityManager* entityManager, const char* name, ComponentType filter = {})
        : ISystem(entityManager, name), mFilter(filter)
    {
    }

    uint64_t RunJobs(float, Job* parent, Job** children, uint64_t maxChildCount) override
    {
        ComponentType types[3] = {ComponentManager::Get<T1>(), ComponentManager::Get<T2>(), mFilter};
        const int32_t count = mFilter.GetTypeIndex() != 0 ? 3 : 2;
        ChunkPass pass;
        pass.mFunction = &UpdateChunkJob;
        pass.mSystem = this;
        pass.mName = mName;
        pass.mChunks = mEntityManager->Query(mName, types, count);
        return RunIndependentChunkJobs(pass, parent, children, maxChildCount);
    }

    virtual void Update(typename ComponentTraits<T1>::Value* v1, typename ComponentTraits<T2>::Value* v2) = 0;

    static void UpdateChunkJob(Job* job)
    {
        const ChunkJobData& data = GetChunkJobData(job);
        auto* system = static_cast<IndependentSystem2*>(data.mSystem);
        ProfileZone zone;
        ProfileZone::Begin(zone, system->mName, __FILE__, __LINE__);
        ForEachFilledChunk(data.mChunks, data.mChunkCount, [system](Chunk& chunk) {
            ForEachChunkRow<T1, T2>(chunk, [system](auto*... v) { system->Update(v...); });
        });
    }

    ComponentType mFilter;
};

template <typename T1, typename T2, typename T3>
class IndependentSystem3 : public ISystem
{
public:
    static constexpr uint32_t kMaxFilters = 3;

    IndependentSystem3(EntityManager* entityManager, const char* name, std::initializer_list<ComponentType> filters = {})
        : ISystem(entityManager, name)
    {
        for (ComponentType filter : filters)
        {
            if (mFilterCount < kMaxFilters)
                mFilters[mFilterCount++] = filter;
        }
    }

    uint64_t RunJobs(float, Job* parent, Job** children, uint64_t maxChildCount) override
    {
        ComponentType types[3 + kMaxFilters] = {ComponentManager::Get<T1>(), ComponentManager::Get<T2>(),
                                                ComponentManager::Get<T3>()};
        for (uint32_t i = 0; i < mFilterCount; ++i)
            types[3 + i] = mFilters[i];
        ChunkPass pass;
        pass.mFunction = &UpdateChunkJob;
        pass.mSystem = this;
        pass.mName = mName;
        pass.mChunks = mEntityManager->Query(mName, types, 3 + static_cast<int32_t>(mFilterCount));
        return RunIndependentChunkJobs(pass, parent, children, maxChildCount);
    }

    virtual void Update(typename ComponentTraits<T1>::Value* v1, typename ComponentTraits<T2>::Value* v2,
                        typename ComponentTraits<T3>::Value* v3) = 0;

    static void UpdateChunkJob(Job* job)
    {
        const ChunkJobData& data = GetChunkJobData(job);
        auto* system = static_cast<IndependentSystem3*>(data.mSystem);
        ProfileZone zone;
        ProfileZone::Begin(zone, system->mName, __FILE__, __LINE__);
        ForEachFilledChunk(data.mChunks, data.mChunkCount, [system](Chunk& chunk) {
            ForEachChunkRow<T1, T2, T3>(chunk, [system](auto*... v) { system->Update(v...); });
        });
    }

    ComponentType mFilters[kMaxFilters] = {};
    uint32_t mFilterCount = 0;
};

// Runs on the calling thread (the main thread, outside any system job), so Update may create
// entities and use main-thread services.
template <typename T1>
class MainThreadIndependentSystem : public ISystem
{
public:
    using ISystem::ISystem;

    uint64_t RunJobs(float, Job*, Job**, uint64_t) override
    {
        const ComponentType type = ComponentManager::Get<T1>();
        const ChunkList chunks = mEntityManager->Query(mName, &type, 1);
        // Not ForEachChunkRow: Update may create and destroy entities, which reaches the walked
        // chunk's rows other than through the walk's pointers.
        ForEachFilledChunk(chunks.mChunks, chunks.mCount, [this](Chunk& chunk) {
            uint8_t* arrays[1] = {GetChunkArray<T1>(chunk)};
            const int32_t count = chunk.mCount;
            for (int32_t i = 0; i < count; ++i)
                ChunkRow<T1>::Call(arrays, i, [this](auto* v1) { Update(v1); });
        });
        return 0;
    }

    virtual void Update(typename ComponentTraits<T1>::Value* v1) = 0;
};

}  // namespace vel
