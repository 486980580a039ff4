// The AudioStep tool, started as a program on the banks packed from
// tests/data/audio/AudioStep/AudioStep.sjson (and, for the budget, on the audio fixture banks).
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

// The build puts the tools in tools/ beside this test program's folder, and the packed banks in
// its own folder's data/audio.
std::filesystem::path BuildTestsFolder()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

struct StepRun
{
    int mExitCode = -1;
    std::vector<std::string> mLines;

    bool Has(const std::string& line) const
    {
        for (const std::string& own : mLines)
        {
            if (own == line)
                return true;
        }
        return false;
    }
    size_t IndexOf(const std::string& line) const
    {
        for (size_t i = 0; i < mLines.size(); ++i)
        {
            if (mLines[i] == line)
                return i;
        }
        return mLines.size();
    }
    size_t CountStartingWith(const std::string& prefix) const
    {
        size_t count = 0;
        for (const std::string& line : mLines)
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    std::string Text() const
    {
        std::string text;
        for (const std::string& line : mLines)
            text += line + "\n";
        return text;
    }
};

StepRun RunAudioStep(const std::string& banks, const std::vector<std::string>& arguments)
{
    const test::TempDir folder;
    const std::filesystem::path tests = BuildTestsFolder();
    std::vector<std::string> texts = {(tests.parent_path() / "tools" / "AudioStep").string(), "--audio",
                                      (tests / "data" / "audio" / banks / "Desktop").string(), "--data",
                                      folder.Path()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    const std::string outputPath = folder.File("output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    StepRun run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream output(folder.Read("output.txt"));
    for (std::string line; std::getline(output, line);)
        run.mLines.push_back(line);
    return run;
}

TEST(AudioStepTest, StartUpIsLoadingThenReadyAndTwoPlaysGetConsecutiveIds)
{
    const StepRun run = RunAudioStep("AudioStep", {"--steps", "3", "--at", "1", "play /Step/Loop x2"});
    ASSERT_EQ(run.mExitCode, 0) << run.Text();
    EXPECT_LT(run.IndexOf("AudioManager.Initialize"), run.IndexOf("state 0 Loading")) << run.Text();
    EXPECT_TRUE(run.Has("state 1 Ready")) << run.Text();
    EXPECT_TRUE(run.Has("play 1 /Step/Loop 1"));
    EXPECT_TRUE(run.Has("play 1 /Step/Loop 2"));
    EXPECT_TRUE(run.Has("pools 2 0"));
}

TEST(AudioStepTest, AFourHundredMillisecondEventIsReleasedAfterItsTime)
{
    const StepRun run =
        RunAudioStep("AudioStep", {"--steps", "8", "--dt", "0.1", "--at", "1", "play /Step/Short"});
    ASSERT_EQ(run.mExitCode, 0) << run.Text();
    ASSERT_TRUE(run.Has("play 1 /Step/Short 1"));
    size_t releasedAt = 0;
    for (int step = 1; step <= 8; ++step)
    {
        if (run.Has("release " + std::to_string(step) + " 1 /Step/Short"))
            releasedAt = static_cast<size_t>(step);
    }
    // Playing from the update of step 1; steps 1 to 4 mix its 400 ms and the update of step 5
    // finds it stopped.
    EXPECT_EQ(releasedAt, 5u) << run.Text();
    EXPECT_TRUE(run.Has("pools 0 0"));
}

TEST(AudioStepTest, AFadeOutStepsTheVolumeDownAndReleasesTheChannel)
{
    const StepRun run = RunAudioStep("AudioStep", {"--steps", "8", "--at", "1", "play /Step/Loop", "--at", "2",
                                                   "fadeout last 1.0"});
    ASSERT_EQ(run.mExitCode, 0) << run.Text();
    for (const char* line : {"volume 2 1 0.750", "volume 3 1 0.500", "volume 4 1 0.250", "volume 5 1 0.000"})
        EXPECT_TRUE(run.Has(line)) << line << "\n" << run.Text();
    EXPECT_EQ(run.CountStartingWith("volume "), 4u);
    EXPECT_EQ(run.CountStartingWith("release "), 1u) << run.Text();
    EXPECT_LT(run.IndexOf("volume 5 1 0.000"), run.IndexOf("release 6 1 /Step/Loop")) << run.Text();
    EXPECT_TRUE(run.Has("pools 0 0"));
}

TEST(AudioStepTest, TooManyLiveSoundsAssertTheBudgetEveryStep)
{
    const StepRun run = RunAudioStep("AudioStep", {"--steps", "6", "--option", "AudioMaxVirtualVoices=56",
                                                   "--at", "1", "play3d /Step/Hum 50 50 x16", "--at", "2",
                                                   "play3d /Step/Hum 50 50 x16", "--at", "3", "play3d /Step/Hum 50 50 x16",
                                                   "--at", "4", "play3d /Step/Hum 50 50 x9"});
    ASSERT_EQ(run.mExitCode, 0) << run.Text();
    const std::string budget = "assert Sfx Budget Exceeded (57 / 56). Worst Offender: /Step/Hum, (57). ";
    EXPECT_EQ(run.CountStartingWith(budget), 3u) << run.Text();
    EXPECT_TRUE(run.Has("pools 0 57"));
}

TEST(AudioStepTest, RestartDisposesAtItsStepAndStartsAgainThreeSecondsLater)
{
    const StepRun run = RunAudioStep("AudioStep", {"--steps", "16", "--at", "1", "play /Step/Loop", "--at", "2",
                                                   "restart", "--at", "15", "play /Step/Loop"});
    ASSERT_EQ(run.mExitCode, 0) << run.Text();
    EXPECT_TRUE(run.Has("state 2 Disabled")) << run.Text();
    EXPECT_LT(run.IndexOf("Disposing AudioManager"), run.IndexOf("state 2 Disabled"));
    // 12 steps of 0.25 s after the dispose.
    EXPECT_TRUE(run.Has("state 14 Loading")) << run.Text();
    EXPECT_LT(run.IndexOf("Initializing AudioManager"), run.IndexOf("state 14 Loading"));
    EXPECT_TRUE(run.Has("state 15 Ready"));
    EXPECT_TRUE(run.Has("play 15 /Step/Loop 1")) << "ids start from 1 again";
}

}  // namespace
}  // namespace vel
