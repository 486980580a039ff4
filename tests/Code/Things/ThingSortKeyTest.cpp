/*
 * Checks how a thing's draw order is packed into one 64-bit key, and how draws are matched to
 * preparations. The key holds a biased depth in its top 26 bits and the bounds' x in the 26 below.
 * UpdateSortKey takes the depth from the id, the bounds or the geometry, and in the lit case
 * checked here the light ends up with the same key.
 */
#include "Code/Helpers/IsoBox.h"
#include "Code/Things/Light.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/Thing.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

uint64_t Top(uint64_t key)
{
    return key >> 38;
}

uint64_t Middle(uint64_t key)
{
    return (key >> 12) & Thing::kSortKeyFieldMask;
}

TEST(ThingSortKey, PacksBiasedDepthAndBoundsXWithTheLowBitsClear)
{
    struct Case
    {
        int32_t mDepth;
        int32_t mBoundsX;
        uint64_t mTop;
        uint64_t mMiddle;
    };
    // Each expected field is the input plus 0x1FFFFFF, so -0x1FFFFFF gives 0. In the last row
    // 0x2000001 + 0x1FFFFFF is 0x4000000, one past 26 bits, which leaves 0.
    const Case cases[] = {
        {-0x1FFFFFF, 0, 0, 0x1FFFFFF},
        {0, 0, 0x1FFFFFF, 0x1FFFFFF},
        {100, 50, 0x1FFFFFF + 100, 0x1FFFFFF + 50},
        {-5, -3, 0x1FFFFFF - 5, 0x1FFFFFF - 3},
        // Beyond the field's range the value wraps.
        {0x2000001, 0, 0, 0x1FFFFFF},
    };
    for (const Case& c : cases)
    {
        const uint64_t key = Thing::PackSortKey(c.mDepth, c.mBoundsX);
        EXPECT_EQ(Top(key), c.mTop) << c.mDepth;
        EXPECT_EQ(Middle(key), c.mMiddle) << c.mBoundsX;
        EXPECT_EQ(key & 0xFFF, 0u);
    }
    // The bias makes unsigned key order follow signed depth order; without it -5 would sort above
    // 100.
    EXPECT_LT(Thing::PackSortKey(-5, 0), Thing::PackSortKey(100, 0));
}

TEST(ThingSortKey, IdModeUsesTheIdAndAnInvisibleThingWithoutLightKeepsItsKey)
{
    Thing thing;
    thing.mId = 42;
    thing.mBounds = Rectangle(7, 500, 10, 10);
    thing.mSortKey = 99;
    thing.mSortMode = SortMode::Id;
    thing.UpdateSortKey();
    EXPECT_EQ(thing.mSortKey, 99u);

    Light light;
    thing.mLight = &light;
    thing.UpdateSortKey();
    EXPECT_EQ(thing.mSortKey, Thing::PackSortKey(42, 7));
    EXPECT_EQ(light.mSortKey, thing.mSortKey);

    thing.mSortMode = SortMode::Isometric;
    thing.UpdateSortKey();
    // Without geometry the isometric depth is the bottom edge of the bounds: 500 + 10 = 510.
    EXPECT_EQ(thing.mSortKey, Thing::PackSortKey(510, 7));
    // The light is declared after the thing and so destroyed first; clearing the pointer keeps it
    // from dangling during the thing's destruction.
    thing.mLight = nullptr;
}

TEST(ThingSortKey, AThingWithGeometrySortsByItsOutlineAndTakesItsBoxFromIt)
{
    Thing thing;
    Light light;
    thing.mLight = &light;
    thing.mBounds = Rectangle(-300, -260, 80, 100);
    thing.mTallness = 40.0f;
    const std::vector<Vector2> outline = {{-20.0f, 0.0f}, {0.0f, -10.0f}, {20.0f, 0.0f}, {0.0f, 10.0f}};
    // Where the thing stands, north of the origin and then south of it: each key recomputes the box.
    for (const Vector2 location : {Vector2(-260.0f, -180.0f), Vector2(140.0f, 320.0f)})
    {
        SCOPED_TRACE(location.y);
        thing.mGeometry = Polygon::FromPoints(location, outline, 0.0f);
        const Polygon& geometry = *thing.mGeometry;
        thing.UpdateSortKey();

        const int32_t depth = static_cast<int32_t>(geometry.mSortY);
        // The stored value is unsigned, so a negative depth is expected in its wrapped form.
        EXPECT_EQ(thing.mSortValue, static_cast<uint32_t>(depth));
        EXPECT_EQ(thing.mSortKey, Thing::PackSortKey(depth, thing.mBounds.x));
        const IsoBox expected = IsoBox::FromScreenPoints(
            Span<const Vector2>(geometry.mPoints.data(), geometry.mPoints.size()), geometry.mCenter, 0.0f, 40.0f,
            1.0f, 1.0f);
        EXPECT_EQ(thing.mIsoBox, expected) << "the sort box is the outline's, standing as tall as the thing";
        // Two empty boxes could also compare equal, so the extents are checked too.
        EXPECT_LT(thing.mIsoBox.minX, thing.mIsoBox.maxX);
        EXPECT_LT(thing.mIsoBox.minY, thing.mIsoBox.maxY);
    }
    thing.mLight = nullptr;
}

TEST(ThingSortKey, DrawTakesBackOnePreparationAndReportsADrawWithoutOne)
{
    Thing thing;
    thing.PrepareDraw();
    thing.PrepareDraw();
    thing.Draw(0.0f);
    EXPECT_EQ(thing.mPrepped.load(), 1);
    thing.Draw(0.0f);
    // Two draws have used up both preparations, so a recorder started here sees just the
    // unprepared third draw.
    test::AssertRecorder recorder;
    thing.Draw(0.0f);
    EXPECT_TRUE(recorder.Saw("(*(&mPrepped)) > 0"));
}

}  // namespace
}  // namespace vel
