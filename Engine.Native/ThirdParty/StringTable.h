#pragma once
// Interned strings inside a caller-owned range of memory (the config-data tree keeps one at the end
// of its block). Equal texts are stored once, so a text's identity is its byte offset in the string
// area and two offsets are equal exactly when their texts are. The table never allocates: when a
// new text does not fit, ToSymbol answers -1 and the owner hands the table more bytes with Grow.
//
// Layout, little-endian i32 header at a 4-byte aligned address:
//   0 allocated_bytes  4 string_count  8 short_slots  12 slot_count  16 string_bytes
//   20 slot_count hash slots of 16 bits (short_slots 1) or 32 bits, each a string offset, 0 = empty
//   then the string area: NUL-terminated texts back to back, offset 0 holding the empty text.
// The table is never more than half full and probes linearly from h % slot_count.
#include <cstdint>

namespace vel
{

struct StringTable
{
    int32_t allocated_bytes;
    int32_t string_count;
    int32_t short_slots;
    int32_t slot_count;
    int32_t string_bytes;

    static constexpr int32_t MIN_SIZE = 24;
    static constexpr int32_t kHeaderBytes = 20;
    // A table never owns more, so every string offset stays below 2^28.
    static constexpr int32_t kMaxBytes = 1 << 28;

    // h = h XOR ((h << 5) + (h >> 2) + byte) over the unsigned bytes, from 0.
    static uint32_t Hash(const char* text, uint32_t* length);
    static uint32_t Hash(const char* text, uint32_t length);

    // `bytes` >= MIN_SIZE (asserted; a smaller range is left untouched).
    static void Init(StringTable* table, int32_t bytes, int32_t averageLength);
    // Offset of the text, inserting it when new; -1 when it does not fit (grow, then ask again).
    static int32_t ToSymbol(StringTable* table, const char* text);
    // The same for `length` bytes that need no terminating NUL and hold none.
    static int32_t ToSymbol(StringTable* table, const char* text, uint32_t length, uint32_t hash);
    // Offset of an interned text, -1 when absent; the empty text is 0.
    static int32_t Find(const StringTable* table, const char* text);
    static const char* ToString(const StringTable* table, int32_t offset);
    // The table now owns `bytes` (>= allocated_bytes, asserted); false leaves it unchanged.
    static bool Grow(StringTable* table, int32_t bytes);
    // Shrinks the table to what it holds and returns its new size.
    static int32_t Pack(StringTable* table);
    // Bytes taken by the hash slots.
    static int64_t SlotBytes(const StringTable* table)
    {
        return int64_t(table->slot_count) * (table->short_slots ? 2 : 4);
    }
    static char* Strings(StringTable* table)
    {
        return reinterpret_cast<char*>(table) + kHeaderBytes + SlotBytes(table);
    }
    static const char* Strings(const StringTable* table)
    {
        return reinterpret_cast<const char*>(table) + kHeaderBytes + SlotBytes(table);
    }
    // The size of the string area.
    static int32_t FreeBytes(const StringTable* table);
    static void Rehash(StringTable* table);
};

}  // namespace vel
