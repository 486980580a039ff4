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

// The high bit of every byte of `word` that is zero (and maybe of bytes above one that is).
uint64_t ZeroBytes(uint64_t word)
{
    constexpr uint64_t kLowBits = 0x0101010101010101ull;
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    return (word - kLowBits) & ~word & kHighBits;
}

// Names are mostly a few dozen bytes: searched sixteen at a time, the last eight overlapping.
bool HasNul(const char* text, uint32_t length)
{
    if (length < 8)
        return memchr(text, 0, length) != nullptr;
    uint64_t zeros = 0;
    uint32_t i = 0;
    for (; i + 16 <= length; i += 16)
        zeros |= ZeroBytes(Load8(text + i)) | ZeroBytes(Load8(text + i + 8));
    if (i + 8 <= length)
        zeros |= ZeroBytes(Load8(text + i));
    return (zeros | ZeroBytes(Load8(text + length - 8))) != 0;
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
    // One allocation holds the slots and, behind them, the index and its bits.
    static_assert(kSlotCount * sizeof(Slot) % kCacheLineSize == 0, "the index starts on a cache line");
    static_assert(kSlotCount * sizeof(uint32_t) % kCacheLineSize == 0, "the bits start on a cache line");
    const size_t bytes = kSlotCount * (sizeof(Slot) + sizeof(uint32_t)) + kSlotCount / 8;
    void* block = VEL_MEMALIGN(kCacheLineSize, bytes);
    if (!block)
        return false;
    mSlots = static_cast<Slot*>(block);
    for (uint32_t i = 0; i < kSlotCount; ++i)
        new (&mSlots[i]) Slot{{0}, {kEmptySlot}, {0}};
    mIndex = reinterpret_cast<std::atomic<uint32_t>*>(mSlots + kSlotCount);
    for (uint32_t i = 0; i < kSlotCount; ++i)
        new (&mIndex[i]) std::atomic<uint32_t>(kEmptySlot);
    mTakenBits = reinterpret_cast<std::atomic<uint64_t>*>(mIndex + kSlotCount);
    for (uint32_t i = 0; i < kSlotCount / 64; ++i)
        new (&mTakenBits[i]) std::atomic<uint64_t>(0);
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
        Publish(slot, hash, 0, 0);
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

void StringInternTable::Publish(uint32_t slot, uint64_t hash, uint32_t id, uint32_t length)
{
    Slot& entry = mSlots[slot];
    entry.mHash.store(hash, std::memory_order_relaxed);
    entry.mLength.store(length, std::memory_order_relaxed);
    entry.mId.store(id, std::memory_order_release);
    mIndex[slot].store(id | (std::min(length, kLongText) << kIdBits), std::memory_order_release);
    mTakenBits[slot / 64].fetch_or(uint64_t{1} << (slot % 64), std::memory_order_release);
}

void StringInternTable::Free(uint32_t slot)
{
    mTakenBits[slot / 64].fetch_and(~(uint64_t{1} << (slot % 64)), std::memory_order_release);
    mIndex[slot].store(kEmptySlot, std::memory_order_release);
    Slot& entry = mSlots[slot];
    entry.mHash.store(0, std::memory_order_relaxed);
    entry.mLength.store(0, std::memory_order_relaxed);
    entry.mId.store(kEmptySlot, std::memory_order_release);
}

bool StringInternTable::StoredTextEquals(uint32_t id, uint32_t storedLength, const char* text, uint32_t length) const
{
    if (storedLength != length || static_cast<uint64_t>(id) + length >= kInternBufferSize)
        return false;
    return SameBytes(mBuffer + id, text, length);
}

// Flattened, so that the hash's own helpers are compiled into the lookup too.
[[gnu::flatten]] uint64_t StringInternTable::HashOf(const char* text, uint32_t length) const
{
    // The process's table uses the default hash: called directly, it is compiled into the lookup.
    return mHash == &DefaultHash ? XXH3_64bits(text, length) : mHash(text, length);
}

bool StringInternTable::IsHomeSlotFree(uint64_t hash) const
{
    const uint32_t slot = static_cast<uint32_t>(hash) & kSlotMask;
    return (mTakenBits[slot / 64].load(std::memory_order_acquire) & (uint64_t{1} << (slot % 64))) == 0;
}

uint32_t StringInternTable::Lookup(uint64_t hash, const char* text, uint32_t length) const
{
    // A text is stored once, so the first entry of the same length and bytes is the text: the
    // hash need not be compared, and texts sharing a hash need no other path.
    const uint32_t lengthField = std::min(length, kLongText);
    uint32_t slot = static_cast<uint32_t>(hash) & kSlotMask;
    if (IsHomeSlotFree(hash))
        return kEmptySlot;
    // At most one lap: a full table ends the search instead of spinning.
    for (uint32_t step = 0; step < kSlotCount; ++step, slot = (slot + 1) & kSlotMask)
    {
        const uint32_t entry = mIndex[slot].load(std::memory_order_acquire);
        if (entry == kEmptySlot)
            return kEmptySlot;
        if ((entry >> kIdBits) != lengthField)
            continue;
        const uint32_t storedLength =
            lengthField == kLongText ? mSlots[slot].mLength.load(std::memory_order_relaxed) : length;
        if (StoredTextEquals(entry & kIdMask, storedLength, text, length))
            return entry & kIdMask;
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
    return FindMeasured(text, MeasureText(text, length));
}

uint32_t StringInternTable::FindExact(const char* text, uint32_t length) const
{
    if (!text || !IsOpen() || length == 0)
        return 0;
    const uint64_t hash = HashOf(text, length);
    // Most unknown texts end here, without a call.
    const uint32_t id = IsHomeSlotFree(hash) ? kEmptySlot : Lookup(hash, text, length);
    if (id != kEmptySlot)
        return id;
    // Stored texts hold no NUL, so only a miss can be a text that a NUL inside cuts short.
    return HasNul(text, length) ? FindMeasured(text, MeasureText(text, length)) : 0;
}

uint32_t StringInternTable::FindMeasured(const char* text, uint32_t length) const
{
    if (length == 0)
        return 0;
    const uint32_t id = Lookup(HashOf(text, length), text, length);
    return id != kEmptySlot ? id : 0;
}

uint32_t StringInternTable::Intern(const char* text, uint32_t length)
{
    if (!text)
        return 0;
    return InternMeasured(text, MeasureText(text, length));
}

uint32_t StringInternTable::InternExact(const char* text, uint32_t length)
{
    if (!text)
        return 0;
    if (length != 0 && IsOpen())
    {
        const uint32_t known = Lookup(HashOf(text, length), text, length);
        if (known != kEmptySlot)
            return known;
    }
    return InternMeasured(text, length != 0 ? MeasureText(text, length) : 0);
}

uint32_t StringInternTable::InternMeasured(const char* text, uint32_t length)
{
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
            Publish(probe.mSlot, hash, id, length);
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
            const uint32_t slot = (static_cast<uint32_t>(hash) + step) & kSlotMask;
            if (mSlots[slot].mId.load(std::memory_order_relaxed) == id)
            {
                Free(slot);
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
