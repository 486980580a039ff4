#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Movie/MovieFileFormat.h"
#include "Platform/Movie/MovieFileWriter.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Bytes = std::vector<uint8_t>;

Bytes WriteMovie(const MovieWriterOptions& options, uint32_t frameOffset = 0)
{
    Bytes file;
    std::string error;
    const auto frame = [&](uint32_t f) { return MakeProceduralFrame(f, frameOffset, options.mWidth, options.mHeight); };
    EXPECT_TRUE(WriteMovieFile(options, frame, file, error)) << error;
    return file;
}

MovieWriterOptions SmallMovie(bool alpha)
{
    MovieWriterOptions options;
    options.mWidth = 16;
    options.mHeight = 8;
    options.mFrames = 25;
    options.mAlpha = alpha;
    return options;
}

void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

// Two sets of plane memory with a pitch wider than the planes, registered on the handle.
class PlaneSets
{
public:
    explicit PlaneSets(BinkHandle* handle, bool registerAlpha = true)
    {
        BinkGetFrameBuffersInfo(handle, &mBuffers);
        for (uint32_t s = 0; s < kBinkFrameSetCount; ++s)
        {
            for (uint32_t p = 0; p < kBinkPlaneCount; ++p)
            {
                BinkPlane& plane = mBuffers.mSets[s].mPlanes[p];
                if (plane.mAllocate <= 0 || (p == kBinkPlaneA && !registerAlpha))
                    continue;
                plane.mPitch = Width(p) + 3;
                mMemory[s][p].assign(size_t(plane.mPitch) * Height(p), 0xEE);
                plane.mBuffer = mMemory[s][p].data();
            }
        }
        BinkRegisterFrameBuffers(handle, &mBuffers);
    }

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
        const BinkPlane& description = mBuffers.mSets[mBuffers.mCurrentSet.load()].mPlanes[plane];
        Bytes out;
        if (description.mBuffer == nullptr)
            return out;
        for (uint32_t row = 0; row < Height(plane); ++row)
            out.insert(out.end(), description.mBuffer + size_t(row) * description.mPitch,
                       description.mBuffer + size_t(row) * description.mPitch + Width(plane));
        return out;
    }

    BinkFrameBuffers mBuffers;
    Bytes mMemory[kBinkFrameSetCount][kBinkPlaneCount];
};

void ExpectFrame(const PlaneSets& sets, uint32_t frame, bool alpha)
{
    const MoviePlanes expected = MakeProceduralFrame(frame, 0, sets.mBuffers.mLumaWidth, sets.mBuffers.mLumaHeight);
    EXPECT_EQ(sets.Plane(kBinkPlaneY), expected.mY) << "frame " << frame;
    EXPECT_EQ(sets.Plane(kBinkPlaneCr), expected.mCr) << "frame " << frame;
    EXPECT_EQ(sets.Plane(kBinkPlaneCb), expected.mCb) << "frame " << frame;
    EXPECT_EQ(sets.Plane(kBinkPlaneA), alpha ? expected.mA : Bytes()) << "frame " << frame;
}

TEST(BinkRuntimeTest, BadFilesDoNotOpenAndSayWhy)
{
    const Bytes good = WriteMovie(SmallMovie(true));
    struct Case
    {
        const char* mName;
        void (*mBend)(Bytes&);
    };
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
        Bytes bent = good;
        c.mBend(bent);
        EXPECT_EQ(BinkOpen(bent.data(), bent.size(), kBinkOpenFromMemory), nullptr) << c.mName;
        EXPECT_STRNE(BinkGetError(), "") << c.mName;
    }
    EXPECT_EQ(BinkOpen("/no/such/movie.bik", 0, 0), nullptr);
    EXPECT_NE(std::string(BinkGetError()).find("/no/such/movie.bik"), std::string::npos);
    EXPECT_EQ(BinkGetOpenHandleCount(), 0);
}

TEST(BinkRuntimeTest, FrameBuffersDescribeThePlanesAndAlphaOnlyWhenThereIsOne)
{
    for (bool alpha : {false, true})
    {
        const Bytes file = WriteMovie(SmallMovie(alpha));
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

TEST(BinkRuntimeTest, NextAndGotoDecodeExactPlanesIntoAlternatingSets)
{
    const Bytes file = WriteMovie(SmallMovie(true));
    test::TempDir dir;
    {
        std::ofstream out(dir.File("Movie.bik"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    BinkSetIOSize(65536);
    BinkHandle* handle = BinkOpen(dir.File("Movie.bik").c_str(), 0, kBinkOpenIOSize);
    ASSERT_NE(handle, nullptr) << BinkGetError();
    EXPECT_EQ(BinkGetIOSize(), 65536u);
    PlaneSets sets(handle);
    for (uint32_t frame = 1; frame <= 12; ++frame)
    {
        if (frame > 1)
            BinkNextFrame(handle);
        ASSERT_TRUE(BinkDoFrame(handle)) << BinkGetError();
        EXPECT_EQ(sets.mBuffers.mCurrentSet.load(), frame % 2) << "a decode writes the set that was not current";
        ExpectFrame(sets, frame, true);
    }
    EXPECT_EQ(BinkGetHandleCounts(handle).mFramesFedBySeeks, 0u);

    // Keys at 1, 11, 21: a seek to 15 feeds 11 to 14, one back to 3 feeds 1 and 2.
    for (const auto& [frame, fed] : {std::pair{15u, 4u}, std::pair{3u, 2u}, std::pair{25u, 4u}, std::pair{1u, 0u}})
    {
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
    EXPECT_EQ(counts.mDoFrames, 16u);
    EXPECT_EQ(counts.mNextFrames, 12u);
    EXPECT_EQ(counts.mGotos, 5u);
    BinkClose(handle);
}

TEST(BinkRuntimeTest, ADecodeOutOfStepCatchesUpFromTheKeyFrame)
{
    const Bytes file = WriteMovie(SmallMovie(false));
    BinkHandle* handle = BinkOpen(file.data(), file.size(), kBinkOpenFromMemory);
    ASSERT_NE(handle, nullptr);
    PlaneSets sets(handle);
    ASSERT_TRUE(BinkDoFrame(handle));
    ASSERT_TRUE(BinkDoFrame(handle)) << "the same frame again";
    ExpectFrame(sets, 1, false);
    for (int i = 0; i < 6; ++i)
        BinkNextFrame(handle);
    ASSERT_TRUE(BinkDoFrame(handle));
    ExpectFrame(sets, 7, false);
    EXPECT_EQ(BinkGetHandleCounts(handle).mFramesFedBySeeks, 6u) << "frames 1 to 6";
    BinkClose(handle);
}

TEST(BinkRuntimeTest, KeyFramesAreTheLastAtOrBeforeAFrame)
{
    MovieWriterOptions options = SmallMovie(false);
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
    Bytes narrow(64, 0xEE);
    buffers.mSets[1].mPlanes[kBinkPlaneY] = BinkPlane{1, narrow.data(), 4};
    BinkRegisterFrameBuffers(handle, &buffers);
    ASSERT_TRUE(BinkDoFrame(handle)) << "no planes to write is no failure";
    EXPECT_EQ(buffers.mCurrentSet.load(), 1u);
    EXPECT_EQ(narrow, Bytes(64, 0xEE)) << "a pitch narrower than the plane is not written";

    BinkGetFrameBuffersInfo(handle, &buffers);
    BinkRegisterFrameBuffers(handle, nullptr);
    EXPECT_TRUE(BinkDoFrame(handle));
    BinkClose(handle);
}

TEST(BinkRuntimeTest, AFrameThatFailsToDecodeLeavesThePlanesAndTheSet)
{
    Bytes file = WriteMovie(SmallMovie(true));
    BinkHandle* handle = BinkOpen(file.data(), file.size(), kBinkOpenFromMemory);
    ASSERT_NE(handle, nullptr);
    PlaneSets sets(handle);
    ASSERT_TRUE(BinkDoFrame(handle));
    const Bytes set0Y = sets.mMemory[0][kBinkPlaneY];
    // The bytes change under the open handle: frame 2's packet becomes noise.
    MovieFileInfo info;
    std::string error;
    ASSERT_TRUE(ReadMovieFileInfo(file.data(), file.size(), info, error));
    memset(file.data() + info.mFrames[1].mOffset, 0xA5, info.mFrames[1].mSize);
    BinkNextFrame(handle);
    EXPECT_FALSE(BinkDoFrame(handle));
    EXPECT_NE(std::string(BinkGetError()).find("frame 2"), std::string::npos) << BinkGetError();
    EXPECT_EQ(sets.mBuffers.mCurrentSet.load(), 1u);
    EXPECT_EQ(sets.mMemory[0][kBinkPlaneY], set0Y);
    ExpectFrame(sets, 1, true);
    // A seek to a key frame decodes again.
    ASSERT_TRUE(BinkGoto(handle, 11));
    ASSERT_TRUE(BinkDoFrame(handle)) << BinkGetError();
    ExpectFrame(sets, 11, true);
    BinkClose(handle);
}

TEST(BinkRuntimeTest, PicturesOfAnotherSizeThanTheHeaderSaysAreRefused)
{
    Bytes file = WriteMovie(SmallMovie(false));
    PutU32(file, 12, 32);
    BinkHandle* handle = BinkOpen(file.data(), file.size(), kBinkOpenFromMemory);
    ASSERT_NE(handle, nullptr) << "the header alone is consistent";
    PlaneSets sets(handle);
    EXPECT_FALSE(BinkDoFrame(handle));
    EXPECT_NE(std::string(BinkGetError()).find("size"), std::string::npos) << BinkGetError();
    EXPECT_EQ(sets.mBuffers.mCurrentSet.load(), 0u);
    EXPECT_EQ(sets.mMemory[1][kBinkPlaneY], Bytes(sets.mMemory[1][kBinkPlaneY].size(), 0xEE));
    BinkClose(handle);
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
    ASSERT_TRUE(BinkGoto(handle, 5));
    ASSERT_TRUE(BinkDoFrame(handle));
    const Bytes y = sets.Plane(kBinkPlaneY);
    const MoviePlanes expected = MakeProceduralFrame(5, 0, 64, 32);
    int64_t error = 0;
    for (size_t i = 0; i < y.size(); ++i)
        error += std::abs(int(y[i]) - int(expected.mY[i]));
    EXPECT_LT(double(error) / double(y.size()), 8.0);
    BinkClose(handle);
}

}  // namespace
}  // namespace vel
