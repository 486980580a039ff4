// The PlayerRun tool, started as a program: the players' input pass, pause, input method, use
// targets and rumble on the fixture map of three useables, driven through the game's own input road
// (SDL's event queue and virtual pads) and read back step by step.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// What the tool printed for each step: the input pass, the input method, the stack, the use
// target and the lines of what happened during the step.
struct StepBlock
{
    std::string mInput;
    std::string mUseMouse;
    std::string mScreens;
    std::string mUse;
    std::vector<std::string> mHappened;

    bool Happened(const std::string& line) const
    {
        for (const std::string& happened : mHappened)
            if (happened == line)
                return true;
        return false;
    }
    std::vector<std::string> Starting(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& happened : mHappened)
            if (happened.rfind(prefix, 0) == 0)
                lines.push_back(happened);
        return lines;
    }
    // The motor values a pad received, without SDL's own stop when a rumble's time runs out (which
    // follows the wall clock, not the steps).
    std::vector<std::string> PadRumbles() const
    {
        std::vector<std::string> lines = Starting("sdl-rumble ");
        std::erase(lines, "sdl-rumble 0 0");
        return lines;
    }
};

class PlayerRunTest : public testing::Test
{
protected:
    // Runs the events (and the Lua text, when given) for `steps` steps and splits the output.
    std::map<int, StepBlock> Run(const std::string& events, int steps, const std::vector<std::string>& options = {},
                                 const std::string& lua = "")
    {
        mFolder.Write("events.txt", events);
        std::vector<std::string> arguments = {"--events", mFolder.File("events.txt"), "--steps", std::to_string(steps)};
        for (const std::string& option : options)
        {
            arguments.push_back("--option");
            arguments.push_back(option);
        }
        if (!lua.empty())
        {
            mFolder.Write("run.lua", lua);
            arguments.push_back("--script");
            arguments.push_back(mFolder.File("run.lua"));
        }
        mRun = test::RunTool("PlayerRun", arguments, test::ToolErrors::Discard);
        std::map<int, StepBlock> blocks;
        StepBlock* block = nullptr;
        for (const std::string& line : mRun.mLines)
        {
            int step = -1;
            char input[256] = {};
            if (std::sscanf(line.c_str(), "step %d input %255[^\n]", &step, input) == 2)
            {
                block = &blocks[step];
                block->mInput = input;
            }
            else if (block == nullptr || line.rfind("ASSERT ", 0) == 0)
                mStray.push_back(line);
            else if (line.rfind("usemouse ", 0) == 0)
                block->mUseMouse = line.substr(9);
            else if (line.rfind("screens ", 0) == 0)
                block->mScreens = line.substr(8);
            else if (line.rfind("use ", 0) == 0)
                block->mUse = line.substr(4);
            else
                block->mHappened.push_back(line);
        }
        return blocks;
    }

    test::TempDir mFolder;
    test::ScopedEnv mData{"XDG_DATA_HOME", mFolder.File("data").c_str()};
    test::ScopedEnv mRuntime{"XDG_RUNTIME_DIR", mFolder.Path().c_str()};
    test::ScopedEnv mDriver{"SDL_VIDEODRIVER", "offscreen"};
    test::ToolRun mRun;
    // Lines outside the step blocks: reports, or anything printed before the first step.
    std::vector<std::string> mStray;
};

constexpr const char* kGameplay = "InGameUI GameplayScreen";
const std::string kPaused = std::string("PauseScreen ") + kGameplay;

TEST_F(PlayerRunTest, TheInputPassRunsEveryStageAndTheDeveloperKeysToggleTheirScreensUnlessTheDebugToolsTakeThem)
{
    const std::string keys = "2 key down F2\n3 key up F2\n"
                             "4 key down F2\n5 key up F2\n"
                             "6 key down F1\n7 key up F1\n"
                             "8 key down F2\n9 key up F2\n"
                             "10 key down F3\n11 key up F3\n"
                             "12 key down F6\n13 key up F6\n";
    struct Case
    {
        std::vector<std::string> mOptions;
        // The top screen after each step from 2 on ("" for the gameplay layer alone).
        std::map<int, std::string> mTop;
        bool mDebugTakesF6;
    };
    const Case cases[] = {
        // F2 toggles the save picker, F1 the map picker (closing the save picker's rival), F2 then
        // replaces the map picker, F3 the debug-key screen; F6 is the debug tools' own key.
        {{"DebugKeysEnabled=true", "UnsafeDebugKeysEnabled=true"},
         {{2, "LoadSaveScreen"}, {4, ""}, {6, "LoadMapScreen"}, {8, "LoadSaveScreen"}, {10, "DebugKeyScreen"}},
         true},
        // The map picker is an unsafe key; the others are not.
        {{"DebugKeysEnabled=true"},
         {{2, "LoadSaveScreen"}, {4, ""}, {6, ""}, {8, "LoadSaveScreen"}, {10, "DebugKeyScreen"}},
         true},
        // Without debug keys every key reaches the player, and none opens a screen.
        {{}, {{2, ""}, {10, ""}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mOptions.empty() ? "no debug keys" : c.mOptions.back());
        mStray.clear();
        const std::map<int, StepBlock> steps = Run(keys, 14, c.mOptions);
        ASSERT_EQ(mRun.mExitCode, 0) << mRun.mOutput;
        ASSERT_EQ(steps.size(), 14u) << mRun.mOutput;
        EXPECT_TRUE(mStray.empty()) << mRun.mOutput;
        // The load's update raises no control triggers: the scripts are being read.
        EXPECT_EQ(steps.at(0).mInput, "ai:0 update:0 player:0");
        for (const auto& [step, block] : steps)
        {
            if (step == 0)
                continue;
            const bool debug = c.mDebugTakesF6 && step == 12;
            EXPECT_EQ(block.mInput, debug ? "ai:0 update:0 debug:0" : "ai:0 update:0 player:0 triggers:0")
                << "step " << step;
        }
        std::string top;
        for (int step = 2; step < 14; ++step)
        {
            if (c.mTop.count(step) != 0)
                top = c.mTop.at(step);
            EXPECT_EQ(steps.at(step).mScreens, top.empty() ? kGameplay : top + " " + kGameplay) << "step " << step;
        }
    }
}

TEST_F(PlayerRunTest, NothingPausesBeforeTheWorldsFirstUpdateAndTheKeyboardPausesOnlyWhenTheScriptsAllowIt)
{
    const std::string blocked = "function IsPauseBlocked() return true end\n";
    struct Case
    {
        const char* mName;
        int mEscapeStep;
        std::string mLua;
        bool mPauses;
    };
    const Case cases[] = {
        {"escape while the map begins", 0, "", false},
        {"escape on the running map", 2, "", true},
        {"escape with IsPauseBlocked", 2, blocked, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const std::string events = std::to_string(c.mEscapeStep) + " key down Escape\n" +
                                   std::to_string(c.mEscapeStep + 1) + " key up Escape\n";
        const std::map<int, StepBlock> steps = Run(events, 6, {}, c.mLua);
        ASSERT_EQ(mRun.mExitCode, 0) << mRun.mOutput;
        ASSERT_EQ(steps.size(), 6u) << mRun.mOutput;
        for (int step = 1; step < 6; ++step)
        {
            const bool paused = c.mPauses && step >= c.mEscapeStep;
            EXPECT_EQ(steps.at(step).mScreens, paused ? kPaused : kGameplay) << "step " << step;
        }
    }

    // A pad's own Start button pauses even when the scripts refuse the keyboard's.
    const std::map<int, StepBlock> steps = Run("0 pad add 045E 02EA\n"
                                               "2 key down Escape\n3 key up Escape\n"
                                               "5 pad button 0 start down\n6 pad button 0 start up\n",
                                               9, {}, blocked);
    ASSERT_EQ(mRun.mExitCode, 0) << mRun.mOutput;
    ASSERT_EQ(steps.size(), 9u) << mRun.mOutput;
    for (int step = 1; step < 5; ++step)
        EXPECT_EQ(steps.at(step).mScreens, kGameplay) << "step " << step;
    EXPECT_EQ(steps.at(6).mScreens, kPaused) << mRun.mOutput;
}

// Every step from `first` to the last shows `screens`, has the pad as the input method in the
// steps of `pad` (else the keyboard and mouse) and raises the hot swap in the steps of `swaps`.
void ExpectInputMethods(const std::map<int, StepBlock>& steps, int first, const std::string& screens,
                        const std::set<int>& pad, const std::set<int>& swaps)
{
    for (auto step = steps.find(first); step != steps.end(); ++step)
    {
        const int number = step->first;
        EXPECT_EQ(step->second.mScreens, screens) << "step " << number;
        EXPECT_EQ(step->second.mUseMouse, pad.count(number) != 0 ? "0" : "1") << "step " << number;
        EXPECT_EQ(step->second.Happened("trigger OnControlHotSwap nil"), swaps.count(number) != 0) << "step " << number;
    }
}

TEST_F(PlayerRunTest, AStickPushOrAPadButtonInPlaySwapsToThePadAndAMouseMoveOrAKeyButNoJitterSwapsBack)
{
    const std::map<int, StepBlock> steps = Run("0 pad add 045E 028E\n"
                                               "2 mouse move 100 100\n"
                                               "4 pad axis 0 leftx 30000\n"
                                               "6 pad axis 0 leftx 0\n"
                                               // 2 window pixels are 6 of the design's 1920 x
                                               // 1080: below the 8 a move must cross.
                                               "7 mouse move 102 100\n"
                                               "8 mouse move 122 100\n"
                                               // In play a press of a pad button swaps to the pad
                                               // as the stick does; a key swaps back.
                                               "10 pad button 0 dpdown down\n"
                                               "11 pad button 0 dpdown up\n"
                                               "12 key down Z\n13 key up Z\n",
                                               14, {"UseMouse=true"});
    ASSERT_EQ(mRun.mExitCode, 0) << mRun.mOutput;
    ASSERT_EQ(steps.size(), 14u) << mRun.mOutput;
    ExpectInputMethods(steps, 1, kGameplay, {4, 5, 6, 7, 10, 11}, {4, 8, 10, 12});
}

// Over a menu a pad button swaps only the glyphs to the pad and leaves the cursor to the mouse; a
// key swaps them back.
TEST_F(PlayerRunTest, APadButtonOverAMenuSwapsTheGlyphsButLeavesTheMouse)
{
    const std::map<int, StepBlock> steps = Run("0 pad add 045E 028E\n"
                                               "2 key down Escape\n3 key up Escape\n"
                                               "5 pad button 0 y down\n6 pad button 0 y up\n"
                                               "8 key down Z\n9 key up Z\n",
                                               11, {"UseMouse=true"});
    ASSERT_EQ(mRun.mExitCode, 0) << mRun.mOutput;
    ASSERT_EQ(steps.size(), 11u) << mRun.mOutput;
    ExpectInputMethods(steps, 2, kPaused, {}, {5, 8});
}

TEST_F(PlayerRunTest, TheUseTargetFollowsTheUnitTheChestUsesItselfAndTheHiddenGateAndABlockedPlayerGetNone)
{
    const std::map<int, StepBlock> steps = Run("2 place 190 0\n"
                                               "4 place 410 0\n"
                                               "6 place 3000 0\n"
                                               "8 place 200 290\n"
                                               "10 block Cutscene\n"
                                               "10 place 410 0\n"
                                               "12 unblock All\n",
                                               14);
    ASSERT_EQ(mRun.mExitCode, 0) << mRun.mOutput;
    ASSERT_EQ(steps.size(), 14u) << mRun.mOutput;
    EXPECT_EQ(steps.at(1).mUse, "none");
    EXPECT_EQ(steps.at(2).mUse, "Lever");
    EXPECT_EQ(steps.at(2).mHappened, (std::vector<std::string>{"trigger OnActiveUseTarget Lever"}));
    // Staying by the lever raises nothing more, and nothing uses it.
    EXPECT_EQ(steps.at(3).mUse, "Lever");
    EXPECT_TRUE(steps.at(3).mHappened.empty()) << mRun.mOutput;
    // By the chest: the lever is lost first, and the chest uses itself at once.
    EXPECT_EQ(steps.at(4).mUse, "Chest");
    EXPECT_EQ(steps.at(4).mHappened, (std::vector<std::string>{"trigger OnActiveUseTargetLost Lever",
                                                               "trigger OnActiveUseTarget Chest", "used Chest"}));
    // Far away, nothing is in reach.
    EXPECT_EQ(steps.at(6).mUse, "none");
    EXPECT_EQ(steps.at(6).mHappened, (std::vector<std::string>{"trigger OnActiveUseTargetLost Chest"}));
    // The gate's group is hidden: never a target, though the unit stands on it.
    for (int step = 8; step < 10; ++step)
        EXPECT_EQ(steps.at(step).mUse, "none") << "step " << step;
    EXPECT_EQ(mRun.mOutput.find("Gate"), std::string::npos) << mRun.mOutput;
    // While the player's input is blocked the chest is neither a target nor used; once the block
    // goes, it is both.
    for (int step = 10; step < 12; ++step)
    {
        EXPECT_EQ(steps.at(step).mUse, "none") << "step " << step;
        EXPECT_TRUE(steps.at(step).mHappened.empty()) << "step " << step;
    }
    EXPECT_EQ(steps.at(12).mUse, "Chest");
    EXPECT_TRUE(steps.at(12).Happened("used Chest")) << mRun.mOutput;
}

TEST_F(PlayerRunTest, RumbleRequestsMergeIntoOneMotorCallWithTheFirstRequestsRemainingTime)
{
    struct Case
    {
        const char* mName;
        const char* mPad;
        std::vector<std::string> mOptions;
        // The 16-bit value SDL receives for 0.5 (the pad model's rumble strength applies); empty
        // when nothing may rumble.
        std::string mHalf;
    };
    const Case cases[] = {
        {"a pad of no special strength", "045E 028E", {"UseMouse=false"}, "32767"},
        {"a pad whose model rumbles at 0.8", "045E 02EA", {"UseMouse=false"}, "26214"},
        {"playing with keyboard and mouse", "045E 028E", {"UseMouse=true"}, ""},
        {"the option off", "045E 028E", {"UseMouse=false", "Rumble=false"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const std::map<int, StepBlock> steps = Run(std::string("0 pad add ") + c.mPad +
                                                       "\n"
                                                       "3 rumble 0.5 0.5 1\n"
                                                       "3 rumble 0.5 0.5 1\n"
                                                       "4 rumble 0.2 0.2 0.1\n",
                                                   7, c.mOptions);
        ASSERT_EQ(mRun.mExitCode, 0) << mRun.mOutput;
        ASSERT_EQ(steps.size(), 7u) << mRun.mOutput;
        if (c.mHalf.empty())
        {
            EXPECT_TRUE(mRun.LinesStartingWith("rumble ").empty()) << mRun.mOutput;
            EXPECT_TRUE(mRun.LinesStartingWith("sdl-rumble ").empty()) << mRun.mOutput;
            continue;
        }
        // The two equal requests drive the motors once, for the request's second.
        const std::vector<std::string> first = steps.at(3).Starting("rumble ");
        ASSERT_EQ(first.size(), 1u) << mRun.mOutput;
        EXPECT_TRUE(first[0] == "rumble 0.5 0.5 1000" || first[0] == "rumble 0.5 0.5 999") << first[0];
        EXPECT_EQ(steps.at(3).PadRumbles(), (std::vector<std::string>{"sdl-rumble " + c.mHalf + " " + c.mHalf}));
        // The weaker, shorter request one step later takes the motors for what is left of the first.
        const std::vector<std::string> second = steps.at(4).Starting("rumble ");
        ASSERT_EQ(second.size(), 1u) << mRun.mOutput;
        int ms = 0;
        ASSERT_EQ(std::sscanf(second[0].c_str(), "rumble 0.2 0.2 %d", &ms), 1) << second[0];
        EXPECT_GE(ms, 980);
        EXPECT_LE(ms, 984);
        EXPECT_EQ(steps.at(4).PadRumbles().size(), 1u) << mRun.mOutput;
        // No further request, no further motor call.
        for (int step = 5; step < 7; ++step)
            EXPECT_TRUE(steps.at(step).Starting("rumble ").empty()) << "step " << step;
    }

    // A request whose time has run out by the update still drives the motors for 16 ms.
    const std::map<int, StepBlock> steps = Run("0 pad add 045E 028E\n3 rumble 0.3 0.3 0.0001\n", 5, {"UseMouse=false"});
    ASSERT_EQ(mRun.mExitCode, 0) << mRun.mOutput;
    EXPECT_EQ(steps.at(3).Starting("rumble "), (std::vector<std::string>{"rumble 0.3 0.3 16"})) << mRun.mOutput;
}

TEST_F(PlayerRunTest, BadEventLinesAndArgumentsStopTheRun)
{
    struct Case
    {
        std::vector<std::string> mArguments;
        std::string mEvents;
    };
    const Case cases[] = {
        {{}, ""},                             // no events file
        {{"--steps", "0"}, "1 place 0 0\n"},  // no steps
        {{}, "place 0 0\n"},                  // a line without its step
        {{}, "1 jump 10\n"},                  // no command
        {{}, "1 place 10\n"},                 // a place without its y
        {{}, "1 unblock\n"},                  // an unblock without a name
        {{"--option", "NoSuchOption=1"}, "1 place 0 0\n"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> arguments = c.mArguments;
        if (!c.mEvents.empty())
        {
            mFolder.Write("bad.txt", c.mEvents);
            arguments.push_back("--events");
            arguments.push_back(mFolder.File("bad.txt"));
        }
        const test::ToolRun run = test::RunTool("PlayerRun", arguments, test::ToolErrors::Discard);
        EXPECT_EQ(run.mExitCode, 2) << c.mEvents << run.mOutput;
    }
}

}  // namespace
}  // namespace vel
