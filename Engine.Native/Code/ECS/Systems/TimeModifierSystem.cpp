#include "Code/ECS/Systems/TimeModifierSystem.h"

#include "Code/Debug/Profiler.h"
#include "Code/ECS/Systems/SystemJobs.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

namespace vel
{

namespace
{

float FloatAt(const uint8_t* array, int32_t row)
{
    return LoadComponentValue<ModifiedTime>(array + static_cast<size_t>(row) * sizeof(float));
}

// Calls `update(modifiedTime, other, row)` for every entity of the query's filled chunks, with
// the ModifiedTime array and the array of `other` (null when `other` is not in the chunk).
template <typename Update>
void ForEachEntity(EntityManager& manager, const char* name, std::initializer_list<ComponentType> types,
                   ComponentType other, Update&& update)
{
    const ChunkList chunks = manager.Query(name, types.begin(), static_cast<int32_t>(types.size()));
    ForEachFilledChunk(chunks.mChunks, chunks.mCount, [&update, other](Chunk& chunk) {
        uint8_t* times = GetChunkArray<ModifiedTime>(chunk);
        ComponentInfo* info = chunk.GetComponentInfo(other);
        const uint8_t* others = info != nullptr ? info->mData : nullptr;
        const int32_t count = chunk.mCount;
        for (int32_t i = 0; i < count; ++i)
        {
            ChunkValue<ModifiedTime> time(times, i);
            *time.Get() = update(*time.Get(), others, i);
        }
    });
}

// The share of the speed modifier that reaches an entity, in 0..1: outside it the divisor could
// reach 0 or change sign. NaN counts as 0.
float ClampFraction(float fraction)
{
    if (!(fraction > 0.0f))
        return 0.0f;
    return fraction >= 1.0f ? 1.0f : fraction;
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
    ForEachEntity(manager, "TimeModifier", {fraction, modifiedTime}, fraction,
                  [s](float time, const uint8_t* fractions, int32_t row) {
                      return time / (s + (1.0f - s) * ClampFraction(FloatAt(fractions, row)));
                  });
    ForEachEntity(manager, "TimeModifierAttached", {attached, modifiedTime}, attached,
                  [](float time, const uint8_t* things, int32_t row) {
                      const Thing* thing = LoadComponentValue<AttachedToTimeMultiplier>(things + static_cast<size_t>(row) * sizeof(Thing*));
                      return time * thing->mElapsedTimeMultiplier;
                  });
}

}  // namespace vel
