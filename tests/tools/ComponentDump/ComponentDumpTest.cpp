// The ComponentDump tool on the record fixture and on scripted components, over the demo content's
// menu banks.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class ComponentDumpTest : public testing::Test
{
protected:
    // The tool's default content is the demo tree beside the game program, whose menu banks hold
    // "/GUI/Click".
    test::ToolRun Run(const std::vector<std::string>& arguments) { return test::RunTool("ComponentDump", arguments); }

    // Writes the script into the test's own folder, replacing an earlier one, and has the tool
    // play it with --run.
    test::ToolRun RunScript(const std::string& script)
    {
        const std::string path = mFolder.Path() + "/script.txt";
        std::ofstream(path) << script;
        return Run({"--run", path});
    }

    test::TempDir mFolder;
    // Declared after mFolder because it needs the folder's path, and destroyed before it. It is in
    // place before a test body starts the tool.
    test::ScopedEnv mDataHome{"XDG_DATA_HOME", mFolder.Path().c_str()};
};

TEST_F(ComponentDumpTest, TheFixtureChainAndItsReports)
{
    const test::ToolRun run = Run({test::DataPath("ComponentData/Chain.sjson"), "--entry", "Last", "--entry", "Odd"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> reports = run.LinesStartingWith("ASSERT ");
    // Compares the complete list, so any further report from the fixture would fail the test.
    EXPECT_EQ(reports, (std::vector<std::string>{"ASSERT false", "ASSERT Unknown ComponentData attribute: Bogus"}));
    const size_t last = run.IndexOf("entry Last");
    const size_t odd = run.IndexOf("entry Odd");
    // Last has to come before Odd, because the checks below rely on it: the first line with a
    // prefix belongs to Last, and the index 1 picks the second, which belongs to Odd.
    ASSERT_LT(last, odd);
    EXPECT_EQ(run.Line("Width = "), "Width = 300");
    EXPECT_EQ(run.Line("Height = "), "Height = 60");
    EXPECT_EQ(run.Line("Font = "), "Font = Default");
    EXPECT_EQ(run.Line("Justification = "), "Justification = LEFT");
    EXPECT_EQ(run.Line("Graphic = "), "Graphic = GUI/Icons/Sword");
    EXPECT_EQ(run.Line("PressSound = "), "PressSound = /GUI/Click");
    EXPECT_EQ(run.Line("Red = "), "Red = 0.25");
    // The entry that names no justification keeps the default; its font is none.
    EXPECT_EQ(run.Line("Justification = ", 1), "Justification = CENTER");
    EXPECT_EQ(run.Line("Font = ", 1), "Font = ");
    EXPECT_EQ(run.Line("GetSelectedColor ", 1), "GetSelectedColor 255 0 0 255");
}

TEST_F(ComponentDumpTest, LookupsAndEnumerationsByName)
{
    // Field names are matched with their case: "justification" finds no field and gives type None,
    // while "Name" and "X" are found.
    const test::ToolRun run = Run({test::DataPath("ComponentData/Chain.sjson"), "--entry", "none", "--get",
                                   "justification", "--get", "Name", "--get", "X", "--get", "PressSound", "--get",
                                   "Material", "--set-enum", "Justification=sideways", "--set-enum", "Scale=2"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("field justification type None bytes 0 5"));
    EXPECT_TRUE(run.Has("field Name type String bytes 0 5"));
    EXPECT_TRUE(run.Has("field X type Float bytes 0 9"));
    EXPECT_TRUE(run.Has("field PressSound type SoundCue bytes 1 8"));
    EXPECT_TRUE(run.Has("field Material type None bytes 0 5"));
    const size_t report = run.IndexOf("ASSERT Unknown ThingData enum value: sideways");
    // The report has to stand directly before the result. An unknown value still counts as set and
    // gives LEFT, whereas Scale, which is no enumeration, returns false.
    EXPECT_EQ(run.IndexOf("set Justification true LEFT"), report + 1);
    EXPECT_TRUE(run.Has("set Scale false"));
}

TEST_F(ComponentDumpTest, AScriptedFadeInPlaysItsSoundOnce)
{
    // Thirty updates of 1/60 second make 0.5 seconds, exactly the length of the fade.
    const test::ToolRun run = RunScript("data FadeInSound /GUI/Click\nfadeout 0\nfadein 0.5\nupdate 1/60 30\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("sound "), std::vector<std::string>{"sound /GUI/Click"});
    const std::vector<std::string> states = run.LinesStartingWith("t ");
    ASSERT_EQ(states.size(), 30u);
    // Index 14 is the 15th update: 15/60 is 0.25 seconds, half of the fade, so the opacity is 0.5.
    // Index 29 is the last update, where the fade is complete.
    EXPECT_EQ(states[14], "t 0.25 opacity 0.5 target 1 pos 0 0 scale 1 flash off");
    EXPECT_EQ(states[29], "t 0.5 opacity 1 target 1 pos 0 0 scale 1 flash off");
}

TEST_F(ComponentDumpTest, AScriptedFlashAndSelection)
{
    // The first update of 0 shows the flash at its start. The two equal steps after it take the
    // value from 0.3 up to 0.8 and back down to 0.3.
    const test::ToolRun run = RunScript("flash restart\nupdate 0\nupdate 0.785398\nupdate 0.785398\n"
                                        "data SelectionSound /GUI/Click\nselect self\nselect none\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> states = run.LinesStartingWith("t ");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_NE(states[0].find("flash 0.3"), std::string::npos) << states[0];
    EXPECT_NE(states[1].find("flash 0.8"), std::string::npos) << states[1];
    EXPECT_NE(states[2].find("flash 0.3"), std::string::npos) << states[2];
    // Selecting plays the sound and deselecting does not, so two changes of the selection give one
    // sound.
    EXPECT_EQ(run.LinesStartingWith("sound "), std::vector<std::string>{"sound /GUI/Click"});
    // The prefix also takes in the "callback SelectedComponent" lines, so the four cover both
    // kinds over the two changes.
    EXPECT_EQ(run.LinesStartingWith("callback Selected").size(), 4u);
    EXPECT_LT(run.IndexOf("callback SelectedComponent"), run.IndexOf("sound /GUI/Click"));
}

}  // namespace
}  // namespace vel
