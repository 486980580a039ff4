/*
 * Converts a Guid to and from its braced 38-character text. FormatGuid writes lower case, and
 * Studio::ParseID reads either case, so it accepts whatever FormatGuid produced. ParseID checks
 * the length and punctuation first, then lets ReadHex decode each digit group at its fixed offset.
 */
#include "Platform/AudioEngine/AudioStudio.h"
#include "Platform/AudioEngine/AudioTypes.h"

#include <cstdio>
#include <cstring>

namespace vel::AudioEngine
{
namespace
{
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// `count` hexadecimal digits at `text` as a number; false when one is not a digit.
bool ReadHex(const char* text, int count, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < count; ++i)
    {
        int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return false;
        // Each digit moves the earlier ones up four bits: "1f" gives 1, then 16 + 15 = 31. Eight
        // digits fill the value; a ninth would push the first one out.
        value = (value << 4) | uint32_t(digit);
    }
    return true;
}
}  // namespace

void FormatGuid(const Guid& id, char (&text)[kGuidTextLength + 1])
{
    snprintf(text, sizeof(text), "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", id.mData1, id.mData2, id.mData3,
             id.mData4[0], id.mData4[1], id.mData4[2], id.mData4[3], id.mData4[4], id.mData4[5], id.mData4[6],
             id.mData4[7]);
}

namespace Studio
{

Result ParseID(const char* text, Guid* id)
{
    // Null is ruled out before strlen reads the text, and the exact length keeps every fixed
    // offset below within it.
    if (!text || !id || strlen(text) != kGuidTextLength || text[0] != '{' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-' || text[37] != '}')
        return kErrInvalidParam;
    // Filled locally so that a bad digit in a late group leaves the caller's `*id` untouched.
    Guid parsed;
    uint32_t part;
    if (!ReadHex(text + 1, 8, parsed.mData1))
        return kErrInvalidParam;
    if (!ReadHex(text + 10, 4, part))
        return kErrInvalidParam;
    parsed.mData2 = static_cast<uint16_t>(part);
    if (!ReadHex(text + 15, 4, part))
        return kErrInvalidParam;
    parsed.mData3 = static_cast<uint16_t>(part);
    // The first two pairs sit before the dash at 24, the other six after it, ending at the brace
    // at 37.
    static constexpr int kByteOffsets[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i)
    {
        if (!ReadHex(text + kByteOffsets[i], 2, part))
            return kErrInvalidParam;
        parsed.mData4[i] = static_cast<uint8_t>(part);
    }
    *id = parsed;
    return kOk;
}

}  // namespace Studio

}  // namespace vel::AudioEngine
