#include "Code/Helpers/StringInternTable.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstring>
#include <new>
// The hash is compiled in here, so that a lookup calls nothing to hash its text.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace vel
{
namespace
{
constexpr const char* kAssertOwner = "HashGuid";
// Texts quoted in log lines are cut to this many bytes.
constexpr int kQuotedTextLength = 128;
constexpr size_t kCacheLineSize = 64;

int QuotedLength(uint32_t length)
{
    return static_cast<int>(std::min<uint32_t>(length, kQuotedTextLength));
}

// The text ends at its first NUL within `length`; 0 measures it up to the NUL.
uint32_t MeasureText(const char* text, uint32_t length)
{
    if (length == 0)
        return static_cast<uint32_t>(strlen(text));
    const void* nul = memchr(text, 0, length);
    return nul ? static_cast<uint32_t>(static_cast<const char*>(nul) - text) : length;
}

uint64_t Load8(const char* p)
{
    uint64_t word;
    memcpy(&word, p, sizeof(word));
    return word;
}

// Names are mostly a few dozen bytes: compared eight at a time, the last eight overlapping.
bool SameBytes(const char* a, const char* b, uint32_t length)
{
    if (length < 8)
        return memcmp(a, b, length) == 0;
    for (uint32_t i = 0; i + 8 < length; i += 8)
    {
        if (Load8(a + i) != Load8(b + i))
            return false;
    }
    return Load8(a + length - 8) == Load8(b + length - 8);
}
}  // namespace

uint64_t StringInternTable::DefaultHash(const void* data, size_t length)
{
    return XXH3_64bits(data, length);
}

StringInternTable::StringInternTable(char* buffer, HashFunction hash)
    : mBuffer(buffer), mHash(hash ? hash : DefaultHash)
{
}

StringInternTable::~StringInternTable()
{
    Shutdown();
    VEL_FREE(mSlots);
}

bool StringInternTable::AllocateSlots()
{
    mSlots = static_cast<Slot*>(VEL_MEMALIGN(kCacheLineSize, kSlotCount * sizeof(Slot)));
    if (!mSlots)
        return false;
    for (uint32_t i = 0; i < kSlotCount; ++i)
        new (&mSlots[i]) Slot{{0}, {kEmptySlot}, {0}};
    return true;
}

bool StringInternTable::Init()
{
    std::lock_guard<std::mutex> lifecycle(mLifecycleMutex);
    State state = mState.load(std::memory_order_acquire);
    if (state == State::kOpen)
        return true;
    if (state == State::kClosed)
    {
        if (!AllocateSlots())
        {
            VEL_LOG(kLogError, "String intern table: no memory for %u slots", kSlotCount);
            return false;
        }
        // The empty text is always id 0: one NUL at offset 0.
        uint64_t hash = mHash("", 0);
        uint32_t slot = static_cast<uint32_t>(hash) & kSlotMask;
        mBuffer[0] = '\0';
        Publish(mSlots[slot], hash, 0, 0);
        mBytesUsed.store(1, std::memory_order_relaxed);
        mTextCount.store(1, std::memory_order_relaxed);
    }
    // Release: a thread that sees the table open also sees its slots.
    mState.store(State::kOpen, std::memory_order_release);
    return true;
}

void StringInternTable::Shutdown()
{
    std::lock_guard<std::mutex> lifecycle(mLifecycleMutex);
    if (mState.load(std::memory_order_acquire) != State::kOpen)
        return;
    mState.store(State::kShutDown, std::memory_order_release);
}

bool StringInternTable::EnsureOpen(const char* text, uint32_t length)
{
    State state = mState.load(std::memory_order_acquire);
    if (state == State::kOpen)
        return true;
    if (state == State::kClosed)
        return Init();
    // Opening afresh here would hand out ids that earlier ones already stand for.
    if (length != 0)
        VEL_LOG(kLogError, "String intern table is shut down: '%.*s' was not interned", QuotedLength(length), text);
    return false;
}

void StringInternTable::Publish(Slot& slot, uint64_t hash, uint32_t id, uint32_t length)
{
    slot.mHash.store(hash, std::memory_order_relaxed);
    slot.mLength.store(length, std::memory_order_relaxed);
    slot.mId.store(id, std::memory_order_release);
}

bool StringInternTable::StoredTextEquals(uint32_t id, uint32_t storedLength, const char* text, uint32_t length) const
{
    if (storedLength != length || static_cast<uint64_t>(id) + length >= kInternBufferSize)
        return false;
    return SameBytes(mBuffer + id, text, length);
}

uint64_t StringInternTable::HashOf(const char* text, uint32_t length) const
{
    // The process's table uses the default hash: called directly, it is compiled into the lookup.
    return mHash == &DefaultHash ? XXH3_64bits(text, length) : mHash(text, length);
}

uint32_t StringInternTable::Lookup(uint64_t hash, const char* text, uint32_t length) const
{
    uint32_t slot = static_cast<uint32_t>(hash) & kSlotMask;
    // At most one lap: a full table ends the search instead of spinning.
    for (uint32_t step = 0; step < kSlotCount; ++step, slot = (slot + 1) & kSlotMask)
    {
        const Slot& entry = mSlots[slot];
        uint32_t id = entry.mId.load(std::memory_order_acquire);
        if (id == kEmptySlot)
            return kEmptySlot;
        if (entry.mHash.load(std::memory_order_relaxed) != hash)
            continue;
        if (id < kInternBufferSize && StoredTextEquals(id, entry.mLength.load(std::memory_order_relaxed), text, length))
            return id;
        // Two texts with one hash, or a damaged slot: the full probe handles and reports both.
        return ProbeFor(hash, text, length).mId;
    }
    return kEmptySlot;
}

// Safe beside a concurrent insertion: a slot's id is loaded with acquire, so its hash, length and
// text are complete once the id is seen.
StringInternTable::Probe StringInternTable::ProbeFor(uint64_t hash, const char* text, uint32_t length) const
{
    Probe probe;
    uint32_t slot = static_cast<uint32_t>(hash) & kSlotMask;
    // At most one lap: a full table ends the probe instead of spinning.
    for (uint32_t step = 0; step < kSlotCount; ++step, slot = (slot + 1) & kSlotMask)
    {
        const Slot& entry = mSlots[slot];
        uint32_t id = entry.mId.load(std::memory_order_acquire);
        if (id == kEmptySlot)
        {
            probe.mSlot = slot;
            return probe;
        }
        if (entry.mHash.load(std::memory_order_relaxed) != hash)
            continue;
        if (id >= kInternBufferSize)
        {
            VEL_REPORT("sIndices[bucket] < kInternBufferSize", nullptr, "Overflow");
            continue;
        }
        if (StoredTextEquals(id, entry.mLength.load(std::memory_order_relaxed), text, length))
        {
            probe.mSlot = slot;
            probe.mId = id;
            probe.mCollidedId = kEmptySlot;
            return probe;
        }
        probe.mCollidedId = id;
    }
    return probe;
}

uint32_t StringInternTable::Find(const char* text, uint32_t length) const
{
    if (!text || !IsOpen())
        return 0;
    length = MeasureText(text, length);
    if (length == 0)
        return 0;
    uint32_t id = Lookup(HashOf(text, length), text, length);
    return id != kEmptySlot ? id : 0;
}

uint32_t StringInternTable::Intern(const char* text, uint32_t length)
{
    if (!text)
        return 0;
    length = MeasureText(text, length);
    if (!EnsureOpen(text, length) || length == 0)
        return 0;
    uint64_t hash = HashOf(text, length);
    uint32_t known = Lookup(hash, text, length);
    if (known != kEmptySlot)
        return known;

    enum class Refusal
    {
        kNone,
        kOutOfSlots,
        kOutOfSpace,
    };
    Refusal refusal = Refusal::kNone;
    uint32_t id = 0;
    uint32_t collidedId = kEmptySlot;
    {
        std::lock_guard<std::mutex> insert(mInsertMutex);
        // Another thread may have interned the text, or taken the slot, since the look above.
        Probe probe = ProbeFor(hash, text, length);
        if (probe.mId != kEmptySlot)
            return probe.mId;
        uint32_t used = mBytesUsed.load(std::memory_order_relaxed);
        if (probe.mSlot == kNoSlot)
        {
            refusal = Refusal::kOutOfSlots;
        }
        else if (static_cast<uint64_t>(used) + length + 1 > kInternBufferSize)
        {
            refusal = Refusal::kOutOfSpace;
        }
        else
        {
            id = used;
            memcpy(mBuffer + id, text, length);
            mBuffer[id + length] = '\0';
            Publish(mSlots[probe.mSlot], hash, id, length);
            mBytesUsed.store(used + length + 1, std::memory_order_relaxed);
            mTextCount.fetch_add(1, std::memory_order_relaxed);
            collidedId = probe.mCollidedId;
        }
    }

    // Reported after the lock is released, so a handler may intern.
    switch (refusal)
    {
    case Refusal::kNone:
        break;
    case Refusal::kOutOfSlots:
        VEL_LOG(kLogError, "Out of slots. Increase string intern table slot count.");
        VEL_ASSERT_OWNER_MSG(false, kAssertOwner, "Out of slots. Increase string intern table slot count.");
        return 0;
    case Refusal::kOutOfSpace:
        VEL_LOG(kLogError, "Out of space. Increase string intern table size.");
        VEL_ASSERT_OWNER_MSG(false, kAssertOwner, "Out of space. Increase string intern table size.");
        return 0;
    }
    if (collidedId != kEmptySlot)
        VEL_LOG(kLogWarning, "String id hash collision: '%s' and '%.*s'; the second text took the next free slot",
                mBuffer + collidedId, QuotedLength(length), text);
    return id;
}

void StringInternTable::RollBack(uint32_t bytesUsed, uint32_t textCount)
{
    std::lock_guard<std::mutex> insert(mInsertMutex);
    const uint32_t used = mBytesUsed.load(std::memory_order_relaxed);
    if (mSlots == nullptr || bytesUsed > used || textCount > GetTextCount())
        return;
    // Every text added after the mark found its slot by probing past slots that were taken before
    // it; a text from before the mark never probed past a later one. Freeing the later slots so
    // leaves every earlier text where its probe finds it.
    for (uint32_t id = bytesUsed; id < used;)
    {
        const uint32_t length = static_cast<uint32_t>(strlen(mBuffer + id));
        const uint64_t hash = HashOf(mBuffer + id, length);
        for (uint32_t step = 0; step < kSlotCount; ++step)
        {
            Slot& slot = mSlots[(static_cast<uint32_t>(hash) + step) & kSlotMask];
            if (slot.mId.load(std::memory_order_relaxed) == id)
            {
                slot.mHash.store(0, std::memory_order_relaxed);
                slot.mLength.store(0, std::memory_order_relaxed);
                slot.mId.store(kEmptySlot, std::memory_order_release);
                break;
            }
        }
        id += length + 1;
    }
    memset(mBuffer + bytesUsed, 0, used - bytesUsed);
    mBytesUsed.store(bytesUsed, std::memory_order_relaxed);
    mTextCount.store(textCount, std::memory_order_relaxed);
}

void StringInternTable::Dump() const
{
    // Holding the insertion mutex keeps the count and the texts it walks in step.
    std::lock_guard<std::mutex> insert(mInsertMutex);
    uint32_t count = GetTextCount();
    VEL_LOG(kLogInfo, "DumpStringInternTable() %u / %u:", count, kSlotCount);
    uint32_t offset = 0;
    for (uint32_t ordinal = 0; ordinal < count; ++ordinal)
    {
        const char* text = mBuffer + offset;
        VEL_RAWLOG(kLogInfo, "%u %d '%s'", ordinal, static_cast<int>(offset), text);
        offset += static_cast<uint32_t>(strlen(text)) + 1;
    }
}

}  // namespace vel
