/*
 * Encodes small procedural movies in memory, plays them through the Bink calls and compares the
 * decoded planes byte for byte with the pictures they were made from. WriteMovie produces the
 * file, BinkOpen the handle, and PlaneSets registers two sets of plane memory on it. Each
 * successful BinkDoFrame then fills the set that is not current and makes it current, which is the
 * one ExpectFrame reads. Broken input comes from overwriting header fields at fixed offsets or
 * from assembling a file by hand. A movie opened from memory is read in place, so its byte vector
 * has to stay alive and unmoved until BinkClose.
 */
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Movie/MovieFileFormat.h"
#include "Platform/Movie/MovieFileWriter.h"
#include "Platform/Movie/Vp9FrameHeader.h"
#include "Platform/Os/Sanitizers.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#if defined(VEL_ADDRESS_SANITIZER)
// The sanitizer runtime's count (its header comes with clang only).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Bytes = std::vector<uint8_t>;

// A writer error is recorded with EXPECT and does not stop the caller, which goes on with whatever
// bytes were produced. ExpectFrame regenerates pictures with offset 0, so a movie written with
// another frameOffset would not match it.
Bytes WriteMovie(const MovieWriterOptions& options, uint32_t frameOffset = 0)
{
    Bytes file;
    std::string error;
    const auto frame = [&](uint32_t f) { return MakeProceduralFrame(f, frameOffset, options.mWidth, options.mHeight); };
    EXPECT_TRUE(WriteMovieFile(options, frame, file, error)) << error;
    return file;
}

// Twenty-five frames with the default key interval put key frames at 1, 11 and 21, which gives
// seeks several groups to cross. The quantizer stays at its default, which the exact plane
// comparisons depend on.
MovieWriterOptions SmallMovie(bool alpha)
{
    MovieWriterOptions options;
    options.mWidth = 16;
    options.mHeight = 8;
    options.mFrames = 25;
    options.mAlpha = alpha;
    return options;
}

// Stores the value little-endian, the byte order of the movie header and frame table: 2048 becomes
// 00 08 00 00. Nothing is bounds-checked, so at + 4 must not exceed the size of the vector.
void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

// Two sets of plane memory with a pitch wider than the planes, registered on the handle.
class PlaneSets
{
public:
    // The runtime keeps the address of mBuffers and updates mCurrentSet through it on each decode.
    // The object must therefore stay where it is and outlive every BinkDoFrame on the handle.
    explicit PlaneSets(BinkHandle* handle, bool registerAlpha = true)
    {
        BinkGetFrameBuffersInfo(handle, &mBuffers);
        for (uint32_t s = 0; s < kBinkFrameSetCount; ++s)
        {
            for (uint32_t p = 0; p < kBinkPlaneCount; ++p)
            {
                // A skipped plane gets no memory here, so Plane() returns empty bytes for it as
                // long as its mBuffer is null.
                BinkPlane& plane = mBuffers.mSets[s].mPlanes[p];
                if (plane.mAllocate <= 0 || (p == kBinkPlaneA && !registerAlpha))
                    continue;
                // The three extra bytes per row catch a decoder that assumes pitch equals width. A
                // 16 x 8 luma plane takes 19 * 8 = 152 bytes, and rows written 16 apart would come
                // out shifted in Plane().
                plane.mPitch = Width(p) + 3;
                // The 0xEE fill marks memory that no decode has written, which the failure tests
                // compare against.
                mMemory[s][p].assign(size_t(plane.mPitch) * Height(p), 0xEE);
                plane.mBuffer = mMemory[s][p].data();
            }
        }
        BinkRegisterFrameBuffers(handle, &mBuffers);
    }

    // Alpha falls into the luma branch because it has the full picture size; just the two chroma
    // planes are smaller.
    uint32_t Width(uint32_t plane) const
    {
        return plane == kBinkPlaneCr || plane == kBinkPlaneCb ? mBuffers.mChromaWidth : mBuffers.mLumaWidth;
    }
    uint32_t Height(uint32_t plane) const
    {
        return plane == kBinkPlaneCr || plane == kBinkPlaneCb ? mBuffers.mChromaHeight : mBuffers.mLumaHeight;
    }

    // The current set's plane without its pitch padding.
    Bytes Plane(uint32_t plane) const
    {
        // The set index is read at call time, so the result is the last successfully decoded
        // picture, whichever set holds it.
        const BinkPlane& description = mBuffers.mSets[mBuffers.mCurrentSet.load()].mPlanes[plane];
        Bytes out;
        if (description.mBuffer == nullptr)
            return out;
        // Copies row by row and leaves out the pitch bytes, so the result has the same tight
        // layout as MoviePlanes.
        for (uint32_t row = 0; row < Height(plane); ++row)
            out.insert(out.end(), description.mBuffer + size_t(row) * description.mPitch,
                       description.mBuffer + size_t(row) * description.mPitch + Width(plane));
        return out;
    }

    BinkFrameBuffers mBuffers;
    Bytes mMemory[kBinkFrameSetCount][kBinkPlaneCount];
};

// The frame number counts from 1, as the handle's position does. Equality is exact, so this suits
// lossless movies only; the lossy test measures an average difference instead. Without alpha the A
// plane must come back empty.
void ExpectFrame(const PlaneSets& sets, uint32_t frame, bool alpha)
{
    const MoviePlanes expected = MakeProceduralFrame(frame, 0, sets.mBuffers.mLumaWidth, sets.mBuffers.mLumaHeight);
    EXPECT_EQ(sets.Plane(kBinkPlaneY), expected.mY) << "frame " << frame;
    EXPECT_EQ(sets.Plane(kBinkPlaneCr), expected.mCr) << "frame " << frame;
    EXPECT_EQ(sets.Plane(kBinkPlaneCb), expected.mCb) << "frame " << frame;
    EXPECT_EQ(sets.Plane(kBinkPlaneA), alpha ? expected.mA : Bytes()) << "frame " << frame;
}

// Each case spoils one property of a good file, and the open must both fail and leave an error
// text.
TEST(BinkRuntimeTest, BadFilesDoNotOpenAndSayWhy)
{
    const Bytes good = WriteMovie(SmallMovie(true));
    struct Case
    {
        const char* mName;
        void (*mBend)(Bytes&);
    };
    // Offsets used here: magic at 0, version at 4, width at 12, height at 16, frame count at 20,
    // the two frame rate numbers at 24 and 28, table position at 32. Within a table entry the
    // payload size is at 4, the alpha position at 8, the key flag at 16 and the codec at 17.
    // MovieOfPackets fills the same layout, so a change of format has to be made in both places.
    const Case cases[] = {
        {"cut", [](Bytes& b) { b.resize(b.size() - 1); }},
        {"shorter than a header", [](Bytes& b) { b.resize(20); }},
        {"magic", [](Bytes& b) { b[0] = 'X'; }},
        {"version", [](Bytes& b) { b[4] = 2; }},
        {"odd width", [](Bytes& b) { PutU32(b, 12, 15); }},
        {"too small", [](Bytes& b) { PutU32(b, 16, 0); }},
        {"oversized", [](Bytes& b) { PutU32(b, 12, 2048), PutU32(b, 16, 2048); }},
        {"no frames", [](Bytes& b) { PutU32(b, 20, 0); }},
        {"frames past the table", [](Bytes& b) { PutU32(b, 20, 100000); }},
        {"no frame rate", [](Bytes& b) { PutU32(b, 28, 0); }},
        {"table outside", [](Bytes& b) { PutU32(b, 32, uint32_t(b.size())); }},
        {"payload outside", [](Bytes& b) { PutU32(b, kMovieHeaderSize + 4, 0x7FFFFFFF); }},
        {"alpha outside", [](Bytes& b) { PutU32(b, kMovieHeaderSize + 8, uint32_t(b.size() - 1)); }},
        {"first not key", [](Bytes& b) { b[kMovieHeaderSize + 16] = 0; }},
        {"unknown codec", [](Bytes& b) { b[kMovieHeaderSize + 17] = 2; }},
    };
    for (const Case& c : cases)
    {
        // Starting from a fresh copy keeps the cases independent; otherwise a later one could fail
        // because of an earlier change.
        Bytes bent = good;
        c.mBend(bent);
        EXPECT_EQ(BinkOpen(bent.data(), bent.size(), kBinkOpenFromMemory), nullptr) << c.mName;
        EXPECT_STRNE(BinkGetError(), "") << c.mName;
    }
    // Without kBinkOpenFromMemory the first argument is a path, and the error has to name it.
    EXPECT_EQ(BinkOpen("/no/such/movie.bik", 0, 0), nullptr);
    EXPECT_NE(std::string(BinkGetError()).find("/no/such/movie.bik"), std::string::npos);
    // Failed opens must not be counted as open handles.
    EXPECT_EQ(BinkGetOpenHandleCount(), 0);
}

TEST(BinkRuntimeTest, FrameBuffersDescribeThePlanesAndAlphaOnlyWhenThereIsOne)
{
    for (bool alpha : {false, true})
    {
        const Bytes file = WriteMovie(SmallMovie(alpha));
        // Both movies are opened with kBinkOpenMask, so the alpha plane's mAllocate has to follow
        // what the file contains and not the flag.
        BinkHandle* handle = BinkOpen(file.data(), file.size(), kBinkOpenFromMemory | kBinkOpenMask);
        ASSERT_NE(handle, nullptr) << BinkGetError();
        EXPECT_EQ(BinkGetOpenHandleCount(), 1);
        EXPECT_EQ(handle->Width, 16u);
        EXPECT_EQ(handle->Height, 8u);
        EXPECT_EQ(handle->Frames, 25u);
        BinkFrameBuffers buffers;
        BinkGetFrameBuffersInfo(handle, &buffers);
        EXPECT_EQ(buffers.mLumaWidth, 16u);
        EXPECT_EQ(buffers.mLumaHeight, 8u);
        // Chroma is halved in both directions: 16 x 8 luma gives 8 x 4.
        EXPECT_EQ(buffers.mChromaWidth, 8u);
        EXPECT_EQ(buffers.mChromaHeight, 4u);
        EXPECT_EQ(buffers.mCurrentSet.load(), 0u);
        for (const BinkFrameSet& set : buffers.mSets)
        {
            EXPECT_EQ(set.mPlanes[kBinkPlaneY].mAllocate, 1);
            EXPECT_EQ(set.mPlanes[kBinkPlaneCr].mAllocate, 1);
            EXPECT_EQ(set.mPlanes[kBinkPlaneCb].mAllocate, 1);
            EXPECT_EQ(set.mPlanes[kBinkPlaneA].mAllocate, alpha ? 1 : 0);
        }
        BinkClose(handle);
    }
    EXPECT_EQ(BinkGetOpenHandleCount(), 0);
}

// Plays from a file on disk, first in order and then by seeks, checking the pictures and the
// handle's counters together.
TEST(BinkRuntimeTest, NextAndGotoDecodeExactPlanesIntoAlternatingSets)
{
    const Bytes file = WriteMovie(SmallMovie(true));
    test::TempDir dir;
    {
        // The inner scope closes the stream, so all bytes are flushed to the file before BinkOpen
        // reads it.
        std::ofstream out(dir.File("Movie.bik"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    // The size has to be set before the open that passes kBinkOpenIOSize.
    BinkSetIOSize(65536);
    BinkHandle* handle = BinkOpen(dir.File("Movie.bik").c_str(), 0, kBinkOpenIOSize);
    ASSERT_NE(handle, nullptr) << BinkGetError();
    EXPECT_EQ(BinkGetIOSize(), 65536u);
    PlaneSets sets(handle);
    for (uint32_t frame = 1; frame <= 12; ++frame)
    {
        // A new handle already stands on frame 1, so the first decode needs no step.
        if (frame > 1)
            BinkNextFrame(handle);
        ASSERT_TRUE(BinkDoFrame(handle)) << BinkGetError();
        // Set 0 is current at the start, so frame 1 goes to set 1, frame 2 to set 0, and odd
        // frames to set 1 from then on.
        EXPECT_EQ(sets.mBuffers.mCurrentSet.load(), frame % 2) << "a decode writes the set that was not current";
        ExpectFrame(sets, frame, true);
    }
    // Playing in order feeds nothing extra, even across the key frame at 11.
    EXPECT_EQ(BinkGetHandleCounts(handle).mFramesFedBySeeks, 0u);

    // Keys at 1, 11, 21: a seek to 15 feeds 11 to 14, one back to 3 feeds 1 and 2.
    for (const auto& [frame, fed] : {std::pair{15u, 4u}, std::pair{3u, 2u}, std::pair{25u, 4u}, std::pair{1u, 0u}})
    {
        // The counter adds up over the life of the handle, so each seek is judged by the
        // difference. It is read again before BinkDoFrame, which shows that the feeding happens
        // inside BinkGoto: going from 3 to 25 feeds 21 to 24, and going to key frame 1 feeds none.
        const uint32_t before = BinkGetHandleCounts(handle).mFramesFedBySeeks;
        ASSERT_TRUE(BinkGoto(handle, frame));
        EXPECT_EQ(BinkGetPosition(handle), frame);
        EXPECT_EQ(BinkGetHandleCounts(handle).mFramesFedBySeeks - before, fed) << frame;
        ASSERT_TRUE(BinkDoFrame(handle)) << BinkGetError();
        ExpectFrame(sets, frame, true);
    }
    // After the last frame the position comes back to 1.
    BinkGoto(handle, 25);
    BinkNextFrame(handle);
    EXPECT_EQ(BinkGetPosition(handle), 1u);
    const BinkHandleCounts counts = BinkGetHandleCounts(handle);
    // 12 decodes in order plus 4 after seeks make 16; 11 steps in the loop plus the wrap make 12;
    // 4 seeks in the loop plus the one to 25 make 5. Adding a call above changes these totals.
    EXPECT_EQ(counts.mDoFrames, 16u);
    EXPECT_EQ(counts.mNextFrames, 12u);
    EXPECT_EQ(counts.mGotos, 5u);
    BinkClose(handle);
}

// Steps without decoding leave the decoder behind the position, and BinkDoFrame itself has to
// close the gap.
TEST(BinkRuntimeTest, ADecodeOutOfStepCatchesUpFromTheKeyFrame)
{
    const Bytes file = WriteMovie(SmallMovie(false));
    BinkHandle* handle = BinkOpen(file.data(), file.size(), kBinkOpenFromMemory);
    ASSERT_NE(handle, nullptr);
    PlaneSets sets(handle);
    ASSERT_TRUE(BinkDoFrame(handle));
    ASSERT_TRUE(BinkDoFrame(handle)) << "the same frame again";
    ExpectFrame(sets, 1, false);
    // Six steps move the position from 1 to 7 with nothing decoded in between.
    for (int i = 0; i < 6; ++i)
        BinkNextFrame(handle);
    ASSERT_TRUE(BinkDoFrame(handle));
    ExpectFrame(sets, 7, false);
    // The decoder restarts at key frame 1 and feeds 1 to 6 before decoding 7. The total also shows
    // that decoding frame 1 twice counted no fed frames.
    EXPECT_EQ(BinkGetHandleCounts(handle).mFramesFedBySeeks, 6u) << "frames 1 to 6";
    BinkClose(handle);
}

TEST(BinkRuntimeTest, KeyFramesAreTheLastAtOrBeforeAFrame)
{
    MovieWriterOptions options = SmallMovie(false);
    // An interval of 7 puts the keys at 1, 8, 15 and 22. Frame numbers outside the movie are
    // clamped: 0 gives 1, and 99 gives 22, the key before the last frame.
    options.mKeyInterval = 7;
    const Bytes file = WriteMovie(options);
    BinkHandle* handle = BinkOpen(file.data(), file.size(), kBinkOpenFromMemory);
    ASSERT_NE(handle, nullptr);
    for (const auto& [frame, key] : {std::pair{0u, 1u}, std::pair{1u, 1u}, std::pair{7u, 1u}, std::pair{8u, 8u},
                                     std::pair{14u, 8u}, std::pair{15u, 15u}, std::pair{25u, 22u}, std::pair{99u, 22u}})
        EXPECT_EQ(BinkGetKeyFrame(handle, frame), key) << frame;
    BinkClose(handle);
}

TEST(BinkRuntimeTest, PlanesWithoutMemoryAreSkippedAndNarrowPitchesRefused)
{
    const Bytes file = WriteMovie(SmallMovie(true));
    BinkHandle* handle = BinkOpen(file.data(), file.size(), kBinkOpenFromMemory);
    ASSERT_NE(handle, nullptr);
    BinkFrameBuffers buffers;
    BinkGetFrameBuffersInfo(handle, &buffers);
    // The first decode targets set 1, so that set gets the bad plane. A pitch of 4 is less than
    // the 16 bytes of a row, so writing full rows would overlap them. The other planes have no
    // memory at all.
    Bytes narrow(64, 0xEE);
    buffers.mSets[1].mPlanes[kBinkPlaneY] = BinkPlane{1, narrow.data(), 4};
    BinkRegisterFrameBuffers(handle, &buffers);
    ASSERT_TRUE(BinkDoFrame(handle)) << "no planes to write is no failure";
    // The current set still switches although no plane was written.
    EXPECT_EQ(buffers.mCurrentSet.load(), 1u);
    EXPECT_EQ(narrow, Bytes(64, 0xEE)) << "a pitch narrower than the plane is not written";

    BinkGetFrameBuffersInfo(handle, &buffers);
    // Registering null detaches the buffers; decoding goes on without anywhere to write and still
    // succeeds.
    BinkRegisterFrameBuffers(handle, nullptr);
    EXPECT_TRUE(BinkDoFrame(handle));
    BinkClose(handle);
}

// A failed decode must keep the last good picture on show and must not stop later seeks from
// working.
TEST(BinkRuntimeTest, AFrameThatFailsToDecodeLeavesThePlanesAndTheSet)
{
    Bytes file = WriteMovie(SmallMovie(true));
    BinkHandle* handle = BinkOpen(file.data(), file.size(), kBinkOpenFromMemory);
    ASSERT_NE(handle, nullptr);
    PlaneSets sets(handle);
    ASSERT_TRUE(BinkDoFrame(handle));
    // Frame 1 went to set 1, so set 0 is where frame 2 would be written. The copy includes the
    // pitch bytes.
    const Bytes set0Y = sets.mMemory[0][kBinkPlaneY];
    // The bytes change under the open handle: frame 2's packet becomes noise.
    MovieFileInfo info;
    std::string error;
    ASSERT_TRUE(ReadMovieFileInfo(file.data(), file.size(), info, error));
    // mFrames counts from 0, so entry 1 is frame 2. The open handle sees the change because it
    // reads packets from this vector when it decodes.
    memset(file.data() + info.mFrames[1].mOffset, 0xA5, info.mFrames[1].mSize);
    BinkNextFrame(handle);
    EXPECT_FALSE(BinkDoFrame(handle));
    EXPECT_NE(std::string(BinkGetError()).find("frame 2"), std::string::npos) << BinkGetError();
    EXPECT_EQ(sets.mBuffers.mCurrentSet.load(), 1u);
    EXPECT_EQ(sets.mMemory[0][kBinkPlaneY], set0Y);
    ExpectFrame(sets, 1, true);
    // A seek to a key frame decodes again.
    ASSERT_TRUE(BinkGoto(handle, 11));
    // Frame 11 is a key frame, so its decode does not depend on the spoiled frame 2.
    ASSERT_TRUE(BinkDoFrame(handle)) << BinkGetError();
    ExpectFrame(sets, 11, true);
    BinkClose(handle);
}

TEST(BinkRuntimeTest, PicturesOfAnotherSizeThanTheHeaderSaysAreRefused)
{
    Bytes file = WriteMovie(SmallMovie(false));
    // Offset 12 is the width: the header now says 32 while the packets still hold pictures 16
    // wide. Opening does not compare the two, so the mismatch appears at the first decode.
    PutU32(file, 12, 32);
    BinkHandle* handle = BinkOpen(file.data(), file.size(), kBinkOpenFromMemory);
    ASSERT_NE(handle, nullptr) << "the header alone is consistent";
    PlaneSets sets(handle);
    EXPECT_FALSE(BinkDoFrame(handle));
    EXPECT_NE(std::string(BinkGetError()).find("size"), std::string::npos) << BinkGetError();
    EXPECT_EQ(sets.mBuffers.mCurrentSet.load(), 0u);
    // Set 1 was the target of the refused decode, and its fill must be intact.
    EXPECT_EQ(sets.mMemory[1][kBinkPlaneY], Bytes(sets.mMemory[1][kBinkPlaneY].size(), 0xEE));
    BinkClose(handle);
}

// The bytes the process holds allocated now; the decoder keeps what it allocated for a frame
// until it is destroyed, so the growth over an open handle shows what a decode asked for.
size_t AllocatedBytes()
{
#if defined(VEL_ADDRESS_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // glibc serves large blocks by mmap and counts them in hblkhd, apart from uordblks. Without
    // that term a huge frame buffer would go unnoticed.
    return info.uordblks + info.hblkhd;
#endif
}

// Writes `value` into `count` bits of `bytes` from bit `at`, most significant bit first, as VP9
// headers hold their fields.
void PutBits(Bytes& bytes, size_t at, uint32_t count, uint32_t value)
{
    // Bit 0 is the top bit of byte 0, and the other bits of a shared byte are kept. Writing 16
    // bits at 36 starts at byte 4 with mask 0x08 and ends in the upper half of byte 6.
    for (uint32_t i = 0; i < count; ++i)
    {
        const size_t bit = at + i;
        const uint8_t mask = uint8_t(0x80u >> (bit % 8));
        if ((value >> (count - 1 - i)) & 1u)
            bytes[bit / 8] |= mask;
        else
            bytes[bit / 8] &= uint8_t(~mask);
    }
}

// A movie of the given colour packets, frame 1 the only key frame.
Bytes MovieOfPackets(uint32_t width, uint32_t height, const std::vector<Bytes>& packets)
{
    // The layout is header, frame table, then the packets back to back in order. Here offset runs
    // along as the position of the next packet.
    const uint32_t table = kMovieHeaderSize;
    uint32_t offset = table + kMovieFrameEntrySize * uint32_t(packets.size());
    // The zero fill leaves the alpha fields of each entry at 0, so the frames carry no alpha.
    Bytes file(offset, 0);
    memcpy(file.data(), kMovieFileMagic, sizeof(kMovieFileMagic));
    file[4] = uint8_t(kMovieFileVersion);
    PutU32(file, 12, width);
    PutU32(file, 16, height);
    PutU32(file, 20, uint32_t(packets.size()));
    PutU32(file, 24, 30);
    PutU32(file, 28, 1);
    PutU32(file, 32, table);
    for (size_t i = 0; i < packets.size(); ++i)
    {
        const size_t entry = table + kMovieFrameEntrySize * i;
        PutU32(file, entry, offset);
        PutU32(file, entry + 4, uint32_t(packets[i].size()));
        file[entry + 16] = i == 0 ? 1 : 0;
        file[entry + 17] = kMovieCodecVp9;
        file.insert(file.end(), packets[i].begin(), packets[i].end());
        offset += uint32_t(packets[i].size());
    }
    // The total size is written last because the vector grows with each packet.
    PutU32(file, 8, uint32_t(file.size()));
    return file;
}

// A superframe of the given frames: the frames, then an index of their sizes in four bytes each.
Bytes Superframe(const std::vector<Bytes>& frames)
{
    Bytes packet;
    // The marker holds 110 in its top three bits, the bytes per size minus one in the next two and
    // the frame count minus one in the low three. Two frames give 0xC0 | 0x18 | 1 = 0xD9. The
    // count must be 1 to 8 to fit.
    const uint8_t marker = uint8_t(0xC0 | (3 << 3) | (frames.size() - 1));
    for (const Bytes& frame : frames)
        packet.insert(packet.end(), frame.begin(), frame.end());
    packet.push_back(marker);
    for (const Bytes& frame : frames)
        for (size_t b = 0; b < 4; ++b)
            packet.push_back(uint8_t(frame.size() >> (8 * b)));
    // The marker stands at both ends of the index, since a VP9 decoder looks for it in the
    // packet's last byte and then checks the first.
    packet.push_back(marker);
    return packet;
}

// A frame may declare any size up to 65536 x 65536 in its header, whatever the movie's header
// says; the decoder would allocate gigabytes for it before it finds the frame's data too short.
TEST(BinkRuntimeTest, FramesDeclaringAPictureLargerThanTheMovieAreRefusedBeforeTheDecoderAllocates)
{
    MovieWriterOptions options = SmallMovie(false);
    options.mHeight = 16;
    options.mFrames = 2;
    const Bytes good = WriteMovie(options);
    MovieFileInfo info;
    std::string error;
    ASSERT_TRUE(ReadMovieFileInfo(good.data(), good.size(), info, error)) << error;
    // Takes an index from 0 and returns a copy, so the packets can be altered without touching the
    // good file.
    const auto packet = [&](size_t frame) {
        const MovieFrameEntry& entry = info.mFrames[frame];
        return Bytes(good.begin() + entry.mOffset, good.begin() + entry.mOffset + entry.mSize);
    };
    const Bytes key = packet(0);
    const Vp9FrameHeader keyHeader = ReadVp9FrameHeader(key.data(), key.size());
    ASSERT_EQ(keyHeader.mKind, Vp9FrameKind::DeclaresSize);
    ASSERT_EQ(keyHeader.mWidth, 16u);
    ASSERT_EQ(keyHeader.mHeight, 16u);
    // The two calls make two separate copies with equal contents, and both live until the end of
    // the statement.
    EXPECT_EQ(ReadVp9FrameHeader(packet(1).data(), packet(1).size()).mKind, Vp9FrameKind::KeepsSize);
    // A profile 0 key frame: 8 bits of frame marker, profile and flags, the 24-bit sync code, the
    // colour space and range in 4 bits, then width - 1 and height - 1 in 16 bits each.
    Bytes huge = key;
    // The fields hold the size minus one, so 15999 declares 16000. The width starts at bit 8 + 24
    // + 4 = 36 and the height 16 bits later at 52. Reading the header back confirms that the bits
    // landed in the right fields.
    PutBits(huge, 36, 16, 15999);
    PutBits(huge, 52, 16, 15999);
    ASSERT_EQ(ReadVp9FrameHeader(huge.data(), huge.size()).mWidth, 16000u);
    // Shows the frame decoded last (slot 0), in one byte.
    const Bytes showExisting = {0x88};

    struct Case
    {
        const char* mName;
        std::vector<Bytes> mPackets;
        uint32_t mRefusedFrame;  // the first frame refused; 0 when every frame decodes
    };
    // The oversized header is tried as a whole packet, as the second frame of an indexed
    // superframe, and behind a frame with no index. In the last case the trailing bytes must not
    // be taken for a frame, so both frames decode.
    const Case cases[] = {
        {"a key frame", {huge, packet(1)}, 1},
        {"a key frame behind a good one in a superframe", {key, Superframe({packet(1), huge})}, 2},
        // Without an index the decoder would read the bytes behind a frame as more frames.
        {"a key frame behind a frame without an index",
         {key,
          [&] {
              Bytes joined = showExisting;
              joined.insert(joined.end(), huge.begin(), huge.end());
              return joined;
          }()},
         0},
    };
    for (const Case& c : cases)
    {
        const Bytes file = MovieOfPackets(16, 16, c.mPackets);
        // Measured after the file is built, so that only what the handle, the planes and the
        // decoder allocate counts as growth.
        const size_t before = AllocatedBytes();
        BinkHandle* handle = BinkOpen(file.data(), file.size(), kBinkOpenFromMemory);
        ASSERT_NE(handle, nullptr) << c.mName << ": " << BinkGetError();
        PlaneSets sets(handle);
        for (uint32_t frame = 1; frame <= handle->Frames; ++frame)
        {
            if (frame > 1)
                BinkNextFrame(handle);
            // The frames after a refused one catch up through it, and fail again.
            const bool refused = c.mRefusedFrame != 0 && frame >= c.mRefusedFrame;
            EXPECT_EQ(BinkDoFrame(handle), !refused) << c.mName << ", frame " << frame << ": " << BinkGetError();
            // The text names the refused frame even when a later one is asked for: with a bad
            // frame 1, decoding frame 2 fails on frame 1 while catching up.
            const std::string expected = "frame " + std::to_string(c.mRefusedFrame) +
                                         " declares a picture size of 16000 x 16000, not the movie's size of 16 x 16";
            if (refused)
            {
                EXPECT_NE(std::string(BinkGetError()).find(expected), std::string::npos)
                    << c.mName << ": " << BinkGetError();
            }
        }
        // Taken before BinkClose, while the decoder still holds its buffers.
        const size_t after = AllocatedBytes();
        // The sizes are unsigned, so a drop in allocated bytes is taken as 0 and does not wrap to
        // a huge number.
        const size_t grown = after > before ? after - before : 0;
        // A single 8-bit luma plane of 16000 x 16000 needs 256,000,000 bytes, well above this
        // limit of 67,108,864.
        EXPECT_LT(grown, size_t(64) << 20) << c.mName;
        BinkClose(handle);
    }
}

TEST(BinkRuntimeTest, LossyMoviesDecodeCloseToTheirPictures)
{
    MovieWriterOptions options = SmallMovie(false);
    options.mWidth = 64;
    options.mHeight = 32;
    options.mLossyQuantizer = 10;
    const Bytes file = WriteMovie(options);
    BinkHandle* handle = BinkOpen(file.data(), file.size(), kBinkOpenFromMemory);
    ASSERT_NE(handle, nullptr);
    PlaneSets sets(handle);
    // Frame 5 follows four frames fed from key frame 1, so errors that build up between frames are
    // included.
    ASSERT_TRUE(BinkGoto(handle, 5));
    ASSERT_TRUE(BinkDoFrame(handle));
    const Bytes y = sets.Plane(kBinkPlaneY);
    const MoviePlanes expected = MakeProceduralFrame(5, 0, 64, 32);
    int64_t error = 0;
    for (size_t i = 0; i < y.size(); ++i)
        error += std::abs(int(y[i]) - int(expected.mY[i]));
    // This is the mean absolute luma difference: over 64 * 32 = 2048 pixels the sum must stay
    // below 16384. An empty plane would give 0 / 0, a NaN, which fails the comparison too.
    EXPECT_LT(double(error) / double(y.size()), 8.0);
    BinkClose(handle);
}

}  // namespace
}  // namespace vel
