// The PerfDashSample tool, started as a program: the dashboard kept by the running game on the demo
// courtyard, its records, assertions, chart and window text.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Each test writes a small script, runs PerfDashSample on it for a set number of frames and judges
// the records, assertions, plots and window rows it prints. A script line starts with the frame at
// which it acts, followed by a command such as count, memory, group or pause, while the options
// choose which windows are drawn. The fixture points the program's data and runtime folders into a
// temporary one and selects the offscreen video driver, so no display is needed. Runs within one
// test share that folder; separate tests do not.
class PerfDashSampleTest : public testing::Test
{
protected:
    // No check reads the picture: the records, assertions, plots and window rows are printed, and
    // the rows come from a tall context of their own, so a small window, as llvmpipe's cost follows
    // the pixel count.
    test::ToolRun Run(const std::string& script, std::vector<std::string> arguments) const
    {
        // The script has the same name on each call, so a second run in one test replaces the
        // first one's script. An empty script is allowed.
        mFolder.Write("script.txt", script);
        arguments.insert(arguments.end(), {"--script", mFolder.File("script.txt"), "--size", "160x90"});
        return test::RunTool("PerfDashSample", arguments, test::ToolErrors::Discard);
    }

    // This must stay the first member: the environment members below are built from its paths, and
    // members are initialised in order of declaration.
    test::TempDir mFolder;
    test::ScopedEnv mData{"XDG_DATA_HOME", mFolder.File("data").c_str()};
    test::ScopedEnv mRuntime{"XDG_RUNTIME_DIR", mFolder.Path().c_str()};
    test::ScopedEnv mDriver{"SDL_VIDEODRIVER", "offscreen"};
};

TEST_F(PerfDashSampleTest, TheWindowShowsTheRecordsTheirBudgetsAndTheChart)
{
    // The count is set at frame 120 of 130, which leaves the window some frames to show it.
    const test::ToolRun run = Run("120 count 10 950\n", {"--frames", "130", "--option", "PerfDash=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    for (const char* prefix : {"count 10 Things Drawn 950 ", "count 9 Anims Updated ", "count 25 Interned Strings ",
                               "count 20 Model Triangles ", "count 19 Active Binks ", "memory 13 String Intern Buffer ",
                               "memory 0 Texture "})
        EXPECT_NE(run.Line(prefix), "") << prefix << "\n" << run.mOutput;
    // Cutting from the last space leaves the budget, the final number of the line, so the measured
    // value before it may vary from run to run.
    EXPECT_EQ(run.Line("count 9 ").substr(run.Line("count 9 ").rfind(' ')), " 2500");
    EXPECT_EQ(run.Line("count 25 ").substr(run.Line("count 25 ").rfind(' ')), " 262144");
    EXPECT_EQ(run.Line("memory 13 ").substr(run.Line("memory 13 ").rfind(' ')), " 8388608");
    EXPECT_EQ(run.Line("memory 0 ").substr(run.Line("memory 0 ").rfind(' ')), " 2202009600");
    EXPECT_TRUE(run.Has("window Performance Dashboard")) << run.mOutput;
    // 950 of 900 is 105.55 percent, and the row shows it cut to 105, not rounded.
    EXPECT_TRUE(run.Has("| Things Drawn 950 (950) / 900 105%")) << run.mOutput;
    EXPECT_NE(run.Line("| Budget Used ").find("Over Budget!!"), std::string::npos) << run.mOutput;
    // The rows show budgets in larger units than the records: 8388608 / 1024 is 8192 kb, and
    // 2202009600 / 1048576 is 2100 mb.
    EXPECT_NE(run.Line("| String Intern Buffer ").find("/ 8192 kb"), std::string::npos) << run.mOutput;
    EXPECT_NE(run.Line("| Texture ").find("/ 2100 mb"), std::string::npos) << run.mOutput;
    for (const char* shown : {"| Pause", "| Capture", "| Dump HashGuid Strings", "| Timings", "| Memory", "| Objects",
                              "| Bandwidth", "| GPULoad", "| Profiler"})
        EXPECT_TRUE(run.Has(shown)) << shown;
    // Only the start of the line is compared, as the plotted values differ between runs. Both
    // series print 128 points although the run has 130 frames.
    EXPECT_EQ(run.Line("plot fps_plot ").rfind("plot fps_plot series ms:128,fps:128", 0), 0u) << run.mOutput;
}

TEST_F(PerfDashSampleTest, APausedWorldStopsTheMainFramesAndTheButtonUnpauses)
{
    const test::ToolRun run = Run("100 pause\n", {"--frames", "130", "--option", "PerfDash=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Frames count from 0, so frame 99 is the hundredth and reads main 100. The pause at frame 100
    // holds that number to frame 129, while the frames themselves go on. The space after 100 keeps
    // 1000 from matching.
    EXPECT_EQ(run.Line("frame 99 ").rfind("frame 99 main 100 ", 0), 0u) << run.mOutput;
    EXPECT_EQ(run.Line("frame 129 ").rfind("frame 129 main 100 ", 0), 0u) << run.mOutput;
    EXPECT_TRUE(run.Has("| Unpause")) << run.mOutput;
}

TEST_F(PerfDashSampleTest, OverrunsAssertAndTheOptionsChooseWhatIsDrawn)
{
    const test::ToolRun lua =
        Run("0 memory 3 157286400\n", {"--frames", "130", "--option", "EnableOutOfMemoryAsserts=true"});
    ASSERT_EQ(lua.mExitCode, 0) << lua.mOutput;
    // The memory is over from frame 0 on, yet 130 frames give one line: the assertion is not
    // repeated per frame.
    EXPECT_EQ(lua.LinesStartingWith("assert Out of Lua Memory: ").size(), 1u) << lua.mOutput;
    // Drawn with neither window option on, the window is absent.
    EXPECT_FALSE(lua.Has("window Performance Dashboard"));

    // Both groups get the same figure, and the message names PerfNorth as the worst.
    const test::ToolRun art =
        Run("0 group PerfNorth 162000\n0 group PerfSouth 162000\n",
            {"--frames", "3", "--option", "PerfDashFpsOnly=true", "--option", "PerfDashWarnings=true"});
    ASSERT_EQ(art.mExitCode, 0) << art.mOutput;
    EXPECT_NE(art.Line("assert Static texture pixel budget exceeded for map Courtyard01 ")
                  .find("Worst budget 60 for PerfNorth"),
              std::string::npos)
        << art.mOutput;
    // The frame-rate option still opens the dashboard window, but without its Timings entry, and
    // the warnings get a window of their own.
    EXPECT_TRUE(art.Has("window Performance Dashboard")) << art.mOutput;
    EXPECT_TRUE(art.Has("window perfdash_warnings")) << art.mOutput;
    EXPECT_FALSE(art.Has("| Timings")) << art.mOutput;

    // With the full dashboard on, the separate warnings window stays away even though its option
    // is set.
    const test::ToolRun open =
        Run("", {"--frames", "3", "--option", "PerfDash=true", "--option", "PerfDashWarnings=true"});
    ASSERT_EQ(open.mExitCode, 0) << open.mOutput;
    EXPECT_FALSE(open.Has("window perfdash_warnings")) << open.mOutput;
}

}  // namespace
}  // namespace vel
