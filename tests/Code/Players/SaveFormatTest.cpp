/*
 * Checks the byte layout that SaveFormat writes into a BinarySaveData container and reads back
 * through BinaryLoadData. Most tests write fields, seal the container, copy out the used bytes and
 * load them into a fresh reader, so writer and reader are compared through plain bytes. Fields
 * carry no names, so reads must follow the order of the writes: header first, then script state.
 * The bool given to both container types selects the checksum, which makes the prefix 8 bytes
 * instead of 4 and must match on both sides for a normal load.
 */
#include "Code/Players/SaveFormat.h"

#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Platform/Os/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{
// The sealed bytes of a container.
std::vector<uint8_t> Sealed(BinarySaveData& data)
{
    EXPECT_TRUE(data.Prepare());
    // The buffer can be larger than what was written, so the stream position after sealing marks
    // where the used bytes end.
    const size_t size = static_cast<size_t>(data.mStream.Tell());
    return std::vector<uint8_t>(data.mData.begin(), data.mData.begin() + static_cast<std::ptrdiff_t>(size));
}

bool LoadBytes(const std::vector<uint8_t>& bytes, BinaryLoadData& load)
{
    MemoryStream source;
    source.Open(bytes.data(), bytes.size());
    return load.Load(source);
}

SaveHeader SampleHeader()
{
    SaveHeader header;
    header.mVersionWord = SaveFormat::MakeVersionWord(false);
    // The largest 32-bit value, held in a field that takes 8 bytes in the file.
    header.mSaveTime = 0xFFFFFFFFull;
    // The explicit length keeps the embedded zero byte: 6 + 1 + 5 + 2 = 14 bytes. Built from the
    // bare literal, the string would end after "Shrine".
    header.mLocation = std::string("Shrine\0Hall \xC3\xA9", 14);
    header.mCompletedRuns = -3;
    header.mSpentShrinePoints = 120;
    header.mMaxMetaUpgradeCost = 40;
    header.mEasyMode = 1;
    // A repeated tag, an empty one and a multi-byte one show that the list keeps order, duplicates
    // and blanks.
    header.mTags = {"Alpha", "Alpha", "", "\xE2\x98\x85"};
    header.mMapName = "Courtyard01";
    header.mNextMapName = "";
    return header;
}

void ExpectSameHeader(const SaveHeader& read, const SaveHeader& written)
{
    EXPECT_EQ(read.mVersionWord, written.mVersionWord);
    EXPECT_EQ(read.mSaveTime, written.mSaveTime);
    EXPECT_EQ(read.mLocation, written.mLocation);
    EXPECT_EQ(read.mCompletedRuns, written.mCompletedRuns);
    // The sample never sets the reserved fields, so they are compared with zero rather than with
    // the written header.
    EXPECT_EQ(read.mReservedCounter, 0);
    EXPECT_EQ(read.mSpentShrinePoints, written.mSpentShrinePoints);
    EXPECT_EQ(read.mMaxMetaUpgradeCost, written.mMaxMetaUpgradeCost);
    EXPECT_EQ(read.mEasyMode, written.mEasyMode);
    EXPECT_EQ(read.mReservedFlag, 0);
    EXPECT_EQ(read.mTags, written.mTags);
    EXPECT_EQ(read.mMapName, written.mMapName);
    EXPECT_EQ(read.mNextMapName, written.mNextMapName);
}

TEST(SaveFormatTest, AHeaderAndItsScriptStateRoundTripUnchanged)
{
    for (bool debugTools : {false, true})
    {
        BinarySaveData data(kSaveDataCapacity, true);
        SaveHeader header = SampleHeader();
        header.mVersionWord = SaveFormat::MakeVersionWord(debugTools);
        SaveFormat::WriteHeader(data, header);
        const std::string block("\x10\0lz4", 5);
        SaveFormat::WriteString(data, block);
        const std::vector<uint8_t> bytes = Sealed(data);

        ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "VKB1");
        // The version word follows the 4 tag bytes and the 4 checksum bytes. It is little-endian,
        // with the version in the low half and the flags above it: 17 + 65536 = 65553 with debug
        // tools on.
        const std::vector<uint8_t> word(bytes.begin() + 8, bytes.begin() + 12);
        EXPECT_EQ(word, debugTools ? std::vector<uint8_t>({0x11, 0x00, 0x01, 0x00})
                                   : std::vector<uint8_t>({0x11, 0x00, 0x00, 0x00}));
        EXPECT_EQ(SaveFormat::VersionOf(header.mVersionWord), 17u);
        EXPECT_EQ(SaveFormat::FlagsOf(header.mVersionWord), debugTools ? 1u : 0u);
        EXPECT_EQ(header.mVersionWord, debugTools ? 65553u : 17u);

        BinaryLoadData load(true);
        ASSERT_TRUE(LoadBytes(bytes, load));
        SaveHeader read;
        ASSERT_TRUE(SaveFormat::ReadHeader(load, read));
        ExpectSameHeader(read, header);
        std::string readBlock;
        ASSERT_TRUE(SaveFormat::ReadScriptState(load, readBlock));
        EXPECT_EQ(readBlock, block);
        // Nothing may remain, which proves that the reader consumed exactly what the writer
        // produced.
        EXPECT_EQ(load.BytesLeft(), 0u);
    }
}

TEST(SaveFormatTest, TheHeaderSizeBoundaryIsCountedFromTheFilesFirstByte)
{
    // The fixed fields take 8 + 4 + 8 + 4 + 16 + 2 + 4 + 4 + 4 bytes around the location; a location
    // that fills the rest ends the header exactly at 0x4000.
    const size_t fixed = 8 + 4 + 8 + 4 + 16 + 2 + 4 + 4 + 4;
    for (size_t extra : {size_t{0}, size_t{1}})
    {
        BinarySaveData data(kSaveDataCapacity, true);
        SaveHeader header;
        header.mLocation.assign(MAX_SAVE_HEADER_SIZE - fixed + extra, 'x');
        SaveFormat::WriteHeader(data, header);
        EXPECT_EQ(static_cast<size_t>(data.mStream.Tell()), MAX_SAVE_HEADER_SIZE + extra);
    }
}

TEST(SaveFormatTest, ShortOrOversizedFieldsReadAsDamagedWithoutTouchingTheHeader)
{
    BinarySaveData data(kSaveDataCapacity, true);
    SaveFormat::WriteHeader(data, SampleHeader());
    const std::vector<uint8_t> whole = Sealed(data);
    // Every cut inside the header fails (the container unverified, so only the reader judges).
    for (size_t size = 4; size < whole.size(); ++size)
    {
        BinaryLoadData load(false);
        ASSERT_TRUE(
            LoadBytes(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)), load));
        // Loaded without a checksum, the reader would start right after the tag, so the 4 checksum
        // bytes are skipped by hand.
        load.mStream.Seek(8);
        SaveHeader read;
        // A sentinel: a failed read must leave the caller's header as it was, even when the cut
        // comes after the location.
        read.mLocation = "kept";
        EXPECT_FALSE(SaveFormat::ReadHeader(load, read)) << size;
        EXPECT_EQ(read.mLocation, "kept");
    }

    // A tag count no bytes left could hold is refused before a list is made for it.
    BinarySaveData huge(64, false);
    // The count claims over four billion strings, while only 5 bytes follow: a 4-byte length and
    // one character.
    SaveFormat::WriteU32(huge, 0xFFFFFFFF);
    SaveFormat::WriteString(huge, "a");
    BinaryLoadData load(false);
    ASSERT_TRUE(LoadBytes(Sealed(huge), load));
    std::vector<std::string> tags = {"kept"};
    EXPECT_FALSE(SaveFormat::ReadStringList(load, tags));
    EXPECT_EQ(tags, std::vector<std::string>{"kept"});

    // A script-state length beyond the end.
    BinarySaveData cut(64, false);
    SaveFormat::WriteU32(cut, 100);
    SaveFormat::WriteByte(cut, 1);
    BinaryLoadData cutLoad(false);
    ASSERT_TRUE(LoadBytes(Sealed(cut), cutLoad));
    std::string block;
    EXPECT_FALSE(SaveFormat::ReadScriptState(cutLoad, block));
}

TEST(SaveFormatTest, WritesUnsealAndAResetStartsOver)
{
    BinarySaveData data(64, true);
    SaveFormat::WriteU64(data, 0x0102030405060708ull);
    ASSERT_TRUE(data.Prepare());
    SaveFormat::WriteI32(data, -1);
    EXPECT_FALSE(data.mIsPrepared) << "a write after sealing needs a new seal";
    // Sealing again covers both writes: 8 prefix bytes, then 8 + 4 bytes of values. Byte 8 is the
    // lowest byte of the 64-bit value and byte 15 its highest.
    const std::vector<uint8_t> bytes = Sealed(data);
    EXPECT_EQ(bytes.size(), 8u + 12u);
    EXPECT_EQ(bytes[8], 0x08);
    EXPECT_EQ(bytes[15], 0x01);
    EXPECT_EQ(bytes[16], 0xFF);

    SaveFormat::ResetContainer(data);
    EXPECT_FALSE(data.mIsPrepared);
    EXPECT_EQ(data.mStream.Tell(), 8);
    // The whole buffer is checked, not just the used part, so no earlier content survives a reset.
    for (uint8_t byte : data.mData)
        ASSERT_EQ(byte, 0);
    BinarySaveData marker(kCheckpointDataCapacity, false);
    SaveFormat::WriteByte(marker, 7);
    SaveFormat::ResetContainer(marker);
    EXPECT_EQ(marker.mStream.Tell(), 4) << "4 reserved bytes without a checksum";
}

TEST(SaveFormatTest, TheMarkerIsNineBytesWithoutAChecksum)
{
    // The value 2 shows that the flag byte is stored and returned as it is, not reduced to 0 or 1.
    for (uint8_t flag : {uint8_t{0}, uint8_t{1}, uint8_t{2}})
    {
        BinarySaveData data(kCheckpointDataCapacity, false);
        SaveFormat::WriteCheckpointMarker(data, flag);
        const std::vector<uint8_t> bytes = Sealed(data);
        EXPECT_EQ(bytes, std::vector<uint8_t>({'V', 'K', 'B', '1', 0x11, 0, 0, 0, flag}));
        BinaryLoadData load(false);
        ASSERT_TRUE(LoadBytes(bytes, load));
        uint32_t version = 0;
        // Starts at a value that none of the flags has, so a read that left it alone would be
        // noticed.
        uint8_t read = 0xEE;
        ASSERT_TRUE(SaveFormat::ReadCheckpointMarker(load, version, read));
        EXPECT_EQ(version, kSaveVersion);
        EXPECT_EQ(read, flag);
    }
    BinaryLoadData cut(false);
    // Tag and version are complete but the flag byte is absent, so the read has to fail at the
    // last field.
    ASSERT_TRUE(LoadBytes({'V', 'K', 'B', '1', 0x11, 0, 0, 0}, cut));
    uint32_t version = 0;
    uint8_t flag = 0;
    EXPECT_FALSE(SaveFormat::ReadCheckpointMarker(cut, version, flag));
}

}  // namespace
}  // namespace vel
