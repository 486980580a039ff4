#pragma once
// Pools of played animations: one AnimationPool per animation kind per animation manager, reached
// through IAnimationPool. A pool hands out slot objects of its kind for an entity, writes where the
// slot is into the entity's AnimHandle (the entity gets AnimHandle and ZLocation in one change) and
// takes the slot back when the animation is destroyed, disposing the object in place.
//
// Reuse is late on purpose: a freed slot is handed out again only when more than the reuse
// threshold (64) of freed slots wait, oldest first. A pointer kept past a free therefore still names
// a disposed object of the same kind until at least 64 further slots of the pool have been freed.
//
// Slots sit in a std::deque and never move: a pointer from Get stays valid until Trim (which acts
// only when every slot is free), Clear or the pool's destruction. Allocate, Free and Get take
// constant time, and the slot count never exceeds the most animations live at once plus the
// threshold plus one.
//
// Capacity: a handle names its slot in 25 bits, so a pool of kMaxSlots slots refuses Allocate
// (reported, null; the caller destroys the entity). Free reports an entity that is dead, has no
// AnimHandle, carries another pool's type or does not own the slot its handle names, and then
// leaves the pool alone: nothing is queued and nothing is disposed.
//
// Threads: Allocate and Free of one pool belong to one thread at a time (a SingleThreadGuard
// reports a second); Get may run on many threads at once; Trim and Clear only while nothing of the
// manager is created or updated.
#include "Code/ECS/Entity.h"
#include "Code/Helpers/SingleThreadGuard.h"

#include <cstdint>
#include <deque>
#include <queue>

namespace vel
{

class Animation;

class IAnimationPool
{
public:
    static constexpr uint64_t kDefaultReuseThreshold = 64;
    static constexpr uint64_t kDefaultCapacityHint = 128;
    // One past the largest index a handle can name.
    static constexpr uint64_t kMaxSlots = uint64_t{1} << 25;

    virtual ~IAnimationPool() = default;
    // Empties the pool when every slot is free; otherwise nothing.
    virtual void Trim() = 0;
    // A slot for a new animation of the pool's kind on the entity; null when the pool is full.
    virtual Animation* Allocate(Entity entity) = 0;
    // Takes the entity's slot back and disposes its animation; the entity is left to the caller.
    virtual void Free(Entity entity) = 0;
    // The slot object at the index, in use or free; the index is not checked.
    virtual Animation* Get(uint32_t index) = 0;
    // Destroys every slot object; the pool is not used again.
    virtual void Clear() = 0;

    virtual uint64_t GetSlotCount() const = 0;
    virtual uint64_t GetFreeCount() const = 0;
};

namespace AnimationPoolSupport
{

// Gives the entity AnimHandle and ZLocation in one change and writes the handle of the slot.
void AttachHandle(Entity entity, uint32_t index, uint8_t type, uint8_t managerIndex);
// Free's checks of the entity itself (alive, has AnimHandle, of this pool's type), each failure
// reported; the slot index its handle names, or -1.
int64_t CheckedSlotIndex(Entity entity, uint8_t type);
// The report of a slot index that does not belong to the entity.
void ReportForeignSlot(Entity entity, int64_t index);
void ReportFull(uint8_t type, uint8_t managerIndex);

}  // namespace AnimationPoolSupport

template <class T>
class AnimationPool final : public IAnimationPool
{
public:
    // The capacity hint is accepted for the managers' sake: a deque reserves nothing up front.
    // The slot limit is kMaxSlots for every manager's pool; tests lower it to reach it.
    AnimationPool(uint8_t type, uint8_t managerIndex, uint64_t capacityHint = kDefaultCapacityHint,
                  uint64_t reuseThreshold = kDefaultReuseThreshold, uint64_t slotLimit = kMaxSlots)
        : mType(type),
          mManagerIndex(managerIndex),
          mReuseThreshold(reuseThreshold),
          mSlotLimit(slotLimit < kMaxSlots ? slotLimit : kMaxSlots)
    {
        static_cast<void>(capacityHint);
    }
    ~AnimationPool() override
    {
        mFreeIndices = {};
        mAnims.clear();
    }
    AnimationPool(const AnimationPool&) = delete;
    AnimationPool& operator=(const AnimationPool&) = delete;

    Animation* Allocate(Entity entity) override
    {
        VEL_SINGLE_THREAD_GUARD(mThreadGuard);
        uint64_t index = 0;
        if (mFreeIndices.size() > mReuseThreshold)
        {
            index = mFreeIndices.front();
            mFreeIndices.pop();
        }
        else
        {
            if (mAnims.size() >= mSlotLimit)
            {
                AnimationPoolSupport::ReportFull(mType, mManagerIndex);
                return nullptr;
            }
            index = mAnims.size();
            mAnims.emplace_back();
        }
        T& slot = mAnims[index];
        slot.mEntity = entity;
        AnimationPoolSupport::AttachHandle(entity, static_cast<uint32_t>(index), mType, mManagerIndex);
        return &slot;
    }

    void Free(Entity entity) override
    {
        VEL_SINGLE_THREAD_GUARD(mThreadGuard);
        const int64_t index = AnimationPoolSupport::CheckedSlotIndex(entity, mType);
        if (index < 0)
            return;
        if (static_cast<uint64_t>(index) >= mAnims.size() || !(mAnims[index].mEntity == entity))
        {
            AnimationPoolSupport::ReportForeignSlot(entity, index);
            return;
        }
        mFreeIndices.push(static_cast<uint64_t>(index));
        mAnims[index].Dispose();
    }

    Animation* Get(uint32_t index) override { return &mAnims[index]; }

    void Trim() override
    {
        if (mFreeIndices.size() != mAnims.size())
            return;
        mFreeIndices = {};
        mAnims.clear();
    }

    void Clear() override
    {
        mFreeIndices = {};
        std::deque<T>().swap(mAnims);
    }

    uint64_t GetSlotCount() const override { return mAnims.size(); }
    uint64_t GetFreeCount() const override { return mFreeIndices.size(); }

private:
    std::deque<T> mAnims;
    std::queue<uint64_t, std::deque<uint64_t>> mFreeIndices;
    uint8_t mType;
    uint8_t mManagerIndex;
    uint64_t mReuseThreshold;
    uint64_t mSlotLimit;
    ThreadOwnerWord mThreadGuard{0};
};

// A uniform index in [0, count) from the calling thread's generator; 0 for a count below 1.
int32_t RandomInt(int32_t count);

}  // namespace vel
