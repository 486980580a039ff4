// The TextThings tool over scripts of its own, started as a program: boxes made, changed and
// destroyed by the script actions, the pool's limit, the steps of things that keep their own time
// and the explorer's windows.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Starts the TextThings tool on short Lua scripts and compares the lines it prints about things,
// their boxes, the pool and the explorer. Each test hands its script to Run, which saves it in a
// temporary folder and returns the finished run unjudged. The tests check the exit code first,
// since the printed lines mean little after a failed start, and one test expects the failures
// themselves.
class TextThingsToolTest : public testing::Test
{
protected:
    test::ToolRun Run(const std::string& script, const std::vector<std::string>& extra = {})
    {
        // The same file is overwritten by each run, so a test can start the tool several times
        // with different scripts.
        const std::string path = mFolder.File("script.lua");
        mFolder.Write("script.lua", script);
        // The script's path comes first and the options after it.
        std::vector<std::string> arguments = {path};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return test::RunTool("TextThings", arguments, test::ToolErrors::Discard);
    }

    test::TempDir mFolder;
};

TEST_F(TextThingsToolTest, ScriptsMakeChangeAndDestroyBoxesStepByStep)
{
    // Thing 2 gets two boxes and loses only the older one, "a". Thing 1 keeps a single box,
    // because Append adds to its text after two line breaks and does not make a new box.
    const test::ToolRun run = Run(R"(
CreateTextBox({ Id = 1, RawText = "first" })
CreateTextBox({ Id = 2, RawText = "a" })
CreateTextBox({ Id = 2, RawText = "b" })
ModifyTextBox({ Id = 1, NumLineBreaks = 2, Append = true, RawText = "x", FadeDuration = 0.5 })
DestroyTextBox({ Id = 2, FirstOnly = true })
)",
                                  {"--steps", "2"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // A fade over 0.5 seconds runs at a rate of 2 per second, and the opacity shown is one
    // sixtieth of a second at that rate: 2 / 60 = 0.0333333.
    EXPECT_EQ(run.Line("thing 1 "), "thing 1 boxes 1 [«first \\n  \\n x» opacity 0.0333333 rate 2 scale 1 limit 0]")
        << run.mOutput;
    // The 22 are bytes, not characters: 17 up to the bracket, two for each quotation mark and one
    // for the "b". What follows, such as the opacity, is left out of the comparison.
    EXPECT_EQ(run.Line("thing 2 ").substr(0, 22), "thing 2 boxes 1 [«b»");
    // Three boxes were made and one destroyed, which leaves one for each of the two things.
    EXPECT_EQ(run.Line("pool "), "pool created 3 deleted 1 active 2");
    EXPECT_EQ(run.Line("system "), "system 2 things");

    const test::ToolRun emptied = Run(R"(
CreateTextBox({ Id = 3, RawText = "gone" })
DestroyTextBox({ Id = 3, AffectText = "" })
)");
    ASSERT_EQ(emptied.mExitCode, 0) << emptied.mOutput;
    // Once its only box is gone the thing is still printed with 0 boxes, but the system no longer
    // counts it.
    EXPECT_TRUE(emptied.Has("thing 3 boxes 0")) << emptied.mOutput;
    EXPECT_TRUE(emptied.Has("system 0 things")) << emptied.mOutput;
}

TEST_F(TextThingsToolTest, The512thBoxOverflowsThePool)
{
    // 1 + i % 3 spreads the boxes over the things 1 to 3, so the limit reached is that of the
    // shared pool and not of one thing.
    const test::ToolRun run = Run("for i = 1, 512 do CreateTextBox({ Id = 1 + i % 3, RawText = 'n' }) end");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The warning must come once, although many more boxes are made after the mark has been
    // passed.
    EXPECT_EQ(run.LinesStartingWith("ASSERT GUIComponentTextBox Pool is at 90% capacity").size(), 1u) << run.mOutput;
    EXPECT_TRUE(run.Has("ASSERT GUIComponentTextBox Pool overflow, out of items (512)")) << run.mOutput;
    // The 512th request makes no box: 511 are created and all of them stay active. The run still
    // ends with exit code 0.
    EXPECT_TRUE(run.Has("pool created 511 deleted 0 active 511")) << run.mOutput;
}

TEST_F(TextThingsToolTest, AThingOfFractionZeroKeepsItsStepWhileTheWorldSlowsDown)
{
    const test::ToolRun run = Run("for id = 1, 3 do CreateTextBox({ Id = id, RawText = 'tick' }) end",
                                  {"--speed", "0.5", "--fraction", "1", "0", "--fraction", "3", "0.5"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Fraction 0 shields thing 1 from the slowdown, so it keeps the full step of 1/60. Thing 2 has
    // no fraction and takes the world's half speed, 1/120.
    EXPECT_TRUE(run.Has("dt 1 0.0166667")) << run.mOutput;
    EXPECT_TRUE(run.Has("dt 2 0.00833333")) << run.mOutput;
    // Fraction 0.5 gives 1/90, two thirds of the full step. A plain average of the full and the
    // halved step would be 0.0125, so the mix is not linear in the step.
    EXPECT_TRUE(run.Has("dt 3 0.0111111")) << run.mOutput;
}

TEST_F(TextThingsToolTest, TheExplorerListsItsWindowsAndFivePinsStartTheHighlightsAtRed)
{
    const test::ToolRun run =
        Run("for i = 1, 5 do CreateTextBox({ Id = 1 + i % 3, RawText = 'pin', FadeOpacity = 1 }) end",
            {"--explorer", mFolder.File("explorer.png"), "--pin"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    for (const char* label :
         {"| === Textbox Explorer === (right-click textbox to pin it)", "| ### Memory Info ###",
          "| ### Textbox Leaks ###", "| [ ] Font Explorer Textbox Explorer", "| [x] Font Explorer Font Viewer"})
        EXPECT_TRUE(run.Has(label)) << label << "\n" << run.mOutput;
    const std::vector<std::string> highlights = run.LinesStartingWith("highlight ");
    // One highlight for each pinned box; the fatal check protects the indexing below.
    ASSERT_EQ(highlights.size(), 5u) << run.mOutput;
    EXPECT_EQ(highlights[0], "highlight 255 0 0 64");
    EXPECT_EQ(highlights[1], "highlight 0 255 255 64");
    // The fifth highlight has the first one's red again, so the colours repeat within five pins.
    // The third and fourth are not compared.
    EXPECT_EQ(highlights[4], "highlight 255 0 0 64");
}

TEST_F(TextThingsToolTest, BadArgumentsAndBrokenScriptsFail)
{
    // Run puts a script path in front of every call, so the case without arguments has to start
    // the tool directly.
    EXPECT_EQ(test::RunTool("TextThings", {}, test::ToolErrors::Discard).mExitCode, 2);
    // An empty script is valid Lua, so the refusal comes from the negative step count. Exit code 2
    // stands for bad arguments and 1 for a script that fails.
    EXPECT_EQ(Run("", {"--steps", "-1"}).mExitCode, 2);
    EXPECT_EQ(Run("this is not lua").mExitCode, 1);
}

}  // namespace
}  // namespace vel
