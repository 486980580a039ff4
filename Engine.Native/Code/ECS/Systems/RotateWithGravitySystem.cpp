/*
 * Sets Rotation from the direction of motion with three queries that differ in whether Speed and
 * UpwardVelocity are required or excluded. The queries shut each other out, so an entity falls
 * into at most one of them and a single job writes its Rotation. Each filled chunk gets its own
 * job, which tells from the arrays present in the chunk which formula applies.
 */
#include "Code/ECS/Systems/RotateWithGravitySystem.h"

#include "Code/Debug/Profiler.h"
#include "Code/ECS/Systems/SystemJobs.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/Animation.h"

#include <cmath>

namespace vel
{

namespace
{

constexpr const char* kName = "RotateWithGravitySystem";

// One job serves the three queries: a missing Speed or UpwardVelocity counts as 0 and drops its
// terms, which gives each query's own formula.
void RotateChunkJob(Job* job)
{
    const ChunkJobData& data = GetChunkJobData(job);
    ProfileZone zone;
    ProfileZone::Begin(zone, kName, __FILE__, __LINE__);
    ForEachFilledChunk(data.mChunks, data.mChunkCount, [](Chunk& chunk) {
        // These two types are required by all three queries, so their arrays are used without the
        // null check that the optional ones below need.
        uint8_t* handles = GetChunkArray<AnimHandle>(chunk);
        uint8_t* rotations = GetChunkArray<Rotation>(chunk);
        const uint8_t* speeds = FindChunkArray(chunk, ComponentManager::Speed);
        const uint8_t* upward = FindChunkArray(chunk, ComponentManager::UpwardVelocity);
        const int32_t count = chunk.mCount;
        for (int32_t i = 0; i < count; ++i)
        {
            float rotation;
            // Without Speed the chunk came from the query that requires UpwardVelocity, so
            // `upward` is not null here. The direction is vertical: pi/2 for a positive velocity,
            // 3pi/2 for a negative one.
            if (speeds == nullptr)
                rotation = WrappedAtan2(LoadFloatAt(upward, i), 0.0f);
            else
            {
                const float speed = LoadFloatAt(speeds, i);
                const float angle = ResolveAnimHandle(*ChunkValue<AnimHandle>(handles, i).Get())->mBody.GetAngle();
                // Up is positive here, unlike screen y, so the sine is not negated and the upward
                // velocity adds to it directly. Speed 3 at angle 0 with upward velocity 3 gives
                // the direction of (3, 3), a rotation of pi/4.
                const float rise = speed * std::sin(angle);
                rotation = upward != nullptr ? WrappedAtan2(rise + LoadFloatAt(upward, i), speed * std::cos(angle))
                                             : WrappedAtan2(rise, speed * std::cos(angle));
            }
            *ChunkValue<Rotation>(rotations, i).Get() = rotation;
        }
    });
}

}  // namespace

void RotateWithGravitySystem::RunJobs(float, Job* parent)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::RotateWithGravitySystem::RunJobs", __FILE__, __LINE__);
    const ComponentType handle = ComponentManager::AnimHandle;
    const ComponentType tag = ComponentManager::RotateWithGravity;
    const ComponentType rotation = ComponentManager::Rotation;
    const ComponentType speed = ComponentManager::Speed;
    const ComponentType upward = ComponentManager::UpwardVelocity;
    struct Pass
    {
        const char* mQuery;
        const char* mJobFormat;
        ComponentType mTypes[5];
    };
    // Each list names all five types, with the absent one in its excluded form, which is why the
    // count given to Query is a fixed 5.
    const Pass passes[] = {
        {"RotateWithGravity", "%s all", {handle, tag, rotation, upward, speed}},
        {"RotateWithGravityNoUp", "%s excl UpVel", {handle, tag, rotation, ExcludeComponent(upward), speed}},
        {"RotateWithGravityNoSpeed", "%s excl Speed", {handle, tag, rotation, upward, ExcludeComponent(speed)}},
    };
    for (const Pass& pass : passes)
    {
        const ChunkList chunks = mEntityManager->Query(pass.mQuery, pass.mTypes, 5);
        for (int32_t c = 0; c < chunks.mCount; ++c)
        {
            if (chunks.mChunks[c]->mCount == 0)
                continue;
            // The job gets a pointer to the entry in the query result, not to the chunk itself, so
            // that result must stay valid until the job has run. The time is 0 because
            // RotateChunkJob does not read it.
            const ChunkJobData data{this, chunks.mChunks + c, 1, 0.0f};
            // Started here instead of being handed back, so no child limit applies. The caller
            // starts the parent only after this method returns, so the parent cannot complete
            // between two of these jobs.
            JobSystem::Run(CreateChunkJob(parent, &RotateChunkJob, data, pass.mJobFormat, kName));
        }
    }
}

}  // namespace vel
