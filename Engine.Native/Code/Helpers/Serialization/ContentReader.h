#pragma once
// The primitive values of the engine's compiled content files (texture packages, fonts), read
// from the current position of a stream:
// - 7-bit integer: an unsigned 32-bit value in groups of 7 bits, lowest group first; bit 7 of each
//   byte says that another byte follows; 1 to 5 bytes (300 is AC 02, 0xFFFFFFFF is FF FF FF FF 0F).
// - content string: a 7-bit byte count, then that many bytes (no terminator).
// - big-endian u32 and float: 4 bytes, most significant first.
// - list count: a 7-bit integer from format version 6 on, a little-endian i32 before.
// - rectangle: four little-endian i32 (x, y, width, height); Vector3: three little-endian floats.
// - character: one UTF-8 sequence packed into 32 bits, first byte most significant.
//
// Every reader that can fail says so: nothing read from a file is trusted. A bad value is logged at
// error level and the reader answers false (or the empty string, or 0 where the result is a value),
// never reading or allocating more than the stream still holds.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector3.h"
#include "Platform/Os/Stream.h"

#include <cstdint>
#include <string>

namespace vel
{

constexpr uint32_t kMax7BitEncodedBytes = 5;
// Fonts from this format version on count their lists with 7-bit integers and have no reader
// indices.
constexpr int32_t kContentVersion7BitCounts = 6;

// False when the stream ends inside the integer, when five bytes all carry the continuation bit
// (all five consumed), or when the fifth byte holds bits above the 32-bit range; `value` is then
// left unchanged.
bool Read7BitEncodedInt(IStream& stream, uint32_t& value);
// Writes `value` in 1 to 5 bytes; false when the stream took fewer.
bool Write7BitEncodedInt(IStream& stream, uint32_t value);

// The string, or the empty string when its count is not a valid 7-bit integer, exceeds the
// signed 32-bit range or the bytes that remain, or its bytes cannot all be read.
std::string ReadContentString(IStream& stream);
// Moves past a content string without reading it; false (after a logged error) under the
// conditions that make ReadContentString come back empty.
bool SkipContentString(IStream& stream);

bool IsLittleEndianHost();
// 0 (after a logged error) when fewer than 4 bytes remain.
uint32_t ReadUInt32BigEndian(IStream& stream);
float ReadFloatBigEndian(IStream& stream);

// Little-endian 4-byte values; false when the stream ends first.
bool ReadContentInt32(IStream& stream, int32_t& value);
// A big-endian 4-byte value (the package files' order); false when the stream ends first.
bool ReadContentInt32BigEndian(IStream& stream, int32_t& value);
// Reads up to `size` bytes, however many read calls the stream needs; the count read.
size_t ReadStreamFully(IStream& stream, uint8_t* buffer, size_t size);
bool ReadContentFloat(IStream& stream, float& value);

// The count of a list of the given format version. False for an unreadable or negative count.
bool ReadContentCount(IStream& stream, int32_t version, uint32_t& count);
bool ReadContentRectangle(IStream& stream, Rectangle& rectangle);
// The fourth lane is set to 0.
bool ReadContentVector3(IStream& stream, Vector3& vector);
// The sequence's length comes from its lead byte: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx and
// above 4. A stray continuation byte 10xxxxxx takes the byte after it along and comes back alone.
// False when the stream ends inside the sequence.
bool ReadContentChar(IStream& stream, uint32_t& character);

}  // namespace vel
