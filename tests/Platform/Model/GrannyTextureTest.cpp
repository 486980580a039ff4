// Texture copies into RGBA8888: raw RGB and RGBA images, interpolated-alpha blocks, and copies
// whose size, stride, image or level do not match, which copy nothing.
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Model/ModelFileWriter.h"

#include "ModelTestSupport.h"

namespace vel::test
{
namespace
{
using Bytes = std::vector<uint8_t>;

// Images nest as image, then level, then bytes. The defaults describe a raw image, whose levels
// take 4 bytes a pixel with alpha and 3 without.
ModelWriterTexture Texture(uint32_t width, uint32_t height, bool alpha, std::vector<std::vector<Bytes>> images,
                           uint32_t encoding = GrannyRawTextureEncoding, uint32_t subFormat = 0)
{
    ModelWriterTexture texture;
    texture.mFromFileName = "Art/Test.tga";
    texture.mWidth = width;
    texture.mHeight = height;
    texture.mHasAlpha = alpha;
    texture.mEncoding = encoding;
    texture.mSubFormat = subFormat;
    texture.mImages = std::move(images);
    return texture;
}

// A block of two alpha end points with their 3-bit codes and two RGB565 colours with 2-bit codes.
Bytes Block(uint8_t alpha0, uint8_t alpha1, uint64_t alphaCodes, uint16_t colour0, uint16_t colour1,
            uint32_t colourCodes)
{
    // Bytes 0 and 1 are the alpha end points, 2 to 7 the sixteen 3-bit alpha codes, 8 to 11 the
    // two colours and 12 to 15 the sixteen 2-bit colour codes. Numbers wider than a byte are
    // stored low byte first.
    Bytes block(16, 0);
    block[0] = alpha0;
    block[1] = alpha1;
    // Texel n has its alpha code at bit 3n, so codes may cross a byte boundary: codes 0, 1, 2 and
    // 7 make 0x0E88, stored as 0x88, 0x0E.
    for (int i = 0; i < 6; ++i)
        block[2 + i] = uint8_t(alphaCodes >> (8 * i));
    block[8] = uint8_t(colour0);
    block[9] = uint8_t(colour0 >> 8);
    block[10] = uint8_t(colour1);
    block[11] = uint8_t(colour1 >> 8);
    for (int i = 0; i < 4; ++i)
        block[12 + i] = uint8_t(colourCodes >> (8 * i));
    return block;
}

}  // namespace

// Holds one model file at a time, which owns the texture a test works on.
class GrannyTextureTest : public ModelRuntimeTest
{
protected:
    void TearDown() override
    {
        mFile.reset();
        ModelRuntimeTest::TearDown();
    }
    // Writes the texture into a model file and reads it back, so tests see it as loaded content.
    // The returned pointer belongs to mFile and dies with the next Read or at TearDown.
    const GrannyTexture* Read(const ModelWriterTexture& texture)
    {
        ModelFileContent content;
        content.mTextures.push_back(texture);
        mFile = std::make_unique<ModelFileHolder>(content);
        return mFile->Info()->Textures[0];
    }

    std::unique_ptr<ModelFileHolder> mFile;
};

TEST_F(GrannyTextureTest, RawRgbGetsFullAlpha)
{
    const GrannyTexture* texture = Read(Texture(2, 1, false, {{{10, 20, 30, 40, 50, 60}}}));
    EXPECT_FALSE(GrannyTextureHasAlpha(texture));
    // The 0xCD filler makes a byte that the copy did not write stand out.
    Bytes pixels(8, 0xCD);
    ASSERT_TRUE(GrannyCopyTextureImage(texture, 0, 0, GrannyRGBA8888PixelFormat, 2, 1, 8, pixels.data()));
    EXPECT_EQ(pixels, (Bytes{10, 20, 30, 255, 40, 50, 60, 255}));
}

// A row is 2 x 4 = 8 bytes and the stride 12, so the 4 bytes after each row must keep their
// filler.
TEST_F(GrannyTextureTest, RawRgbaKeepsItsAlphaAndRowsFollowTheStride)
{
    Bytes image{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const GrannyTexture* texture = Read(Texture(2, 2, true, {{image}}));
    EXPECT_TRUE(GrannyTextureHasAlpha(texture));
    Bytes pixels(24, 0xCD);
    ASSERT_TRUE(GrannyCopyTextureImage(texture, 0, 0, GrannyRGBA8888PixelFormat, 2, 2, 12, pixels.data()));
    EXPECT_EQ(pixels, (Bytes{1, 2,  3,  4,  5,  6,  7,  8,  0xCD, 0xCD, 0xCD, 0xCD,
                             9, 10, 11, 12, 13, 14, 15, 16, 0xCD, 0xCD, 0xCD, 0xCD}));
}

TEST_F(GrannyTextureTest, CopiesTheAskedImageAndLevel)
{
    Bytes level0(4 * 2 * 3, 1);
    Bytes level1{7, 8, 9, 10, 11, 12};
    // Image 1 has a second level of half the size, 2x1, and its 6 bytes differ from the ones that
    // fill both top levels. Image 0 has no such level.
    const GrannyTexture* texture = Read(Texture(4, 2, false, {{level0}, {level0, level1}}));
    Bytes pixels(8, 0);
    ASSERT_TRUE(GrannyCopyTextureImage(texture, 1, 1, GrannyRGBA8888PixelFormat, 2, 1, 8, pixels.data()));
    EXPECT_EQ(pixels, (Bytes{7, 8, 9, 255, 10, 11, 12, 255}));
}

TEST_F(GrannyTextureTest, DecodesABlockWithEightAlphaSteps)
{
    // Alpha 255 and 0 with codes 0, 1, 2 and 7 in texels 0-3; red and blue with codes 0-3.
    Bytes block = Block(255, 0, (1u << 3) | (2u << 6) | (7u << 9), 0xF800, 0x001F, 0xE4);
    const GrannyTexture* texture =
        Read(Texture(4, 4, true, {{block}}, GrannyS3TCTextureEncoding, GrannyS3TCBGRA8888InterpolatedAlpha));
    Bytes pixels(64, 0xCD);
    ASSERT_TRUE(GrannyCopyTextureImage(texture, 0, 0, GrannyRGBA8888PixelFormat, 4, 4, 16, pixels.data()));
    // Colour code 2 is two thirds red and one third blue, (170, 0, 85), and code 3 the reverse.
    // With the first alpha above the second, code 2 is 6 x 255 / 7 = 218 and code 7 is 255 / 7 =
    // 36, both rounded down.
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 16),
              (Bytes{255, 0, 0, 255, 0, 0, 255, 0, 170, 0, 85, 218, 85, 0, 170, 36}));
    // Every other texel has both codes 0.
    EXPECT_EQ(Bytes(pixels.begin() + 60, pixels.end()), (Bytes{255, 0, 0, 255}));
}

TEST_F(GrannyTextureTest, DecodesABlockWithSixAlphaStepsAndBothExtremes)
{
    // Alpha 0 and 255 with codes 2, 6 and 7 in texels 0-2.
    Bytes block = Block(0, 255, 2u | (6u << 3) | (7u << 6), 0xFFFF, 0xFFFF, 0);
    const GrannyTexture* texture =
        Read(Texture(4, 4, true, {{block}}, GrannyS3TCTextureEncoding, GrannyS3TCBGRA8888InterpolatedAlpha));
    Bytes pixels(64, 0);
    ASSERT_TRUE(GrannyCopyTextureImage(texture, 0, 0, GrannyRGBA8888PixelFormat, 4, 4, 16, pixels.data()));
    // With the first alpha not above the second there are only four steps between them: code 2 is
    // (4 x 0 + 255) / 5 = 51. Codes 6 and 7 stand for a fixed 0 and 255.
    EXPECT_EQ(pixels[3], 51);
    EXPECT_EQ(pixels[7], 0);
    EXPECT_EQ(pixels[11], 255);
    EXPECT_EQ(pixels[0], 255);
}

TEST_F(GrannyTextureTest, ClipsBlocksAtTheImagesEdge)
{
    // 5x3 pixels take two blocks across and one down; the second block is green.
    Bytes blocks = Block(255, 255, 0, 0, 0, 0);
    Bytes green = Block(255, 255, 0, 0x07E0, 0x07E0, 0);
    blocks.insert(blocks.end(), green.begin(), green.end());
    const GrannyTexture* texture =
        Read(Texture(5, 3, true, {{blocks}}, GrannyS3TCTextureEncoding, GrannyS3TCBGRA8888InterpolatedAlpha));
    // Four bytes more than the image needs, to catch a write from the block rows and columns
    // beyond 5x3.
    Bytes pixels(5 * 3 * 4 + 4, 0xCD);
    ASSERT_TRUE(GrannyCopyTextureImage(texture, 0, 0, GrannyRGBA8888PixelFormat, 5, 3, 20, pixels.data()));
    // Column 4 is the only visible column of the second block. It starts at byte 16 in row 0 and
    // at 2 x 20 + 16 = 56 in row 2.
    EXPECT_EQ(Bytes(pixels.begin() + 16, pixels.begin() + 20), (Bytes{0, 255, 0, 255}));
    EXPECT_EQ(Bytes(pixels.begin() + 56, pixels.begin() + 60), (Bytes{0, 255, 0, 255}));
    EXPECT_EQ(Bytes(pixels.begin() + 60, pixels.end()), (Bytes{0xCD, 0xCD, 0xCD, 0xCD}));
}

TEST_F(GrannyTextureTest, CopiesThatDoNotMatchTheLevelCopyNothing)
{
    struct Row
    {
        const char* mName;
        ModelWriterTexture mTexture;
        int32_t mImage, mLevel, mLayout, mWidth, mHeight, mStride;
    };
    const Bytes rgb(2 * 2 * 3, 1);
    // Each row breaks one condition. A stride of 7 is below the 8 bytes of two pixels, 11 bytes
    // fall short of the 12 that 2x2 RGB takes, and the 12 bytes of an RGB image fall short of the
    // 16 needed with alpha.
    const Row rows[] = {
        {"another width", Texture(2, 2, false, {{rgb}}), 0, 0, 0, 1, 2, 16},
        {"another height", Texture(2, 2, false, {{rgb}}), 0, 0, 0, 2, 3, 16},
        {"a stride below the row", Texture(2, 2, false, {{rgb}}), 0, 0, 0, 2, 2, 7},
        {"a missing level", Texture(2, 2, false, {{rgb}}), 0, 1, 0, 1, 1, 4},
        {"a negative level", Texture(2, 2, false, {{rgb}}), 0, -1, 0, 2, 2, 8},
        {"a missing image", Texture(2, 2, false, {{rgb}}), 1, 0, 0, 2, 2, 8},
        {"another layout", Texture(2, 2, false, {{rgb}}), 0, 0, 1, 2, 2, 8},
        {"a level of the wrong size", Texture(2, 2, false, {{Bytes(11, 1)}}), 0, 0, 0, 2, 2, 8},
        {"an alpha image of RGB size", Texture(2, 2, true, {{rgb}}), 0, 0, 0, 2, 2, 8},
        {"blocks of another kind", Texture(4, 4, true, {{Bytes(16, 0)}}, GrannyS3TCTextureEncoding, 1), 0, 0, 0, 4, 4,
         16},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mName);
        // Errors are counted per row, so those of the row before are dropped first.
        mMessages.clear();
        const GrannyTexture* texture = Read(row.mTexture);
        // Larger than any of the sizes asked for; the whole buffer is then compared, so a partial
        // copy shows too.
        Bytes pixels(256, 0xCD);
        EXPECT_FALSE(GrannyCopyTextureImage(texture, row.mImage, row.mLevel, GrannyPixelFormat(row.mLayout), row.mWidth,
                                            row.mHeight, row.mStride, pixels.data()));
        EXPECT_EQ(pixels, Bytes(256, 0xCD));
        EXPECT_EQ(ErrorCount(), 1u);
    }
    EXPECT_FALSE(GrannyCopyTextureImage(nullptr, 0, 0, GrannyRGBA8888PixelFormat, 1, 1, 4, nullptr));
    EXPECT_FALSE(GrannyTextureHasAlpha(nullptr));
}

}  // namespace vel::test
