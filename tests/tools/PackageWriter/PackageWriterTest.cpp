// The package tool: the demo packages committed under Content/Packages are what it writes now from
// Assets/Textures and the demo movies, and those movies under Content/Movies what the movie writer
// writes now (scripts/demo-packages writes them again); and its usage errors.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vel
{
namespace
{

int RunPackageWriter(const std::vector<std::string>& arguments)
{
    return test::RunTool("PackageWriter", arguments, test::ToolErrors::Discard).mExitCode;
}

std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(PackageWriterToolTest, TheDemoPackagesAreCurrent)
{
    const test::TempDir folder;
    ASSERT_EQ(test::RunTool("MovieWriter", {folder.Path(), "DemoLoop", "--alpha", "--mask", "--atlas", "3"},
                            test::ToolErrors::Discard)
                  .mExitCode,
              0);
    const std::string textures = test::DataPath("../../Assets/Textures");
    // The prop and unit pictures are drawn by DemoArt, which lists what it wrote.
    const test::TempDir art;
    const test::ToolRun drawn = test::RunTool("DemoArt", {art.Path()}, test::ToolErrors::Discard);
    ASSERT_EQ(drawn.mExitCode, 0);
    std::vector<std::string> arguments = {folder.Path(),
                                          "Base",
                                          "--lz4",
                                          "--root",
                                          textures,
                                          "Dev/Missing.png",
                                          "EffectHelpers/RGBTable32x1.png",
                                          "GR2/DemoFigure_Diffuse.png",
                                          "GR2/DemoLantern_Diffuse.png",
                                          "--atlas",
                                          "Atlases/Demo",
                                          "--root",
                                          textures,
                                          "Demo/Spark.png",
                                          "Demo/Tile.png",
                                          "--root",
                                          art.Path()};
    for (size_t start = 0; start < drawn.mOutput.size();)
    {
        const size_t end = drawn.mOutput.find('\n', start);
        const std::string line = drawn.mOutput.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty())
            arguments.push_back(line);
        start = end == std::string::npos ? drawn.mOutput.size() : end + 1;
    }
    ASSERT_GT(arguments.size(), 17u);
    for (const char* tail : {"--movie", "DemoLoop", "--movie", "DemoLoop_mask", "--movie-atlas"})
        arguments.push_back(tail);
    arguments.push_back(folder.File("DemoLoop.bik_atlas"));
    ASSERT_EQ(RunPackageWriter(arguments), 0);
    const std::vector<char> written = ReadAll(folder.File("Base.pkg"));
    ASSERT_FALSE(written.empty());
    for (const char* size : {"1080p", "720p"})
    {
        EXPECT_EQ(ReadAll(test::DataPath(std::string("../../Content/Packages/") + size + "/Base.pkg")), written)
            << size << ": run scripts/demo-packages";
        for (const char* movie : {"DemoLoop.bik", "DemoLoop_mask.bik", "DemoLoop.bik_atlas"})
        {
            const std::vector<char> movieBytes = ReadAll(folder.File(movie));
            ASSERT_FALSE(movieBytes.empty()) << movie;
            EXPECT_EQ(ReadAll(test::DataPath(std::string("../../Content/Movies/") + size + "/" + movie)), movieBytes)
                << size << " " << movie << ": run scripts/demo-packages";
        }
    }
}

TEST(PackageWriterToolTest, MovieRecordsNeedANameAndAReadableAtlas)
{
    const test::TempDir folder;
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "--movie", ":2"}), 1);
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "--movie", "Intro:0"}), 1);
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "--movie-atlas", folder.File("Absent.bik_atlas")}), 2);
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "--movie", "Intro:0.5"}), 0);
}

TEST(PackageWriterToolTest, BadArgumentsAndImagesFail)
{
    const test::TempDir folder;
    EXPECT_EQ(RunPackageWriter({folder.Path()}), 1);
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "image.png"}), 1) << "an image before any --root";
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "--root", folder.Path(), "absent.png"}), 2);
    EXPECT_EQ(RunPackageWriter({"/nonexistent-folder", "P"}), 2);
}

}  // namespace
}  // namespace vel
