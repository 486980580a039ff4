/*
 * Lowers the TimeRemaining of every entity that has one, in four passes on the calling thread.
 * RunJobs sorts the entities by which of the two optional components they carry, and CountDown
 * does the subtraction for each group. ModifiedTime is only read here, so it must already hold
 * this run's value.
 */
#include "Code/ECS/Systems/TimeRemainingSystem.h"

#include "Code/Debug/Profiler.h"
#include "Code/ECS/Systems/SystemJobs.h"

namespace vel
{

namespace
{

// One pass: every entity's countdown falls by its own step (ModifiedTime where the chunk has it,
// else dt), times its PlaySpeedMultiplier where the chunk has that.
void CountDown(EntityManager& manager, const char* name, std::initializer_list<ComponentType> types, float dt)
{
    const ChunkList chunks = manager.Query(name, types.begin(), static_cast<int32_t>(types.size()));
    ForEachFilledChunk(chunks.mChunks, chunks.mCount, [dt](Chunk& chunk) {
        uint8_t* remaining = GetChunkArray<TimeRemaining>(chunk);
        const uint8_t* modifiedTimes = FindChunkArray(chunk, ComponentManager::ModifiedTime);
        const uint8_t* multipliers = FindChunkArray(chunk, ComponentManager::PlaySpeedMultiplier);
        const int32_t count = chunk.mCount;
        for (int32_t i = 0; i < count; ++i)
        {
            // The choice between array and dt is per chunk: a missing component shows as a null
            // array. With ModifiedTime 0.02 and a multiplier of 1.5 the countdown falls by 0.03; a
            // ModifiedTime of 0 holds it.
            const float time = modifiedTimes != nullptr ? LoadFloatAt(modifiedTimes, i) : dt;
            const float step = multipliers != nullptr ? LoadFloatAt(multipliers, i) * time : time;
            ChunkValue<TimeRemaining> value(remaining, i);
            *value.Get() -= step;
        }
    });
}

}  // namespace

void TimeRemainingSystem::RunJobs(float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::TimeRemainingSystem::RunJobs", __FILE__, __LINE__);
    EntityManager& manager = *mEntityManager;
    const ComponentType remaining = ComponentManager::TimeRemaining;
    const ComponentType modifiedTime = ComponentManager::ModifiedTime;
    const ComponentType multiplier = ComponentManager::PlaySpeedMultiplier;

    // The exclusions keep the four groups disjoint. Without them an entity carrying both optional
    // components would match several queries and be counted down more than once per run.
    CountDown(manager, "TimeRemainingNoModNoPlaySpeedMul",
              {remaining, ExcludeComponent(modifiedTime), ExcludeComponent(multiplier)}, dt);
    CountDown(manager, "TimeRemainingModNoPlaySpeedMul", {remaining, modifiedTime, ExcludeComponent(multiplier)}, dt);
    CountDown(manager, "TimeRemainingPlaySpeedMulNoMod", {remaining, multiplier, ExcludeComponent(modifiedTime)}, dt);
    CountDown(manager, "TimeRemaining", {remaining, modifiedTime, multiplier}, dt);
}

}  // namespace vel
