#include "ThirdParty/StringTable.h"

#include "Code/Debug/Assert.h"

#include <cstring>

namespace vel
{
namespace
{
constexpr uint32_t kMaxShortOffset = 0xFFFF;
constexpr int32_t kDefaultAverageLength = 15;

int32_t SlotWidth(int32_t shortSlots)
{
    return shortSlots ? 2 : 4;
}

// The slot count that a table of `bytes` gets for texts of `averageLength`, in 32-bit floats.
int32_t SlotsFor(int32_t bytes, int32_t averageLength)
{
    float s = static_cast<float>(bytes - StringTable::kHeaderBytes) /
              static_cast<float>((averageLength + 1) + 4) * 2.0f;
    return s > 1.0f ? static_cast<int32_t>(s) : 1;
}

// 16-bit slots while the bytes left after 32-bit slots would stay within 64 KiB.
bool ShortSlotsRule(int32_t bytes, int32_t slotCount)
{
    return int64_t(bytes) - StringTable::kHeaderBytes - int64_t(slotCount) * 4 <= 0x10000;
}

// True when doubling the table from `bytes` reaches a size at which the rule picks 32-bit slots.
bool ShortSlotsRuleEnds(int32_t bytes, int32_t slotCount, int32_t averageLength)
{
    for (int64_t b = int64_t(bytes) * 2; b <= StringTable::kMaxBytes; b *= 2)
    {
        int32_t s = SlotsFor(static_cast<int32_t>(b), averageLength);
        if (!ShortSlotsRule(static_cast<int32_t>(b), s > slotCount ? s : slotCount))
            return true;
    }
    return false;
}

// The slot formula assumes texts of a few bytes or more; for shorter ones with 32-bit slots it would
// leave no room beside the texts already stored. Then the slots take half the table instead (never
// fewer than `minSlots`).
int32_t RoomySlots(int32_t bytes, int32_t slotCount, int32_t width, int32_t stringBytes, int32_t minSlots)
{
    if (int64_t(StringTable::kHeaderBytes) + int64_t(slotCount) * width + stringBytes < bytes)
        return slotCount;
    int32_t half = (bytes - StringTable::kHeaderBytes) / 2 / width;
    return half > minSlots ? half : minSlots;
}

uint32_t SlotAt(const StringTable* table, int32_t index)
{
    const char* slots = reinterpret_cast<const char*>(table) + StringTable::kHeaderBytes;
    if (table->short_slots)
        return reinterpret_cast<const uint16_t*>(slots)[index];
    return reinterpret_cast<const uint32_t*>(slots)[index];
}

void SetSlot(StringTable* table, int32_t index, uint32_t offset)
{
    char* slots = reinterpret_cast<char*>(table) + StringTable::kHeaderBytes;
    if (table->short_slots)
        reinterpret_cast<uint16_t*>(slots)[index] = static_cast<uint16_t>(offset);
    else
        reinterpret_cast<uint32_t*>(slots)[index] = offset;
}

// hash % slotCount without a division: the reciprocal is kept per thread, as the slot count of the
// table being filled changes rarely (exact for every 32-bit hash and count).
int32_t HomeSlot(uint32_t hash, int32_t slotCount)
{
    thread_local uint32_t tDivisor = 0;
    thread_local uint64_t tReciprocal = 0;
    uint32_t divisor = static_cast<uint32_t>(slotCount);
    if (divisor != tDivisor)
    {
        tDivisor = divisor;
        tReciprocal = UINT64_MAX / divisor + 1;
    }
    uint64_t fraction = tReciprocal * hash;
    return static_cast<int32_t>((static_cast<unsigned __int128>(fraction) * divisor) >> 64);
}

bool SameTextBytes(const char* a, const char* b, uint32_t length)
{
    for (; length >= 8; length -= 8, a += 8, b += 8)
    {
        uint64_t x;
        uint64_t y;
        memcpy(&x, a, 8);
        memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; length > 0; --length)
    {
        if (*a++ != *b++)
            return false;
    }
    return true;
}

int32_t NextSlot(int32_t index, int32_t slotCount)
{
    return index + 1 == slotCount ? 0 : index + 1;
}

// Probes for the text; the result is its offset, or -(empty slot index) - 1 when absent.
int64_t Probe(const StringTable* table, const char* text, uint32_t length, uint32_t hash)
{
    const char* strings = StringTable::Strings(table);
    uint32_t used = static_cast<uint32_t>(table->string_bytes);
    int32_t index = HomeSlot(hash, table->slot_count);
    for (;;)
    {
        uint32_t offset = SlotAt(table, index);
        if (offset == 0)
            return -int64_t(index) - 1;
        // The stored text's NUL lies inside the used area, so this never reads past it.
        if (offset + length < used && strings[offset + length] == 0 && SameTextBytes(strings + offset, text, length))
            return offset;
        index = NextSlot(index, table->slot_count);
    }
}

// Start of the last text stored (0 when the table holds only the empty text).
uint32_t LastOffset(const StringTable* table)
{
    const char* strings = StringTable::Strings(table);
    int32_t end = table->string_bytes - 1;
    int32_t start = end;
    while (start > 0 && strings[start - 1] != 0)
        --start;
    return static_cast<uint32_t>(start);
}
}  // namespace

uint32_t StringTable::Hash(const char* text, uint32_t* length)
{
    uint32_t h = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* start = p;
    for (; *p; ++p)
        h ^= (h << 5) + (h >> 2) + *p;
    if (length)
        *length = static_cast<uint32_t>(p - start);
    return h;
}

uint32_t StringTable::Hash(const char* text, uint32_t length)
{
    uint32_t h = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (uint32_t i = 0; i < length; ++i)
        h ^= (h << 5) + (h >> 2) + p[i];
    return h;
}

void StringTable::Init(StringTable* table, int32_t bytes, int32_t averageLength)
{
    VEL_ASSERT(bytes >= MIN_SIZE);
    if (bytes < MIN_SIZE)
        return;
    table->allocated_bytes = bytes;
    table->string_count = 0;
    int32_t slots = SlotsFor(bytes, averageLength);
    table->short_slots = ShortSlotsRule(bytes, slots) ? 1 : 0;
    table->slot_count = RoomySlots(bytes, slots, SlotWidth(table->short_slots), 1, 1);
    memset(reinterpret_cast<char*>(table) + kHeaderBytes, 0, size_t(table->slot_count) * SlotWidth(table->short_slots));
    Strings(table)[0] = 0;
    table->string_bytes = 1;
}

int32_t StringTable::ToSymbol(StringTable* table, const char* text)
{
    uint32_t length = 0;
    uint32_t hash = Hash(text, &length);
    return ToSymbol(table, text, length, hash);
}

int32_t StringTable::ToSymbol(StringTable* table, const char* text, uint32_t length, uint32_t hash)
{
    if (length == 0)
        return 0;
    int64_t found = Probe(table, text, length, hash);
    if (found > 0)
        return static_cast<int32_t>(found);
    int32_t slot = static_cast<int32_t>(-found - 1);

    // The table never becomes more than half full, so probing always meets an empty slot.
    if (table->string_count + 1 >= table->slot_count)
        return -1;
    if (static_cast<double>(table->slot_count) / (table->string_count + 1) < 2.0)
        return -1;
    if (int64_t(table->string_bytes) + length + 1 > FreeBytes(table))
        return -1;
    uint32_t offset = static_cast<uint32_t>(table->string_bytes);
    if (table->short_slots && offset > kMaxShortOffset)
        return -1;

    SetSlot(table, slot, offset);
    ++table->string_count;
    char* strings = Strings(table);
    memcpy(strings + offset, text, length);
    strings[offset + length] = 0;
    table->string_bytes += static_cast<int32_t>(length + 1);
    return static_cast<int32_t>(offset);
}

int32_t StringTable::Find(const StringTable* table, const char* text)
{
    uint32_t length = 0;
    uint32_t hash = Hash(text, &length);
    if (length == 0)
        return 0;
    int64_t found = Probe(table, text, length, hash);
    return found > 0 ? static_cast<int32_t>(found) : -1;
}

const char* StringTable::ToString(const StringTable* table, int32_t offset)
{
    return Strings(table) + offset;
}

bool StringTable::Grow(StringTable* st, int32_t bytes)
{
    VEL_ASSERT(bytes >= st->allocated_bytes);
    if (bytes < st->allocated_bytes || bytes > kMaxBytes)
        return false;

    int32_t average = st->string_count > 0 ? st->string_bytes / st->string_count : kDefaultAverageLength;
    int32_t s = SlotsFor(bytes, average);
    int32_t slots = s > st->slot_count ? s : st->slot_count;
    bool shortSlots = ShortSlotsRule(bytes, slots);
    // 16-bit slots cannot hold an offset that is already beyond them.
    if (shortSlots && LastOffset(st) > kMaxShortOffset)
        shortSlots = false;
    // When no new offset fits in 16 bits and the rule would keep 16-bit slots at every size
    // (very short texts), growing further could never make room: take 32-bit slots now.
    if (shortSlots && uint32_t(st->string_bytes) > kMaxShortOffset && !ShortSlotsRuleEnds(bytes, slots, average))
        shortSlots = false;
    int32_t width = SlotWidth(shortSlots);
    slots = RoomySlots(bytes, slots, width, st->string_bytes, st->slot_count);
    if (int64_t(kHeaderBytes) + int64_t(slots) * width + st->string_bytes > bytes)
        return false;

    const char* oldStrings = Strings(st);
    st->allocated_bytes = bytes;
    st->slot_count = slots;
    st->short_slots = shortSlots ? 1 : 0;
    memmove(Strings(st), oldStrings, size_t(st->string_bytes));
    Rehash(st);
    return true;
}

int32_t StringTable::Pack(StringTable* table)
{
    int32_t slots = static_cast<int32_t>(table->string_count * 2.0);
    if (slots < 1)
        slots = 1;
    if (slots < table->string_count + 1)
        slots = table->string_count + 1;
    int32_t shortSlots = table->string_bytes <= 0x10000 ? 1 : 0;
    int64_t packed = int64_t(kHeaderBytes) + int64_t(slots) * SlotWidth(shortSlots) + table->string_bytes;
    if (packed > table->allocated_bytes)
        return table->allocated_bytes;

    const char* oldStrings = Strings(table);
    table->slot_count = slots;
    table->short_slots = shortSlots;
    memmove(Strings(table), oldStrings, size_t(table->string_bytes));
    Rehash(table);
    table->allocated_bytes = static_cast<int32_t>(packed);
    return table->allocated_bytes;
}

int32_t StringTable::FreeBytes(const StringTable* table)
{
    return table->allocated_bytes - kHeaderBytes - table->slot_count * SlotWidth(table->short_slots);
}

void StringTable::Rehash(StringTable* table)
{
    memset(reinterpret_cast<char*>(table) + kHeaderBytes, 0, size_t(table->slot_count) * SlotWidth(table->short_slots));
    const char* strings = Strings(table);
    int32_t offset = 1;
    while (offset < table->string_bytes)
    {
        uint32_t length = 0;
        uint32_t hash = Hash(strings + offset, &length);
        int32_t index = HomeSlot(hash, table->slot_count);
        while (SlotAt(table, index) != 0)
            index = NextSlot(index, table->slot_count);
        SetSlot(table, index, static_cast<uint32_t>(offset));
        offset += static_cast<int32_t>(length + 1);
    }
}

}  // namespace vel
