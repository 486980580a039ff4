/*
 * Checks the low-level readers for compiled content: 7-bit integers, big-endian values, strings,
 * list counts, rectangles, vectors and characters. The input bytes are written out by hand or
 * built with ContentBytes, then read through Input. Most tests check the value and also the stream
 * position, since a reader that takes one byte too many or too few would shift everything read
 * after it. Bad input must be reported as a failure or as an empty or zero result.
 */
#include "Code/Helpers/Serialization/ContentReader.h"

#include "ContentFixtures.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/MemoryStream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Bytes = std::vector<uint8_t>;

// A read-only stream over a copy of `bytes`.
class Input
{
public:
    // The stream is opened on the member, because the parameter has been moved from by then.
    explicit Input(Bytes bytes) : mBytes(std::move(bytes)) { mStream.Open(mBytes.data(), mBytes.size()); }
    explicit Input(const test::ContentBytes& bytes) : Input(bytes.Get()) {}
    MemoryStream& operator*() { return mStream; }
    int64_t Position() const { return mStream.Tell(); }

private:
    Bytes mBytes;
    MemoryStream mStream;
};

TEST(ContentReaderTest, SevenBitIntegerEncodings)
{
    struct Case
    {
        uint32_t mValue;
        Bytes mBytes;
    };
    // Each byte carries seven bits, lowest group first, and its top bit says that another follows.
    // 300 is 2 * 128 + 44, which gives 0xAC (44 with the top bit) and 0x02. The rows sit on both
    // sides of the length changes, such as 127 and 128. A full 32-bit value needs a fifth byte,
    // which holds only the top four bits, hence 0x0F.
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0x10000000, {0x80, 0x80, 0x80, 0x80, 0x01}},
        {0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const Case& c : cases)
    {
        uint8_t buffer[8] = {};
        MemoryStream out;
        out.Open(buffer, sizeof(buffer), kFileWrite);
        EXPECT_TRUE(Write7BitEncodedInt(out, c.mValue)) << c.mValue;
        EXPECT_EQ(Bytes(buffer, buffer + out.Tell()), c.mBytes) << c.mValue;

        Bytes followed = c.mBytes;
        // An unrelated byte after the integer shows whether the reader stops where the encoding
        // ends.
        followed.push_back(0x55);
        Input in(followed);
        uint32_t value = 12345;
        EXPECT_TRUE(Read7BitEncodedInt(*in, value)) << c.mValue;
        EXPECT_EQ(value, c.mValue);
        EXPECT_EQ(in.Position(), static_cast<int64_t>(c.mBytes.size())) << c.mValue;
    }

    uint8_t small[2] = {};
    MemoryStream out;
    out.Open(small, sizeof(small), kFileWrite);
    // 300000 lies above 16383, the largest two-byte value, so it needs three bytes and the stream
    // has room for two.
    EXPECT_FALSE(Write7BitEncodedInt(out, 300000)) << "a stream that takes fewer bytes fails the write";
}

TEST(ContentReaderTest, InvalidSevenBitIntegers)
{
    struct Case
    {
        const char* mName;
        Bytes mBytes;
        int64_t mConsumed;
    };
    // At most five bytes are taken, even if the fifth asks for another. In the fifth byte 0x10
    // stands for 2 to the power of 32, one bit beyond the result, while 0x0F would still fit.
    const Case cases[] = {
        {"five continuation bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, 5},
        {"bits above 32 in the fifth byte", {0xFF, 0xFF, 0xFF, 0xFF, 0x10}, 5},
        {"ends inside the integer", {0x80, 0x80}, 2},
        {"empty", {}, 0},
    };
    for (const Case& c : cases)
    {
        Input in(c.mBytes);
        uint32_t value = 77;
        EXPECT_FALSE(Read7BitEncodedInt(*in, value)) << c.mName;
        EXPECT_EQ(value, 77u) << c.mName << ": the value is not stored";
        EXPECT_EQ(in.Position(), c.mConsumed) << c.mName;
    }
}

TEST(ContentReaderTest, BigEndianValues)
{
    // On a little-endian host the big-endian readers have to reverse the bytes, so the cases below
    // exercise that reversal.
    EXPECT_TRUE(IsLittleEndianHost());
    struct Case
    {
        Bytes mBytes;
        uint32_t mValue;
        float mFloat;
    };
    // The same four bytes are read as an integer and as a float. 00 00 01 02 is 258, and as float
    // bits it is a denormal number close to zero.
    const Case cases[] = {
        {{0x00, 0x00, 0x01, 0x02}, 258u, 3.6154e-43f},
        {{0x3F, 0x80, 0x00, 0x00}, 0x3F800000u, 1.0f},
        {{0xC0, 0x49, 0x0F, 0xDB}, 0xC0490FDBu, -3.14159274f},
        {{0xFF, 0xFF, 0xFF, 0xFE}, 0xFFFFFFFEu, 0.0f},
    };
    for (const Case& c : cases)
    {
        Input ints(c.mBytes);
        EXPECT_EQ(ReadUInt32BigEndian(*ints), c.mValue);
        EXPECT_EQ(ints.Position(), 4);
        Input floats(c.mBytes);
        float value = ReadFloatBigEndian(*floats);
        if (c.mValue != 0xFFFFFFFEu)
        {
            EXPECT_EQ(value, c.mFloat);
        }
        else
        {
            // A NaN is unequal even to itself, so this comparison detects it where an equality
            // check would fail.
            EXPECT_TRUE(value != value) << "the bits of a NaN come through";
        }
    }

    LogCapture log(kLogError);
    Input shortInput(Bytes{0x01, 0x02});
    EXPECT_EQ(ReadUInt32BigEndian(*shortInput), 0u);
    EXPECT_TRUE(log.Contains("ends inside a big-endian value"));
}

TEST(ContentReaderTest, ContentStrings)
{
    // The strings take 3, 1 and 4 bytes with their counts, which puts the position at 8 once the
    // third is skipped. The "!" stays unread.
    Input in(test::ContentBytes().SevenBit(2).Raw("hi").SevenBit(0).SevenBit(3).Raw("abc").Raw("!"));
    EXPECT_EQ(ReadContentString(*in), "hi");
    EXPECT_EQ(ReadContentString(*in), "");
    EXPECT_TRUE(SkipContentString(*in));
    EXPECT_EQ(in.Position(), 8);

    // A length above 127 needs a two-byte count.
    const std::string longText(200, 'q');
    Input longInput(test::ContentBytes().SevenBit(200).Raw(longText));
    EXPECT_EQ(ReadContentString(*longInput), longText);
}

TEST(ContentReaderTest, BadContentStringsComeBackEmpty)
{
    struct Case
    {
        const char* mName;
        test::ContentBytes mBytes;
        const char* mError;
    };
    // 0x80000000 is a valid 7-bit integer but too large for a signed 32-bit count, so it is
    // refused as out of range and not as badly encoded.
    const Case cases[] = {
        {"count past the end", test::ContentBytes().SevenBit(5).Raw("abc"), "exceeds the 3 bytes left"},
        {"count beyond 32 bits", test::ContentBytes().Raw("\x80\x80\x80\x80\x80\x01"), "not a valid 7-bit integer"},
        {"count above the signed range", test::ContentBytes().SevenBit(0x80000000u).Raw("abc"), "out of range"},
        {"no count", test::ContentBytes(), "not a valid 7-bit integer"},
    };
    for (const Case& c : cases)
    {
        LogCapture log(kLogError);
        Input read(c.mBytes);
        EXPECT_EQ(ReadContentString(*read), "") << c.mName;
        EXPECT_TRUE(log.Contains(c.mError)) << c.mName;
        // A second input is needed because the read above has already moved the first.
        Input skip(c.mBytes);
        EXPECT_FALSE(SkipContentString(*skip)) << c.mName;
        EXPECT_LE(skip.Position(), 6) << c.mName << ": never skips past the count";
    }
}

TEST(ContentReaderTest, ListCountsFollowTheFormatVersion)
{
    struct Case
    {
        int32_t mVersion;
        test::ContentBytes mBytes;
        bool mOk;
        uint32_t mCount;
    };
    // Version 5 stores a count as four bytes with a sign, so -1 can occur and is refused; versions
    // 6 and 7 use a 7-bit integer. The last two rows end inside the count: two bytes of four, and
    // a continuation bit with nothing after it.
    const Case cases[] = {
        {6, test::ContentBytes().SevenBit(300), true, 300},
        {7, test::ContentBytes().SevenBit(3), true, 3},
        {5, test::ContentBytes().I32(300), true, 300},
        {5, test::ContentBytes().I32(-1), false, 0},
        {5, test::ContentBytes().U8(1).U8(0), false, 0},
        {6, test::ContentBytes().Raw("\x80"), false, 0},
    };
    for (const Case& c : cases)
    {
        Input in(c.mBytes);
        uint32_t count = 0;
        EXPECT_EQ(ReadContentCount(*in, c.mVersion, count), c.mOk) << c.mVersion;
        // The count is compared only after a success; its value after a failure is left open here.
        if (c.mOk)
        {
            EXPECT_EQ(count, c.mCount);
        }
    }
}

TEST(ContentReaderTest, RectanglesAndVectors)
{
    // The rectangle takes 16 bytes and the vector 12, so the final integer leaves four bytes, too
    // few for the second rectangle.
    Input in(test::ContentBytes().I32(1).I32(-2).I32(30).I32(40).F32(0.5f).F32(-1.0f).F32(8.0f).I32(9));
    Rectangle rectangle;
    ASSERT_TRUE(ReadContentRectangle(*in, rectangle));
    EXPECT_EQ(rectangle, Rectangle(1, -2, 30, 40));
    // Every lane starts at 9, so none holds its expected value before the read.
    Vector3 vector(9.0f, 9.0f, 9.0f);
    vector.w = 9.0f;
    ASSERT_TRUE(ReadContentVector3(*in, vector));
    EXPECT_EQ(vector, Vector3(0.5f, -1.0f, 8.0f)) << "the fourth lane is 0";
    EXPECT_FALSE(ReadContentRectangle(*in, rectangle)) << "only 4 bytes left";
    EXPECT_EQ(rectangle, Rectangle(1, -2, 30, 40)) << "unchanged on failure";
}

TEST(ContentReaderTest, Characters)
{
    struct Case
    {
        const char* mName;
        Bytes mBytes;
        bool mOk;
        uint32_t mCharacter;
        int64_t mConsumed;
    };
    // A character comes back as its UTF-8 bytes packed into one integer, first byte highest, not
    // as a code point: C3 A9 gives 0xC3A9, although the code point is 0xE9. A stray continuation
    // byte is returned as itself, but the byte after it is consumed too. The zero at the end of
    // most rows would show a reader that goes too far.
    const Case cases[] = {
        {"ASCII", {0x41, 0x00}, true, 0x41, 1},
        {"two bytes", {0xC3, 0xA9, 0x00}, true, 0xC3A9, 2},
        {"three bytes", {0xE4, 0xB8, 0xAD, 0x00}, true, 0xE4B8AD, 3},
        {"four bytes", {0xF0, 0x9F, 0x98, 0x80, 0x00}, true, 0xF09F9880, 4},
        {"stray continuation byte", {0x80, 0x41, 0x00}, true, 0x80, 2},
        {"cut short", {0xE4, 0xB8}, false, 0, 2},
        {"nothing", {}, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        Input in(c.mBytes);
        uint32_t character = 0;
        EXPECT_EQ(ReadContentChar(*in, character), c.mOk) << c.mName;
        if (c.mOk)
        {
            EXPECT_EQ(character, c.mCharacter) << c.mName;
        }
        // Checked for failures too: a character cut after two of its three bytes has still used up
        // both.
        EXPECT_EQ(in.Position(), c.mConsumed) << c.mName;
    }
}
}  // namespace
}  // namespace vel
