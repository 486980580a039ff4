#pragma once
// What a VP9 packet says about its pictures before the decoder sees it. The decoder allocates
// for whatever size a frame header declares, so the movie layer reads every frame's header
// first and refuses a frame whose size is not the movie's.
//
// A packet holds one frame, or several behind a superframe index (its last byte a marker
// 0b110mmfff, the index 2 + (mm + 1) * (fff + 1) bytes long, starting with the same marker). The
// decoder reads a packet without an index as one frame followed by more frames in whatever bytes
// the first one leaves unread, so such a packet is given a one-frame index before decoding
// (Vp9WrapSingleFrame): then it is decoded as exactly the one frame whose header was read.
//
// Only the movies' own kind of stream is read: profile 0 (8-bit 4:2:0). A frame header of
// another profile, a bad marker or sync code, or one cut short is unreadable.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel
{

enum class Vp9FrameKind : uint8_t
{
    Unreadable,
    // Shows a frame decoded before, or takes its size from one of its reference frames.
    KeepsSize,
    // A key frame, an intra-only frame, or an inter frame that spells its size out.
    DeclaresSize,
};

struct Vp9FrameHeader
{
    Vp9FrameKind mKind = Vp9FrameKind::Unreadable;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
};

// The header of the frame of `size` bytes at `data`.
Vp9FrameHeader ReadVp9FrameHeader(const uint8_t* data, size_t size);

struct Vp9FrameSpan
{
    size_t mOffset = 0;
    size_t mSize = 0;
};

// The frames of a packet as the decoder splits it: the superframe index's frames, or the whole
// packet as one frame (`indexed` false). False when the packet is empty or ends in a superframe
// marker whose index is damaged (the decoder refuses such a packet too).
bool SplitVp9Packet(const uint8_t* data, size_t size, std::vector<Vp9FrameSpan>& frames, bool& indexed);

// `packet` (one frame, no index) followed by a superframe index of that one frame, in `out`.
void Vp9WrapSingleFrame(const uint8_t* packet, size_t size, std::vector<uint8_t>& out);

}  // namespace vel
