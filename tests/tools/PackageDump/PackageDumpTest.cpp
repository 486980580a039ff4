// The package dump tool on the demo base package: an atlas frame is found with its rectangle inside
// the atlas texture, and a name no package holds answers the missing texture, reported once.
#include "Support/Pattern.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

test::ToolRun RunPackageDump(const std::vector<std::string>& arguments)
{
    return test::RunTool("PackageDump", arguments, test::ToolErrors::Discard);
}

// The handle part of a TEXTURE line.
std::string HandleOf(const std::string& line)
{
    const std::vector<std::string> match = test::Pattern(" = ([0-9]+) ").Search(line);
    return match.empty() ? std::string() : match[1];
}

TEST(PackageDumpToolTest, TheDemoBasePackageAnswersAtlasFramesAndTheMissingTexture)
{
    const test::ToolRun run =
        RunPackageDump({test::DataPath("../../Content/Packages/1080p"), "Base", "--get", "Demo/Spark", "--get",
                        "Demo/Absent", "--get", "Demo/Absent", "--get", "Dev/Missing", "--get", "Demo/Tile"});
    const std::string& output = run.mOutput;
    ASSERT_EQ(run.mExitCode, 0) << output;
    EXPECT_EQ(run.LinesStartingWith("LOG Package Loaded: Base").size(), 1u) << output;
    for (const char* name :
         {"NAME Demo/Spark", "NAME Demo/Tile", "NAME Dev/Missing", "NAME EffectHelpers/RGBTable32x1"})
        EXPECT_EQ(run.LinesStartingWith(name).size(), 1u) << name << "\n" << output;

    const std::vector<std::string> textures = run.LinesStartingWith("TEXTURE ");
    ASSERT_EQ(textures.size(), 5u) << output;
    // The spark's transparent border is trimmed away: both frames share one 32x16 atlas texture.
    struct Frame
    {
        size_t mLine;
        const char* mName;
        const char* mRest;
    };
    for (const Frame& frame : {Frame{0, "Demo/Spark", "atlas 0 0 16 16 texture 32x16"},
                               Frame{4, "Demo/Tile", "atlas 16 0 16 16 texture 32x16"}})
    {
        const std::string handle = HandleOf(textures[frame.mLine]);
        EXPECT_EQ(textures[frame.mLine], std::string("TEXTURE ") + frame.mName + " = " + handle + " " + frame.mRest);
        EXPECT_NE(handle, "0") << frame.mName;
    }
    const std::string missing = HandleOf(textures[3]);
    ASSERT_FALSE(missing.empty()) << textures[3];
    EXPECT_NE(HandleOf(textures[0]), missing);
    EXPECT_NE(HandleOf(textures[4]), HandleOf(textures[0]));
    for (size_t i : {1u, 2u})
        EXPECT_EQ(textures[i], "TEXTURE Demo/Absent = " + missing + " atlas 0 0 16 16 texture 16x16") << textures[i];
    const std::vector<std::string> reports = run.LinesStartingWith("ASSERT ");
    ASSERT_EQ(reports.size(), 1u) << output;
    EXPECT_EQ(reports[0], "ASSERT Missing AnimData or Texture: Demo/Absent, Requested By: PackageDump");
}

TEST(PackageDumpToolTest, BadArgumentsFail)
{
    EXPECT_EQ(RunPackageDump({}).mExitCode, 2);
    EXPECT_EQ(RunPackageDump({test::DataPath("../../Content/Packages/1080p")}).mExitCode, 2) << "no package";
    EXPECT_EQ(RunPackageDump({test::DataPath("../../Content/Packages/1080p"), "Base", "--get"}).mExitCode, 2);
}

}  // namespace
}  // namespace vel
