// The DrawSample tool's scenes, started as a program: the probed pixels of each scene's picture.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The red of a probed pixel; -1 when it was not printed.
int Red(const test::ToolRun& run, int x, int y)
{
    const std::string prefix = "pixel " + std::to_string(x) + " " + std::to_string(y) + " = ";
    const std::string line = run.Line(prefix);
    return line.empty() ? -1 : std::stoi(line.substr(prefix.size()));
}

class DrawSampleTest : public testing::Test
{
protected:
    test::ToolRun Run(const std::string& scene, const std::vector<std::string>& probes)
    {
        std::vector<std::string> arguments = {mFolder.File("scene.png"), "--scene", scene};
        for (const std::string& probe : probes)
        {
            arguments.push_back("--probe");
            arguments.push_back(probe);
        }
        return test::RunTool("DrawSample", arguments);
    }

    test::TempDir mFolder;
};

TEST_F(DrawSampleTest, ShapesAreWhiteWhereTheyLieAndTheCircleIsHollow)
{
    const test::ToolRun run = Run("shapes", {"16,16", "60,10", "119,31", "100,32"});
    ASSERT_EQ(run.mExitCode, 0);
    EXPECT_TRUE(run.Has("pixel 16 16 = 255 255 255 255"));
    EXPECT_TRUE(run.Has("pixel 60 10 = 255 255 255 255"));
    EXPECT_TRUE(run.Has("pixel 119 31 = 255 255 255 255"));
    EXPECT_TRUE(run.Has("pixel 100 32 = 32 32 32 255"));
}

TEST_F(DrawSampleTest, BloomAndBlurLightTheDarkAroundTheSquare)
{
    const test::ToolRun bloom = Run("bloom", {"57,32", "70,32"});
    ASSERT_EQ(bloom.mExitCode, 0);
    EXPECT_GT(Red(bloom, 57, 32), 0);
    EXPECT_GT(Red(bloom, 70, 32), 0);
    const test::ToolRun blur = Run("blur", {"57,32", "71,32", "120,32"});
    ASSERT_EQ(blur.mExitCode, 0);
    EXPECT_GT(Red(blur, 71, 32), Red(blur, 120, 32));
    EXPECT_GT(Red(blur, 57, 32), 0);
}

TEST_F(DrawSampleTest, GradingTurnsTheRedSpriteCyan)
{
    const test::ToolRun run = Run("grading", {"16,16"});
    ASSERT_EQ(run.mExitCode, 0);
    EXPECT_TRUE(run.Has("pixel 16 16 = 0 255 255 255"));
    EXPECT_EQ(Run("sparkles", {}).mExitCode, 2);
}

}  // namespace
}  // namespace vel
