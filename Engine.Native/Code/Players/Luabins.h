#pragma once
// The script library "luabins": turns a tuple of Lua values (nil, booleans, numbers, strings and
// tables of them) into one byte string and back. The game's "Save" and "Load" scripts call it, and
// its bytes are the body of every save file, so the layout below binds every save ever written.
//
// Layout (little-endian, no gaps, no header): a count byte (0 to 250), then each value as a tag
// byte and its payload: '-' nil, '0' false, '1' true, 'N' an 8-byte IEEE-754 double, 'S' a u32
// length and the bytes, 'T' a u32 array-part size, an i32 hash-part size and that many key/value
// pairs in lua_next order. Tables nest at most 250 levels on save, and the loader refuses deeper
// input too, so crafted bytes cannot exhaust the native stack. Each call is self-contained and
// runs on the thread of its Lua state.
#include <cstddef>
#include <cstdint>

struct lua_State;

namespace vel
{

constexpr int kLuabinsMaxTupleSize = 250;
constexpr int kLuabinsMaxNesting = 250;
constexpr uint32_t kLuabinsMaxArraySize = 0x4000000;
constexpr int kLuabinsMaxHashLog2 = 26;

// The result codes of saving and loading; each failure pushes its message (LuabinsMessage).
enum LuabinsResult : int
{
    kLuabinsOk = 0,
    kLuabinsTooManyItems = 1,  // also an index range outside the stack
    kLuabinsUnsupportedType = 2,
    kLuabinsTooDeep = 3,
    kLuabinsCorrupt = 5,
    kLuabinsExtraData = 6,
    kLuabinsBadSize = 7,
    kLuabinsNoMemory = 8,
};

// A growable byte array on the state's own allocator (lua_getallocf), owned by one save call and
// freed when it goes. Capacity grows by max(capacity / 2, 256) and more, so n bytes cost O(log n)
// resizes; a refused resize empties the buffer and the reservation answers kLuabinsNoMemory.
class LuabinsSaveBuffer
{
public:
    explicit LuabinsSaveBuffer(lua_State* state);
    ~LuabinsSaveBuffer() { Free(); }
    LuabinsSaveBuffer(const LuabinsSaveBuffer&) = delete;
    LuabinsSaveBuffer& operator=(const LuabinsSaveBuffer&) = delete;

    int Reserve(size_t count);
    int AppendByte(uint8_t byte);
    int AppendBytes(const void* bytes, size_t count);
    int AppendNumber(double number);
    int AppendString(const char* bytes, size_t length);
    // Writes 'T' and the two sizes at `position` (clamped to the length), extending the length
    // when they reach past it.
    int WriteTableHeader(size_t position, uint32_t arraySize, int32_t hashSize);
    void Free();

    const uint8_t* Data() const { return mBlock; }
    size_t Length() const { return mLength; }
    size_t Capacity() const { return mCapacity; }

private:
    void PutU32(size_t position, uint32_t value);

    void* (*mAlloc)(void*, void*, size_t, size_t);
    void* mAllocUser;
    uint8_t* mBlock = nullptr;
    size_t mCapacity = 0;
    size_t mLength = 0;
};

// The bytes left to load, and how many tables enclose the current position.
struct LuabinsReader
{
    const uint8_t* mData = nullptr;
    size_t mLeft = 0;
    int mNesting = 0;
};

// The message of a code: `saving` picks "save failed" or "load failed" for an unknown code.
const char* LuabinsMessage(int code, bool saving);
// The index of x's highest set bit (0 for 1); -1 for 0.
int LuabinsCeilLog2(uint32_t x);

// Saves the stack values from `first` to `last` (absolute indices) and pushes the byte string
// (kLuabinsOk) or the failure's message.
int LuabinsSave(lua_State* state, int first, int last);
// Pushes the decoded values and stores their number in `count` (kLuabinsOk), or puts the stack back
// to the height it found and pushes the message.
int LuabinsLoad(lua_State* state, const uint8_t* bytes, size_t length, int& count);
// The recursive workers: one value at `index`, `nesting` tables deep; one value or one table's
// sizes and pairs from the reader (a failed read empties it).
int LuabinsSaveValue(LuabinsSaveBuffer& buffer, lua_State* state, int index, int nesting);
int LuabinsLoadValue(lua_State* state, LuabinsReader& reader);
int LuabinsLoadTable(lua_State* state, LuabinsReader& reader);

// The open function (a lua_CFunction): pushes the library table ("save", "load", "_VERSION",
// "_LIMITS", "_DESCRIPTION") and returns 1.
int OpenLuabinsLibrary(lua_State* state);
// The library's "save": all its arguments as one byte string; nil and a message on failure.
int LuabinsLuaSave(lua_State* state);
// The library's "load": true and the values of one byte string; nil and a message on failure.
int LuabinsLuaLoad(lua_State* state);

}  // namespace vel
