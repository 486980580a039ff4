/*
 * Builds and reads a document tree inside one reallocatable block, appending values at used_bytes
 * and keeping texts in the string table behind them. New blocks get their space from
 * ReserveValues, which enlarges the value area when it is full; AddString enlarges the table's
 * part instead. Arrays and objects are chains of blocks: readers walk them with ChainSize and
 * ChainItem, while Push and SetKeyLoc fill free slots and link a continuation when none is left.
 * Growth may move the whole block, so functions pass locations around and form pointers anew from
 * the owner's tree pointer after a step that can allocate.
 */
#include "ThirdParty/ConfigData.h"

#include "ThirdParty/StringTable.h"

#include "Code/Debug/Assert.h"

#include <cstring>

namespace vel
{
namespace
{
// An array or object block: capacity, count, next, then the slots or entries.
constexpr int kCapacity = 0;
constexpr int kCount = 1;
constexpr int kNext = 2;
constexpr int kBlockHeaderWords = 3;
constexpr int kEntryWords = 3;
// A full block of capacity 0 is continued by one of this capacity (twice 0 would never end).
constexpr int32_t kFirstContinuation = 4;

// Negative words are failure codes, and the sign test keeps them from passing for values: -4 & 7
// is 4, which would otherwise read as a String.
ConfigDataType TypeOf(int32_t location)
{
    return location < 0 ? ConfigDataType::Null : static_cast<ConfigDataType>(location & 7);
}

// Dropping the three type bits leaves the byte offset: an array at offset 32 has the word 32 * 8 +
// 5 = 261, and 261 >> 3 is 32 again. Callers check the type first, since a string's offset counts
// from the string area instead.
const int32_t* BlockAt(const ConfigData* tree, int32_t location)
{
    return reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(tree) + (location >> 3));
}

int32_t* BlockAt(ConfigData* tree, int32_t location)
{
    return reinterpret_cast<int32_t*>(reinterpret_cast<char*>(tree) + (location >> 3));
}

// The table starts where the value area ends, so this pointer goes stale when the block moves or
// value_area_bytes changes.
StringTable* TableOf(ConfigData* tree)
{
    return reinterpret_cast<StringTable*>(reinterpret_cast<char*>(tree) + tree->value_area_bytes);
}

const StringTable* TableOf(const ConfigData* tree)
{
    return reinterpret_cast<const StringTable*>(reinterpret_cast<const char*>(tree) + tree->value_area_bytes);
}

// 33 becomes 40, and 32 stays 32.
uint32_t RoundUp8(uint32_t bytes)
{
    return (bytes + 7u) & ~7u;
}

// Adds up the filled slots of the whole chain, so blocks holding 2, 4 and 1 items give 7. The cost
// is one step per block.
int ChainSize(const ConfigData* tree, int32_t location, ConfigDataType type)
{
    if (TypeOf(location) != type)
        return 0;
    int size = 0;
    for (;;)
    {
        const int32_t* block = BlockAt(tree, location);
        size += block[kCount];
        if (block[kNext] == 0)
            return size;
        location = block[kNext];
    }
}

// The i-th slot (arrays, width 1) or entry (objects, width 3) along the chain, null past the end.
const int32_t* ChainItem(const ConfigData* tree, int32_t location, int i, int width)
{
    for (;;)
    {
        const int32_t* block = BlockAt(tree, location);
        // An index past this block's items carries over: item 3 of a chain whose first block holds
        // 2 becomes item 1 of the next block. The last block does not step on, so an index past
        // the end fails the check below and gives null.
        if (block[kNext] != 0 && i >= block[kCount])
        {
            i -= block[kCount];
            location = block[kNext];
            continue;
        }
        return i < block[kCount] ? block + kBlockHeaderWords + i * width : nullptr;
    }
}

// Negative indices are stopped here because ChainItem tests only the upper bound and would read in
// front of the slots.
const int32_t* ObjectEntry(const ConfigData* tree, int32_t location, int i)
{
    VEL_ASSERT(i >= 0);
    if (i < 0 || TypeOf(location) != ConfigDataType::Object)
        return nullptr;
    return ChainItem(tree, location, i, kEntryWords);
}

// The bytes of the string table in use: header, slots and the texts stored so far. The rest of its
// area holds nothing, so moving the table moves only these.
uint32_t TableUsedBytes(const ConfigData* tree)
{
    const StringTable* table = TableOf(tree);
    return static_cast<uint32_t>(StringTable::Strings(table) - reinterpret_cast<const char*>(table)) +
           static_cast<uint32_t>(table->string_bytes);
}

// Resizes the block to a value area of `valueArea` and a string table area of `tableBytes` (neither
// smaller than now), moving the table up behind the value area.
bool ResizeBlock(ConfigData** treePtr, uint64_t valueArea, uint64_t tableBytes)
{
    ConfigData* tree = *treePtr;
    // Measured before the reallocation, since the old block may be gone afterwards.
    uint32_t tableUsed = TableUsedBytes(tree);
    uint64_t grown = valueArea + tableBytes;
    void* block = tree->realloc_fn(tree->realloc_user, tree, tree->block_bytes, grown, __FILE__, __LINE__);
    if (!block)
        return false;
    tree = static_cast<ConfigData*>(block);
    char* bytesAt = static_cast<char*>(block);
    // The header still holds the old value_area_bytes here, so the new sizes must be written after
    // this move. The two ranges can overlap, for instance when 10000 used bytes move up by 8192,
    // hence memmove.
    memmove(bytesAt + valueArea, bytesAt + tree->value_area_bytes, tableUsed);
    tree->block_bytes = static_cast<uint32_t>(grown);
    tree->value_area_bytes = static_cast<uint32_t>(valueArea);
    *treePtr = tree;
    return true;
}

// Makes room for `bytes` more bytes at the end of the value area and returns their offset (or a
// failure code). The block grows by one value area at a time until they fit (the string table moves
// up, unchanged); the doublings are made in one reallocation.
int64_t ReserveValues(ConfigData** treePtr, uint64_t bytes)
{
    ConfigData* tree = *treePtr;
    // Summed in 64 bits, so a huge request cannot wrap round and pass the limit test.
    uint64_t needed = uint64_t(tree->used_bytes) + bytes;
    if (needed > ConfigData::kMaxOffset)
        return ConfigData::kFailTooLarge;
    if (tree->value_area_bytes < needed)
    {
        uint64_t valueArea = tree->value_area_bytes;
        // Doubling ends because the area is never zero: Create makes it at least 32 bytes. With
        // 8192 bytes, 8184 of them used and 12 wanted, needed is 8196 and the area becomes 16384.
        while (valueArea < needed)
            valueArea *= 2;
        uint32_t tableBytes = tree->block_bytes - tree->value_area_bytes;
        if (valueArea + tableBytes > UINT32_MAX)
            return ConfigData::kFailTooLarge;
        if (!ResizeBlock(treePtr, valueArea, tableBytes))
            return ConfigData::kFailNoMemory;
        tree = *treePtr;
    }
    uint32_t offset = tree->used_bytes;
    // Advanced only after the checks and the growth have succeeded, so a failed call takes no
    // space.
    tree->used_bytes = static_cast<uint32_t>(needed);
    return offset;
}

// The type fills the low bits that the shift leaves clear: a number at offset 44 becomes 44 * 8 +
// 3 = 355. Offsets below 2^28 keep the word non-negative.
int32_t LocationOf(int64_t offset, ConfigDataType type)
{
    return static_cast<int32_t>(offset << 3) | static_cast<int32_t>(type);
}

// A block header, `count` filled slots of `width` words, and zeroed slots up to `capacity`.
int32_t AppendBlock(ConfigData** tree, ConfigDataType type, const int32_t* slots, int count, int capacity, int width)
{
    uint64_t filled = uint64_t(count) * width * sizeof(int32_t);
    uint64_t zeros = uint64_t(capacity - count) * width * sizeof(int32_t);
    int64_t offset = ReserveValues(tree, kBlockHeaderWords * sizeof(int32_t) + filled + zeros);
    if (offset < 0)
        return static_cast<int32_t>(offset);
    // The address is formed from *tree after the reservation, which may have moved the block.
    int32_t* block = reinterpret_cast<int32_t*>(reinterpret_cast<char*>(*tree) + offset);
    block[kCapacity] = capacity;
    block[kCount] = count;
    block[kNext] = 0;
    // Empty blocks come with a null slots pointer, which memcpy must not be given even for zero
    // bytes.
    if (filled > 0)
        memcpy(block + kBlockHeaderWords, slots, filled);
    // ReserveValues does not clear the space it hands out, so the spare slots are zeroed here and
    // hold the Null word.
    memset(reinterpret_cast<char*>(block + kBlockHeaderWords) + filled, 0, zeros);
    return LocationOf(offset, type);
}

// Checks the sizes before AppendBlock converts them to unsigned, where a negative difference would
// turn into a huge length.
int32_t AddBlock(ConfigData** tree, ConfigDataType type, const int32_t* slots, int count, int capacity, int width)
{
    VEL_ASSERT(capacity >= 0 && count >= 0 && count <= capacity);
    if (capacity < 0 || count < 0 || count > capacity)
        return ConfigData::kFailTooLarge;
    return AppendBlock(tree, type, slots, count, capacity, width);
}

// Gives 4 after 0, then 8, 16 and so on, so the number of blocks in a chain grows far more slowly
// than its items.
int32_t ContinuationCapacity(int32_t capacity)
{
    return capacity > 0 ? capacity * 2 : kFirstContinuation;
}
}  // namespace

int32_t ConfigData::Root(const ConfigData* tree)
{
    return tree->root;
}

ConfigDataType ConfigData::Type(const ConfigData* tree, int32_t location)
{
    return TypeOf(location);
}

double ConfigData::ToNumber(const ConfigData* tree, int32_t location)
{
    if (TypeOf(location) != ConfigDataType::Number)
        return 0.0;
    double value;
    // Copied bytewise because a double may sit at an offset that is only a multiple of 4: after an
    // empty array of capacity 0 at offset 32, whose header takes 12 bytes, the next number starts
    // at 44.
    memcpy(&value, reinterpret_cast<const char*>(tree) + (location >> 3), sizeof(value));
    return value;
}

const char* ConfigData::ToString(const ConfigData* tree, int32_t location)
{
    if (TypeOf(location) != ConfigDataType::String)
        return "";
    return StringTable::ToString(TableOf(tree), location >> 3);
}

int ConfigData::ArraySize(const ConfigData* tree, int32_t location)
{
    return ChainSize(tree, location, ConfigDataType::Array);
}

// Null answers both an index past the end and a slot that holds null; ArraySize tells the two
// apart.
int32_t ConfigData::ArrayItem(const ConfigData* tree, int32_t location, int i)
{
    VEL_ASSERT(i >= 0);
    if (i < 0 || TypeOf(location) != ConfigDataType::Array)
        return Null();
    const int32_t* slot = ChainItem(tree, location, i, 1);
    return slot ? *slot : Null();
}

int ConfigData::ObjectSize(const ConfigData* tree, int32_t location)
{
    return ChainSize(tree, location, ConfigDataType::Object);
}

int32_t ConfigData::ObjectKeyLoc(const ConfigData* tree, int32_t location, int i)
{
    const int32_t* entry = ObjectEntry(tree, location, i);
    return entry ? entry[0] : Null();
}

// A missing entry gives a null pointer where ToString gives an empty text, so an empty key can be
// told from no entry.
const char* ConfigData::ObjectKey(const ConfigData* tree, int32_t location, int i)
{
    const int32_t* entry = ObjectEntry(tree, location, i);
    if (!entry || TypeOf(entry[0]) != ConfigDataType::String)
        return nullptr;
    return StringTable::ToString(TableOf(tree), entry[0] >> 3);
}

int32_t ConfigData::ObjectValue(const ConfigData* tree, int32_t location, int i)
{
    const int32_t* entry = ObjectEntry(tree, location, i);
    return entry ? entry[1] : Null();
}

// 0 also comes back for entries added through SetKey, which has no line to pass.
int32_t ConfigData::ObjectLine(const ConfigData* tree, int32_t location, int i)
{
    const int32_t* entry = ObjectEntry(tree, location, i);
    return entry ? entry[2] : 0;
}

// Looks the text up in the string table once, then compares only location words along the chain.
// This relies on the table giving equal texts one offset; a text it does not hold cannot be a key
// here. A null key is sought as the empty text.
int32_t ConfigData::ObjectLookup(const ConfigData* tree, int32_t location, const char* key)
{
    if (TypeOf(location) != ConfigDataType::Object)
        return Null();
    int32_t offset = StringTable::Find(TableOf(tree), key ? key : "");
    if (offset < 0)
        return Null();
    // Composed the way AddString does it, so a key text at table offset 20 is sought as 20 * 8 + 4
    // = 164.
    int32_t keyLocation = offset * 8 + static_cast<int32_t>(ConfigDataType::String);
    for (;;)
    {
        const int32_t* block = BlockAt(tree, location);
        const int32_t* entry = block + kBlockHeaderWords;
        for (int32_t e = 0; e < block[kCount]; ++e, entry += kEntryWords)
        {
            if (entry[0] == keyLocation)
                return entry[1];
        }
        if (block[kNext] == 0)
            return Null();
        location = block[kNext];
    }
}

ConfigDataAllocator ConfigData::Allocator(const ConfigData* tree)
{
    return {tree->realloc_fn, tree->realloc_user};
}

ConfigData* ConfigData::Create(ConfigDataReallocFn fn, void* user, uint32_t valueBytes, uint32_t stringBytes)
{
    valueBytes = valueBytes ? valueBytes : kDefaultBytes;
    stringBytes = stringBytes ? stringBytes : kDefaultBytes;
    // Tested before rounding, so RoundUp8 cannot wrap valueBytes round to a small size.
    if (valueBytes > kMaxOffset || stringBytes > uint32_t(StringTable::kMaxBytes))
        return nullptr;
    valueBytes = RoundUp8(valueBytes < kHeaderBytes ? kHeaderBytes : valueBytes);
    stringBytes = RoundUp8(stringBytes < uint32_t(StringTable::MIN_SIZE) ? StringTable::MIN_SIZE : stringBytes);

    void* block = fn(user, nullptr, 0, size_t(valueBytes) + stringBytes, __FILE__, __LINE__);
    if (!block)
        return nullptr;
    ConfigData* tree = static_cast<ConfigData*>(block);
    tree->block_bytes = valueBytes + stringBytes;
    tree->value_area_bytes = valueBytes;
    // The header counts as used, so 8192 value bytes leave 8160 for values. No value can then lie
    // at offset 0, which lets a next word of 0 mean no continuation.
    tree->used_bytes = kHeaderBytes;
    tree->root = Null();
    tree->realloc_fn = fn;
    tree->realloc_user = user;
    StringTable::Init(TableOf(tree), static_cast<int32_t>(stringBytes), kDefaultAverageLength);
    return tree;
}

// The two sizes count differently: valueBytes comes on top of what is used, while stringBytes is
// the size of the whole table. With two areas of 8192 bytes and 1000 value bytes used, asking for
// 10000 and 8000 grows the value area to 16384 and leaves the table's size alone.
bool ConfigData::Reserve(ConfigData** treePtr, uint32_t valueBytes, uint32_t stringBytes)
{
    ConfigData* tree = *treePtr;
    uint64_t needed = uint64_t(tree->used_bytes) + valueBytes;
    if (needed > kMaxOffset)
        return false;
    uint64_t valueArea = tree->value_area_bytes;
    while (valueArea < needed)
        valueArea *= 2;
    uint64_t tableBytes = uint64_t(tree->block_bytes) - tree->value_area_bytes;
    uint64_t table = tableBytes;
    while (table < stringBytes)
        table *= 2;
    if (table > uint64_t(StringTable::kMaxBytes) || valueArea + table > UINT32_MAX)
        return false;
    if (valueArea == tree->value_area_bytes && table == tableBytes)
        return true;
    if (!ResizeBlock(treePtr, valueArea, table))
        return false;
    // The table learns of its larger area through Grow, which is skipped when only the value area
    // changed.
    return table == tableBytes || StringTable::Grow(TableOf(*treePtr), static_cast<int32_t>(table));
}

void ConfigData::Free(ConfigData* tree)
{
    // The callback and its user pointer live in the block being freed, so they are read before the
    // call.
    if (tree)
        tree->realloc_fn(tree->realloc_user, tree, tree->block_bytes, 0, __FILE__, __LINE__);
}

void ConfigData::SetRoot(ConfigData* tree, int32_t location)
{
    tree->root = location;
}

int32_t ConfigData::AddNumberGrowing(ConfigData** tree, double value)
{
    int64_t offset = ReserveValues(tree, sizeof(value));
    if (offset < 0)
        return static_cast<int32_t>(offset);
    memcpy(reinterpret_cast<char*>(*tree) + offset, &value, sizeof(value));
    return LocationOf(offset, ConfigDataType::Number);
}

int32_t ConfigData::AddString(ConfigData** tree, const char* text)
{
    if (!text)
        text = "";
    return AddString(tree, text, static_cast<uint32_t>(strlen(text)));
}

int32_t ConfigData::AddString(ConfigData** tree, const char* text, uint32_t length)
{
    return AddString(tree, text, length, StringTable::Hash(text, length));
}

// Tries to store the text and, when the table has no room, doubles its area and tries again; a
// long text can need several rounds. The text is read anew each round, so it must not lie in this
// block, which the reallocation may move.
int32_t ConfigData::AddString(ConfigData** treePtr, const char* text, uint32_t length, uint32_t hash)
{
    for (;;)
    {
        ConfigData* tree = *treePtr;
        int32_t offset = StringTable::ToSymbol(TableOf(tree), text, length, hash);
        if (offset >= 0)
            return offset * 8 + static_cast<int32_t>(ConfigDataType::String);

        // The string table's share of the block doubles.
        uint64_t tableBytes = uint64_t(tree->block_bytes) - tree->value_area_bytes;
        if (tableBytes * 2 > uint64_t(StringTable::kMaxBytes))
            return kFailTooLarge;
        // The value area keeps its size, so the table keeps its offset and needs no move as in
        // ResizeBlock.
        uint64_t grown = uint64_t(tree->value_area_bytes) + tableBytes * 2;
        void* block = tree->realloc_fn(tree->realloc_user, tree, tree->block_bytes, grown, __FILE__, __LINE__);
        if (!block)
            return kFailNoMemory;
        tree = static_cast<ConfigData*>(block);
        tree->block_bytes = static_cast<uint32_t>(grown);
        *treePtr = tree;
        if (!StringTable::Grow(TableOf(tree), static_cast<int32_t>(tableBytes * 2)))
            return kFailTooLarge;
    }
}

int32_t ConfigData::AddArray(ConfigData** tree, int capacity)
{
    return AddBlock(tree, ConfigDataType::Array, nullptr, 0, capacity, 1);
}

int32_t ConfigData::AddObject(ConfigData** tree, int capacity)
{
    return AddBlock(tree, ConfigDataType::Object, nullptr, 0, capacity, kEntryWords);
}

int32_t ConfigData::AddArrayOf(ConfigData** tree, const int32_t* items, int count)
{
    return AddBlock(tree, ConfigDataType::Array, items, count, count, 1);
}

int32_t ConfigData::AddObjectOf(ConfigData** tree, const int32_t* entries, int count, int capacity)
{
    return AddBlock(tree, ConfigDataType::Object, entries, count, capacity, kEntryWords);
}

// Walks to the first block with room and stores the item there. With capacity 2, the third item
// finds the block full, links a continuation of 4 and goes round the loop once more to be stored
// in it. The array is still named by its first block, so the caller's location stays right.
int32_t ConfigData::Push(ConfigData** tree, int32_t array, int32_t item)
{
    if (TypeOf(array) != ConfigDataType::Array)
        return kFailWrongType;
    int32_t location = array;
    for (;;)
    {
        int32_t* block = BlockAt(*tree, location);
        if (block[kCount] < block[kCapacity])
        {
            block[kBlockHeaderWords + block[kCount]] = item;
            ++block[kCount];
            return 0;
        }
        if (block[kNext] != 0)
        {
            location = block[kNext];
            continue;
        }
        // Creating the continuation may move the block: find the full one again afterwards.
        int32_t next = AddArray(tree, ContinuationCapacity(block[kCapacity]));
        // Nothing has been linked yet, so the chain is unchanged on failure.
        if (next < 0)
            return next;
        BlockAt(*tree, location)[kNext] = next;
        location = next;
    }
}

// Searches the whole chain before adding, so a key is not entered twice; a block with room noted
// on the way takes the new entry. Keys are compared as location words, so the key must be a string
// location of this same tree.
int32_t ConfigData::SetKeyLoc(ConfigData** tree, int32_t object, int32_t key, int32_t value, int32_t line)
{
    if (TypeOf(object) != ConfigDataType::Object)
        return kFailWrongType;
    int32_t location = object;
    // -1 can stand for none because block locations are never negative.
    int32_t firstFree = -1;
    for (;;)
    {
        int32_t* block = BlockAt(*tree, location);
        int32_t* entry = block + kBlockHeaderWords;
        for (int32_t e = 0; e < block[kCount]; ++e, entry += kEntryWords)
        {
            if (entry[0] == key)
            {
                entry[1] = value;
                // This result is -1, negative although the call succeeded; failures are the codes
                // from -2 down.
                return kKeyReplaced;
            }
        }
        if (firstFree < 0 && block[kCount] < block[kCapacity])
            firstFree = location;
        if (block[kNext] == 0)
            break;
        location = block[kNext];
    }
    if (firstFree < 0)
    {
        // AddObject may move the block, so the pointers from the search are not used after it and
        // the location is resolved again below.
        int32_t next = AddObject(tree, ContinuationCapacity(BlockAt(*tree, location)[kCapacity]));
        if (next < 0)
            return next;
        BlockAt(*tree, location)[kNext] = next;
        firstFree = next;
    }
    int32_t* block = BlockAt(*tree, firstFree);
    int32_t* entry = block + kBlockHeaderWords + block[kCount] * kEntryWords;
    entry[0] = key;
    entry[1] = value;
    entry[2] = line;
    ++block[kCount];
    return kKeyAdded;
}

int32_t ConfigData::SetKey(ConfigData** tree, int32_t object, const char* key, int32_t value)
{
    if (TypeOf(object) != ConfigDataType::Object)
        return kFailWrongType;
    int32_t keyLocation = AddString(tree, key);
    if (keyLocation < 0)
        return keyLocation;
    return SetKeyLoc(tree, object, keyLocation, value, 0);
}

}  // namespace vel
