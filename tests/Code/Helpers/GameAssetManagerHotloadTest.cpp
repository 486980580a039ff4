/*
 * Follows loose image files on their way to textures and colour grading volumes. The first tests
 * call the decoding and strip functions directly; the fixture's tests go through GameAssetManager
 * on a headless renderer, with the art in a temporary folder. A load leaves its handle or volume
 * pending, where a repeated request finds it, and UpdateHotload publishes it to the ordinary
 * look-ups while AutoHotLoad is on. Options, resource directories and the quit request belong to
 * the whole process, so tests that change them also set them again at the end.
 */
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/QuitSignals.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"
#include "Support/TempDir.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using Pixel = std::array<uint8_t, 4>;

// Writes a w x h image of `fill` whose first pixel is `first`, as PNG, JPG or TGA by the extension.
void WriteImage(const std::string& path, int width, int height, Pixel first, Pixel fill = {1, 2, 3, 255})
{
    // Creating the parent folders here lets a test write "A/B.png" without preparing "A" first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy(fill.begin(), fill.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i));
    // The first pixel is laid over the fill, so this has to follow the loop.
    std::copy(first.begin(), first.end(), pixels.begin());
    const std::string extension = std::filesystem::path(path).extension().string();
    // A failed ASSERT returns from this function only, and the calling test goes on.
    if (extension == ".png")
        ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0);
    else if (extension == ".jpg")
        ASSERT_NE(stbi_write_jpg(path.c_str(), width, height, 4, pixels.data(), 100), 0);
    else
        ASSERT_NE(stbi_write_tga(path.c_str(), width, height, 4, pixels.data()), 0);
}

TEST(LooseArtTest, DecodingSwapsRedAndBlueAndClearsTransparentPixels)
{
    test::TempDir dir;
    WriteImage(dir.File("Clear.png"), 2, 1, {10, 20, 30, 0}, {1, 2, 3, 255});
    struct Case
    {
        bool mClear;
        Pixel mFirst;
    };
    // The file's first pixel is {10, 20, 30, 0}. With clearing on, its zero alpha turns all four
    // bytes to 0; with it off, red and blue just trade places, giving {30, 20, 10, 0}. The second
    // pixel is opaque, so {1, 2, 3} becomes {3, 2, 1} either way.
    for (const Case& c : {Case{true, {0, 0, 0, 0}}, Case{false, {30, 20, 10, 0}}})
    {
        LooseImage image;
        ASSERT_TRUE(DecodeLooseImage(dir.File("Clear.png"), c.mClear, image));
        EXPECT_EQ(image.mWidth, 2);
        EXPECT_EQ(image.mHeight, 1);
        EXPECT_EQ((Pixel{image.mPixels[0], image.mPixels[1], image.mPixels[2], image.mPixels[3]}), c.mFirst);
        EXPECT_EQ((Pixel{image.mPixels[4], image.mPixels[5], image.mPixels[6], image.mPixels[7]}), (Pixel{3, 2, 1, 255}));
        // A successful decode hands the pixels to the caller, who has to free them.
        VEL_FREE(image.mPixels);
    }
    LooseImage none;
    LogCapture log;
    EXPECT_FALSE(DecodeLooseImage(dir.File("Missing.png"), true, none));
    EXPECT_TRUE(log.Contains("File Open Failed. ("));
    EXPECT_EQ(none.mPixels, nullptr);
}

TEST(LooseArtTest, AnImageClaimingMoreThanTheLargestSideIsRefusedBeforeDecoding)
{
    // A PNG signature and header chunk claiming 10000 x 1 pixels, and nothing after them.
    const uint8_t header[] = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,   'I',  'H',  'D',  'R', 0,
                              0,    0x27, 0x10, 0,    0,    0,    1,    8,    6, 0, 0, 0, 0x00, 0x00, 0x00, 0x00};
    test::TempDir dir;
    std::ofstream(dir.File("Wide.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(header), static_cast<std::streamsize>(sizeof(header)));
    LooseImage image;
    LogCapture log;
    // The claimed width of 10000 exceeds the limit of 8192. A refusal leaves mPixels null, so
    // there is nothing to free.
    EXPECT_FALSE(DecodeLooseImage(dir.File("Wide.png"), true, image));
    EXPECT_EQ(image.mPixels, nullptr);
    EXPECT_TRUE(log.Contains("is not an image of at most 8192 pixels a side"));
}

TEST(LooseArtTest, TheGradingEdgeComesFromTheFilesOwnName)
{
    // The edge is the number after the last underscore of the file name, with or without an
    // extension. A name without an underscore gives 16, and an underscore in a folder name does
    // not count. A suffix that is no number gives 0. A number too large for 32 bits ends up one
    // above the largest side instead of wrapping round to a usable value.
    const std::pair<const char*, int32_t> cases[] = {
        {"Grades/Grade_32.png", 32}, {"Grades/Grade.png", 16}, {"my_folder/Grade.png", 16},
        {"Grade_8", 8},              {"Fx_mask.png", 0},       {"Grade_99999999999.png", kMaxLooseImageSide + 1},
    };
    for (const auto& [path, edge] : cases)
        EXPECT_EQ(GetColorGradingEdge(path), edge) << path;
}

TEST(LooseArtTest, AStripBecomesSlicesAndAShortStripIsRefused)
{
    LooseImage image;
    // A strip for edge 16 is 16 x 16 = 256 wide and 16 high: sixteen square slices side by side.
    image.mWidth = 256;
    image.mHeight = 16;
    std::vector<uint8_t> pixels(256 * 16 * 4);
    for (size_t i = 0; i < pixels.size() / 4; ++i)
    {
        // Storing the column and the row in the first two bytes lets each texel of the volume tell
        // which pixel it came from.
        pixels[i * 4] = static_cast<uint8_t>(i % 256);  // the column
        pixels[i * 4 + 1] = static_cast<uint8_t>(i / 256);  // the row
    }
    // The image only borrows the vector's memory here, so these pixels must not go to VEL_FREE;
    // the volume built from them is a separate allocation and must.
    image.mPixels = pixels.data();
    uint8_t* volume = BuildColorGradingVolume(image, 16, "Grade");
    ASSERT_NE(volume, nullptr);
    // The texel number is (5 * 16 + 2) * 16 + 3 = 1315, at byte 5260. It must hold column 2 * 16 +
    // 3 = 35 and row 5: v picks the slice in the strip, u the column inside it, and w the row.
    const size_t texel = ((5 * 16 + 2) * 16 + 3) * 4;  // (u, v, w) = (3, 2, 5)
    EXPECT_EQ(volume[texel], 35) << "column v * 16 + u";
    EXPECT_EQ(volume[texel + 1], 5) << "row w";
    VEL_FREE(volume);

    LogCapture log;
    // 0 and -3 are no edge at all, and 17 would need a strip of 289x17, more than the 256x16 image
    // holds.
    for (int32_t edge : {0, -3, 17})
        EXPECT_EQ(BuildColorGradingVolume(image, edge, "Grade"), nullptr) << edge;
    // Only the stated size changes, and the buffer stays as it was; the refusal follows from
    // 100x10 being smaller than the 256x16 that sixteen slices need.
    image.mWidth = 100;
    image.mHeight = 10;
    EXPECT_EQ(BuildColorGradingVolume(image, 16, "Small"), nullptr);
    EXPECT_TRUE(log.Contains("Colour grading table Small: a 100x10 image does not hold a strip of 16 slices"));
}

// A content tree in a temporary folder ("Content" beside "Assets/Textures") on the headless
// renderer, with live creation on and short retries.
class HotloadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRenderer.Start());
        std::filesystem::create_directories(mDir.File("Content"));
        mSavedContent = FileSystem::GetResourceDirectory(kResourceContent);
        // Pointing the content directory at the temporary tree moves the art folder too, because
        // loose art is looked up beside it.
        FileSystem::SetResourceDirectory(kResourceContent, mDir.File("Content"));
        GameAssetManager::Initialize(&mAssets, kResourcePackages1080);
        ConfigOptions::LiveCreateTextures = true;
        // A test that passes a higher attempt limit is still held to these three.
        ConfigOptions::LiveCreateTexturesRetryAttempts = 3;
        ConfigOptions::AutoHotLoad = true;
    }

    void TearDown() override
    {
        ConfigOptions::LiveCreateTextures = false;
        ConfigOptions::LiveCreateTexturesRetryAttempts = 10;
        ConfigOptions::AutoHotLoad = false;
        // The manager may still hold textures made on the renderer, so it is disposed of before
        // the renderer stops.
        mAssets.Dispose();
        FileSystem::SetResourceDirectory(kResourceContent, mSavedContent);
        mRenderer.Stop();
    }

    std::string Art(const std::string& name) const { return mDir.File("Assets/Textures/" + name); }

    static const TextureData* SlotOf(TextureHandle handle) { return TextureHandleManager::Get(handle); }

    test::HeadlessRenderer mRenderer;
    test::TempDir mDir;
    std::string mSavedContent;
    GameAssetManager mAssets;
};

TEST_F(HotloadTest, ALooseFileBecomesATextureThatTheUpdatePublishes)
{
    WriteImage(Art("A/B.png"), 4, 4, {255, 0, 0, 255});
    LogCapture log;
    // Nothing is published under this name, so the request turns into a live load. The name
    // carries no extension; the search finds "A/B.png" and the texture takes the file's name.
    const TextureHandle handle = mAssets.GetTexture(HashGuid("A/B"), "Test");
    ASSERT_TRUE(handle.IsValid());
    const TextureData* slot = SlotOf(handle);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->mTexturePtr->mName, "A/B.png");
    EXPECT_EQ(slot->mTexturePtr->mWidth, 4u);
    EXPECT_EQ(slot->mAtlasEntry.mNameSuffix, AtlasNameSuffix::None);
    for (const char* line : {"Hotload A/B check for duplicates took: ", "Hotload A/B misc preparation took: ",
                             "Attempting live create of ", "Hotload A/B LoadTextureFromFile took: ",
                             "Texture loaded A/B, adding atlas and handles", "Hotload A/B adding texture took: ",
                             "Done loading A/B"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(mAssets.GetHotLoadedTextureCount(), 1u);

    EXPECT_FALSE(mAssets.FindTextureHandle(HashGuid("A/B")).IsValid()) << "pending until the update";
    EXPECT_EQ(mAssets.GetTexture(HashGuid("A/B"), "Test"), handle) << "the pending handle answers";
    // Publishing moves the name from the pending set to the ordinary look-up, and the handle stays
    // the same, so holders of the early handle need not ask again.
    mAssets.UpdateHotload();
    EXPECT_EQ(mAssets.FindTextureHandle(HashGuid("A/B")), handle);
    EXPECT_FALSE(mAssets.FindPendingHotloadHandle(HashGuid("A/B")).IsValid());
}

TEST_F(HotloadTest, WithoutAutoHotLoadNothingIsPublished)
{
    ConfigOptions::AutoHotLoad = false;
    WriteImage(Art("A/B.png"), 4, 4, {255, 0, 0, 255});
    // The option does not stop the load itself. It only keeps UpdateHotload from publishing, so
    // the handle stays pending.
    const TextureHandle handle = mAssets.GetTexture(HashGuid("A/B"), "Test");
    mAssets.UpdateHotload();
    EXPECT_FALSE(mAssets.FindTextureHandle(HashGuid("A/B")).IsValid());
    EXPECT_EQ(mAssets.FindPendingHotloadHandle(HashGuid("A/B")), handle);
}

TEST_F(HotloadTest, EveryExtensionLoadsAndNamesItsTexture)
{
    // The last entry also shows that "_mask" at the end of a name is recorded as the atlas entry's
    // suffix.
    const std::pair<const char*, const char*> files[] = {
        {"Png", "Png.png"}, {"Jpg", "Jpg.jpg"}, {"Tga", "Tga.tga"}, {"Fx/Glow_mask", "Fx/Glow_mask.png"}};
    for (const auto& [name, file] : files)
    {
        WriteImage(Art(file), 8, 2, {9, 9, 9, 255});
        const TextureData* slot = SlotOf(mAssets.HotloadTexture(HashGuid(name), true, 1));
        ASSERT_NE(slot, nullptr) << name;
        EXPECT_EQ(slot->mTexturePtr->mName, file);
        EXPECT_EQ(slot->mAtlasEntry.mNameSuffix,
                  std::string(name).ends_with("_mask") ? AtlasNameSuffix::Mask : AtlasNameSuffix::None);
    }
    WriteImage(Art("Both.jpg"), 2, 2, {1, 1, 1, 255});
    WriteImage(Art("Both.png"), 4, 4, {1, 1, 1, 255});
    // With both files present, PNG is tried before JPG.
    EXPECT_EQ(SlotOf(mAssets.HotloadTexture(HashGuid("Both"), true, 1))->mTexturePtr->mName, "Both.png");
}

TEST_F(HotloadTest, AMissingFileIsRetriedWithGrowingWaits)
{
    LogCapture log;
    // The call allows five attempts and the option three, and the smaller number wins. The wait
    // doubles after each failure: 1, 2, then 4 ms.
    EXPECT_FALSE(mAssets.HotloadTexture(HashGuid("Nope"), true, 5).IsValid());
    EXPECT_TRUE(log.Contains("Unable to hotload Nope, retrying in 1 ms"));
    EXPECT_TRUE(log.Contains("Unable to hotload Nope, retrying in 2 ms"));
    EXPECT_TRUE(log.Contains("Unable to hotload Nope, retrying in 4 ms"));
    EXPECT_EQ(log.Count("Unable to hotload Nope"), 3u) << "the option bounds the attempts";

    LogCapture none;
    EXPECT_FALSE(mAssets.HotloadTexture(HashGuid("Nope"), true, 0).IsValid());
    EXPECT_EQ(none.Count("Unable to hotload"), 0u) << "an attempt limit of 0 makes no attempt";
    // An option of 0 is raised to 1, so the limit is the smaller of 2 and 1. The argument gets no
    // such treatment, as the call before showed. That call logged nothing, so the single message
    // counted below comes from this one.
    ConfigOptions::LiveCreateTexturesRetryAttempts = 0;
    EXPECT_FALSE(mAssets.HotloadTexture(HashGuid("Nope"), true, 2).IsValid());
    EXPECT_EQ(none.Count("Unable to hotload"), 1u) << "the option counts at least 1";
}

// A game asked to quit (here by SIGTERM) waits out no retry: a missing texture or volume is given
// up after the attempt under way, with no handle or texture made for it, and its name is free for
// a later load; a file that is there still loads whole.
TEST_F(HotloadTest, AQuitEndsTheRetriesWithoutATexture)
{
    // Both limits are 20, so many retries would remain for the quit to cut short.
    ConfigOptions::LiveCreateTexturesRetryAttempts = 20;
    {
        // The request is forgotten again however the block ends.
        struct QuitRequest
        {
            QuitRequest() { QuitSignals::Install(); }
            ~QuitRequest() { QuitSignals::Uninstall(); }
        } quit;
        // The handler has to be installed by now, since the default action of SIGTERM would end
        // the test process.
        ASSERT_EQ(raise(SIGTERM), 0);
        ASSERT_TRUE(QuitSignals::IsQuitRequested());
        LogCapture log;
        EXPECT_FALSE(mAssets.HotloadTexture(HashGuid("Nope"), true, 20).IsValid());
        EXPECT_EQ(mAssets.HotloadTexture3D(HashGuid("NoGrade"), HashGuid("Grades/None"), 20), nullptr);
        // The first attempt still runs and fails, but no wait is announced after it.
        EXPECT_EQ(log.Count("retrying in"), 0u);
        EXPECT_TRUE(log.Contains("Hotload Nope given up: the game is quitting"));
        EXPECT_TRUE(log.Contains("Hotload NoGrade given up: the game is quitting"));
        EXPECT_EQ(mAssets.GetHotLoadedTextureCount(), 0u);
        EXPECT_FALSE(mAssets.FindPendingHotloadHandle(HashGuid("Nope")).IsValid());

        // The quit is a reason not to retry, not a reason to refuse: a load whose first attempt
        // succeeds is unaffected.
        WriteImage(Art("Late.png"), 4, 4, {1, 2, 3, 255});
        EXPECT_TRUE(mAssets.HotloadTexture(HashGuid("Late"), true, 20).IsValid());
    }
    EXPECT_FALSE(QuitSignals::IsQuitRequested());
    WriteImage(Art("Nope.png"), 4, 4, {1, 2, 3, 255});
    EXPECT_TRUE(mAssets.HotloadTexture(HashGuid("Nope"), true, 1).IsValid()) << "the name is free again";
}

TEST_F(HotloadTest, NamesThatLeaveTheArtFolderOrAnOptionOffTouchNoFile)
{
    // The file really exists one level above the art folder, so a name that got out would load,
    // and the failures below cannot be put down to a missing file.
    WriteImage(mDir.File("Assets/Secret.png"), 2, 2, {1, 1, 1, 255});
    LogCapture log;
    // The names leave the folder in different ways: straight up, up from behind a subfolder
    // ("A/../../Secret" comes to "../Secret"), from the root with either slash, and by a drive
    // letter.
    for (const char* name : {"../Secret", "A/../../Secret", "/etc/passwd", "\\Secret", "C:/Secret"})
    {
        EXPECT_FALSE(mAssets.HotloadTexture(HashGuid(name), true, 3).IsValid()) << name;
        EXPECT_TRUE(log.Contains(std::string("Refusing to hotload ") + name)) << name;
    }
    // The refusal has to come before the load is attempted, not after a failed open.
    EXPECT_FALSE(log.Contains("Attempting live create"));

    ConfigOptions::LiveCreateTextures = false;
    WriteImage(Art("A/B.png"), 4, 4, {255, 0, 0, 255});
    // The name is valid and its file exists, so only the option can be what stops this load.
    EXPECT_FALSE(mAssets.HotloadTexture(HashGuid("A/B"), true, 3).IsValid());
    EXPECT_FALSE(log.Contains("Attempting live create"));
}

TEST_F(HotloadTest, WithoutSearchTheNameIsAPathAndADrivePathInsideItWins)
{
    WriteImage(mDir.File("Elsewhere/Art.png"), 2, 2, {1, 1, 1, 255});
    const std::string path = mDir.File("Elsewhere/Art");
    // With the search off, the name is taken as a path as it stands, so it may lie outside the art
    // folder. The extension is still supplied by the loader.
    EXPECT_TRUE(mAssets.HotloadTexture(HashGuid::InternString(path), false, 1).IsValid());

    // A colon after the first character keeps the character before it: "xQ:" reads from "Q:".
    LogCapture log;
    EXPECT_FALSE(mAssets.HotloadTexture(HashGuid("xyQ:Art"), false, 1).IsValid());
    EXPECT_TRUE(log.Contains("Attempting live create of Q:Art"));
    EXPECT_FALSE(mAssets.HotloadTexture(HashGuid(":Art"), false, 1).IsValid());
    EXPECT_TRUE(log.Contains("Attempting live create of :Art")) << "a leading colon is an ordinary name";
}

TEST_F(HotloadTest, APendingNameIsAnsweredWithoutReadingTheFileAgain)
{
    WriteImage(Art("Once.png"), 2, 2, {1, 1, 1, 255});
    const TextureHandle first = mAssets.HotloadTexture(HashGuid("Once"), true, 1);
    // With the file gone, the second call can only succeed by answering from the pending handle.
    std::filesystem::remove(Art("Once.png"));
    LogCapture log;
    EXPECT_EQ(mAssets.HotloadTexture(HashGuid("Once"), true, 1), first);
    EXPECT_FALSE(log.Contains("Attempting live create"));
}

TEST_F(HotloadTest, TheUpdateEmptiesTheMissingSetOnRequest)
{
    test::AssertRecorder asserts;
    // With live creation off, a look-up of an unknown name ends as a reported miss instead of a
    // load.
    ConfigOptions::LiveCreateTextures = false;
    mAssets.GetTexture(HashGuid("Gone"), "Test");
    mAssets.GetTexture(HashGuid("Gone"), "Test");
    const size_t reported = asserts.Count();
    // Names already reported as missing are remembered so that they are not reported again, and an
    // ordinary update leaves that memory alone.
    mAssets.UpdateHotload();
    mAssets.GetTexture(HashGuid("Gone"), "Test");
    EXPECT_EQ(asserts.Count(), reported) << "no request: still reported";
    // The request serves one update: UpdateHotload empties the set and puts the request back to 0,
    // after which the next miss is reported anew.
    mAssets.mClearMissingRequest = 1;
    mAssets.UpdateHotload();
    EXPECT_EQ(mAssets.mClearMissingRequest.load(), 0u);
    mAssets.GetTexture(HashGuid("Gone"), "Test");
    EXPECT_EQ(asserts.Count(), reported + 1);
}

TEST_F(HotloadTest, VolumesComeFromStripsAndArePublishedByTheUpdate)
{
    // A table of edge 32 needs a strip of 32 x 32 = 1024 by 32 pixels, and one of edge 16 needs
    // 256 by 16.
    WriteImage(Art("Grades/Grade32_32.png"), 1024, 32, {1, 2, 3, 255});
    WriteImage(Art("Grades/Grade.png"), 256, 16, {1, 2, 3, 255});
    WriteImage(Art("Grades/Only_32.tga"), 1024, 32, {1, 2, 3, 255});
    WriteImage(Art("Grades/Small.png"), 100, 10, {1, 2, 3, 255});
    // "Grades/Grade" has no number in its file name and gets edge 16. "Grades/Only" is asked for
    // without its suffix, yet the load finds "Only_32.tga" and takes the edge from it.
    const std::pair<const char*, uint32_t> tables[] = {
        {"Grades/Grade32_32", 32}, {"Grades/Grade", 16}, {"Grades/Only", 32}};
    for (const auto& [path, edge] : tables)
    {
        Texture3D* volume = mAssets.HotloadTexture3D(HashGuid(path), HashGuid(path), 1);
        ASSERT_NE(volume, nullptr) << path;
        EXPECT_EQ(volume->mWidth, edge);
        EXPECT_EQ(volume->mDepth, edge);
    }
    LogCapture log;
    // The first argument is the name the volume is kept under and the second is the path of its
    // art, so the two may differ. The image is 100x10, too small for any strip of edge 16.
    EXPECT_EQ(mAssets.HotloadTexture3D(HashGuid("Small"), HashGuid("Grades/Small"), 1), nullptr);
    EXPECT_TRUE(log.Contains("does not hold a strip"));
    // Volumes obey the same rule as textures about names that leave the art folder.
    EXPECT_EQ(mAssets.HotloadTexture3D(HashGuid("Up"), HashGuid("../Grade"), 1), nullptr);
    EXPECT_TRUE(log.Contains("Refusing to hotload ../Grade"));

    Texture3D* found = nullptr;
    // The volume was loaded in the loop above, but TryGetTexture3D sees only published ones until
    // the update has run.
    EXPECT_FALSE(mAssets.TryGetTexture3D(HashGuid("Grades/Grade"), found));
    // Removing the file shows that the repeated request is served from the pending volume.
    std::filesystem::remove(Art("Grades/Grade.png"));
    EXPECT_NE(mAssets.HotloadTexture3D(HashGuid("Grades/Grade"), HashGuid("Grades/Grade"), 1), nullptr)
        << "the pending volume answers";
    mAssets.UpdateHotload();
    EXPECT_TRUE(mAssets.TryGetTexture3D(HashGuid("Grades/Grade"), found));
    EXPECT_EQ(found->mWidth, 16u);
}

TEST_F(HotloadTest, AVolumeLookUpFindsItsTableThroughTheGradingRecords)
{
    WriteImage(Art("Grades/Warm.png"), 256, 16, {1, 2, 3, 255});
    std::filesystem::create_directories(mDir.File("Content/Game"));
    // The record ties the name "Warm" to the path "Grades/Warm", so the look-up below can use the
    // short name.
    std::ofstream(mDir.File("Content/Game/ColorGrading.sjson"))
        << "ColorGrading = [\n    { Name = \"Warm\" FilePath = \"Grades/Warm\" }\n]\n";
    const std::string savedGame = FileSystem::GetResourceDirectory(kResourceGame);
    FileSystem::SetResourceDirectory(kResourceGame, mDir.File("Content/Game"));
    // The other small data files are read from the same directory, so copies of the real ones go
    // beside the test's own.
    for (const char* file : {"BloomSettings.sjson", "MapGroups.sjson"})
        std::filesystem::copy_file(test::DataPath(std::string("../../Content/Game/") + file),
                                   mDir.File(std::string("Content/Game/") + file));
    // This reads from the game directory, so the redirection and the files have to be in place
    // first.
    GameDataManager::ReadMiscSmallData();

    Texture3D* volume = mAssets.GetTexture3D("Warm");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->mWidth, 16u);
    EXPECT_EQ(mAssets.GetTexture3D("Unlisted"), nullptr) << "no record, no file asked for";
    // No update has run, so "Warm" is still pending. With live creation off, pending volumes are
    // not consulted, and the same call that worked a moment ago returns null.
    ConfigOptions::LiveCreateTextures = false;
    EXPECT_EQ(mAssets.GetTexture3D("Warm"), nullptr) << "pending volumes are hot loading's own";

    // The records, their source locations and the reader's current file and line are global, so
    // they are cleared here to keep this test's data out of later ones.
    GameDataManager::Release();
    GameDataManager::ClearSourceLocations();
    VBF_SetCurrentFile("UNKNOWN");
    VBF_SetCurrentLine(0);
    FileSystem::SetResourceDirectory(kResourceGame, savedGame);
}

}  // namespace
}  // namespace vel
