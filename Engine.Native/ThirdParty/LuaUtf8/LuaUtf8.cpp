/*
 * Builds a Lua library table whose functions work on the characters of UTF-8 text instead of its
 * bytes. A library function reads its arguments from the Lua stack as views, turns character
 * positions or byte positions into byte offsets through the shared helpers, and pushes its
 * results, returning how many it pushed. Text is walked forward by the length reported for each
 * character, so offsets stay on character starts, and a byte that forms no character is carried
 * along as a raw byte. Bad arguments raise Lua errors, which do not return to the caller and can
 * leave by longjmp, so locals here hold nothing that needs a destructor.
 */
#include "ThirdParty/LuaUtf8/LuaUtf8.h"

#include "ThirdParty/LuaUtf8/ScriptPattern.h"
#include "ThirdParty/LuaUtf8/ScriptText.h"
#include "ThirdParty/LuaUtf8/ScriptUnicode.h"

#include <lauxlib.h>
#include <lua.h>

#include <string_view>

namespace vel
{
namespace
{

constexpr const char* kValueOutOfRange = "value out of range";

// The view points into Lua's own string, so it holds only while that string stays on the stack;
// the library functions leave their arguments in place for this reason. The size comes from Lua,
// so zero bytes inside the text count as content. A number argument is converted to a string in
// its stack slot.
std::string_view LibraryText(lua_State* state, int index)
{
    size_t size = 0;
    const char* text = luaL_checklstring(state, index, &size);
    return {text, size};
}

// Walks the whole text, so CharRange and Utf8Insert call it only when a position counts from the
// end.
size_t LibraryCharCount(std::string_view text)
{
    return CountScriptChars(text.data(), text.size(), 0, text.size());
}

// Needs `position` below the text's size. `length` is the step to the next character. The code may
// stand for a raw byte (see IsRawByteCode), so callers that hand it to Lua as a number pass it
// through ScriptCodeOf first.
uint32_t LibraryCharAt(std::string_view text, size_t position, size_t& length)
{
    uint32_t code;
    length = ReadScriptChar(text.data(), text.size(), position, code);
    return code;
}

void PushCharAt(lua_State* state, std::string_view text, size_t position)
{
    size_t length;
    lua_pushinteger(state, lua_Integer(ScriptCodeOf(LibraryCharAt(text, position, length))));
}

// Reserves room for the longest character, then commits only the bytes really written.
void AddCodePoint(luaL_Buffer& buffer, uint32_t code)
{
    char* out = luaL_prepbuffsize(&buffer, kMaxScriptCharBytes);
    luaL_addsize(&buffer, WriteScriptChar(out, code));
}

// The bytes [begin, end) of the characters i to j, read as string.sub reads them (negative counts
// from the end, clamped to the text); false when that range is empty.
bool CharRange(std::string_view text, lua_Integer i, lua_Integer j, size_t& begin, size_t& end)
{
    // Only positions from the end need the length; others walk from the start and stop at the end.
    const size_t length = (i < 0 || j < 0) ? LibraryCharCount(text) : 0;
    // Position 0 passes through as 0: as a start it is raised to 1 below, as an end it leaves the
    // range empty.
    size_t first = i < 0 ? RelativeScriptPosition(i, length) : size_t(i);
    const size_t last = j < 0 ? RelativeScriptPosition(j, length) : size_t(j);
    if (first < 1)
        first = 1;
    if (first > last)
        return false;
    size_t stepped = 0;
    // Skipping first - 1 characters gives the start, and the second skip continues from there
    // instead of from the front. For positions 2 to 3 that is one character skipped, then two
    // taken.
    begin = SkipScriptChars(text.data(), text.size(), 0, first - 1, stepped);
    // The start lies past the last character, or the text is empty.
    if (begin == text.size())
        return false;
    end = SkipScriptChars(text.data(), text.size(), begin, last - first + 1, stepped);
    return true;
}

// Moves `count` characters from the character start `position` (back when negative); false when
// that leaves the text or ends past its last character.
bool MoveByChars(std::string_view text, size_t& position, lua_Integer count)
{
    // Both loops give up at the edge of the text, so a huge count costs no more than one walk over
    // it.
    for (; count > 0; --count)
    {
        if (position >= text.size())
            return false;
        size_t length;
        LibraryCharAt(text, position, length);
        position += length;
    }
    for (; count < 0; ++count)
    {
        if (position == 0)
            return false;
        position = ScriptCharStartBefore(text.data(), text.size(), position);
    }
    // Landing on the end is a failure too, since callers read the character at `position`. This
    // also covers a count of 0 on an empty text.
    return position < text.size();
}

// The start of the character holding byte `byte` (1-based, negative from the end, clamped to the
// text; the text's size past its end).
size_t CharStartOfByte(std::string_view text, lua_Integer byte)
{
    // The result is 1-based, with 0 for a position before the text; both 0 and 1 become offset 0.
    size_t position = RelativeScriptPosition(byte, text.size());
    position = position < 1 ? 0 : position - 1;
    if (position >= text.size())
        return text.size();
    return ScriptCharStartAt(text.data(), text.size(), position);
}

// The position given to Lua is a 1-based byte position, not a character index, so scripts can pass
// it on to byte-based string functions or back to Utf8Next.
int PushPositionAndCode(lua_State* state, std::string_view text, size_t position)
{
    lua_pushinteger(state, lua_Integer(position + 1));
    PushCharAt(state, text, position);
    return 2;
}

// The range check makes the later cast to uint32_t lossless.
lua_Integer CheckedCodePoint(lua_State* state, int index)
{
    const lua_Integer value = luaL_checkinteger(state, index);
    luaL_argcheck(state, value >= 0 && value <= lua_Integer(kMaxScriptCodePoint), index, kValueOutOfRange);
    return value;
}

int Utf8Len(lua_State* state)
{
    lua_pushinteger(state, lua_Integer(LibraryCharCount(LibraryText(state, 1))));
    return 1;
}

int Utf8Sub(lua_State* state)
{
    const std::string_view text = LibraryText(state, 1);
    size_t begin = 0;
    size_t end = 0;
    if (CharRange(text, luaL_checkinteger(state, 2), luaL_optinteger(state, 3, -1), begin, end))
        lua_pushlstring(state, text.data() + begin, end - begin);
    else
        lua_pushliteral(state, "");
    return 1;
}

// Fills the output from its back while reading forward. In a text of "a" and a two-byte character,
// "a" goes to offset 2 and the other to offsets 0 and 1. The lengths add up to the text's size, so
// `end` finishes at 0.
int Utf8Reverse(lua_State* state)
{
    const std::string_view text = LibraryText(state, 1);
    luaL_Buffer buffer;
    char* out = luaL_buffinitsize(state, &buffer, text.size());
    // Each character keeps its bytes in their order, raw bytes included.
    size_t end = text.size();
    for (size_t position = 0; position < text.size();)
    {
        size_t length;
        LibraryCharAt(text, position, length);
        end -= length;
        memcpy(out + end, text.data() + position, length);
        position += length;
    }
    luaL_pushresultsize(&buffer, text.size());
    return 1;
}

// Returns one number per character, by default just the first character's, and no values for an
// empty range.
int Utf8Byte(lua_State* state)
{
    const std::string_view text = LibraryText(state, 1);
    const lua_Integer first = luaL_optinteger(state, 2, 1);
    size_t begin = 0;
    size_t end = 0;
    if (!CharRange(text, first, luaL_optinteger(state, 3, first), begin, end))
        return 0;
    const size_t count = CountScriptChars(text.data(), text.size(), begin, end);
    // The count becomes an int for luaL_checkstack and for the return value, so it has to fit one.
    if (count >= size_t(INT32_MAX))
        luaL_error(state, "string slice too long");
    // Lua guarantees a C function only a few free stack slots, so room for all results is claimed
    // before the first push.
    luaL_checkstack(state, int(count), "string slice too long");
    for (size_t position = begin; position < end;)
    {
        size_t length;
        lua_pushinteger(state, lua_Integer(ScriptCodeOf(LibraryCharAt(text, position, length))));
        position += length;
    }
    return int(count);
}

int Utf8Char(lua_State* state)
{
    // Counted before the buffer starts, because a growing buffer may put a value of its own on the
    // stack. Without arguments the result is an empty string.
    const int count = lua_gettop(state);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (int i = 1; i <= count; ++i)
    {
        const lua_Integer value = luaL_checkinteger(state, i);
        luaL_argcheck(state, IsWritableCodePoint(value), i, kValueOutOfRange);
        AddCodePoint(buffer, uint32_t(value));
    }
    luaL_pushresult(&buffer);
    return 1;
}

// One body serves lower, upper, title and fold. A number gives the mapped code point as a number,
// a string gives the mapped string. The type test has to come before LibraryText, which would turn
// the number into a string.
template <ScriptCaseMapping tMapping>
int Utf8MapCase(lua_State* state)
{
    if (lua_type(state, 1) == LUA_TNUMBER)
    {
        lua_pushinteger(state, lua_Integer(MapScriptCase(uint32_t(CheckedCodePoint(state, 1)), tMapping)));
        return 1;
    }
    const std::string_view text = LibraryText(state, 1);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (size_t position = 0; position < text.size();)
    {
        // Runs of ASCII are mapped byte for byte, so one reservation of the run's length is enough
        // and no decoding is needed.
        size_t asciiEnd = position;
        while (asciiEnd < text.size() && static_cast<unsigned char>(text[asciiEnd]) < 0x80)
            ++asciiEnd;
        if (asciiEnd > position)
        {
            char* out = luaL_prepbuffsize(&buffer, asciiEnd - position);
            for (size_t i = position; i < asciiEnd; ++i)
                *out++ = char(MapScriptAsciiCase(static_cast<unsigned char>(text[i]), tMapping));
            luaL_addsize(&buffer, asciiEnd - position);
            position = asciiEnd;
            continue;
        }
        size_t length;
        const uint32_t code = LibraryCharAt(text, position, length);
        // A raw byte stays as it was: mapping it would invent a character.
        if (IsRawByteCode(code))
            luaL_addchar(&buffer, text[position]);
        else
            AddCodePoint(buffer, MapScriptCase(code, tMapping));
        position += length;
    }
    luaL_pushresult(&buffer);
    return 1;
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c)
{
    if (IsDecimalDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Every base other than 16 is read as decimal. The -1 for a non-digit is what ends the digit loop
// in AddEscapedNumber.
int EscapeDigitValue(char c, int base)
{
    return base == 16 ? HexDigitValue(c) : (IsDecimalDigit(c) ? c - '0' : -1);
}

// Reads the number of an escape at `position` (digits, or digits in braces) and writes its
// character; returns the position after it.
size_t AddEscapedNumber(lua_State* state, luaL_Buffer& buffer, std::string_view text, size_t position, int base)
{
    // Callers make sure a digit or an opening brace stands here, so the read stays inside the
    // text.
    const bool braced = text[position] == '{';
    if (braced)
        ++position;
    const size_t digitsStart = position;
    // Values past the last code point stop growing, so no number overflows.
    int64_t value = 0;
    // Takes as many digits as follow: "%x41" gives 4, then 4 * 16 + 1 = 65, the letter A. Braces
    // set the end of a number when a digit comes next, so "%{65}1" is "A1" while "%651" is the
    // single code point 651.
    for (int digit; position < text.size() && (digit = EscapeDigitValue(text[position], base)) >= 0; ++position)
        value = value > int64_t(kMaxScriptCodePoint) ? value : value * base + digit;
    if (position == digitsStart || (braced && (position >= text.size() || text[position] != '}')))
        luaL_error(state, "malformed escape sequence (a number expected%s)", braced ? " in braces" : "");
    if (braced)
        ++position;
    luaL_argcheck(state, IsWritableCodePoint(value), 1, kValueOutOfRange);
    AddCodePoint(buffer, uint32_t(value));
    return position;
}

// Expands %ddd, %{ddd}, %uddd and %u{ddd} as decimal and %xhh and %x{hh} as hexadecimal numbers. A
// percent sign before anything else yields that character itself, so "%%" is one percent sign.
int Utf8Escape(lua_State* state)
{
    const std::string_view text = LibraryText(state, 1);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (size_t position = 0; position < text.size();)
    {
        // Copying single bytes is enough here: a percent sign is ASCII and cannot occur inside a
        // multi-byte UTF-8 character.
        if (text[position] != '%')
        {
            luaL_addchar(&buffer, text[position++]);
            continue;
        }
        if (++position == text.size())
            luaL_error(state, "malformed escape sequence (ends with '%%')");
        const char kind = text[position];
        // The zero used at the end of the text is neither a digit nor a brace, so a final "%u" or
        // "%x" falls through to the plain letter.
        const char after = position + 1 < text.size() ? text[position + 1] : '\0';
        if (IsDecimalDigit(kind) || kind == '{')
            position = AddEscapedNumber(state, buffer, text, position, 10);
        else if (kind == 'u' && (IsDecimalDigit(after) || after == '{'))
            position = AddEscapedNumber(state, buffer, text, position + 1, 10);
        else if (kind == 'x' && (HexDigitValue(after) >= 0 || after == '{'))
            position = AddEscapedNumber(state, buffer, text, position + 1, 16);
        else
        {
            size_t length;
            // The whole character is copied, so a multi-byte one after the percent sign is not
            // split.
            LibraryCharAt(text, position, length);
            luaL_addlstring(&buffer, text.data() + position, length);
            position += length;
        }
    }
    luaL_pushresult(&buffer);
    return 1;
}

// With two arguments, or nil as the position, the second text is appended. Otherwise it goes
// before the given character: "X" at 2 in "abc" skips one character and gives "aXbc", and at -1 it
// gives "abXc". Positions below 1 insert at the front.
int Utf8Insert(lua_State* state)
{
    const std::string_view text = LibraryText(state, 1);
    size_t at = text.size();
    int insertIndex = 2;
    if (lua_gettop(state) >= 3)
    {
        insertIndex = 3;
        if (!lua_isnil(state, 2))
        {
            const lua_Integer i = luaL_checkinteger(state, 2);
            size_t first = i < 0 ? RelativeScriptPosition(i, LibraryCharCount(text)) : size_t(i);
            first = first < 1 ? 1 : first;
            size_t stepped = 0;
            at = SkipScriptChars(text.data(), text.size(), 0, first - 1, stepped);
        }
    }
    const std::string_view inserted = LibraryText(state, insertIndex);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    luaL_addlstring(&buffer, text.data(), at);
    luaL_addlstring(&buffer, inserted.data(), inserted.size());
    luaL_addlstring(&buffer, text.data() + at, text.size() - at);
    luaL_pushresult(&buffer);
    return 1;
}

// Without positions the last character is removed; with only a start, everything from there on.
int Utf8Remove(lua_State* state)
{
    const std::string_view text = LibraryText(state, 1);
    size_t begin = 0;
    size_t end = 0;
    if (!CharRange(text, luaL_optinteger(state, 2, -1), luaL_optinteger(state, 3, -1), begin, end))
    {
        // Nothing to remove: dropping the other arguments leaves the original string on top as the
        // result.
        lua_settop(state, 1);
        return 1;
    }
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    luaL_addlstring(&buffer, text.data(), begin);
    luaL_addlstring(&buffer, text.data() + end, text.size() - end);
    luaL_pushresult(&buffer);
    return 1;
}

// Two forms: with no third argument the second is a character number, otherwise the second is a
// byte position and the third the characters to move from there. Returns no values when the move
// leaves the text.
int Utf8Charpos(lua_State* state)
{
    const std::string_view text = LibraryText(state, 1);
    size_t position = 0;
    lua_Integer count = 0;
    if (lua_isnoneornil(state, 3))
    {
        // The n-th character: counted from the first, or back from the end when negative.
        const lua_Integer n = luaL_optinteger(state, 2, 1);
        position = n < 0 ? text.size() : 0;
        // The start already stands on character 1, so n = 3 takes two steps, and n = 0 gives the
        // first character like n = 1. A negative n starts at the text's end, so -1 steps back once
        // to the last character.
        count = n > 0 ? n - 1 : n;
    }
    else
    {
        position = CharStartOfByte(text, luaL_optinteger(state, 2, 1));
        count = luaL_checkinteger(state, 3);
    }
    if (!MoveByChars(text, position, count))
        return 0;
    return PushPositionAndCode(state, text, position);
}

// Fits a generic for loop as its iterator: the first call has no position and yields the first
// character, and each later call gets the last position and yields the character after it. Past
// the last character it returns nothing, which ends the loop.
int Utf8Next(lua_State* state)
{
    const std::string_view text = LibraryText(state, 1);
    const lua_Integer byte = luaL_optinteger(state, 2, 0);
    lua_Integer count = luaL_optinteger(state, 3, 1);
    size_t position = 0;
    // Byte 0 (or none) is before the first character, where one step reaches the first.
    if (byte == 0 || RelativeScriptPosition(byte, text.size()) == 0)
    {
        if (count <= 0)
            return 0;
        // The step onto the first character is already taken by `position` being 0, so the default
        // count of 1 leaves no moves.
        --count;
    }
    else
        position = CharStartOfByte(text, byte);
    if (!MoveByChars(text, position, count))
        return 0;
    return PushPositionAndCode(state, text, position);
}

int Utf8Width(lua_State* state)
{
    const bool ambiguousIsDouble = lua_toboolean(state, 2);
    const lua_Integer defaultWidth = luaL_optinteger(state, 3, 0);
    if (lua_type(state, 1) == LUA_TNUMBER)
    {
        const auto code = uint32_t(CheckedCodePoint(state, 1));
        lua_pushinteger(state, lua_Integer(ScriptCharWidth(code, ambiguousIsDouble, defaultWidth)));
        return 1;
    }
    const std::string_view text = LibraryText(state, 1);
    // Summed as Lua sums integers, wrapping: a script's default width can be any number.
    uint64_t width = 0;
    for (size_t position = 0; position < text.size();)
    {
        size_t length;
        width += uint64_t(ScriptCharWidth(LibraryCharAt(text, position, length), ambiguousIsDouble, defaultWidth));
        position += length;
    }
    lua_pushinteger(state, lua_Integer(width));
    return 1;
}

// Finds the character that covers a display column, returning its index and the column within it.
// With widths 1, 2, 1, column 3 gives index 2 and column 2 inside it. A column past the text's
// width returns only the index after the last character, here 4.
int Utf8WidthIndex(lua_State* state)
{
    const std::string_view text = LibraryText(state, 1);
    lua_Integer column = luaL_checkinteger(state, 2);
    const bool ambiguousIsDouble = lua_toboolean(state, 3);
    const lua_Integer defaultWidth = luaL_optinteger(state, 4, 0);
    column = column < 1 ? 1 : column;
    lua_Integer index = 0;
    lua_Integer covered = 0;
    for (size_t position = 0; position < text.size();)
    {
        size_t length;
        const int64_t width = ScriptCharWidth(LibraryCharAt(text, position, length), ambiguousIsDouble, defaultWidth);
        position += length;
        ++index;
        // A character without width holds no column; the column goes to the next one.
        if (width <= 0)
            continue;
        // `covered` stays below `column`, as a width is added only when it does not reach the
        // column. Subtracting here, instead of adding the width first, keeps a very large default
        // width from overflowing.
        if (column - covered <= width)
        {
            lua_pushinteger(state, index);
            lua_pushinteger(state, column - covered);
            return 2;
        }
        covered += width;
    }
    lua_pushinteger(state, index + 1);
    return 1;
}

// Compares case-folded codes character by character and returns -1, 0 or 1. The first difference
// decides by code value, not by any language's sorting order.
int Utf8Ncasecmp(lua_State* state)
{
    const std::string_view left = LibraryText(state, 1);
    const std::string_view right = LibraryText(state, 2);
    size_t l = 0;
    size_t r = 0;
    while (l < left.size() && r < right.size())
    {
        size_t leftLength;
        size_t rightLength;
        const uint32_t a = MapScriptCase(LibraryCharAt(left, l, leftLength), ScriptCaseMapping::Fold);
        const uint32_t b = MapScriptCase(LibraryCharAt(right, r, rightLength), ScriptCaseMapping::Fold);
        if (a != b)
        {
            lua_pushinteger(state, a < b ? -1 : 1);
            return 1;
        }
        l += leftLength;
        r += rightLength;
    }
    // At least one text has ended here with no difference found. If only one has, it is a prefix
    // and sorts first: "ab" against "abc" gives -1.
    const bool leftDone = l >= left.size();
    const bool rightDone = r >= right.size();
    lua_pushinteger(state, leftDone == rightDone ? 0 : (leftDone ? -1 : 1));
    return 1;
}

// The names are what scripts call. The null entry ends the list for Lua, and this must stay a true
// array, because luaL_newlib takes the table's size from its sizeof.
constexpr luaL_Reg kUtf8Functions[] = {
    {"len", &Utf8Len},
    {"sub", &Utf8Sub},
    {"reverse", &Utf8Reverse},
    {"lower", &Utf8MapCase<ScriptCaseMapping::Lower>},
    {"upper", &Utf8MapCase<ScriptCaseMapping::Upper>},
    {"title", &Utf8MapCase<ScriptCaseMapping::Title>},
    {"fold", &Utf8MapCase<ScriptCaseMapping::Fold>},
    {"byte", &Utf8Byte},
    {"char", &Utf8Char},
    {"escape", &Utf8Escape},
    {"insert", &Utf8Insert},
    {"remove", &Utf8Remove},
    {"charpos", &Utf8Charpos},
    {"next", &Utf8Next},
    {"width", &Utf8Width},
    {"widthindex", &Utf8WidthIndex},
    {"ncasecmp", &Utf8Ncasecmp},
    {"find", &ScriptFind},
    {"gmatch", &ScriptGmatch},
    {"gsub", &ScriptGsub},
    {"match", &ScriptMatch},
    {nullptr, nullptr},
};

}  // namespace

// Leaves the new table on the stack as the single result and sets no global, so the caller decides
// under which name scripts reach it.
int OpenLuaUtf8Library(lua_State* state)
{
    luaL_newlib(state, kUtf8Functions);
    return 1;
}

}  // namespace vel
