#pragma once
// Script text as characters: bytes read as UTF-8 by the script library "utf8".
//
// A well-formed sequence (the standard forms: no overlongs, no surrogates, nothing above U+10FFFF)
// is one character. Every other byte is a character of its own, a raw byte, so any text splits
// into characters and nothing fails. A raw byte has its own code, kRawByteCode plus the byte, which
// no real character has: a raw C0 never equals, sorts beside or falls into a class with U+00C0.
// Scripts see a raw byte's code as the byte itself (ScriptCodeOf).
//
// Every non-continuation byte starts a character, so the split is the same whether read from the
// text's start or from any character start; stepping back from a character start finds the one
// before it without reading from the start.
#include <cstddef>
#include <cstdint>

namespace vel
{

constexpr uint32_t kRawByteCode = 0x110000;
constexpr uint32_t kMaxScriptCodePoint = 0x10FFFF;
constexpr size_t kMaxScriptCharBytes = 4;

constexpr bool IsRawByteCode(uint32_t code)
{
    return code >= kRawByteCode;
}

// The code scripts see: a raw byte's code is the byte.
constexpr uint32_t ScriptCodeOf(uint32_t code)
{
    return IsRawByteCode(code) ? code - kRawByteCode : code;
}

// A code point that can be written as well-formed UTF-8: 0..U+10FFFF without the surrogates.
constexpr bool IsWritableCodePoint(int64_t value)
{
    return value >= 0 && value <= kMaxScriptCodePoint && (value < 0xD800 || value > 0xDFFF);
}

// Reads the character at byte `position` (< size) into `code`; returns its length in bytes (1-4).
size_t ReadScriptChar(const char* text, size_t size, size_t position, uint32_t& code);

// The start of the character that holds byte `position` (< size).
size_t ScriptCharStartAt(const char* text, size_t size, size_t position);
// The start of the character before the one starting at `position` (0 < position <= size).
size_t ScriptCharStartBefore(const char* text, size_t size, size_t position);

// Steps over at most `count` characters from the character start `position`; `stepped` gets how
// many there were. Returns the byte position reached (size when the text ran out).
size_t SkipScriptChars(const char* text, size_t size, size_t position, size_t count, size_t& stepped);
// The number of characters in bytes [begin, end) of a text of `size` bytes; both are character
// starts (or the text's end).
size_t CountScriptChars(const char* text, size_t size, size_t begin, size_t end);

// A position as string.sub reads one, in a text of `length` characters: a negative one counts from
// the end (-1 the last), and one before the start gives 0.
constexpr size_t RelativeScriptPosition(int64_t position, size_t length)
{
    if (position >= 0)
        return size_t(position);
    if (uint64_t(-(position + 1)) >= length)
        return 0;
    return length - size_t(-(position + 1));
}

// Writes a writable code point (IsWritableCodePoint) as UTF-8; returns the bytes written (1-4).
size_t WriteScriptChar(char* out, uint32_t code);

}  // namespace vel
