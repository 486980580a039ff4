/*
 * Tracks open Lua states in a fixed table of slots, so that an id tells whether its state still
 * lives. Opened fills a free slot under a new generation, Closing clears the slot's state pointer,
 * and IsOpen tests both. The mutex orders registration and closing, while lookups and counts use
 * the slots' atomics alone. The owner scope keeps a per-thread name for reports of late use.
 */
#include "Code/Helpers/LuaStates.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"

#include <mutex>

namespace vel
{
namespace
{

// With 6 slot bits, 26 bits remain for the generation. Generation 1 in slot 3 gives the id (1 <<
// 6) | 3 = 67, which splits back into 67 & 63 = 3 and 67 >> 6 = 1.
constexpr uint32_t kGenerationMask = (1u << (32 - LuaStates::kSlotBits)) - 1;

// Registration and closing; the queries read the slots without it.
std::mutex sRegistrationMutex;
thread_local const char* tReleaseOwner = nullptr;

}  // namespace

LuaStates::Slot LuaStates::sSlots[LuaStates::kMaxStates];

LuaStateId LuaStates::Opened(lua_State* state)
{
    if (state == nullptr)
        return kUntracked;
    std::lock_guard lock(sRegistrationMutex);
    Slot* freeSlot = nullptr;
    uint32_t freeIndex = 0;
    for (uint32_t index = 0; index < kMaxStates; ++index)
    {
        Slot& slot = sSlots[index];
        lua_State* held = slot.mState.load(std::memory_order_relaxed);
        if (held == state)
            return (slot.mGeneration.load(std::memory_order_relaxed) << kSlotBits) | index;
        // The scan goes on past the first free slot, because the state may already be registered
        // further along.
        if (held == nullptr && freeSlot == nullptr)
        {
            freeSlot = &slot;
            freeIndex = index;
        }
    }
    if (freeSlot == nullptr)
    {
        VEL_REPORT_NO_BREAK("false", nullptr, "More than %u Lua states are open; this one is not tracked", kMaxStates);
        return kUntracked;
    }
    // Generation 0 is never used, so that no id of a live state is kUntracked.
    uint32_t generation = (freeSlot->mGeneration.load(std::memory_order_relaxed) + 1) & kGenerationMask;
    if (generation == 0)
        generation = 1;
    freeSlot->mTaken.store(0, std::memory_order_relaxed);
    freeSlot->mState.store(state, std::memory_order_relaxed);
    // Stored last and with release order: a reader that acquires this generation also sees the
    // state and the zeroed count.
    freeSlot->mGeneration.store(generation, std::memory_order_release);
    return (generation << kSlotBits) | freeIndex;
}

int32_t LuaStates::Closing(lua_State* state, const char* owner)
{
    const LuaStateId id = IdOf(state);
    if (id == kUntracked)
        return 0;
    std::lock_guard lock(sRegistrationMutex);
    Slot& slot = sSlots[id & (kMaxStates - 1)];
    const int32_t taken = slot.mTaken.load(std::memory_order_relaxed);
    // The generation stays until the slot is filled again; the null pointer alone makes this
    // state's ids read as closed.
    slot.mState.store(nullptr, std::memory_order_release);
    if (taken > 0)
        VEL_LOG(kLogWarning, "%s closes its Lua state with %d reference(s) into it still taken",
                owner != nullptr ? owner : "An owner", taken);
    return taken;
}

LuaStateId LuaStates::IdOf(lua_State* state)
{
    if (state == nullptr)
        return kUntracked;
    for (uint32_t index = 0; index < kMaxStates; ++index)
    {
        const Slot& slot = sSlots[index];
        if (slot.mState.load(std::memory_order_acquire) == state)
            return (slot.mGeneration.load(std::memory_order_relaxed) << kSlotBits) | index;
    }
    return kUntracked;
}

int32_t LuaStates::TakenReferences(LuaStateId id)
{
    if (id == kUntracked)
        return 0;
    return sSlots[id & (kMaxStates - 1)].mTaken.load(std::memory_order_relaxed);
}

void LuaStates::ReportClosedStateUse(LuaStateId id, int32_t reference, const char* action)
{
    Slot& slot = sSlots[id & (kMaxStates - 1)];
    const uint32_t generation = id >> kSlotBits;
    const char* owner = LuaReferenceOwnerScope::Current();
    // The exchange marks and tests in one step, so of two threads reporting the same generation
    // only one gets the full report. The slot starts at 0, which no tracked id carries.
    if (slot.mReportedGeneration.exchange(generation, std::memory_order_relaxed) == generation)
    {
        VEL_LOG(kLogDebug, "Lua reference %d %s after its state closed (%s)", reference, action,
                owner != nullptr ? owner : "no owner named");
        return;
    }
    VEL_REPORT_NO_BREAK("LuaStates::IsOpen(id)", owner,
                        "Lua reference %d %s after its state closed; it is dropped without touching the state",
                        reference, action);
}

LuaReferenceOwnerScope::LuaReferenceOwnerScope(const char* owner) : mPrevious(tReleaseOwner)
{
    // Only the pointer is kept, so the text must outlive the scope.
    tReleaseOwner = owner;
}

LuaReferenceOwnerScope::~LuaReferenceOwnerScope()
{
    tReleaseOwner = mPrevious;
}

const char* LuaReferenceOwnerScope::Current()
{
    return tReleaseOwner;
}

}  // namespace vel
