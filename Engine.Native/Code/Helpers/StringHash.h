#pragma once
// String hashes shared by the data readers, reflection lookups and the option registry.
// HashStringFnv1a is the 32-bit FNV-1a hash of a NUL-terminated text; it is constexpr so that
// generated name switches can use its values as case labels. The case-insensitive pair keys the
// option registry: names that differ only in letter case, or in a space, control character,
// double quote, apostrophe or backslash where the other name has a hyphen, are one key; a byte
// of 0x80 or above counts as its low 7 bits. Equal keys always have equal hashes.
//
// HashFieldName keys the lookups by name of texts that no data file stores by hash (record field
// names): it reads 8 bytes at a time. Its values are this program's own and never written out.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace vel
{

constexpr uint32_t kFnv1aOffsetBasis = 0x811c9dc5u;
constexpr uint32_t kFnv1aPrime = 16777619u;

constexpr uint32_t HashStringFnv1a(const char* text)
{
    uint32_t hash = kFnv1aOffsetBasis;
    if (!text)
        return hash;
    for (; *text; ++text)
    {
        hash ^= static_cast<uint8_t>(*text);
        hash *= kFnv1aPrime;
    }
    return hash;
}

// HashStringFnv1a of the first `length` bytes of a text that need not end there.
constexpr uint32_t HashStringFnv1a(const char* text, size_t length)
{
    uint32_t hash = kFnv1aOffsetBasis;
    for (size_t i = 0; i < length; ++i)
    {
        hash ^= static_cast<uint8_t>(text[i]);
        hash *= kFnv1aPrime;
    }
    return hash;
}

// HashStringFnv1a of the text with ASCII 'a' to 'z' taken as 'A' to 'Z' (other bytes, 0x80 and
// above included, unchanged): the key of the generated switches that ignore letter case.
constexpr uint32_t HashStringFnv1aUpper(const char* text)
{
    uint32_t hash = kFnv1aOffsetBasis;
    for (; text != nullptr && *text != '\0'; ++text)
    {
        uint8_t byte = static_cast<uint8_t>(*text);
        if (byte >= 'a' && byte <= 'z')
            byte = static_cast<uint8_t>(byte - ('a' - 'A'));
        hash ^= byte;
        hash *= kFnv1aPrime;
    }
    return hash;
}

namespace FieldNameHashing
{
constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kFinalMultiplier = 0xD6E8FEB86659FD93ull;

// Bytes [0, count) of `text` as a little-endian word, count at most 8.
constexpr uint64_t LoadWord(const char* text, size_t count)
{
    uint64_t word = 0;
    if (std::is_constant_evaluated() || count != 8)
    {
        for (size_t i = 0; i < count; ++i)
            word |= uint64_t{static_cast<uint8_t>(text[i])} << (8 * i);
        return word;
    }
    __builtin_memcpy(&word, text, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

constexpr uint64_t Mix(uint64_t hash, uint64_t word)
{
    hash = (hash ^ word) * kMultiplier;
    return hash ^ (hash >> 31);
}
}  // namespace FieldNameHashing

// The field-name hash of the first `length` bytes of `text`.
constexpr uint32_t HashFieldName(const char* text, size_t length)
{
    using namespace FieldNameHashing;
    uint64_t hash = (length + 1) * kFinalMultiplier;
    size_t i = 0;
    for (; i + 8 <= length; i += 8)
        hash = Mix(hash, LoadWord(text + i, 8));
    if (i < length)
    {
        const size_t tail = length - i;
        // At run time a text of 8 bytes or more reads its tail as the last 8 bytes shifted down:
        // the same little-endian word, without a byte loop.
        uint64_t word = 0;
        if (std::is_constant_evaluated() || length < 8)
            word = LoadWord(text + i, tail);
        else
            word = LoadWord(text + length - 8, 8) >> (8 * (8 - tail));
        hash = Mix(hash, word);
    }
    hash ^= hash >> 32;
    hash *= kFinalMultiplier;
    return static_cast<uint32_t>(hash >> 32);
}

// The field-name hash of a NUL-terminated text.
constexpr uint32_t HashFieldName(const char* text)
{
    return HashFieldName(text, std::char_traits<char>::length(text));
}

// The folding applied to each character by the case-insensitive key (indexed by its low 7 bits).
char FoldKeyCharacter(char character);

// Hash functor of the case-insensitive key: FNV-1 order (multiply, then XOR the folded character)
// from the FNV offset basis; the text ends at its first NUL.
struct CaseInsensitiveStringHash
{
    uint32_t operator()(const char* text) const;
    uint32_t operator()(const std::string& text) const { return (*this)(text.c_str()); }
};

// Equality functor of the case-insensitive key. A null text equals nothing but itself.
struct CaseInsensitiveStringEqual
{
    bool operator()(const char* a, const char* b) const;
    bool operator()(const std::string& a, const std::string& b) const { return (*this)(a.c_str(), b.c_str()); }
};

}  // namespace vel
