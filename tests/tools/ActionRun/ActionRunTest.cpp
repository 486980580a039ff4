// The ActionRun tool on the demo content's courtyard, started as a program: script files call the
// actions as the game's scripts do, and the tool's report shows what they did to the running game.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class ActionRunTest : public testing::Test
{
protected:
    test::ToolRun Run(const std::string& script, const std::vector<std::string>& extra = {})
    {
        const std::string file = mFolder.File("calls.lua");
        std::ofstream(file) << script;
        const std::filesystem::path content =
            std::filesystem::path(test::TestProgramFolder()).parent_path() / "Content";
        std::vector<std::string> arguments = {content.string(), "Courtyard01", file};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return test::RunTool("ActionRun", arguments, test::ToolErrors::Discard);
    }

    // The value printed after `key` on the first line that starts with `prefix` (after `skip`).
    static std::string Field(const test::ToolRun& run, const std::string& prefix, const std::string& key,
                             size_t skip = 0)
    {
        const std::string line = " " + run.Line(prefix, skip) + " ";
        const size_t at = line.find(" " + key + " ");
        if (at == std::string::npos)
            return "";
        const size_t start = at + key.size() + 2;
        return line.substr(start, line.find(' ', start) - start);
    }

    test::TempDir mFolder;
};

TEST_F(ActionRunTest, SpeechQueuesOnTheFreeSpeakerAndRefusesTheTrueMode)
{
    const test::ToolRun run =
        Run("print('idle', PlaySpeech({ Name = '/VO/Storyteller_0001' }))\n"
            "print('idle', PlaySpeech({ Name = '/VO/Storyteller_0001' }))\n"
            "print('always', PlaySpeech({ Name = '/VO/Storyteller_0001', Queue = 'ALWAYS' }))\n"
            "--@ dump\n"
            "print('interrupt', PlaySpeech({ Name = '/VO/Storyteller_0001', Queue = 'interrupt' }))\n"
            "print('true', PlaySpeech({ Name = '/VO/Storyteller_0001', Queue = 'TRUE' }))\n"
            "--@ dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> idle = run.LinesStartingWith("lua idle\t");
    ASSERT_EQ(idle.size(), 2u) << run.mOutput;
    EXPECT_GT(std::stoi(idle[0].substr(9)), 0);
    EXPECT_EQ(idle[1], "lua idle\t0");
    EXPECT_TRUE(run.Has("lua always\t0"));
    EXPECT_EQ(Field(run, "speech player ", "queue"), "1");
    const std::string interrupt = run.Line("lua interrupt\t");
    ASSERT_FALSE(interrupt.empty());
    EXPECT_GT(std::stoi(interrupt.substr(14)), std::stoi(idle[0].substr(9)));
    EXPECT_EQ(Field(run, "speech player ", "queue", 1), "0");
    EXPECT_LT(run.IndexOf("assert false"), run.IndexOf("lua true\t0"));
}

TEST_F(ActionRunTest, TheCameraFadeCoversTheScreenAtOnceAndClearsOverItsDuration)
{
    const test::ToolRun run = Run("FadeOut({ Duration = 0, Color = { 0, 0, 0, 255 } })\n"
                                  "--@ dump\n"
                                  "--@ step 1\n"
                                  "--@ probe 160 90\n"
                                  "FadeIn({ Duration = 2 })\n"
                                  "--@ step 60\n"
                                  "--@ dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("fade "), "fade 0 0 0 1 target 0 0 0 1 rate 0");
    EXPECT_TRUE(run.Has("pixel 160 90 = 0 0 0 255")) << run.mOutput;
    float alpha = 0.0f;
    ASSERT_EQ(sscanf(run.Line("fade ", 1).c_str(), "fade %*f %*f %*f %f", &alpha), 1);
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
}

TEST_F(ActionRunTest, CameraActionsZoomAndShakeAsTheirArgumentsSay)
{
    const test::ToolRun run = Run("AdjustZoom({ Fraction = 1, LerpTime = 3 })\n"
                                  "--@ dump\n"
                                  "FocusCamera({ Fraction = 0.5, Relative = true, Duration = 1 })\n"
                                  "ShakeScreen({ Speed = 0, Distance = 5 })\n"
                                  "--@ dump\n"
                                  "ShakeScreen({ Speed = 10, Distance = 5, Duration = 1 })\n"
                                  "--@ dump\n",
                                  {"--option", "CameraShake=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(Field(run, "camera ", "target"), "1");
    EXPECT_EQ(Field(run, "camera ", "speed"), "1");
    EXPECT_EQ(Field(run, "camera ", "target", 1), "0.5");
    EXPECT_EQ(Field(run, "camera ", "shaking", 1), "0");
    EXPECT_EQ(Field(run, "camera ", "shaking", 2), "1");

    const test::ToolRun off =
        Run("ShakeScreen({ Speed = 10, Distance = 5, Duration = 1 })\n--@ dump\n", {"--option", "CameraShake=false"});
    EXPECT_EQ(Field(off, "camera ", "shaking"), "0") << off.mOutput;
}

TEST_F(ActionRunTest, AnimationsAreCreatedPerEntryAndDestinationAndAlongAChain)
{
    const test::ToolRun run =
        Run("CreateAnimations({ DestinationIds = { 10, 13, 15 }, Anims = { { Name = 'DemoDust' }, { Name = 'DemoFootL' "
            "} } })\n"
            "--@ dump\n"
            "CreateAnimationsBetween({ Id = 1, DestinationId = 13, Spacing = 100, UseZLocation = false, "
            "Animation = 'DemoFootL' })\n"
            "--@ dump\n"
            "CreateAnimationsBetween({ Id = 1, DestinationId = 13, Spacing = 0, UseZLocation = false, "
            "Animation = 'DemoFootL' })\n"
            "SwapAnimation({ Name = 'A', DestinationName = 'B' })\n"
            "--@ dump\n"
            "SwapAnimation({ Name = 'A', Reverse = true })\n"
            "--@ dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("anims DemoDust 3")) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("anims DemoFootL ").front(), "anims DemoFootL 3");
    EXPECT_EQ(run.LinesStartingWith("anims DemoFootL ")[1], "anims DemoFootL 6");
    EXPECT_FALSE(run.Line("assert CreateAnimationsBetween needs a Spacing above 0").empty());
    EXPECT_EQ(run.LinesStartingWith("anims DemoFootL ")[2], "anims DemoFootL 6");
    EXPECT_EQ(run.LinesStartingWith("swap "), std::vector<std::string>{"swap A B"});
}

TEST_F(ActionRunTest, ControllerOutlineBloomControlAndMenuActionsReachTheGame)
{
    const test::ToolRun run = Run("Rumble({ Fraction = 0.5, LeftFraction = 1, Duration = 1 })\n"
                                  "Rumble({ Duration = 0 })\n"
                                  "SetLightBarColor({ Color = { 200, 100, 0, 255 } })\n"
                                  "ToggleControl({ Name = 'Attack1', Enabled = false })\n"
                                  "AddOutline({ Id = 1 })\n"
                                  "AdjustFullscreenBloom({ Name = 'CryptGlow', Duration = 0 })\n"
                                  "AdjustFullscreenBloom({ Name = 'Nope' })\n"
                                  "ExitMenu({ Name = 'All', TransitionOffTime = 0 })\n"
                                  "--@ step 2\n"
                                  "--@ dump\n",
                                  {"--option", "GamepadLightBrightness=2"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_LT(run.IndexOf("rumble 1 0.5 1"), run.IndexOf("rumble stop"));
    EXPECT_TRUE(run.Has("rumble stop"));
    EXPECT_TRUE(run.Has("lightbar 255 200 0"));
    EXPECT_TRUE(run.Has("control Attack1 enabled 0"));
    EXPECT_EQ(run.Line("outline 1 "), "outline 1 FFFFFFFF 0 0");
    EXPECT_TRUE(run.Has("bloom CryptGlow 1"));
    EXPECT_FALSE(run.Line("assert Bloom setting Nope does not exist.").empty());
    EXPECT_EQ(run.LinesStartingWith("screen "), std::vector<std::string>{"screen GameplayScreen"});
    EXPECT_FALSE(run.Line("pop ").empty());
}

TEST_F(ActionRunTest, AnOpenScreenNamedWithPopExistingToFrontComesToTheTop)
{
    const test::ToolRun run =
        Run("OpenMenu({ Name = 'GameplayScreen', PopExistingToFront = true })\n"
            "--@ dump\n"
            "SetMenuOptions({ Name = 'IngameuiScreen', Properties = { Run = 'NoSuchMethod' } })\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("screen "), "screen GameplayScreen");
    EXPECT_TRUE(run.Has("assert Method Name Not Found: NoSuchMethod")) << run.mOutput;
}

TEST_F(ActionRunTest, AnUnknownMarkerOrArgumentIsAUsageError)
{
    EXPECT_EQ(Run("--@ jump 3\n").mExitCode, 2);
    EXPECT_EQ(Run("", {"--steps", "-1"}).mExitCode, 2);
}

}  // namespace
}  // namespace vel
