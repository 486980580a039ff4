#pragma once
// The store behind HashGuid: texts appended to one caller-provided buffer, found again through an
// open-addressing table of 262,144 slots keyed by the text's 64-bit hash (XXH3-64, seed 0) and
// probed linearly from the hash's low 18 bits. A slot counts as a hit only when its hash and its
// text both match, so two texts whose hashes collide still get distinct ids.
//
// The process has one table (HashGuid's); tests make their own, with their own buffer and, to
// force collisions, their own hash function.
//
// Lookups read a compact index in front of the slots: one bit per slot saying whether it is taken
// (32 KiB, so that most unknown texts are turned away by one cached word), then one 32-bit entry
// per slot holding the text's id and its length (or "long"), so a probe step reads four bytes and a
// hit compares the stored text at once, reading the wide slot only for texts of kLongText bytes or
// more. Bits and entries mirror the slots; insertions, collisions and roll-backs are worked out on
// the slots.
//
// Capacity: the buffer (each text takes its length plus a NUL) and the slot count (the empty text
// takes one slot). Either limit refused logs an error, reports an assertion and gives id 0.
// Lifecycle: closed until Init (Intern opens it on first use); Shutdown closes it, after which
// Intern refuses with an error and Find answers 0 while the texts stay readable; Init opens it
// again with every text and id kept. Intern and Find are safe from any thread.
//
// The table only ever grows, so lookups take no lock: an insertion writes the text and the slot's
// hash and length first and publishes the slot's id last (release; a lookup loads it with
// acquire), so a lookup that sees the id also sees everything it names. Insertions take a mutex,
// which orders them among themselves; a lookup racing an insertion of its own text may miss it,
// and Intern then finds it under the mutex. An index entry is published after its slot, with
// release, and its bit after it, so a lookup that sees either sees the slot and the text as well.
#include "Code/Helpers/HashGuid.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace vel
{

class StringInternTable
{
public:
    static constexpr uint32_t kSlotCount = 0x40000;
    static constexpr uint32_t kSlotMask = kSlotCount - 1;
    static constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;

    using HashFunction = uint64_t (*)(const void* data, size_t length);

    // XXH3-64 of the bytes with the default secret and seed 0.
    static uint64_t DefaultHash(const void* data, size_t length);

    // `buffer`: kInternBufferSize zero-filled bytes that outlive every id handed out.
    explicit StringInternTable(char* buffer, HashFunction hash = DefaultHash);
    ~StringInternTable();
    StringInternTable(const StringInternTable&) = delete;
    StringInternTable& operator=(const StringInternTable&) = delete;

    // First call: allocates the slots and interns the empty text as id 0. While open: nothing.
    // After Shutdown: opens again, every text kept. False when the slots cannot be allocated.
    bool Init();
    void Shutdown();
    bool IsOpen() const { return mState.load(std::memory_order_acquire) == State::kOpen; }

    // `length` 0 measures up to the NUL; the text always ends at its first NUL within `length`.
    uint32_t Intern(const char* text, uint32_t length);
    uint32_t Find(const char* text, uint32_t length) const;
    // For callers that know the length (a view): the same answers as Intern and Find for `length`
    // above 0, but the bytes are searched for a NUL only when the text is not found as given.
    // `length` 0 is the empty text.
    uint32_t InternExact(const char* text, uint32_t length);
    uint32_t FindExact(const char* text, uint32_t length) const;

    const char* GetText(uint32_t id) const { return mBuffer + id; }
    // A concurrent intern may not be counted yet.
    uint32_t GetTextCount() const { return mTextCount.load(std::memory_order_relaxed); }
    uint32_t GetBytesUsed() const { return mBytesUsed.load(std::memory_order_relaxed); }

    // Forgets every text interned after the table held `bytesUsed` bytes and `textCount` texts:
    // their slots are freed and their bytes cleared. Texts interned before stay where they were.
    // No other thread may use the table meanwhile. A mark the table has not reached is ignored.
    void RollBack(uint32_t bytesUsed, uint32_t textCount);

    // Logs "DumpStringInternTable() count / slots:" and one raw line "ordinal id 'text'" per text.
    void Dump() const;

private:
    enum class State : uint8_t
    {
        kClosed,    // never opened
        kOpen,
        kShutDown,  // opened once, closed by Shutdown
    };

    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

    // An index entry: the id in the low kIdBits bits, the length above them; a length of
    // kLongText or more is stored as kLongText and read from the slot. kEmptySlot is never a real
    // entry: its id would be the buffer's last byte, which holds no text but the empty one at 0.
    static constexpr uint32_t kIdBits = 23;
    static constexpr uint32_t kIdMask = (1u << kIdBits) - 1;
    static constexpr uint32_t kLongText = (1u << (32 - kIdBits)) - 1;
    static_assert(kInternBufferSize == 1u << kIdBits, "an index entry holds every id of the buffer");

    // A slot's fields share a cache line, so a probe step touches one line. A slot is written once,
    // by an insertion: mHash and mLength before mId. The stored length lets a hash hit compare
    // exactly the stored text's bytes, never bytes an insertion may be writing behind them.
    struct Slot
    {
        std::atomic<uint64_t> mHash;
        std::atomic<uint32_t> mId;  // kEmptySlot when free
        std::atomic<uint32_t> mLength;
    };
    static_assert(sizeof(Slot) == 16, "four slots to a cache line");

    struct Probe
    {
        uint32_t mSlot = kNoSlot;       // the slot of the text, or the empty slot that would take it
        uint32_t mId = kEmptySlot;      // the text's id when found
        uint32_t mCollidedId = kEmptySlot;  // a different text with the same hash, seen on the way
    };

    bool EnsureOpen(const char* text, uint32_t length);
    bool AllocateSlots();
    uint64_t HashOf(const char* text, uint32_t length) const;
    // The id of the text, or kEmptySlot; takes no lock. Leaves anything unusual to ProbeFor.
    uint32_t Lookup(uint64_t hash, const char* text, uint32_t length) const;
    // A free home slot ends a search before the index is read.
    bool IsHomeSlotFree(uint64_t hash) const;
    // Intern's and Find's work once the text's length is settled.
    uint32_t InternMeasured(const char* text, uint32_t length);
    uint32_t FindMeasured(const char* text, uint32_t length) const;
    Probe ProbeFor(uint64_t hash, const char* text, uint32_t length) const;
    bool StoredTextEquals(uint32_t id, uint32_t storedLength, const char* text, uint32_t length) const;
    void Publish(uint32_t slot, uint64_t hash, uint32_t id, uint32_t length);
    void Free(uint32_t slot);

    char* mBuffer;
    HashFunction mHash;
    Slot* mSlots = nullptr;
    std::atomic<uint32_t>* mIndex = nullptr;     // kSlotCount entries, in the slots' allocation
    std::atomic<uint64_t>* mTakenBits = nullptr;  // kSlotCount bits, behind the index
    std::atomic<uint32_t> mBytesUsed{0};
    std::atomic<uint32_t> mTextCount{0};
    std::atomic<State> mState{State::kClosed};
    mutable std::mutex mInsertMutex;  // insertions one at a time; Dump holds it for a stable walk
    std::mutex mLifecycleMutex;  // orders Init and Shutdown, so a lazy open from two threads is safe
};

}  // namespace vel
