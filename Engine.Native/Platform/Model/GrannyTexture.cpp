// Texture copies into RGBA8888. Raw images are RGB (alpha 255) or RGBA rows without padding;
// block images are 4x4 blocks of 16 bytes, rows of blocks top to bottom: 8 bytes of alpha (two
// 8-bit end points, then sixteen 3-bit codes, least significant bits first) and 8 bytes of colour
// (two RGB565 end points, then sixteen 2-bit codes). Interpolated values use integer division.
#include "Platform/Model/GrannyLog.h"
#include "Platform/Model/GrannyObjects.h"

#include <cstring>

namespace vel
{
namespace
{
constexpr int32_t kBlockSide = 4;
constexpr int32_t kBlockBytes = 16;
constexpr int32_t kRgbaBytes = 4;

// A side never drops below 1, so a long thin texture keeps valid levels: 16x4 at level 3 is 2x1.
int32_t LevelSide(int32_t side, int32_t level)
{
    int32_t shifted = side >> level;
    return shifted > 0 ? shifted : 1;
}

// Rounds up, because a partly covered block is still stored whole: a side of 5 needs 2 blocks, a
// side of 1 needs 1.
int32_t BlocksAcross(int32_t side)
{
    return (side + kBlockSide - 1) / kBlockSide;
}

void ExpandRgb565(uint16_t packed, uint8_t* rgb)
{
    uint8_t r = static_cast<uint8_t>((packed >> 11) & 0x1F);
    uint8_t g = static_cast<uint8_t>((packed >> 5) & 0x3F);
    uint8_t b = static_cast<uint8_t>(packed & 0x1F);
    // The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248
    // | 7 = 255, where a plain shift would stop at 248.
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}

// Builds the eight alphas that the 3-bit codes select from. The order of the end points chooses
// the mode: 210 and 70 give six steps between them, 190, 170, 150, 130, 110 and 90. 50 and 100
// give four, 60, 70, 80 and 90, followed by fixed 0 and 255. Equal end points take the second
// mode.
void BlockAlphas(const uint8_t* block, uint8_t* alphas)
{
    int a0 = block[0];
    int a1 = block[1];
    alphas[0] = static_cast<uint8_t>(a0);
    alphas[1] = static_cast<uint8_t>(a1);
    if (a0 > a1)
    {
        for (int k = 1; k <= 6; ++k)
            alphas[k + 1] = static_cast<uint8_t>(((7 - k) * a0 + k * a1) / 7);
    }
    else
    {
        for (int k = 1; k <= 4; ++k)
            alphas[k + 1] = static_cast<uint8_t>(((5 - k) * a0 + k * a1) / 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
}

void BlockColours(const uint8_t* block, uint8_t colours[4][3])
{
    // The colour half starts at byte 8, with its end points stored low byte first. Their order
    // selects no mode here, unlike the alphas: there are always four colours, the last two at one
    // third and two thirds of the way, so 255 and 0 give 170 and 85.
    uint16_t c0 = static_cast<uint16_t>(block[8] | (block[9] << 8));
    uint16_t c1 = static_cast<uint16_t>(block[10] | (block[11] << 8));
    ExpandRgb565(c0, colours[0]);
    ExpandRgb565(c1, colours[1]);
    for (int channel = 0; channel < 3; ++channel)
    {
        colours[2][channel] = static_cast<uint8_t>((2 * colours[0][channel] + colours[1][channel]) / 3);
        colours[3][channel] = static_cast<uint8_t>((colours[0][channel] + 2 * colours[1][channel]) / 3);
    }
}

// Writes the block's pixels that lie inside the image.
void DecodeBlock(const uint8_t* block, int32_t blockX, int32_t blockY, int32_t width, int32_t height, int32_t stride,
                 uint8_t* pixels)
{
    uint8_t alphas[8];
    uint8_t colours[4][3];
    BlockAlphas(block, alphas);
    BlockColours(block, colours);
    // Sixteen 3-bit codes fill the 48 bits of bytes 2 to 7. Each byte is widened before its shift,
    // which reaches 40 bits.
    uint64_t alphaCodes = 0;
    for (int i = 0; i < 6; ++i)
        alphaCodes |= uint64_t(block[2 + i]) << (8 * i);
    uint32_t colourCodes =
        uint32_t(block[12]) | uint32_t(block[13]) << 8 | uint32_t(block[14]) << 16 | uint32_t(block[15]) << 24;
    for (int32_t y = 0; y < kBlockSide; ++y)
    {
        for (int32_t x = 0; x < kBlockSide; ++x)
        {
            int32_t px = blockX * kBlockSide + x;
            int32_t py = blockY * kBlockSide + y;
            // Blocks on the right and bottom edges can overhang the image. At width 6 the second
            // block covers columns 4 to 7, and writing 6 and 7 would spill past the row.
            if (px >= width || py >= height)
                continue;
            // Codes run row by row from the lowest bits. The texel at x 1, y 2 is number 9, with
            // its colour code at bit 18 and its alpha code at bit 27.
            int texel = y * kBlockSide + x;
            uint8_t* out = pixels + size_t(py) * size_t(stride) + size_t(px) * kRgbaBytes;
            const uint8_t* colour = colours[(colourCodes >> (2 * texel)) & 0x3];
            out[0] = colour[0];
            out[1] = colour[1];
            out[2] = colour[2];
            out[3] = alphas[(alphaCodes >> (3 * texel)) & 0x7];
        }
    }
}

void CopyRaw(const GrannyTexture& texture, const uint8_t* source, int32_t width, int32_t height, int32_t stride,
             uint8_t* pixels)
{
    int32_t sourceBytes = texture.HasAlpha ? 4 : 3;
    for (int32_t y = 0; y < height; ++y)
    {
        // Source rows are packed while output rows are stride bytes apart, so each row start is
        // computed separately. Any bytes between the output rows are left as they were.
        const uint8_t* in = source + size_t(y) * size_t(width) * size_t(sourceBytes);
        uint8_t* out = pixels + size_t(y) * size_t(stride);
        for (int32_t x = 0; x < width; ++x, in += sourceBytes, out += kRgbaBytes)
        {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = texture.HasAlpha ? in[3] : 255;
        }
    }
}

// The byte count a level of this size needs; 0 for an encoding the runtime cannot copy.
int64_t ExpectedLevelBytes(const GrannyTexture& texture, int32_t width, int32_t height)
{
    // Multiplied in 64 bits so that large sides do not overflow. A 10x6 level needs 180 bytes as
    // RGB, or 3 x 2 blocks of 16 = 96 bytes as blocks.
    if (texture.Encoding == GrannyRawTextureEncoding)
        return int64_t(width) * height * (texture.HasAlpha ? 4 : 3);
    if (texture.Encoding == GrannyS3TCTextureEncoding && texture.SubFormat == GrannyS3TCBGRA8888InterpolatedAlpha)
        return int64_t(BlocksAcross(width)) * BlocksAcross(height) * kBlockBytes;
    return 0;
}
}  // namespace

bool GrannyTextureHasAlpha(const GrannyTexture* texture)
{
    return texture != nullptr && texture->HasAlpha != 0;
}

bool GrannyCopyTextureImage(const GrannyTexture* texture, int32_t imageIndex, int32_t mipIndex,
                            GrannyPixelFormat layout, int32_t width, int32_t height, int32_t stride, void* pixels)
{
    if (texture == nullptr || pixels == nullptr)
        return false;
    // The image index is tested before the image is read for its level count, so the order of
    // these conditions matters.
    if (layout != GrannyRGBA8888PixelFormat || imageIndex < 0 || imageIndex >= texture->ImageCount || mipIndex < 0 ||
        mipIndex >= texture->Images[imageIndex].MIPLevelCount)
    {
        GRANNY_REPORT_ERROR(GrannyTextureLogMessage, "Texture %s has no image %d level %d to copy in layout %d",
                            texture->FromFileName, imageIndex, mipIndex, static_cast<int>(layout));
        return false;
    }
    const GrannyTextureMIPLevel& level = texture->Images[imageIndex].MIPLevels[mipIndex];
    int32_t levelWidth = LevelSide(texture->Width, mipIndex);
    int32_t levelHeight = LevelSide(texture->Height, mipIndex);
    int64_t expected = ExpectedLevelBytes(*texture, levelWidth, levelHeight);
    // The decoders below do no bounds checks on the source and rely on this exact match of size
    // and byte count. The stride is compared in 64 bits, and a negative one fails. The test for 0
    // refuses an unsupported encoding even when the level holds no bytes.
    if (width != levelWidth || height != levelHeight || int64_t(stride) < int64_t(width) * kRgbaBytes ||
        expected == 0 || expected != level.PixelByteCount)
    {
        GRANNY_REPORT_ERROR(GrannyTextureLogMessage,
                            "Texture %s level %d is %dx%d of %d bytes (encoding %d, sub-format %d); a copy of %dx%d "
                            "with stride %d does not match it",
                            texture->FromFileName, mipIndex, levelWidth, levelHeight, level.PixelByteCount,
                            texture->Encoding, texture->SubFormat, width, height, stride);
        return false;
    }
    uint8_t* out = static_cast<uint8_t*>(pixels);
    if (texture->Encoding == GrannyRawTextureEncoding)
    {
        CopyRaw(*texture, level.PixelBytes, width, height, stride, out);
        return true;
    }
    // What is not raw can only be interpolated-alpha blocks by now, since other encodings had an
    // expected size of 0.
    int32_t blocksAcross = BlocksAcross(width);
    for (int32_t by = 0; by < BlocksAcross(height); ++by)
    {
        for (int32_t bx = 0; bx < blocksAcross; ++bx)
        {
            // Blocks are stored row by row: with 3 across, block 1 of row 2 starts at (2 x 3 + 1)
            // x 16 = 112.
            const uint8_t* block = level.PixelBytes + (size_t(by) * size_t(blocksAcross) + size_t(bx)) * kBlockBytes;
            DecodeBlock(block, bx, by, width, height, stride, out);
        }
    }
    return true;
}

}  // namespace vel
