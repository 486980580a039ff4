#include "ThirdParty/LuaUtf8/ScriptText.h"

#include <cstring>

namespace vel
{
namespace
{

constexpr uint64_t kScriptTextHighBits = 0x8080808080808080ull;

bool IsContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Eight bytes from `text`, all ASCII: the word-wide skip of plain text.
bool AreEightAsciiBytes(const char* text)
{
    uint64_t word;
    memcpy(&word, text, sizeof(word));
    return (word & kScriptTextHighBits) == 0;
}

}  // namespace

size_t ReadScriptChar(const char* text, size_t size, size_t position, uint32_t& code)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text) + position;
    const uint32_t lead = bytes[0];
    if (lead < 0x80)
    {
        code = lead;
        return 1;
    }
    code = kRawByteCode + lead;
    // The second byte's range is narrower after E0, ED, F0 and F4: that is what keeps out
    // overlong forms, surrogates and values above U+10FFFF.
    size_t length = 0;
    uint32_t value = 0;
    uint32_t low = 0x80;
    uint32_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        value = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    }
    else
        return 1;
    if (size - position < length || bytes[1] < low || bytes[1] > high)
        return 1;
    value = (value << 6) | (bytes[1] & 0x3F);
    for (size_t i = 2; i < length; ++i)
    {
        if (!IsContinuationByte(bytes[i]))
            return 1;
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    code = value;
    return length;
}

size_t ScriptCharStartAt(const char* text, size_t size, size_t position)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (!IsContinuationByte(bytes[position]))
        return position;
    // A continuation byte belongs to the nearest lead byte before it when that lead's sequence is
    // well formed and reaches it; otherwise it is a raw byte of its own.
    for (size_t back = 1; back < kMaxScriptCharBytes && back <= position; ++back)
    {
        const size_t lead = position - back;
        if (IsContinuationByte(bytes[lead]))
            continue;
        uint32_t code;
        return lead + ReadScriptChar(text, size, lead, code) > position ? lead : position;
    }
    return position;
}

size_t ScriptCharStartBefore(const char* text, size_t size, size_t position)
{
    return ScriptCharStartAt(text, size, position - 1);
}

size_t SkipScriptChars(const char* text, size_t size, size_t position, size_t count, size_t& stepped)
{
    size_t left = count;
    while (left > 0 && position < size)
    {
        if (left >= 8 && size - position >= 8 && AreEightAsciiBytes(text + position))
        {
            position += 8;
            left -= 8;
            continue;
        }
        uint32_t code;
        position += ReadScriptChar(text, size, position, code);
        --left;
    }
    stepped = count - left;
    return position;
}

size_t CountScriptChars(const char* text, size_t size, size_t begin, size_t end)
{
    size_t count = 0;
    size_t position = begin;
    while (position < end)
    {
        if (end - position >= 8 && AreEightAsciiBytes(text + position))
        {
            position += 8;
            count += 8;
            continue;
        }
        uint32_t code;
        position += ReadScriptChar(text, size, position, code);
        ++count;
    }
    return count;
}

size_t WriteScriptChar(char* out, uint32_t code)
{
    if (code < 0x80)
    {
        out[0] = char(code);
        return 1;
    }
    if (code < 0x800)
    {
        out[0] = char(0xC0 | (code >> 6));
        out[1] = char(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000)
    {
        out[0] = char(0xE0 | (code >> 12));
        out[1] = char(0x80 | ((code >> 6) & 0x3F));
        out[2] = char(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (code >> 18));
    out[1] = char(0x80 | ((code >> 12) & 0x3F));
    out[2] = char(0x80 | ((code >> 6) & 0x3F));
    out[3] = char(0x80 | (code & 0x3F));
    return 4;
}

}  // namespace vel
