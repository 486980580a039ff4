// The AutoPlay tool, started as a program: the bot playing the demo courtyard on its own, its
// choices printed update by update, one game per seed.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Runs the tool with its own user-data and runtime folders and without a window, so a game neither
// reads the user's saved data nor needs a display.
class AutoPlayTest : public testing::Test
{
protected:
    test::ToolRun Run(std::vector<std::string> arguments) const
    {
        // The path climbs out of the test data with "..", and weakly_canonical resolves that into
        // a plain path for the program.
        const std::string content =
            std::filesystem::weakly_canonical(std::filesystem::path(test::DataPath("../../Content"))).string();
        std::vector<std::string> all = {content, "Courtyard01"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return test::RunTool("AutoPlay", all, test::ToolErrors::Discard);
    }

    static std::vector<std::string> Starting(const test::ToolRun& run, const std::string& start)
    {
        std::vector<std::string> lines;
        for (const std::string& line : run.mLines)
            if (line.rfind(start, 0) == 0)
                lines.push_back(line);
        return lines;
    }

    // What the bot did: its steps, its own prints and where the unit ended (the scripts' lines
    // about sounds that finished follow the audio's clock, not the game's).
    static std::vector<std::string> BotLines(const test::ToolRun& run)
    {
        std::vector<std::string> lines;
        for (const std::string& line : run.mLines)
            if (line.rfind("step ", 0) == 0 || line.rfind("print AutoPlay ", 0) == 0 || line.rfind("unit ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    // Declared before the variables below because their initialisers use its paths. Members are
    // destroyed in reverse order, so the environment is restored before the folder goes.
    test::TempDir mFolder;
    test::ScopedEnv mData{"XDG_DATA_HOME", mFolder.File("data").c_str()};
    test::ScopedEnv mRuntime{"XDG_RUNTIME_DIR", mFolder.Path().c_str()};
    test::ScopedEnv mDriver{"SDL_VIDEODRIVER", "offscreen"};
};

TEST_F(AutoPlayTest, TheBotWalksTheHeroToItsTargetsAndOneSeedPlaysOneGame)
{
    const test::ToolRun run = Run({"--seed", "7", "--steps", "600"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> personas = Starting(run, "print Default AutoPlay Persona: ");
    // The first element is read below, so an empty list has to end the test here.
    ASSERT_FALSE(personas.empty()) << run.mOutput;
    // The demo scripts have no persona table.
    EXPECT_EQ(personas[0], "print Default AutoPlay Persona: 'Default' out of 0 option(s).");
    const std::vector<std::string> targets = Starting(run, "print AutoPlay New Target: ");
    // The hero itself can be printed as a target, so at least one target with another name is
    // needed to show that the bot goes somewhere.
    EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [](const std::string& line) {
        return line.find("Name = Hero") == std::string::npos;
    })) << run.mOutput;
    const std::vector<std::string> steps = Starting(run, "step ");
    // Each update prints one step line.
    ASSERT_EQ(steps.size(), 600u);
    // Looks for one step with the stick off centre. A tiny negative value prints as -0.00, so
    // lines with that on the first axis are left out as well and cannot pass for steering.
    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const std::string& line) {
        return line.find(" stick 0.00 0.00 ") == std::string::npos && line.find(" stick -0.00 ") == std::string::npos;
    })) << "the bot steers";
    const std::vector<std::string> unit = Starting(run, "unit ");
    ASSERT_EQ(unit.size(), 1u) << run.mOutput;
    float x = 0.0f;
    float y = 0.0f;
    float moved = 0.0f;
    // sscanf returns the number of values read, so 3 means that the whole line had the expected
    // form. The position is read only to reach the distance.
    ASSERT_EQ(std::sscanf(unit[0].c_str(), "unit %f %f moved %f", &x, &y, &moved), 3) << unit[0];
    EXPECT_GT(moved, 50.0f);
    // The options line comes last and shows that the run leaves these options at their plain
    // values.
    EXPECT_EQ(run.mLines.back(), "options FastForward 1 AutoPlayEnemiesOnly 0 DamageMultiplier 1.00 "
                                 "DamageTakenMultiplier 1.00");

    // A second run with seed 7 must repeat the first line for line, while seed 8 must differ
    // somewhere. The second check keeps the first from passing merely because the seed has no
    // effect.
    EXPECT_EQ(BotLines(Run({"--seed", "7", "--steps", "600"})), BotLines(run)) << "one seed, one game";
    EXPECT_NE(BotLines(Run({"--seed", "8", "--steps", "600"})), BotLines(run));
}

TEST_F(AutoPlayTest, InEnemiesOnlyModeEveryTargetIsAnEnemyAndTheModeHoldsWhileEnemiesAreLeft)
{
    const test::ToolRun run = Run({"--seed", "7", "--steps", "600", "--option", "AutoPlayEnemiesOnly=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> targets = Starting(run, "print AutoPlay New Target: ");
    // Without a target the loop below would check nothing and the test would pass.
    ASSERT_FALSE(targets.empty()) << run.mOutput;
    for (const std::string& line : targets)
        EXPECT_TRUE(line.find("Name = Sentinel") != std::string::npos ||
                    line.find("Name = Totem") != std::string::npos || line.find("Name = Wisp") != std::string::npos)
            << line;
    // Only the start of the line is compared, up to the mode's 1; the damage multipliers after it
    // are left open.
    EXPECT_EQ(run.mLines.back().rfind("options FastForward 1 AutoPlayEnemiesOnly 1 ", 0), 0u) << run.mOutput;
}

TEST_F(AutoPlayTest, ACommandLineItCannotReadExitsWithStatus2)
{
    // Each entry breaks a different rule: a step count of zero, a seed that is no number, an
    // option without "=", an unknown option and an unknown flag. The failure message prints two
    // elements, so an entry needs at least two.
    const std::vector<std::string> bad[] = {
        {"--steps", "0"}, {"--seed", "x"}, {"--option", "NoEquals"}, {"--option", "NoSuchOption=1"}, {"--frames", "3"}};
    for (const std::vector<std::string>& arguments : bad)
        EXPECT_EQ(Run(arguments).mExitCode, 2) << arguments[0] << " " << arguments[1];
}

}  // namespace
}  // namespace vel
