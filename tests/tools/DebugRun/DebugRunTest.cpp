// The DebugRun tool, started as a program on scripts of its lines: the debug print's rings and log
// lines, the category cycle and the message timer, the capture without a profiler runtime, the
// version-control client, the editor log, the animation dump and the debug GUI's frame.
#include "Support/FakeP4.h"
#include "Support/Pattern.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Run writes the script to a file, starts the tool on it and returns what it printed, so a test is
// a list of script lines and the output lines they must cause. Each Run is a new process; only the
// files below mFolder last from one to the next.
class DebugRunTest : public testing::Test
{
protected:
    test::ToolRun Run(const std::string& script, const std::vector<std::string>& options = {}) const
    {
        mFolder.Write("script.txt", script);
        std::vector<std::string> arguments;
        for (const std::string& option : options)
        {
            // Every option goes in as a pair of arguments, so a text such as X=960 reaches the
            // tool whole.
            arguments.push_back("--option");
            arguments.push_back(option);
        }
        arguments.insert(arguments.end(),
                         {"--debug-root", mFolder.File("debug"), "--script", mFolder.File("script.txt")});
        std::filesystem::create_directories(mFolder.File("debug"));
        return test::RunTool("DebugRun", arguments, test::ToolErrors::Merge);
    }

    std::string SaveRoot() const { return mFolder.File("data/Orvane II"); }

    test::TempDir mFolder;
    // These initialisers use mFolder, so it has to be declared first. They send the tool's saved
    // data and runtime files into the temporary folder instead of the user's own, and SaveRoot
    // names a folder below this data path.
    test::ScopedEnv mData{"XDG_DATA_HOME", mFolder.File("data").c_str()};
    test::ScopedEnv mRuntime{"XDG_RUNTIME_DIR", mFolder.Path().c_str()};
};

TEST_F(DebugRunTest, PrintsFillTheRingsAndTheLog)
{
    const test::ToolRun run = Run("world 57\n"
                                  "print Default Hit on: Pot\n"
                                  "world none\n"
                                  "print Default Hit on: Pot\n"
                                  "ring Default\n"
                                  "print Default text with %d %s\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("log 57: Hit on: Pot"));
    // Two and not three, because the ring is listed before the last print. That print shows that
    // %d and %s are plain text and not a format to fill in.
    EXPECT_TRUE(run.Has("ring Default count 2 head 0"));
    EXPECT_TRUE(run.Has("line 0 «57: Hit on: Pot»"));
    EXPECT_TRUE(run.Has("line 1 «Hit on: Pot»"));
    EXPECT_TRUE(run.Has("log text with %d %s"));
}

TEST_F(DebugRunTest, TheRingKeepsTheLatestLinesAndAudioNeedsItsCategoryShown)
{
    std::string script;
    for (int i = 1; i <= 1025; ++i)
        script += "print Script line " + std::to_string(i) + "\n";
    script += "ring Script\n"
              "option DebugDisplay=Script\n"
              "print Audio Sound Played: /SFX/Door\n"
              "ring Audio\n"
              "option DebugDisplay=Audio\n"
              "print Audio Sound Played: /SFX/Gate\n"
              "ring Audio\n"
              "print Input {#Pressed}Attack\n"
              "print Network peer 2\n"
              "ring Input\n"
              "ring Network\n";
    const test::ToolRun run = Run(script);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("ring Script count 1024 head 1"));
    EXPECT_TRUE(run.Has("line 0 «line 2»"));
    EXPECT_TRUE(run.Has("line 1023 «line 1025»"));
    EXPECT_TRUE(run.Has("ring Audio count 0 head 0"));
    EXPECT_FALSE(run.Has("log Sound Played: /SFX/Door"));
    EXPECT_TRUE(run.Has("ring Audio count 1 head 0"));
    EXPECT_TRUE(run.Has("log Sound Played: /SFX/Gate"));
    // Input and Network reach their rings although Audio is the category shown, but they write no
    // log line. Audio is stricter: while Script was shown, its print went to neither place.
    EXPECT_TRUE(run.Has("ring Input count 1 head 0"));
    EXPECT_TRUE(run.Has("ring Network count 1 head 0"));
    EXPECT_TRUE(run.LinesStartingWith("log {#Pressed}").empty());
    EXPECT_TRUE(run.LinesStartingWith("log peer").empty());
}

TEST_F(DebugRunTest, CyclingAndTheMessageTimer)
{
    const test::ToolRun run = Run("option DebugDisplay=Things\n"
                                  "cycle +1\n"
                                  "cycle -1\n"
                                  "option DebugDisplay=None\n"
                                  "print Default x\n"
                                  "timer\n"
                                  "input 1\n"
                                  "timer\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("category "), (std::vector<std::string>{"category None", "category Things"}));
    // The print leaves the timer at 3 even with the display at None, and "input 1" takes one off:
    // 3 - 1 = 2.
    EXPECT_EQ(run.LinesStartingWith("timer "), (std::vector<std::string>{"timer 3", "timer 2"}));

    std::vector<std::string> allOff;
    for (const char* name : {"None", "Default", "Script", "Audio", "Camera", "Units", "Things", "Input",
                             "MissingTextures", "TextSystem", "AutoPlay"})
        allOff.push_back(std::string("EnableDebugDisplay") + name + "=false");
    // With every listed category switched off, None included, both directions must still end at
    // None and not search on for one that is enabled.
    const test::ToolRun off = Run("option DebugDisplay=Script\ncycle +1\ncycle -1\n", allOff);
    ASSERT_EQ(off.mExitCode, 0) << off.mOutput;
    EXPECT_EQ(off.LinesStartingWith("category "), (std::vector<std::string>{"category None", "category None"}));
}

TEST_F(DebugRunTest, ACaptureWithoutAProfilerRuntimeFailsWithThreeAndStillRuns)
{
    const test::ToolRun run = Run("capture\nzone Test\nmask\nstop\nmask\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("log No profiler runtime is installed: profiler captures are off")) << run.mOutput;
    EXPECT_TRUE(run.Has("log tmOpen::3"));
    // The two masks differ in bit 0 alone: d is 1101 and c is 1100. The capture sets that bit
    // although opening failed with 3, and stop clears it again.
    EXPECT_EQ(run.LinesStartingWith("mask "), (std::vector<std::string>{"mask 0xfffffffd", "mask 0xfffffffc"}));
}

TEST_F(DebugRunTest, TheVersionControlClientsAnswerLosesItsLineEnd)
{
    test::FakeP4 p4;
    p4.Answer("info", "alice\r\n");
    const test::ToolRun run = Run("p4 -zTag -F %user% info\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("p4 7 «alice»"));
    EXPECT_EQ(p4.Calls(), (std::vector<std::vector<std::string>>{{"-zTag", "-F", "%user%", "info"}}));
}

TEST_F(DebugRunTest, TheEditorLogOfARunReplacesTheLastRunsOne)
{
    const std::string script = "editor-log Engine.Native/Code/Debug/Selection.cpp 1109 Undo transaction: Move\n";
    test::ToolRun run = Run(script);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::string log = SaveRoot() + "/Orvane2-Editor.log";
    EXPECT_TRUE(run.Has("file " + log));
    run = Run(script);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The thread name fills fifteen columns, ten letters and five blanks, and the file name 23,
    // ten blanks and thirteen characters. Just the last part of the source path is logged. The
    // pattern describes one line, so a line left by the first run would be one too many.
    const test::Pattern line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[MainThread     \] {10}Selection\.cpp:1109  )"
                             R"(Undo transaction: Move\r\n)");
    const std::string logged = mFolder.Read("data/Orvane II/Orvane2-Editor.log");
    EXPECT_TRUE(line.Matches(logged)) << logged;
}

TEST_F(DebugRunTest, TheAnimationDumpListsTheManagersInOrder)
{
    const test::ToolRun run = Run("animation DemoDust 3\nanimation DemoDust 1 debug\nanims\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::string file = run.Line("file ");
    // Has to stop the test here, since substr(5), which cuts off "file ", throws on an empty
    // string.
    ASSERT_FALSE(file.empty()) << run.mOutput;
    const std::string path = file.substr(5);
    EXPECT_TRUE(test::Pattern(mFolder.File("debug") + "/anims_[0-9]+\\.txt").Matches(path)) << path;
    // Read takes a path relative to the folder, so the folder's path and one slash are cut off.
    // The entries follow each other in the order they were added, with no separator, and the debug
    // flag leaves no trace.
    EXPECT_EQ(mFolder.Read(path.substr(mFolder.Path().size() + 1)), "{DemoDust}:\t{3}{DemoDust}:\t{1}");
}

TEST_F(DebugRunTest, ConversionsAndTheDebugGuisFrame)
{
    const test::ToolRun run = Run("convert 255 128 0 64\n"
                                  "option X=960\n"
                                  "option Y=600\n"
                                  "screen-pos 1920 1080\n"
                                  "screen-pos 0 0\n"
                                  "imgui\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Each channel is divided by 255: 128 gives 0.50196 and 64 gives 0.25098. The packed form puts
    // alpha in the top byte and red in the lowest, so 64, 0, 128, 255 reads 40 00 80 ff.
    EXPECT_TRUE(run.Has("imvec4 1.00000 0.50196 0.00000 0.25098"));
    EXPECT_TRUE(run.Has("imu32 400080ff"));
    EXPECT_TRUE(run.Has("imu32-alpha0 000080ff"));
    // 960 x 600 scales the design area by a half; the viewport is the whole window.
    EXPECT_TRUE(run.Has("screen-pos 960 540"));
    // Both axes use the factor 960 / 1920 = 0.5, so 1080 maps to 540 and not to 600. The 60 rows
    // left over are not split into a margin, as the origin stays at 0.
    EXPECT_TRUE(run.Has("screen-pos 0 0"));
    int lists = 0;
    int vertices = 0;
    // A missing line makes sscanf return something other than 2, so the counts are never read
    // unset.
    ASSERT_EQ(std::sscanf(run.Line("imgui-draw ").c_str(), "imgui-draw %d %d", &lists, &vertices), 2) << run.mOutput;
    EXPECT_GE(lists, 1);
    EXPECT_GT(vertices, 0);
    EXPECT_TRUE(run.Has("font-scale 0.5"));
}

TEST_F(DebugRunTest, ALineItCannotPlayStopsTheRun)
{
    const test::ToolRun run = Run("print Default before\nwobble\nprint Default after\n");
    // Status 1 means that a script line could not be played, counted from 1, with the lines before
    // it already done. A command line without a value for --script gives 2 instead.
    EXPECT_EQ(run.mExitCode, 1);
    EXPECT_TRUE(run.Has("bad line 2: wobble"));
    EXPECT_FALSE(run.Has("log after"));
    EXPECT_EQ(test::RunTool("DebugRun", {"--script"}, test::ToolErrors::Merge).mExitCode, 2);
}

}  // namespace
}  // namespace vel
