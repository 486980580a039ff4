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

// The walk over many characters runs the well-formed forms as a state machine, one table step a
// byte, instead of deciding each character's length by branches. States: the sequence so far is
// complete (kScanAccept), or it awaits continuation bytes, the next one of a narrowed range after
// E0, ED, F0 and F4.
enum ScanState : uint8_t
{
    kScanAccept,
    kScanReject,
    kScanNeedOne,
    kScanNeedTwo,
    kScanNeedThree,
    kScanAfterE0,
    kScanAfterED,
    kScanAfterF0,
    kScanAfterF4,
    kScanStateCount,
};

struct ScanTable
{
    uint8_t mNext[kScanStateCount][256];
};

constexpr ScanState ScanFromAccept(uint32_t byte)
{
    if (byte < 0x80)
        return kScanAccept;
    if (byte >= 0xC2 && byte <= 0xDF)
        return kScanNeedOne;
    if (byte == 0xE0)
        return kScanAfterE0;
    if (byte == 0xED)
        return kScanAfterED;
    if (byte >= 0xE1 && byte <= 0xEF)
        return kScanNeedTwo;
    if (byte == 0xF0)
        return kScanAfterF0;
    if (byte == 0xF4)
        return kScanAfterF4;
    if (byte >= 0xF1 && byte <= 0xF3)
        return kScanNeedThree;
    return kScanReject;
}

constexpr ScanState ScanStep(ScanState state, uint32_t byte)
{
    const auto within = [byte](uint32_t low, uint32_t high) { return byte >= low && byte <= high; };
    switch (state)
    {
    case kScanAccept:
        return ScanFromAccept(byte);
    case kScanNeedOne:
        return within(0x80, 0xBF) ? kScanAccept : kScanReject;
    case kScanNeedTwo:
        return within(0x80, 0xBF) ? kScanNeedOne : kScanReject;
    case kScanNeedThree:
        return within(0x80, 0xBF) ? kScanNeedTwo : kScanReject;
    case kScanAfterE0:
        return within(0xA0, 0xBF) ? kScanNeedOne : kScanReject;
    case kScanAfterED:
        return within(0x80, 0x9F) ? kScanNeedOne : kScanReject;
    case kScanAfterF0:
        return within(0x90, 0xBF) ? kScanNeedTwo : kScanReject;
    case kScanAfterF4:
        return within(0x80, 0x8F) ? kScanNeedTwo : kScanReject;
    default:
        return kScanReject;
    }
}

constexpr ScanTable MakeScanTable()
{
    ScanTable table{};
    for (int state = 0; state < kScanStateCount; ++state)
    {
        for (uint32_t byte = 0; byte < 256; ++byte)
            table.mNext[state][byte] = ScanStep(ScanState(state), byte);
    }
    return table;
}

constexpr ScanTable kScanTable = MakeScanTable();

// Walks at most `limit` characters of bytes [position, end); `counted` gets how many. A sequence
// that fails, or that `end` cuts, leaves its lead byte as a raw byte, and the walk goes on at the
// byte after it, as ReadScriptChar splits the text.
size_t ScanScriptChars(const char* text, size_t position, size_t end, size_t limit, size_t& counted)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    counted = 0;
    size_t lead = position;
    uint8_t state = kScanAccept;
    while (counted < limit)
    {
        if (position == end || state == kScanReject)
        {
            if (state == kScanAccept)
                break;
            ++counted;
            position = lead + 1;
            lead = position;
            state = kScanAccept;
            continue;
        }
        if (state == kScanAccept && limit - counted >= 8 && end - position >= 8 && AreEightAsciiBytes(text + position))
        {
            position += 8;
            lead = position;
            counted += 8;
            continue;
        }
        state = kScanTable.mNext[state][bytes[position]];
        ++position;
        const bool complete = state == kScanAccept;
        counted += complete;
        lead = complete ? position : lead;
    }
    return position;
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
    return ScanScriptChars(text, position, size, count, stepped);
}

size_t CountScriptChars(const char* text, size_t, size_t begin, size_t end)
{
    size_t count = 0;
    ScanScriptChars(text, begin, end, SIZE_MAX, count);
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
