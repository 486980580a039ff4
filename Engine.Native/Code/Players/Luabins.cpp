/*
 * Packs Lua values into a byte string and rebuilds them from it: a count byte, then each value as
 * a tag byte with its payload, a table's payload being further values in key and value pairs.
 * Saving runs from LuabinsSave into LuabinsSaveValue, which recurses through SaveTable and gathers
 * the bytes in one buffer. Loading runs from LuabinsLoad into LuabinsLoadValue and
 * LuabinsLoadTable, which call each other over one reader that only moves forward. The inner
 * functions report bad data as result codes, which LuabinsSave and LuabinsLoad turn into a message
 * on the Lua stack.
 */
#include "Code/Players/Luabins.h"

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vel
{
namespace
{
// The tags are part of the stored format and shared by both directions: changing one makes data
// already saved unreadable.
constexpr uint8_t kTagNil = '-';
constexpr uint8_t kTagFalse = '0';
constexpr uint8_t kTagTrue = '1';
constexpr uint8_t kTagNumber = 'N';
constexpr uint8_t kTagString = 'S';
constexpr uint8_t kTagTable = 'T';
// The tag byte and two four-byte sizes, array part first.
constexpr size_t kTableHeaderBytes = 9;
constexpr size_t kMinGrowth = 256;

// The bit lengths of 0 to 255 minus one, as the Lua core keeps them (-1 for 0).
constexpr std::array<int8_t, 256> MakeLog2Table()
{
    std::array<int8_t, 256> table{};
    table[0] = -1;
    // Halving drops one bit, so each entry is one more than that of its half: 5 takes the entry of
    // 2, which is 1, and becomes 2.
    for (int i = 1; i < 256; ++i)
        table[static_cast<size_t>(i)] = static_cast<int8_t>(table[static_cast<size_t>(i / 2)] + 1);
    return table;
}
constexpr std::array<int8_t, 256> kLog2 = MakeLog2Table();

// A read that asks for too much uses up the input, so any later read of at least one byte fails as
// well.
bool ReadBytes(LuabinsReader& reader, void* out, size_t count)
{
    if (reader.mLeft < count)
    {
        reader.mData += reader.mLeft;
        reader.mLeft = 0;
        return false;
    }
    memcpy(out, reader.mData, count);
    reader.mData += count;
    reader.mLeft -= count;
    return true;
}

bool ReadU32(LuabinsReader& reader, uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(reader, bytes, sizeof(bytes)))
        return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool ReadNumber(LuabinsReader& reader, double& number)
{
    uint8_t bytes[8];
    if (!ReadBytes(reader, bytes, sizeof(bytes)))
        return false;
    uint64_t bits = 0;
    // The lowest byte is stored first, so assembly starts from the last one; the result does not
    // depend on the machine's byte order.
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | bytes[i];
    memcpy(&number, &bits, sizeof(number));
    return true;
}

// The fewest bytes `pairs` pairs can take: two one-byte pairs of booleans, every further key at
// least a five-byte length-prefixed string or larger.
uint64_t MinimumPairBytes(uint64_t pairs)
{
    // Three pairs need 18 - 8 = 10 bytes: four for the two boolean-keyed pairs, five for an empty
    // string key and one for its value.
    return pairs <= 2 ? 2 * pairs : 6 * pairs - 8;
}

// Expects an absolute index, since the traversal pushes onto the stack. The pair count is known
// only at the end, so the header is first written with zero sizes and then overwritten in place.
int SaveTable(LuabinsSaveBuffer& buffer, lua_State* state, int index, int nesting)
{
    ++nesting;
    if (nesting > kLuabinsMaxNesting)
        return kLuabinsTooDeep;
    const size_t headerPosition = buffer.Length();
    if (buffer.WriteTableHeader(headerPosition, 0, 0) != kLuabinsOk || buffer.Reserve(8) != kLuabinsOk)
        return kLuabinsNoMemory;
    // Room for the key and the value that lua_next leaves on the stack.
    luaL_checkstack(state, 2, "save_table");
    uint64_t pairs = 0;
    int result = kLuabinsOk;
    lua_pushnil(state);
    while (lua_next(state, index) != 0)
    {
        ++pairs;
        const int top = lua_gettop(state);
        result = LuabinsSaveValue(buffer, state, top - 1, nesting);
        if (result == kLuabinsOk)
            result = LuabinsSaveValue(buffer, state, top, nesting);
        // Only the value goes: lua_next needs the key to find the next pair. On failure the key is
        // popped too, which leaves the stack as it was found.
        lua_pop(state, 1);
        if (result != kLuabinsOk)
        {
            lua_pop(state, 1);
            return result;
        }
    }
    // A table with holes can report a length above its pair count, as {nil, nil, 3} may give 3 for
    // one pair; the cap keeps the subtraction below from wrapping. For {10, 20, x = 1} the sizes
    // are 2 and 1.
    const uint64_t arraySize = std::min<uint64_t>(pairs, lua_rawlen(state, index));
    return buffer.WriteTableHeader(headerPosition, static_cast<uint32_t>(arraySize),
                                   static_cast<int32_t>(pairs - arraySize));
}
}  // namespace

// Memory comes from the allocator of the Lua state, so that allocator must also be the one to
// release it.
LuabinsSaveBuffer::LuabinsSaveBuffer(lua_State* state) : mAlloc(nullptr), mAllocUser(nullptr)
{
    mAlloc = lua_getallocf(state, &mAllocUser);
}

int LuabinsSaveBuffer::Reserve(size_t count)
{
    if (mLength + count <= mCapacity)
        return kLuabinsOk;
    // Grows by at least half, with a rising step. From empty, a need of 1000 bytes tries 256, then
    // 640, then settles on 1344.
    size_t step = std::max(mCapacity / 2, kMinGrowth);
    size_t capacity = mCapacity + step;
    while (capacity < mLength + count)
    {
        step += capacity / 2;
        capacity += step;
    }
    void* block = mAlloc(mAllocUser, mBlock, mCapacity, capacity);
    if (block == nullptr)
    {
        // A failed reallocation leaves the old block allocated, so it is released here and the
        // buffer becomes empty; the data gathered so far is lost.
        Free();
        return kLuabinsNoMemory;
    }
    mBlock = static_cast<uint8_t*>(block);
    mCapacity = capacity;
    return kLuabinsOk;
}

int LuabinsSaveBuffer::AppendByte(uint8_t byte)
{
    if (Reserve(1) != kLuabinsOk)
        return kLuabinsNoMemory;
    mBlock[mLength++] = byte;
    return kLuabinsOk;
}

int LuabinsSaveBuffer::AppendBytes(const void* bytes, size_t count)
{
    if (Reserve(count) != kLuabinsOk)
        return kLuabinsNoMemory;
    if (count > 0)
        memcpy(mBlock + mLength, bytes, count);
    mLength += count;
    return kLuabinsOk;
}

int LuabinsSaveBuffer::AppendNumber(double number)
{
    if (Reserve(9) != kLuabinsOk)
        return kLuabinsNoMemory;
    uint64_t bits;
    memcpy(&bits, &number, sizeof(bits));
    mBlock[mLength++] = kTagNumber;
    for (int i = 0; i < 8; ++i)
        mBlock[mLength++] = static_cast<uint8_t>(bits >> (8 * i));
    return kLuabinsOk;
}

// The length goes before the bytes, so strings holding zero bytes survive unchanged.
int LuabinsSaveBuffer::AppendString(const char* bytes, size_t length)
{
    if (Reserve(length + 5) != kLuabinsOk)
        return kLuabinsNoMemory;
    mBlock[mLength++] = kTagString;
    PutU32(mLength, static_cast<uint32_t>(length));
    mLength += 4;
    if (length > 0)
        memcpy(mBlock + mLength, bytes, length);
    mLength += length;
    return kLuabinsOk;
}

int LuabinsSaveBuffer::WriteTableHeader(size_t position, uint32_t arraySize, int32_t hashSize)
{
    if (Reserve(kTableHeaderBytes) != kLuabinsOk)
        return kLuabinsNoMemory;
    // A position beyond the end is pulled back to it, so no gap can form. At the end the header is
    // appended; further back it overwrites, and the length stays unless the header reaches past
    // it.
    position = std::min(position, mLength);
    mBlock[position] = kTagTable;
    PutU32(position + 1, arraySize);
    PutU32(position + 5, static_cast<uint32_t>(hashSize));
    mLength = std::max(mLength, position + kTableHeaderBytes);
    return kLuabinsOk;
}

void LuabinsSaveBuffer::Free()
{
    if (mBlock != nullptr)
        mAlloc(mAllocUser, mBlock, mCapacity, 0);
    mBlock = nullptr;
    mCapacity = 0;
    mLength = 0;
}

// Does not reserve: the caller must have made room for four bytes at the position. The lowest byte
// goes first, so 258 is stored as 2, 1, 0, 0.
void LuabinsSaveBuffer::PutU32(size_t position, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        mBlock[position + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The direction matters only for codes without a text of their own.
const char* LuabinsMessage(int code, bool saving)
{
    switch (code)
    {
    case kLuabinsTooManyItems:
        return "can't save that many items";
    case kLuabinsUnsupportedType:
        return "can't save: unsupported type detected";
    case kLuabinsTooDeep:
        return "can't save: nesting is too deep";
    case kLuabinsCorrupt:
        return "can't load: corrupt data";
    case kLuabinsExtraData:
        return "can't load: extra data at end";
    case kLuabinsBadSize:
        return "can't load: corrupt data, bad size";
    case kLuabinsNoMemory:
        return "can't save: not enough memory";
    default:
        return saving ? "save failed" : "load failed";
    }
}

// Gives the position of the highest set bit, and -1 for 0: 300 is shifted once to 1, giving 8 + 0
// = 8. Passing a size less one and adding one to the answer rounds up to a power of two.
int LuabinsCeilLog2(uint32_t x)
{
    int bits = 0;
    while (x >= 256)
    {
        bits += 8;
        x >>= 8;
    }
    return bits + kLog2[x];
}

int LuabinsSaveValue(LuabinsSaveBuffer& buffer, lua_State* state, int index, int nesting)
{
    // A relative index would point elsewhere once the table traversal pushes its keys and values.
    index = lua_absindex(state, index);
    switch (lua_type(state, index))
    {
    case LUA_TNIL:
        return buffer.AppendByte(kTagNil);
    case LUA_TBOOLEAN:
        return buffer.AppendByte(lua_toboolean(state, index) ? kTagTrue : kTagFalse);
    case LUA_TNUMBER:
        return buffer.AppendNumber(lua_tonumber(state, index));
    case LUA_TSTRING:
    {
        size_t length = 0;
        // Reached only for real strings. On a number lua_tolstring would convert the stack slot in
        // place, which would confuse lua_next when that slot holds a key.
        const char* bytes = lua_tolstring(state, index, &length);
        return buffer.AppendString(bytes, length);
    }
    case LUA_TTABLE:
        return SaveTable(buffer, state, index, nesting);
    default:
        return kLuabinsUnsupportedType;
    }
}

// Saves the stack slots first to last as one tuple; last below first makes an empty tuple. Success
// pushes the packed string and failure a message, so the stack grows by one string either way.
int LuabinsSave(lua_State* state, int first, int last)
{
    const int top = lua_gettop(state);
    if (last - first + 1 > kLuabinsMaxTupleSize)
    {
        lua_pushstring(state, LuabinsMessage(kLuabinsTooManyItems, true));
        return kLuabinsTooManyItems;
    }
    const bool empty = last < first;
    if (!empty && (first < 0 || first > top || last < 0 || last > top))
    {
        lua_pushstring(state, "can't save: inexistant indices");
        return kLuabinsTooManyItems;
    }
    LuabinsSaveBuffer buffer(state);
    int result = buffer.AppendByte(static_cast<uint8_t>(empty ? 0 : last - first + 1));
    for (int index = first; !empty && index <= last && result == kLuabinsOk; ++index)
        result = LuabinsSaveValue(buffer, state, index, 0);
    if (result != kLuabinsOk)
    {
        buffer.Free();
        lua_pushstring(state, LuabinsMessage(result, true));
        return result;
    }
    lua_pushlstring(state, reinterpret_cast<const char*>(buffer.Data()), buffer.Length());
    return kLuabinsOk;
}

// Runs after the table's tag has been consumed. The two sizes only presize the table; their sum is
// the number of pairs to read, each with its key. On failure the unfinished table stays on the
// stack for LuabinsLoad to remove.
int LuabinsLoadTable(lua_State* state, LuabinsReader& reader)
{
    uint32_t arraySize = 0;
    uint32_t hashBits = 0;
    if (!ReadU32(reader, arraySize) || !ReadU32(reader, hashBits))
        return kLuabinsCorrupt;
    const int32_t hashSize = static_cast<int32_t>(hashBits);
    // The hash size is judged by its rounded-up power of two: 5 gives LuabinsCeilLog2(4) + 1 = 3,
    // and 1 gives -1 + 1 = 0.
    if (arraySize > kLuabinsMaxArraySize || hashSize < 0 ||
        (hashSize > 0 && LuabinsCeilLog2(static_cast<uint32_t>(hashSize) - 1) + 1 > kLuabinsMaxHashLog2))
        return kLuabinsBadSize;
    const uint64_t total = static_cast<uint64_t>(arraySize) + static_cast<uint64_t>(hashSize);
    // Checked before the table is created, so a few damaged bytes cannot claim a huge size and
    // have it allocated.
    if (reader.mLeft < MinimumPairBytes(total))
        return kLuabinsBadSize;
    if (reader.mNesting >= kLuabinsMaxNesting)
        return kLuabinsCorrupt;
    ++reader.mNesting;
    lua_createtable(state, static_cast<int>(arraySize), hashSize);
    int result = kLuabinsOk;
    for (uint64_t pair = 0; pair < total && result == kLuabinsOk; ++pair)
    {
        result = LuabinsLoadValue(state, reader);
        if (result != kLuabinsOk)
            break;
        // Lua raises an error when nil or NaN is used as a key, so such a key is turned into a
        // result code first.
        if (lua_isnil(state, -1) || (lua_type(state, -1) == LUA_TNUMBER && std::isnan(lua_tonumber(state, -1))))
        {
            result = kLuabinsCorrupt;
            break;
        }
        result = LuabinsLoadValue(state, reader);
        if (result == kLuabinsOk)
            lua_rawset(state, -3);
    }
    --reader.mNesting;
    return result;
}

// Pushes exactly one value on success. An unknown tag gives no hint of where the next value
// starts, so the rest of the input is dropped.
int LuabinsLoadValue(lua_State* state, LuabinsReader& reader)
{
    uint8_t tag = 0;
    if (!ReadBytes(reader, &tag, 1))
        return kLuabinsCorrupt;
    luaL_checkstack(state, 1, "load_value");
    switch (tag)
    {
    case kTagNil:
        lua_pushnil(state);
        return kLuabinsOk;
    case kTagFalse:
        lua_pushboolean(state, 0);
        return kLuabinsOk;
    case kTagTrue:
        lua_pushboolean(state, 1);
        return kLuabinsOk;
    case kTagNumber:
    {
        double number = 0.0;
        if (!ReadNumber(reader, number))
            return kLuabinsCorrupt;
        lua_pushnumber(state, number);
        return kLuabinsOk;
    }
    case kTagString:
    {
        uint32_t length = 0;
        if (!ReadU32(reader, length))
            return kLuabinsCorrupt;
        // Compared with what is left before Lua is handed the pointer, so a damaged length never
        // reads past the input.
        if (reader.mLeft < length)
        {
            reader.mData += reader.mLeft;
            reader.mLeft = 0;
            return kLuabinsBadSize;
        }
        lua_pushlstring(state, reinterpret_cast<const char*>(reader.mData), length);
        reader.mData += length;
        reader.mLeft -= length;
        return kLuabinsOk;
    }
    case kTagTable:
        return LuabinsLoadTable(state, reader);
    default:
        reader.mData += reader.mLeft;
        reader.mLeft = 0;
        return kLuabinsCorrupt;
    }
}

// On success the values lie on the stack in order and count tells how many; the single byte 0
// loads as none. On failure count is untouched, partly loaded values are removed and only a
// message is pushed.
int LuabinsLoad(lua_State* state, const uint8_t* bytes, size_t length, int& count)
{
    const int base = lua_gettop(state);
    LuabinsReader reader{bytes, length, 0};
    uint8_t tupleSize = 0;
    int result = kLuabinsOk;
    if (!ReadBytes(reader, &tupleSize, 1))
        result = kLuabinsCorrupt;
    else if (tupleSize > kLuabinsMaxTupleSize)
        result = kLuabinsBadSize;
    for (int i = 0; i < tupleSize && result == kLuabinsOk; ++i)
        result = LuabinsLoadValue(state, reader);
    // The tuple must end exactly where the input does.
    if (result == kLuabinsOk && reader.mLeft > 0)
        result = kLuabinsExtraData;
    if (result != kLuabinsOk)
    {
        lua_settop(state, base);
        lua_pushstring(state, LuabinsMessage(result, false));
        return result;
    }
    count = tupleSize;
    return kLuabinsOk;
}

// Leaves the library table on the stack as its one result and sets no global itself.
int OpenLuabinsLibrary(lua_State* state)
{
    lua_createtable(state, 0, 2);
    lua_pushcfunction(state, &LuabinsLuaSave);
    lua_setfield(state, -2, "save");
    lua_pushcfunction(state, &LuabinsLuaLoad);
    lua_setfield(state, -2, "load");
    lua_pushstring(state, "Luabins 0.3");
    lua_setfield(state, -2, "_VERSION");
    lua_pushstring(state, "at most 250 values a tuple and 250 nested tables");
    lua_setfield(state, -2, "_LIMITS");
    lua_pushstring(state, "Trivial Lua Binary Serialization Library");
    lua_setfield(state, -2, "_DESCRIPTION");
    return 1;
}

int LuabinsLuaSave(lua_State* state)
{
    if (LuabinsSave(state, 1, lua_gettop(state)) == kLuabinsOk)
        return 1;
    // Puts nil beneath the message, so the script receives nil and then the text.
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

int LuabinsLuaLoad(lua_State* state)
{
    size_t length = 0;
    const char* bytes = luaL_checklstring(state, 1, &length);
    // Pushed before loading so that it precedes the values: two loaded values return as true, a,
    // b, hence count + 1. On failure it stays below the two returned results and Lua discards it.
    lua_pushboolean(state, 1);
    int count = 0;
    if (LuabinsLoad(state, reinterpret_cast<const uint8_t*>(bytes), length, count) == kLuabinsOk)
        return count + 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

}  // namespace vel
