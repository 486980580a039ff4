#pragma once
// The config-data tree: one parsed JSON/SJSON document in a single growable block.
//
// Every value is named by a 32-bit location word: bits 0-2 the ConfigDataType, bits 3-31 a byte
// offset (from the block start for numbers, arrays and objects; into the string area for strings;
// 0 for null, false and true, so the words 0, 1 and 2 are those constants and 0 also means
// "absent"). Offsets stay below 2^28: a value or text that would lie beyond fails to be added.
//
// Block layout (little-endian): the 32-byte header below, then the value area (values appended in
// creation order, never moved), then a StringTable at `value_area_bytes` up to `block_bytes`.
//   NUMBER  8 bytes, an IEEE double (at a 4-byte aligned offset)
//   ARRAY   i32 capacity, count, next (continuation location, 0 = none), then capacity item slots
//   OBJECT  the same three i32, then capacity entries of i32 key location, value location, line
// A full block chains a continuation of twice its capacity; sizes and indices run along the chain.
//
// Building calls take the address of the owner's tree pointer: they may reallocate the block through
// the callback and store the new pointer there, so any raw pointer into the tree (a text from
// ToString included) is invalid after a building call; locations stay valid. A building call that
// cannot allocate, or whose result would lie beyond the addressable range, leaves the tree as it was
// and returns a negative failure code. Reading calls never change the tree, and a location of the
// wrong type reads as empty (0, NULL, "", null key).
// A tree has no lock: one thread builds or reads it at a time.
#include <cstddef>
#include <cstdint>

namespace vel
{

enum class ConfigDataType : int32_t
{
    Null = 0,
    False = 1,
    True = 2,
    Number = 3,
    String = 4,
    Array = 5,
    Object = 6,
};

// realloc semantics on (block, oldSize) → a block of newSize, or null when that fails (the old block
// then stays valid); newSize 0 frees the block and returns null. `file` and `line` name the
// tree's own call site, for allocation tracking.
using ConfigDataReallocFn = void* (*)(void* user, void* block, size_t oldSize, size_t newSize, const char* file,
                                      int line);

struct ConfigDataAllocator
{
    ConfigDataReallocFn fn;
    void* user;
};

struct StringTable;

struct ConfigData
{
    uint32_t block_bytes;
    uint32_t value_area_bytes;
    uint32_t used_bytes;
    int32_t root;
    ConfigDataReallocFn realloc_fn;
    void* realloc_user;

    static constexpr uint32_t kHeaderBytes = 32;
    static constexpr uint32_t kDefaultBytes = 8192;
    // Every value and text lies below this offset, so offset << 3 fits a location word.
    static constexpr uint32_t kMaxOffset = 1u << 28;
    static constexpr int32_t kDefaultAverageLength = 15;

    // Failure results of the building calls (never valid locations).
    static constexpr int32_t kFailNoMemory = -2;
    static constexpr int32_t kFailTooLarge = -3;
    static constexpr int32_t kFailWrongType = -4;
    // SetKeyLoc / SetKey results besides the failures.
    static constexpr int32_t kKeyAdded = 0;
    static constexpr int32_t kKeyReplaced = -1;

    // Reading.
    static int32_t Root(const ConfigData* tree);
    static ConfigDataType Type(const ConfigData* tree, int32_t location);
    static double ToNumber(const ConfigData* tree, int32_t location);
    static const char* ToString(const ConfigData* tree, int32_t location);
    static int ArraySize(const ConfigData* tree, int32_t location);
    static int32_t ArrayItem(const ConfigData* tree, int32_t location, int i);
    static int ObjectSize(const ConfigData* tree, int32_t location);
    static int32_t ObjectKeyLoc(const ConfigData* tree, int32_t location, int i);
    static const char* ObjectKey(const ConfigData* tree, int32_t location, int i);
    static int32_t ObjectValue(const ConfigData* tree, int32_t location, int i);
    static int32_t ObjectLine(const ConfigData* tree, int32_t location, int i);
    static int32_t ObjectLookup(const ConfigData* tree, int32_t location, const char* key);
    static ConfigDataAllocator Allocator(const ConfigData* tree);
    static const StringTable* Strings(const ConfigData* tree)
    {
        return reinterpret_cast<const StringTable*>(reinterpret_cast<const char*>(tree) + tree->value_area_bytes);
    }

    // Building. 0 value or string bytes mean kDefaultBytes; sizes are rounded up to multiples of 8
    // (the header and the string table's minimum at least). Null when the block cannot be had.
    static ConfigData* Create(ConfigDataReallocFn fn, void* user, uint32_t valueBytes, uint32_t stringBytes);
    // Grows the block ahead of building, in one reallocation, to the sizes the building calls would
    // reach by doubling: a value area with room for at least `valueBytes` more bytes and a string
    // table of at least `stringBytes` bytes. Locations and contents stay as they are. False when the
    // block cannot be had or would pass the addressable range; the tree is then unchanged.
    static bool Reserve(ConfigData** tree, uint32_t valueBytes, uint32_t stringBytes);
    static void Free(ConfigData* tree);
    static void SetRoot(ConfigData* tree, int32_t location);
    static constexpr int32_t Null() { return 0; }
    static constexpr int32_t False() { return 1; }
    static constexpr int32_t True() { return 2; }
    // Inline while the value area has room, as numbers are the values parsed most often.
    static int32_t AddNumber(ConfigData** tree, double value)
    {
        ConfigData* block = *tree;
        const uint32_t end = block->used_bytes + uint32_t(sizeof(value));
        if (end > block->value_area_bytes || end > kMaxOffset)
            return AddNumberGrowing(tree, value);
        const uint32_t offset = block->used_bytes;
        __builtin_memcpy(reinterpret_cast<char*>(block) + offset, &value, sizeof(value));
        block->used_bytes = end;
        return static_cast<int32_t>(offset << 3) | static_cast<int32_t>(ConfigDataType::Number);
    }
    static int32_t AddString(ConfigData** tree, const char* text);
    // `length` bytes holding no NUL; `hash` when given is StringTable::Hash of them.
    static int32_t AddString(ConfigData** tree, const char* text, uint32_t length);
    static int32_t AddString(ConfigData** tree, const char* text, uint32_t length, uint32_t hash);
    static int32_t AddArray(ConfigData** tree, int capacity);
    static int32_t AddObject(ConfigData** tree, int capacity);
    // A block of exactly these items: what AddArray(count) and a Push of each give, in one step.
    static int32_t AddArrayOf(ConfigData** tree, const int32_t* items, int count);
    // A block of `capacity` entries whose first `count` are these (key, value, line) triples with
    // distinct keys: what AddObject(capacity) and a SetKeyLoc of each give, in one step.
    static int32_t AddObjectOf(ConfigData** tree, const int32_t* entries, int count, int capacity);
    // 0, or a failure code.
    static int32_t Push(ConfigData** tree, int32_t array, int32_t item);
    // kKeyAdded, kKeyReplaced (value replaced, line kept) or a failure code.
    static int32_t SetKeyLoc(ConfigData** tree, int32_t object, int32_t key, int32_t value, int32_t line);
    static int32_t SetKey(ConfigData** tree, int32_t object, const char* key, int32_t value);

private:
    // AddNumber when the value area has to grow first.
    static int32_t AddNumberGrowing(ConfigData** tree, double value);
};

}  // namespace vel
