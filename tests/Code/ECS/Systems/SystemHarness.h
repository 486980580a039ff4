#pragma once
// Headless stepping of entity systems for tests: the job system with a chosen number of workers,
// and one system step the way the systems manager runs it (RunJobs under a fresh parent, every
// returned child started, then the parent started and waited for), and one world step of manager
// 0 the way the world drives it.
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/ISystem.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/JobSystem.h"

#include <string>
#include <vector>

namespace vel::test
{

// Runs the job system with `workers` worker threads for the lifetime of the object.
class ScopedJobSystem
{
public:
    explicit ScopedJobSystem(uint32_t workers) { JobSystem::Initialize(workers, workers + 2); }
    ~ScopedJobSystem() { JobSystem::Cleanup(); }
    ScopedJobSystem(const ScopedJobSystem&) = delete;
    ScopedJobSystem& operator=(const ScopedJobSystem&) = delete;
};

struct SystemStep
{
    uint64_t mWritten = 0;
    std::vector<std::string> mLabels;  // of the written children, in order
};

inline SystemStep RunSystemStep(ISystem& system, float dt, uint64_t maxChildCount = 64)
{
    SystemStep step;
    Job* parent = JobSystem::CreateJob(&JobSystem::EmptyJob, "Step");
    std::vector<Job*> children(maxChildCount + 1, nullptr);
    step.mWritten = system.RunJobs(dt, parent, children.data(), maxChildCount);
    for (uint64_t i = 0; i < step.mWritten; ++i)
    {
        step.mLabels.emplace_back(JobSystem::GetJobName(children[i]));
        JobSystem::Run(children[i]);
    }
    JobSystem::Run(parent);
    JobSystem::Wait(parent);
    return step;
}

// A step that skips discards the manager's queued commands unplayed; any other resets the query
// records, runs the systems and ends with the post-update.
inline void RunWorldStep(float dt, bool skip = false)
{
    EntityManager& manager = EntityManager::GetManager(ManagerId::World);
    if (skip)
    {
        manager.mCommandBuffer.Clear();
        return;
    }
    manager.mQueryRecordCount = 0;
    manager.GetSystemsManager()->RunSystems(dt);
    manager.GetSystemsManager()->PostUpdate();
}

}  // namespace vel::test
