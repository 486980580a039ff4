/*
 * Drives a stream laid over a caller's buffer through reads, writes, seeks and openings. The
 * arrays are a few bytes long, so each test soon reaches the end, where transfers are cut short
 * and seeks are refused.
 */
#include "Platform/Os/MemoryStream.h"

#include "Platform/Os/FileSystem.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(MemoryStreamTest, ReadsStopAtTheEnd)
{
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    MemoryStream stream;
    ASSERT_TRUE(stream.Open(data, sizeof(data)));
    uint8_t out[8] = {};
    EXPECT_EQ(stream.Read(out, 3), 3u);
    EXPECT_EQ(stream.Tell(), 3);
    EXPECT_EQ(GetRemainingBytes(stream), 2u);
    // At position 3 of 5, a request for 8 bytes gets the last two, 4 and 5.
    EXPECT_EQ(stream.Read(out, 8), 2u);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(stream.Read(out, 1), 0u);
    EXPECT_EQ(GetRemainingBytes(stream), 0u);
    EXPECT_EQ(stream.Write(out, 1), 0u) << "a read-only stream takes no writes";
}

TEST(MemoryStreamTest, WritesCutAtTheEndAndRememberIt)
{
    uint8_t buffer[4] = {};
    MemoryStream stream;
    ASSERT_TRUE(stream.Open(buffer, sizeof(buffer), kFileWrite));
    EXPECT_EQ(stream.Write("ab", 2), 2u);
    EXPECT_FALSE(stream.HasOverflowed());
    // Only "cd" fits behind "ab". The return value tells how much was stored, and the overflow
    // flag stays set for callers that check once at the end.
    EXPECT_EQ(stream.Write("cdef", 4), 2u);
    EXPECT_TRUE(stream.HasOverflowed());
    EXPECT_EQ(memcmp(buffer, "abcd", 4), 0);
    EXPECT_EQ(stream.Tell(), 4);
    EXPECT_EQ(stream.GetSize(), 4);

    ASSERT_TRUE(stream.Seek(0));
    EXPECT_TRUE(stream.HasOverflowed()) << "seeking back does not forget a lost write";
    ASSERT_TRUE(stream.Open(buffer, sizeof(buffer), kFileWrite));
    EXPECT_FALSE(stream.HasOverflowed()) << "a new opening starts clean";
}

TEST(MemoryStreamTest, SeeksStayInsideTheBuffer)
{
    uint8_t buffer[10] = {};
    MemoryStream stream;
    ASSERT_TRUE(stream.Open(buffer, sizeof(buffer), kFileRead | kFileWrite));
    struct Case
    {
        int64_t mOffset;
        int mOrigin;
        bool mAccepted;
        int64_t mPosition;  // after the seek, starting from 4
    };
    // Positions 0 to 10 are valid, the end included. From 4, an offset of -4 lands on 0, while -5
    // would give -1 and is refused. The INT64 extremes check that the range test holds where a
    // plain sum could overflow, and 99 is no known origin.
    const Case cases[] = {
        {0, SEEK_SET, true, 0},       {10, SEEK_SET, true, 10},      {11, SEEK_SET, false, 4},
        {-1, SEEK_SET, false, 4},     {-4, SEEK_CUR, true, 0},       {-5, SEEK_CUR, false, 4},
        {6, SEEK_CUR, true, 10},      {-10, SEEK_END, true, 0},      {1, SEEK_END, false, 4},
        {INT64_MAX, SEEK_CUR, false, 4}, {INT64_MIN, SEEK_END, false, 4}, {0, 99, false, 4},
    };
    for (const Case& c : cases)
    {
        // Each row starts from 4 again, so a refused seek shows as an unchanged position.
        ASSERT_TRUE(stream.Seek(4));
        EXPECT_EQ(stream.Seek(c.mOffset, c.mOrigin), c.mAccepted) << c.mOffset << " from " << c.mOrigin;
        EXPECT_EQ(stream.Tell(), c.mPosition) << c.mOffset << " from " << c.mOrigin;
    }
}

TEST(MemoryStreamTest, OpeningNeedsAModeAndABuffer)
{
    uint8_t buffer[2] = {};
    MemoryStream stream;
    // The binary flag alone asks for neither reading nor writing.
    EXPECT_FALSE(stream.Open(buffer, sizeof(buffer), kFileBinary));
    EXPECT_FALSE(stream.Open(nullptr, 3, kFileRead));
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.Tell(), -1);
    EXPECT_EQ(stream.GetSize(), -1);
    EXPECT_FALSE(stream.Seek(0));
    // A null buffer is accepted only with a size of zero.
    ASSERT_TRUE(stream.Open(nullptr, 0, kFileRead));
    EXPECT_EQ(stream.GetSize(), 0);
    ASSERT_TRUE(stream.Open(buffer, sizeof(buffer), kFileAppend));
    EXPECT_EQ(stream.Tell(), 2) << "appending starts at the end";
}
}  // namespace
}  // namespace vel
