/*
 * Checks that cursor files with a DIB or a PNG payload are turned into size, hot spot and pixels,
 * and that damaged input is refused. Samples are loaded by name from the test data, while the last
 * cases pass bytes straight to the reader.
 */
#include "Linux/Code/CursorFile.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
std::string CursorSample(const char* name)
{
    return test::DataPath(std::string("fuzz/CursorFile/") + name);
}

TEST(CursorFileTest, ADibCursorIsReadTopDownWithItsHotSpotAndTransparency)
{
    CursorImage image;
    ASSERT_TRUE(LoadCursorFile(CursorSample("dib-arrow"), image));
    EXPECT_EQ(image.mWidth, 32);
    EXPECT_EQ(image.mHeight, 32);
    EXPECT_EQ(image.mHotX, 0);
    EXPECT_EQ(image.mHotY, 0);
    // The size is asserted first because the lookups below index the pixels without a bounds
    // check.
    ASSERT_EQ(image.mPixels.size(), 32u * 32u * 4u);
    // Four bytes make a pixel, alpha last: (31, 0) is read at byte 127 and (0, 31) at byte 3971.
    const auto alphaAt = [&image](int x, int y) { return image.mPixels[(y * 32 + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(0, 0), 255) << "the arrow's tip is the top-left pixel";
    EXPECT_EQ(alphaAt(31, 0), 0);
    EXPECT_EQ(alphaAt(0, 31), 0) << "rows run top-down";
}

TEST(CursorFileTest, APngPayloadIsRead)
{
    CursorImage image;
    ASSERT_TRUE(LoadCursorFile(CursorSample("png-crosshair"), image));
    EXPECT_EQ(image.mWidth, 32);
    EXPECT_EQ(image.mHotX, 16);
    EXPECT_EQ(image.mHotY, 16);
}

TEST(CursorFileTest, MalformedFilesGiveNoCursor)
{
    for (const char* name : {"dib-cut", "offset-past-end", "dib-huge-width", "png-huge-width", "png-chunk-past-end", "hot-spot-outside",
                             "no-such-file"})
    {
        CursorImage image;
        EXPECT_FALSE(LoadCursorFile(CursorSample(name), image)) << name;
        // A refused file must also leave the image without pixels, not half filled.
        EXPECT_TRUE(image.mPixels.empty()) << name;
    }
    const uint8_t iconNotCursor[22] = {0, 0, 1, 0, 1, 0};
    CursorImage image;
    EXPECT_FALSE(ReadCursorFile(iconNotCursor, sizeof(iconNotCursor), image));
    EXPECT_FALSE(ReadCursorFile(nullptr, 0, image));
}

}  // namespace
}  // namespace vel
