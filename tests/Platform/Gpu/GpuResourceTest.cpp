/*
 * Runs the GPU layer's textures, render targets, buffers and samplers against a live device, and
 * compares what GL reads back with the bytes that were sent. Uploads take one path: a begin call
 * hands out a pointer and strides, the test copies into them, and the end call may give a token to
 * wait on. Refused requests are judged by a null result and by the log line that names the reason.
 * The tests share the fixture's device, so memory counts are compared with a reading taken at the
 * start of a test, and what a test makes it also removes.
 */
#include "GpuTestWindow.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuSampler.h"
#include "Platform/Os/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace vel
{
namespace
{
// Deterministic bytes for a format: any bits for the integer and block-compressed formats, finite
// values for the float ones (a NaN need not keep its bits), depths within 0 to 1.
std::vector<uint8_t> MakeTexels(GpuImageFormat format, size_t bytes, uint32_t seed)
{
    std::vector<uint8_t> data(bytes);
    // The generator below only shifts and xors, so a state of zero would yield zeros for good.
    // Adding 1 keeps seed 0 out of that trap, and the multiplication spreads small seeds such as 1
    // and 2 far apart.
    uint32_t state = seed * 2654435761u + 1u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    if (format == GpuImageFormat::R16G16B16A16_SFLOAT)
    {
        for (size_t i = 0; i + 1 < bytes; i += 2)
        {
            uint16_t half = static_cast<uint16_t>(next());
            // Clearing bit 14 takes the top bit off the exponent and keeps sign and mantissa:
            // 0xFE01, a NaN, becomes 0xBE01, a plain negative number.
            if ((half & 0x7C00) == 0x7C00)
                half &= 0xBFFF;  // an exponent of all ones is infinity or NaN
            memcpy(&data[i], &half, 2);
        }
    }
    else if (format == GpuImageFormat::R32_SFLOAT || format == GpuImageFormat::R32G32B32A32_SFLOAT)
    {
        for (size_t i = 0; i + 3 < bytes; i += 4)
        {
            // Dividing a signed 32-bit value by 1024 keeps the magnitude at or below 2097152, so
            // infinity and NaN cannot arise.
            float value = static_cast<float>(static_cast<int32_t>(next())) / 1024.0f;
            memcpy(&data[i], &value, 4);
        }
    }
    else if (format == GpuImageFormat::D32_SFLOAT)
    {
        for (size_t i = 0; i + 3 < bytes; i += 4)
        {
            // The remainder runs from 0 to 1024, so both ends, 0.0 and 1.0, can occur. Multiples
            // of 1/1024 are exact in a float.
            float value = static_cast<float>(next() % 1025) / 1024.0f;
            memcpy(&data[i], &value, 4);
        }
    }
    else
    {
        for (uint8_t& byte : data)
            byte = static_cast<uint8_t>(next() >> 24);
    }
    return data;
}

// Helpers shared by the plain tests and the per-format ones. They work on the device that the base
// fixture owns, and what they return is the caller's to remove.
class GpuResourceTest : public test::GpuTestWindow
{
protected:
    // The pointer starts as null and stays so when the layer refuses the description, which is how
    // the refusal test tells failure from success.
    GpuTexture* AddTexture(const GpuTextureDesc& desc)
    {
        GpuTexture* texture = nullptr;
        GpuTextureLoadDesc load;
        load.mDesc = &desc;
        load.mTexture = &texture;
        addResource(&mDevice, &load, nullptr);
        return texture;
    }

    // Buffers made here are called "Test buffer" in the log, and the refusal tests below match on
    // that name.
    GpuBuffer* AddBuffer(uint64_t size, GpuMemoryUsage usage, uint32_t flags, const void* data = nullptr)
    {
        return test::AddBuffer(&mDevice, size, usage, flags, data);
    }

    // Fills a mip level row by row through the strides the update hands out, as a caller with
    // packed source rows does.
    void FillLevel(GpuTexture* texture, uint32_t mipLevel, const std::vector<uint8_t>& data, GpuSyncToken* token)
    {
        GpuTextureUpdateDesc update;
        update.mTexture = texture;
        update.mMipLevel = mipLevel;
        beginUpdateResource(&update);
        // A failed ASSERT leaves only this function, not the test that called it. The caller then
        // goes on with its token unset and fails on its own checks.
        ASSERT_NE(update.mMappedData, nullptr);
        // The source strides must describe exactly the packed data, or the row copies below would
        // read past its end or leave some of it out.
        ASSERT_EQ(static_cast<size_t>(update.mSrcSliceStride) * update.mSliceCount, data.size());
        for (uint32_t slice = 0; slice < update.mSliceCount; ++slice)
        {
            for (uint32_t row = 0; row < update.mRowCount; ++row)
            {
                // Source and destination advance by their own strides, since mapped rows may lie
                // further apart than packed ones. Only the source stride is copied, so padding
                // between mapped rows is left alone.
                memcpy(update.mMappedData + slice * update.mDstSliceStride + row * update.mDstRowStride,
                       data.data() + slice * update.mSrcSliceStride + row * update.mSrcRowStride,
                       update.mSrcRowStride);
            }
        }
        // Ending the update also clears the pointer, so a description that is used again cannot
        // carry an address from the finished update.
        endUpdateResource(&update, token);
        EXPECT_EQ(update.mMappedData, nullptr);
    }

    std::vector<uint8_t> ReadBuffer(const GpuBuffer* buffer)
    {
        // Reads through GL itself rather than through the layer, so it works for mapped and
        // unmapped buffers alike. GL permits this call on a mapped buffer only when the mapping is
        // persistent.
        std::vector<uint8_t> bytes(buffer->mSize);
        gl::GetNamedBufferSubData(buffer->mGlName, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
        return bytes;
    }
};

// Joins the fixture's helpers with a format parameter, so the test body below runs once for each
// format in the list that follows it.
class GpuFormatRoundTripTest : public GpuResourceTest, public testing::WithParamInterface<GpuImageFormat>
{
};

TEST_P(GpuFormatRoundTripTest, EveryMipLevelUploadsAndReadsBackByteExact)
{
    const GpuImageFormat format = GetParam();
    const GpuFormatInfo* info = GetGpuFormatInfo(format);
    ASSERT_NE(info, nullptr);
    GpuTextureDesc desc;
    desc.mFormat = format;
    // Compressed: 16x8 down to 1x1 in blocks; otherwise odd sizes, so rows are not a power of two.
    desc.mWidth = info->mCompressed ? 16 : 9;
    // The level counts reach down to 1x1: 9x6, 4x3, 2x1, 1x1 makes four, and 16x8, 8x4, 4x2, 2x1,
    // 1x1 makes five. Compressed levels smaller than 4x4 still take one whole block. One-byte
    // texels give rows of 9 bytes, which shows up a wrong row alignment.
    desc.mHeight = info->mCompressed ? 8 : 6;
    desc.mMipLevels = info->mCompressed ? 5 : 4;
    desc.mName = info->mName;
    GpuTexture* texture = AddTexture(desc);
    ASSERT_NE(texture, nullptr);
    for (uint32_t mip = 0; mip < desc.mMipLevels; ++mip)
    {
        GpuMipLayout layout;
        ASSERT_TRUE(GetGpuMipLayout(format, desc.mWidth, desc.mHeight, 1, mip, layout));
        // The seed changes with the level, so data that lands in the wrong level does not match.
        // With a depth of 1, one slice is the whole level.
        std::vector<uint8_t> texels = MakeTexels(format, layout.mSliceBytes, mip + 1);
        GpuSyncToken token = 0;
        FillLevel(texture, mip, texels, &token);
        EXPECT_NE(token, 0u);
        // The token has to be complete once the wait returns. A token of 0 would prove nothing
        // here, as it counts as complete without any work, hence the check before this.
        waitForToken(&mDevice, &token);
        EXPECT_TRUE(isTokenCompleted(&mDevice, &token));
        EXPECT_EQ(ReadTexture(texture, mip), texels) << info->mName << " mip " << mip;
    }
    removeResource(texture);
}

// The last argument names each test after its format. It runs while tests are being registered,
// before the null check in the test body, so a format added here needs an entry in the format
// table. GoogleTest also wants these names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, GpuFormatRoundTripTest,
    testing::Values(GpuImageFormat::B8G8R8A8_UNORM, GpuImageFormat::R8G8B8A8_UNORM, GpuImageFormat::R8G8B8A8_SRGB,
                    GpuImageFormat::R8_UNORM, GpuImageFormat::R8G8_UNORM, GpuImageFormat::BC1_RGBA_UNORM,
                    GpuImageFormat::BC2_UNORM, GpuImageFormat::BC3_UNORM, GpuImageFormat::BC7_UNORM,
                    GpuImageFormat::R16_UNORM, GpuImageFormat::R16G16B16A16_UNORM,
                    GpuImageFormat::R16G16B16A16_SFLOAT, GpuImageFormat::R32_SFLOAT,
                    GpuImageFormat::R32G32B32A32_SFLOAT, GpuImageFormat::D32_SFLOAT),
    [](const testing::TestParamInfo<GpuImageFormat>& param) { return GetGpuFormatInfo(param.param)->mName; });

TEST_F(GpuResourceTest, AVolumeTableUploadsAndReadsBackEverySlice)
{
    GpuTextureDesc desc;
    desc.mFormat = GpuImageFormat::B8G8R8A8_UNORM;
    desc.mWidth = 16;
    desc.mHeight = 16;
    desc.mDepth = 16;
    desc.mName = "Colour table";
    GpuTexture* table = AddTexture(desc);
    ASSERT_NE(table, nullptr);
    // Sixteen slices of 16 * 16 * 4 = 1024 bytes, 16384 in all, go up in a single update. The fill
    // steps through them by the slice strides, and no token is asked for.
    std::vector<uint8_t> texels = MakeTexels(desc.mFormat, 16 * 16 * 16 * 4, 7);
    FillLevel(table, 0, texels, nullptr);
    EXPECT_EQ(ReadTexture(table), texels);
    removeResource(table);
}

TEST_F(GpuResourceTest, BadTexturesAreRefusedWithAnErrorLine)
{
    // Limits come from the device, so "one more than allowed" holds on whatever GPU runs the test.
    const uint32_t largest = mDevice.GetLimits().mMaxTextureSize;
    const uint32_t largestVolume = mDevice.GetLimits().mMax3DTextureSize;
    struct Case
    {
        GpuImageFormat mFormat;
        uint32_t mWidth, mHeight, mDepth, mMipLevels, mSampleCount, mArraySize;
        const char* mReport;
    };
    // Each row breaks one rule and keeps to the others, so the report shows which check refused
    // it. A 4x4 texture has three levels (4, 2, 1), so 4 is one too many. The last row asks for a
    // legal sample count but pairs it with two mip levels, which a multisampled texture cannot
    // have.
    const Case cases[] = {
        {GpuImageFormat::Undefined, 4, 4, 1, 1, 1, 1, "has no known format (0)"},
        {static_cast<GpuImageFormat>(200), 4, 4, 1, 1, 1, 1, "has no known format (200)"},
        {GpuImageFormat::R8_UNORM, 0, 4, 1, 1, 1, 1, "cannot measure 0x4x1"},
        {GpuImageFormat::R8_UNORM, 4, 4, 0, 1, 1, 1, "cannot measure 4x4x0"},
        {GpuImageFormat::R8_UNORM, largest + 1, 4, 1, 1, 1, 1, "is larger than the device allows"},
        {GpuImageFormat::R8_UNORM, 4, 4, largestVolume + 1, 1, 1, 1, "is larger than the device allows"},
        {GpuImageFormat::R8_UNORM, 4, 4, 1, 1, 1, 2, "cannot be an array of 2"},
        {GpuImageFormat::R8_UNORM, 4, 4, 1, 0, 1, 1, "cannot have 0 mip levels"},
        {GpuImageFormat::R8_UNORM, 4, 4, 1, 4, 1, 1, "cannot have 4 mip levels"},
        {GpuImageFormat::BC1_RGBA_UNORM, 30, 32, 1, 1, 1, 1, "must be flat and measure a multiple of 4"},
        {GpuImageFormat::BC7_UNORM, 4, 4, 4, 1, 1, 1, "must be flat and measure a multiple of 4"},
        {GpuImageFormat::R8_UNORM, 4, 4, 1, 1, 3, 1, "cannot have 3 samples"},
        {GpuImageFormat::R8_UNORM, 4, 4, 1, 1, 64, 1, "cannot have 64 samples"},
        {GpuImageFormat::R8_UNORM, 4, 4, 1, 2, 4, 1, "cannot have 4 samples"},
    };
    const GpuMemoryStats before = mDevice.GetMemoryStats();
    for (const Case& c : cases)
    {
        // A fresh capture for each case keeps a line logged by an earlier row from satisfying this
        // one; two rows expect the same text.
        LogCapture capture;
        GpuTextureDesc desc;
        desc.mFormat = c.mFormat;
        desc.mWidth = c.mWidth;
        desc.mHeight = c.mHeight;
        desc.mDepth = c.mDepth;
        desc.mMipLevels = c.mMipLevels;
        desc.mSampleCount = c.mSampleCount;
        desc.mArraySize = c.mArraySize;
        desc.mName = "Bad";
        EXPECT_EQ(AddTexture(desc), nullptr) << c.mReport;
        EXPECT_TRUE(capture.Contains(c.mReport)) << c.mReport;
    }
    // A refused texture must not be left in the device's count.
    EXPECT_EQ(mDevice.GetMemoryStats().mTextureCount, before.mTextureCount);

    LogCapture capture;
    GpuRenderTargetDesc target;
    target.mWidth = 8;
    target.mHeight = 8;
    // The size is a multiple of 4, so block alignment is no reason to refuse: the format alone is
    // at fault. The second try swaps in a drawable format and changes only the depth.
    target.mFormat = GpuImageFormat::BC3_UNORM;
    GpuRenderTarget* made = nullptr;
    addRenderTarget(&mDevice, &target, &made);
    EXPECT_EQ(made, nullptr);
    target.mFormat = GpuImageFormat::R8_UNORM;
    target.mDepth = 2;
    addRenderTarget(&mDevice, &target, &made);
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(capture.Contains("cannot be drawn into in format BC3_UNORM"));
    EXPECT_TRUE(capture.Contains("must be flat, not 2 deep"));
}

TEST_F(GpuResourceTest, TextureUpdatesOutsideTheTextureHandOutNullAndEndQuietly)
{
    GpuTextureDesc desc;
    desc.mFormat = GpuImageFormat::R8_UNORM;
    desc.mWidth = 4;
    desc.mHeight = 4;
    desc.mName = "Small";
    GpuTexture* texture = AddTexture(desc);
    ASSERT_NE(texture, nullptr);
    LogCapture capture;
    GpuTextureUpdateDesc update;
    update.mTexture = texture;
    update.mMipLevel = 1;
    beginUpdateResource(&update);
    EXPECT_EQ(update.mMappedData, nullptr);
    // An odd starting value shows that ending a refused update leaves the caller's token as it
    // was, rather than setting it to 0.
    GpuSyncToken token = 5;
    endUpdateResource(&update, &token);
    EXPECT_EQ(token, 5u);
    EXPECT_TRUE(capture.Contains("Texture Small has no mip level 1 of layer 0 to fill"));

    GpuRenderTarget* multisampled = nullptr;
    GpuRenderTargetDesc targetDesc;
    targetDesc.mWidth = 4;
    targetDesc.mHeight = 4;
    targetDesc.mFormat = GpuImageFormat::R8G8B8A8_UNORM;
    targetDesc.mSampleCount = 4;
    addRenderTarget(&mDevice, &targetDesc, &multisampled);
    ASSERT_NE(multisampled, nullptr);
    update.mTexture = multisampled->mTexture;
    // Back to level 0, which the target does have, so this refusal comes from its four samples and
    // not from the level.
    update.mMipLevel = 0;
    beginUpdateResource(&update);
    EXPECT_EQ(update.mMappedData, nullptr);
    update.mTexture = nullptr;
    beginUpdateResource(&update);
    EXPECT_EQ(update.mMappedData, nullptr);
    EXPECT_TRUE(capture.Contains("A texture update needs a texture"));
    removeRenderTarget(&mDevice, multisampled);
    removeResource(texture);
}

// A render target's storage is made at its first use, once, and reads as zeros.
TEST_F(GpuResourceTest, ARenderTargetsStorageIsMadeAtItsFirstUse)
{
    GpuRenderTargetDesc desc;
    desc.mWidth = 4;
    desc.mHeight = 4;
    desc.mFormat = GpuImageFormat::R8G8B8A8_UNORM;
    desc.mName = "Late";
    GpuRenderTarget* target = nullptr;
    addRenderTarget(&mDevice, &desc, &target);
    ASSERT_NE(target, nullptr);
    // The texture object exists as soon as the target does. A GL name of 0 marks storage that has
    // not been made yet.
    GpuTexture* texture = target->mTexture;
    EXPECT_EQ(texture->mGlName, 0u) << "nothing made before its first use";
    ASSERT_TRUE(EnsureGpuTextureStorage(texture));
    const uint32_t name = texture->mGlName;
    EXPECT_NE(name, 0u);
    EXPECT_TRUE(EnsureGpuTextureStorage(texture));
    EXPECT_EQ(texture->mGlName, name) << "made once";
    // Filled with a non-zero byte first, so the zeros counted below must have come from the
    // texture and not from a fresh vector or a read that did nothing.
    std::vector<uint8_t> pixels(4 * 4 * 4, 0xAB);
    gl::GetTextureSubImage(name, 0, 0, 0, 0, 4, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(pixels.size()),
                           pixels.data());
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), static_cast<std::ptrdiff_t>(pixels.size()));
    removeRenderTarget(&mDevice, target);
    EXPECT_FALSE(EnsureGpuTextureStorage(nullptr));
}

TEST_F(GpuResourceTest, MemoryIsCountedPerKindAndARenderTargetsTextureGoesWithIt)
{
    // The device already holds the swap chain's images, so the later checks use differences from
    // this reading.
    const GpuMemoryStats start = mDevice.GetMemoryStats();
    // The swap chain's three images are render targets.
    EXPECT_EQ(start.mRenderTargetCount, 3u);
    EXPECT_EQ(start.mRenderTargetBytes, 3u * kWidth * kHeight * 4);

    GpuTextureDesc desc;
    desc.mFormat = GpuImageFormat::R8G8B8A8_UNORM;
    desc.mWidth = 16;
    desc.mHeight = 16;
    desc.mMipLevels = 5;  // 16x16 down to 1x1
    GpuTexture* texture = AddTexture(desc);
    GpuRenderTargetDesc targetDesc;
    targetDesc.mWidth = 16;
    targetDesc.mHeight = 16;
    targetDesc.mFormat = GpuImageFormat::B8G8R8A8_UNORM;
    targetDesc.mSampleCount = 4;
    GpuRenderTarget* target = nullptr;
    addRenderTarget(&mDevice, &targetDesc, &target);
    GpuBuffer* buffer = AddBuffer(100, GpuMemoryUsage::CpuToGpu, kGpuBufferFlagPersistentMap);
    ASSERT_TRUE(texture && target && buffer);
    GpuMemoryStats stats = mDevice.GetMemoryStats();
    // The whole mip chain counts: 341 texels of 4 bytes make 1364. The render target counts 4
    // bytes for each of 4 samples, 4096 in all, although nothing has drawn into it yet. The buffer
    // counts the 100 bytes asked for, without rounding.
    EXPECT_EQ(stats.mTextureBytes - start.mTextureBytes, (256u + 64u + 16u + 4u + 1u) * 4u);
    EXPECT_EQ(stats.mTextureCount - start.mTextureCount, 1u);
    EXPECT_EQ(stats.mRenderTargetBytes - start.mRenderTargetBytes, 16u * 16u * 4u * 4u);
    EXPECT_EQ(stats.mBufferBytes - start.mBufferBytes, 100u);

    LogCapture capture;
    // A target owns its texture, so removing the texture by itself is refused with a log line. The
    // target stays counted and can still be removed properly below.
    removeTexture(&mDevice, target->mTexture);
    EXPECT_TRUE(capture.Contains("belongs to a render target and goes with it"));
    EXPECT_EQ(mDevice.GetMemoryStats().mRenderTargetCount, start.mRenderTargetCount + 1);

    removeResource(texture);
    removeRenderTarget(&mDevice, target);
    removeResource(buffer);
    // Removing null must change nothing; the totals checked next have to be back at their starting
    // values.
    removeTexture(&mDevice, nullptr);
    stats = mDevice.GetMemoryStats();
    EXPECT_EQ(stats.mTextureBytes, start.mTextureBytes);
    EXPECT_EQ(stats.mRenderTargetBytes, start.mRenderTargetBytes);
    EXPECT_EQ(stats.mBufferBytes, start.mBufferBytes);
    EXPECT_EQ(stats.mBufferCount, start.mBufferCount);
}

TEST_F(GpuResourceTest, ABufferWrittenThroughItsMappingReadsBack)
{
    GpuBuffer* buffer = AddBuffer(64, GpuMemoryUsage::CpuToGpu, kGpuBufferFlagPersistentMap);
    ASSERT_NE(buffer, nullptr);
    ASSERT_NE(buffer->mCpuMappedAddress, nullptr);
    memset(buffer->mCpuMappedAddress, 0, 64);
    GpuBufferUpdateDesc update;
    update.mBuffer = buffer;
    update.mDstOffset = 16;
    update.mSize = 32;
    beginUpdateResource(&update);
    // A mapped buffer hands out its own memory at the requested offset, with no staging copy in
    // between.
    ASSERT_EQ(update.mMappedData, static_cast<uint8_t*>(buffer->mCpuMappedAddress) + 16);
    std::vector<uint8_t> expected(64, 0);
    // Writes 1 to 32 into the mapping and into the expected bytes at 16 to 47. The zeros on both
    // sides would show a write that strayed.
    for (uint8_t i = 0; i < 32; ++i)
        expected[16 + i] = static_cast<uint8_t*>(update.mMappedData)[i] = static_cast<uint8_t>(i + 1);
    // Unlike a refused update, a finished one overwrites the token. Here it becomes 0, which
    // counts as complete.
    GpuSyncToken token = 9;
    endUpdateResource(&update, &token);
    EXPECT_EQ(token, 0u);  // nothing left for the GPU to take
    EXPECT_TRUE(isTokenCompleted(&mDevice, &token));
    EXPECT_EQ(ReadBuffer(buffer), expected);
    removeResource(buffer);
}

// The protection of the mapping that holds `address` in this process ("rw-p", "---p"), or empty
// when nothing is mapped there.
std::string ProtectionAt(const void* address)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    FILE* maps = fopen("/proc/self/maps", "r");
    if (!maps)
        return {};
    std::string found;
    unsigned long long begin = 0;
    unsigned long long end = 0;
    // Four letters and the terminator, matching the width in the scan format.
    char protection[5] = {};
    char rest[4096];
    while (fscanf(maps, "%llx-%llx %4s", &begin, &end, protection) == 3)
    {
        // The end address is exclusive: it already belongs to whatever is mapped next. Ranges do
        // not overlap, so at most one line matches.
        if (begin <= at && at < end)
            found = protection;
        // Drops the rest of the line, such as the offset and path, so the next scan starts at an
        // address.
        if (!fgets(rest, sizeof(rest), maps))
            break;
    }
    fclose(maps);
    return found;
}

TEST_F(GpuResourceTest, ALargeMappedUploadBufferLivesInTheLayersOwnMemoryBetweenGuardPages)
{
    if (!mDevice.GetAdapterInfo().mClientMemoryBuffers)
        GTEST_SKIP() << "this driver keeps the memory of every buffer";
    // With 4096-byte pages this is 768 full pages and 5 bytes, so the buffer needs a 769th page
    // that is mostly unused.
    const uint64_t size = (3u << 20) + 5;  // not a whole number of pages
    std::vector<uint8_t> first(size);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<uint8_t>(i * 7 + 3);
    GpuBuffer* buffer = AddBuffer(size, GpuMemoryUsage::CpuToGpu, kGpuBufferFlagPersistentMap, first.data());
    GpuBuffer* small = AddBuffer(64, GpuMemoryUsage::CpuToGpu, kGpuBufferFlagPersistentMap);
    ASSERT_TRUE(buffer && small);
    EXPECT_EQ(small->mClientMemory, nullptr) << "a small buffer stays with the driver";
    ASSERT_NE(buffer->mClientMemory, nullptr);
    auto* mapped = static_cast<uint8_t*>(buffer->mCpuMappedAddress);
    ASSERT_NE(mapped, nullptr);

    // What it was made with, and what is written through the mapping, is what the GPU reads.
    EXPECT_EQ(ReadBuffer(buffer), first);
    // The first and last bytes are written straight through the pointer, with no update call
    // around them, and the next read must already see both.
    mapped[0] = 0xA5;
    mapped[size - 1] = 0x5A;
    first[0] = 0xA5;
    first[size - 1] = 0x5A;
    EXPECT_EQ(ReadBuffer(buffer), first);

    // A page that can be neither read nor written lies on either side.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Rounds the size up to whole pages: with 4096-byte pages, (3145733 + 4095) / 4096 = 769.
    const uint8_t* lastPageEnd = mapped + (size + page - 1) / page * page;
    // Protection applies to whole pages, so a change between two neighbouring bytes proves a page
    // boundary there. The checks pair the bytes on each side of both ends.
    EXPECT_EQ(ProtectionAt(mapped), "rw-p");
    EXPECT_EQ(ProtectionAt(mapped - 1), "---p");
    EXPECT_EQ(ProtectionAt(lastPageEnd - 1), "rw-p");
    EXPECT_EQ(ProtectionAt(lastPageEnd), "---p");

    removeResource(buffer);
    removeResource(small);
}

TEST_F(GpuResourceTest, UnmappedBuffersAreFilledThroughTheirUpload)
{
    std::vector<uint8_t> first(48);
    // Values run from 200 down to 153, so none equals the 7 written later.
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<uint8_t>(200 - i);
    // Without the persistent flag neither usage is mapped, so both the initial data and the update
    // have to travel through an upload.
    for (GpuMemoryUsage usage : {GpuMemoryUsage::GpuOnly, GpuMemoryUsage::CpuToGpu})
    {
        GpuBuffer* buffer = AddBuffer(first.size(), usage, kGpuBufferFlagNone, first.data());
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->mCpuMappedAddress, nullptr);
        EXPECT_EQ(ReadBuffer(buffer), first);
        GpuBufferUpdateDesc update;
        update.mBuffer = buffer;
        // Bytes 40 to 47 end exactly at the buffer's size, which is still a legal range.
        update.mDstOffset = 40;
        update.mSize = 8;
        beginUpdateResource(&update);
        ASSERT_NE(update.mMappedData, nullptr);
        memset(update.mMappedData, 7, 8);
        GpuSyncToken token = 0;
        endUpdateResource(&update, &token);
        // Here the GPU has a copy to carry out, so the token is not 0 and has to be waited on
        // before reading back.
        EXPECT_NE(token, 0u);
        waitForToken(&mDevice, &token);
        std::vector<uint8_t> expected = first;
        std::fill(expected.begin() + 40, expected.end(), 7);
        EXPECT_EQ(ReadBuffer(buffer), expected);
        removeResource(buffer);
    }
}

TEST_F(GpuResourceTest, BufferUpdatesOutsideTheBufferHandOutNull)
{
    GpuBuffer* vertices = AddBuffer(64, GpuMemoryUsage::CpuToGpu, kGpuBufferFlagPersistentMap);
    GpuBuffer* readBack = AddBuffer(64, GpuMemoryUsage::GpuToCpu, kGpuBufferFlagNone);
    ASSERT_TRUE(vertices && readBack);
    EXPECT_NE(readBack->mCpuMappedAddress, nullptr);  // read-back buffers are always mapped
    struct Case
    {
        GpuBuffer* mBuffer;
        uint64_t mOffset;
        uint64_t mSize;
        const char* mReport;
    };
    // An offset past the end is refused even for 0 bytes. The huge offset plus 32 wraps round to
    // 16 in 64 bits, so a check that merely adds the two would let it through. The read-back row
    // has a valid range and is refused for its usage alone.
    const Case cases[] = {
        {vertices, 60, 8, "has no range of 8 bytes at 60 to fill"},
        {vertices, 65, 0, "has no range of 0 bytes at 65 to fill"},
        {vertices, 0xFFFFFFFFFFFFFFF0ull, 32, "has no range of 32 bytes"},
        {readBack, 0, 8, "Read-back buffer Test buffer is written by the GPU only"},
        {nullptr, 0, 8, "A buffer update needs a buffer"},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        GpuBufferUpdateDesc update;
        update.mBuffer = c.mBuffer;
        update.mDstOffset = c.mOffset;
        update.mSize = c.mSize;
        beginUpdateResource(&update);
        EXPECT_EQ(update.mMappedData, nullptr) << c.mReport;
        EXPECT_TRUE(capture.Contains(c.mReport)) << c.mReport;
        // Ending must be harmless after a refused begin, even with no buffer and no token.
        endUpdateResource(&update, nullptr);
    }
    removeResource(vertices);
    removeResource(readBack);
}

TEST_F(GpuResourceTest, BuffersOfNoOrTooManyBytesAreRefused)
{
    LogCapture capture;
    EXPECT_EQ(AddBuffer(0, GpuMemoryUsage::GpuOnly, kGpuBufferFlagNone), nullptr);
    EXPECT_EQ(AddBuffer(kGpuMaxBufferSize + 1, GpuMemoryUsage::GpuOnly, kGpuBufferFlagNone), nullptr);
    // Exactly two lines: each refusal is reported once.
    EXPECT_EQ(capture.Count("Buffer Test buffer cannot hold"), 2u);
}

TEST_F(GpuResourceTest, TheSamplerIsLinearAndMirrored)
{
    GpuSamplerDesc desc;
    // Only the address modes are set, so the filters checked below are the description's defaults.
    desc.mAddressU = desc.mAddressV = desc.mAddressW = GpuAddressMode::Mirror;
    GpuSampler* sampler = nullptr;
    addSampler(&mDevice, &desc, &sampler);
    ASSERT_NE(sampler, nullptr);
    GLint value = 0;
    gl::GetSamplerParameteriv(sampler->mGlName, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR);
    gl::GetSamplerParameteriv(sampler->mGlName, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    // The three axes are separate GL parameters, so each is read to show that none was left at
    // GL's own default, which is plain repeat.
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
    {
        gl::GetSamplerParameteriv(sampler->mGlName, axis, &value);
        EXPECT_EQ(value, GL_MIRRORED_REPEAT);
    }
    removeSampler(&mDevice, sampler);
}
}  // namespace
}  // namespace vel
