/*
 * Checks the luabins byte format from both ends: Lua chunks go through the library's save and load
 * functions, and hand-made bytes go straight to the C++ calls. The fixture owns one Lua state for
 * each test. Run turns a chunk's results into one string, so a single comparison covers their
 * number, types and bytes, while LoadError also checks the stack around a load. A second fixture
 * opens its state on an allocator that can refuse large blocks, to drive the save buffer into
 * running out of memory.
 */
#include "Code/Players/Luabins.h"

#include "Support/LuaTestState.h"

#include <lualib.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vel
{
namespace
{
std::string Hex(const std::string& bytes)
{
    std::string text;
    // Room for a space, two digits and the terminating zero.
    char digits[4];
    // Taken as unsigned char, since a signed byte such as 0xFB would be widened with its sign and
    // print more than two digits.
    for (unsigned char byte : bytes)
    {
        snprintf(digits, sizeof(digits), text.empty() ? "%02x" : " %02x", byte);
        text += digits;
    }
    return text;
}

// Four bytes, lowest first, whatever the byte order of the host: 0x4000001 gives 01 00 00 04. The
// braces build the string from single characters, so zero bytes count and the length stays 4.
std::string U32(uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

class LuabinsTest : public testing::Test
{
protected:
    void SetUp() override { Open(luaL_newstate()); }
    void TearDown() override { test::CloseLuaTestState(mState); }

    void Open(lua_State* state)
    {
        // A test may open a state of its own after SetUp made one, so the earlier state is closed
        // before its pointer is overwritten. On the first call mState is still null.
        test::CloseLuaTestState(mState);
        mState = state;
        LuaStates::Opened(mState);
        luaL_openlibs(mState);
        OpenLuabinsLibrary(mState);
        // Pops the library's value and gives it the global name the chunks use.
        lua_setglobal(mState, "luabins");
    }

    // Runs `chunk` and returns its results as text: strings in hex, the rest by tostring, joined
    // with '|'; a Lua error as "error: <message>".
    std::string Run(const std::string& chunk)
    {
        // Results are whatever lies above this height, which is also restored on both ways out.
        const int base = lua_gettop(mState);
        // A chunk that does not compile and one that fails while running both leave their message
        // on top, so one branch serves both.
        if (luaL_loadstring(mState, chunk.c_str()) != 0 || lua_pcall(mState, 0, LUA_MULTRET, 0) != 0)
        {
            // Copied before the stack is cut, because Lua may free the text once nothing on the
            // stack refers to it.
            std::string message = std::string("error: ") + lua_tostring(mState, -1);
            lua_settop(mState, base);
            return message;
        }
        std::string text;
        for (int i = base + 1; i <= lua_gettop(mState); ++i)
        {
            if (i > base + 1)
                text += "|";
            // The exact type is asked for because lua_isstring also accepts numbers. The number 7
            // thus gives "7", and the string '7' gives "37".
            if (lua_type(mState, i) == LUA_TSTRING)
            {
                // Saved bytes contain zeros, so the length must come from Lua and not from a
                // terminator.
                size_t length = 0;
                const char* bytes = lua_tolstring(mState, i, &length);
                text += Hex(std::string(bytes, length));
            }
            else
            {
                text += luaL_tolstring(mState, i, nullptr);
                // luaL_tolstring pushes its text. Left there, it would raise the top that the loop
                // condition reads and be taken for another result.
                lua_pop(mState, 1);
            }
        }
        lua_settop(mState, base);
        return text;
    }

    // Loads `bytes` through LuabinsLoad over a stack holding one marker value; the message on
    // failure ("" on success), after checking that the stack kept its height plus the message.
    std::string LoadError(const std::string& bytes)
    {
        lua_settop(mState, 0);
        lua_pushstring(mState, "below");
        // Starts at an impossible value, so a load that reports success without setting the count
        // fails the height check below.
        int count = -1;
        const int result = LuabinsLoad(mState, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), count);
        if (result == kLuabinsOk)
        {
            EXPECT_EQ(lua_gettop(mState), 1 + count);
            lua_settop(mState, 0);
            return "";
        }
        EXPECT_EQ(lua_gettop(mState), 2) << "a failed load leaves only its message";
        EXPECT_STREQ(lua_tostring(mState, 1), "below");
        std::string message = lua_tostring(mState, -1);
        lua_settop(mState, 0);
        return message;
    }

    // Owned by the fixture: Open replaces it and TearDown closes it.
    lua_State* mState = nullptr;
};

// Builds n tables, each held at [1] of the one around it, with `leaf` in the innermost, and
// returns the outermost. The loop starts at 2 because `top` is already the first. The trailing
// space lets a chunk be appended directly.
constexpr const char* kNestFunction =
    "local function nest(n, leaf) local top = {} local t = top for i = 2, n do t[1] = {} t = t[1] end "
    "t[1] = leaf return top end ";

// A saved tuple is one count byte, then each value behind its tag. For 'a\0b' that is 01 for one
// value, 53 for the tag S, 03 00 00 00 for the length, then the three bytes with the zero kept.
TEST_F(LuabinsTest, ValuesSaveToTheirBytes)
{
    struct Case
    {
        const char* mChunk;
        std::string mHex;
    };
    const Case cases[] = {
        {"return luabins.save()", "00"},
        {"return luabins.save(nil, true, false)", "03 2d 31 30"},
        {"return luabins.save(1.5)", "01 4e 00 00 00 00 00 00 f8 3f"},
        {"return luabins.save('a\\0b')", "01 53 03 00 00 00 61 00 62"},
        {"return luabins.save({})", "01 54 00 00 00 00 00 00 00 00"},
        // Array part 2 and hash part 1, every pair with its key, in lua_next order.
        {"return luabins.save({10, 20, x = 'y'})",
         "01 54 02 00 00 00 01 00 00 00 4e 00 00 00 00 00 00 f0 3f 4e 00 00 00 00 00 00 24 40 4e 00 00 00 00 00 00 "
         "00 40 4e 00 00 00 00 00 00 34 40 53 01 00 00 00 78 53 01 00 00 00 79"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.mChunk), c.mHex) << c.mChunk;
    // With a hole the raw length may count past the pairs; the array part never does.
    EXPECT_EQ(Run("local s = luabins.save({[1] = true, [3] = true, [4] = true}) "
                  "local array, hash = s:byte(3), s:byte(7) return array <= 3 and array + hash == 3"),
              "true");
}

// A refusal comes back as nil and a message, not as a Lua error. The limits are tested on both
// sides: 250 values and 250 nested tables are saved, 251 of either are not. A table that holds
// itself has no end, so it stops at the nesting limit.
TEST_F(LuabinsTest, SavingRefusesWhatTheFormatCannotHold)
{
    struct Case
    {
        std::string mChunk;
        std::string mResult;
    };
    const std::string many = "local t = {} for i = 1, 251 do t[i] = i end ";
    const Case cases[] = {
        {"return luabins.save(print)", "nil|" + Hex("can't save: unsupported type detected")},
        {std::string(kNestFunction) + "return luabins.save(nest(40, print))",
         "nil|" + Hex("can't save: unsupported type detected")},
        {"return luabins.save({[print] = 1})", "nil|" + Hex("can't save: unsupported type detected")},
        {"return luabins.save(coroutine.create(print))", "nil|" + Hex("can't save: unsupported type detected")},
        {many + "return luabins.save(table.unpack(t))", "nil|" + Hex("can't save that many items")},
        {std::string(kNestFunction) + "return luabins.save(nest(251, 1))",
         "nil|" + Hex("can't save: nesting is too deep")},
        {"local t = {} t.self = t return luabins.save(t)", "nil|" + Hex("can't save: nesting is too deep")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.mChunk), c.mResult) << c.mChunk;

    // One count byte, then a tag and 8 bytes for each number: 2251 in all.
    EXPECT_EQ(Run("local t = {} for i = 1, 250 do t[i] = i end return #luabins.save(table.unpack(t))"),
              std::to_string(1 + 250 * 9));
    EXPECT_EQ(Run(std::string(kNestFunction) + "return (luabins.save(nest(250, 1))):byte(1)"), "1");
}

TEST_F(LuabinsTest, LoadedValuesMatchWhatWasSaved)
{
    EXPECT_EQ(Run("return luabins.load(luabins.save())"), "true");
    // Strings show in hex and numbers as plain text, so the expected line also proves that each
    // value kept its type.
    EXPECT_EQ(Run("local ok, t, s = luabins.load(luabins.save({10, 20, x = 'y'}, 's')) "
                  "return ok, t[1], t[2], t.x, s"),
              "true|10|20|79|73");
    EXPECT_EQ(Run("return luabins.load(luabins.save(nil, true, false, -0.25, 'a\\0b'))"),
              "true|nil|true|false|-0.25|61 00 62");
    // Shared references are written twice and come back as two tables.
    EXPECT_EQ(Run("local shared = {7} local ok, t = luabins.load(luabins.save({shared, shared})) "
                  "return ok, t[1] ~= t[2], t[1][1], t[2][1]"),
              "true|true|7|7");
    EXPECT_EQ(Run(std::string(kNestFunction) +
                  "local ok, t = luabins.load(luabins.save(nest(250, 'leaf'))) "
                  "local depth = 1 while type(t[1]) == 'table' do t = t[1] depth = depth + 1 end return depth, t[1]"),
              "250|6c 65 61 66");
    // A number argument is read as its text, as luaL_checklstring does; anything else is an error.
    // "7" is byte 0x37: a count of 55 with nothing behind it.
    EXPECT_EQ(Run("return luabins.load(7)"), "nil|" + Hex("can't load: corrupt data"));
    // Only the prefix is compared: the point is that a Lua error is raised here, where bad bytes
    // give nil and a message.
    EXPECT_NE(Run("return luabins.load({})").find("error: "), std::string::npos);
}

TEST_F(LuabinsTest, DamagedBytesFailWithTheirMessageAndKeepTheStack)
{
    // Each round is a table header with no array part and one hash pair, whose key is true and
    // whose value is the next round. The bytes end after the last key. The load must return a
    // message here and not use up the C stack by recursing 200,000 levels.
    std::string chain;
    for (int i = 0; i < 200000; ++i)
        chain += "T" + U32(0) + U32(1) + "1";
    struct Case
    {
        const char* mWhat;
        std::string mBytes;
        const char* mMessage;
    };
    // Literals with zero bytes pass their length, since the string would otherwise end at the
    // first zero. A size that was read whole but cannot be right answers "bad size"; a size field
    // that is itself cut short answers plain "corrupt data".
    const Case cases[] = {
        {"empty input", "", "can't load: corrupt data"},
        {"a count of 251", std::string(1, '\xFB'), "can't load: corrupt data, bad size"},
        {"a cut tuple", std::string("\x02-", 2), "can't load: corrupt data"},
        {"one byte too many", std::string("\x01-0", 3), "can't load: extra data at end"},
        {"an unknown tag", std::string("\x01X", 2), "can't load: corrupt data"},
        {"a cut number", std::string("\x01N\0\0\0", 5), "can't load: corrupt data"},
        {"a cut string length", std::string("\x01S\x01\0", 4), "can't load: corrupt data"},
        {"a string past the end", std::string("\x01S", 2) + U32(5) + "abcd", "can't load: corrupt data, bad size"},
        {"3 pairs in 9 bytes", std::string("\x01T", 2) + U32(3) + U32(0) + "111111111",
         "can't load: corrupt data, bad size"},
        {"a cut table header", std::string("\x01T\0\0", 4), "can't load: corrupt data"},
        {"an array part too large", std::string("\x01T", 2) + U32(0x4000001) + U32(0),
         "can't load: corrupt data, bad size"},
        {"a negative hash part", std::string("\x01T", 2) + U32(0) + U32(0xFFFFFFFF),
         "can't load: corrupt data, bad size"},
        {"a hash part too large", std::string("\x01T", 2) + U32(0) + U32(0x4000001),
         "can't load: corrupt data, bad size"},
        {"a nil key", std::string("\x01T", 2) + U32(0) + U32(1) + "-1", "can't load: corrupt data"},
        {"a NaN key", std::string("\x01T", 2) + U32(0) + U32(1) + "N" + std::string("\0\0\0\0\0\0\xF8\x7F", 8) + "1",
         "can't load: corrupt data"},
        {"a 200,000-deep chain", std::string("\x01", 1) + chain, "can't load: corrupt data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.mBytes), c.mMessage) << c.mWhat;

    // The library's "load" answers nil and the message as its two results.
    EXPECT_EQ(Run("return luabins.load('')"), "nil|" + Hex("can't load: corrupt data"));
    // One nil followed by a byte too many. select('#') counts nil results too, so this proves that
    // nothing follows the message.
    EXPECT_EQ(Run("return select('#', luabins.load(string.char(1, 45, 48)))"), "2");
}

// A ten-byte input must not make the loader reserve room for 67,108,864 entries. This size is the
// limit itself, so it is the missing bytes that refuse it; one more is refused among the damaged
// cases above.
TEST_F(LuabinsTest, TheLoaderPresizesOnlyWhatTheBytesCanHold)
{
    // The largest sizes the header allows pass the size checks only with enough bytes behind them.
    EXPECT_EQ(LoadError(std::string("\x01T", 2) + U32(0x4000000) + U32(0)), "can't load: corrupt data, bad size");
    EXPECT_EQ(LoadError(std::string("\x01T", 2) + U32(0) + U32(0x4000000)), "can't load: corrupt data, bad size");
    // Two boolean pairs take exactly 4 bytes.
    EXPECT_EQ(LoadError(std::string("\x01T", 2) + U32(0) + U32(2) + "0110"), "");
}

TEST_F(LuabinsTest, LowLevelCallsCheckTheirIndices)
{
    lua_settop(mState, 0);
    lua_pushboolean(mState, 1);
    // Only index 1 exists, so a range up to 2 reaches past the top.
    EXPECT_EQ(LuabinsSave(mState, 1, 2), kLuabinsTooManyItems);
    EXPECT_STREQ(lua_tostring(mState, -1), "can't save: inexistant indices");
    // Drops the message, so the next call again sees one value.
    lua_settop(mState, 1);
    // Negative indices are refused, not counted from the top.
    EXPECT_EQ(LuabinsSave(mState, -1, 1), kLuabinsTooManyItems);
    EXPECT_STREQ(lua_tostring(mState, -1), "can't save: inexistant indices");
    lua_settop(mState, 1);
    EXPECT_EQ(LuabinsSave(mState, 5, 4), kLuabinsOk) << "a range ending before it starts is the empty tuple";
    size_t length = 0;
    const char* bytes = lua_tolstring(mState, -1, &length);
    EXPECT_EQ(Hex(std::string(bytes, length)), "00");
    lua_settop(mState, 0);

    struct Log2Case
    {
        uint32_t mValue;
        int mLog2;
    };
    // The result is the position of the highest set bit: 255 gives 7 and 256 gives 8. Zero has no
    // set bit and gives -1.
    for (const Log2Case& c : {Log2Case{0, -1}, Log2Case{1, 0}, Log2Case{2, 1}, Log2Case{255, 7}, Log2Case{256, 8},
                              Log2Case{0x3FFFFFF, 25}, Log2Case{0x4000000, 26}, Log2Case{0xFFFFFFFF, 31}})
        EXPECT_EQ(LuabinsCeilLog2(c.mValue), c.mLog2) << c.mValue;
    // A code without a message of its own gets a general text, and the flag picks the saving or
    // the loading one.
    EXPECT_STREQ(LuabinsMessage(4, true), "save failed");
    EXPECT_STREQ(LuabinsMessage(4, false), "load failed");
}

// An allocator that refuses every block above a limit, to reach the buffer's out-of-memory road.
struct LimitedAllocator
{
    // The largest size_t, which refuses nothing until a test lowers it. The limit applies to each
    // block, not to their sum.
    size_t mLimit = static_cast<size_t>(-1);
};

// Keeps Lua's allocator contract: a new size of 0 frees the block and returns null, and a refused
// growth returns null with the old block untouched.
void* LimitedAlloc(void* user, void* block, size_t oldSize, size_t newSize)
{
    auto* allocator = static_cast<LimitedAllocator*>(user);
    if (newSize == 0)
    {
        free(block);
        return nullptr;
    }
    // Only growth can be refused, because Lua relies on shrinking a block to succeed.
    if (newSize > oldSize && newSize > allocator->mLimit)
        return nullptr;
    return realloc(block, newSize);
}

// The allocator outlives the state, which the fixture closes after the test body.
class LuabinsAllocatorTest : public LuabinsTest
{
protected:
    LimitedAllocator mAllocator;
};

TEST_F(LuabinsAllocatorTest, TheBufferGrowsByHalvesOnTheStatesAllocatorAndReportsARefusal)
{
    LimitedAllocator& allocator = mAllocator;
    Open(lua_newstate(&LimitedAlloc, &allocator));
    {
        LuabinsSaveBuffer buffer(mState);
        EXPECT_EQ(buffer.Reserve(1), kLuabinsOk);
        EXPECT_EQ(buffer.Capacity(), 256u);
        EXPECT_EQ(buffer.AppendBytes(std::string(300, 'x').data(), 300), kLuabinsOk);
        EXPECT_EQ(buffer.Capacity(), 512u) << "256 + max(128, 256)";
        // Room is counted from the current length: 300 bytes are in use, so 2000 more need 2300.
        EXPECT_EQ(buffer.Reserve(2000), kLuabinsOk);
        // From 512: step 256 gives 768; still short of 2300, the step grows by 384 to 640 (1408),
        // then by 704 to 1344 (2752).
        EXPECT_EQ(buffer.Capacity(), 2752u);
        // A header takes 9 bytes, a tag and two four-byte sizes, which brings the length from 300
        // to 309.
        EXPECT_EQ(buffer.WriteTableHeader(100000, 1, 2), kLuabinsOk);
        EXPECT_EQ(buffer.Length(), 309u) << "a header past the end is written at the end";

        allocator.mLimit = 4096;
        // A refused growth empties the buffer: the 309 bytes already written are gone, so a caller
        // cannot carry on with what it had.
        EXPECT_EQ(buffer.Reserve(10000), kLuabinsNoMemory);
        EXPECT_EQ(buffer.Capacity(), 0u);
        EXPECT_EQ(buffer.Length(), 0u);
        EXPECT_EQ(buffer.Data(), nullptr);
    }
    // The text fits under the limit; the 2 MiB the buffer grows to for it does not.
    allocator.mLimit = 2000000 + 4096;
    EXPECT_EQ(Run("return luabins.save(string.rep('x', 2000000))"), "nil|" + Hex("can't save: not enough memory"));
    allocator.mLimit = static_cast<size_t>(-1);
    // With the limit lifted the same state saves the same text: a count byte, a tag, a four-byte
    // length and 2,000,000 characters.
    EXPECT_EQ(Run("return #luabins.save(string.rep('x', 2000000))"), "2000006");
}

}  // namespace
}  // namespace vel
