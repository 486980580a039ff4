// The DrawSample tool's scenes, started as a program: the probed pixels of each scene's picture.
#include "Support/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace vel
{
namespace
{

// The build puts the tools in tools/ beside this test program's folder.
std::string DrawSamplePath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / "tools" / "DrawSample").string();
}

struct SampleRun
{
    int mExitCode = -1;
    std::vector<std::string> mLines;

    bool Has(const std::string& line) const
    {
        for (const std::string& text : mLines)
            if (text == line)
                return true;
        return false;
    }
    // The red of a probed pixel; -1 when it was not printed.
    int Red(int x, int y) const
    {
        const std::string prefix = "pixel " + std::to_string(x) + " " + std::to_string(y) + " = ";
        for (const std::string& text : mLines)
            if (text.rfind(prefix, 0) == 0)
                return std::stoi(text.substr(prefix.size()));
        return -1;
    }
};

class DrawSampleTest : public testing::Test
{
protected:
    SampleRun Run(const std::string& scene, const std::vector<std::string>& probes)
    {
        std::vector<std::string> texts = {DrawSamplePath(), mFolder.File("scene.png"), "--scene", scene};
        for (const std::string& probe : probes)
        {
            texts.push_back("--probe");
            texts.push_back(probe);
        }
        std::vector<char*> argv;
        for (std::string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        const std::string outputPath = mFolder.File("output.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        SampleRun run;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return run;
        int status = 0;
        waitpid(pid, &status, 0);
        run.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream output(mFolder.Read("output.txt"));
        for (std::string line; std::getline(output, line);)
            run.mLines.push_back(line);
        return run;
    }

    test::TempDir mFolder;
};

TEST_F(DrawSampleTest, ShapesAreWhiteWhereTheyLieAndTheCircleIsHollow)
{
    const SampleRun run = Run("shapes", {"16,16", "60,10", "119,31", "100,32"});
    ASSERT_EQ(run.mExitCode, 0);
    EXPECT_TRUE(run.Has("pixel 16 16 = 255 255 255 255"));
    EXPECT_TRUE(run.Has("pixel 60 10 = 255 255 255 255"));
    EXPECT_TRUE(run.Has("pixel 119 31 = 255 255 255 255"));
    EXPECT_TRUE(run.Has("pixel 100 32 = 32 32 32 255"));
}

TEST_F(DrawSampleTest, BloomAndBlurLightTheDarkAroundTheSquare)
{
    const SampleRun bloom = Run("bloom", {"57,32", "70,32"});
    ASSERT_EQ(bloom.mExitCode, 0);
    EXPECT_GT(bloom.Red(57, 32), 0);
    EXPECT_GT(bloom.Red(70, 32), 0);
    const SampleRun blur = Run("blur", {"57,32", "71,32", "120,32"});
    ASSERT_EQ(blur.mExitCode, 0);
    EXPECT_GT(blur.Red(71, 32), blur.Red(120, 32));
    EXPECT_GT(blur.Red(57, 32), 0);
}

TEST_F(DrawSampleTest, GradingTurnsTheRedSpriteCyan)
{
    const SampleRun run = Run("grading", {"16,16"});
    ASSERT_EQ(run.mExitCode, 0);
    EXPECT_TRUE(run.Has("pixel 16 16 = 0 255 255 255"));
    EXPECT_EQ(Run("sparkles", {}).mExitCode, 2);
}

}  // namespace
}  // namespace vel
