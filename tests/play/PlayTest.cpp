// The demo game played whole as a user plays it: tools/GameRun starts the game program on the demo
// content headless, tests/play/Main.txt drives it through real key and mouse input (the hero shoots
// a grunt dead and breaks a crate, the brute's slams and the grunts' shots take his health, and he
// leaves through the archway), and the test reads the screen stack, the world, the texts and the
// game's own log lines it printed. A second road kills the game right after its checkpoint
// (tests/play/Checkpoint.txt) and starts it again (tests/play/Continue.txt). A third lets the crypt's
// enemies kill the hero (tests/play/Death.txt), and another kills him while he walks and checks that
// he takes no input until the checkpoint's map begins again (tests/play/Fallen.txt); one saves a
// checkpoint and loads it back at once (tests/play/SaveThenLoad.txt). A last leaves a new game to
// the autoplay bot for three minutes (tests/play/AutoPlay.txt), and one plays the demo to its end,
// every enemy of the crypt killed (tests/play/EndOfDemo.txt); and the texts over things stand over
// the crypt's walls (tests/play/WallText.txt). Four more play the hero's controls: his dash with
// Space and the pad's A (tests/play/Dash.txt), the bow with the keyboard alone
// (tests/play/KeyShot.txt) and with the pad while the pointer rests elsewhere
// (tests/play/PadShot.txt), and the bow's volley, his special attack, with the pad's Y and the right
// mouse button (tests/play/Volley.txt).
#include "Support/Pattern.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The index of the first line at or after `from` that matches `pattern` whole; npos without one.
size_t Find(const test::ToolRun& run, const std::string& pattern, size_t from = 0)
{
    const test::Pattern expression(pattern);
    for (size_t i = from; i < run.mLines.size(); ++i)
    {
        if (expression.Matches(run.mLines[i]))
            return i;
    }
    return std::string::npos;
}

// The lines of a text file, kept as a run's output is.
test::ToolRun ReadLines(const std::string& path)
{
    test::ToolRun lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.mLines.push_back(line);
    return lines;
}

// The `skip`-th "run clock" line's seconds; false without one.
bool ReadRunClock(const test::ToolRun& run, size_t skip, double& seconds)
{
    return sscanf(run.Line("run clock ", skip).c_str(), "run clock %lf", &seconds) == 1;
}

// The health a "text" line of the run shows as "«<health> / <most>»" at or after line `from`, for
// a thing of that most health; -1 without one.
int FindShownHealth(const test::ToolRun& run, int most, size_t from = 0)
{
    const test::Pattern expression("text [-0-9.]+ [-0-9.]+ «([0-9]+) / " + std::to_string(most) + "»");
    for (size_t i = from; i < run.mLines.size(); ++i)
    {
        const std::vector<std::string> match = expression.Match(run.mLines[i]);
        if (!match.empty())
            return std::stoi(match[1]);
    }
    return -1;
}

// No line of the game's log is at error level: a script error, a failed load or any other fault
// fails the test with its line. A first start finds no profile or settings saved yet, which the
// game logs as information, and a slow renderer's longer wait at a map change is information too.
void ExpectNoErrors(const test::ToolRun& log)
{
    for (const std::string& line : log.mLines)
    {
        EXPECT_EQ(line.find(" ERR| "), std::string::npos) << line;
    }
}

// Each test's game runs in a fresh per-user folder, headless on SDL's offscreen driver.
class PlayTest : public ::testing::Test
{
protected:
    // GameRun plays tests/play/`script` on fixed frames under a fixed seed in a window of `size`,
    // with `gameArguments` for the game.
    test::ToolRun Play(const char* script, const char* size, const std::vector<std::string>& gameArguments = {}) const
    {
        std::vector<std::string> arguments = {"--fixed-frames",
                                              "--option",
                                              "DebugRNGSeed=1234",
                                              "--size",
                                              size,
                                              "--script",
                                              test::DataPath(std::string("../play/") + script)};
        if (!gameArguments.empty())
        {
            arguments.push_back("--");
            arguments.insert(arguments.end(), gameArguments.begin(), gameArguments.end());
        }
        return test::RunTool("GameRun", arguments, test::ToolErrors::Merge);
    }

    // The game's whole log (the console shows errors only once the settings are read).
    test::ToolRun GameLog() const { return ReadLines(mFolder.File("data/Orvane II/Orvane II.log")); }

    test::TempDir mFolder;
    const test::ScopedEnv mData{"XDG_DATA_HOME", mFolder.File("data").c_str()};
    const test::ScopedEnv mRuntime{"XDG_RUNTIME_DIR", mFolder.Path().c_str()};
    const test::ScopedEnv mDriver{"SDL_VIDEODRIVER", "offscreen"};
};

TEST_F(PlayTest, TheDemoPlaysFromTheBootThroughBothMapsToQuit)
{
    // A small window: every check below is of the design space or of a box's share of lit pixels,
    // and llvmpipe's cost follows the pixel count.
    const test::ToolRun run = Play("Main.txt", "320x180");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;

    // boot, menu, the profiles, the opening yard stepping, the crypt stepping, pause (a load screen that comes
    // and goes between two frames is not seen on the stack: the log below shows it)
    const std::vector<std::string> road = {
        "stack [0-9]+ LaunchScreen",
        "stack [0-9]+ MainMenuScreen InGameUI GameplayScreen",
        "text [0-9.]+ [0-9.]+ «Orvane II»",
        "stack [0-9]+ RemoteProfileScreen MainMenuScreen InGameUI GameplayScreen",
        "stack [0-9]+ InGameUI GameplayScreen",
        "world [0-9]+ frames [1-9][0-9]* running 1",
        "play hero -40 80",
        "text [-0-9.]+ [-0-9.]+ «-12»",
        "world [0-9]+ frames [1-9][0-9]* running 1",
        "stack [0-9]+ PauseScreen InGameUI GameplayScreen",
        "world [0-9]+ frames [0-9]+ running 0",
        "stack [0-9]+ ExitConfirmDialog PauseScreen InGameUI GameplayScreen",
        "stack [0-9]+ MainMenuScreen InGameUI GameplayScreen",
        "stack [0-9]+ RemoteProfileScreen MainMenuScreen InGameUI GameplayScreen",
        "stack [0-9]+ InGameUI GameplayScreen",
        "world [0-9]+ frames [1-9][0-9]* running 1",
    };
    size_t at = 0;
    for (const std::string& pattern : road)
    {
        at = Find(run, pattern, at);
        ASSERT_NE(at, std::string::npos) << "missing after the earlier steps: " << pattern << "\n" << run.mOutput;
        ++at;
    }

    // The two pictures beside what was drawn into them (the script names the boxes): the menu's title
    // text lies in a lit box and an empty stretch of the menu is dark; in the crypt the hero's and the
    // brute's places show their colours (the hero blue, the brute red, on the crypt's dark floor), and
    // the HUD's build text, drawn in the top right corner, lights that corner. The lit boxes are
    // counted as shares of their pixels, whatever the window's size: the title's letters light about
    // a sixth of its box and the build text about a tenth of the corner's.
    ASSERT_NE(Find(run, "shot main-menu.png 320 180"), std::string::npos) << run.mOutput;
    ASSERT_NE(Find(run, "shot second-map.png 320 180"), std::string::npos) << run.mOutput;
    size_t titleLit = 0, titleTotal = 0, emptyLit = 0, emptyTotal = 0, hudLit = 0, hudTotal = 0;
    ASSERT_EQ(sscanf(run.Line("lit ", 0).c_str(), "lit %zu of %zu", &titleLit, &titleTotal), 2) << run.mOutput;
    ASSERT_EQ(sscanf(run.Line("lit ", 1).c_str(), "lit %zu of %zu", &emptyLit, &emptyTotal), 2) << run.mOutput;
    ASSERT_EQ(sscanf(run.Line("lit ", 2).c_str(), "lit %zu of %zu", &hudLit, &hudTotal), 2) << run.mOutput;
    EXPECT_GT(titleTotal, 0u);
    EXPECT_GT(emptyTotal, 0u);
    EXPECT_GT(hudTotal, 0u);
    EXPECT_GE(titleLit * 20, titleTotal) << run.Line("lit ", 0);
    EXPECT_EQ(emptyLit, 0u) << run.Line("lit ", 1);
    EXPECT_GE(hudLit * 50, hudTotal) << run.Line("lit ", 2);
    float titleX = 0.0f, titleY = 0.0f, hudX = 0.0f, hudY = 0.0f;
    ASSERT_EQ(sscanf(run.Line("text ", 0).c_str(), "text %f %f", &titleX, &titleY), 2) << run.mOutput;
    EXPECT_TRUE(titleX >= 793.0f && titleX < 1133.0f && titleY >= 240.0f && titleY < 320.0f) << run.Line("text ");
    const size_t hudText = Find(run, "text [0-9.]+ [0-9.]+ «live .*", Find(run, "shot second-map.png.*"));
    ASSERT_NE(hudText, std::string::npos) << run.mOutput;
    ASSERT_EQ(sscanf(run.mLines[hudText].c_str(), "text %f %f", &hudX, &hudY), 2);
    EXPECT_TRUE(hudX >= 1500.0f && hudY < 50.0f) << run.mLines[hudText];
    int heroX = 0, heroY = 0, heroR = 0, heroG = 0, heroB = 0, bruteX = 0, bruteY = 0, bruteR = 0, bruteG = 0,
        bruteB = 0;
    ASSERT_EQ(sscanf(run.Line("pixel ", 0).c_str(), "pixel %d %d = %d %d %d", &heroX, &heroY, &heroR, &heroG, &heroB),
              5)
        << run.mOutput;
    ASSERT_EQ(
        sscanf(run.Line("pixel ", 1).c_str(), "pixel %d %d = %d %d %d", &bruteX, &bruteY, &bruteR, &bruteG, &bruteB), 5)
        << run.mOutput;
    EXPECT_TRUE(heroB >= 60 && heroB >= heroR + 40) << run.Line("pixel ", 0);
    EXPECT_TRUE(bruteR >= 40 && bruteR >= bruteG + 20 && bruteR > bruteB) << run.Line("pixel ", 1);

    // Health shows over things: the grunt's once a bolt has hit it (beside the hit's amount, on the
    // road above), the hero's whole in the yard before anything hit him, and in the crypt's picture
    // less by a number of the grunts' shots of 6.
    EXPECT_EQ(FindShownHealth(run, 30), 18) << run.mOutput;
    EXPECT_EQ(FindShownHealth(run, 100), 100) << run.mOutput;
    const int cryptHealth = FindShownHealth(run, 100, Find(run, "shot second-map.png.*"));
    EXPECT_TRUE(cryptHealth > 0 && cryptHealth < 100 && (100 - cryptHealth) % 6 == 0) << cryptHealth;

    const test::ToolRun log = GameLog();
    const std::vector<std::string> logRoad = {
        ".*Setting RandomSeed: 1234",
        ".*World::Begin\\(\\)  -> F_Opening01",
        ".*Finished loadScreen onExit.*",
        // The hero's bolts (12 each) take the grunt's 30 and the crate's 20, and the brute's slam
        // (20) hits the hero.
        ".*INFO\\| Hit Grunt 20 for 12: health 18",
        ".*INFO\\| OnKilled Grunt 20",
        ".*INFO\\| Hit Crate 13 for 12: health 8",
        ".*INFO\\| Hit Crate 13 for 12: health -4",
        ".*INFO\\| OnKilled Crate 13",
        ".*INFO\\| Hit Hero 1 for 20: health 80",
        ".*INFO\\| Door to Crypt01",
        ".*World::Begin\\(\\) F_Opening01 -> Crypt01",
        ".*SaveCheckpoint.*",
        // The crypt begins with his health whole; a grunt's shot takes its damage, 6.
        ".*INFO\\| Hit Hero 1 for 6: health 94",
        ".*Screen added: ExitConfirmDialog",
        ".*Screen added: MainMenuScreen",
        ".*World::Begin\\(\\) Crypt01 -> Crypt01",
    };
    at = 0;
    for (const std::string& pattern : logRoad)
    {
        at = Find(log, pattern, at);
        ASSERT_NE(at, std::string::npos) << "missing from the log after the earlier steps: " << pattern;
        ++at;
    }

    // The continued run is the crypt's checkpoint: its clock is the one the run had on entering the
    // crypt, behind the clock it showed when paused, and far from a new run's.
    double pausedClock = 0.0, continuedClock = 0.0;
    ASSERT_TRUE(ReadRunClock(run, 0, pausedClock)) << run.mOutput;
    ASSERT_TRUE(ReadRunClock(run, 1, continuedClock)) << run.mOutput;
    EXPECT_GE(continuedClock, 5.0);
    EXPECT_LT(continuedClock, pausedClock);

    // Both maps came through the load screen.
    EXPECT_NE(Find(log, ".*Finished loadScreen onExit.*", Find(log, ".*World::Begin\\(\\) F_Opening01 -> Crypt01")),
              std::string::npos);

    // The checkpoints are in the per-user folder.
    size_t saves = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.File("data/Orvane II")))
        saves += entry.path().extension() == ".sav" && entry.path().filename() != "Profile1.sav" ? 1 : 0;
    EXPECT_GE(saves, 1u) << run.mOutput;

    // No failed check, no error but those of a first start.
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
    ExpectNoErrors(log);

    // The figure: the wall-clock time from the game's start to the main menu. No frame rate is
    // printed: with fixed frames and a read-back every scripted shot, the frames this run counts are
    // not those the game shows in its own loop.
    long long menuUpdate = 0, menuMs = 0;
    ASSERT_EQ(sscanf(run.Line("clock ", 0).c_str(), "clock %lld %lld", &menuUpdate, &menuMs), 2) << run.mOutput;
    printf("main menu after %lld ms\n", menuMs);
}

// A game killed with SIGKILL right after the crypt's checkpoint continues from that save when it is
// started again: the profile's slot restores the crypt (no new game in the yard), and the run's
// clock, kept in the saved script state, goes on from where the checkpoint left it.
TEST_F(PlayTest, AGameKilledAfterItsCheckpointContinuesFromThatSave)
{
    // Nothing of the picture is checked: a small window, as llvmpipe's cost follows the pixel count.
    const test::ToolRun killed = Play("Checkpoint.txt", "160x90");
    ASSERT_NE(Find(killed, "killed"), std::string::npos) << killed.mOutput;
    EXPECT_NE(killed.mExitCode, 0) << killed.mOutput;
    EXPECT_EQ(Find(killed, "ASSERT .*"), std::string::npos) << killed.mOutput;
    double savedClock = 0.0;
    ASSERT_TRUE(ReadRunClock(killed, 0, savedClock)) << killed.mOutput;
    const test::ToolRun firstLog = GameLog();
    ASSERT_NE(Find(firstLog, ".*SaveCheckpoint.*", Find(firstLog, ".*World::Begin\\(\\) F_Opening01 -> Crypt01")),
              std::string::npos);

    const test::ToolRun continued = Play("Continue.txt", "160x90");
    ASSERT_EQ(continued.mExitCode, 0) << continued.mOutput;
    EXPECT_NE(Find(continued, "world [0-9]+ frames [1-9][0-9]* running 1"), std::string::npos) << continued.mOutput;
    double restoredClock = 0.0;
    ASSERT_TRUE(ReadRunClock(continued, 0, restoredClock)) << continued.mOutput;
    // Three seconds in the yard before the crypt; the clock may have ticked once more before the save.
    EXPECT_GE(savedClock, 2.5);
    EXPECT_GE(restoredClock, savedClock - 0.25);
    EXPECT_LE(restoredClock, savedClock + 0.25);

    const test::ToolRun log = GameLog();
    EXPECT_NE(Find(log, ".*World::Begin\\(\\)  -> Crypt01"), std::string::npos);
    EXPECT_EQ(Find(log, ".*World::Begin\\(\\) .*-> F_Opening01"), std::string::npos);
    EXPECT_EQ(Find(continued, "ASSERT .*"), std::string::npos) << continued.mOutput;
    ExpectNoErrors(log);
}

// A new game whose hero stands still in the crypt: the grunts' shots take his health, 6 at a time,
// and at none he dies; the run goes back to the crypt's checkpoint, with the run's clock as that
// checkpoint saved it, and plays on there.
TEST_F(PlayTest, AHeroKilledInTheCryptGoesBackToItsCheckpoint)
{
    // Nothing of the picture is checked: a small window, as llvmpipe's cost follows the pixel count.
    const test::ToolRun run = Play("Death.txt", "160x90");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;

    const test::ToolRun log = GameLog();
    size_t at = 0;
    for (const char* pattern :
         {".*World::Begin\\(\\) F_Opening01 -> Crypt01", ".*SaveCheckpoint.*", ".*INFO\\| Hit Hero 1 for 6: health 94",
          ".*INFO\\| Hit Hero 1 for [0-9]+: health (0|-[0-9]+)", ".*INFO\\| OnKilled Hero 1",
          ".*World::Begin\\(\\) Crypt01 -> Crypt01"})
    {
        at = Find(log, pattern, at);
        ASSERT_NE(at, std::string::npos) << "missing from the log after the earlier steps: " << pattern;
        ++at;
    }
    EXPECT_EQ(Find(log, ".*OnKilled Hero.*", Find(log, ".*World::Begin\\(\\) Crypt01 -> Crypt01")), std::string::npos);

    // The clock at the checkpoint, at his death, and some seconds after the checkpoint's map began
    // again: less the time since then (the world's frames, 1/60 s each), it is the checkpoint's.
    double savedClock = 0.0, killedClock = 0.0, laterClock = 0.0;
    ASSERT_TRUE(ReadRunClock(run, 0, savedClock)) << run.mOutput;
    ASSERT_EQ(sscanf(run.Line("hero killed ").c_str(), "hero killed %lf", &killedClock), 1) << run.mOutput;
    ASSERT_TRUE(ReadRunClock(run, 1, laterClock)) << run.mOutput;
    long long update = 0, frames = 0;
    ASSERT_EQ(sscanf(run.Line("world ").c_str(), "world %lld frames %lld", &update, &frames), 2) << run.mOutput;
    EXPECT_GE(savedClock, 2.5);
    EXPECT_GT(killedClock, savedClock + 5.0);
    const double restoredClock = laterClock - static_cast<double>(frames) / 60.0;
    EXPECT_NEAR(restoredClock, savedClock, 0.25) << laterClock << " after " << frames << " frames";
    // He stands whole again over the checkpoint's map.
    const int health = FindShownHealth(run, 100);
    EXPECT_TRUE(health > 0 && health <= 100) << run.mOutput;

    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
    ExpectNoErrors(log);
}

// A checkpoint saved and asked back in the same update (SaveCheckpoint, then LoadCheckpoint) begins
// the crypt again from that save, while its seal and writes were still queued, not from the save
// before it.
TEST_F(PlayTest, ACheckpointLoadedRightAfterItsSaveRestoresThatSave)
{
    const test::ToolRun run = Play("SaveThenLoad.txt", "160x90");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_NE(Find(run, "saved mark the save just made filler 50000"), std::string::npos) << run.mOutput;

    const test::ToolRun log = GameLog();
    const size_t saved = Find(log, ".*World::Begin\\(\\) F_Opening01 -> Crypt01");
    ASSERT_NE(saved, std::string::npos);
    EXPECT_NE(Find(log, ".*World::Begin\\(\\) Crypt01 -> Crypt01", saved), std::string::npos);
    ExpectNoErrors(log);
}

// A hero who falls while a click's walk and a held movement key drive him stays where he fell until
// the checkpoint's map begins again, clicks and keys notwithstanding; the restored map gives the
// same key back to him.
TEST_F(PlayTest, AFallenHeroTakesNoInputUntilTheCheckpointsMapBegins)
{
    const test::ToolRun run = Play("Fallen.txt", "160x90");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;

    std::map<std::string, double> at;
    for (const char* label : {"start", "walking", "killed", "fallen", "fallen later", "restored", "walking again"})
    {
        const std::string prefix = std::string("at ") + label + " ";
        const std::string line = run.Line(prefix);
        ASSERT_FALSE(line.empty()) << "no line " << prefix << "\n" << run.mOutput;
        at[label] = std::stod(line.substr(prefix.size()));
    }
    EXPECT_GT(std::abs(at["walking"] - at["start"]), 20.0) << run.mOutput;
    EXPECT_DOUBLE_EQ(at["fallen"], at["killed"]) << run.mOutput;
    EXPECT_DOUBLE_EQ(at["fallen later"], at["killed"]) << run.mOutput;
    EXPECT_DOUBLE_EQ(at["restored"], at["start"]) << run.mOutput;
    EXPECT_GT(std::abs(at["walking again"] - at["restored"]), 20.0) << run.mOutput;

    const test::ToolRun log = GameLog();
    const size_t killed = Find(log, ".*INFO\\| OnKilled Hero 1");
    ASSERT_NE(killed, std::string::npos);
    EXPECT_NE(Find(log, ".*World::Begin\\(\\) F_Opening01 -> F_Opening01", killed), std::string::npos);
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
    ExpectNoErrors(log);
}

// The autoplay bot, left alone with a new game at FastForward under a fixed seed, plays three minutes
// of the run: it kills the yard's grunt, goes through the archway into the crypt (its checkpoint
// saved) and is still playing there at the end, with no script error on the way. The crypt's enemies
// kill it more than once on the way: each time the run goes back to the crypt's checkpoint, so the
// run's clock never falls below the one it entered the crypt with, and the bot fights on in the
// lives after those returns.
TEST_F(PlayTest, TheAutoplayBotPlaysANewGameIntoTheCryptForThreeMinutes)
{
    const test::ToolRun run = Play("AutoPlay.txt", "160x90", {"-FastForward=true", "-UseMouse=false"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    double cryptClock = 0.0;
    ASSERT_EQ(sscanf(run.Line("crypt after ").c_str(), "crypt after %lf", &cryptClock), 1) << run.mOutput;
    EXPECT_NE(Find(run, "world [0-9]+ frames [1-9][0-9]* running 1"), std::string::npos) << run.mOutput;
    double clock = 0.0;
    ASSERT_TRUE(ReadRunClock(run, 0, clock)) << run.mOutput;
    EXPECT_GE(clock, cryptClock - 0.25);

    // Three minutes of updates (1/60 s each on fixed frames) from the first one in the yard, once
    // the new game's load screen went, to the last one. The run's clock cannot show them: each
    // return to the checkpoint sets it back.
    const test::Pattern inPlay("stack ([0-9]+) InGameUI GameplayScreen");
    long long begun = -1;
    for (const std::string& line : run.mLines)
    {
        const std::vector<std::string> match = inPlay.Match(line);
        if (!match.empty())
        {
            begun = std::stoll(match[1]);
            break;
        }
    }
    ASSERT_GE(begun, 0) << run.mOutput;
    long long ended = 0, frames = 0;
    ASSERT_EQ(sscanf(run.Line("world ").c_str(), "world %lld frames %lld", &ended, &frames), 2) << run.mOutput;
    EXPECT_GE(ended - begun, 3 * 60 * 60) << "updates " << begun << " to " << ended;

    // The developer prints (a line per script call, per choice of the bot) stay out of the log: a
    // minute of play writes well under 200 KB of it, start-up included.
    const std::string logPath = mFolder.File("data/Orvane II/Orvane II.log");
    const double logBytes = static_cast<double>(std::filesystem::file_size(logPath));
    const double minutes = static_cast<double>(ended - begun) / (60.0 * 60.0);
    EXPECT_LT(logBytes / minutes, 200.0 * 1024.0) << logBytes << " bytes of log in " << minutes << " minutes of play";

    const test::ToolRun log = GameLog();
    size_t at = 0;
    for (const char* pattern :
         {".*Setting RandomSeed: 1234", ".*World::Begin\\(\\)  -> F_Opening01", ".*INFO\\| OnKilled Grunt [0-9]+",
          ".*World::Begin\\(\\) F_Opening01 -> Crypt01", ".*SaveCheckpoint.*"})
    {
        at = Find(log, pattern, at);
        ASSERT_NE(at, std::string::npos) << "missing from the log after the earlier steps: " << pattern;
        ++at;
    }
    // Each return to the checkpoint follows the hero's death there; the bot still hits the crypt's
    // enemies in the last whole life, the one between the last two returns, not only on its way in.
    std::vector<size_t> returns;
    for (size_t from = at; (from = Find(log, ".*World::Begin\\(\\) Crypt01 -> Crypt01", from)) != std::string::npos;
         ++from)
    {
        const size_t life = returns.empty() ? at : returns.back() + 1;
        EXPECT_LT(Find(log, ".*INFO\\| OnKilled Hero 1", life), from) << "a return without a death, log line " << from;
        returns.push_back(from);
    }
    ASSERT_GE(returns.size(), 2u) << "returns to the checkpoint";
    const size_t lastLife = returns[returns.size() - 2];
    EXPECT_LT(Find(log, ".*INFO\\| Hit (Grunt|Brute) [0-9]+ for [0-9]+: health -?[0-9]+", lastLife), returns.back())
        << "no hit on an enemy between the last two of " << returns.size() << " returns";
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
    ExpectNoErrors(log);
}

// The texts a "texts" command printed after the line `from` (a script's "profiles ..." line), up to
// the script's next step that prints: each with its y in the design space. Log lines the game
// writes meanwhile are passed over.
std::vector<std::pair<double, std::string>> ScreenTexts(const test::ToolRun& run, size_t from)
{
    std::vector<std::pair<double, std::string>> texts;
    const test::Pattern expression("text [-0-9.]+ ([-0-9.]+) «(.*)»");
    const test::Pattern nextStep("(profiles|stack|shot|world) .*");
    for (size_t i = from + 1; i < run.mLines.size() && !nextStep.Matches(run.mLines[i]); ++i)
    {
        const std::vector<std::string> match = expression.Match(run.mLines[i]);
        if (!match.empty())
            texts.emplace_back(std::stod(match[1]), match[2]);
    }
    return texts;
}

// How many of the texts begin with `start`.
size_t CountStarting(const std::vector<std::pair<double, std::string>>& texts, const std::string& start)
{
    return static_cast<size_t>(std::count_if(texts.begin(), texts.end(),
                                             [&start](const auto& text) { return text.second.rfind(start, 0) == 0; }));
}

// The main menu's keys and pad leave its column for the side buttons (Right the links, Left "What
// comes next") and walk both; then, with the pointer resting over the profile screen's last slot,
// Enter acts on the slot the cursor starts on, the active first one, and starts a new game there.
TEST_F(PlayTest, TheMenusKeysReachTheSideButtonsAndEnterActsOnTheFocusedSlot)
{
    const test::ToolRun run = Play("Menus.txt", "160x90");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    std::vector<std::string> focus;
    const test::Pattern cursor("cursor [0-9]+ kind [0-9]+ focus (.*)");
    for (const std::string& line : run.LinesStartingWith("cursor "))
        focus.push_back(cursor.Match(line).empty() ? line : cursor.Match(line)[1]);
    EXPECT_EQ(focus, (std::vector<std::string>{"WebsiteButton", "FeedbackButton", "ExitButton", "NextUpdateButton",
                                               "ExitButton", "WebsiteButton", "AnnouncementButton"}))
        << run.mOutput;

    const test::ToolRun log = GameLog();
    EXPECT_NE(Find(log, ".*World::Begin\\(\\)  -> F_Opening01"), std::string::npos);
    EXPECT_EQ(Find(log, ".*Activating Profile4.*"), std::string::npos) << "the slot under the pointer";
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
    ExpectNoErrors(log);
}

// A run given up in the crypt is not continued after a restart: its slot shows empty, Enter on it
// starts a new game in the yard (Down and Up walk the slots on the way), and that run's pause screen
// lets the player leave for the main menu. That new run's slot, cleared, still shows empty when the
// profile screen is opened again.
TEST_F(PlayTest, ARunGivenUpStaysGivenUpAfterARestartAndAClearedSlotStaysEmpty)
{
    const test::ToolRun givenUp = Play("GiveUp.txt", "160x90");
    ASSERT_EQ(givenUp.mExitCode, 0) << givenUp.mOutput;
    ASSERT_NE(Find(GameLog(), ".*World::Begin\\(\\) F_Opening01 -> Crypt01"), std::string::npos);
    EXPECT_NE(Find(givenUp, "stack [0-9]+ MainMenuScreen InGameUI GameplayScreen", Find(givenUp, "stack [0-9]+ PauseScreen .*")),
              std::string::npos)
        << givenUp.mOutput;

    const test::ToolRun run = Play("GivenUp.txt", "160x90");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t restarted = Find(run, "profiles after the restart");
    const size_t newRun = Find(run, "profiles after the new run");
    const size_t reopened = Find(run, "profiles reopened");
    ASSERT_NE(restarted, std::string::npos) << run.mOutput;
    ASSERT_NE(newRun, std::string::npos) << run.mOutput;
    ASSERT_NE(reopened, std::string::npos) << run.mOutput;
    const auto slots = [&run](size_t at) { return ScreenTexts(run, at); };
    EXPECT_EQ(CountStarting(slots(restarted), "Empty Slot"), 4u) << run.mOutput;
    EXPECT_EQ(CountStarting(slots(newRun), "Location: Opening yard"), 1u) << run.mOutput;
    EXPECT_EQ(CountStarting(slots(reopened), "Empty Slot"), 4u) << run.mOutput;
    EXPECT_EQ(CountStarting(slots(reopened), "Location:"), 0u) << run.mOutput;
    // The new run's exit was not refused: its question came.
    const size_t paused = Find(run, "stack [0-9]+ PauseScreen .*");
    EXPECT_NE(Find(run, "stack [0-9]+ ExitConfirmDialog PauseScreen .*", paused), std::string::npos) << run.mOutput;

    const test::ToolRun log = GameLog();
    size_t at = 0;
    for (const char* pattern : {".*Activating Profile2", ".*Activating Profile1", ".*World::Begin\\(\\)  -> F_Opening01"})
    {
        at = Find(log, pattern, at);
        ASSERT_NE(at, std::string::npos) << "missing from the log after the earlier steps: " << pattern;
        ++at;
    }
    EXPECT_EQ(Find(log, ".*-> Crypt01"), std::string::npos) << "the given-up crypt was continued";
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
    ExpectNoErrors(log);
}

// The saves of the first slot in the per-user folder, by name: the run, its backups, its marker and
// its temporary save, with their bytes.
std::map<std::string, std::string> SlotFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Profile1.", 0) != 0 && name.rfind("Profile1_Temp.", 0) != 0)
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        files[name] = std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return files;
}

// A start with the README's switches straight on the courtyard, after a run saved in the crypt,
// plays a run of its own: the slot's saves, backups and marker are left byte for byte, the
// courtyard's checkpoint goes beside them, and the next plain start's slot still names the crypt
// and continues it there.
TEST_F(PlayTest, ADirectStartLeavesTheSavedRunAndContinueStillPlaysIt)
{
    const test::ToolRun saved = Play("Checkpoint.txt", "160x90");
    ASSERT_NE(Find(saved, "killed"), std::string::npos) << saved.mOutput;
    const std::string folder = mFolder.File("data/Orvane II");
    const std::map<std::string, std::string> before = SlotFiles(folder);
    ASSERT_EQ(before.count("Profile1.sav"), 1u);

    const test::ToolRun direct =
        Play("DirectStart.txt", "160x90", {"-DirectLoadShell=false", "-DirectLoad=Courtyard01"});
    ASSERT_EQ(direct.mExitCode, 0) << direct.mOutput;
    const test::ToolRun directLog = GameLog();
    EXPECT_NE(Find(directLog, ".*A direct start plays a run of its own.*"), std::string::npos);
    ExpectNoErrors(directLog);
    EXPECT_EQ(SlotFiles(folder), before) << "the slot's files are as the crypt's checkpoint left them";
    EXPECT_TRUE(std::filesystem::exists(folder + "/Profile1_DirectLoad.sav"));

    const test::ToolRun continued = Play("Continue.txt", "160x90");
    ASSERT_EQ(continued.mExitCode, 0) << continued.mOutput;
    const size_t profiles = Find(continued, "profiles before the continue");
    ASSERT_NE(profiles, std::string::npos) << continued.mOutput;
    EXPECT_EQ(CountStarting(ScreenTexts(continued, profiles), "Location: Crypt"), 1u) << continued.mOutput;
    EXPECT_EQ(CountStarting(ScreenTexts(continued, profiles), "Location: Courtyard"), 0u) << continued.mOutput;
    const test::ToolRun log = GameLog();
    EXPECT_NE(Find(log, ".*World::Begin\\(\\)  -> Crypt01"), std::string::npos);
    EXPECT_EQ(Find(log, ".*-> Courtyard01"), std::string::npos);
    EXPECT_EQ(Find(continued, "ASSERT .*"), std::string::npos) << continued.mOutput;
    ExpectNoErrors(log);
}

// The hero's health text over him stays over the crypt's north wall when he stands by it: the
// wall's group draws after his, and the texts over things draw after every group.
TEST_F(PlayTest, TheTextsOverThingsDrawOverTheWalls)
{
    const test::ToolRun run =
        Play("WallText.txt", "640x360", {"-DirectLoadShell=false", "-DirectLoad=Crypt01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    ASSERT_EQ(FindShownHealth(run, 100), 100) << run.mOutput;
    int text = -1;
    int wall = -1;
    ASSERT_EQ(sscanf(run.Line("lit ", 0).c_str(), "lit %d of", &text), 1) << run.mOutput;
    ASSERT_EQ(sscanf(run.Line("lit ", 1).c_str(), "lit %d of", &wall), 1) << run.mOutput;
    EXPECT_EQ(wall, 0) << "the wall's face is dark";
    EXPECT_GT(text, 20) << "the health text is hidden by the wall";
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
}

// The crypt's last enemy killed ends the demo: the announcement says so, its close leads to the main
// menu, the run counts as finished (the slot is empty) and the slot's press starts a new game in
// the opening yard rather than continue into the emptied crypt.
TEST_F(PlayTest, KillingTheCryptsLastEnemyEndsTheDemoAndItsRun)
{
    const test::ToolRun run = Play("EndOfDemo.txt", "160x90");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;

    const test::ToolRun log = GameLog();
    const size_t crypt = Find(log, ".*World::Begin\\(\\) F_Opening01 -> Crypt01");
    ASSERT_NE(crypt, std::string::npos);
    const size_t complete = Find(log, ".*INFO\\| Demo complete", crypt);
    ASSERT_NE(complete, std::string::npos);
    for (const char* enemy : {"Grunt 2", "Grunt 3", "Brute 4"})
    {
        const size_t killed = Find(log, std::string(".*INFO\\| OnKilled ") + enemy, crypt);
        EXPECT_LT(killed, complete) << enemy;
    }
    EXPECT_EQ(Find(log, ".*OnKilled Hero.*"), std::string::npos);
    const size_t newGame = Find(log, ".*World::Begin\\(\\) [A-Za-z0-9_]* -> F_Opening01", complete);
    EXPECT_NE(newGame, std::string::npos) << "no new game after the end";
    EXPECT_EQ(Find(log, ".*-> Crypt01", complete), std::string::npos) << "the finished crypt was continued";

    const size_t told = Find(run, "stack [0-9]+ AnnouncementScreen InGameUI GameplayScreen");
    ASSERT_NE(told, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "text [-0-9.]+ [-0-9.]+ «The demo is complete»", told), std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "stack [0-9]+ MainMenuScreen( AnnouncementScreen)? InGameUI GameplayScreen", told),
              std::string::npos)
        << run.mOutput;
    const size_t profiles = Find(run, "profiles after the end");
    ASSERT_NE(profiles, std::string::npos) << run.mOutput;
    EXPECT_EQ(CountStarting(ScreenTexts(run, profiles), "Empty Slot"), 4u) << run.mOutput;
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
    ExpectNoErrors(log);
}

// The lines of a run that begin with `prefix`, each with the two numbers after it.
std::vector<std::pair<double, double>> ReadPoints(const test::ToolRun& run, const std::string& prefix)
{
    std::vector<std::pair<double, double>> points;
    for (const std::string& line : run.LinesStartingWith(prefix))
    {
        double x = 0.0;
        double y = 0.0;
        if (sscanf(line.c_str() + prefix.size(), "%lf %lf", &x, &y) == 2)
            points.emplace_back(x, y);
    }
    return points;
}

// The hero dashes his range (the dash's 360) the way he faces, with the keyboard's Space and with
// the pad's A; he is invulnerable for the dash's first moments only.
TEST_F(PlayTest, TheHeroDashesHisRangeWithSpaceAndWithThePadsA)
{
    const test::ToolRun run = Play("Dash.txt", "160x90", {"-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::pair<double, double>> start = ReadPoints(run, "at start ");
    const std::vector<std::pair<double, double>> keys = ReadPoints(run, "at keys ");
    const std::vector<std::pair<double, double>> pad = ReadPoints(run, "at pad ");
    ASSERT_EQ(start.size(), 1u) << run.mOutput;
    ASSERT_EQ(keys.size(), 1u) << run.mOutput;
    ASSERT_EQ(pad.size(), 1u) << run.mOutput;
    // East is +x: he stood facing it.
    EXPECT_NEAR(keys[0].first - start[0].first, 360.0, 1.0) << run.mOutput;
    EXPECT_NEAR(keys[0].second, start[0].second, 1.0) << run.mOutput;
    EXPECT_NEAR(pad[0].first - keys[0].first, 360.0, 1.0) << run.mOutput;
    EXPECT_NEAR(pad[0].second, keys[0].second, 1.0) << run.mOutput;
    EXPECT_NE(Find(run, "dashing guarded true"), std::string::npos) << run.mOutput;
    for (const char* place : {"at start ", "at keys ", "at pad "})
        EXPECT_NE(run.Line(place).find(" guarded false"), std::string::npos) << run.Line(place);
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
    ExpectNoErrors(GameLog());
}

// The bolt of the bow's shot flew the way the hero faced before it ("hero faces <degrees>", then a
// "fired <weapon>" line and "bolt fell flying <degrees>"), give or take the bow's spread and scatter.
void ExpectTheBoltFliesTheWayHeFaces(const test::ToolRun& run, const std::string& weapon)
{
    double facing = -1.0;
    double flying = -1.0;
    ASSERT_EQ(sscanf(run.Line("hero faces ").c_str(), "hero faces %lf", &facing), 1) << run.mOutput;
    const size_t faced = Find(run, "hero faces .*");
    EXPECT_EQ(Find(run, "fired HeroBow.*"), Find(run, "fired HeroBow.*", faced)) << "nothing of his before";
    const size_t fired = Find(run, "fired " + weapon, faced);
    ASSERT_NE(fired, std::string::npos) << run.mOutput;
    const size_t fell = Find(run, "bolt fell flying .*", fired);
    ASSERT_NE(fell, std::string::npos) << run.mOutput;
    ASSERT_EQ(sscanf(run.mLines[fell].c_str(), "bolt fell flying %lf", &flying), 1) << run.mLines[fell];
    const double apart = std::fabs(std::remainder(flying - facing, 360.0));
    EXPECT_LT(apart, 10.0) << "facing " << facing << ", the bolt flew at " << flying;
}

// A player with the keyboard alone shoots: after a walk north with W, Q fires the bow (its second
// trigger) the way he faces, wherever the pointer he never moved rests.
TEST_F(PlayTest, TheKeyboardAloneFiresTheBowTheWayTheHeroFaces)
{
    const test::ToolRun run = Play("KeyShot.txt", "160x90", {"-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_NE(Find(run, "hero faces 90.0"), std::string::npos) << "he walked north\n" << run.mOutput;
    ExpectTheBoltFliesTheWayHeFaces(run, "HeroBowKey");
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
    ExpectNoErrors(GameLog());
}

// The pad's X fires the bolt where the hero aims, his facing east, while the pointer rests up-left
// of him: the pad's first press in play takes the aim from the pointer.
TEST_F(PlayTest, ThePadsFirstShotFliesWhereTheHeroAimsNotAtThePointer)
{
    const test::ToolRun run = Play("PadShot.txt", "160x90", {"-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    ExpectTheBoltFliesTheWayHeFaces(run, "HeroBow");
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
    ExpectNoErrors(GameLog());
}

// The bolts of one volley of the hero's special attack, as tests/play/Volley.txt prints them: the
// line where the first left, each one's distance from the hero as it left, and the way each flew
// and how far once it fell.
struct VolleyBolts
{
    size_t mFirstLine = std::string::npos;
    std::vector<double> mLeft;
    std::vector<double> mAngles;
    std::vector<double> mFlown;
};

std::map<int, VolleyBolts> ReadVolleys(const test::ToolRun& run)
{
    std::map<int, VolleyBolts> volleys;
    for (size_t i = 0; i < run.mLines.size(); ++i)
    {
        int volley = 0;
        double first = 0.0;
        double second = 0.0;
        if (sscanf(run.mLines[i].c_str(), "volley bolt %d left %lf", &volley, &first) == 2)
        {
            VolleyBolts& bolts = volleys[volley];
            bolts.mFirstLine = std::min(bolts.mFirstLine, i);
            bolts.mLeft.push_back(first);
        }
        else if (sscanf(run.mLines[i].c_str(), "volley bolt %d fell flying %lf after %lf", &volley, &first, &second) ==
                 3)
        {
            volleys[volley].mAngles.push_back(first);
            volleys[volley].mFlown.push_back(second);
        }
    }
    return volleys;
}

// A volley is a fan of five bolts around `aim` (degrees), 12 degrees apart: each left from the
// hero and flew well away from him before it fell.
void ExpectAFanAround(const VolleyBolts& bolts, double aim)
{
    ASSERT_EQ(bolts.mLeft.size(), 5u);
    ASSERT_EQ(bolts.mAngles.size(), 5u) << "every bolt fell";
    for (size_t i = 0; i < bolts.mLeft.size(); ++i)
    {
        EXPECT_LT(bolts.mLeft[i], 5.0) << "bolt " << i << " left from the hero";
        EXPECT_GT(bolts.mFlown[i], 100.0) << "bolt " << i << " flew away from him";
    }
    std::vector<double> offsets;
    for (const double angle : bolts.mAngles)
        offsets.push_back(std::remainder(angle - aim, 360.0));
    std::sort(offsets.begin(), offsets.end());
    const double fan[] = {-24.0, -12.0, 0.0, 12.0, 24.0};
    for (size_t i = 0; i < offsets.size(); ++i)
        EXPECT_NEAR(offsets[i], fan[i], 2.0) << "aimed at " << aim;
}

// The special attack (the right mouse button, the pad's Y) fires the bow's volley, a fan of five
// bolts: with the pad the way the hero faces, with the mouse toward the pointer up-left of him. A
// press of either while it cools down fires nothing, then or later; it fires again once it is over.
// The fan's picture in the air shows its bolts where they fly, none left behind at his bow.
TEST_F(PlayTest, ThePadsYAndTheRightMouseButtonFireTheVolleyOncePerCooldown)
{
    // Big enough a window for a bolt to light a dozen pixels.
    const test::ToolRun run = Play("Volley.txt", "640x360", {"-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    ASSERT_NE(Find(run, "shot volley-fan.png 640 360"), std::string::npos) << run.mOutput;
    size_t atTheBow = 0, ahead = 0, total = 0;
    ASSERT_EQ(sscanf(run.Line("lit ", 0).c_str(), "lit %zu of %zu", &atTheBow, &total), 2) << run.mOutput;
    ASSERT_EQ(sscanf(run.Line("lit ", 1).c_str(), "lit %zu of %zu", &ahead, &total), 2) << run.mOutput;
    EXPECT_EQ(atTheBow, 0u) << "a bolt is drawn where it left";
    EXPECT_GE(ahead, 30u) << "the fan is not drawn where it flies";
    double facing = 0.0;
    double pointer = 0.0;
    ASSERT_EQ(sscanf(run.Line("hero faces ").c_str(), "hero faces %lf", &facing), 1) << run.mOutput;
    ASSERT_EQ(sscanf(run.Line("pointer lies at ").c_str(), "pointer lies at %lf", &pointer), 1) << run.mOutput;
    ASSERT_GT(std::fabs(std::remainder(pointer - facing, 360.0)), 90.0) << "the pointer lies away from his facing";

    // Each press in the script, in order, and what fired after it: the volley on the first press of
    // each device and never on a press within its cooldown.
    const std::vector<std::string> presses = {"pad", "pad again", "click cooling", "click", "click again"};
    std::vector<size_t> at;
    for (const std::string& press : presses)
    {
        at.push_back(Find(run, press, at.empty() ? 0 : at.back()));
        ASSERT_NE(at.back(), std::string::npos) << press << "\n" << run.mOutput;
    }
    const size_t padShot = Find(run, "fired HeroVolley", at[0]);
    const size_t clickShot = Find(run, "fired HeroVolley", at[3]);
    ASSERT_LT(padShot, at[1]) << "the pad's Y fired it\n" << run.mOutput;
    EXPECT_EQ(Find(run, "fired HeroVolley", padShot + 1), clickShot) << "nothing while it cooled down\n" << run.mOutput;
    ASSERT_LT(clickShot, at[4]) << "the right mouse button fired it once it had cooled down\n" << run.mOutput;
    EXPECT_EQ(Find(run, "fired HeroVolley", clickShot + 1), std::string::npos) << "nothing while it cooled down";

    const std::map<int, VolleyBolts> volleys = ReadVolleys(run);
    ASSERT_EQ(volleys.size(), 2u) << run.mOutput;
    const VolleyBolts& padVolley = volleys.begin()->second;
    const VolleyBolts& clickVolley = std::next(volleys.begin())->second;
    EXPECT_TRUE(padVolley.mFirstLine > at[0] && padVolley.mFirstLine < at[1]) << run.mOutput;
    EXPECT_TRUE(clickVolley.mFirstLine > at[3] && clickVolley.mFirstLine < at[4]) << run.mOutput;
    {
        SCOPED_TRACE("the pad's Y");
        ExpectAFanAround(padVolley, facing);
    }
    {
        SCOPED_TRACE("the right mouse button");
        ExpectAFanAround(clickVolley, pointer);
    }
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
    ExpectNoErrors(GameLog());
}

// With a save in each of the four slots, the profile screen's descriptions (four lines each) keep
// apart: every line of a slot lies above every line of the next, a line's height or more away, and
// all of them between the title and the hint.
TEST_F(PlayTest, FourFilledProfileSlotsKeepTheirDescriptionsApart)
{
    const std::string saves = mFolder.File("data/Orvane II");
    std::filesystem::create_directories(saves);
    const test::ToolRun written = test::RunTool(
        "ProgressRun",
        {saves, "--content", test::DataPath("../../Content"), "--script", test::DataPath("Progress/Game.lua"), "--save",
         "Profile1", "--wait", "--sleep", "400", "--save", "Profile2", "--wait", "--sleep", "400", "--save", "Profile3",
         "--wait", "--sleep", "400", "--save", "Profile4", "--wait"},
        test::ToolErrors::Discard);
    ASSERT_EQ(written.mExitCode, 0) << written.mOutput;

    const test::ToolRun run = Play("FourSlots.txt", "640x360");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t shown = Find(run, "profiles shown");
    ASSERT_NE(shown, std::string::npos) << run.mOutput;
    const std::vector<std::pair<double, std::string>> texts = ScreenTexts(run, shown);
    double title = 0.0;
    double hint = 0.0;
    std::vector<std::vector<double>> slots;
    for (const auto& [y, text] : texts)
    {
        if (text == "Choose a profile")
            title = y;
        else if (text.rfind("Choose a slot", 0) == 0)
            hint = y;
        else if (text.rfind("Location:", 0) == 0)
            slots.push_back({y});
        else if (!slots.empty() && (text.rfind("Run:", 0) == 0 || text.rfind("Memory points:", 0) == 0 ||
                                    text.rfind("Last played:", 0) == 0))
            slots.back().push_back(y);
    }
    ASSERT_EQ(slots.size(), 4u) << run.mOutput;
    // A line of the slots' 22-point text is 30 high, as tall as a break.
    const double line = 30.0;
    for (size_t slot = 0; slot < slots.size(); ++slot)
    {
        ASSERT_EQ(slots[slot].size(), 4u) << run.mOutput;
        const auto [top, bottom] = std::minmax_element(slots[slot].begin(), slots[slot].end());
        EXPECT_GE(*top - title, line) << "slot " << slot + 1 << " under the title";
        EXPECT_GE(hint - *bottom, line) << "slot " << slot + 1 << " above the hint";
        if (slot + 1 < slots.size())
        {
            const double next = *std::min_element(slots[slot + 1].begin(), slots[slot + 1].end());
            EXPECT_GE(next - *bottom, line) << "slots " << slot + 1 << " and " << slot + 2;
        }
    }
    EXPECT_EQ(Find(run, "ASSERT .*"), std::string::npos) << run.mOutput;
}

}  // namespace
}  // namespace vel
