#pragma once
// Free functions on 8-bit texts (bytes, UTF-8 where they hold text; lengths and positions are
// byte counts) and on 32-bit texts (one code point per element).
//
// Splitting appends to the output list and never clears it first; an empty piece is never
// produced, so leading, trailing and repeated delimiters yield nothing. The views of SplitViews
// point into the source text and are valid while that text lives unchanged.
//
// Programming errors are reported through the assertion hook and then take a harmless road:
// an empty search text replaces nothing, a piece length of 0 splits nothing, a negative pad
// amount appends nothing.
//
// Every function is re-entrant and keeps no state.
#include "Code/Helpers/utf8.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{
namespace StringExtensions
{
using StringList = std::vector<std::string>;
using StringViewList = std::vector<std::string_view>;

void Split(const std::string& text, StringList& out, char delimiter);
// Only the first character of `delimiter` counts (the zero character when it is empty).
void SplitFrom(const std::string& text, const std::string& delimiter, StringList& out, size_t start);
StringList SplitFrom(const std::string& text, const std::string& delimiter, size_t start);
// Pieces separated by any character of `delimiters`.
void SplitAny(const std::string& text, std::string_view delimiters, StringList& out, size_t start);
StringList SplitAny(const std::string& text, std::string_view delimiters, size_t start);
StringViewList SplitViews(const std::string& text, const std::string& delimiter, size_t start);
// Consecutive pieces of `length` bytes from the start; the last one holds the rest.
StringList SplitEvery(const std::string& text, size_t length);

std::string Join(const std::string& separator, const StringList& list);

// Every occurrence of `search`, left to right without overlap; replacement text is never
// searched again.
void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement);
std::string Replace(const std::string& source, const std::string& search, const std::string& replacement);

void PadRight(std::string& text, int32_t padAmount, char character);
void PadRight(U32String& text, int32_t padAmount, char32_t character);

// Markup-aware casing: letters of format names between "{" and "}" and of escape words running
// from "\" to the next space stay as they are. Under Russian and Polish the text is cased by code
// point through a UTF-8 locale object (code points above U+FFFF unchanged); under any other
// language only ASCII letters change, so multi-byte characters are never altered byte by byte.
// ToLower changes the text only under Russian. These two read the language unit and are defined
// beside it (Helpers/Localization/LocalizedCasing.cpp), so that the core runtime stays free of it.
void ToUpper(std::string& text);
void ToLower(std::string& text);

// True when `candidate` occurs in `text` starting exactly at `position`; an empty candidate
// matches at every position up to the text's length.
bool MatchesAt(const std::string& text, const std::string& candidate, size_t position);
bool MatchesAt(const U32String& text, const U32String& candidate, size_t position);

// The characters strictly between a leading double quote and the next one; otherwise a copy.
std::string Unquote(const std::string& text);

// UTF-8 (zero-terminated) to code points and back, with the rules of Helpers/utf8.h.
U32String ToU32String(const char* text);
std::string ToUtf8String(const U32String& text);
}  // namespace StringExtensions
}  // namespace vel
