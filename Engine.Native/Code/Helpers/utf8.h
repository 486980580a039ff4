#pragma once
// UTF-8 text and 32-bit code points (UCS-4).
//
// Decoding never fails and never yields a wrong character: every ill-formed sequence becomes
// U+FFFD, one per maximal ill-formed subpart (the longest prefix of a sequence that could still
// have been well formed), and decoding resumes at the first byte that did not fit. This covers
// stray continuation bytes, overlong forms (C0 80), surrogates (ED A0 80), values above U+10FFFF,
// the old 5- and 6-byte forms, and sequences cut short by another lead byte or by the end of the
// input. A zero byte inside the counted input is U+0000.
//
// Encoding writes the standard byte forms; code points above U+10FFFF are skipped, and encoding
// stops at the first code point that does not fit the remaining space.
//
// The character-boundary helpers step over exactly the units the decoder produces, so a caret
// that moves with them never splits a character, and an edit between two boundaries removes or
// inserts whole characters only.
#include <cstddef>
#include <string>

namespace vel
{

// One code point per element; keeps its own terminating zero.
using U32String = std::u32string;

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
// Bytes that one code point needs at most, in either direction of the conversion.
constexpr size_t kMaxUtf8BytesPerCodePoint = 4;

// Decodes `count` bytes into at most `capacity` code points; returns the number written.
// One code point never takes less than one byte, so a capacity of `count` always suffices.
size_t DecodeUtf8(char32_t* out, size_t capacity, const char* in, size_t count);

// Encodes `count` code points into at most `size` bytes; returns the number of bytes written.
size_t EncodeUtf8(char* out, size_t size, const char32_t* codePoints, size_t count);

// The UTF-8 form of `text` (code points above U+10FFFF are skipped).
std::string Utf32ToUtf8String(const U32String& text);
// Appends the UTF-8 form of the zero-terminated `text` to `out` (null appends nothing), converting
// through a 512-byte buffer; returns `out`.
std::string& AppendUtf32(std::string& out, const char32_t* text);

// The code points of a zero-terminated UTF-8 text (null gives an empty string). The decoding
// runs through a temporary tagged buffer; when that cannot be had the error is logged and the
// result is empty.
U32String getucs_malloc(const char* text);

// Bytes of the character that the byte `lead` starts, judged by that byte alone, as text boxes
// step their caret: 2 for C0-DF, 3 for E0-EF, 4 for F0-F7, and 1 for ASCII and for bytes that start
// no character, so that malformed text still moves one byte at a time.
size_t Utf8LeadByteLength(unsigned char lead);

// Byte position where the character after `position` begins (the text's length at the end).
size_t Utf8NextCharStart(const char* text, size_t length, size_t position);
// Byte position where the character before `position` begins (0 at the start).
size_t Utf8PreviousCharStart(const char* text, size_t length, size_t position);

}  // namespace vel
