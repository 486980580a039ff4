/*
 * Parses just enough of a VP9 frame header to learn whether it declares a picture size, and splits
 * or builds superframe indexes. SplitVp9Packet yields the spans whose bytes ReadVp9FrameHeader can
 * then examine one by one, and Vp9WrapSingleFrame produces an index that SplitVp9Packet reads back
 * as one frame. No state is kept between calls, so a size taken from a reference frame is reported
 * only as KeepsSize.
 */
#include "Platform/Movie/Vp9FrameHeader.h"

namespace vel
{
namespace
{

constexpr uint32_t kVp9FrameMarker = 2;
constexpr uint32_t kVp9SyncCode = 0x498342;
constexpr uint32_t kVp9ColourSpaceSrgb = 7;
constexpr uint32_t kVp9ReferenceSlotBits = 3;
constexpr uint32_t kVp9ReferencesPerFrame = 3;
constexpr uint32_t kVp9RefreshFlagBits = 8;
constexpr uint8_t kSuperframeMarkerMask = 0xE0;
constexpr uint8_t kSuperframeMarker = 0xC0;
// The index that Vp9WrapSingleFrame writes: one frame, its size in four bytes.
constexpr uint8_t kSingleFrameIndexMarker = kSuperframeMarker | (3 << 3);
// Must match the size field in kSingleFrameIndexMarker, where 3 stands for four bytes.
constexpr size_t kSingleFrameSizeBytes = 4;

// The uncompressed header is read most significant bit first; a read past the end fails, and
// every later read then fails too.
class Vp9BitReader
{
public:
    Vp9BitReader(const uint8_t* data, size_t size) : mData(data), mBits(size * 8) {}

    // Takes up to 32 bits. The byte 0x82 (1000 0010) gives 2 for Read(2), and the next Read(1)
    // gives 0. A failed read returns 0, which can look like real data, so callers test Failed
    // before relying on such a value.
    uint32_t Read(uint32_t count)
    {
        uint32_t value = 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (mPosition >= mBits)
            {
                mFailed = true;
                return 0;
            }
            const uint32_t bit = (mData[mPosition / 8] >> (7 - mPosition % 8)) & 1u;
            value = (value << 1) | bit;
            ++mPosition;
        }
        return value;
    }

    bool Failed() const { return mFailed; }

private:
    const uint8_t* mData;
    size_t mBits;
    size_t mPosition = 0;
    bool mFailed = false;
};

Vp9FrameHeader Unreadable()
{
    return Vp9FrameHeader{};
}

// Sizes are stored less one: 0x077F means 1920. The failure test matters because two failed reads
// would otherwise pass for a 1x1 frame.
Vp9FrameHeader DeclaredSize(Vp9BitReader& bits)
{
    const uint32_t width = bits.Read(16) + 1;
    const uint32_t height = bits.Read(16) + 1;
    if (bits.Failed())
        return Unreadable();
    return Vp9FrameHeader{Vp9FrameKind::DeclaresSize, width, height};
}

}  // namespace

Vp9FrameHeader ReadVp9FrameHeader(const uint8_t* data, size_t size)
{
    if (data == nullptr || size == 0)
        return Unreadable();
    Vp9BitReader bits(data, size);
    // The fields must be read in stream order, as each one's position depends on those before it.
    // A first byte of 0x82 is a shown profile 0 key frame: marker 2, profile 0, no existing frame,
    // key, shown, not error resilient.
    if (bits.Read(2) != kVp9FrameMarker)
        return Unreadable();
    // The profile's low bit comes first; profile 3 would add a reserved bit.
    const uint32_t profile = bits.Read(1) | (bits.Read(1) << 1);
    if (profile != 0)
        return Unreadable();
    const bool showsExisting = bits.Read(1) != 0;
    if (showsExisting)
    {
        bits.Read(3);
        return bits.Failed() ? Unreadable() : Vp9FrameHeader{Vp9FrameKind::KeepsSize, 0, 0};
    }
    const bool keyFrame = bits.Read(1) == 0;
    const bool shown = bits.Read(1) != 0;
    const bool errorResilient = bits.Read(1) != 0;
    if (keyFrame)
    {
        // A header cut short here reads as 0 and fails the comparison too.
        if (bits.Read(24) != kVp9SyncCode)
            return Unreadable();
        // Profile 0 is 4:2:0: a colour space other than sRGB, then its range bit.
        if (bits.Read(3) == kVp9ColourSpaceSrgb)
            return Unreadable();
        bits.Read(1);
        return DeclaredSize(bits);
    }
    // The intra-only bit is present only in frames that are not shown; reading it for a shown
    // frame would shift every later field by one bit.
    const bool intraOnly = shown ? false : bits.Read(1) != 0;
    if (!errorResilient)
        bits.Read(2);  // the frame context reset
    if (intraOnly)
    {
        if (bits.Read(24) != kVp9SyncCode)
            return Unreadable();
        bits.Read(kVp9RefreshFlagBits);
        return DeclaredSize(bits);
    }
    bits.Read(kVp9RefreshFlagBits);
    for (uint32_t i = 0; i < kVp9ReferencesPerFrame; ++i)
        bits.Read(kVp9ReferenceSlotBits + 1);  // the slot and its sign bias
    // One bit per reference, and the first that is set means the size comes from that reference.
    // Only after three zeros does an explicit size follow.
    for (uint32_t i = 0; i < kVp9ReferencesPerFrame; ++i)
    {
        if (bits.Read(1) != 0)
            return bits.Failed() ? Unreadable() : Vp9FrameHeader{Vp9FrameKind::KeepsSize, 0, 0};
    }
    return bits.Failed() ? Unreadable() : DeclaredSize(bits);
}

bool SplitVp9Packet(const uint8_t* data, size_t size, std::vector<Vp9FrameSpan>& frames, bool& indexed)
{
    frames.clear();
    indexed = false;
    if (data == nullptr || size == 0)
        return false;
    const uint8_t marker = data[size - 1];
    if ((marker & kSuperframeMarkerMask) != kSuperframeMarker)
    {
        frames.push_back(Vp9FrameSpan{0, size});
        return true;
    }
    // Marker 0xC9 (110 01 001) means two frames with two-byte sizes, so the index takes 2 + 2 * 2
    // = 6 bytes.
    const size_t count = (marker & 0x7u) + 1;
    const size_t sizeBytes = ((marker >> 3) & 0x3u) + 1;
    const size_t indexSize = 2 + sizeBytes * count;
    // The length is tested first, as the subtraction would wrap for a packet shorter than its
    // index.
    if (size < indexSize || data[size - indexSize] != marker)
        return false;
    const uint8_t* entry = data + size - indexSize + 1;
    size_t offset = 0;
    // The offset never exceeds the packet size, so the subtraction in the bounds check cannot
    // wrap. On failure `frames` may already hold the earlier spans.
    for (size_t i = 0; i < count; ++i)
    {
        size_t frameSize = 0;
        for (size_t b = 0; b < sizeBytes; ++b)
            frameSize |= size_t(*entry++) << (8 * b);
        // Frames run from the packet's start; the decoder refuses one that reaches past its end.
        if (frameSize > size - offset)
            return false;
        frames.push_back(Vp9FrameSpan{offset, frameSize});
        offset += frameSize;
    }
    indexed = true;
    return true;
}

// A 300-byte packet grows to 306 bytes, ending in D8 2C 01 00 00 D8. The packet must not lie
// inside `out`, which is overwritten first.
void Vp9WrapSingleFrame(const uint8_t* packet, size_t size, std::vector<uint8_t>& out)
{
    out.assign(packet, packet + size);
    out.push_back(kSingleFrameIndexMarker);
    for (size_t b = 0; b < kSingleFrameSizeBytes; ++b)
        out.push_back(static_cast<uint8_t>(uint64_t(size) >> (8 * b)));
    out.push_back(kSingleFrameIndexMarker);
}

}  // namespace vel
