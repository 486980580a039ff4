#pragma once
// The two encodings the content writers share with the readers of packages and movie atlases: a
// big-endian 32-bit word, and a record name (its length in 7-bit groups, low group first, then
// its bytes).
#include <cstdint>
#include <string>
#include <vector>

namespace vel::tools
{

inline void PutBig(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

inline void PutName(std::vector<uint8_t>& out, const std::string& name)
{
    size_t length = name.size();
    do
    {
        out.push_back(static_cast<uint8_t>((length & 0x7F) | (length > 0x7F ? 0x80 : 0)));
        length >>= 7;
    } while (length != 0);
    out.insert(out.end(), name.begin(), name.end());
}

}  // namespace vel::tools
