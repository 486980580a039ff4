/*
 * Checks loading of a saved container and the typed reads that follow. A file may start with the
 * four magic bytes VKB1, followed by a four-byte checksum when verification is asked for, then the
 * payload. Container() builds such files with BinarySaveData, and Load() runs them through the
 * loader and returns a snapshot for the tables to compare. PayloadReader instead keeps the loaded
 * object alive, so that the value readers can be called on it one after another.
 */
#include "Code/Helpers/Serialization/BinaryLoadData.h"

#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Serialization/Adler32.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Bytes = std::vector<uint8_t>;

// The payload size is also the buffer capacity, so the payload fits exactly. Tell() counts the
// header too, which makes "abc" 11 bytes long with a checksum and 7 without.
Bytes Container(const std::string& payload, bool checksum)
{
    BinarySaveData save(payload.size(), checksum);
    save.mStream.Write(payload.data(), payload.size());
    save.Prepare();
    return Bytes(save.mData.begin(), save.mData.begin() + save.mStream.Tell());
}

Bytes Concat(const Bytes& a, const std::string& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// State of the loader right after Load(). On failure mRest stays empty, while the position and
// flags still show how far the header was recognised.
struct Loaded
{
    bool mOk = false;
    bool mCorrupt = false;
    bool mCompat = false;
    int64_t mPosition = -1;
    std::string mRest;  // what the payload reader sees
};

Loaded Load(const Bytes& bytes, bool verify)
{
    MemoryStream source;
    source.Open(bytes.data(), bytes.size());
    BinaryLoadData data(verify);
    Loaded result;
    result.mOk = data.Load(source);
    result.mCorrupt = data.mCorrupt;
    result.mCompat = data.mCppCompatVersion;
    // Taken before the payload is read below, because that read moves the stream; it is the offset
    // at which the payload begins.
    result.mPosition = data.mStream.Tell();
    if (result.mOk)
    {
        char rest[64] = {};
        size_t count = data.mStream.Read(rest, sizeof(rest));
        // Assigned with the count, not as a C string, so zero bytes in a payload would be kept.
        // Payloads beyond 64 bytes would be cut.
        result.mRest.assign(rest, count);
    }
    return result;
}

// 0x024D0127, the Adler-32 of "abc", stored with its lowest byte first.
const Bytes kAbcChecksum = {0x27, 0x01, 0x4D, 0x02};

TEST(BinaryLoadDataTest, ConstructionDefaults)
{
    BinaryLoadData data(true);
    EXPECT_FALSE(data.mCorrupt);
    EXPECT_TRUE(data.mVerifyChecksum);
    EXPECT_FALSE(data.mCppCompatVersion);
    // The lowest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
    // and so cannot simply be negated.
    EXPECT_EQ(data.mVersion, -2147483647 - 1);
    EXPECT_EQ(data.mChecksum, 0u);
    EXPECT_TRUE(data.mData.empty());
}

TEST(BinaryLoadDataTest, LayoutsAndThePayloadPosition)
{
    struct Case
    {
        const char* mName;
        Bytes mFile;
        bool mVerify;
        bool mOk;
        bool mCompat;
        int64_t mPosition;
        std::string mRest;
    };
    const Bytes checked = Container("abc", true);
    const Bytes plain = Container("abc", false);
    // The position adds up the headers consumed: 4 for the magic and 4 more for a verified
    // checksum. A failed row keeps what was found before the failure, so six bytes with the magic
    // give position 4 and the compatible flag, although two bytes cannot make a checksum. The
    // string literal is split after \x02 because a, b and c are hex digits and would otherwise
    // join the escape.
    const Case cases[] = {
        {"magic and checksum", checked, true, true, true, 8, "abc"},
        {"checksum not verified: the payload reader sees it", checked, false, true, true, 4,
         std::string("\x27\x01\x4D\x02" "abc", 7)},
        {"magic only", plain, false, true, true, 4, "abc"},
        {"older layout with checksum", Concat(kAbcChecksum, "abc"), true, true, false, 4, "abc"},
        {"older layout without checksum", Concat({}, "abc"), false, true, false, 0, "abc"},
        {"empty container with checksum", Container("", true), true, true, true, 8, ""},
        {"empty file, no checksum", Bytes{}, false, true, false, 0, ""},
        {"magic with only 2 checksum bytes", Concat({'V', 'K', 'B', '1', 1, 0}, ""), true, false, true, 4, ""},
        {"3 bytes without magic", Concat({}, "abc"), true, false, false, 0, ""},
        {"empty file with checksum", Bytes{}, true, false, false, 0, ""},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        Loaded loaded = Load(c.mFile, c.mVerify);
        EXPECT_EQ(loaded.mOk, c.mOk) << c.mName;
        EXPECT_EQ(loaded.mCorrupt, !c.mOk) << c.mName;
        EXPECT_EQ(loaded.mCompat, c.mCompat) << c.mName;
        EXPECT_EQ(loaded.mPosition, c.mPosition) << c.mName;
        EXPECT_EQ(loaded.mRest, c.mRest) << c.mName;
        EXPECT_TRUE(log.Contains("Reading " + std::to_string(c.mFile.size()) + " bytes")) << c.mName;
        // Missing magic is logged but is no failure in itself: the older layouts log it and still
        // load.
        EXPECT_EQ(log.Contains("Didn't find cppCompatVersion magic number"), !c.mCompat) << c.mName;
        EXPECT_EQ(log.Contains("shorter than the"), !c.mOk) << c.mName;
    }
}

// The 17-byte payload and 8-byte header give 200 single-bit changes. A flip in the magic makes the
// file look like the older layout, so its first four bytes are compared as a checksum and do not
// match; a flip further on breaks either the stored sum or the payload it covers.
TEST(BinaryLoadDataTest, EveryFlippedBitIsCaught)
{
    const Bytes good = Container("payload of a save", true);
    for (size_t bit = 0; bit < good.size() * 8; ++bit)
    {
        Bytes bad = good;
        // Bit 13, for example, is bit 5 of byte 1, so that byte is combined with 0x20.
        bad[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        // Capturing at error level leaves out the line Load() logs about the bytes it reads, so
        // the count below covers complaints only.
        LogCapture log(kLogError);
        Loaded loaded = Load(bad, true);
        EXPECT_FALSE(loaded.mOk) << "bit " << bit;
        EXPECT_TRUE(loaded.mCorrupt) << "bit " << bit;
        EXPECT_EQ(log.Count(""), 1u) << "bit " << bit << ": one error line";
    }
}

// Different checks catch different lengths: 0 to 3 bytes hold neither magic nor checksum, 4 to 7
// hold the magic but not a whole checksum, and from 8 on the shortened payload no longer matches
// its sum.
TEST(BinaryLoadDataTest, EveryTruncationIsCaught)
{
    const Bytes good = Container("payload of a save", true);
    for (size_t length = 0; length < good.size(); ++length)
    {
        LogCapture log(kLogError);
        Loaded loaded = Load(Bytes(good.begin(), good.begin() + length), true);
        EXPECT_FALSE(loaded.mOk) << length << " bytes";
        EXPECT_EQ(log.Count(""), 1u) << length << " bytes";
    }
}

TEST(BinaryLoadDataTest, ReadsAFileStream)
{
    test::TempDir dir;
    const Bytes bytes = Container("from a file", true);
    dir.Write("save.sav", std::string(bytes.begin(), bytes.end()));
    FileStream file;
    ASSERT_TRUE(file.OpenPath(dir.File("save.sav"), kFileRead | kFileBinary));
    // Leaves the file inside its checksum, so the load succeeds only if it rewinds the source
    // first.
    file.Seek(5);
    BinaryLoadData data(true);
    EXPECT_TRUE(data.Load(file)) << "loading starts at the source's beginning";
    // Zero-filled and longer than the 11 bytes read, so the text is terminated for the string
    // comparison.
    char rest[16] = {};
    EXPECT_EQ(data.mStream.Read(rest, sizeof(rest)), 11u);
    EXPECT_STREQ(rest, "from a file");
}

// A source that claims more bytes than it delivers.
class ShortSource final : public IStream
{
public:
    // Delivers at most six bytes while GetSize() promises twelve. Seek() reports success, so the
    // returned count is what reveals the shortfall.
    size_t Read(void* buffer, size_t size) override
    {
        size_t count = size < 6 ? size : 6;
        memset(buffer, 0, count);
        return count;
    }
    size_t Write(const void*, size_t) override { return 0; }
    bool Seek(int64_t, int) override { return true; }
    int64_t Tell() const override { return 0; }
    int64_t GetSize() const override { return 12; }
};

TEST(BinaryLoadDataTest, AShortReadIsCorrupt)
{
    ShortSource source;
    // Verification is off, so the failure has to come from the short read and not from a checksum
    // mismatch.
    BinaryLoadData data(false);
    LogCapture log(kLogError);
    EXPECT_FALSE(data.Load(source));
    EXPECT_TRUE(data.mCorrupt);
    EXPECT_TRUE(log.Contains("read 6 of 12 bytes"));
}

TEST(BinaryLoadDataTest, ReadChecksumTakesTheHeaderWord)
{
    struct Case
    {
        const char* mName;
        Bytes mFile;
        uint32_t mExpected;
    };
    const std::string longPayload(40, 'x');
    const uint32_t longChecksum =
        Adler32(kAdler32Initial, reinterpret_cast<const uint8_t*>(longPayload.data()), 0, longPayload.size());
    // The word is taken after the magic if there is one, otherwise from the start. Missing bytes
    // count as zero: 0x27 and 0x01 alone fill the two low bytes and give 0x0127, and an empty file
    // gives 0.
    const Case cases[] = {
        {"magic and checksum", Container("abc", true), 0x024D0127u},
        {"older layout", Concat(kAbcChecksum, "abc"), 0x024D0127u},
        {"long file: only the header is read", Container(longPayload, true), longChecksum},
        {"cut inside the checksum", Concat({'V', 'K', 'B', '1', 0x27, 0x01}, ""), 0x0127u},
        {"empty", Bytes{}, 0},
    };
    for (const Case& c : cases)
    {
        uint32_t expected = c.mExpected;
        MemoryStream source;
        source.Open(c.mFile.data(), c.mFile.size());
        // ReadChecksum() fetches the word even though this object was built without verification.
        BinaryLoadData data(false);
        LogCapture log;
        EXPECT_EQ(data.ReadChecksum(source), expected) << c.mName;
        EXPECT_EQ(data.mChecksum, expected) << c.mName;
        EXPECT_TRUE(log.Contains("Reading checksum from stream")) << c.mName;
        // Only the checksum is taken; the payload stream is never opened by this call.
        EXPECT_FALSE(data.mStream.IsOpen()) << c.mName;
    }
}
}  // namespace
}  // namespace vel

namespace vel
{
namespace
{
// A payload after the magic (compatible form) or without it (compact form), ready for its readers.
class PayloadReader
{
public:
    // Verification is off, so payloads need no checksum in front of them. The compact form relies
    // on the payload not starting with VKB1 itself, or it would load as compatible; the flag check
    // below guards that. EXPECT is used because gtest's ASSERT macros cannot be used in a
    // constructor.
    PayloadReader(const Bytes& payload, bool compatible) : mData(false)
    {
        mBytes = compatible ? Concat(Bytes{'V', 'K', 'B', '1'}, std::string(payload.begin(), payload.end())) : payload;
        mSource.Open(mBytes.data(), mBytes.size());
        EXPECT_TRUE(mData.Load(mSource));
        EXPECT_EQ(mData.mCppCompatVersion, compatible);
    }
    BinaryLoadData& Data() { return mData; }

private:
    Bytes mBytes;
    MemoryStream mSource;
    BinaryLoadData mData;
};

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The left side is taken by value, so it can be extended and returned without changing the
// caller's bytes.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(BinaryLoadDataTest, StringsInBothForms)
{
    struct Case
    {
        const char* mWhat;
        Bytes mPayload;
        bool mCompatible;
        bool mOk;
        std::string mText;
        const char* mError;
    };
    const std::string longText(300, 'x');
    // The compatible form stores the length as four bytes, lowest first; the compact form uses
    // groups of seven bits, lowest group first, with the top bit set when another follows. 0xAC
    // 0x02 is 44 + 2 * 128 = 300. The "!" after "hello" shows that the read stops at the stated
    // length.
    const Case cases[] = {
        {"compact", Bytes{5} + Text("hello!"), false, true, "hello", nullptr},
        {"compatible", Bytes{5, 0, 0, 0} + Text("hello"), true, true, "hello", nullptr},
        {"two-byte length", Bytes{0xAC, 0x02} + Text(longText), false, true, longText, nullptr},
        {"empty", Bytes{0}, false, true, "", nullptr},
        {"past the end", Bytes{6} + Text("hello"), false, false, "before",
         "the string length exceeds the bytes left"},
        {"huge compatible length", Bytes{0xFF, 0xFF, 0xFF, 0xFF} + Text("hello"), true, false, "before",
         "the string length exceeds the bytes left"},
        {"five continued groups", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, false, false, "before",
         "the string length is not a valid 7-bit integer"},
        {"no length", Bytes{}, true, false, "before", "the value runs past the end of the data"},
    };
    for (const Case& c : cases)
    {
        PayloadReader reader(c.mPayload, c.mCompatible);
        // A failed read must leave this text as it is, which is why the failing rows expect
        // "before".
        std::string text = "before";
        EXPECT_EQ(reader.Data().ReadString(text), c.mOk) << c.mWhat;
        EXPECT_EQ(text, c.mText) << c.mWhat;
        if (c.mError != nullptr)
        {
            EXPECT_STREQ(reader.Data().mReadError, c.mError) << c.mWhat;
        }
    }
}

TEST(BinaryLoadDataTest, OptionalStringsAndIds)
{
    // The leading 0 marks an absent string and needs no length after it; the 1 marks a present
    // one, followed by length 2 and "ab". The last part announces 9 bytes but only "Rock" and one
    // zero remain.
    PayloadReader reader(Bytes{0, 1, 2} + Text("ab") + Bytes{9} + Text("Rock") + Bytes{0}, false);
    BinaryLoadData& data = reader.Data();
    std::string text = "before";
    EXPECT_TRUE(data.ReadOptionalString(text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(data.ReadOptionalString(text));
    EXPECT_EQ(text, "ab");
    HashGuid id;
    EXPECT_FALSE(data.ReadHashGuid(id)) << "9 bytes announced, 5 left";
    EXPECT_TRUE(id.empty());
    PayloadReader named(Bytes{4} + Text("Rock"), false);
    EXPECT_TRUE(named.Data().ReadHashGuid(id));
    EXPECT_EQ(id, HashGuid("Rock"));
}

TEST(BinaryLoadDataTest, IdStringsStopAt511Bytes)
{
    const std::string longest(511, 'n');
    // 0xFF 0x03 is 127 + 3 * 128 = 511, the longest length accepted; 0x80 0x04 below is 4 * 128 =
    // 512, the first one refused.
    PayloadReader fits(Bytes{0xFF, 0x03} + Text(longest), false);
    HashGuid id;
    EXPECT_TRUE(fits.Data().ReadHashGuid(id));
    EXPECT_EQ(std::string(id.c_str()), longest);
    PayloadReader tooLong(Bytes{0x80, 0x04} + Text(longest + "n"), false);
    // Starts with a real id so that a refused read can be seen to leave it unchanged.
    HashGuid kept = HashGuid("kept");
    EXPECT_FALSE(tooLong.Data().ReadHashGuid(kept));
    EXPECT_EQ(kept, HashGuid("kept"));
    EXPECT_STREQ(tooLong.Data().mReadError, "the id string is 512 bytes or longer");
}

TEST(BinaryLoadDataTest, ValuesAreLittleEndianAndBounded)
{
    // In order: the integer 1 + 2 * 256 = 0x201, the floats 1.0 (0x3F800000) and 2.0 (0x40000000),
    // a bool byte of 7 that counts as true, and two bytes that are too few for a float.
    PayloadReader reader(Bytes{0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 7, 0x00, 0x00},
                         false);
    BinaryLoadData& data = reader.Data();
    int32_t number = 0;
    EXPECT_TRUE(data.ReadInt32(number));
    EXPECT_EQ(number, 0x201);
    Vector2 vector(9.0f, 9.0f);
    EXPECT_TRUE(data.ReadVector2(vector));
    EXPECT_EQ(vector, Vector2(1.0f, 2.0f));
    bool flag = false;
    EXPECT_TRUE(data.ReadBool(flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(data.BytesLeft(), 2u);
    float value = 5.0f;
    EXPECT_FALSE(data.ReadFloat(value));
    EXPECT_EQ(value, 5.0f);
    Vector3 triple(1.0f, 2.0f, 3.0f);
    PayloadReader three(Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40}, false);
    EXPECT_TRUE(three.Data().ReadVector3(triple));
    EXPECT_EQ(triple, Vector3(1.0f, 2.0f, 3.0f));
    // Eight bytes would be enough for two of the three floats. The vector must still keep all its
    // old values, so a failed read never leaves it half filled.
    PayloadReader short3(Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}, false);
    Vector3 kept(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(short3.Data().ReadVector3(kept));
    EXPECT_EQ(kept, Vector3(7.0f, 7.0f, 7.0f));
}
}  // namespace
}  // namespace vel
