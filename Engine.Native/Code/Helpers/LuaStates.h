#pragma once
// LuaStates: which Lua states are open, so that a reference into a state that is gone never touches
// it. Whoever opens a state registers it (`Opened`) and tells it before closing it (`Closing`);
// LuaInterface does both for every state the engine makes. Each registration has an id, a slot
// number and that slot's generation, which a reference keeps beside its state pointer: when the
// state closes, its slot's generation moves on, so an id taken before reads as closed even when a
// later state is allocated at the same address.
//
// Cost: `IsOpen` is two loads. Finding a state's id scans the registered states (a handful at most).
// Every reference taken or released counts itself on its state, so that `Closing` can say how many
// are still taken.
//
// Capacity: kMaxStates states open at once; a state registered beyond that is reported and stays
// untracked. An untracked state (id 0: one opened outside this registry) reads as open for ever,
// as references behaved before states were tracked.
//
// Threads: a state is used by one thread at a time; registration takes a lock, the queries none.
#include <atomic>
#include <cstdint>

struct lua_State;

namespace vel
{

using LuaStateId = uint32_t;

class LuaStates
{
public:
    static constexpr uint32_t kSlotBits = 6;
    static constexpr uint32_t kMaxStates = 1u << kSlotBits;
    static constexpr LuaStateId kUntracked = 0;

    // Registers a newly opened main state; its id. A state already registered keeps its id.
    static LuaStateId Opened(lua_State* state);
    // Forgets `state` (a main state; unknown states are ignored) before its owner closes it. When
    // references into it are still taken, logs a warning that names `owner` (may be null) and
    // their count. Returns that count.
    static int32_t Closing(lua_State* state, const char* owner);

    // The id of a registered main state, else kUntracked.
    static LuaStateId IdOf(lua_State* state);
    // False only for the id of a state that has closed since.
    static bool IsOpen(LuaStateId id)
    {
        if (id == kUntracked)
            return true;
        const Slot& slot = sSlots[id & (kMaxStates - 1)];
        return slot.mGeneration.load(std::memory_order_acquire) == (id >> kSlotBits) &&
               slot.mState.load(std::memory_order_relaxed) != nullptr;
    }
    // References taken and not yet released on the registered state of `id` (0 for untracked ids).
    static int32_t TakenReferences(LuaStateId id);

    // Called by LuaReference for every reference it takes or releases on a tracked state.
    static void CountTaken(LuaStateId id)
    {
        if (id != kUntracked)
            sSlots[id & (kMaxStates - 1)].mTaken.fetch_add(1, std::memory_order_relaxed);
    }
    static void CountReleased(LuaStateId id)
    {
        if (id != kUntracked)
            sSlots[id & (kMaxStates - 1)].mTaken.fetch_sub(1, std::memory_order_relaxed);
    }
    // Reports, through the engine's assertion, a reference used or released after its state `id`
    // closed: the first such use of each closed state is reported (naming the innermost
    // LuaReferenceOwnerScope of this thread, when there is one); later ones of the same state are
    // only logged at debug level.
    static void ReportClosedStateUse(LuaStateId id, int32_t reference, const char* action);

private:
    struct Slot
    {
        std::atomic<lua_State*> mState{nullptr};
        // The generation of the current or last registration; ids carry it above their slot bits.
        std::atomic<uint32_t> mGeneration{0};
        std::atomic<int32_t> mTaken{0};
        // The generation whose closed-state use has been reported already.
        std::atomic<uint32_t> mReportedGeneration{0};
    };
    static Slot sSlots[kMaxStates];
};

// Names what is releasing references on this thread while it lives (a thing being removed, a
// system shutting down), for the report of a reference released after its state closed. Scopes
// nest; the innermost names the owner.
class LuaReferenceOwnerScope
{
public:
    explicit LuaReferenceOwnerScope(const char* owner);
    ~LuaReferenceOwnerScope();
    LuaReferenceOwnerScope(const LuaReferenceOwnerScope&) = delete;
    LuaReferenceOwnerScope& operator=(const LuaReferenceOwnerScope&) = delete;

    // The innermost scope's owner on this thread; null outside every scope.
    static const char* Current();

private:
    const char* mPrevious;
};

}  // namespace vel
