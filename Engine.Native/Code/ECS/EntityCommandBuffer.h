#pragma once
// EntityCommandBuffer: one entity manager's queue of deferred changes (remove a component, set or
// add a component value, call back with an entity), recorded from any thread while the manager's
// systems run and played back on the main thread once they are done. Commands are packed one after
// the other in a fixed 131072-byte buffer: a tag byte, then the payload (little-endian, as in
// memory). A command that does not fit is refused with "EntityCommandBuffer capacity reached
// (%u > %u)" (logged and reported) and dropped; the buffer accepts again after playback or Clear.
//
// A recursive mutex (spin count 1500) guards the buffer: a command is written whole under it, and
// playback holds it throughout, so a callback may record on the same buffer (played in the same
// pass) while recording from other threads waits for the playback to end.
//
// Set commands carry their value as raw bytes, so every type but Immunities (which owns storage)
// may be queued; a FlasherComponent restarts its flash when the set is played back.
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/Entity.h"
#include "Platform/Os/Mutex.h"

#include <cstdint>

namespace vel
{

class EntityManager;

class EntityCommandBuffer
{
public:
    static constexpr uint32_t kCapacity = 131072;

    enum class CommandType : uint8_t
    {
        RemoveComponent = 0,  // Entity, ComponentType: 8 bytes
        SetComponent = 1,     // Entity, ComponentType, TypeSize value bytes
        Callback = 2,         // Entity, 4 reserved bytes, function pointer: 16 bytes
    };
    using EntityCallback = void (*)(Entity entity);

    EntityCommandBuffer();
    EntityCommandBuffer(const EntityCommandBuffer&) = delete;
    EntityCommandBuffer& operator=(const EntityCommandBuffer&) = delete;

    void RemoveComponent(Entity entity, ComponentType type);
    // Records TypeSize bytes from `value`.
    void SetComponent(Entity entity, ComponentType type, const void* value);
    void AddCallback(Entity entity, EntityCallback function);

    // Applies the commands in recorded order to `em`: a removal or set of an entity that is no
    // longer alive is skipped, a callback always runs. A command of another manager's entity is
    // reported and skipped; an unknown tag is reported and ends the playback, discarding the rest.
    // Empties the buffer.
    void Playback(EntityManager& em);
    // Discards the pending commands without effect.
    void Clear();

    // Reserves a command: writes the tag and returns its payload of `payloadSize` bytes for the
    // caller to fill, or null (reported) when it does not fit. The recording functions above fill
    // the payload before they release the mutex; a caller of its own must not let a playback run
    // until it has filled it.
    uint8_t* Allocate(CommandType tag, uint32_t payloadSize);

    // Bytes in use.
    uint64_t GetSize();

private:

    Mutex mMutex;
    uint64_t mSize = 0;
    uint8_t mBuffer[kCapacity] = {};
};

}  // namespace vel
