// The GameRun tool, started as a program: the game itself runs on the demo content headless while
// a script drives it between frames through its own input road, and the tool reports the screen
// stack, the world, drawn texts, shots and their pixels, and the debug GUI's windows.
#include "Support/Pattern.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"
#include "tools/GameRun/GameRunTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class GameRunTest : public testing::Test
{
protected:
    // Every run steps on fixed frames: the scripts count updates, and on wall-clock frames a slow
    // frame runs several updates while the script moves on once, so the counts would follow the
    // machine's load.
    test::ToolRun Run(const std::string& script, const std::vector<std::string>& arguments = {}) const
    {
        mFolder.Write("script.txt", script);
        std::vector<std::string> all = {"--script", mFolder.File("script.txt")};
        if (std::find(arguments.begin(), arguments.end(), "--fixed-frames") == arguments.end())
            all.push_back("--fixed-frames");
        all.insert(all.end(), arguments.begin(), arguments.end());
        return test::RunTool("GameRun", all, test::ToolErrors::Discard);
    }

    // A run whose checks read no picture (the stack, the world, the scripts' prints, texts and ImGui
    // windows, all of the design space or the window's list): a small window, as llvmpipe's cost
    // follows the pixel count.
    test::ToolRun RunSmall(const std::string& script, std::vector<std::string> arguments = {}) const
    {
        arguments.insert(arguments.begin(), {"--size", "320x180"});
        return Run(script, arguments);
    }

    // RunSmall of `script` once the boot announcement has closed (after its close delay) and the
    // main menu is up.
    test::ToolRun RunSmallFromTheMainMenu(const std::string& script, std::vector<std::string> arguments = {}) const
    {
        return RunSmall("wait AnnouncementScreen\n"
                        "step 60\n"
                        "key Space\n"
                        "wait MainMenuScreen\n"
                        "step 30\n" +
                            script,
                        std::move(arguments));
    }

    // The index of the first line at or after `from` that matches `pattern` whole; npos without one.
    static size_t Find(const test::ToolRun& run, const std::string& pattern, size_t from = 0)
    {
        const test::Pattern expression(pattern);
        for (size_t i = from; i < run.mLines.size(); ++i)
        {
            if (expression.Matches(run.mLines[i]))
                return i;
        }
        return std::string::npos;
    }

    test::TempDir mFolder;
    test::ScopedEnv mData{"XDG_DATA_HOME", mFolder.File("data").c_str()};
    test::ScopedEnv mRuntime{"XDG_RUNTIME_DIR", mFolder.Path().c_str()};
    // The same run whether or not the test has a display.
    test::ScopedEnv mDriver{"SDL_VIDEODRIVER", "offscreen"};
};

TEST_F(GameRunTest, TheMainMenuShowsItsTextsAndEnterPlaysTheMap)
{
    const test::ToolRun run = RunSmallFromTheMainMenu("texts\n"
                                                      "world\n"
                                                      "key Enter\n"
                                                      "wait RemoteProfileScreen 600\n"
                                                      "step 30\n"
                                                      "key Enter\n"
                                                      "wait world 2000\n"
                                                      "world\n"
                                                      "lua print('lua ' .. 6 * 7)\n"
                                                      "quit\n"
                                                      "world\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t menu = Find(run, "stack [0-9]+ MainMenuScreen InGameUI GameplayScreen");
    ASSERT_NE(menu, std::string::npos) << run.mOutput;
    const size_t title = Find(run, "text [0-9.]+ [0-9.]+ «Orvane II»", menu);
    const size_t prompt = Find(run, "text [0-9.]+ [0-9.]+ «Play»", menu);
    EXPECT_NE(title, std::string::npos) << run.mOutput;
    EXPECT_NE(prompt, std::string::npos) << run.mOutput;
    // The map starts only once the menu's Enter has pressed Play and Enter on the profiles has
    // chosen the active slot.
    const size_t idle = Find(run, "world [0-9]+ frames 0 running 0", menu);
    const size_t running = Find(run, "world [0-9]+ frames [1-9][0-9]* running 1", menu);
    ASSERT_NE(idle, std::string::npos) << run.mOutput;
    ASSERT_NE(running, std::string::npos) << run.mOutput;
    EXPECT_LT(idle, running);
    EXPECT_TRUE(run.Has("lua 42")) << run.mOutput;
    // Nothing after "quit" runs.
    EXPECT_EQ(Find(run, "world .*", running + 1), std::string::npos) << run.mOutput;
}

// The mouse over a menu button gives its top menu a focus, and the cursor shows the interact kind
// there; off the buttons it is the default one again. (Settings, not Play: the focus the menu
// opens on stays while the pointer moves over nothing.)
TEST_F(GameRunTest, TheCursorOverAMenuButtonTakesTheInteractKindFromTheTopMenusFocus)
{
    const test::ToolRun run = RunSmallFromTheMainMenu("mouse 960 610\n"
                                                      "step 5\n"
                                                      "cursor\n"
                                                      "mouse 300 300\n"
                                                      "step 5\n"
                                                      "cursor\n"
                                                      "quit\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> cursors = run.LinesStartingWith("cursor ");
    ASSERT_EQ(cursors.size(), 2u) << run.mOutput;
    EXPECT_TRUE(test::Pattern("cursor [0-9]+ kind 4 focus SettingsButton").Matches(cursors[0])) << cursors[0];
    EXPECT_TRUE(test::Pattern("cursor [0-9]+ kind 0 focus -").Matches(cursors[1])) << cursors[1];
}

// A click that closes a screen leaves the resting mouse over another button of the main menu (the
// settings' Back lies over the Store link, the patch notes' Back over nothing): until the mouse
// moves the focus is the button that opened the closed screen, and Enter opens that screen again;
// the mouse moved onto a button takes the focus back.
TEST_F(GameRunTest, AfterAClickClosesAScreenEnterActsOnTheMainMenusFocusUntilTheMouseMoves)
{
    const test::ToolRun run = RunSmallFromTheMainMenu("click 960 610\n"
                                                      "wait MiscSettingsScreen\n"
                                                      "step 30\n"
                                                      "click 1760 1000\n"
                                                      "step 30\n"
                                                      "cursor\n"
                                                      "key Enter\n"
                                                      "wait MiscSettingsScreen\n"
                                                      "step 30\n"
                                                      "cursor\n"
                                                      "key Escape\n"
                                                      "step 30\n"
                                                      "click 960 680\n"
                                                      "wait PatchNotesScreen\n"
                                                      "step 30\n"
                                                      "click 1160 960\n"
                                                      "step 30\n"
                                                      "cursor\n"
                                                      "mouse 960 750\n"
                                                      "step 5\n"
                                                      "cursor\n"
                                                      "quit\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> cursors = run.LinesStartingWith("cursor ");
    ASSERT_EQ(cursors.size(), 4u) << run.mOutput;
    EXPECT_TRUE(test::Pattern("cursor [0-9]+ kind 4 focus SettingsButton").Matches(cursors[0])) << cursors[0];
    // The settings opened again take their focus from the resting mouse (their Back) once more.
    EXPECT_TRUE(test::Pattern("cursor [0-9]+ kind 4 focus CancelButton").Matches(cursors[1])) << cursors[1];
    EXPECT_TRUE(test::Pattern("cursor [0-9]+ kind 4 focus AnnouncementButton").Matches(cursors[2])) << cursors[2];
    EXPECT_TRUE(test::Pattern("cursor [0-9]+ kind 4 focus ExitButton").Matches(cursors[3])) << cursors[3];
    // The settings opened twice, the second time by Enter.
    const std::vector<std::string> stacks = run.LinesStartingWith("stack ");
    EXPECT_EQ(std::count_if(stacks.begin(), stacks.end(),
                            [](const std::string& line) {
                                return test::Pattern("stack [0-9]+ MiscSettingsScreen MainMenuScreen .*").Matches(line);
                            }),
              2)
        << run.mOutput;
}

// Without sound (here switched off) the warning over every screen says so in the game's language:
// a switch to German on the language screen turns it, and the build text's language, German too.
TEST_F(GameRunTest, TheSoundWarningFollowsALanguageSwitch)
{
    const test::ToolRun run = RunSmallFromTheMainMenu("texts\n"
                                                      "click 960 610\n"
                                                      "wait MiscSettingsScreen\n"
                                                      "step 30\n"
                                                      "click 260 502\n"
                                                      "wait LanguageScreen\n"
                                                      "step 30\n"
                                                      "click 1160 242\n"
                                                      "step 30\n"
                                                      "lua print('switched')\n"
                                                      "texts\n"
                                                      "quit\n",
                                                      {"--option", "DisableAudio=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t switched = Find(run, "switched");
    ASSERT_NE(switched, std::string::npos) << run.mOutput;
    const std::string english = "text [-0-9.]+ [-0-9.]+ «Sound could not start: the game plays silent\\.»";
    const std::string german = "text [-0-9.]+ [-0-9.]+ «Der Ton konnte nicht starten: das Spiel bleibt stumm\\.»";
    EXPECT_LT(Find(run, english), switched) << run.mOutput;
    EXPECT_NE(Find(run, german, switched), std::string::npos) << run.mOutput;
    EXPECT_EQ(Find(run, english, switched), std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "text [-0-9.]+ [-0-9.]+ «.*\\[de\\].*»", switched), std::string::npos) << run.mOutput;
}

// On the opening yard player 0 takes the hero: the keyboard walks him, the mouse's click and the
// pad's button fire his bow (the scripts hear it only after the input), and the enemies, which
// wait for the player's unit, hunt and fire at him.
TEST_F(GameRunTest, WithFastForwardTheBotPlaysTheHeroAndShowsItsWindowWithoutItNobodyDoes)
{
    const char* const where = "lua local id = GetActiveUnitId( {} ); local l = GetLocation( { Id = id } ); "
                              "print( 'hero ' .. l.X .. ' ' .. l.Y )\n";
    // The second look comes while the bot still fights in the yard: done with its enemies, it walks
    // on under the archway, and the crypt's load takes the hero away for a moment.
    const std::string script = std::string("wait world 20000\n"
                                           "lua OnWeaponFired{ function( args ) print( 'fired ' .. "
                                           "tostring( args.name ) ) end }\n") +
                               where + "step 200\n" + where + "imgui\nquit\n";
    for (const bool fastForward : {true, false})
    {
        const test::ToolRun run =
            RunSmall(script, {"--fixed-frames", "--option", "DebugRNGSeed=7", "--", "-DirectLoadShell=false",
                              "-DirectLoad=F_Opening01", "-DebugKeysEnabled=true", "-UseMouse=false",
                              "-DebugDisplay=AutoPlay", fastForward ? "-FastForward=true" : "-FastForward=false"});
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        const std::vector<std::string> places = run.LinesStartingWith("hero ");
        ASSERT_EQ(places.size(), 2u) << run.mOutput;
        float x[2] = {};
        float y[2] = {};
        for (size_t i = 0; i < 2; ++i)
            ASSERT_EQ(std::sscanf(places[i].c_str(), "hero %f %f", &x[i], &y[i]), 2) << places[i];
        const float moved = std::hypot(x[1] - x[0], y[1] - y[0]);
        if (fastForward)
        {
            // No key was pressed: the bot walked him toward its targets and fought with his bow
            // (on either of its triggers).
            EXPECT_GT(moved, 50.0f) << run.mOutput;
            EXPECT_NE(Find(run, "fired HeroBow(Key)?"), std::string::npos) << run.mOutput;
            EXPECT_NE(Find(run, "imgui-window «debug_display_autoplay».*"), std::string::npos) << run.mOutput;
        }
        else
        {
            // Nobody plays him (the enemies' blows may still push him about).
            EXPECT_EQ(Find(run, "fired HeroBow(Key)?"), std::string::npos) << run.mOutput;
            EXPECT_EQ(Find(run, "imgui-window «debug_display_autoplay».*"), std::string::npos) << "no bot, no window";
        }
    }
}

// Left to itself the bot plays the opening yard through: it fights the enemies that hunt the hero
// and walks under the archway the yard's script waits at, within three minutes of the run's clock.
TEST_F(GameRunTest, WithFastForwardTheBotFightsThroughTheOpeningYardIntoTheCrypt)
{
    const test::ToolRun run =
        RunSmall("wait world 20000\n"
                 "lua OnWeaponFired{ function( args ) print( 'fired ' .. tostring( args.name ) ) end }\n"
                 "lua OnAnyLoad{ function( args ) print( 'loaded ' .. args.name ) end }\n"
                 "wait map Crypt01 10800\n"
                 "lua print( 'crypt after ' .. CurrentRun.GameplayTime )\n"
                 "quit\n",
                 {"--fixed-frames", "--option", "DebugRNGSeed=7", "--", "-DirectLoadShell=false",
                  "-DirectLoad=F_Opening01", "-DebugKeysEnabled=true", "-UseMouse=false", "-FastForward=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t loaded = Find(run, "loaded Crypt01");
    ASSERT_NE(loaded, std::string::npos) << run.mOutput;
    EXPECT_LT(Find(run, "fired HeroBow(Key)?"), loaded) << "it fought in the yard first\n" << run.mOutput;
    const std::vector<std::string> arrival = run.LinesStartingWith("crypt after ");
    ASSERT_EQ(arrival.size(), 1u) << run.mOutput;
    float seconds = 0.0f;
    ASSERT_EQ(std::sscanf(arrival[0].c_str(), "crypt after %f", &seconds), 1) << arrival[0];
    EXPECT_LT(seconds, 180.0f);
}

TEST_F(GameRunTest, ThePlayerTakesTheHeroWhomTheKeysWalkTheClickAndPadFireAndTheEnemiesHunt)
{
    const char* const where = "lua local id = GetActiveUnitId( {} ); local l = GetLocation( { Id = id } ); "
                              "print( 'hero ' .. id .. ' ' .. l.X .. ' ' .. l.Y )\n";
    const test::ToolRun run = RunSmall(std::string("wait world 20000\n"
                                                   "lua OnWeaponFired{ function( args ) print( 'fired ' .. "
                                                   "tostring( args.name ) ) end }\n"
                                                   "step 90\n") +
                                           where +
                                           "keydown D\n"
                                           "step 30\n"
                                           "keyup D\n" +
                                           where +
                                           "click 1500 540\n"
                                           "step 5\n"
                                           "lua print( 'clicked' )\n"
                                           "step 30\n"
                                           "pad X\n"
                                           "step 5\n"
                                           "lua print( 'pressed' )\n"
                                           "step 300\n"
                                           "quit\n",
                                       {"--", "-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> places = run.LinesStartingWith("hero ");
    ASSERT_EQ(places.size(), 2u) << run.mOutput;
    int id[2] = {};
    float x[2] = {};
    float y[2] = {};
    for (size_t i = 0; i < 2; ++i)
        ASSERT_EQ(std::sscanf(places[i].c_str(), "hero %d %f %f", &id[i], &x[i], &y[i]), 3) << places[i];
    EXPECT_GT(id[0], 0);
    EXPECT_EQ(id[1], id[0]);
    // D walks him east (screen right), and only east.
    EXPECT_GT(x[1] - x[0], 50.0f) << run.mOutput;
    EXPECT_NEAR(y[1], y[0], 1.0f) << run.mOutput;

    const size_t walked = Find(run, "hero .*", Find(run, "hero .*") + 1);
    const size_t clicked = Find(run, "clicked");
    const size_t pressed = Find(run, "pressed");
    ASSERT_NE(pressed, std::string::npos) << run.mOutput;
    // Nothing of his fires before the click; the click fires once, the pad's button once more.
    EXPECT_EQ(Find(run, "fired HeroBow"), Find(run, "fired HeroBow", walked));
    const size_t clickShot = Find(run, "fired HeroBow", walked);
    EXPECT_LT(clickShot, clicked) << run.mOutput;
    const size_t padShot = Find(run, "fired HeroBow", clicked);
    EXPECT_LT(padShot, pressed) << run.mOutput;
    EXPECT_EQ(Find(run, "fired HeroBow", clickShot + 1), padShot) << run.mOutput;
    // The enemies found the player's unit and fire at him.
    EXPECT_NE(Find(run, "fired (GruntGun|BruteSlam)"), std::string::npos) << run.mOutput;
}

TEST_F(GameRunTest, OnTheCourtyardTheHeroStandsUntilDWalksHimAndAPadsStartPausesWithinFiveUpdates)
{
    const std::string where = "lua local l = GetLocation( { Id = GetActiveUnitId( {} ) } ); "
                              "print( 'hero ' .. l.X .. ' ' .. l.Y )\n";
    // Update 0 is the map's first; D goes down at 30 and up at 90, the pad's Start at 120.
    const test::ToolRun run = RunSmall("wait world 20000\n" + where + "step 29\n" + where +
                                           "keydown D\n"
                                           "step 60\n"
                                           "keyup D\n" +
                                           where + "step 10\n" + where + "step 10\n" + where +
                                           "step 9\n"
                                           "world\n"
                                           "pad Start\n"
                                           "step 5\n"
                                           "world\n"
                                           "quit\n",
                                       {"--", "-DirectLoad=Courtyard01", "-DirectLoadShell=false"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> places = run.LinesStartingWith("hero ");
    ASSERT_EQ(places.size(), 5u) << run.mOutput;
    float x[5] = {};
    float y[5] = {};
    for (size_t i = 0; i < places.size(); ++i)
        ASSERT_EQ(std::sscanf(places[i].c_str(), "hero %f %f", &x[i], &y[i]), 2) << places[i];
    // Still before the key, well on his way by its release, still again once he has stopped.
    EXPECT_FLOAT_EQ(x[1], x[0]);
    EXPECT_FLOAT_EQ(y[1], y[0]);
    EXPECT_GT(x[2] - x[1], 50.0f) << run.mOutput;
    EXPECT_FLOAT_EQ(x[4], x[3]) << run.mOutput;
    EXPECT_FLOAT_EQ(y[4], y[3]) << run.mOutput;

    const std::vector<std::string> worlds = run.LinesStartingWith("world ");
    ASSERT_EQ(worlds.size(), 2u) << run.mOutput;
    int before = 0;
    ASSERT_EQ(std::sscanf(worlds[0].c_str(), "world %d", &before), 1);
    EXPECT_NE(worlds[0].find(" running 1"), std::string::npos) << worlds[0];
    const size_t paused = Find(run, "stack [0-9]+ PauseScreen InGameUI GameplayScreen");
    ASSERT_NE(paused, std::string::npos) << run.mOutput;
    int at = 0;
    ASSERT_EQ(std::sscanf(run.mLines[paused].c_str(), "stack %d", &at), 1);
    EXPECT_GT(at, before);
    EXPECT_LE(at, before + 5) << run.mOutput;
    EXPECT_NE(worlds[1].find(" running 0"), std::string::npos) << worlds[1];
}

TEST_F(GameRunTest, AControllerConfirmPlaysAndAWaitThatIsNotMetEndsTheRun)
{
    const test::ToolRun run = RunSmall("wait AnnouncementScreen\n"
                                       "step 60\n"
                                       "pad A\n"
                                       "wait MainMenuScreen\n"
                                       "pad A\n"
                                       "wait RemoteProfileScreen 600\n"
                                       "step 30\n"
                                       "pad A\n"
                                       "wait world 2000\n"
                                       "wait NoSuchScreen 5\n"
                                       "world\n");
    EXPECT_EQ(run.mExitCode, 1) << run.mOutput;
    // The controller's A played the map (Play, then the active profile): the wait for the world
    // was met.
    EXPECT_FALSE(run.Has("timeout world")) << run.mOutput;
    EXPECT_TRUE(run.Has("timeout NoSuchScreen")) << run.mOutput;
    EXPECT_EQ(Find(run, "world .*"), std::string::npos) << run.mOutput;
}

TEST_F(GameRunTest, AWaitForAMapEndsOnceThatMapStepsAndTheClockCountsUp)
{
    const test::ToolRun run = RunSmall("wait AnnouncementScreen\n"
                                       "step 60\n"
                                       "key Space\n"
                                       "wait MainMenuScreen\n"
                                       "clock\n"
                                       "key Enter\n"
                                       "wait RemoteProfileScreen 600\n"
                                       "step 30\n"
                                       "key Enter\n"
                                       "wait map F_Opening01 2000\n"
                                       "world\n"
                                       "clock\n"
                                       "wait map Crypt01 30\n"
                                       "world\n");
    EXPECT_EQ(run.mExitCode, 1) << run.mOutput;
    EXPECT_FALSE(run.Has("timeout F_Opening01")) << run.mOutput;
    EXPECT_NE(Find(run, "world [0-9]+ frames [1-9][0-9]* running 1"), std::string::npos) << run.mOutput;
    // The map that is not loaded is never reached; nothing after the failed wait runs.
    EXPECT_TRUE(run.Has("timeout Crypt01")) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("world ").size(), 1u) << run.mOutput;
    unsigned firstUpdate = 0, secondUpdate = 0;
    long long firstMs = -1, secondMs = -1;
    ASSERT_EQ(sscanf(run.Line("clock ").c_str(), "clock %u %lld", &firstUpdate, &firstMs), 2) << run.mOutput;
    ASSERT_EQ(sscanf(run.Line("clock ", 1).c_str(), "clock %u %lld", &secondUpdate, &secondMs), 2) << run.mOutput;
    EXPECT_LT(firstUpdate, secondUpdate);
    EXPECT_LE(firstMs, secondMs);
    EXPECT_GE(firstMs, 0);
}

// The "pixel" line of the shot at `path` at (x, y), as GameRun prints it.
std::string PixelLine(const std::string& path, int x, int y)
{
    const test::ShotPixels shot(path);
    if (!shot.Contains(x, y))
        return "no pixel";
    const uint8_t* pixel = shot.At(x, y);
    char line[96];
    snprintf(line, sizeof(line), "pixel %d %d = %d %d %d %d", x, y, pixel[0], pixel[1], pixel[2], pixel[3]);
    return line;
}

TEST_F(GameRunTest, ADebugWindowIsFoundInTheShotAndGoesWithItsOptionAndDebugKeysReachTheGame)
{
    const std::string before = mFolder.File("before.png");
    const std::string after = mFolder.File("after.png");
    const test::ToolRun run = Run("wait world 20000\n"
                                  "step 2\n"
                                  "shot " +
                                      before +
                                      "\n"
                                      "imgui\n"
                                      "probe window Debug Grid Manager\n"
                                      "probe 0 0\n"
                                      "option DebugGridManager=false\n"
                                      "step 2\n"
                                      "shot " +
                                      after +
                                      "\n"
                                      "imgui\n"
                                      "probe window Debug Grid Manager\n"
                                      "key P\n"
                                      "step 2\n"
                                      "world\n"
                                      "key P\n"
                                      "step 2\n"
                                      "world\n"
                                      "probe window No Such Window\n"
                                      "world\n",
                                  // The shot's own message would show the recent messages' window over the grid's.
                                  {"--option", "DebugKeysEnabled=true", "--option", "DebugGridManager=true", "--option",
                                   "DebugMessages=false", "--", "-DirectLoadShell=false", "-DirectLoad=Courtyard01"});
    // The last probe names no window: the run ends there.
    EXPECT_EQ(run.mExitCode, 1) << run.mOutput;
    // P, a developer command, pauses the world and a second P lets it run again.
    const std::vector<std::string> worlds = run.LinesStartingWith("world ");
    ASSERT_EQ(worlds.size(), 2u) << run.mOutput;
    EXPECT_TRUE(test::Pattern("world [0-9]+ frames [0-9]+ running 0").Matches(worlds[0])) << worlds[0];
    EXPECT_TRUE(test::Pattern("world [0-9]+ frames [0-9]+ running 1").Matches(worlds[1])) << worlds[1];
    ASSERT_TRUE(run.Has("shot " + before + " 640 360")) << run.mOutput;
    ASSERT_TRUE(run.Has("shot " + after + " 640 360")) << run.mOutput;

    const std::vector<std::string> windows = run.LinesStartingWith("imgui-window «Debug Grid Manager» ");
    ASSERT_EQ(windows.size(), 1u) << run.mOutput;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    ASSERT_EQ(sscanf(windows[0].c_str(), "imgui-window «Debug Grid Manager» %f %f %f %f", &x, &y, &width, &height), 4);
    EXPECT_GT(width, 0.0f);
    EXPECT_GT(height, 0.0f);
    EXPECT_LE(x + width, 640.0f);
    EXPECT_LE(y + height, 360.0f);
    const std::vector<std::string> draws = run.LinesStartingWith("imgui-draw ");
    ASSERT_EQ(draws.size(), 2u) << run.mOutput;
    EXPECT_NE(draws[0], "imgui-draw 0 0");
    EXPECT_EQ(draws[1], "imgui-draw 0 0");

    // The probes read each shot as written, at the window's centre also once it is closed; there
    // the window's pixel gave way to the world's.
    const int centreX = static_cast<int>(x + width * 0.5f);
    const int centreY = static_cast<int>(y + height * 0.5f);
    const std::vector<std::string> pixels = run.LinesStartingWith("pixel ");
    ASSERT_EQ(pixels.size(), 3u) << run.mOutput;
    EXPECT_EQ(pixels[0], PixelLine(before, centreX, centreY));
    EXPECT_EQ(pixels[1], PixelLine(before, 0, 0));
    EXPECT_EQ(pixels[2], PixelLine(after, centreX, centreY));
    EXPECT_NE(pixels[0], pixels[2]);
}

TEST_F(GameRunTest, EscapeOnAMapPausesTheWorldAndEscapeAgainResumesIt)
{
    const test::ToolRun run = RunSmall("wait world 20000\n"
                                       "step 2\n"
                                       "key Escape\n"
                                       "step 2\n"
                                       "world\n"
                                       "texts\n"
                                       // The pause screen opens on Resume; Down reaches Settings.
                                       "key Down\n"
                                       "step 10\n"
                                       "key Space\n"
                                       "step 10\n"
                                       "texts\n"
                                       // The pointer on the first row shows its description.
                                       "mouse 1000 250\n"
                                       "step 30\n"
                                       "texts\n"
                                       "key Escape\n"
                                       "step 20\n"
                                       "key Escape\n"
                                       "step 30\n"
                                       "world\n"
                                       "quit\n",
                                       {"--option", "DirectLoadShell=false", "--option", "DirectLoad=Courtyard01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t paused = Find(run, "stack [0-9]+ PauseScreen InGameUI GameplayScreen");
    ASSERT_NE(paused, std::string::npos) << run.mOutput;
    const size_t stopped = Find(run, "world [0-9]+ frames [1-9][0-9]* running 0", paused);
    ASSERT_NE(stopped, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "text [0-9.]+ [0-9.]+ «Paused»", stopped), std::string::npos) << run.mOutput;
    // Settings opens the options over the pause screen; Escape closes them, a second one resumes.
    const size_t settings = Find(run, "stack [0-9]+ MiscSettingsScreen PauseScreen InGameUI GameplayScreen", stopped);
    ASSERT_NE(settings, std::string::npos) << run.mOutput;
    // The option rows read as lines: every label starts at one left edge, and a row's value (a
    // slider's percentage, a number box's number) stands well right of its label, never on it.
    std::map<float, float> labelOfRow;
    float labelEdge = -1.0f;
    for (const char* label : {"Master volume", "Dialogue volume", "No sound", "Ambience distance"})
    {
        const size_t line = Find(run, std::string("text [0-9.]+ [0-9.]+ «") + label + "»", settings);
        ASSERT_NE(line, std::string::npos) << label << "\n" << run.mOutput;
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_EQ(sscanf(run.mLines[line].c_str(), "text %f %f", &x, &y), 2);
        if (labelEdge < 0.0f)
            labelEdge = x;
        EXPECT_FLOAT_EQ(x, labelEdge) << label;
        labelOfRow[y] = x;
    }
    int values = 0;
    const test::Pattern valueText("text ([0-9.]+) ([0-9.]+) «[0-9]+%?»");
    for (size_t i = settings + 1; i < run.mLines.size() && run.mLines[i].rfind("stack ", 0) != 0; ++i)
    {
        const std::vector<std::string> match = valueText.Match(run.mLines[i]);
        if (match.empty())
            continue;
        const float y = std::stof(match[2]);
        if (labelOfRow.count(y) == 0)
            continue;
        EXPECT_GE(std::stof(match[1]) - labelOfRow[y], 300.0f) << run.mLines[i];
        ++values;
    }
    EXPECT_GE(values, 3) << run.mOutput;
    // The row under the pointer describes its option, never with the missing-text placeholder.
    EXPECT_NE(Find(run, "text [0-9.]+ [0-9.]+ «The volume of all sound.»", settings), std::string::npos) << run.mOutput;
    EXPECT_EQ(Find(run, ".*Asset has no description.*", settings), std::string::npos) << run.mOutput;
    const size_t back = Find(run, "stack [0-9]+ PauseScreen InGameUI GameplayScreen", settings);
    ASSERT_NE(back, std::string::npos) << run.mOutput;
    const size_t resumed = Find(run, "stack [0-9]+ InGameUI GameplayScreen", back);
    ASSERT_NE(resumed, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "world [0-9]+ frames [1-9][0-9]* running 1", resumed), std::string::npos) << run.mOutput;
}

TEST_F(GameRunTest, ControlDShowsTheDebugDisplayWindowWhichGoesWithDebugDraw)
{
    const std::string before = mFolder.File("before.png");
    const std::string after = mFolder.File("after.png");
    const std::string title = "DEBUG DISPLAY: Default (1/12)";
    const test::ToolRun run = Run("wait world 20000\n"
                                  "step 5\n"
                                  "imgui\n"
                                  "keydown LeftControl\n"
                                  "key D\n"
                                  "keyup LeftControl\n"
                                  "lua print('after the category moved')\n"
                                  "step 30\n"
                                  "imgui\n"
                                  "shot " +
                                      before +
                                      "\n"
                                      "probe window " +
                                      title +
                                      "\n"
                                      "option DebugDraw=false\n"
                                      "step 10\n"
                                      "shot " +
                                      after +
                                      "\n"
                                      "probe window " +
                                      title +
                                      "\n"
                                      "quit\n",
                                  {"--option", "DebugKeysEnabled=true", "--option", "DebugDraw=true", "--option",
                                   "DebugMessages=false", "--", "-DirectLoadShell=false", "-DirectLoad=Courtyard01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // None shows nothing; Control+D moves to Default, whose window lists the recent lines.
    const size_t moved = run.IndexOf("after the category moved");
    ASSERT_NE(moved, run.mLines.size()) << run.mOutput;
    const size_t window = Find(run, "imgui-window «DEBUG DISPLAY: Default \\(1/12\\)» 0 0 [0-9.]+ [0-9.]+");
    ASSERT_NE(window, std::string::npos) << run.mOutput;
    EXPECT_GT(window, moved);
    EXPECT_EQ(Find(run, "imgui-window «DEBUG DISPLAY: .*"), window) << run.mOutput;
    const std::vector<std::string> pixels = run.LinesStartingWith("pixel ");
    ASSERT_EQ(pixels.size(), 2u) << run.mOutput;
    EXPECT_NE(pixels[0], pixels[1]);
}

// The Things view of the debug display, in its overlay-text form: its clickable lines answer the
// mouse, so a click on the Auto Refresh checkbox ticks it while a click beside it does nothing.
TEST_F(GameRunTest, TheThingsViewsOverlayCheckboxTicksWhenClickedAndOnlyThen)
{
    const test::ToolRun run =
        Run("wait world 20000\n"
            "step 10\n"
            "texts\n"
            "click 1200 77\n"
            "step 3\n"
            "texts\n"
            "click 1000 77\n"
            "step 3\n"
            "texts\n"
            "quit\n",
            {"--fixed-frames", "--option", "DebugKeysEnabled=true", "--option", "DebugDraw=true", "--option",
             "DebugMessages=false", "--option", "UseNewDebugDisplays=false", "--option", "DebugDisplay=Things", "--",
             "-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    std::vector<std::string> boxes;
    for (const std::string& line : run.LinesStartingWith("text "))
    {
        if (line.find("] Auto Refresh»") != std::string::npos)
            boxes.push_back(line.substr(line.find("«")));
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"«[ ] Auto Refresh»", "«[ ] Auto Refresh»", "«[X] Auto Refresh»"}))
        << run.mOutput;
    EXPECT_TRUE(run.Has("text 968 58.4 «Refresh Top 10 Anims»")) << run.mOutput;
}

// The performance dashboard opens with its option in the running game and goes with it.
TEST_F(GameRunTest, ThePerformanceDashboardIsDrawnWhileItsOptionIsOn)
{
    const std::string title = "Performance Dashboard";
    const test::ToolRun run =
        Run("wait world 20000\n"
            "step 30\n"
            "imgui\n"
            "shot " +
                mFolder.File("on.png") +
                "\n"
                "probe window " +
                title +
                "\n"
                "option PerfDash=false\n"
                "step 10\n"
                "shot " +
                mFolder.File("off.png") +
                "\n"
                "probe window " +
                title +
                "\n"
                "quit\n",
            {"--option", "PerfDash=true", "--", "-DirectLoadShell=false", "-DirectLoad=Courtyard01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_NE(Find(run, "imgui-window «Performance Dashboard» .*"), std::string::npos) << run.mOutput;
    const std::vector<std::string> pixels = run.LinesStartingWith("pixel ");
    ASSERT_EQ(pixels.size(), 2u) << run.mOutput;
    EXPECT_NE(pixels[0], pixels[1]);
}

// The dashboard switched on by its key (Ctrl+F) stays on through a death: the run going back to
// its checkpoint reads the settings files again, which never held it.
TEST_F(GameRunTest, ThePerformanceDashboardStaysOnThroughADeath)
{
    const test::ToolRun run =
        Run("wait world 20000\n"
            "step 30\n"
            "keydown LeftControl\n"
            "key F\n"
            "keyup LeftControl\n"
            "step 10\n"
            "imgui\n"
            "lua for _, id in pairs( GetIdsByType( { Name = \"Hero\" } ) ) do _hero = id end\n"
            "lua thread( DemoCombat.Kill, { Id = _hero, Name = \"Hero\", Health = 0 }, { } )\n"
            "wait LoadScreen 600\n"
            "wait map F_Opening01 2000\n"
            "step 30\n"
            "imgui\n"
            "quit\n",
            {"--", "-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t reset = Find(run, "stack [0-9]+ LoadScreen .*");
    ASSERT_NE(reset, std::string::npos) << run.mOutput;
    EXPECT_LT(Find(run, "imgui-window «Performance Dashboard» .*"), reset) << run.mOutput;
    EXPECT_NE(Find(run, "imgui-window «Performance Dashboard» .*", reset), std::string::npos) << run.mOutput;
}

// The dashboard's window hides the game behind it, so the texts over things and the HUD never read
// through it as if drawn over its own: with the whole picture red behind it (the camera's fade),
// the window's background stays its own dark colour.
TEST_F(GameRunTest, ThePerformanceDashboardHidesTheGameBehindIt)
{
    const test::ToolRun run = Run("wait world 20000\n"
                                  "step 30\n"
                                  "lua FadeOut( { Duration = 0, Color = { 255, 0, 0, 255 } } )\n"
                                  "step 2\n"
                                  "shot " +
                                      mFolder.File("behind.png") +
                                      "\n"
                                      // Beside the window's check boxes and beside its buttons.
                                      "probe 384 70\n"
                                      "probe 500 100\n"
                                      // Beside the window, the fade.
                                      "probe 200 300\n"
                                      "quit\n",
                                  {"--option", "PerfDash=true", "--", "-DirectLoadShell=false", "-DirectLoad=Courtyard01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> pixels = run.LinesStartingWith("pixel ");
    ASSERT_EQ(pixels.size(), 3u) << run.mOutput;
    EXPECT_EQ(pixels[2], "pixel 200 300 = 255 0 0 255");
    for (size_t i = 0; i < 2; ++i)
    {
        int r = 0;
        int g = 0;
        int b = 0;
        ASSERT_EQ(sscanf(pixels[i].c_str(), "pixel %*d %*d = %d %d %d", &r, &g, &b), 3) << pixels[i];
        EXPECT_LT(r, 64) << pixels[i];
        EXPECT_EQ(r, g) << pixels[i];
        EXPECT_EQ(g, b) << pixels[i];
    }
}

// The camera fade is drawn in screen pixels: with the camera centred on a hero away from the
// screen's own centre it still covers the whole frame, every corner alike.
TEST_F(GameRunTest, TheCameraFadeCoversTheWholeFrameWhereverTheCameraLooks)
{
    const std::string shot = mFolder.File("fade.png");
    const test::ToolRun run = Run("wait world 20000\n"
                                  "step 5\n"
                                  "lua FadeOut( { Duration = 0, Color = { 255, 0, 0, 255 } } )\n"
                                  "step 2\n"
                                  "shot " +
                                      shot +
                                      "\n"
                                      "quit\n",
                                  {"--", "-DirectLoadShell=false", "-DirectLoad=Courtyard01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    for (const auto& [x, y] :
         {std::pair{2, 2}, std::pair{637, 2}, std::pair{2, 357}, std::pair{637, 357}, std::pair{320, 180}})
    {
        char expected[64];
        std::snprintf(expected, sizeof(expected), "pixel %d %d = 255 0 0 255", x, y);
        EXPECT_EQ(PixelLine(shot, x, y), expected) << x << " " << y;
    }
}

// The HUD over the opening yard: the build text at the top right, the run clock the demo scripts
// keep (shown with the gameplay timer option) and the yard's own timer, and the storyteller's line
// on the subtitle line of every speaker but the hero.
TEST_F(GameRunTest, TheOpeningYardsHudShowsTheBuildTextTheTimersAndTheStorytellersSubtitle)
{
    const test::ToolRun run =
        Run("wait world 20000\n"
            "step 100\n"
            "texts\n"
            "lua print( 'run ' .. tostring( CurrentRun.GameplayTime > 1 ) )\n"
            "quit\n",
            {"--option", "ShowGameplayTimer=true", "--", "-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_NE(Find(run, "stack [0-9]+ .*InGameUI GameplayScreen"), std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "text [0-9.]+ [0-9.]+ «live Win Dev \\[[a-z]+\\]  v0\\.90279»"), std::string::npos)
        << run.mOutput;
    // A second and a half in (the storyteller speaks then): the run's clock and the yard's timer.
    const size_t runClock = Find(run, "text [0-9.]+ [0-9.]+ «00:01\\.[0-9]{2}»");
    ASSERT_NE(runClock, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "text [0-9.]+ [0-9.]+ «00:01\\.[0-9]{2}»", runClock + 1), std::string::npos)
        << "the biome timer beside the run's\n"
        << run.mOutput;
    EXPECT_TRUE(run.Has("run true")) << run.mOutput;
    EXPECT_NE(Find(run, "text [0-9.]+ [0-9.]+ «The road was long, and she walked it alone\\.»"), std::string::npos)
        << run.mOutput;
}

// The "lit N of T" count of the line at or after `from`; -1 without one.
int LitCount(const test::ToolRun& run, size_t& from)
{
    for (; from < run.mLines.size(); ++from)
    {
        int lit = 0;
        if (std::sscanf(run.mLines[from].c_str(), "lit %d of", &lit) == 1)
        {
            ++from;
            return lit;
        }
    }
    return -1;
}

// A dialog over the pause menu stands on its own backing: the menu's line that no text of a dialog
// covers ("Give up the run", between the prompt and the buttons) is lit while the pause menu is
// alone and hidden once the dialog is open. The level 96 lies between the backing's brightest
// pixel and a menu text seen through a half-dark back.
TEST_F(GameRunTest, ADialogOverThePauseMenuHidesTheMenuTextsBehindItsBacking)
{
    struct Case
    {
        const char* opens;
        const char* stack;
    };
    const Case cases[] = {
        {"click 960 690\n", "ExitConfirmDialog PauseScreen InGameUI GameplayScreen"},
        {"open UnsavedChangesDialog\n", "ThreeWayDialog PauseScreen InGameUI GameplayScreen"},
        {"report SaveErrorCorruptPC\n", "MessageDialog PauseScreen InGameUI GameplayScreen"},
    };
    const std::string row = "lit 850 605 220 30 96\n";
    for (const Case& test : cases)
    {
        const test::ToolRun run = Run("wait world 20000\n"
                                      "step 30\n"
                                      "key Escape\n"
                                      "step 30\n"
                                      "shot " +
                                          mFolder.File("pause.png") + "\n" + row + test.opens +
                                          "step 40\n"
                                          "shot " +
                                          mFolder.File("dialog.png") + "\n" + row + "quit\n",
                                      {"--option", "DirectLoadShell=false", "--option", "DirectLoad=F_Opening01"});
        ASSERT_EQ(run.mExitCode, 0) << test.opens << run.mOutput;
        ASSERT_NE(Find(run, std::string("stack [0-9]+ ") + test.stack), std::string::npos) << test.opens << run.mOutput;
        size_t from = 0;
        EXPECT_GT(LitCount(run, from), 50) << "the pause menu alone: " << test.opens << run.mOutput;
        EXPECT_EQ(LitCount(run, from), 0) << "under the dialog: " << test.opens << run.mOutput;
    }
}

TEST_F(GameRunTest, WhileTheBowIsDrawnTheHudShowsItsAimLine)
{
    // The mouse straight below the hero, on an empty stretch of the yard: while the button is held
    // the aim line's glow runs down from him; once the bolt has flown the stretch is dark again.
    const test::ToolRun run = Run(
        "wait world 20000\n"
        "step 90\n"
        "mouse 920 1050\n"
        "step 5\n"
        "press 920 1050\n"
        "step 25\n"
        "shot held.png\n"
        "lit 890 760 60 150\n"
        "release 920 1050\n"
        "step 60\n"
        "shot released.png\n"
        "lit 890 760 60 150\n"
        "quit\n",
        {"--fixed-frames", "--option", "DebugRNGSeed=7", "--", "-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    size_t from = 0;
    const int held = LitCount(run, from);
    const int released = LitCount(run, from);
    EXPECT_GT(held, 20) << run.mOutput;
    EXPECT_GE(released, 0) << run.mOutput;
    EXPECT_LT(released * 4, held) << run.mOutput;
}

TEST_F(GameRunTest, TheAimLineRunsUnderTheStatueThatStandsInFrontOfIt)
{
    // Aimed up and to the left, the bow's line crosses the statue's body (233, 115 of the 640 x 360
    // frame) and, nearer the hero, the bare ground (270, 161). The statue stands on the line's far
    // side: its pixel stays as it was, while the ground lights up.
    const test::ToolRun run = Run("wait world 20000\n"
                                  "step 90\n"
                                  "shot before.png\n"
                                  "probe 233 115\n"
                                  "probe 270 161\n"
                                  "mouse 480 72\n"
                                  "step 5\n"
                                  "press 480 72\n"
                                  "step 20\n"
                                  "shot held.png\n"
                                  "probe 233 115\n"
                                  "probe 270 161\n"
                                  "quit\n",
                                  {"--size", "640x360", "--fixed-frames", "--option", "DebugRNGSeed=7", "--",
                                   "-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const test::Pattern pixel("pixel ([0-9]+) ([0-9]+) = ([0-9]+) ([0-9]+) ([0-9]+) 255");
    std::vector<std::string> statue;
    std::vector<int> ground;
    for (const std::string& line : run.mLines)
    {
        const std::vector<std::string> match = pixel.Match(line);
        if (match.empty())
            continue;
        if (match[1] == "233")
            statue.push_back(match[3] + " " + match[4] + " " + match[5]);
        else
            ground.push_back(std::stoi(match[3]));
    }
    ASSERT_EQ(statue.size(), 2u) << run.mOutput;
    ASSERT_EQ(ground.size(), 2u) << run.mOutput;
    EXPECT_EQ(statue[1], statue[0]) << "the statue covers the line behind it";
    EXPECT_GT(ground[1], ground[0] + 5) << "the line lights the ground before the statue";
}

TEST_F(GameRunTest, PointingAtTheYardsWaystoneStacksTheTooltipsOfTheTwoWordsItsTextNames)
{
    // The stone stands at (740, 800) of the design space while the camera rests on the hero; its
    // text names "Kindling" and "Warding" through markup. Half a second of pointing shows both
    // tooltips, each its header and its description.
    // After the shot: an empty corner of the first tooltip's backing, then the yard below it.
    const std::string script = "wait world 20000\n"
                               "step 100\n"
                               "mouse 740 800\n"
                               "step 60\n"
                               "texts\n"
                               "shot " +
                               mFolder.File("tooltips.png") +
                               "\n"
                               "probe 615 233\n"
                               "probe 615 300\n"
                               "lua print( 'moved away' )\n"
                               "mouse 1900 60\n"
                               "step 60\n"
                               "texts\n"
                               "quit\n";
    const test::ToolRun run = Run(script, {"--", "-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Stacked at the waystone's tooltip point (1480, 620): each header 16 and 12 in, the next
    // tooltip one spacing (100) lower; the bodies wrap within the backing.
    EXPECT_NE(Find(run, "text 1496 632 «Kindling»"), std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "text 1496 666 «Embers the yard keeps: each ?»"), std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "text 1496 732 «Warding»"), std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "text 1496 [0-9.]+ «enemies lose the trail ?»"), std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "text 1496 [0-9.]+ «inside\\.»"), std::string::npos) << run.mOutput;
    // The backing's dark panel lies under the texts, the yard's ground below it.
    const test::Pattern pixel("pixel ([0-9]+) ([0-9]+) = ([0-9]+) ([0-9]+) ([0-9]+) 255");
    std::vector<int> reds;
    for (const std::string& line : run.mLines)
    {
        const std::vector<std::string> match = pixel.Match(line);
        if (!match.empty())
            reds.push_back(std::stoi(match[3]));
    }
    ASSERT_EQ(reds.size(), 2u) << run.mOutput;
    EXPECT_LT(reds[0], 20) << "the panel";
    EXPECT_GT(reds[1], 25) << "the ground";
    // Pointing away, the stack fades out half a second later.
    const size_t away = Find(run, "moved away");
    ASSERT_NE(away, std::string::npos) << run.mOutput;
    EXPECT_EQ(Find(run, "text [0-9.]+ [0-9.]+ «Kindling»", away), std::string::npos) << run.mOutput;
}

TEST_F(GameRunTest, ASaveTurnsTheIndicatorAtTheBottomRightUntilItsTurnEnds)
{
    // Every frame 1/60 s: the indicator's turn of 1.5 s spans 90 updates. The profile's save at the
    // start has ended its turn two seconds into the map.
    const std::string script = "wait world 20000\n"
                               "step 120\n"
                               "texts\n"
                               "lua print( 'saving' ) SaveProfile( { ShowSaveSpinner = true } )\n"
                               "step 20\n"
                               "texts\n"
                               "lua print( 'turned' )\n"
                               "step 120\n"
                               "texts\n"
                               "quit\n";
    const test::ToolRun run =
        RunSmall(script, {"--fixed-frames", "--", "-DirectLoadShell=false", "-DirectLoad=F_Opening01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t saving = Find(run, "saving");
    const size_t turned = Find(run, "turned");
    ASSERT_NE(saving, std::string::npos) << run.mOutput;
    ASSERT_NE(turned, std::string::npos) << run.mOutput;
    const std::string anySaving = "text [-0-9.]+ [-0-9.]+ «Saving»";
    EXPECT_GT(Find(run, anySaving), saving) << "the start's turn is over: " << run.mOutput;
    EXPECT_LT(Find(run, "text 1778 1058 «Saving»", saving), turned) << run.mOutput;
    EXPECT_EQ(Find(run, "text [-0-9.]+ [-0-9.]+ «Syncing»"), std::string::npos) << "no remote device, no cloud caption";
    EXPECT_EQ(Find(run, anySaving, turned), std::string::npos) << run.mOutput;
}

TEST_F(GameRunTest, LinesThatAreNoCommandStopTheRunBeforeTheGameStarts)
{
    for (const char* line : {"wait", "step", "step 1 2", "jump 3", "texts now", "probe 3", "click 1"})
    {
        const test::ToolRun run = Run(std::string("step 1\n") + line + "\n");
        EXPECT_EQ(run.mExitCode, 2) << line;
        EXPECT_TRUE(run.mLines.empty()) << line << "\n" << run.mOutput;
    }
    EXPECT_EQ(Run("quit\n", {"--size", "0x10"}).mExitCode, 2);
}

TEST_F(GameRunTest, F1OpensTheMapPickerWhoseFilterAndEnterLoadTheChosenMap)
{
    const test::ToolRun run = RunSmall("wait world 3000\n"
                                       "key F1\n"
                                       "wait LoadMapScreen 300\n"
                                       "step 5\n"
                                       "texts\n"
                                       "world\n"
                                       "key F1\n"
                                       "step 5\n"
                                       "key F1\n"
                                       "wait LoadMapScreen 300\n"
                                       "key C\n"
                                       "key R\n"
                                       "key Y\n"
                                       "key Enter\n"
                                       "wait map Crypt01 3000\n"
                                       "world\n"
                                       "quit\n",
                                       {"--option", "DebugKeysEnabled=true", "--option", "UnsafeDebugKeysEnabled=true",
                                        "--", "-DirectLoadShell=false", "-DirectLoad=Courtyard01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t open = Find(run, "stack [0-9]+ LoadMapScreen InGameUI GameplayScreen");
    ASSERT_NE(open, std::string::npos) << run.mOutput;
    // Every demo map is listed; the opening yard with its biome's short text.
    EXPECT_NE(Find(run, "text [0-9.]+ [0-9.]+ «F_Opening01 \\(Fields\\)»", open), std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "text [0-9.]+ [0-9.]+ «Crypt01»", open), std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "world [0-9]+ frames [0-9]+ running 0", open), std::string::npos)
        << "the world stands still under the picker\n"
        << run.mOutput;
    // The same key closes it; the typed filter leaves only the crypt, which Enter loads (the run's
    // "wait map Crypt01" ends it with status 1 otherwise).
    EXPECT_NE(Find(run, "stack [0-9]+ InGameUI GameplayScreen", open), std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "world [0-9]+ frames [0-9]+ running 1", open), std::string::npos) << run.mOutput;
}

TEST_F(GameRunTest, F3ListsTheDebugActionsInFourColumnsThatStayOnTheScreen)
{
    const test::ToolRun run =
        Run("wait world 3000\n"
            "key F3\n"
            "wait DebugKeyScreen 300\n"
            "step 5\n"
            "texts\n"
            "shot " +
                mFolder.File("keys.png") +
                "\n"
                "lit 1390 200 380 800\n"
                "lit 1790 200 130 800\n"
                "quit\n",
            {"--option", "DebugKeysEnabled=true", "--", "-DirectLoadShell=false", "-DirectLoad=Courtyard01"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t open = Find(run, "stack [0-9]+ DebugKeyScreen InGameUI GameplayScreen");
    ASSERT_NE(open, std::string::npos) << run.mOutput;
    // The fourth column starts at x 1390 and ends inside the safe area; nothing is drawn between
    // its edge and the screen's, where a caption cut by the screen's edge would show.
    EXPECT_NE(Find(run, "text 1390 [0-9.]+ «.+»", open), std::string::npos) << run.mOutput;
    const std::vector<std::string> lit = run.LinesStartingWith("lit ");
    ASSERT_EQ(lit.size(), 2u) << run.mOutput;
    EXPECT_NE(lit[0].rfind("lit 0 of", 0), 0u) << "the fourth column shows";
    EXPECT_EQ(lit[1].rfind("lit 0 of", 0), 0u) << lit[1];
}

}  // namespace
}  // namespace vel
