#include "Code/Helpers/utf8.h"

#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vel
{
namespace
{
constexpr uint8_t kContinuationMask = 0xC0;
constexpr uint8_t kContinuationTag = 0x80;
constexpr uint8_t kContinuationLow = 0x80;
constexpr uint8_t kContinuationHigh = 0xBF;

bool IsContinuation(uint8_t byte)
{
    return (byte & kContinuationMask) == kContinuationTag;
}

// Decodes the unit that starts at `in[0]` (`count` >= 1): a well-formed sequence gives its code
// point, an ill-formed one U+FFFD. Returns the bytes the unit takes.
//
// The ranges of the second byte follow the table of well-formed sequences of the Unicode
// standard: E0 needs A0..BF (no overlong 3-byte form), ED needs 80..9F (no surrogate), F0 needs
// 90..BF (no overlong 4-byte form), F4 needs 80..8F (nothing above U+10FFFF). C0, C1 and F5..FF
// never begin a well-formed sequence.
size_t DecodeOne(const uint8_t* in, size_t count, char32_t& codePoint)
{
    const uint8_t lead = in[0];
    if (lead < 0x80)
    {
        codePoint = lead;
        return 1;
    }

    size_t trailing = 0;
    uint8_t low = kContinuationLow;
    uint8_t high = kContinuationHigh;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        trailing = 1;
        value = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        trailing = 2;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        trailing = 3;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    }
    else
    {
        codePoint = kReplacementCharacter;
        return 1;
    }

    size_t used = 1;
    for (size_t k = 0; k < trailing; ++k)
    {
        if (used >= count || in[used] < low || in[used] > high)
        {
            codePoint = kReplacementCharacter;
            return used;
        }
        value = (value << 6) | (in[used] & 0x3F);
        ++used;
        low = kContinuationLow;
        high = kContinuationHigh;
    }
    codePoint = value;
    return used;
}

size_t EncodedLength(char32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint <= 0xFFFF)
        return 3;
    return codePoint > kMaxCodePoint ? 0 : 4;
}
}  // namespace

size_t DecodeUtf8(char32_t* out, size_t capacity, const char* in, size_t count)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(in);
    size_t read = 0;
    size_t written = 0;
    while (written < capacity && read < count)
    {
        read += DecodeOne(bytes + read, count - read, out[written]);
        ++written;
    }
    return written;
}

size_t EncodeUtf8(char* out, size_t size, const char32_t* codePoints, size_t count)
{
    size_t written = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const char32_t cp = codePoints[i];
        const size_t length = EncodedLength(cp);
        if (length == 0)
            continue;
        if (length > size - written)
            break;
        char* at = out + written;
        switch (length)
        {
        case 1:
            at[0] = static_cast<char>(cp);
            break;
        case 2:
            at[0] = static_cast<char>(0xC0 | (cp >> 6));
            at[1] = static_cast<char>(0x80 | (cp & 0x3F));
            break;
        case 3:
            at[0] = static_cast<char>(0xE0 | (cp >> 12));
            at[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            at[2] = static_cast<char>(0x80 | (cp & 0x3F));
            break;
        default:
            at[0] = static_cast<char>(0xF0 | (cp >> 18));
            at[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            at[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            at[3] = static_cast<char>(0x80 | (cp & 0x3F));
            break;
        }
        written += length;
    }
    return written;
}

std::string Utf32ToUtf8String(const U32String& text)
{
    std::string result(text.size() * kMaxUtf8BytesPerCodePoint, '\0');
    result.resize(EncodeUtf8(result.data(), result.size(), text.data(), text.size()));
    return result;
}

std::string& AppendUtf32(std::string& out, const char32_t* text)
{
    if (text == nullptr)
        return out;
    constexpr size_t kChunkBytes = 512;
    // Whole code points per chunk, so that no sequence is ever split between two chunks.
    constexpr size_t kChunkCodePoints = kChunkBytes / kMaxUtf8BytesPerCodePoint;
    char buffer[kChunkBytes];
    size_t remaining = std::char_traits<char32_t>::length(text);
    while (remaining > 0)
    {
        const size_t count = std::min(remaining, kChunkCodePoints);
        out.append(buffer, EncodeUtf8(buffer, sizeof(buffer), text, count));
        text += count;
        remaining -= count;
    }
    return out;
}

U32String getucs_malloc(const char* text)
{
    const size_t length = text ? strlen(text) : 0;
    if (length == 0)
        return U32String();

    static constexpr const char* kFileTag = "Engine.Native/Code/Helpers/utf8";
    static constexpr const char* kFunctionTag = "vel::getucs_malloc";
    void* block = TaggedAlloc(length * sizeof(char32_t), kFileTag, __LINE__, kFunctionTag);
    if (!block)
    {
        VEL_LOG(kLogError, "getucs_malloc: no memory to decode %zu bytes of text", length);
        return U32String();
    }
    char32_t* buffer = static_cast<char32_t*>(block);
    const size_t decoded = DecodeUtf8(buffer, length, text, length);
    U32String result(buffer, decoded);
    TaggedFree(block, kFileTag, __LINE__, kFunctionTag);
    return result;
}

size_t Utf8LeadByteLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

size_t Utf8NextCharStart(const char* text, size_t length, size_t position)
{
    if (position >= length)
        return length;
    char32_t ignored;
    return position + DecodeOne(reinterpret_cast<const uint8_t*>(text) + position, length - position, ignored);
}

size_t Utf8PreviousCharStart(const char* text, size_t length, size_t position)
{
    position = std::min(position, length);
    if (position == 0)
        return 0;
    // A byte that is not a continuation byte always begins a unit, so the walk forward from the
    // nearest one before `position` meets the same boundaries as a decode from the text's start.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    size_t start = position - 1;
    while (start > 0 && IsContinuation(bytes[start]))
        --start;
    char32_t ignored;
    for (;;)
    {
        const size_t next = start + DecodeOne(bytes + start, length - start, ignored);
        if (next >= position)
            return start;
        start = next;
    }
}

}  // namespace vel
