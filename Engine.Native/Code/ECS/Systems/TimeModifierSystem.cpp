#include "Code/ECS/Systems/TimeModifierSystem.h"

#include "Code/Debug/Profiler.h"
#include "Code/ECS/Systems/SystemJobs.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

namespace vel
{

namespace
{

// Calls `update(modifiedTime, other, row)` for every entity of the query's filled chunks, with
// the ModifiedTime array and the array of `other` (null when `other` is not in the chunk).
template <typename Update>
void ForEachEntity(EntityManager& manager, const char* name, std::initializer_list<ComponentType> types,
                   ComponentType other, Update&& update)
{
    const ChunkList chunks = manager.Query(name, types.begin(), static_cast<int32_t>(types.size()));
    ForEachFilledChunk(chunks.mChunks, chunks.mCount, [&update, other](Chunk& chunk) {
        uint8_t* times = GetChunkArray<ModifiedTime>(chunk);
        const uint8_t* others = FindChunkArray(chunk, other);
        const int32_t count = chunk.mCount;
        for (int32_t i = 0; i < count; ++i)
        {
            ChunkValue<ModifiedTime> time(times, i);
            *time.Get() = update(*time.Get(), others, i);
        }
    });
}

}  // namespace

void TimeModifierSystem::RunJobs(float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::TimeModifierSystem::RunJobs", __FILE__, __LINE__);
    EntityManager& manager = *mEntityManager;
    const ComponentType modifiedTime = ComponentManager::ModifiedTime;
    const ComponentType freeze = ComponentManager::TimeFreeze;
    const ComponentType fraction = ComponentManager::TimeModifierFraction;
    const ComponentType attached = ComponentManager::AttachedToTimeMultiplier;

    ForEachEntity(manager, "InitModifiedTimeNoFreeze", {modifiedTime, ExcludeComponent(freeze)}, freeze,
                  [dt](float, const uint8_t*, int32_t) { return dt; });
    ForEachEntity(manager, "InitModifiedTimeFreeze", {modifiedTime, freeze}, freeze,
                  [](float, const uint8_t*, int32_t) { return 0.0f; });

    // Without a world (screen-side managers between maps) the speed is the resting one.
    const World* world = World::Instance();
    const float s = world != nullptr ? world->mSpeedModifier : 1.0f;
    // The fraction is kept in 0..1: outside it the divisor could reach 0 or change sign.
    ForEachEntity(manager, "TimeModifier", {fraction, modifiedTime}, fraction,
                  [s](float time, const uint8_t* fractions, int32_t row) {
                      return time / (s + (1.0f - s) * ClampToUnit(LoadFloatAt(fractions, row)));
                  });
    ForEachEntity(manager, "TimeModifierAttached", {attached, modifiedTime}, attached,
                  [](float time, const uint8_t* things, int32_t row) {
                      const Thing* thing = LoadComponentValue<AttachedToTimeMultiplier>(things + static_cast<size_t>(row) * sizeof(Thing*));
                      return time * thing->mElapsedTimeMultiplier;
                  });
}

}  // namespace vel
