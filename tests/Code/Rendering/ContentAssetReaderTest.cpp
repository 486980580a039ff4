/*
 * Feeds hand-built byte records through memory streams to the texture, font and file header
 * readers, then checks the objects they return and how much of the stream they used. Damaged
 * records must give null and a logged error, and bad textures must be refused before any tagged
 * allocation is made. The fixture starts a headless renderer and compares its texture memory
 * before and after, so a test has to free each texture or font it receives. The header test at the
 * end runs without a renderer.
 */
#include "Code/Rendering/ContentAssetReader.h"

#include "Code/Helpers/Serialization/ContentFixtures.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/MemoryStream.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Bytes = std::vector<uint8_t>;

// The hook is a plain function with no context argument, so its count has to live outside the
// counter object. Being atomic, it stays right if several threads allocate.
std::atomic<int> sAllocations{0};

// Returning false means the hook only counts and does not ask for a failure.
bool CountAllocation(size_t, const char*, int)
{
    ++sAllocations;
    return false;
}

// Counts the tagged allocations made while it lives.
class AllocationCounter
{
public:
    // The count is cleared before the hook goes in, so nothing from an earlier counter remains.
    // Only one counter may live at a time: they share the count, and the destructor removes the
    // hook instead of restoring a previous one.
    AllocationCounter()
    {
        sAllocations = 0;
        Memory::SetFailureHook(CountAllocation);
    }
    ~AllocationCounter() { Memory::SetFailureHook(nullptr); }
    int Count() const { return sAllocations.load(); }
};

// Textures are the renderer's, which must be loaded to make them.
class ContentAssetReaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test's body, so no reader runs without a
        // renderer.
        ASSERT_TRUE(mRenderer.Start());
        // Taken after the start, so textures the renderer made for itself are not counted against
        // the test.
        mTextureMemory = ForgeRenderer::GetTextureMemoryUsed();
    }
    void TearDown() override
    {
        // Has to be read while the renderer is still running, before Stop.
        EXPECT_EQ(ForgeRenderer::GetTextureMemoryUsed(), mTextureMemory) << "every texture was removed";
        mRenderer.Stop();
    }

    test::HeadlessRenderer mRenderer;
    uint64_t mTextureMemory = 0;
};

TEST_F(ContentAssetReaderTest, Texture2DRecords)
{
    struct Case
    {
        const char* mName;
        int32_t mFormat;
        int32_t mWidth;
        int32_t mHeight;
        int32_t mLevels;
        int32_t mLength;
    };
    // Each length is the sum over the mip levels, with sides halved, rounded down and kept at 1 or
    // more: 3 x 5, 1 x 2 and 1 x 1 give 15 + 2 + 1. BC1 stores 8 bytes per 4 x 4 block, and a
    // level smaller than a block still takes a whole one, hence 8 * 3. The record with extra bytes
    // needs 4 but declares 10, and all 10 count in mSize.
    const Case cases[] = {
        {"colour, one level", test::kFormatColor, 4, 2, 1, 32},
        {"colour, full mip chain", test::kFormatColor, 4, 4, 3, 64 + 16 + 4},
        {"extra bytes are kept", test::kFormatColor, 1, 1, 1, 10},
        {"BC1 with two levels", test::kFormatBc1, 8, 8, 2, 32 + 8},
        {"BC1 down to 1x1", test::kFormatBc1, 4, 4, 3, 8 * 3},
        {"one channel, odd size", 26, 3, 5, 3, 15 + 2 + 1},
        {"two channels", 27, 2, 1, 2, 4 + 2},
        {"BC7", 28, 4, 8, 1, 32},
    };
    for (const Case& c : cases)
    {
        test::ContentBytes bytes;
        // The byte after the record is a marker: exactly this one must remain, which shows that
        // the reader stopped at the record's end.
        test::AppendTexture(bytes, c.mFormat, c.mWidth, c.mHeight, c.mLevels, c.mLength).U8(0xA5);
        MemoryStream stream;
        stream.Open(bytes.Get().data(), bytes.Size());
        Texture2D* texture = ReadTexture2DAssetContent(stream, c.mName);
        ASSERT_NE(texture, nullptr) << c.mName;
        EXPECT_EQ(texture->mTextureType, ForgeTextureType::TEXTURE_2D);
        EXPECT_EQ(texture->mWidth, static_cast<uint32_t>(c.mWidth)) << c.mName;
        EXPECT_EQ(texture->mHeight, static_cast<uint32_t>(c.mHeight)) << c.mName;
        EXPECT_EQ(texture->mDepth, 1u);
        EXPECT_EQ(texture->mSize, static_cast<uint32_t>(c.mLength)) << c.mName;
        EXPECT_EQ(texture->mName, c.mName);
        EXPECT_EQ(GetRemainingBytes(stream), 1u) << c.mName << ": the record is consumed exactly";
        ForgeRenderer::RemoveTexture(texture, false);
    }
}

TEST_F(ContentAssetReaderTest, Texture3DRecord)
{
    test::ContentBytes bytes;
    // In a volume's record the fourth number is the depth, where a 2D texture has its mip level
    // count. The data is 2 * 2 * 3 texels of 4 bytes, 48 in all.
    test::AppendTexture(bytes, test::kFormatColor, 2, 2, 3, 2 * 2 * 3 * 4);
    MemoryStream stream;
    stream.Open(bytes.Get().data(), bytes.Size());
    Texture3D* texture = ReadTexture3DAssetContent(stream, "Grading");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->mTextureType, ForgeTextureType::TEXTURE_3D);
    EXPECT_EQ(texture->mDepth, 3u);
    EXPECT_EQ(texture->mSize, 48u);
    ForgeRenderer::RemoveTexture(texture, false);
}

TEST_F(ContentAssetReaderTest, BadTexturesAreRefusedBeforeAnyAllocation)
{
    struct Case
    {
        const char* mName;
        test::ContentBytes mBytes;
        bool mVolume;
        const char* mError;
    };
    // The declared length and the bytes really present are separate arguments, so a header can
    // promise more data than follows it.
    auto record = [](int32_t format, int32_t width, int32_t height, int32_t levels, int32_t length,
                     size_t dataBytes) {
        test::ContentBytes bytes;
        bytes.I32(format).I32(width).I32(height).I32(levels).I32(length).Fill(dataBytes, 0);
        return bytes;
    };
    // The expected message shows which check refused the record. The volume of 4096 to a side
    // declares just 16 bytes yet must fail on its size, before a product of its sides could
    // overflow 32 bits. Three levels of a 4 x 4 colour texture need 64 + 16 + 4 = 84 bytes, so 80
    // is too short, and a fourth level does not exist after 4, 2 and 1.
    const Case cases[] = {
        {"header cut short", test::ContentBytes().I32(0).I32(4).I32(4), false, "ends inside its header"},
        {"unknown format", record(1, 4, 4, 1, 64, 64), false, "unknown surface format 1"},
        {"format past the table", record(99, 4, 4, 1, 64, 64), false, "unknown surface format 99"},
        {"zero width", record(0, 0, 4, 1, 0, 0), false, "size 0 x 4"},
        {"negative height", record(0, 4, -3, 1, 0, 0), false, "size 4 x -3"},
        {"too wide", record(0, 16385, 1, 1, 65540, 0), false, "outside 1 to 16384"},
        {"huge 3D", record(0, 4096, 4096, 4096, 16, 16), true, "outside 1 to 2048"},
        {"BC1 not a multiple of 4", record(4, 6, 8, 1, 48, 48), false, "not a multiple of 4"},
        {"no mip levels", record(0, 4, 4, 0, 64, 64), false, "mip level count 0"},
        {"more levels than the size has", record(0, 4, 4, 4, 88, 88), false, "mip level count 4"},
        {"zero depth", record(0, 2, 2, 0, 16, 16), true, "depth 0"},
        {"length short of the mip chain", record(0, 4, 4, 3, 80, 80), false, "does not hold the 84 bytes"},
        {"length past the end", record(0, 4, 4, 1, 64, 63), false, "exceeds the 63 bytes left"},
        {"huge length", record(0, 4, 4, 1, 0x7FFFFFFF, 64), false, "exceeds the 64 bytes left"},
        {"negative length", record(0, 1, 1, 1, -4, 4), false, "data length -4"},
    };
    for (const Case& c : cases)
    {
        MemoryStream stream;
        stream.Open(c.mBytes.Get().data(), c.mBytes.Size());
        LogCapture log(kLogError);
        AllocationCounter allocations;
        // The two readers return different pointer types, so one branch is cast to their common
        // base to give the conditional a single type.
        ForgeTexture* texture = c.mVolume ? static_cast<ForgeTexture*>(ReadTexture3DAssetContent(stream, c.mName))
                                          : ReadTexture2DAssetContent(stream, c.mName);
        EXPECT_EQ(allocations.Count(), 0) << c.mName;
        EXPECT_EQ(texture, nullptr) << c.mName;
        EXPECT_TRUE(log.Contains(c.mError)) << c.mName << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
        // Normally null. If a bad record was accepted after all, removing its texture keeps the
        // memory check in TearDown from failing as well.
        ForgeRenderer::RemoveTexture(texture, false);
    }
}

// A failed ASSERT in here leaves only this helper; the calling test goes on and still frees the
// font.
void ExpectFixtureFont(const SpriteFont& font)
{
    EXPECT_EQ(font.mName, "Body");
    ASSERT_NE(font.GetTexture(), nullptr);
    EXPECT_EQ(font.GetTexture()->mWidth, 8u);
    EXPECT_EQ(font.GetTexture()->mName, "Body") << "the glyph sheet is named after the font";
    EXPECT_EQ(font.mLineSpacing, test::kFontLineSpacing);
    EXPECT_EQ(font.mSpacing, test::kFontSpacing);
    EXPECT_EQ(font.mFontSize, test::kFontSize);
    EXPECT_EQ(font.mDefaultCharacter, uint32_t{test::kFontDefaultCharacter});
    ASSERT_EQ(font.mGlyphs.size(), test::FontGlyphs().size());
    // A glyph's key is its UTF-8 bytes packed into one number, first byte highest: C3 A9 becomes
    // 0xC3A9, not the code point 0xE9. The keys stand in the order of FontGlyphs(), as the loop
    // pairs them by index.
    const uint32_t keys[] = {0x41, 0xC3A9, 0xE4B8AD};
    for (size_t i = 0; i < test::FontGlyphs().size(); ++i)
    {
        const test::GlyphFixture& expected = test::FontGlyphs()[i];
        auto found = font.mGlyphs.find(keys[i]);
        ASSERT_NE(found, font.mGlyphs.end()) << expected.mUtf8;
        const SpriteFontGlyph& glyph = found->second;
        EXPECT_EQ(glyph.mBounds, Rectangle(expected.mBounds[0], expected.mBounds[1], expected.mBounds[2],
                                           expected.mBounds[3]));
        EXPECT_EQ(glyph.mCropping, Rectangle(expected.mCropping[0], expected.mCropping[1], expected.mCropping[2],
                                             expected.mCropping[3]));
        EXPECT_EQ(glyph.mKerning, Vector3(expected.mKerning[0], expected.mKerning[1], expected.mKerning[2]));
    }
}

TEST_F(ContentAssetReaderTest, SpriteFontsOfBothVersions)
{
    const Bytes v6 = test::MakeSpriteFont(6);
    const Bytes v5 = test::MakeSpriteFont(5);
    // That makes 5 + 4 * 3 = 17 bytes: a count takes one byte in the v6 fixture and four in v5.
    EXPECT_EQ(v5.size(), v6.size() + 5 + 4 * 3) << "v5 adds five reader indices and widens four counts by 3 bytes";
    for (int32_t version : {5, 6})
    {
        const Bytes& bytes = version == 5 ? v5 : v6;
        MemoryStream stream;
        stream.Open(bytes.data(), bytes.size());
        SpriteFont* font = ReadSpriteFontContent(stream, "Body", version);
        ASSERT_NE(font, nullptr) << version;
        ExpectFixtureFont(*font);
        EXPECT_EQ(GetRemainingBytes(stream), 0u);
        // Frees the glyph sheet along with the font, which the memory check in TearDown relies on.
        TextureHandleManager::FreeSpriteFont(font);
    }

    MemoryStream stream;
    stream.Open(v6.data(), v6.size());
    LogCapture log(kLogError);
    EXPECT_EQ(ReadSpriteFontContent(stream, "Body", 5), nullptr) << "a v6 record does not read as v5";
}

TEST_F(ContentAssetReaderTest, AFontWithoutADefaultCharacter)
{
    Bytes bytes = test::MakeSpriteFont(6);
    // The record ends with a flag byte and the one-byte default character. Both are dropped and a
    // flag of 0 is written, so the record stays complete and the font reports 0 as its default
    // character.
    bytes.resize(bytes.size() - 2);
    bytes.push_back(0);
    MemoryStream stream;
    stream.Open(bytes.data(), bytes.size());
    SpriteFont* font = ReadSpriteFontContent(stream, "Body", 6);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->mDefaultCharacter, 0u);
    TextureHandleManager::FreeSpriteFont(font);
}

TEST_F(ContentAssetReaderTest, EveryTruncatedFontIsRefused)
{
    for (int32_t version : {5, 6})
    {
        const Bytes bytes = test::MakeSpriteFont(version);
        // Tries each shorter length from the empty stream up to one byte missing. The full length
        // is left out because it reads correctly.
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            MemoryStream stream;
            stream.Open(bytes.data(), length);
            // A new capture for each length, so a message from an earlier one cannot satisfy the
            // check.
            LogCapture log(kLogError);
            EXPECT_EQ(ReadSpriteFontContent(stream, "Body", version), nullptr) << version << ": " << length;
            EXPECT_TRUE(log.Contains("Font Body")) << version << ": " << length;
        }
    }
}

TEST_F(ContentAssetReaderTest, FontTablesShorterThanTheCharacters)
{
    // Two kernings for three characters: the v6 kerning list starts 3 * 12 + 2 bytes before the end.
    Bytes bytes = test::MakeSpriteFont(6);
    // Counting back from the end: 2 bytes for the default character, 3 * 12 for the kernings and 1
    // for the count itself. The assertion below stops the test if the fixture's layout no longer
    // matches this.
    size_t kerningCount = bytes.size() - 2 - 3 * 12 - 1;
    ASSERT_EQ(bytes[kerningCount], 3);
    bytes[kerningCount] = 2;
    // Removes the third kerning's 12 bytes along with lowering the count. The rest still lines up,
    // so the differing table sizes are all that is left to refuse.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(kerningCount) + 1 + 2 * 12,
                bytes.begin() + static_cast<std::ptrdiff_t>(kerningCount) + 1 + 3 * 12);
    MemoryStream stream;
    stream.Open(bytes.data(), bytes.size());
    LogCapture log(kLogError);
    EXPECT_EQ(ReadSpriteFontContent(stream, "Body", 6), nullptr);
    EXPECT_TRUE(log.Contains("3 characters, but 3 bounds, 3 croppings and 2 kernings"));
}

TEST_F(ContentAssetReaderTest, BitFlippedFontsNeverCrash)
{
    const Bytes good = test::MakeSpriteFont(6);
    int refused = 0;
    // Flips one bit at a time, each in a fresh copy of the good record.
    for (size_t bit = 0; bit < good.size() * 8; ++bit)
    {
        Bytes bad = good;
        bad[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        MemoryStream stream;
        stream.Open(bad.data(), bad.size());
        LogCapture log(kLogError);
        SpriteFont* font = ReadSpriteFontContent(stream, "Body", 6);
        if (!font)
            ++refused;
        // Called for refused fonts too, where the pointer is null. An accepted one has to be freed
        // or its glyph sheet would fail the check in TearDown.
        TextureHandleManager::FreeSpriteFont(font);
    }
    // Not every flip can be refused: one inside the glyph sheet's pixels still leaves a readable
    // font. The test therefore asks only that some are.
    EXPECT_GT(refused, 0);
}
// A content file's header needs no renderer: "XNB", a known platform, version 5 or 6, flags 0.
TEST(ContentFileHeaderTest, OnlyKnownPlatformsVersionsAndNoFlagsPass)
{
    struct HeaderCase
    {
        std::string mBytes;
        bool mAccepted;
        int32_t mVersion;
        bool mReported;  // flags other than 0
    };
    // The length is given because the literal holds zero bytes; without it the string would end
    // after the first byte. The header literals below give theirs for the same reason.
    const std::string size("\x10\x00\x00\x00", 4);
    // A whole header is ten bytes: six for the mark, platform, version and flags, then four for
    // the size. The last case has nine and must be refused as cut short.
    const HeaderCase cases[] = {
        {std::string("XNBw\x05\x00", 6) + size, true, 5, false},
        {std::string("XNBp\x06\x00", 6) + size, true, 6, false},
        {std::string("XNBx\x06\x00", 6) + size, true, 6, false},
        {std::string("XNBm\x06\x00", 6) + size, true, 6, false},
        {std::string("XNAw\x06\x00", 6) + size, false, 0, false},
        {std::string("XNBq\x06\x00", 6) + size, false, 0, false},
        {std::string("XNBw\x07\x00", 6) + size, false, 0, false},
        {std::string("XNBw\x04\x00", 6) + size, false, 0, false},
        {std::string("XNBw\x06\x01", 6) + size, false, 0, true},
        {std::string("XNBw\x06\x00\x10\x00\x00", 9), false, 0, false},
    };
    for (const HeaderCase& c : cases)
    {
        MemoryStream stream;
        stream.Open(c.mBytes.data(), c.mBytes.size());
        test::AssertRecorder asserts;
        LogCapture errors(kLogError);
        int32_t version = 0;
        EXPECT_EQ(ReadContentFileHeader(stream, "Header", version), c.mAccepted) << c.mBytes;
        // A refused header leaves the version at 0, even where the version byte is a good 6 and
        // only the flags are wrong.
        EXPECT_EQ(version, c.mVersion);
        // An error is logged exactly when the header is refused, while the assert is raised for
        // wrong flags alone.
        EXPECT_EQ(errors.Contains("Content file Header"), !c.mAccepted);
        EXPECT_EQ(asserts.Saw("Unsupported flags"), c.mReported);
    }
}

}  // namespace
}  // namespace vel
