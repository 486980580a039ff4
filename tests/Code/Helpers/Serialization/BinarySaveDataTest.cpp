/*
 * Checks how a save container is built, sealed and written out. The payload goes into mStream,
 * which starts just behind the space kept for the header; Prepare() then fills in the magic and
 * the optional checksum, and Write() copies the result to a target. That order is required, and
 * the tests also break it or overfill the buffer to see that nothing is written then. Written() is
 * the shared helper that captures the bytes of one write.
 */
#include "Code/Helpers/Serialization/BinarySaveData.h"

#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/MemoryStream.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The whole container that `save` writes, or nothing when the write fails.
Bytes Written(BinarySaveData& save, bool* ok = nullptr)
{
    // Sixteen bytes more than the save's buffer, so a write that is too long is not cut off
    // unseen; the resize below trims to what was written.
    Bytes out(save.mData.size() + 16, 0xEE);
    MemoryStream target;
    target.Open(out.data(), out.size(), kFileWrite);
    bool written = save.Write(target);
    if (ok)
        *ok = written;
    out.resize(static_cast<size_t>(target.Tell()));
    return out;
}

TEST(BinarySaveDataTest, ContainerBytes)
{
    struct Case
    {
        const char* mName;
        bool mChecksum;
        std::string mPayload;
        Bytes mExpected;
    };
    // The checksum covers the payload only. With no payload it is the Adler-32 starting value 1,
    // stored as 01 00 00 00.
    const Case cases[] = {
        {"checksum, abc", true, "abc", {'V', 'K', 'B', '1', 0x27, 0x01, 0x4D, 0x02, 'a', 'b', 'c'}},
        {"checksum, empty", true, "", {'V', 'K', 'B', '1', 0x01, 0x00, 0x00, 0x00}},
        {"no checksum, abc", false, "abc", {'V', 'K', 'B', '1', 'a', 'b', 'c'}},
        {"no checksum, empty", false, "", {'V', 'K', 'B', '1'}},
    };
    for (const Case& c : cases)
    {
        BinarySaveData save(16, c.mChecksum);
        EXPECT_EQ(save.mHeaderSize, c.mChecksum ? 8u : 4u) << c.mName;
        EXPECT_EQ(save.mData.size(), 16u + save.mHeaderSize) << c.mName;
        EXPECT_EQ(save.mStream.Tell(), static_cast<int64_t>(save.mHeaderSize)) << c.mName;
        save.mStream.Write(c.mPayload.data(), c.mPayload.size());
        EXPECT_TRUE(save.Prepare()) << c.mName;
        bool ok = false;
        EXPECT_EQ(Written(save, &ok), c.mExpected) << c.mName;
        EXPECT_TRUE(ok) << c.mName;
    }
}

TEST(BinarySaveDataTest, PrepareOnceWriteMany)
{
    BinarySaveData save(8, true);
    save.mStream.Write("abc", 3);
    ASSERT_TRUE(save.Prepare());
    Bytes first = Written(save);
    // A second Prepare must not seal again over whatever is in the buffer now.
    save.mData[8] = 'z';
    // Eight header bytes and three payload bytes end at 11, the same end as when the container was
    // sealed.
    save.mStream.Seek(11);
    EXPECT_TRUE(save.Prepare());
    // 0x27 is the low checksum byte for "abc". Sealing again over "zbc" would put 0x40 here, since
    // the first letter adds 122 instead of 97.
    EXPECT_EQ(save.mData[4], 0x27);
    // Puts the sealed payload back, so the next writes can be compared with the first.
    save.mData[8] = 'a';
    EXPECT_EQ(Written(save), first);
    EXPECT_EQ(Written(save), first);
}

TEST(BinarySaveDataTest, WriteBeforePrepareIsRefused)
{
    BinarySaveData save(8, false);
    save.mStream.Write("abc", 3);
    LogCapture log;
    test::AssertRecorder recorder;
    // Starts as true, so the false expected below must come from Write().
    bool ok = true;
    EXPECT_TRUE(Written(save, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(recorder.Saw("Save data not prepared for writing, it will corrupt the existing save"));
    EXPECT_EQ(recorder.Records().at(0).mExpression, "mIsPrepared");
    EXPECT_TRUE(log.Contains("Save data not prepared for writing"));
}

TEST(BinarySaveDataTest, APayloadThatDoesNotFitIsNeverSealed)
{
    for (bool checksum : {true, false})
    {
        BinarySaveData save(4, checksum);
        // The stream takes four bytes and drops two. Sealing that would give a cut payload a
        // matching checksum, and a later load could not tell.
        EXPECT_EQ(save.mStream.Write("abcdef", 6), 4u);
        LogCapture log(kLogError);
        EXPECT_FALSE(save.Prepare());
        EXPECT_FALSE(save.mIsPrepared);
        EXPECT_EQ(save.mData[0], 0) << "no magic, no checksum";
        bool ok = true;
        EXPECT_TRUE(Written(save, &ok).empty());
        EXPECT_FALSE(ok);
        EXPECT_TRUE(log.Contains("does not fit its 4-byte buffer"));
        EXPECT_TRUE(log.Contains("overflowed"));
    }
}

TEST(BinarySaveDataTest, OverflowAfterPrepareIsNotWritten)
{
    BinarySaveData save(4, false);
    save.mStream.Write("ab", 2);
    ASSERT_TRUE(save.Prepare());
    // Two bytes are left and four arrive. There is no checksum here to go stale, so the overflow
    // alone has to stop the write, even though Prepare() had succeeded.
    save.mStream.Write("cdef", 4);
    LogCapture log(kLogError);
    bool ok = true;
    EXPECT_TRUE(Written(save, &ok).empty());
    EXPECT_FALSE(ok);
}

TEST(BinarySaveDataTest, PayloadAddedAfterTheChecksumIsRefused)
{
    BinarySaveData save(8, true);
    save.mStream.Write("ab", 2);
    ASSERT_TRUE(save.Prepare());
    // The checksum was computed over "ab"; with a third byte it would no longer describe the
    // payload.
    save.mStream.Write("c", 1);
    LogCapture log(kLogError);
    bool ok = true;
    EXPECT_TRUE(Written(save, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Contains("changed after its checksum was written"));

    BinarySaveData plain(8, false);
    plain.mStream.Write("ab", 2);
    ASSERT_TRUE(plain.Prepare());
    plain.mStream.Write("c", 1);
    EXPECT_EQ(Written(plain), ToBytes("VKB1abc")) << "without a checksum nothing goes stale";
}

TEST(BinarySaveDataTest, APayloadEndingInsideTheHeaderIsNotSealed)
{
    BinarySaveData save(8, true);
    // The end of the data is now at 2, before the payload's start at 8, so there is no valid
    // payload length to seal.
    save.mStream.Seek(2);
    LogCapture log(kLogError);
    EXPECT_FALSE(save.Prepare());
    EXPECT_TRUE(log.Contains("ends inside its 8-byte header"));
}

TEST(BinarySaveDataTest, AShortTargetFailsTheWrite)
{
    BinarySaveData save(8, false);
    save.mStream.Write("abc", 3);
    ASSERT_TRUE(save.Prepare());
    // The container needs 4 + 3 = 7 bytes and the target holds five.
    uint8_t small[5] = {};
    MemoryStream target;
    target.Open(small, sizeof(small), kFileWrite);
    EXPECT_FALSE(save.Write(target));
}
}  // namespace
}  // namespace vel
