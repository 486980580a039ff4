/*
 * Feeds whole, cut and patched thing files to MapThingsList::Load and checks the things, the
 * result flag and the reported asserts. ThingBinBytes or MakeThingBin produces the bytes, ReadBin
 * passes them through a memory stream to the loader, and ReadThings takes over the things that
 * come out. ReadBin is not told which form the bytes are in, so the loader has to tell compact
 * from compatible itself. Tests that expect a refusal set up an AssertRecorder before the read.
 */
#include "Code/DataStructures/MapData/MapThingsList.h"

#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/MemoryStream.h"
#include "Support/AssertRecorder.h"
#include "ThingBinWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Bytes = std::vector<uint8_t>;

// The things of a file, which the result owns.
struct ReadThings
{
    // Also frees the things when a failed ASSERT leaves the test early. Hand the struct on by
    // reference: a copy would hold the same pointers and delete them a second time.
    ~ReadThings()
    {
        for (MapThing* thing : mThings)
            DeleteMapThing(thing);
    }
    bool mOk = false;
    std::vector<MapThing*> mThings;
};

// Fills `out` instead of returning a value because ASSERT_TRUE needs a void function. Taking in
// the bytes must succeed even for an empty file, as the truncation test starts at size 0; a fault
// in the content shows in mOk instead.
void ReadBin(const Bytes& bytes, ReadThings& out)
{
    MemoryStream source;
    source.Open(bytes.data(), bytes.size());
    BinaryLoadData data(false);
    ASSERT_TRUE(data.Load(source));
    out.mOk = MapThingsList::Load(data, out.mThings);
}

// Uses telling values, so that a field skipped or read out of order shows up: hue, saturation and
// value, for instance, are 0.1, 0.2 and 0.3. The thing has two groups, "Crypt" from the
// constructor and "Torches" added here.
MapThing Sample()
{
    MapThing thing(GameDataType::Obstacle, HashGuid("Rock"), Vector2(10.5f, -20.25f), HashGuid("Crypt"), 42);
    MapThingDef& d = thing.mDef;
    d.mGroupNames.push_back(HashGuid("Torches"));
    d.mActive = false;
    d.mAllowMovementReaction = true;
    d.mAmbient = 0.25f;
    d.mAngle = 90.0f;
    d.mAttachedIDs = {7, 8};
    d.mAttachToID = 3;
    d.mCausesOcclusion = true;
    d.mClutter = true;
    d.mCollision = false;
    d.mColor = Color(0x40302010u);
    d.mComments = "under the stair";
    d.mCreatesShadows = OverrideBool::True;
    d.mDrawVfxOnTop = OverrideBool::False;
    d.mFlipHorizontal = true;
    d.mHelpTextId = HashGuid("Help/Rock");
    d.mHue = 0.1f;
    d.mSaturation = 0.2f;
    d.mValue = 0.3f;
    d.mIgnoreGridManager = true;
    d.mInvert = true;
    d.mOffsetZ = 4.0f;
    d.mParallaxAmount = -1.0f;
    d.mPoints = {Vector2(1, 2), Vector2(3, 4)};
    d.mScale = 0.0f;
    d.mSkewAngle = 5.0f;
    d.mSkewScale = 2.0f;
    d.mSortIndex = -6;
    d.mStopsLight = OverrideBool::False;
    d.mTallness = 120.0f;
    d.mUseBoundsForSortDrawArea = OverrideBool::True;
    return thing;
}

// Leaves out mDataType and the four OverrideBool fields, whose expected value depends on the form.
// Floats are compared exactly, since reading has to hand back the very value written.
void ExpectSameExceptEnums(const MapThingDef& a, const MapThingDef& b)
{
    EXPECT_EQ(a.mName, b.mName);
    EXPECT_EQ(a.mLocation, b.mLocation);
    EXPECT_EQ(a.mId, b.mId);
    EXPECT_EQ(a.mGroupNames, b.mGroupNames);
    EXPECT_EQ(a.mActive, b.mActive);
    EXPECT_EQ(a.mAllowMovementReaction, b.mAllowMovementReaction);
    EXPECT_EQ(a.mAmbient, b.mAmbient);
    EXPECT_EQ(a.mAngle, b.mAngle);
    EXPECT_EQ(a.mAttachedIDs, b.mAttachedIDs);
    EXPECT_EQ(a.mAttachToID, b.mAttachToID);
    EXPECT_EQ(a.mCausesOcclusion, b.mCausesOcclusion);
    EXPECT_EQ(a.mClutter, b.mClutter);
    EXPECT_EQ(a.mCollision, b.mCollision);
    EXPECT_EQ(a.mColor.ToArgb(), b.mColor.ToArgb());
    EXPECT_EQ(a.mComments, b.mComments);
    EXPECT_EQ(a.mFlipHorizontal, b.mFlipHorizontal);
    EXPECT_EQ(a.mFlipVertical, b.mFlipVertical);
    EXPECT_EQ(a.mHelpTextId, b.mHelpTextId);
    EXPECT_EQ(a.mHue, b.mHue);
    EXPECT_EQ(a.mSaturation, b.mSaturation);
    EXPECT_EQ(a.mValue, b.mValue);
    EXPECT_EQ(a.mIgnoreGridManager, b.mIgnoreGridManager);
    EXPECT_EQ(a.mInvert, b.mInvert);
    EXPECT_EQ(a.mOffsetZ, b.mOffsetZ);
    EXPECT_EQ(a.mParallaxAmount, b.mParallaxAmount);
    EXPECT_EQ(a.mPoints, b.mPoints);
    EXPECT_EQ(a.mScale, b.mScale);
    EXPECT_EQ(a.mSkewAngle, b.mSkewAngle);
    EXPECT_EQ(a.mSkewScale, b.mSkewScale);
    EXPECT_EQ(a.mSortIndex, b.mSortIndex);
    EXPECT_EQ(a.mTallness, b.mTallness);
}

TEST(MapThingsListTest, BothFormsCarryEveryField)
{
    MapThing sample = Sample();
    for (bool compatible : {false, true})
    {
        ReadThings read;
        ReadBin(test::MakeThingBin({&sample}, compatible), read);
        ASSERT_TRUE(read.mOk);
        ASSERT_EQ(read.mThings.size(), 1u);
        const MapThingDef& d = read.mThings[0]->mDef;
        ExpectSameExceptEnums(d, sample.mDef);
        // The compact form has no bytes for the five enumerations.
        EXPECT_EQ(d.mDataType, compatible ? GameDataType::Obstacle : GameDataType::Unknown);
        EXPECT_EQ(d.mCreatesShadows, compatible ? OverrideBool::True : OverrideBool::Undefined);
        EXPECT_EQ(d.mDrawVfxOnTop, compatible ? OverrideBool::False : OverrideBool::Undefined);
        EXPECT_EQ(d.mStopsLight, compatible ? OverrideBool::False : OverrideBool::Undefined);
        EXPECT_EQ(d.mUseBoundsForSortDrawArea, compatible ? OverrideBool::True : OverrideBool::Undefined);
        // Not in the file: the constructor's values.
        EXPECT_TRUE(d.mSelectable && d.mVisible);
        EXPECT_EQ(d.mIntensity, 1.0f);
        // Stays 0 although the sample's mParallaxAmount is -1, so loading must not copy one into
        // the other.
        EXPECT_EQ(d.mPrevParallaxAmount, 0.0f);
    }
}

// Spells the fields out in the order ThingBinBytes::Thing writes them, which pins the coding
// without that method. One buffer serves two reads: first with a count of 3 and a last entry that
// breaks off, then without its final byte and with a count of 2.
TEST(MapThingsListTest, CodingsByTheByte)
{
    // Compact form, one thing with every list empty except one absent group name.
    test::ThingBinBytes bytes(false);
    bytes.Header(3);
    bytes.U8(0);  // an absent entry
    bytes.U8(1).U8(2).U8(0).F32(0).F32(0).I32(0).I32(0).U8(0).U8(0).U8(1);
    // The i32 0x40302010 with its low byte first: blue 0x10, green 0x20, red 0x30, alpha 0x40.
    bytes.Raw("\x10\x20\x30\x40");             // Color
    bytes.U8(0);                               // Comments absent
    bytes.U8(0).U8(0).I32(1).U8(0);            // flips, one group name, absent
    bytes.U8(0);                               // HelpTextId absent
    bytes.F32(0).F32(0).F32(0).I32(9).U8(0).U8(0).F32(1).F32(2);
    bytes.U8(1).Raw("\x05").Raw("Torch");      // Name, 7-bit length 5
    bytes.F32(0).F32(1).I32(0).F32(1).F32(0).F32(1).I32(0).F32(0);
    bytes.U8(1);  // a third entry, present...
    {
        test::AssertRecorder recorder;
        ReadThings truncated;
        ReadBin(bytes.Get(), truncated);
        EXPECT_FALSE(truncated.mOk) << "...but cut short";
        // The second entry was complete, yet it is not handed out: a failed load leaves no things
        // behind.
        EXPECT_TRUE(truncated.mThings.empty());
    }

    Bytes whole(bytes.Get().begin(), bytes.Get().end() - 1);
    whole[4] = 2;  // the count
    ReadThings read;
    ReadBin(whole, read);
    ASSERT_TRUE(read.mOk);
    ASSERT_EQ(read.mThings.size(), 1u);
    const MapThingDef& d = read.mThings[0]->mDef;
    EXPECT_TRUE(d.mActive) << "any byte but 0 is true";
    EXPECT_EQ(d.mColor.Red(), 0x30);
    EXPECT_EQ(d.mColor.Green(), 0x20);
    EXPECT_EQ(d.mColor.Blue(), 0x10);
    EXPECT_EQ(d.mColor.Alpha(), 0x40);
    EXPECT_EQ(d.mGroupNames, std::vector<HashGuid>{HashGuid()}) << "an absent group name is an empty entry";
    EXPECT_TRUE(d.mHelpTextId.empty());
    EXPECT_EQ(d.mName, HashGuid("Torch"));
    EXPECT_EQ(d.mId, 9);
    EXPECT_EQ(d.mLocation, Vector2(1, 2));
}

// The header counts entries, not things: 3 entries with the middle one absent give 2 things, and
// the third entry lands at index 1.
TEST(MapThingsListTest, PresentEntriesOnlyBecomeThings)
{
    MapThing a = Sample();
    MapThing b = Sample();
    b.mDef.mId = 43;
    test::ThingBinBytes bytes(true);
    bytes.Header(3).Thing(a);
    bytes.U8(0);
    bytes.Thing(b);
    ReadThings read;
    ReadBin(bytes.Get(), read);
    ASSERT_TRUE(read.mOk);
    ASSERT_EQ(read.mThings.size(), 2u);
    EXPECT_EQ(read.mThings[1]->mDef.mId, 43);
}

TEST(MapThingsListTest, OnlyTheLowByteOfAnEnumerationCounts)
{
    test::ThingBinBytes bytes(true);
    bytes.Header(1).Thing(Sample());
    Bytes raw = bytes.Get();
    // CreatesShadows follows the comments: find the i32 that holds True (2) and make it 0x102.
    const std::string comment = "under the stair";
    auto at = std::search(raw.begin(), raw.end(), comment.begin(), comment.end()) + comment.size();
    ASSERT_EQ(*at, 2);
    // The bytes become 02 01 00 00, that is 258, of which the low byte 2 is still True.
    at[1] = 0x01;
    ReadThings read;
    ReadBin(raw, read);
    ASSERT_EQ(read.mThings.size(), 1u);
    EXPECT_EQ(read.mThings[0]->mDef.mCreatesShadows, OverrideBool::True);
}

// Tries both neighbours of kThingBinVersion, 12, so a reader that accepted older or newer versions
// would fail here.
TEST(MapThingsListTest, AnUnknownVersionReadsNothing)
{
    for (int32_t version : {11, 13})
    {
        MapThing sample = Sample();
        test::ThingBinBytes bytes(false);
        bytes.Header(1, version).Thing(sample);
        test::AssertRecorder recorder;
        ReadThings read;
        ReadBin(bytes.Get(), read);
        EXPECT_FALSE(read.mOk);
        EXPECT_TRUE(read.mThings.empty());
        EXPECT_TRUE(recorder.Saw("Version " + std::to_string(version) + " Not Implemented!"));
    }
}

// Cuts the file at each length from 0 to one byte short of whole. Two things are written so that
// cuts inside the second also prove that the finished first one is discarded.
TEST(MapThingsListTest, EveryTruncationIsCorrupt)
{
    MapThing sample = Sample();
    for (bool compatible : {false, true})
    {
        Bytes whole = test::MakeThingBin({&sample, &sample}, compatible);
        for (size_t size = 0; size < whole.size(); ++size)
        {
            test::AssertRecorder recorder;
            LogCapture log;
            ReadThings read;
            ReadBin(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)), read);
            EXPECT_FALSE(read.mOk) << size;
            EXPECT_TRUE(read.mThings.empty()) << size;
            EXPECT_TRUE(recorder.Saw("Corrupted map file")) << size;
            EXPECT_TRUE(log.Contains("Corrupted map file")) << size;
        }
    }
}

// Byte offsets in a compact file of one thing without comments (header 8 bytes, presence 1).
constexpr size_t kAttachedCountOffset = 8 + 11;
// 29 is presence 1, two flags 2, two floats 8, attachment count 4, mAttachToID 4, three flags 3,
// colour 4, comments presence 1 and flips 2. Attachments or comments in the thing would move the
// group count further back.
constexpr size_t kGroupCountOffset = 8 + 29;

// Writes the low byte first: 1000 becomes E8 03 00 00. The cast to unsigned comes before the shift
// so that a negative value is shifted as plain bits, -2 giving FE FF FF FF.
void PutI32(Bytes& bytes, size_t offset, int32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

TEST(MapThingsListTest, ImpossibleCountsAndLengthsAreCorrupt)
{
    MapThing plain(GameDataType::Unit, HashGuid("Hero"), Vector2(1, 1), HashGuid("Units"), 1);
    const Bytes base = test::MakeThingBin({&plain}, false);
    ASSERT_EQ(base[kGroupCountOffset], 1) << "the offsets below assume this layout";
    struct Case
    {
        const char* mWhat;
        size_t mOffset;
        int32_t mValue;
        // The text of the check that must fail. The message is the same for each case, so this
        // alone tells which check caught the count.
        const char* mExpression;
    };
    // 0x40000000 ids of four bytes come to 2^32 bytes, which would wrap to 0 in 32-bit arithmetic
    // and seem to fit.
    const Case cases[] = {
        {"negative thing count", 4, -1, "mapThingCount >= 0"},
        {"thing count past the end", 4, 1000, "mapThingCount fits the bytes left"},
        {"negative attachment count", kAttachedCountOffset, -2, "countAttachedIDs >= 0"},
        {"attachment count past the end", kAttachedCountOffset, 0x40000000, "countAttachedIDs fits the bytes left"},
        {"negative group count", kGroupCountOffset, -1, "groupNameCount >= 0"},
        {"group count past the end", kGroupCountOffset, 500, "groupNameCount fits the bytes left"},
    };
    for (const Case& c : cases)
    {
        Bytes bytes = base;
        PutI32(bytes, c.mOffset, c.mValue);
        test::AssertRecorder recorder;
        ReadThings read;
        ReadBin(bytes, read);
        EXPECT_TRUE(read.mThings.empty()) << c.mWhat;
        ASSERT_EQ(recorder.Count(), 1u) << c.mWhat;
        EXPECT_EQ(recorder.Records()[0].mExpression, c.mExpression) << c.mWhat;
        EXPECT_EQ(recorder.Records()[0].mMessage, "Corrupted map file") << c.mWhat;
    }
}

// Pins the longest accepted name from both sides. The 512-byte name is written out in full, so its
// refusal comes from the length and not from missing bytes. The compact lengths are FF 03 for 511
// and 80 04 for 512.
TEST(MapThingsListTest, NamesOfUpTo511Bytes)
{
    MapThing thing;
    thing.mDef.mName = HashGuid::InternString(std::string(511, 'n'));
    for (bool compatible : {false, true})
    {
        ReadThings read;
        ReadBin(test::MakeThingBin({&thing}, compatible), read);
        ASSERT_EQ(read.mThings.size(), 1u);
        EXPECT_EQ(read.mThings[0]->mDef.mName, thing.mDef.mName);
    }
    thing.mDef.mName = HashGuid::InternString(std::string(512, 'n'));
    test::AssertRecorder recorder;
    ReadThings read;
    ReadBin(test::MakeThingBin({&thing, &thing}, false), read);
    EXPECT_TRUE(read.mThings.empty());
    EXPECT_TRUE(recorder.Saw("Corrupted map file"));
}

// Each FF has its top bit set, which announces another byte, and five groups of seven bits already
// exceed 32 bits. The filler after them keeps the data from running out, so the check that fails
// is the one on the length.
TEST(MapThingsListTest, ABadSevenBitLengthIsCorrupt)
{
    test::ThingBinBytes bytes(false);
    bytes.Header(1);
    bytes.U8(1).U8(1).U8(0).F32(0).F32(0).I32(0).I32(0).U8(0).U8(0).U8(1).I32(-1);
    bytes.U8(1).Raw("\xFF\xFF\xFF\xFF\xFF");  // Comments present, the length never ends
    bytes.Fill(200, 0);
    test::AssertRecorder recorder;
    ReadThings read;
    ReadBin(bytes.Get(), read);
    EXPECT_TRUE(read.mThings.empty());
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "the string length is not a valid 7-bit integer");
}
}  // namespace
}  // namespace vel
