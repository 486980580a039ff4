#pragma once
// Unicode properties and simple case mappings of script characters (codes as ScriptText.h reads
// them), taken from ICU. A raw byte is in no class and maps to itself.
#include <cstdint>

namespace vel
{

enum class ScriptCaseMapping
{
    Lower,
    Upper,
    Title,
    Fold,
};

// The character's simple (one code point to one) mapping.
uint32_t MapScriptCase(uint32_t code, ScriptCaseMapping mapping);

// The same for an ASCII character: ASCII maps only between the two Latin alphabets, so plain text
// needs no lookup.
constexpr uint32_t MapScriptAsciiCase(uint32_t code, ScriptCaseMapping mapping)
{
    const bool toLower = mapping == ScriptCaseMapping::Lower || mapping == ScriptCaseMapping::Fold;
    if (toLower && code >= 'A' && code <= 'Z')
        return code + ('a' - 'A');
    if (!toLower && code >= 'a' && code <= 'z')
        return code - ('a' - 'A');
    return code;
}

// True for the lower-case letters of the pattern classes: a c d g l p s u w x, and z (the zero
// character, kept as Lua 5.2 keeps it).
bool IsScriptClassLetter(uint32_t letter);
// Whether the character is in the class of the lower-case class letter:
//   a letters (L*)              c controls (Cc)                    d decimal digits (Nd)
//   g printing, not space (L* M* N* P* S* Co)                      l lower case (Ll)
//   p punctuation and symbols (P* S*; on ASCII exactly C's ispunct)
//   s White_Space               u upper case (Lu)                  w letters and decimal digits
//   x Hex_Digit                 z U+0000
bool InScriptClass(uint32_t code, uint32_t classLetter);

// Columns the character takes: East Asian Wide and Fullwidth 2, Ambiguous 1 (2 when
// `ambiguousIsDouble`), zero-width (marks, format and default-ignorable characters, conjoining
// vowel and final jamo) and unprintable ones (controls, separators of lines and paragraphs,
// surrogates, unassigned) `defaultWidth`, every other 1. A raw byte is shown as U+FFFD.
int64_t ScriptCharWidth(uint32_t code, bool ambiguousIsDouble, int64_t defaultWidth);

}  // namespace vel
