/*
 * Answers class, case and width questions about one character code at a time. For classes and
 * case, codes below 0x80 are served from a bit table or plain arithmetic, and larger ones go to
 * ICU; width always asks ICU. Raw-byte codes lie above U+10FFFF, outside Unicode, so each public
 * function that takes a character code deals with them before its first ICU call.
 */
#include "ThirdParty/LuaUtf8/ScriptUnicode.h"

#include "ThirdParty/LuaUtf8/ScriptText.h"

#include <unicode/uchar.h>

namespace vel
{
namespace
{

// A letter's position is its bit number in ScriptAsciiClasses::mBits, so 16 letters are the limit.
// A letter added here needs its own case in QueryScriptClass too, or it would behave like z.
constexpr char kScriptClassLetters[] = "acdglpsuwxz";
constexpr int kScriptClassCount = sizeof(kScriptClassLetters) - 1;
constexpr uint32_t kScriptAsciiCount = 0x80;
constexpr uint32_t kShownRawByte = 0xFFFD;

int ScriptClassSlot(uint32_t letter)
{
    for (int slot = 0; slot < kScriptClassCount; ++slot)
    {
        if (uint32_t(kScriptClassLetters[slot]) == letter)
            return slot;
    }
    return -1;
}

bool HasGeneralCategory(uint32_t code, uint32_t mask)
{
    // The macro turns the category into a single bit, so one mask can accept several categories:
    // 'A' gives the Lu bit, which U_GC_L_MASK contains.
    return (U_GET_GC_MASK(UChar32(code)) & mask) != 0;
}

bool QueryScriptClass(uint32_t code, uint32_t letter)
{
    const auto c = UChar32(code);
    switch (letter)
    {
    case 'a':
        return HasGeneralCategory(code, U_GC_L_MASK);
    case 'c':
        return HasGeneralCategory(code, U_GC_CC_MASK);
    case 'd':
        return HasGeneralCategory(code, U_GC_ND_MASK);
    case 'g':
        return HasGeneralCategory(code,
                                  U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK | U_GC_P_MASK | U_GC_S_MASK | U_GC_CO_MASK);
    case 'l':
        return HasGeneralCategory(code, U_GC_LL_MASK);
    case 'p':
        return HasGeneralCategory(code, U_GC_P_MASK | U_GC_S_MASK);
    case 's':
        return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) != 0;
    case 'u':
        return HasGeneralCategory(code, U_GC_LU_MASK);
    case 'w':
        return HasGeneralCategory(code, U_GC_L_MASK | U_GC_ND_MASK);
    case 'x':
        return u_hasBinaryProperty(c, UCHAR_HEX_DIGIT) != 0;
    default:
        // Serves z, and also letters that have no class. InScriptClass sends only codes from 0x80
        // up here directly, so for those an unknown letter is false.
        return code == 0;
    }
}

// The classes of the ASCII characters, asked of ICU once: patterns over plain text then test a
// bit instead of calling into ICU for every character.
struct ScriptAsciiClasses
{
    uint16_t mBits[kScriptAsciiCount];

    ScriptAsciiClasses()
    {
        for (uint32_t code = 0; code < kScriptAsciiCount; ++code)
        {
            mBits[code] = 0;
            for (int slot = 0; slot < kScriptClassCount; ++slot)
            {
                // For example '7' is in d, g, w and x, slots 2, 3, 8 and 9, so its entry becomes
                // 0x30C.
                if (QueryScriptClass(code, uint32_t(kScriptClassLetters[slot])))
                    mBits[code] = uint16_t(mBits[code] | (1u << slot));
            }
        }
    }
};

const ScriptAsciiClasses& AsciiClasses()
{
    // Built on the first call; the language makes that initialisation happen once even when
    // threads race to it.
    static const ScriptAsciiClasses sClasses;
    return sClasses;
}

bool IsZeroWidth(UChar32 c, int8_t category)
{
    // Spacing combining marks are not listed, so unless a later test catches them they get a width
    // from the East Asian lookup.
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR)
        return true;
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return true;
    // Conjoining jamo after the leading consonant join the syllable's column.
    const int32_t syllable = u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE);
    return syllable == U_HST_VOWEL_JAMO || syllable == U_HST_TRAILING_JAMO;
}

bool IsUnprintable(int8_t category)
{
    return category == U_CONTROL_CHAR || category == U_SURROGATE || category == U_UNASSIGNED ||
           category == U_LINE_SEPARATOR || category == U_PARAGRAPH_SEPARATOR;
}

}  // namespace

uint32_t MapScriptCase(uint32_t code, ScriptCaseMapping mapping)
{
    if (IsRawByteCode(code))
        return code;
    if (code < kScriptAsciiCount)
        return MapScriptAsciiCase(code, mapping);
    // These ICU calls return one code point, so a character whose full mapping is longer stays as
    // it is: U+00DF under Upper remains U+00DF, not "SS".
    const auto c = UChar32(code);
    switch (mapping)
    {
    case ScriptCaseMapping::Lower:
        return uint32_t(u_tolower(c));
    case ScriptCaseMapping::Upper:
        return uint32_t(u_toupper(c));
    case ScriptCaseMapping::Title:
        return uint32_t(u_totitle(c));
    case ScriptCaseMapping::Fold:
        return uint32_t(u_foldCase(c, U_FOLD_CASE_DEFAULT));
    }
    return code;
}

bool IsScriptClassLetter(uint32_t letter)
{
    return ScriptClassSlot(letter) >= 0;
}

bool InScriptClass(uint32_t code, uint32_t classLetter)
{
    if (IsRawByteCode(code))
        return false;
    if (code < kScriptAsciiCount)
    {
        const int slot = ScriptClassSlot(classLetter);
        // The slot test comes first because a shift by -1 is undefined. For '7' and 'd' the slot
        // is 2, and 0x30C & 4 is set.
        return slot >= 0 && (AsciiClasses().mBits[code] & (1u << slot)) != 0;
    }
    return QueryScriptClass(code, classLetter);
}

int64_t ScriptCharWidth(uint32_t code, bool ambiguousIsDouble, int64_t defaultWidth)
{
    // U+FFFD is a symbol of Ambiguous width, so a raw byte takes 1 or 2 columns and never
    // `defaultWidth`.
    const auto c = UChar32(IsRawByteCode(code) ? kShownRawByte : code);
    const int8_t category = u_charType(c);
    // Must come before the width lookup: the combining accent U+0301 is itself Ambiguous and would
    // otherwise count as 1 or 2 columns.
    if (IsUnprintable(category) || IsZeroWidth(c, category))
        return defaultWidth;
    switch (u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH))
    {
    case U_EA_WIDE:
    case U_EA_FULLWIDTH:
        return 2;
    case U_EA_AMBIGUOUS:
        return ambiguousIsDouble ? 2 : 1;
    default:
        return 1;
    }
}

}  // namespace vel
