// The script library "utf8" as scripts call it: each case is a Lua expression evaluated in a state
// opened as the engine opens it, and the text of its results.
#include "Code/Script/LuaInterface.h"

#include <lauxlib.h>
#include <lua.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Both members are bare pointers that own nothing, so the text they point to must outlive the
// ExpectCases call. String literals do, and so do temporaries built in the same full expression as
// the call, which the gmatch cases rely on.
struct Utf8Case
{
    // Evaluate puts "return " in front of this text, so it has to be an expression or a
    // comma-separated list of them, not a statement. Statements need wrapping in a function that
    // is called on the spot.
    const char* mExpression;
    // The results joined by ", ": strings in single quotes, numbers, booleans and nil as Lua
    // writes them; nothing gives ""; an error gives "error: " and its message.
    const char* mExpected;
};

class LuaUtf8Test : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each TEST_F, so mLua is not carried from one test to the
    // next, while the cases inside one test share its state.
    void TearDown() override { mLua.Close(); }

    // Compiles and runs the expression, then turns whatever it left on the stack into one line of
    // text. Compile errors and run-time errors take the same path and become text too, so a case
    // can expect a failure just as it expects a value.
    std::string Evaluate(const std::string& expression)
    {
        lua_State* state = mLua.GetState();
        // Results are counted from this height rather than from 1, so the count stays right
        // whatever the state already holds on its stack.
        const int base = lua_gettop(state);
        const std::string chunk = "return " + expression;
        std::string text;
        if (luaL_loadbuffer(state, chunk.data(), chunk.size(), "=case") != LUA_OK ||
            lua_pcall(state, 0, LUA_MULTRET, 0) != LUA_OK)
        {
            // Errors raised by the library carry the position of the chunk that called it.
            std::string message = lua_tostring(state, -1);
            const std::string where = "case:1: ";
            if (message.compare(0, where.size(), where) == 0)
                message.erase(0, where.size());
            // String results are wrapped in quotes, so a returned string that happens to begin
            // with "error: " cannot be mistaken for a failure.
            text = "error: " + message;
        }
        else
        {
            // The top is read once before the loop because luaL_tolstring pushes a string for each
            // value it converts. Reading it again on each pass would take those pushed strings for
            // further results.
            const int top = lua_gettop(state);
            for (int i = base + 1; i <= top; ++i)
            {
                if (i > base + 1)
                    text += ", ";
                // The type is tested exactly, since lua_isstring also accepts numbers. With it,
                // the code point 97 would print as '97' and look the same as a string result.
                if (lua_type(state, i) == LUA_TSTRING)
                {
                    // The length comes from Lua so that a string with a zero byte inside is copied
                    // whole instead of ending at that byte.
                    size_t size = 0;
                    const char* value = lua_tolstring(state, i, &size);
                    text += "'" + std::string(value, size) + "'";
                }
                else
                    text += luaL_tolstring(state, i, nullptr);
            }
        }
        // Drops the results, the strings pushed by luaL_tolstring, or the error message, whichever
        // path was taken. Without it the stack would grow with each case run in the same state.
        lua_settop(state, base);
        return text;
    }

    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing case, and
    // the expression streamed behind it says which one failed. The expected text is compared up to
    // its first zero byte, as it is a plain C string.
    void ExpectCases(const std::vector<Utf8Case>& cases)
    {
        for (const Utf8Case& item : cases)
            EXPECT_EQ(Evaluate(item.mExpression), item.mExpected) << item.mExpression;
    }

    LuaInterface mLua;
};

// 'aé中😀b': one character each of one, two, three and four bytes, then one more.
#define MIXED "'a\u00e9\u4e2d\U0001F600b'"

TEST_F(LuaUtf8Test, LenCountsCharactersAndEachStrayByteAsOne)
{
    // A malformed sequence is not skipped or merged: each of its bytes counts by itself. In
    // '\xE2\x82x' the lead byte E2 asks for two more bytes, 82 fits and x does not, so E2, 82 and
    // x give 3. A number argument is taken as its decimal text, which makes 123 three characters
    // long.
    ExpectCases({
        {"utf8.len('')", "0"},
        {"utf8.len('hello')", "5"},
        {"utf8.len(" MIXED ")", "5"},
        {"utf8.len('a\\0b')", "3"},
        {"utf8.len(123)", "3"},
        {"utf8.len('\\xFF\\x80')", "2"},
        {"utf8.len('\\xC0\\x80')", "2"},            // overlong
        {"utf8.len('\\xE2\\x82')", "2"},            // cut short by the end
        {"utf8.len('\\xE2\\x82x')", "3"},           // cut short by another character
        {"utf8.len('\\xED\\xA0\\x80')", "3"},       // a surrogate
        {"utf8.len('\\xF4\\x90\\x80\\x80')", "4"},  // above U+10FFFF
        {"utf8.len()", "error: bad argument #1 to 'len' (string expected, got no value)"},
    });
}

TEST_F(LuaUtf8Test, SubFollowsStringSubInCharacters)
{
    // Negative indices count from the end, so in the five characters of MIXED -2 is character 4.
    // Ends out of range are clamped: 0 and -100 become 1, and 100 becomes 5. A start past the end,
    // or behind the stop, gives an empty string and no error.
    ExpectCases({
        {"utf8.sub(" MIXED ", 2)", "'\u00e9\u4e2d\U0001F600b'"},
        {"utf8.sub(" MIXED ", 2, 3)", "'\u00e9\u4e2d'"},
        {"utf8.sub(" MIXED ", -2)", "'\U0001F600b'"},
        {"utf8.sub(" MIXED ", -3, -2)", "'\u4e2d\U0001F600'"},
        {"utf8.sub(" MIXED ", 0)", "'a\u00e9\u4e2d\U0001F600b'"},
        {"utf8.sub(" MIXED ", -100, 2)", "'a\u00e9'"},
        {"utf8.sub(" MIXED ", 4, 100)", "'\U0001F600b'"},
        {"utf8.sub(" MIXED ", 6)", "''"},
        {"utf8.sub(" MIXED ", 3, 2)", "''"},
        {"utf8.sub('', 1)", "''"},
        {"utf8.sub('a\\xFFb', 2, 2) == '\\xFF'", "true"},
        {"utf8.sub('a\\xE2\\x82\\xACb', 2, 2)", "'\u20ac'"},
        {"utf8.sub('abc')", "error: bad argument #2 to 'sub' (number expected, got no value)"},
    });
}

TEST_F(LuaUtf8Test, ReverseKeepsEachCharactersBytes)
{
    // The order of characters turns round but the bytes within each stay in order, or the result
    // would be ill-formed. Stray bytes move as single units: 61 E2 82 62 becomes 62 82 E2 61.
    ExpectCases({
        {"utf8.reverse('')", "''"},
        {"utf8.reverse('abc')", "'cba'"},
        {"utf8.reverse(" MIXED ")", "'b\U0001F600\u4e2d\u00e9a'"},
        {"utf8.reverse('a\\xE2\\x82b') == 'b\\x82\\xE2a'", "true"},
        {"utf8.reverse('\u20ac\\xFF') == '\\xFF\u20ac'", "true"},
    });
}

TEST_F(LuaUtf8Test, CaseMappingsAreUnicodesSimpleOnes)
{
    // A string is mapped character by character and gives a string, while a number is taken as a
    // code point and gives a number: 0x1C6 is 454, its upper case 452 and its title case 453. A
    // character without a one-to-one mapping stays as it is, as the sharp s does in upper. Lower
    // leaves the final sigma alone, but fold turns it into the ordinary small sigma so that both
    // forms compare equal. Title maps each character, not just the first of a word.
    ExpectCases({
        {"utf8.upper('h\u00e9llo w\u00f6rld')", "'H\u00c9LLO W\u00d6RLD'"},
        {"utf8.lower('\u00c0\u00c9\u00ce\u00d5\u00dc')", "'\u00e0\u00e9\u00ee\u00f5\u00fc'"},
        {"utf8.lower('\uff21\uff22')", "'\uff41\uff42'"},
        {"utf8.upper('\U00010428')", "'\U00010400'"},
        // Title case differs from upper case for the digraphs.
        {"utf8.upper('\u01c6')", "'\u01c4'"},
        {"utf8.title('\u01c6')", "'\u01c5'"},
        {"utf8.lower('\u01c5')", "'\u01c6'"},
        {"utf8.title('abc')", "'ABC'"},
        // Simple mappings never change the number of characters.
        {"utf8.upper('stra\u00dfe')", "'STRA\u00dfE'"},
        {"utf8.upper('\u0131')", "'I'"},
        {"utf8.lower('\u0130')", "'i'"},
        {"utf8.lower('\u03c2')", "'\u03c2'"},
        {"utf8.fold('\u03a3\u0391\u03c2')", "'\u03c3\u03b1\u03c3'"},
        {"utf8.fold('ABC')", "'abc'"},
        {"utf8.upper('')", "''"},
        // Stray bytes are not characters to map.
        {"utf8.upper('a\\xFFb\\xC3') == 'A\\xFFB\\xC3'", "true"},
        {"utf8.upper(0x1C6)", "452"},
        {"utf8.title(0x1C6)", "453"},
        {"utf8.lower(65)", "97"},
        {"utf8.fold(0x3A3)", "963"},
        {"utf8.upper(0x110000)", "error: bad argument #1 to 'upper' (value out of range)"},
        {"utf8.lower(-1)", "error: bad argument #1 to 'lower' (value out of range)"},
        {"utf8.fold({})", "error: bad argument #1 to 'fold' (string expected, got table)"},
    });
}

TEST_F(LuaUtf8Test, ByteGivesCodePointsAndCharWritesThem)
{
    // Without an end index byte returns one character's code point, and an empty range returns no
    // values at all rather than nil. A stray byte is reported by its own value, so 255 may stand
    // for the byte FF or for U+00FF, and the number alone does not tell which. In char the error
    // names the offending argument, so a bad second value is reported as #2.
    ExpectCases({
        {"utf8.byte(" MIXED ")", "97"},
        {"utf8.byte(" MIXED ", 2)", "233"},
        {"utf8.byte(" MIXED ", 1, -1)", "97, 233, 20013, 128512, 98"},
        {"utf8.byte(" MIXED ", -2)", "128512"},
        {"utf8.byte(" MIXED ", 0, 2)", "97, 233"},
        {"utf8.byte(" MIXED ", 10)", ""},
        {"utf8.byte(" MIXED ", 3, 2)", ""},
        {"utf8.byte('')", ""},
        {"utf8.byte('\\xC3\\xA9\\x80\\xFF', 1, -1)", "233, 128, 255"},
        {"utf8.char()", "''"},
        {"utf8.char(72, 233, 0x4E2D, 0x1F600)", "'H\u00e9\u4e2d\U0001F600'"},
        {"utf8.char('65')", "'A'"},
        {"utf8.char(0) == '\\0'", "true"},
        {"utf8.char(0x10FFFF) == '\\xF4\\x8F\\xBF\\xBF'", "true"},
        {"utf8.char(0x110000)", "error: bad argument #1 to 'char' (value out of range)"},
        {"utf8.char(65, -1)", "error: bad argument #2 to 'char' (value out of range)"},
        // A surrogate would be ill-formed text too.
        {"utf8.char(0xD800)", "error: bad argument #1 to 'char' (value out of range)"},
        {"utf8.char('x')", "error: bad argument #1 to 'char' (number expected, got string)"},
    });
}

TEST_F(LuaUtf8Test, EscapeWritesCodePoints)
{
    // Digits after % or %u are decimal and digits after %x are hexadecimal, with or without
    // braces: %u{8364} and %x{20AC} are the same character, as 0x20AC is 8364. A % before
    // something else yields that character itself, so '%xg' gives 'xg' because g is no hex digit.
    // Twenty nines exceed what 64 bits can hold, and must be refused as out of range instead of
    // wrapping round to some valid code point.
    ExpectCases({
        {"utf8.escape('%65%{66}%u67%u{68}%x45%x{46}')", "'ABCDEF'"},
        {"utf8.escape('%x{20AC} %u{8364} %8364 %x1F600')", "'\u20ac \u20ac \u20ac \U0001F600'"},
        {"utf8.escape('%%%a%\u00e9')", "'%a\u00e9'"},
        {"utf8.escape('%xg%u!')", "'xgu!'"},
        {"utf8.escape('plain \u4e2d')", "'plain \u4e2d'"},
        {"utf8.escape('')", "''"},
        {"utf8.escape('%x{110000}')", "error: bad argument #1 to 'escape' (value out of range)"},
        {"utf8.escape('%99999999999999999999')", "error: bad argument #1 to 'escape' (value out of range)"},
        {"utf8.escape('%xD800')", "error: bad argument #1 to 'escape' (value out of range)"},
        {"utf8.escape('%{12')", "error: malformed escape sequence (a number expected in braces)"},
        {"utf8.escape('%u{}')", "error: malformed escape sequence (a number expected in braces)"},
        {"utf8.escape('abc%')", "error: malformed escape sequence (ends with '%')"},
    });
}

TEST_F(LuaUtf8Test, InsertAndRemoveWorkOnCharacters)
{
    // The insert position names the character the new text goes in front of, so in a
    // three-character string 4 appends and -1 lands before the last character. A missing or nil
    // position appends. Remove without indices takes off the last character, with a start alone it
    // removes to the end, and an empty range leaves the string unchanged.
    ExpectCases({
        {"utf8.insert('a\u00e9\u4e2d', 'X')", "'a\u00e9\u4e2dX'"},
        {"utf8.insert('a\u00e9\u4e2d', 2, 'X')", "'aX\u00e9\u4e2d'"},
        {"utf8.insert('a\u00e9\u4e2d', 1, 'X')", "'Xa\u00e9\u4e2d'"},
        {"utf8.insert('a\u00e9\u4e2d', 4, 'X')", "'a\u00e9\u4e2dX'"},
        {"utf8.insert('a\u00e9\u4e2d', 100, 'X')", "'a\u00e9\u4e2dX'"},
        {"utf8.insert('a\u00e9\u4e2d', -1, 'X')", "'a\u00e9X\u4e2d'"},
        {"utf8.insert('a\u00e9\u4e2d', -100, 'X')", "'Xa\u00e9\u4e2d'"},
        {"utf8.insert('a\u00e9\u4e2d', 0, 'X')", "'Xa\u00e9\u4e2d'"},
        {"utf8.insert('a\u00e9\u4e2d', nil, 'X')", "'a\u00e9\u4e2dX'"},
        {"utf8.insert('', 'X')", "'X'"},
        {"utf8.insert('a\\xFFb', 3, 'X') == 'a\\xFFXb'", "true"},
        {"utf8.insert('abc')", "error: bad argument #2 to 'insert' (string expected, got no value)"},
        {"utf8.remove(" MIXED ")", "'a\u00e9\u4e2d\U0001F600'"},
        {"utf8.remove(" MIXED ", 2)", "'a'"},
        {"utf8.remove(" MIXED ", 2, 3)", "'a\U0001F600b'"},
        {"utf8.remove(" MIXED ", -3, -2)", "'a\u00e9b'"},
        {"utf8.remove(" MIXED ", -100, 1)", "'\u00e9\u4e2d\U0001F600b'"},
        {"utf8.remove(" MIXED ", 6)", "'a\u00e9\u4e2d\U0001F600b'"},
        {"utf8.remove(" MIXED ", 3, 2)", "'a\u00e9\u4e2d\U0001F600b'"},
        {"utf8.remove('')", "''"},
        {"utf8.remove('a\\xE2\\x82b', 2, 3)", "'ab'"},
    });
}

// In MIXED the characters start at bytes 1, 2, 4, 7 and 11.
TEST_F(LuaUtf8Test, CharposAndNextGiveBytePositionsAndCodePoints)
{
    // With one number charpos takes a character index; with two it takes a byte position and then
    // a count of characters to move. A position inside a character first falls back to its start:
    // byte 9 lies in the character at 7, and two steps back from there pass 4 and reach 2. Next
    // moves one character on by default and treats 0 or nil as the place before the first, so 0
    // with 3 steps reaches the third character at byte 4. Moving off either end returns nothing.
    ExpectCases({
        {"utf8.charpos(" MIXED ")", "1, 97"},
        {"utf8.charpos(" MIXED ", 3)", "4, 20013"},
        {"utf8.charpos(" MIXED ", -1)", "11, 98"},
        {"utf8.charpos(" MIXED ", -5)", "1, 97"},
        {"utf8.charpos(" MIXED ", 0)", "1, 97"},
        {"utf8.charpos(" MIXED ", 6)", ""},
        {"utf8.charpos(" MIXED ", -6)", ""},
        {"utf8.charpos(" MIXED ", 2, 1)", "4, 20013"},
        {"utf8.charpos(" MIXED ", 3, 0)", "2, 233"},
        {"utf8.charpos(" MIXED ", 9, -2)", "2, 233"},
        {"utf8.charpos(" MIXED ", -2, 0)", "7, 128512"},
        {"utf8.charpos(" MIXED ", 100, -1)", "11, 98"},
        {"utf8.charpos(" MIXED ", 1, 5)", ""},
        {"utf8.charpos('', 1)", ""},
        {"utf8.charpos('a\\x80b', 2)", "2, 128"},
        {"utf8.next(" MIXED ")", "1, 97"},
        {"utf8.next(" MIXED ", 1)", "2, 233"},
        {"utf8.next(" MIXED ", 3)", "4, 20013"},
        {"utf8.next(" MIXED ", 11)", ""},
        {"utf8.next(" MIXED ", 0, 3)", "4, 20013"},
        {"utf8.next(" MIXED ", 1, 2)", "4, 20013"},
        {"utf8.next(" MIXED ", 7, -1)", "4, 20013"},
        {"utf8.next(" MIXED ", 2, 0)", "2, 233"},
        {"utf8.next(" MIXED ", -1)", ""},
        {"utf8.next(" MIXED ", nil, 0)", ""},
        {"utf8.next('')", ""},
        {"utf8.next('abc', 'x')", "error: bad argument #2 to 'next' (number expected, got string)"},
    });
}

TEST_F(LuaUtf8Test, NextWalksEveryCharacterInAGenericFor)
{
    // The generic for calls next with the string and nil first, then with the position it returned
    // last, and stops when no position comes back. That makes next usable as an iterator without a
    // closure. The stray FF takes one byte and the next character three, hence the positions 2, 3
    // and 6.
    EXPECT_EQ(Evaluate("(function() local t = {} for p, c in utf8.next, 'a\\xFF\u4e2d\U0001F600' do "
                       "t[#t + 1] = p .. ':' .. c end return table.concat(t, ' ') end)()"),
              "'1:97 2:255 3:20013 6:128512'");
}

TEST_F(LuaUtf8Test, WidthCountsColumns)
{
    // The second argument makes ambiguous characters two columns wide, and the third is the width
    // given to characters that would otherwise take none, such as tabs and combining marks.
    // Widthindex goes the other way, from a column to a character and the column within it: in
    // 'a中b' the middle character covers columns 2 and 3, so column 3 gives 2, 2. A column past the
    // end gives one more than the character count and no second value. Zero-width characters are
    // passed over, so column 2 after an accented e is character 3.
    ExpectCases({
        {"utf8.width('abc')", "3"},
        {"utf8.width('\u4e2d\u6587')", "4"},
        {"utf8.width('\uff21\uff22')", "4"},
        {"utf8.width('\U0001F600')", "2"},
        {"utf8.width('\uac00')", "2"},
        {"utf8.width('\u00a1')", "1"},
        {"utf8.width('\u00a1', true)", "2"},
        {"utf8.width('e' .. utf8.char(0x301))", "1"},
        {"utf8.width(utf8.char(0x1100, 0x1161))", "2"},
        {"utf8.width('\\t')", "0"},
        {"utf8.width('\\t', false, 3)", "3"},
        {"utf8.width('')", "0"},
        {"utf8.width('\\xFF')", "1"},
        {"utf8.width(0x4E2D)", "2"},
        {"utf8.width(65)", "1"},
        {"utf8.width(0xA1, true)", "2"},
        {"utf8.width(0x200B)", "0"},
        {"utf8.width(0x301, false, 1)", "1"},
        {"utf8.width(0x110000)", "error: bad argument #1 to 'width' (value out of range)"},
        // Default widths near the integer limit wrap in the sum and never pass the column sought.
        {"type(utf8.width('\\t\\t\\t', false, 2^62))", "'number'"},
        {"(utf8.widthindex('\\t\\t\\tx', 2^62 * 1.9, false, 2^62))", "2"},
        {"utf8.widthindex('a\u4e2db', 1)", "1, 1"},
        {"utf8.widthindex('a\u4e2db', 2)", "2, 1"},
        {"utf8.widthindex('a\u4e2db', 3)", "2, 2"},
        {"utf8.widthindex('a\u4e2db', 4)", "3, 1"},
        {"utf8.widthindex('a\u4e2db', 5)", "4"},
        {"utf8.widthindex('a\u4e2db', 0)", "1, 1"},
        {"utf8.widthindex('', 1)", "1"},
        {"utf8.widthindex('a\u00a1b', 3)", "3, 1"},
        {"utf8.widthindex('a\u00a1b', 3, true)", "2, 2"},
        {"utf8.widthindex('e' .. utf8.char(0x301) .. 'x', 2)", "3, 1"},
        {"utf8.widthindex('a\\tb', 2)", "3, 1"},
        {"utf8.widthindex('a\\tb', 2, false, 1)", "2, 1"},
        {"utf8.widthindex('abc')", "error: bad argument #2 to 'widthindex' (number expected, got no value)"},
    });
}

TEST_F(LuaUtf8Test, NcasecmpComparesFoldedCodePoints)
{
    // Folding comes before the order is decided: 'B' against 'a' gives 1 because b follows a,
    // though the unfolded B has the smaller code. When one string is the beginning of the other,
    // the shorter sorts first. Only the sign of the difference is returned, as -1, 0 or 1.
    ExpectCases({
        {"utf8.ncasecmp('abc', 'ABC')", "0"},
        {"utf8.ncasecmp('\u00c9a', '\u00e9A')", "0"},
        {"utf8.ncasecmp('\u03a3\u0391\u03a3', '\u03c3\u03b1\u03c2')", "0"},
        {"utf8.ncasecmp('a', 'b')", "-1"},
        {"utf8.ncasecmp('B', 'a')", "1"},
        {"utf8.ncasecmp('ab', 'abc')", "-1"},
        {"utf8.ncasecmp('abc', 'AB')", "1"},
        {"utf8.ncasecmp('', '')", "0"},
        {"utf8.ncasecmp('\U0001F600', '\u4e2d')", "1"},
        // A stray byte is not the character with its value.
        {"utf8.ncasecmp('\\xC0', '\u00c0')", "1"},
        {"utf8.ncasecmp('\\xC0', '\\xC0')", "0"},
        {"utf8.ncasecmp('a')", "error: bad argument #2 to 'ncasecmp' (string expected, got no value)"},
    });
}

TEST_F(LuaUtf8Test, FindGivesCharacterIndices)
{
    // Indices returned, and those from empty captures, count characters. An empty match ends one
    // before it starts, so at the end of the five characters it gives 6, 5, and a start of 7 is
    // already too far. The bytes of a valid character are not open to matching: U+00C0 is stored
    // as C3 80, yet the pattern '\x80' must not find its second byte, nor may a range of stray
    // bytes accept it by its value.
    ExpectCases({
        {"utf8.find(" MIXED ", '\u4e2d')", "3, 3"},
        {"utf8.find(" MIXED ", '\u4e2d\U0001F600')", "3, 4"},
        {"utf8.find(" MIXED ", '\u00e9', 3)", "nil"},
        {"utf8.find(" MIXED ", 'b', -1)", "5, 5"},
        {"utf8.find(" MIXED ", '\u4e2d', -100)", "3, 3"},
        {"utf8.find(" MIXED ", '\u4e2d', 100)", "nil"},
        {"utf8.find(" MIXED ", '')", "1, 0"},
        {"utf8.find(" MIXED ", '', 6)", "6, 5"},
        {"utf8.find(" MIXED ", '', 7)", "nil"},
        {"utf8.find(" MIXED ", '(\u4e2d)(.)')", "3, 4, '\u4e2d', '\U0001F600'"},
        {"utf8.find(" MIXED ", '()\U0001F600()')", "4, 4, 4, 5"},
        {"utf8.find(" MIXED ", '.', 2)", "2, 2"},
        {"utf8.find(" MIXED ", '%a+')", "1, 3"},
        {"utf8.find(" MIXED ", '[\u00e9\u4e2d]+')", "2, 3"},
        {"utf8.find(" MIXED ", '.-b')", "1, 5"},
        {"utf8.find(" MIXED ", 'x')", "nil"},
        {"utf8.find(" MIXED ", '.', 1, true)", "nil"},
        {"utf8.find('a.\u00e9', '.\u00e9', 1, true)", "2, 3"},
        // A stray byte matches only a stray byte.
        {"utf8.find('\u00c0', '\\x80')", "nil"},
        {"utf8.find('\u00c0\\x80', '\\x80')", "2, 2"},
        {"utf8.find('\u00c0', '[\\x80-\\xFF]')", "nil"},
        {"utf8.find('a\\xC3', '[\\x80-\\xFF]')", "2, 2"},
        {"utf8.find('a\u00c0', '^\u00c0')", "nil"},
        {"utf8.find('\u00c0a', '^\u00c0')", "1, 1"},
        {"utf8.find('abc', '%')", "error: malformed pattern (ends with '%')"},
        {"utf8.find(nil, 'a')", "error: bad argument #1 to 'find' (string expected, got nil)"},
    });
}

TEST_F(LuaUtf8Test, MatchTakesTheWholePatternLanguageOverCharacters)
{
    // Classes go by Unicode properties, so a Chinese character is a letter to %a, Devanagari
    // digits match %d and full-width F matches %x. The delimiters of %b may be characters of
    // several bytes and still nest. A back reference to a position capture has no text to repeat,
    // so the match fails without an error. The last two cases exceed the limits on captures and on
    // nesting, which must end in a Lua error rather than overrun the matcher.
    ExpectCases({
        {"utf8.match('h\u00e9llo w\u00f6rld', '(%a+) (%a+)')", "'h\u00e9llo', 'w\u00f6rld'"},
        {"utf8.match('key = v\u00e4lue', '(%w+)%s*=%s*(%w+)')", "'key', 'v\u00e4lue'"},
        {"utf8.match('\u00fcn\u00efc\u00f6d\u00e9', '^(.)(.-)(.)$')", "'\u00fc', 'n\u00efc\u00f6d', '\u00e9'"},
        {"utf8.match('\u65e5\u672c\u8a9e\u30c6', '()\u8a9e()')", "3, 4"},
        {"utf8.match('x\u4e2d y', '%A')", "' '"},
        {"utf8.match('\u0967\u0968\u0969 abc', '%d+')", "'\u0967\u0968\u0969'"},
        {"utf8.match('\u00c0\u00c9\u00ce\u00e0\u00e9', '%l+')", "'\u00e0\u00e9'"},
        {"utf8.match('\u00c0\u00c9\u00ce\u00e0\u00e9', '%u+')", "'\u00c0\u00c9\u00ce'"},
        {"utf8.match('\U00010400\U00010428', '%u%l')", "'\U00010400\U00010428'"},
        {"utf8.match('a\\tb', '%c') == '\\t'", "true"},
        {"utf8.match('  mot ', '%S+')", "'mot'"},
        {"utf8.match('a' .. utf8.char(0x3000) .. 'b', '%s') == utf8.char(0x3000)", "true"},
        {"utf8.match('\u00abquoted\u00bb', '%p')", "'\u00ab'"},
        {"utf8.match('a+b', '%p')", "'+'"},
        {"utf8.match('\uff26\uff26 zz', '%x+')", "'\uff26\uff26'"},
        {"utf8.match('\u4e2d \u3000', '%g+')", "'\u4e2d'"},
        {"utf8.match('a\\0b', '%z') == '\\0'", "true"},
        {"utf8.match('[[x]]', '%b[]')", "'[[x]]'"},
        {"utf8.match('\u00aba\u00abb\u00bbc\u00bb', '%b\u00ab\u00bb')", "'\u00aba\u00abb\u00bbc\u00bb'"},
        {"utf8.match('THE (qu\u00efck) fox', '%f[%a]%a+', 5)", "'qu\u00efck'"},
        {"utf8.match('\u00e7a va', '%f[%a]%a+$')", "'va'"},
        {"utf8.match('h\u00e9llo h\u00e9llo', '(h%a+) %1')", "'h\u00e9llo'"},
        {"utf8.match('abc', '()b%1')", "nil"},
        {"utf8.match('\u00e9', '[\u00e0-\u00ea]')", "'\u00e9'"},
        {"utf8.match('z', '[\u00e0-\u00ea]')", "nil"},
        {"utf8.match('a]b', '[]]')", "']'"},
        {"utf8.match('a-b', '[%-]')", "'-'"},
        {"utf8.match('a\u00e9\u4e2d', '.$')", "'\u4e2d'"},
        {"utf8.match('\u65e5\u672c', '\u65e5?\u672c')", "'\u65e5\u672c'"},
        {"utf8.match('\u672c', '\u65e5?\u672c')", "'\u672c'"},
        {"utf8.match('\u4e2d\u4e2d\u4e2d', '\u4e2d-$')", "'\u4e2d\u4e2d\u4e2d'"},
        {"utf8.match('\u4e2d\u4e2dx', '\u4e2d+')", "'\u4e2d\u4e2d'"},
        {"utf8.match('aaa', 'a-')", "''"},
        {"utf8.match('abc', '(a%2)')", "error: invalid capture index %2"},
        {"utf8.match('abc', 'a)')", "error: invalid pattern capture"},
        {"utf8.match('abc', '(a')", "error: unfinished capture"},
        {"utf8.match('abc', '[a')", "error: malformed pattern (missing ']')"},
        {"utf8.match('abc', '%f')", "error: missing '[' after '%f' in pattern"},
        {"utf8.match('abc', '%b\u4e2d')", "error: malformed pattern (missing arguments to '%b')"},
        {"utf8.match('a', ('()'):rep(33))", "error: too many captures"},
        {"utf8.match(('a'):rep(300), ('a?'):rep(300))", "error: pattern too complex"},
    });
}

TEST_F(LuaUtf8Test, GmatchIteratesMatchesAndCaptures)
{
    // A function expression to which each case appends its argument list, making it a call.
    // Matches are joined with commas, and a second capture is added after a colon when the pattern
    // has one.
    const char* kCollect = "(function(s, p) local t = {} for a, b in utf8.gmatch(s, p) do "
                           "t[#t + 1] = b and (a .. ':' .. b) or a end return table.concat(t, ',') end)";
    // The strings built here are temporaries that live until the end of this whole statement, so
    // the pointers from c_str() stay valid while ExpectCases runs. Storing the cases in a variable
    // first would leave them dangling. Over 'abc' the pattern 'a*' matches 'a' and then nothing
    // before b, before c and at the end, which gives four entries and three commas.
    ExpectCases({
        {std::string(kCollect)
             .append("('\u043e\u0434\u0438\u043d \u0434\u0432\u0430 \u0442\u0440\u0438', '%a+')")
             .c_str(),
         "'\u043e\u0434\u0438\u043d,\u0434\u0432\u0430,\u0442\u0440\u0438'"},
        {std::string(kCollect).append("('k1=v\u00e9, k2=v2', '(%w+)=(%w+)')").c_str(), "'k1:v\u00e9,k2:v2'"},
        {std::string(kCollect).append("('a\u00e9', '()')").c_str(), "'1,2,3'"},
        {std::string(kCollect).append("('abc', 'a*')").c_str(), "'a,,,'"},
        // An anchor means nothing to gmatch: '^' is a character.
        {std::string(kCollect).append("('x^\u4e2dy\u4e2d', '^\u4e2d')").c_str(), "'^\u4e2d'"},
        {std::string(kCollect).append("('', '.')").c_str(), "''"},
        {"utf8.gmatch(nil, 'a')", "error: bad argument #1 to 'gmatch' (string expected, got nil)"},
    });
}

TEST_F(LuaUtf8Test, GsubReplacesWithStringsTablesAndFunctions)
{
    // The second result counts matches, including those left unchanged: a table or function that
    // yields nil or false keeps the original text, yet the count is still 3. A limit of 0 replaces
    // nothing, while a negative one sets no limit. An empty pattern matches before each character
    // and once at the end, so five characters give 6. Numbers are accepted as replacements and
    // written as Lua prints them.
    ExpectCases({
        {"utf8.gsub('h\u00e9llo w\u00f6rld', '\u00f6', 'o')", "'h\u00e9llo world', 1"},
        {"utf8.gsub('h\u00e9llo', '', '-')", "'-h-\u00e9-l-l-o-', 6"},
        {"utf8.gsub('a\u00e9\u4e2d', '.', '%0%0')", "'aa\u00e9\u00e9\u4e2d\u4e2d', 3"},
        {"utf8.gsub('a\u00e9\u4e2d', '(.)', '[%1]', 2)", "'[a][\u00e9]\u4e2d', 2"},
        {"utf8.gsub('a\u00e9\u4e2d', '(.)', '[%1]', -1)", "'[a][\u00e9][\u4e2d]', 3"},
        {"utf8.gsub('a\u00e9\u4e2d', '.', '%%')", "'%%%', 3"},
        {"utf8.gsub('aaa', 'a', 'b', 0)", "'aaa', 0"},
        {"utf8.gsub('a\u00e9\u4e2d', '.', {['\u00e9'] = 'E', a = false})", "'aE\u4e2d', 3"},
        {"utf8.gsub('a\u00e9\u4e2d', '.', function(c) if c == '\u4e2d' then return 'Z' end end)", "'a\u00e9Z', 3"},
        {"utf8.gsub('a\u00e9\u4e2d', '()', '%1')", "'1a2\u00e93\u4e2d4', 4"},
        {"utf8.gsub('h\u00e9l', '()(.)', function(p, c) return c .. p end)", "'h1\u00e92l3', 3"},
        {"utf8.gsub('hello', 'l+', function() return 1.5 end)", "'he1.5o', 1"},
        {"utf8.gsub('abc', '%w', 5)", "'555', 3"},
        {"utf8.gsub('abc', '^a', 'X')", "'Xbc', 1"},
        {"utf8.gsub('bac', '^a', 'X')", "'bac', 0"},
        {"utf8.gsub('a\\xFFb', '\\xFF', '-')", "'a-b', 1"},
        {"utf8.gsub('\u00c0', '\\x80', 'x')", "'\u00c0', 0"},
        {"utf8.gsub('x', 'x', '%2')", "error: invalid capture index"},
        {"utf8.gsub('x', 'x', '%')", "error: invalid use of '%' in replacement string"},
        {"utf8.gsub('x', 'x', '%y')", "error: invalid use of '%' in replacement string"},
        {"utf8.gsub('x', '(x', '%1')", "error: unfinished capture"},
        {"utf8.gsub('x', 'x', true)", "error: bad argument #3 to 'gsub' (string/function/table expected)"},
        {"utf8.gsub('x', 'x', {x = {}})", "error: invalid replacement value (a table)"},
    });
}

// Over ASCII text the pattern functions answer exactly as Lua's string functions do.
TEST_F(LuaUtf8Test, PatternsOverAsciiAnswerAsTheStringLibrary)
{
    // In ASCII a character is one byte, so character indices and byte indices must agree. Pack
    // stores the number of values first, which keeps nil apart from no result, and pcall turns
    // errors into values so that their messages are compared as well. For gmatch the matches
    // collected before an error are compared, not the error itself. The raw literal passes \t and
    // \n on for Lua to interpret.
    const char* kCompare = R"lua(
        local subjects = { "", "hello world", "  key = value, k2=v2  ", "THE (quick) [brown] fox",
                           "a.b-c+d*e?f", "aaa bbb aaa", "x = 1; y = 22;\tz = 333\n", "%%%" }
        local patterns = { "", "^", "$", "^$", ".", "%a+", "%A+", "%d+", "%s*", "%w+", "%W", "%p", "%x+",
                           "%u%l*", "%c", "%g+", "[%a_][%w_]*", "[^%s]+", "[a-c]+", "[]]", "[^]a]", "[%]]",
                           "a-", "a-b", "a*", "a?b", "a+", ".-", "(.)%1", "(%a+)%s*=%s*(%w+)", "()a()",
                           "%b()", "%b[]", "%f[%a]%a+", "%f[%A]", "^(%s*)(.-)(%s*)$", "(a)(b)?", "%%",
                           "[%-+]", "x$", "^%s", "((a)(a))", "%.", "[.]", "e%?", "%bxy", "[a-]", "[-a]" }
        local mismatches = {}
        local function same(a, b)
            if #a ~= #b then return false end
            for i = 1, #a do if a[i] ~= b[i] then return false end end
            return true
        end
        local function pack(...) return { select("#", ...), ... } end
        local function check(name, a, b)
            if not same(a, b) then mismatches[#mismatches + 1] = name end
        end
        for _, s in ipairs(subjects) do
            for _, p in ipairs(patterns) do
                for _, init in ipairs({ 1, 3, -2 }) do
                    check("find " .. s .. " " .. p .. " " .. init, pack(pcall(utf8.find, s, p, init)),
                          pack(pcall(string.find, s, p, init)))
                    check("match " .. s .. " " .. p .. " " .. init, pack(pcall(utf8.match, s, p, init)),
                          pack(pcall(string.match, s, p, init)))
                end
                check("plain " .. s .. " " .. p, pack(utf8.find(s, p, 1, true)), pack(string.find(s, p, 1, true)))
                check("gsub " .. s .. " " .. p, pack(pcall(utf8.gsub, s, p, "<%0>")),
                      pack(pcall(string.gsub, s, p, "<%0>")))
                check("gsub2 " .. s .. " " .. p, pack(pcall(utf8.gsub, s, p, "%1", 2)),
                      pack(pcall(string.gsub, s, p, "%1", 2)))
                local a, b = {}, {}
                pcall(function() for x, y in utf8.gmatch(s, p) do a[#a + 1] = tostring(x) .. tostring(y) end end)
                pcall(function() for x, y in string.gmatch(s, p) do b[#b + 1] = tostring(x) .. tostring(y) end end)
                check("gmatch " .. s .. " " .. p, a, b)
            end
        end
        return table.concat(mismatches, "\n")
    )lua";
    // An empty result means that no combination differed. Otherwise the text lists each mismatch
    // by function, subject and pattern, and an error that escapes the script fails the check as
    // well, since it yields "error: " text.
    EXPECT_EQ(Evaluate(std::string("(function() ").append(kCompare).append(" end)()")), "''");
}

TEST_F(LuaUtf8Test, ARunawayPatternFailsInsteadOfRunningOn)
{
    // Twenty greedy repetitions over sixty characters that never find their end would try more
    // splits than there are nanoseconds in a year.
    EXPECT_EQ(Evaluate("utf8.find(('a'):rep(60), ('a*'):rep(20) .. 'b')"), "error: pattern too complex");
    // The limit on work must not reject ordinary backtracking. Two repetitions over sixty
    // characters allow 61 * 62 / 2 = 1891 splits from the first start and 39711 over all starts,
    // so the search has to run to its end and report that nothing matches.
    EXPECT_EQ(Evaluate("utf8.find(('a'):rep(60), ('a*'):rep(2) .. 'b')"), "nil");
}

}  // namespace
}  // namespace vel
