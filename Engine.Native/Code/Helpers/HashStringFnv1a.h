#pragma once
// 32-bit FNV-1a string hashes (offset basis 0x811c9dc5, prime 16777619; each byte XORed in, then
// multiplied), the keys of the generated name switches of the data readers and reflection
// lookups. Both are constexpr so that hashes of names can be case labels. A null text hashes like
// the empty text; bytes of 0x80 and above are hashed as they are.
#include <cstdint>

namespace vel
{

constexpr uint32_t kFnv1aOffsetBasis = 0x811c9dc5u;
constexpr uint32_t kFnv1aPrime = 16777619u;

constexpr uint32_t HashStringFnv1a(const char* text)
{
    uint32_t hash = kFnv1aOffsetBasis;
    for (; text != nullptr && *text != '\0'; ++text)
    {
        hash ^= static_cast<uint8_t>(*text);
        hash *= kFnv1aPrime;
    }
    return hash;
}

// HashStringFnv1a of the text with ASCII 'a' to 'z' taken as 'A' to 'Z': the key of the switches
// that ignore letter case.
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

}  // namespace vel
