// AssetSample end to end over content trees the tests write: loose textures found, named, swizzled,
// retried and published; colour-grading volumes from strips; used-asset dumps of the fixture data.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using Pixel = std::array<uint8_t, 4>;

// A PNG of `width` x `height` whose pixel (x, y) is (x % 256, y, 7, 255), or whose first pixel is
// `first` when given.
void WriteArt(const std::string& path, int width, int height, const Pixel* first = nullptr)
{
    // stbi_write_png does not create folders, so the parent folders must exist before the write.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height) * 4);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Rows follow each other without padding, four bytes a pixel. In a 256-wide image,
            // pixel (35, 5) starts at byte (5 * 256 + 35) * 4 = 5260.
            uint8_t* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // The colour-grading strips are up to 1024 wide, so x wraps to fit a byte: column 300
            // stores 44. The heights used here stay below 256, so y is stored as it is.
            pixel[0] = static_cast<uint8_t>(x % 256);
            pixel[1] = static_cast<uint8_t>(y);
            pixel[2] = 7;
            pixel[3] = 255;
        }
    }
    // Only pixel (0, 0) is replaced, since that is the one the tool's "first" values are compared
    // with.
    if (first != nullptr)
        std::copy(first->begin(), first->end(), pixels.begin());
    // A fatal assertion leaves only this helper, so after a failed write the calling test still
    // runs on.
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0);
}

// GoogleTest builds a new fixture object for each test, so each test gets its own tree and SetUp
// writes the three base textures again.
class AssetSampleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(mTree.File("Content"));
        // Pure red shows a swap of the red and blue channels. The clear pixel keeps a colour under
        // zero alpha, so the output tells whether that colour survives.
        const Pixel red{255, 0, 0, 255};
        const Pixel clear{10, 20, 30, 0};
        WriteArt(Art("A/B.png"), 4, 4, &red);
        WriteArt(Art("Fx/Glow_mask.png"), 4, 4, &red);
        WriteArt(Art("Fx/Clear.png"), 4, 4, &clear);
    }

    std::string Art(const std::string& file) const { return mTree.File("Assets/Textures/" + file); }

    // The subcommand and content folder go in front, so callers pass texture names followed by
    // options.
    test::ToolRun Hotload(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), {"hotload", mTree.File("Content")});
        return test::RunTool("AssetSample", arguments, test::ToolErrors::Discard);
    }

    test::TempDir mTree;
};

TEST_F(AssetSampleTest, LooseTexturesAreFoundSwizzledAndRetried)
{
    // A missing name does not fail the run: with Nope among the names the tool still exits with 0.
    const test::ToolRun run = Hotload({"A/B", "Fx/Glow_mask", "Fx/Clear", "Nope", "--attempts", "3"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::string texture = run.Line("TEXTURE A/B = ");
    // The red pixel 255 0 0 255 comes back as 0 0 255 255, so blue is stored first. The file name
    // also decides the kind: plain A/B gives 0, the _mask name below gives 1.
    EXPECT_NE(texture.find(" 4x4 kind 0 file A/B.png first 0 0 255 255"), std::string::npos) << run.mOutput;
    EXPECT_NE(run.Line("TEXTURE Fx/Glow_mask = ").find("kind 1 file Fx/Glow_mask.png"), std::string::npos);
    // 10 20 30 with alpha 0 turns into four zeros, which fits colour scaled by alpha.
    EXPECT_NE(run.Line("TEXTURE Fx/Clear = ").find("first 0 0 0 0"), std::string::npos);
    // The wait doubles with each of the three attempts.
    for (const char* wait : {"1", "2", "4"})
        EXPECT_TRUE(run.Has(std::string("Unable to hotload Nope, retrying in ") + wait + " ms")) << run.mOutput;
    EXPECT_TRUE(run.Has("TEXTURE Nope = missing"));
    EXPECT_FALSE(run.Line("Attempting live create of ").empty());
    EXPECT_FALSE(run.Line("Hotload A/B LoadTextureFromFile took: ").empty());
    EXPECT_TRUE(run.LinesStartingWith("published ").empty()) << "AutoHotLoad is off";
    // Nope is left out of the count, which covers the three textures that were found.
    EXPECT_TRUE(run.Has("hotloaded 3"));
}

TEST_F(AssetSampleTest, AutoHotLoadPublishesAfterTheUpdateAndLiveCreationOffTouchesNothing)
{
    const test::ToolRun published = Hotload({"A/B", "Nope", "--autohotload", "--attempts", "1"});
    EXPECT_TRUE(published.Has("published A/B")) << published.mOutput;
    EXPECT_FALSE(published.Has("published Nope"));
    // Publishing comes after all lookups: A/B is named first, yet its line follows the result for
    // Nope.
    EXPECT_LT(published.IndexOf("TEXTURE Nope = missing"), published.IndexOf("published A/B"));

    // Both files exist, so "missing" here comes from the switch alone.
    const test::ToolRun off = Hotload({"A/B", "Fx/Clear", "--live=false"});
    EXPECT_TRUE(off.Has("TEXTURE A/B = missing")) << off.mOutput;
    EXPECT_TRUE(off.Has("TEXTURE Fx/Clear = missing"));
    EXPECT_TRUE(off.Line("Attempting live create").empty());
    EXPECT_TRUE(off.Has("hotloaded 0"));
}

TEST_F(AssetSampleTest, ANameLeavingTheArtFolderIsRefused)
{
    // The file really exists where ../Secret leads from the texture folder, so the result below
    // shows a refusal and not a failed search.
    WriteArt(mTree.File("Assets/Secret.png"), 2, 2);
    const test::ToolRun run = Hotload({"../Secret"});
    EXPECT_TRUE(run.Has("TEXTURE ../Secret = missing")) << run.mOutput;
    EXPECT_FALSE(run.Line("Refusing to hotload ../Secret").empty());
    EXPECT_TRUE(run.Line("Attempting live create").empty());
}

TEST_F(AssetSampleTest, VolumesComeFromStripsOfTheirEdge)
{
    // A strip lays the slices of a cube side by side, so its width is the edge squared: 32 * 32 =
    // 1024 and 16 * 16 = 256.
    WriteArt(Art("Grades/Grade32_32.png"), 1024, 32);
    WriteArt(Art("Grades/Grade.png"), 256, 16);
    WriteArt(Art("Grades/Only_32.png"), 1024, 32);
    WriteArt(Art("Grades/Small.png"), 100, 10);
    const auto lut = [this](const char* name, const char* path, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments = {"lut", mTree.File("Content"), name, path};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return test::RunTool("AssetSample", arguments, test::ToolErrors::Discard);
    };
    EXPECT_TRUE(lut("Grade32", "Grades/Grade32_32").Has("VOLUME Grade32 32"));
    const test::ToolRun grade = lut("Grade", "Grades/Grade", {"--texel", "3,2,5"});
    EXPECT_TRUE(grade.Has("VOLUME Grade 16")) << grade.mOutput;
    // The texel's x is 3 + 2 * 16 = 35 and its row is 5: the second coordinate picks the slice and
    // the third the row. WriteArt stored 35, 5, 7, 255 there.
    EXPECT_TRUE(grade.Has("texel 3 2 5 = 7 5 35 255")) << "image pixel (35, 5) as blue, green, red, alpha";
    // No Only.png exists, so the tool has to find the file with the _32 suffix.
    EXPECT_TRUE(lut("Only", "Grades/Only").Has("VOLUME Only 32"));
    // 100 is 10 squared, so the proportions of a strip alone are not enough: an edge of 10 is
    // still turned down.
    const test::ToolRun small = lut("Small", "Grades/Small");
    EXPECT_TRUE(small.Has("VOLUME Small missing")) << small.mOutput;
    EXPECT_FALSE(small.Line("Colour grading table Small: a 100x10 image").empty());
}

TEST(AssetSampleRecordTest, DumpsListTheUsedDataBySourceFile)
{
    const test::TempDir dumps;
    const test::ToolRun run = test::RunTool(
        "AssetSample",
        {"record", test::DataPath("GameData/Content"), dumps.Path(), "--use", "ObstacleData:Barrel", "--use",
         "ObstacleData:BigBarrel", "--use", "ObstacleData:Barrel", "--use", "Package:Base"},
        test::ToolErrors::Discard);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The dump has two levels: the Used file lists source files such as Barrels, and a further
    // file for each source lists the names used from it.
    EXPECT_LT(run.IndexOf("FILE UsedObstacleData.txt"), run.IndexOf("  Barrels"));
    EXPECT_LT(run.IndexOf("FILE ObstacleData_Barrels.txt"), run.IndexOf("  \tBarrel"));
    EXPECT_TRUE(run.Has("FILE UsedPackages.txt"));
    EXPECT_TRUE(run.Has("  Base"));
    // UsedVo.txt is written although no --use names voice data, while the model list is absent.
    EXPECT_TRUE(run.Has("FILE UsedVo.txt"));
    EXPECT_FALSE(run.Has("FILE UsedGrannyModel.txt"));
    // The prefix includes the tab, so BigBarrel does not match and the count of 1 covers Barrel
    // alone, which was passed twice.
    EXPECT_EQ(run.LinesStartingWith("  \tBarrel").size(), 1u) << "a name recorded twice is written once";
}

}  // namespace
}  // namespace vel
