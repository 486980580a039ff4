// The AudioStep tool, started as a program on the banks packed from
// tests/data/audio/AudioStep/AudioStep.sjson (and, for the budget, on the audio fixture banks).
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The packed banks lie in the test program's own folder's data/audio.
test::ToolRun RunAudioStep(const std::string& banks, const std::vector<std::string>& arguments)
{
    const test::TempDir folder;
    std::vector<std::string> texts = {"--audio", test::TestProgramFolder() + "/data/audio/" + banks + "/Desktop",
                                      "--data", folder.Path()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    return test::RunTool("AudioStep", texts, test::ToolErrors::Merge);
}

TEST(AudioStepTest, StartUpIsLoadingThenReadyAndTwoPlaysGetConsecutiveIds)
{
    const test::ToolRun run = RunAudioStep("AudioStep", {"--steps", "3", "--at", "1", "play /Step/Loop x2"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_LT(run.IndexOf("AudioManager.Initialize"), run.IndexOf("state 0 Loading")) << run.mOutput;
    EXPECT_TRUE(run.Has("state 1 Ready")) << run.mOutput;
    EXPECT_TRUE(run.Has("play 1 /Step/Loop 1"));
    EXPECT_TRUE(run.Has("play 1 /Step/Loop 2"));
    EXPECT_TRUE(run.Has("pools 2 0"));
}

TEST(AudioStepTest, SpokenLinesShowTheirSubtitleOnTheSpeakersLineUntilTheyEnd)
{
    // The fixture banks hold the voice banks; the audio tests' settings name their actors.
    const test::ToolRun run =
        RunAudioStep("", {"--data", test::DataPath("audio"), "--steps", "6", "--dt", "0.1", "--option",
                          "ShowMissingSubtitles=true", "--at", "1", "speak /VO/Tessaly_0001", "--at", "1",
                          "speak /VO/Storyteller_0001"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("subtitle 1 ShowSubtitleA /VO/Tessaly_0001 Missing subtitle for: /VO/Tessaly_0001"))
        << run.mOutput;
    EXPECT_TRUE(run.Has("subtitle 1 ShowSubtitleB /VO/Storyteller_0001 Missing subtitle for: /VO/Storyteller_0001"));
    // 300 and 400 ms lines: each hides its line in the step that releases its channel.
    EXPECT_TRUE(run.Has("release 4 1 /VO/Tessaly_0001") && run.Has("subtitle 4 HideLyricA")) << run.mOutput;
    EXPECT_TRUE(run.Has("release 5 2 /VO/Storyteller_0001") && run.Has("subtitle 5 HideLyricB"));
    EXPECT_EQ(run.LinesStartingWith("subtitle").size(), 4u) << "each line hides its own subtitle line once";
}

TEST(AudioStepTest, AFourHundredMillisecondEventIsReleasedAfterItsTime)
{
    const test::ToolRun run =
        RunAudioStep("AudioStep", {"--steps", "8", "--dt", "0.1", "--at", "1", "play /Step/Short"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    ASSERT_TRUE(run.Has("play 1 /Step/Short 1"));
    size_t releasedAt = 0;
    for (int step = 1; step <= 8; ++step)
    {
        if (run.Has("release " + std::to_string(step) + " 1 /Step/Short"))
            releasedAt = static_cast<size_t>(step);
    }
    // Playing from the update of step 1; steps 1 to 4 mix its 400 ms and the update of step 5
    // finds it stopped.
    EXPECT_EQ(releasedAt, 5u) << run.mOutput;
    EXPECT_TRUE(run.Has("pools 0 0"));
}

TEST(AudioStepTest, AFadeOutStepsTheVolumeDownAndReleasesTheChannel)
{
    const test::ToolRun run = RunAudioStep("AudioStep", {"--steps", "8", "--at", "1", "play /Step/Loop", "--at", "2",
                                                   "fadeout last 1.0"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    for (const char* line : {"volume 2 1 0.750", "volume 3 1 0.500", "volume 4 1 0.250", "volume 5 1 0.000"})
        EXPECT_TRUE(run.Has(line)) << line << "\n" << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("volume ").size(), 4u);
    EXPECT_EQ(run.LinesStartingWith("release ").size(), 1u) << run.mOutput;
    EXPECT_LT(run.IndexOf("volume 5 1 0.000"), run.IndexOf("release 6 1 /Step/Loop")) << run.mOutput;
    EXPECT_TRUE(run.Has("pools 0 0"));
}

TEST(AudioStepTest, TooManyLiveSoundsAssertTheBudgetEveryStep)
{
    const test::ToolRun run = RunAudioStep("AudioStep", {"--steps", "6", "--option", "AudioMaxVirtualVoices=56",
                                                   "--at", "1", "play3d /Step/Hum 50 50 x16", "--at", "2",
                                                   "play3d /Step/Hum 50 50 x16", "--at", "3", "play3d /Step/Hum 50 50 x16",
                                                   "--at", "4", "play3d /Step/Hum 50 50 x9"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::string budget = "assert Sfx Budget Exceeded (57 / 56). Worst Offender: /Step/Hum, (57). ";
    EXPECT_EQ(run.LinesStartingWith(budget).size(), 3u) << run.mOutput;
    EXPECT_TRUE(run.Has("pools 0 57"));
}

TEST(AudioStepTest, RestartDisposesAtItsStepAndStartsAgainThreeSecondsLater)
{
    const test::ToolRun run = RunAudioStep("AudioStep", {"--steps", "16", "--at", "1", "play /Step/Loop", "--at", "2",
                                                   "restart", "--at", "15", "play /Step/Loop"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("state 2 Disabled")) << run.mOutput;
    EXPECT_LT(run.IndexOf("Disposing AudioManager"), run.IndexOf("state 2 Disabled"));
    // 12 steps of 0.25 s after the dispose.
    EXPECT_TRUE(run.Has("state 14 Loading")) << run.mOutput;
    EXPECT_LT(run.IndexOf("Initializing AudioManager"), run.IndexOf("state 14 Loading"));
    EXPECT_TRUE(run.Has("state 15 Ready"));
    EXPECT_TRUE(run.Has("play 15 /Step/Loop 1")) << "ids start from 1 again";
}

}  // namespace
}  // namespace vel
