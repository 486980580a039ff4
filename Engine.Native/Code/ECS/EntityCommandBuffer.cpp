/*
 * Packs deferred entity changes into one byte buffer and replays them in order on an entity
 * manager. Recording reserves a tag and a payload through Allocate, then fills the payload under
 * the same lock. Playback walks the buffer with a cursor that must advance by exactly the length
 * recorded, because nothing else marks where the next command begins.
 */
#include "Code/ECS/EntityCommandBuffer.h"

#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Platform/Os/Log.h"

#include <cstring>

namespace vel
{
namespace
{

// Every command starts with the entity and a second word (the type, or reserved for a callback).
constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kCallbackPayload = kHeaderSize + sizeof(EntityCommandBuffer::EntityCallback);

// One-byte tags leave payloads at odd addresses, so fields are copied out instead of being read
// through a cast pointer, which would be misaligned.
template <typename T>
T Read(const uint8_t* source)
{
    T value;
    std::memcpy(&value, source, sizeof(T));
    return value;
}

// Writes the entity and the type word that begin a removal or a set.
void WriteHeader(uint8_t* payload, Entity entity, uint32_t second)
{
    const uint32_t word = entity.ToWord();
    std::memcpy(payload, &word, sizeof(word));
    std::memcpy(payload + sizeof(word), &second, sizeof(second));
}

}  // namespace

EntityCommandBuffer::EntityCommandBuffer()
{
    mMutex.Init(Mutex::kDefaultSpinCount, "EntityCommandBuffer");
}

uint8_t* EntityCommandBuffer::Allocate(CommandType tag, uint32_t payloadSize)
{
    // The recording functions already hold this mutex; it is recursive, so locking again is
    // allowed, and a direct caller is covered too.
    MutexLock lock(mMutex);
    // A removal takes 1 + 8 = 9 bytes. A command that ends exactly at kCapacity still fits.
    const uint64_t needed = mSize + 1 + payloadSize;
    if (needed > kCapacity)
    {
        VEL_LOG(kLogError, "EntityCommandBuffer capacity reached (%u > %u)", static_cast<uint32_t>(needed), kCapacity);
        VEL_ASSERT_FAIL_MSG("EntityCommandBuffer capacity reached (%u > %u)", static_cast<uint32_t>(needed), kCapacity);
        return nullptr;
    }
    mBuffer[mSize] = static_cast<uint8_t>(tag);
    uint8_t* payload = mBuffer + mSize + 1;
    mSize = needed;
    return payload;
}

void EntityCommandBuffer::RemoveComponent(Entity entity, ComponentType type)
{
    // Taken before Allocate and held until the header is written; Allocate's own lock ends too
    // early to protect the payload.
    MutexLock lock(mMutex);
    if (uint8_t* payload = Allocate(CommandType::RemoveComponent, kHeaderSize))
        WriteHeader(payload, entity, type.mValue);
}

void EntityCommandBuffer::SetComponent(Entity entity, ComponentType type, const void* value)
{
    // A queued copy of a list would share its storage with the caller's.
    VEL_ASSERT_MSG(!(type == ComponentManager::Immunities), "An Immunities value cannot be queued: it owns storage");
    if (type == ComponentManager::Immunities)
        return;
    MutexLock lock(mMutex);
    // Playback works this length out again from the stored type, so a type's size must not change
    // between recording and playback.
    if (uint8_t* payload = Allocate(CommandType::SetComponent, kHeaderSize + type.GetTypeSize()))
    {
        WriteHeader(payload, entity, type.mValue);
        std::memcpy(payload + kHeaderSize, value, type.GetTypeSize());
    }
}

void EntityCommandBuffer::AddCallback(Entity entity, EntityCallback function)
{
    MutexLock lock(mMutex);
    if (uint8_t* payload = Allocate(CommandType::Callback, kCallbackPayload))
    {
        // The zero word is not read back; it keeps the function pointer at offset 8, where a set
        // has its value.
        WriteHeader(payload, entity, 0);
        std::memcpy(payload + kHeaderSize, &function, sizeof(function));
    }
}

void EntityCommandBuffer::Playback(EntityManager& em)
{
    // Held throughout: a callback may record (its commands play in this pass), other threads wait.
    MutexLock lock(mMutex);
    uint64_t position = 0;
    // mSize is read again on each turn, so commands added by a callback extend the loop. Played
    // commands are not reclaimed meanwhile, so additions need room after them.
    while (position < mSize)
    {
        const uint8_t tag = mBuffer[position++];
        const uint8_t* payload = mBuffer + position;
        switch (static_cast<CommandType>(tag))
        {
        case CommandType::RemoveComponent:
        {
            const Entity entity = Entity::FromWord(Read<uint32_t>(payload));
            const ComponentType type{Read<uint32_t>(payload + 4)};
            // The cursor moves on before the checks, so a skipped command still leaves it at the
            // next tag.
            position += kHeaderSize;
            VEL_ASSERT_MSG(entity.mManager == em.Id, "Entity manager mismatch: %d != %d",
                           static_cast<int32_t>(entity.mManager), static_cast<int32_t>(em.Id));
            if (entity.mManager == em.Id && em.IsAliveInternal(entity))
                em.RemoveComponent(entity, type);
            break;
        }
        case CommandType::SetComponent:
        {
            const Entity entity = Entity::FromWord(Read<uint32_t>(payload));
            const ComponentType type{Read<uint32_t>(payload + 4)};
            const uint8_t* value = payload + kHeaderSize;
            position += kHeaderSize + type.GetTypeSize();
            VEL_ASSERT_MSG(entity.mManager == em.Id, "Entity manager mismatch: %d != %d",
                           static_cast<int32_t>(entity.mManager), static_cast<int32_t>(em.Id));
            if (entity.mManager != em.Id || !em.IsAliveInternal(entity))
                break;
            // Earlier commands have taken effect by now: a set queued after a removal of the same
            // type finds the type gone and becomes an add.
            if (em.HasComponent(entity, type))
                em.SetComponent(entity, type, value);
            else
                em.AddComponent(entity, type, value);
            break;
        }
        case CommandType::Callback:
        {
            const Entity entity = Entity::FromWord(Read<uint32_t>(payload));
            const EntityCallback function = Read<EntityCallback>(payload + kHeaderSize);
            position += kCallbackPayload;
            // The entity is passed on as recorded and may have been destroyed since; checking that
            // is up to the function.
            function(entity);
            break;
        }
        default:
            // The payload's length is unknown: nothing after it can be read.
            VEL_ASSERT_FAIL_MSG("Unhandled or unknown command type: %d", static_cast<int32_t>(tag));
            position = mSize;
            break;
        }
    }
    mSize = 0;
}

void EntityCommandBuffer::Clear()
{
    MutexLock lock(mMutex);
    mSize = 0;
}

uint64_t EntityCommandBuffer::GetSize()
{
    MutexLock lock(mMutex);
    return mSize;
}

}  // namespace vel
