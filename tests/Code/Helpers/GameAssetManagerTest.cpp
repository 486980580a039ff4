/*
 * Exercises package loading from the block decoder up to whole files, which are written to a
 * temporary directory and read back through GameAssetManager. PackageBytes builds records by hand,
 * broken ones included, while PackageWriter produces complete packages with atlases, volumes and
 * manifests. Results are judged by looking up handles and their slots in TextureHandleManager and
 * by matching log lines, so rewording a message can fail a test. Options and resource directories
 * outlive a single test, so the tests that change them put them back.
 */
#include "Code/Helpers/GameAssetManager.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/PackageFixtures.h"
#include "Code/Helpers/PackageWriter.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/MemoryStream.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vel
{
namespace
{

TEST(PackageLzfTest, ExpandsLiteralsAndOverlappingReferences)
{
    // "abc" literally, then a reference 3 back of length 6 (control (4 << 5), distance byte 2).
    const std::vector<uint8_t> block = {2, 'a', 'b', 'c', 4 << 5, 2};
    // The reference is longer than its distance, so it reads bytes it has just written itself:
    // "abc" is repeated twice and 3 + 6 = 9 bytes come out. A block copy that assumes separate
    // ranges would break this.
    uint8_t out[16] = {};
    ASSERT_EQ(DecompressLzf(block.data(), block.size(), out, sizeof(out)), 9u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 9), "abcabcabc");

    // Length 7 takes the next byte as more length: 7 + 1 + 2 = 10 bytes of 'z'.
    const std::vector<uint8_t> longRun = {0, 'z', 7 << 5, 1, 0};
    // One literal and a run of 10 make 11. The last byte, distance 0, means one back, so the run
    // keeps repeating the 'z' before it.
    ASSERT_EQ(DecompressLzf(longRun.data(), longRun.size(), out, sizeof(out)), 11u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 11), std::string(11, 'z'));
}

TEST(PackageLzfTest, MalformedBlocksExpandToNothing)
{
    struct Case
    {
        const char* mWhat;
        std::vector<uint8_t> mBlock;
        size_t mOutput;
    };
    // A control byte below 32 announces that many literals plus one, so 5 asks for six where two
    // follow. From 32 on it is a reference: 1 << 5 with distance byte 4 copies three bytes from 5
    // back when one byte exists, and 3 << 5 adds five bytes to one, which is more than the 4
    // allowed.
    const Case cases[] = {
        {"literal run past the input", {5, 'a', 'b'}, 16},
        {"literal run past the output", {3, 'a', 'b', 'c', 'd'}, 3},
        {"reference before the output's start", {0, 'a', 1 << 5, 4}, 16},
        {"reference without its distance byte", {0, 'a', 1 << 5}, 16},
        {"long reference without its length byte", {0, 'a', 7 << 5}, 16},
        {"reference past the output", {0, 'a', 3 << 5, 0}, 4},
    };
    // A block that fails midway also gives 0, not the count of bytes expanded up to then, so a
    // caller can't mistake a partial result for a short one.
    for (const Case& c : cases)
    {
        std::vector<uint8_t> out(c.mOutput);
        EXPECT_EQ(DecompressLzf(c.mBlock.data(), c.mBlock.size(), out.data(), out.size()), 0u) << c.mWhat;
    }
}

TEST(PackageLzfTest, WriterBlocksExpandToTheirInput)
{
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(5000);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(random());
    // Long runs of 'x' are interrupted every 97 bytes by a changing value, so the writer has to
    // end a reference and start again many times.
    std::vector<uint8_t> runs(100000, 'x');
    for (size_t i = 0; i < runs.size(); i += 97)
        runs[i] = static_cast<uint8_t>(i);
    const std::vector<std::vector<uint8_t>> inputs = {{}, {'a'}, {'a', 'b', 'a', 'b', 'a', 'b'}, noise, runs};
    for (const std::vector<uint8_t>& input : inputs)
    {
        const std::vector<uint8_t> block = CompressLzf(input);
        // The spare byte lets an expansion that runs one byte too long show up in the returned
        // size, and it gives the empty input a real buffer. For that input the expected size 0 is
        // also the value returned on failure.
        std::vector<uint8_t> out(input.size() + 1);
        EXPECT_EQ(DecompressLzf(block.data(), block.size(), out.data(), out.size()), input.size());
        out.resize(input.size());
        EXPECT_EQ(out, input);
    }
    EXPECT_LT(CompressLzf(runs).size(), runs.size() / 10);
}

TEST(PackageNamesTest, SuffixKinds)
{
    // The kinds are 1 for "_mask", 2 for "_bink" and 0 for none. A suffix counts when some name
    // stands before it.
    EXPECT_EQ(GetSuffixKind("_mask"), 0u) << "only the suffix is no suffix";
    EXPECT_EQ(GetSuffixKind("a_mask"), 1u);
    EXPECT_EQ(GetSuffixKind("Hero/Idle_bink"), 2u);
    EXPECT_EQ(GetSuffixKind("Hero/Idle"), 0u);
    std::string base;
    EXPECT_EQ(StripSuffix("Door_bink", base), 2u);
    EXPECT_EQ(base, "Door");
    // The base is written even when nothing is stripped, so callers can use it without looking at
    // the returned kind.
    EXPECT_EQ(StripSuffix("Door", base), 0u);
    EXPECT_EQ(base, "Door");
}

TEST(PackageNamesTest, NamesThatLeaveThePackageDirectoryAreRefused)
{
    // A ".." is refused as a whole path part, with either slash as the separator, and so are an
    // empty name, a leading slash and a drive letter. Two dots inside a part, as in "a..b", are an
    // ordinary name.
    for (const char* name : {"", "..", "../Base", "Maps/../../x", "/etc/passwd", "\\Base", "C:Base", "a\\..\\b"})
        EXPECT_FALSE(IsSafePackageName(name)) << name;
    for (const char* name : {"Base", "Maps/Town", "a..b", "Maps\\Town"})
        EXPECT_TRUE(IsSafePackageName(name)) << name;
}

TEST(PackageReferencesTest, ReleasingAnUnknownNameGivesMinusOne)
{
    GameAssetManager assets;
    const HashGuid name("NeverReferenced");
    // The unknown name starts from 0 and drops to -1, and that count is stored. The next
    // AddReference therefore gives 0 instead of 1: a release without its reference uses up a later
    // one.
    EXPECT_EQ(assets.ReleaseReference(name), -1);
    EXPECT_EQ(assets.AddReference(name), 0) << "the -1 stays in the map";
}

// Each test writes its package files into the directory of the base fixture and loads them through
// mAssets. A package name maps to the file of that name there, so a test may reuse a name once the
// earlier package is unloaded.
class GameAssetManagerTest : public test::PackageDirectoryTest
{
protected:
    // A package with a loose texture and an atlas of two frames.
    static test::PackageBytes ArtRecords()
    {
        test::PackageBytes records;
        records.U8(static_cast<uint8_t>(PackageRecord::Texture));
        // Names are given here with both kinds of slash, while the tests look them up with forward
        // slashes. After this package is loaded, the tests also find the placeholder under
        // MISSING_TEXTURE_GUID.
        test::NamedTexture(records, "Dev\\Missing", 2, 2);
        test::Atlas(records, {{"Hero\\Idle", {0, 0, 4, 4}}, {"Hero/Walk", {4, 0, 4, 2}}}, "Atlases/Hero", 8, 4);
        return records;
    }

    // Gives null when the name has no live slot. The pointer leads into the slot itself, not to a
    // copy, so fetch it again after an unload.
    const TextureAtlasEntry* EntryOf(const char* name) const
    {
        const TextureData* slot = TextureHandleManager::Get(mAssets.FindTextureHandle(HashGuid(name)));
        return slot != nullptr ? &slot->mAtlasEntry : nullptr;
    }
};

TEST_F(GameAssetManagerTest, EveryPackingLoadsTheSameArt)
{
    const test::Packing packings[] = {test::Packing::Raw, test::Packing::Lz4, test::Packing::Lzf, test::Packing::Both};
    for (test::Packing packing : packings)
    {
        SCOPED_TRACE(static_cast<int>(packing));
        Write("Art", test::PackageFile(ArtRecords(), packing));
        LogCapture log;
        mAssets.LoadPackage(HashGuid("Art"), static_cast<int32_t>(PackageGroup::Base));
        EXPECT_TRUE(log.Contains("Package Loaded: Art"));
        EXPECT_TRUE(mAssets.IsPackageLoaded(HashGuid("Art")));
        EXPECT_FALSE(mAssets.IsPackageLoaded(HashGuid("Hero")));
        const TextureAtlasEntry* walk = EntryOf("Hero/Walk");
        ASSERT_NE(walk, nullptr) << "backslashes become slashes";
        EXPECT_EQ(walk->mRect, Rectangle(4, 0, 4, 2));
        ASSERT_NE(EntryOf("Hero/Idle"), nullptr);
        EXPECT_TRUE(mAssets.IsMissingTexture(mAssets.FindTextureHandle(GameAssetManager::MISSING_TEXTURE_GUID)));
        EXPECT_FALSE(mAssets.IsMissingTexture(mAssets.FindTextureHandle(HashGuid("Hero/Idle"))));
        // Only a whole load counts: a package known from its manifest alone is not loaded.
        mAssets.FindPackage(HashGuid("Art"))->mState = PackageState::ManifestLoaded;
        EXPECT_FALSE(mAssets.IsPackageLoaded(HashGuid("Art")));
        // The state is put back before the unload, so that the unload meets the package as the
        // load left it.
        mAssets.FindPackage(HashGuid("Art"))->mState = PackageState::Loaded;
        mAssets.UnloadPackage(HashGuid("Art"));
        EXPECT_FALSE(mAssets.FindTextureHandle(HashGuid("Hero/Idle")).IsValid()) << "unloading releases the entries";
        EXPECT_EQ(mAssets.FindPackage(HashGuid("Art")), nullptr);
        EXPECT_FALSE(mAssets.IsPackageLoaded(HashGuid("Art")));
    }
}

TEST_F(GameAssetManagerTest, IncludesLoadOnceEach)
{
    // First includes itself and Second, and Second includes First again. This ends just because a
    // package is registered before its records are read; if it were registered afterwards, the
    // includes would call each other without end.
    test::PackageBytes first;
    first.U8(static_cast<uint8_t>(PackageRecord::Include)).String("First");
    first.U8(static_cast<uint8_t>(PackageRecord::Include)).String("Second");
    Write("First", test::PackageFile(first, test::Packing::Raw));
    test::PackageBytes second = ArtRecords();
    second.U8(static_cast<uint8_t>(PackageRecord::Include)).String("First");
    Write("Second", test::PackageFile(second, test::Packing::Lz4));

    LogCapture log;
    mAssets.LoadPackage(HashGuid("First"), 1);
    EXPECT_EQ(log.Count("Package Loaded: "), 2u);
    EXPECT_EQ(log.Count("Package already loaded: First"), 2u) << "the self-include and Second's include";
    ASSERT_EQ(mAssets.mPackages.size(), 2u);
    EXPECT_EQ(mAssets.mPackages[1].mGroup, PackageGroup::Map) << "included packages take the first request's group";
    EXPECT_TRUE(mAssets.FindTextureHandle(HashGuid("Hero/Walk")).IsValid());
}

TEST_F(GameAssetManagerTest, GroupUnloadKeepsTheOtherGroupsInOrder)
{
    // P1 and P3 are in the group to be unloaded, with P2 between them and P3 at the end of the
    // list. Removal has to cope with a gap in the middle and with the last entry, and leave P0
    // before P2.
    const int32_t groups[] = {2, 0, 1, 0};
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = "P" + std::to_string(i);
        test::PackageBytes records;
        records.U8(static_cast<uint8_t>(PackageRecord::Texture));
        test::NamedTexture(records, name + "/Art", 2, 2);
        Write(name, test::PackageFile(records, test::Packing::Raw));
        mAssets.LoadPackage(HashGuid(name.c_str()), groups[i]);
    }
    mAssets.UnloadPackageGroup(0);
    ASSERT_EQ(mAssets.mPackages.size(), 2u);
    EXPECT_EQ(mAssets.mPackages[0].mName, HashGuid("P0"));
    EXPECT_EQ(mAssets.mPackages[1].mName, HashGuid("P2"));
    EXPECT_FALSE(mAssets.FindTextureHandle(HashGuid("P1/Art")).IsValid());
    EXPECT_FALSE(mAssets.FindTextureHandle(HashGuid("P3/Art")).IsValid());
    EXPECT_TRUE(mAssets.FindTextureHandle(HashGuid("P2/Art")).IsValid());
}

// A missing texture is reported once by name: by an assertion, or by an error line where the
// option turns the assertions off, so that the placeholder on the screen can always be traced.
TEST_F(GameAssetManagerTest, AMissingTextureIsReportedOnceUntilCleared)
{
    Write("Art", test::PackageFile(ArtRecords(), test::Packing::Raw));
    mAssets.LoadPackage(HashGuid("Art"), 2);
    const TextureHandle missing = mAssets.FindTextureHandle(GameAssetManager::MISSING_TEXTURE_GUID);
    ASSERT_TRUE(missing.IsValid());

    const bool savedAsserts = ConfigOptions::AssetErrorAsserts;
    const std::string report = "Missing AnimData or Texture: Nowhere, Requested By: Test";
    for (const bool asserting : {true, false})
    {
        SCOPED_TRACE(asserting ? "AssetErrorAsserts on" : "AssetErrorAsserts off");
        ConfigOptions::AssetErrorAsserts = asserting;
        // Names already reported are remembered by the manager, so without this the second round
        // would stay silent about "Nowhere".
        mAssets.ClearReportedMissing();
        test::AssertRecorder asserts;
        LogCapture errors(kLogError);
        EXPECT_EQ(mAssets.GetTexture(HashGuid("Nowhere"), "Test"), missing);
        EXPECT_EQ(mAssets.GetTexture(HashGuid("Nowhere"), "Test"), missing);
        EXPECT_EQ(mAssets.GetTexture(HashGuid(), "Test"), missing) << "the empty name is never reported";
        // Three requests lead to one report: the repeat and the empty name add nothing. The report
        // goes either to the assertion or to the error log, not to both.
        EXPECT_EQ(asserts.Count(), asserting ? 1u : 0u);
        EXPECT_EQ(asserts.Saw(report), asserting);
        EXPECT_EQ(errors.Count(report), asserting ? 0u : 1u);
        mAssets.ClearReportedMissing();
        mAssets.GetTexture(HashGuid("Nowhere"), "Test");
        // One of the two counts is 0 in each round, so the sum is 2 + 0 with assertions on and 0 +
        // 2 with them off.
        EXPECT_EQ(asserts.Count() + errors.Count(report), 2u) << "reported again once cleared";
        EXPECT_NE(mAssets.GetTexture(HashGuid("Hero/Idle"), "Test"), missing);
    }
    ConfigOptions::AssetErrorAsserts = savedAsserts;
}

TEST_F(GameAssetManagerTest, BrokenPackagesAreMarkedLoadedWithAnError)
{
    // 0x42 is 66 in decimal, the number expected in the log line.
    test::PackageBytes unknown;
    unknown.U8(0x42);
    test::PackageBytes pastTheChunk;
    // The record stops right after the number 1000, so nothing that the texture still needs is
    // left in the chunk.
    pastTheChunk.U8(static_cast<uint8_t>(PackageRecord::Texture)).String("Cut").I32(1000);
    test::PackageBytes nulName;
    nulName.U8(static_cast<uint8_t>(PackageRecord::Texture));
    // The length 11 keeps the part behind the NUL; the bare literal would end after "Dev".
    test::NamedTexture(nulName, std::string("Dev\0Missing", 11), 2, 2);
    test::PackageBytes hugeAtlas;
    // The length 12 is right for the three integers that follow. Just the last of them, the number
    // of entries, is impossible, so it has to be checked against the bytes left before anything is
    // sized by it.
    hugeAtlas.U8(static_cast<uint8_t>(PackageRecord::TextureAtlas))
        .I32(12)
        .I32(PackageConstants::AtlasMagic)
        .I32(4)
        .I32(0x7FFFFFFF);
    test::PackageBytes zeroScale;
    // The 59 bytes are 12 for the three integers, 2 for the name "Z" with its length, 32 for eight
    // integers, 8 for the two scales, 1 for the flag byte and 4 for the last integer. The sentinel
    // and atlas name lie outside this length. Keep the sum right when changing the entry, or the
    // case fails for another reason than the scale.
    zeroScale.U8(static_cast<uint8_t>(PackageRecord::TextureAtlas))
        .I32(59)
        .I32(PackageConstants::AtlasMagic)
        .I32(4)
        .I32(1);
    zeroScale.String("Z").I32(0).I32(0).I32(1).I32(1).I32(0).I32(0).I32(1).I32(1).F32(0.0f).F32(1.0f).U8(0).I32(0);
    zeroScale.U8(PackageConstants::TextureRefSentinel).String("ZAtlas");

    struct Case
    {
        const char* mWhat;
        std::vector<uint8_t> mFile;
        const char* mLine;
    };
    // A compressed chunk has to be shorter than ChunkSize, so a length of exactly that size is
    // already refused.
    test::PackageBytes hugeLength;
    hugeLength.I32(static_cast<int32_t>(5 | PackageConstants::Lz4Bit))
        .U8(1)
        .I32(static_cast<int32_t>(PackageConstants::ChunkSize));
    // Taken as unsigned, -5 would be a huge length, so the sign has to be checked as well as the
    // upper limit.
    test::PackageBytes negativeLength;
    negativeLength.I32(static_cast<int32_t>(5 | PackageConstants::LzfBit)).U8(1).I32(-5);
    test::PackageBytes garbage;
    // The length 4 is acceptable, but the four bytes of -1 are all 0xFF, which in LZ4 announce
    // literals whose count never ends within the block.
    garbage.I32(static_cast<int32_t>(5 | PackageConstants::Lz4Bit)).U8(1).I32(4).I32(-1);
    test::PackageBytes badLzf;
    // Control 0x20 is a reference of three bytes, and distance byte 9 points 10 back although
    // nothing has been written yet.
    badLzf.I32(static_cast<int32_t>(5 | PackageConstants::LzfBit)).U8(1).I32(2).U8(0x20).U8(9);
    test::PackageBytes noEnd;
    // This file is put together without PackageFile, which supplies the end record for the other
    // hand-made packages.
    noEnd.I32(5).U8(static_cast<uint8_t>(PackageRecord::Include)).String("Elsewhere");
    const Case cases[] = {
        {"unknown record", test::PackageFile(unknown, test::Packing::Raw), "Unknown asset type: 66"},
        {"texture past its chunk", test::PackageFile(pastTheChunk, test::Packing::Lz4), "position + size"},
        {"a name holding a NUL", test::PackageFile(nulName, test::Packing::Raw), "holding a NUL"},
        {"more atlas entries than bytes", test::PackageFile(hugeAtlas, test::Packing::Raw), "Error reading atlas"},
        {"entry scale 0", test::PackageFile(zeroScale, test::Packing::Raw), "scale 0 x 1"},
        {"old version", test::PackageFile(ArtRecords(), test::Packing::Raw, 4), "package version 4 expecting >= 5"},
        {"compressed length of a whole chunk", hugeLength.Get(), "compressed chunk length"},
        {"negative compressed length", negativeLength.Get(), "compressed chunk length -5"},
        {"LZ4 that does not expand", garbage.Get(), "does not expand"},
        {"LZF reference before the start", badLzf.Get(), "does not expand"},
        {"no end record", noEnd.Get(), "without an end record"},
        {"empty file", {}, "package version 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        Write("Broken", c.mFile);
        test::AssertRecorder asserts;
        LogCapture log;
        mAssets.LoadPackage(HashGuid("Broken"), 1);
        EXPECT_TRUE(log.Contains(c.mLine));
        EXPECT_FALSE(log.Contains("Package Loaded"));
        const GameAssetManager::Package* package = mAssets.FindPackage(HashGuid("Broken"));
        ASSERT_NE(package, nullptr);
        EXPECT_EQ(package->mState, PackageState::Loaded) << "not read again";
        // The broken package counts as loaded, so without this unload the next case would be
        // answered as already loaded and its file not read.
        mAssets.UnloadPackage(HashGuid("Broken"));
    }
}

TEST_F(GameAssetManagerTest, RefusedNamesAreNeverOpened)
{
    LogCapture log;
    mAssets.LoadPackage(HashGuid("../Outside"), 1);
    EXPECT_TRUE(log.Contains("Refused package name \"../Outside\""));
    // Unlike a broken package, a refused name leaves no entry behind.
    EXPECT_EQ(mAssets.FindPackage(HashGuid("../Outside")), nullptr);
}

// Pixels inside the border get 200 in all four bytes, and the border itself stays 0, so it is
// fully transparent and can be trimmed by an atlas. A border of 0 gives an image with nothing to
// trim.
PackageImage SolidImage(const std::string& name, int32_t width, int32_t height, int32_t border)
{
    PackageImage image{name, width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
    for (int32_t y = border; y < height - border; ++y)
        for (int32_t x = border; x < width - border; ++x)
            std::fill_n(&image.mPixels[(static_cast<size_t>(y) * width + x) * 4], 4, uint8_t{200});
    return image;
}

TEST_F(GameAssetManagerTest, WrittenAtlasFramesKeepTheirTrimAndSize)
{
    PackageWriter writer;
    writer.AddTexture(SolidImage("Dev/Missing", 2, 2, 0));
    ASSERT_TRUE(writer.AddAtlas("Atlases/Fx", {SolidImage("Fx/Spark", 10, 8, 2), SolidImage("Fx/Glow", 6, 6, 0)}));
    // The package includes itself, so the "already loaded" line below shows that the written
    // include was read back.
    writer.AddInclude("Fx");
    std::string error;
    ASSERT_TRUE(writer.Write(mDir.Path(), "Fx", PackageCompression::Lzf, 5, error)) << error;

    LogCapture log;
    mAssets.LoadPackage(HashGuid("Fx"), 2);
    EXPECT_TRUE(log.Contains("Package already loaded: Fx"));
    const TextureAtlasEntry* spark = EntryOf("Fx/Spark");
    ASSERT_NE(spark, nullptr);
    // A border of 2 on each side leaves 10 - 4 = 6 by 8 - 4 = 4 pixels. The offset and the source
    // size keep what was cut away, so the frame can still be drawn in its old place.
    EXPECT_EQ(spark->mRect.width, 6);
    EXPECT_EQ(spark->mRect.height, 4);
    EXPECT_EQ(spark->mOffset.x, 2.0f);
    EXPECT_EQ(spark->mOffset.y, 2.0f);
    EXPECT_EQ(spark->mSourceWidth, 10);
    EXPECT_EQ(spark->mSourceHeight, 8);
    const TextureAtlasEntry* glow = EntryOf("Fx/Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->mRect.width, 6);
    const Rectangle& a = spark->mRect;
    const Rectangle& b = glow->mRect;
    // Two rectangles are apart when one ends at or before the start of the other on either axis.
    // Touching edges are allowed.
    EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y)
        << "packed apart";
}

TEST_F(GameAssetManagerTest, WrittenVolumesAreColourTablesOfTheirStripsEdge)
{
    PackageWriter writer;
    // A strip holds its slices side by side, so edge 16 needs 16 x 16 = 256 pixels of width and
    // edge 32 needs 1024. A width of 255 is one column short and is refused, while the volumes
    // already added can still be written.
    ASSERT_TRUE(writer.AddVolumeTexture("Warm", SolidImage("Strip", 256, 16, 0), 16));
    ASSERT_TRUE(writer.AddVolumeTexture("Deep", SolidImage("Strip", 1024, 32, 0), 32));
    LogCapture log;
    EXPECT_FALSE(writer.AddVolumeTexture("Short", SolidImage("Strip", 255, 16, 0), 16));
    EXPECT_TRUE(log.Contains("does not hold a strip"));
    std::string error;
    ASSERT_TRUE(writer.Write(mDir.Path(), "Grades", PackageCompression::Lz4, 5, error)) << error;

    mAssets.LoadPackage(HashGuid("Grades"), 1);
    EXPECT_TRUE(log.Contains("Package Loaded: Grades"));
    for (const auto& [name, edge] : {std::pair<const char*, uint32_t>{"Warm", 16}, {"Deep", 32}})
    {
        const Texture3D* volume = mAssets.GetTexture3D(name);
        ASSERT_NE(volume, nullptr) << name;
        EXPECT_EQ(volume->mWidth, edge) << name;
        EXPECT_EQ(volume->mHeight, edge) << name;
        EXPECT_EQ(volume->mDepth, edge) << name;
    }
    EXPECT_EQ(mAssets.GetTexture3D("Short"), nullptr);
}

TEST_F(GameAssetManagerTest, ManifestHandlesReceiveTheirTextureFromThePackage)
{
    PackageWriter writer;
    ASSERT_TRUE(
        writer.AddAtlas("Atlases/Ui", {SolidImage("Ui/Button", 8, 4, 0), SolidImage("Ui/Button_mask", 8, 4, 0)}));
    std::string error;
    ASSERT_TRUE(writer.Write(mDir.Path(), "Ui", PackageCompression::Lz4, 5, error)) << error;
    ASSERT_TRUE(writer.WriteManifest(mDir.Path(), "Ui", 5, error)) << error;

    LogCapture log;
    mAssets.LoadPackage(HashGuid("Ui"), 1);
    EXPECT_TRUE(log.Contains("Start reading manifest Ui"));
    EXPECT_TRUE(log.Contains("Package Loaded: Ui"));
    const TextureHandle button = mAssets.FindTextureHandle(HashGuid("Ui/Button"));
    // The manifest registers the handle before the package is read. It counts as missing until the
    // pixels arrive, so this shows that the package filled the same name.
    EXPECT_FALSE(mAssets.IsMissingTexture(button)) << "the package delivered the pixels";
    const TextureData* slot = TextureHandleManager::Get(button);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->mSibling, mAssets.FindTextureHandle(HashGuid("Ui/Button_mask"))) << "linked to its mask";

    // Unloaded and loaded again: the manifest is remembered, not read from the file again.
    mAssets.UnloadPackage(HashGuid("Ui"));
    EXPECT_FALSE(mAssets.FindTextureHandle(HashGuid("Ui/Button")).IsValid());
    // With the file gone, the second load can take the manifest just from memory. The log is
    // cleared as well, so that lines of the first load can't satisfy the checks.
    std::filesystem::remove(mDir.File("Ui.pkg_manifest"));
    log.Clear();
    mAssets.LoadPackage(HashGuid("Ui"), 1);
    EXPECT_TRUE(log.Contains("Start reading manifest Ui"));
    EXPECT_FALSE(mAssets.IsMissingTexture(mAssets.FindTextureHandle(HashGuid("Ui/Button"))));
}

TEST_F(GameAssetManagerTest, AManifestThatCannotBeReadLeavesThePackageToLoadAlone)
{
    PackageWriter writer;
    ASSERT_TRUE(writer.AddAtlas("Atlases/Old", {SolidImage("Old/Frame", 4, 4, 0)}));
    std::string error;
    ASSERT_TRUE(writer.Write(mDir.Path(), "Old", PackageCompression::None, 5, error)) << error;
    struct Case
    {
        const char* mWhat;
        std::vector<uint8_t> mManifest;
        const char* mLine;
    };
    std::vector<uint8_t> compressed = writer.BuildManifest(5);
    // This sets a compression bit in the first byte of the header, and a manifest so marked is
    // refused before its records are read.
    compressed[0] |= 0x20;
    std::vector<uint8_t> broken = writer.BuildManifest(5);
    // Byte 4 is the first one after the four-byte header, so it is the kind of the first record.
    broken[4] = 0x42;
    const Case cases[] = {
        {"header word 4", writer.BuildManifest(4), "Old: package version 4 expecting >= 5"},
        {"compressed", compressed, "compressed manifest files are unsupported: Old.pkg_manifest"},
        {"unknown record", broken, "Error reading Old.pkg_manifest"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // Each case gets its own manager, since manifests are remembered and the package would
        // already be loaded in a shared one.
        GameAssetManager assets;
        GameAssetManager::Initialize(&assets, kResourcePackages1080);
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before LoadPackage opens it.
        std::ofstream(mDir.File("Old.pkg_manifest"), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.mManifest.data()), static_cast<std::streamsize>(c.mManifest.size()));
        test::AssertRecorder asserts;
        LogCapture log;
        assets.LoadPackage(HashGuid("Old"), 1);
        EXPECT_TRUE(log.Contains(c.mLine));
        EXPECT_TRUE(log.Contains("Package Loaded: Old"));
        EXPECT_FALSE(assets.IsMissingTexture(assets.FindTextureHandle(HashGuid("Old/Frame"))));
        assets.Dispose();
    }
}

TEST_F(GameAssetManagerTest, PackagesLargerThanAChunkFollowTheGrid)
{
    // Two textures of about 17 MB each cannot share a chunk. Noise does not compress, so with LZ4
    // the first chunk is stored raw inside the compressed file.
    std::mt19937 random(3);
    // Each image takes 2100 x 2100 x 4 = 17,640,000 bytes. The flat one compresses well, so the
    // LZ4 file mixes a raw chunk with a compressed one and the reader has to tell them apart.
    PackageImage noise = SolidImage("Big/Noise", 2100, 2100, 0);
    for (uint8_t& b : noise.mPixels)
        b = static_cast<uint8_t>(random());
    PackageWriter writer;
    writer.AddTexture(noise);
    writer.AddTexture(SolidImage("Big/Flat", 2100, 2100, 0));
    for (PackageCompression compression : {PackageCompression::None, PackageCompression::Lz4})
    {
        SCOPED_TRACE(static_cast<int>(compression));
        std::string error;
        ASSERT_TRUE(writer.Write(mDir.Path(), "Big", compression, 5, error)) << error;
        LogCapture log;
        mAssets.LoadPackage(HashGuid("Big"), 1);
        EXPECT_TRUE(log.Contains("Package Loaded: Big"));
        EXPECT_EQ(EntryOf("Big/Noise")->mSourceWidth, 2100);
        EXPECT_EQ(EntryOf("Big/Flat")->mSourceHeight, 2100);
        // Both rounds use the same package name, so the first has to be unloaded for the second
        // file to be read.
        mAssets.UnloadPackage(HashGuid("Big"));
    }
}

TEST_F(GameAssetManagerTest, SpriteFontsAreReadOnceAndGivenBack)
{
    test::ContentBytes file;
    file.Raw("XNBw").U8(6).U8(0).I32(0).Bytes(test::MakeSpriteFont(6));
    // The font directory is a setting of FileSystem and not of this fixture, so it is saved here
    // and put back at the end.
    const std::string saved = FileSystem::GetResourceDirectory(kResourceFonts);
    FileSystem::SetResourceDirectory(kResourceFonts, mDir.Path());
    std::ofstream(mDir.File("Body.xnb"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.Get().data()), static_cast<std::streamsize>(file.Size()));

    SpriteFont* font = mAssets.GetSpriteFont(HashGuid("Body"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(mAssets.GetSpriteFont(HashGuid("Body")), font) << "cached";
    EXPECT_EQ(mAssets.GetFontTextureMemory(), 8u * 8u * 4u);
    EXPECT_EQ(mAssets.GetSpriteFont(HashGuid("Absent")), nullptr);
    // The font was requested twice but is cached, not counted: one unload frees it along with its
    // texture memory and pool slot, and the pointer held in font must not be used afterwards.
    mAssets.UnloadSpriteFont("Body");
    EXPECT_EQ(mAssets.GetFontTextureMemory(), 0u);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::SpriteFont), 0);
    FileSystem::SetResourceDirectory(kResourceFonts, saved);
}

TEST_F(GameAssetManagerTest, BinkAtlasOffsetsCentreTheTrimmedFrame)
{
    test::PackageBytes body;
    // The frame is 100 x 50 after trimming and 103 x 50 before. Centring it gives (103 - 100) / 2
    // = 1.5, which is cut to the whole pixel 1 expected below.
    body.LittleI32(2).String("Intro").I32(100).I32(50).I32(103).I32(50);
    MemoryStream stream;
    stream.Open(static_cast<const void*>(body.Get().data()), body.Get().size());
    // Starting at 0 shows that the 1.0 checked below was written by ReadBinkAtlas.
    float scale = 0.0f;
    ASSERT_EQ(mAssets.ReadBinkAtlas(stream, scale), ReadStatus::Continue);
    EXPECT_EQ(scale, 1.0f);
    // These entries are looked up with FindBinkAtlasHandle instead of FindTextureHandle.
    const TextureData* slot = TextureHandleManager::Get(mAssets.FindBinkAtlasHandle(HashGuid("Intro")));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->mAtlasEntry.mOffset.x, 1.0f);
    EXPECT_EQ(slot->mAtlasEntry.mSourceWidth, 103);
}

}  // namespace
}  // namespace vel
