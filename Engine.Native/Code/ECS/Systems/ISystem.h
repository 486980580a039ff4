#pragma once
// ISystem: the base of the entity systems that the systems manager keeps in its lists. Each step
// the manager calls RunJobs once; a job system hands back the jobs the caller must start in
// `children`, never more than `maxChildCount` of them, and returns how many it wrote. Name and
// manager are fixed at construction; the name labels the system's jobs, profile zones and queries.
#include <cstdint>

namespace vel
{

class EntityManager;
struct Job;

class ISystem
{
public:
    ISystem(EntityManager* entityManager, const char* name) : mEntityManager(entityManager), mName(name) {}
    virtual ~ISystem() = default;
    ISystem(const ISystem&) = delete;
    ISystem& operator=(const ISystem&) = delete;

    // `time` is the step in seconds; every job created hangs under `parent` (directly or through
    // the system's root), so the parent completes only after all of them.
    virtual uint64_t RunJobs(float time, Job* parent, Job** children, uint64_t maxChildCount) = 0;

    EntityManager* mEntityManager;  // not owned
    const char* mName;              // not owned
};

}  // namespace vel
