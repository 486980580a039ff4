/*
 * Turns numbers, floats and GUIDs into little-endian bytes and back, one byte at a time, so the
 * result depends on neither the host's byte order nor the pointer's alignment. The Get functions
 * read at a pointer and check no length; the Put functions append to a vector, and SetU64
 * overwrites bytes already there.
 */
#pragma once
// Little-endian encoding of the file formats' fields, shared by the bank reader and writer. The
// readers take a pointer the caller has bounds-checked.
#include "Platform/AudioEngine/AudioTypes.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace vel::AudioEngine::BankBytes
{

inline uint16_t GetU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t GetU32(const uint8_t* p)
{
    // Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 as an
    // int would leave int's range. The bytes 78 56 34 12 give 0x12345678.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline uint64_t GetU64(const uint8_t* p)
{
    return uint64_t(GetU32(p)) | (uint64_t(GetU32(p + 4)) << 32);
}

inline float GetF32(const uint8_t* p)
{
    uint32_t bits = GetU32(p);
    float value;
    // Copying the bits keeps NaN and infinity as stored, so callers must test for them.
    memcpy(&value, &bits, sizeof(value));
    return value;
}

inline Guid GetGuid(const uint8_t* p)
{
    Guid id;
    id.mData1 = GetU32(p);
    id.mData2 = GetU16(p + 4);
    id.mData3 = GetU16(p + 6);
    memcpy(id.mData4, p + 8, sizeof(id.mData4));
    return id;
}

inline void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

inline void PutU64(std::vector<uint8_t>& out, uint64_t value)
{
    PutU32(out, static_cast<uint32_t>(value));
    PutU32(out, static_cast<uint32_t>(value >> 32));
}

inline void PutF32(std::vector<uint8_t>& out, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    PutU32(out, bits);
}

// Byte by byte: GCC 12 takes a range insert into an empty vector for an overflow when optimising.
inline void PutBytes(std::vector<uint8_t>& out, const void* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out.push_back(static_cast<const uint8_t*>(bytes)[i]);
}

inline void PutGuid(std::vector<uint8_t>& out, const Guid& id)
{
    PutU32(out, id.mData1);
    PutU16(out, id.mData2);
    PutU16(out, id.mData3);
    PutBytes(out, id.mData4, sizeof(id.mData4));
}

// Overwrites eight bytes in place, for a value known only after later bytes are written; at + 8
// must not pass out.size().
inline void SetU64(std::vector<uint8_t>& out, size_t at, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[at + size_t(i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace vel::AudioEngine::BankBytes
