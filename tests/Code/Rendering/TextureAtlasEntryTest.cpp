// Texture atlas entries: the full constructor's flags, sizes and inverse scale, the hull's
// normalisation with its area and winding rules, and the entries of live textures.
#include "Code/Rendering/TextureAtlasEntry.h"

#include "Code/Rendering/ForgeTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vel
{
namespace
{

// Fixes all inputs but the five flags, so a failure points at the flag mapping. The constructor
// takes sibling before the name suffix and the other four after the hull, which is left empty
// here.
TextureAtlasEntry MakeEntry(bool sibling, bool mip, bool movie, bool third, bool live)
{
    // The size has fractions so that truncation shows, and the scales are powers of two, whose
    // inverses are exact in floating point.
    return TextureAtlasEntry(Rectangle(1, 2, 30, 40), Vector2(3.0f, 4.0f), Vector2(63.9f, 31.2f), Vector2(0.5f, 0.25f),
                             sibling, AtlasNameSuffix::Mask, {}, mip, movie, third, live);
}

TEST(TextureAtlasEntryTest, TheConstructorSetsOneFlagBitPerBoolean)
{
    struct Case
    {
        bool mSibling, mMip, mMovie, mThird, mLive;
        uint32_t mFlags;
    };
    // The columns don't follow the bit order: sibling comes first but sets bit 2. The last row
    // checks that the flags combine, bits 0 to 3 plus bit 31 giving 0x8000000F.
    const Case cases[] = {
        {false, false, false, false, false, 0u},
        {false, true, false, false, false, 1u << 0},
        {false, false, true, false, false, 1u << 1},
        {true, false, false, false, false, 1u << 2},
        {false, false, false, true, false, 1u << 3},
        {false, false, false, false, true, 1u << 31},
        {true, true, true, true, true, 0x8000000Fu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeEntry(c.mSibling, c.mMip, c.mMovie, c.mThird, c.mLive).mFlags, c.mFlags) << c.mFlags;
}

TEST(TextureAtlasEntryTest, TheConstructorTruncatesTheSizeAndInvertsTheScale)
{
    const TextureAtlasEntry entry = MakeEntry(false, true, false, false, false);
    // Rounding to nearest would give 64 here.
    EXPECT_EQ(entry.mSourceWidth, 63);
    EXPECT_EQ(entry.mSourceHeight, 31);
    EXPECT_EQ(entry.mInvScale[0], 2.0f);
    EXPECT_EQ(entry.mInvScale[1], 4.0f);
    EXPECT_EQ(entry.mNameSuffix, AtlasNameSuffix::Mask);
    EXPECT_TRUE(entry.IsMip());
    EXPECT_TRUE(entry.mHullPoints.empty());
}

std::vector<float> Normalized(int32_t width, int32_t height, const std::vector<Vector2>& points)
{
    TextureAtlasEntry entry;
    entry.mRect = Rectangle(0, 0, width, height);
    // The leftover 9 proves that NormalizeHull replaces what the vector held: a rejected hull must
    // leave it empty, not merely add nothing.
    std::vector<float> out{9.0f};
    TextureAtlasEntry::NormalizeHull(points, entry, out);
    return out;
}

TEST(TextureAtlasEntryTest, AHullIsKeptOnlyWithClockwiseWindingAndEnoughArea)
{
    // Area -0.25 over an 8 x 8 rectangle.
    const std::vector<Vector2> square{{-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}};
    // Points are measured from the rectangle's centre and come out as x, y pairs in 0 to 1: x = -2
    // over width 8 gives (-2 + 4) / 8 = 0.25, and x = 2 gives 0.75.
    EXPECT_EQ(Normalized(8, 8, square), (std::vector<float>{0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f}));
    // The other winding gives +0.25.
    const std::vector<Vector2> reversed(square.rbegin(), square.rend());
    EXPECT_TRUE(Normalized(8, 8, reversed).empty());
    // Area -0.04: too small.
    EXPECT_TRUE(Normalized(10, 10, {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}).empty());
    // The whole rectangle has area -1, which is not kept either.
    EXPECT_TRUE(Normalized(8, 8, {{-4.0f, -4.0f}, {4.0f, -4.0f}, {4.0f, 4.0f}, {-4.0f, 4.0f}}).empty());
    EXPECT_TRUE(Normalized(8, 8, {}).empty());
}

TEST(TextureAtlasEntryTest, OddSidesLoseTheirMiddlePixelAndValuesAreClamped)
{
    // Width 7 spans -3 to 3: a range of 6.
    const std::vector<float> odd = Normalized(7, 7, {{-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}});
    // Must stop the test on failure, since a rejected hull would leave nothing to index below.
    ASSERT_EQ(odd.size(), 8u);
    // Half of 7 is 3 in whole numbers, so x = -2 maps to (-2 + 3) / 6 and x = 2 to (2 + 3) / 6.
    EXPECT_FLOAT_EQ(odd[0], 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(odd[2], 5.0f / 6.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Unclamped, x = -9 would give -0.625 and x = 20 would give 3. The clamped corners still
    // enclose about 0.44 with the accepted winding, so the hull is kept and its values can be
    // checked.
    const std::vector<float> clamped =
        Normalized(8, 8, {{-9.0f, nan}, {2.0f, -2.0f}, {20.0f, 2.0f}, {-2.0f, 2.0f}});
    ASSERT_EQ(clamped.size(), 8u);
    EXPECT_EQ(clamped[0], 0.0f);
    EXPECT_EQ(clamped[1], 0.0f) << "NaN becomes 0";
    EXPECT_EQ(clamped[4], 1.0f);
    // A rectangle without extent keeps no hull.
    EXPECT_TRUE(Normalized(0, 8, {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}}).empty());
}

TEST(TextureAtlasEntryTest, TheConstructorNormalisesTheHullOverItsRectangle)
{
    const TextureAtlasEntry entry(Rectangle(5, 5, 8, 8), Vector2(), Vector2(8.0f, 8.0f), Vector2(1.0f, 1.0f), false,
                                  AtlasNameSuffix::None, {{-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}},
                                  false, false, false, false);
    // Four points make eight floats; a rejected hull would make none.
    EXPECT_EQ(entry.mHullPoints.size(), 8u);
}

TEST(TextureAtlasEntryTest, ALiveTexturesEntryCoversItWholeAndIsFlaggedLive)
{
    Texture2D texture;
    // Unequal sides reveal a swap of width and height.
    texture.mWidth = 96;
    texture.mHeight = 48;
    const TextureAtlasEntry entry = CreateLiveTextureAtlasEntry(&texture, AtlasNameSuffix::Bink);
    EXPECT_EQ(entry.mRect, Rectangle(0, 0, 96, 48));
    EXPECT_EQ(entry.mSourceWidth, 96);
    EXPECT_EQ(entry.mSourceHeight, 48);
    EXPECT_EQ(entry.mScale, Vector2(1.0f, 1.0f));
    EXPECT_EQ(entry.mInvScale[0], 1.0f);
    // Comparing the whole word also proves that no other flag is set.
    EXPECT_EQ(entry.mFlags, TextureAtlasEntry::kFlagIsLiveTexture);
    EXPECT_EQ(entry.mNameSuffix, AtlasNameSuffix::Bink);
    EXPECT_TRUE(entry.mHullPoints.empty());
    // A null texture is allowed and yields an empty rectangle.
    EXPECT_EQ(CreateLiveTextureAtlasEntry(nullptr, AtlasNameSuffix::None).mRect, Rectangle(0, 0, 0, 0));
}

}  // namespace
}  // namespace vel
