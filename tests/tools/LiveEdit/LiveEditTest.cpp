// The LiveEdit tool, started as a program: the live editor driven by key presses, commands and cursor
// moves on the editor map of tests/data/LiveEdit (crates 101 and 102 among "Walls", pillar 103 among
// "Props", the unselectable barrel 104) inside a copy of the demo content, and the map text writer's
// arrays.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{

namespace fs = std::filesystem;

// The demo content with the editor map beside its own maps; the assets folder sits beside it as
// beside the repository's content.
class LiveEditToolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path repository = fs::weakly_canonical(fs::path(test::DataPath("../..")));
        const fs::path content = mRoot / "Content";
        fs::create_directories(content / "Maps");
        fs::create_directory_symlink(repository / "Assets", mRoot / "Assets");
        for (const fs::directory_entry& entry : fs::directory_iterator(repository / "Content"))
        {
            if (entry.path().filename() != "Maps")
                fs::create_symlink(entry.path(), content / entry.path().filename());
        }
        for (const char* file : {"EditorFixture.map_text", "EditorFixture.thing_text"})
            fs::create_symlink(fs::path(test::DataPath("LiveEdit/Maps")) / file, content / "Maps" / file);
    }

    test::ToolRun Run(const std::string& script)
    {
        const std::string path = mDir.File("script.txt");
        std::ofstream(path) << script;
        return test::RunTool("LiveEdit", {(mRoot / "Content").string(), "EditorFixture", "--script", path},
                             test::ToolErrors::Discard);
    }

    static std::string Record(const test::ToolRun& run, int id, size_t skip = 0)
    {
        return run.Line("record " + std::to_string(id) + " ", skip);
    }

    test::TempDir mDir;
    fs::path mRoot = fs::path(mDir.Path());
};

TEST_F(LiveEditToolTest, F5StartsEditingAndTheSelectionCommandsKeepTheirHistory)
{
    const test::ToolRun run = Run("step 2\n"
                                  "key F5\n"
                                  "print editing\n"
                                  "key ctrl shift alt A\n"
                                  "print selection\n"
                                  "clipboard { 101, 102, }\n"
                                  "command GoToClipboard\n"
                                  "print selection\n"
                                  "print stacks\n"
                                  "command UndoSelectionHistory\n"
                                  "print selection\n"
                                  "clipboard no ids here\n"
                                  "command GoToClipboard\n"
                                  "print selection\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("editing 1 1")) << run.mOutput;
    EXPECT_TRUE(run.Has("editor StartLiveEditing"));
    // Ctrl+Shift+Alt+A is "SelectAll": everything selectable, in no set order.
    const std::string all = run.Line("selection ");
    for (const char* id : {"101", "102", "103"})
        EXPECT_NE(all.find(id), std::string::npos) << all;
    EXPECT_EQ(all.find("104"), std::string::npos) << all;
    EXPECT_EQ(run.Line("selection ", 1), "selection 101,102");
    EXPECT_TRUE(run.Has("history-undo 1 PrevSelection"));
    EXPECT_EQ(run.Line("selection ", 2), all);
    EXPECT_EQ(run.Line("selection ", 3), "selection -");
}

TEST_F(LiveEditToolTest, FlipUndoRedoAndTheWheelCommandsLeaveOneStepEach)
{
    const test::ToolRun run = Run("key F5\n"
                                  "clipboard { 101, 102, }\n"
                                  "command GoToClipboard\n"
                                  "command FlipSelectionHorizontal\n"
                                  "print records\n"
                                  "print stacks\n"
                                  "print unsaved\n"
                                  "command Undo\n"
                                  "print records\n"
                                  "print stacks\n"
                                  "command Redo\n"
                                  "print stacks\n"
                                  "command Undo\n"
                                  "command Undo\n"
                                  "command ColorSelectionDown\n"
                                  "print records\n"
                                  "command ResetSelectionColor\n"
                                  "print records\n"
                                  "print stacks\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::string flipped101 = Record(run, 101);
    EXPECT_NE(flipped101.find("loc 300.000 0.000 angle 330.000"), std::string::npos) << flipped101;
    EXPECT_NE(flipped101.find("skew 160.000 1.000"), std::string::npos) << flipped101;
    EXPECT_NE(flipped101.find("flip 1 0"), std::string::npos) << flipped101;
    const std::string flipped102 = Record(run, 102);
    EXPECT_NE(flipped102.find("loc 200.000 0.000 angle 0.000"), std::string::npos) << flipped102;
    EXPECT_NE(flipped102.find("skew 180.000 1.000 "), std::string::npos) << flipped102;
    EXPECT_NE(flipped102.find("live 200.000 0.000"), std::string::npos) << flipped102;
    EXPECT_EQ(run.Line("undo "), "undo 1 MapThingChanged");
    EXPECT_TRUE(run.Has("unsaved 1"));

    const std::string restored = Record(run, 101, 1);
    EXPECT_NE(restored.find("loc 200.000 0.000 angle 30.000"), std::string::npos) << restored;
    EXPECT_NE(restored.find("flip 0 0"), std::string::npos) << restored;
    EXPECT_EQ(run.Line("undo ", 1), "undo 0");
    EXPECT_EQ(run.Line("redo ", 1), "redo 1 MapThingsChanged");
    EXPECT_TRUE(run.Has("editor Undo transaction: MapThingChanged"));
    EXPECT_EQ(run.Line("undo ", 2), "undo 1 MapThingsChanged");
    EXPECT_TRUE(run.Has("editor Redo transaction: MapThingsChanged"));
    EXPECT_TRUE(run.Has("editor Empty Undo stack"));

    EXPECT_NE(Record(run, 101, 2).find("color 250 250 250 255"), std::string::npos);
    EXPECT_NE(Record(run, 101, 3).find("color 255 255 255 255"), std::string::npos);
    EXPECT_EQ(run.Line("undo ", 3), "undo 2 MapThingChanged MapThingChanged");
    EXPECT_EQ(run.Line("redo ", 3), "redo 0");
}

TEST_F(LiveEditToolTest, AlignmentGroupsGridAndPickingFollowTheCursor)
{
    const test::ToolRun run = Run("key F5\n"
                                  "clipboard 103\n"
                                  "command GoToClipboard\n"
                                  "command AlignHorizontal\n"
                                  "print stacks\n"
                                  "clipboard 101 103\n"
                                  "command GoToClipboard\n"
                                  "command AlignHorizontal\n"
                                  "print records\n"
                                  "print stacks\n"
                                  "clipboard 101\n"
                                  "command GoToClipboard\n"
                                  "command SelectionGroupUp\n"
                                  "print records\n"
                                  "command SelectionGroupDown\n"
                                  "print records\n"
                                  "command CycleDrawGrid\n"
                                  "print option EditorDrawGridBeforeGroup\n"
                                  "command CycleDrawGrid\n"
                                  "print option EditorDrawGridBeforeGroup\n"
                                  "command CycleDrawGrid\n"
                                  "print option EditorDrawGridBeforeGroup\n"
                                  "mouse on 103\n"
                                  "print pick\n"
                                  "mouse 2000 2000\n"
                                  "print pick\n"
                                  "clipboard 103\n"
                                  "command GoToClipboard\n"
                                  "mouse 900 300\n"
                                  "command TeleportSelectionToCursor\n"
                                  "print pick\n"
                                  "print records\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("undo "), "undo 0") << "one thing aligns with nothing";
    EXPECT_NE(Record(run, 101).find("loc 200.000 100.000"), std::string::npos) << Record(run, 101);
    EXPECT_NE(Record(run, 103).find("loc 600.000 100.000"), std::string::npos) << Record(run, 103);
    EXPECT_EQ(run.Line("undo ", 1), "undo 1 MapThingChanged");
    EXPECT_NE(Record(run, 101, 1).find("groups Props "), std::string::npos) << Record(run, 101, 1);
    EXPECT_NE(Record(run, 101, 2).find("groups Walls "), std::string::npos) << Record(run, 101, 2);
    EXPECT_EQ(run.LinesStartingWith("option EditorDrawGridBeforeGroup "),
              (std::vector<std::string>{"option EditorDrawGridBeforeGroup Shadows",
                                        "option EditorDrawGridBeforeGroup Overlay",
                                        "option EditorDrawGridBeforeGroup Background"}));
    EXPECT_EQ(run.Line("pick "), "pick 103");
    EXPECT_EQ(run.Line("pick ", 1), "pick -");
    EXPECT_EQ(run.Line("pick ", 2), "pick 103") << "the moved pillar is found at the cursor";
    EXPECT_EQ(Record(run, 103, 3).find("loc 600.000 100.000"), std::string::npos) << Record(run, 103, 3);
}

TEST_F(LiveEditToolTest, BadScriptsAndMapsExitWithTheirStatus)
{
    EXPECT_EQ(Run("frobnicate\n").mExitCode, 2);
    EXPECT_EQ(Run("command NoSuchCommand\n").mExitCode, 2);
    EXPECT_EQ(
        test::RunTool("LiveEdit", {(mRoot / "Content").string(), "EditorFixture"}, test::ToolErrors::Discard).mExitCode,
        2);
    const std::string path = mDir.File("empty.txt");
    std::ofstream(path) << "step\n";
    EXPECT_EQ(test::RunTool("LiveEdit", {(mRoot / "Content").string(), "NoSuchMap", "--script", path},
                            test::ToolErrors::Discard)
                  .mExitCode,
              1);
}

TEST(LiveEditArrayTest, TheWriterArraysPrintExactly)
{
    const test::ToolRun ints = test::RunTool("LiveEdit", {"--array", "ints", "AttachedIDs", "5", "7"});
    EXPECT_EQ(ints.mExitCode, 0);
    EXPECT_EQ(ints.mLines, (std::vector<std::string>{"{", "  \"AttachedIDs\": [", "    5,", "    7", "  ]", "}"}));
    const test::ToolRun empty = test::RunTool("LiveEdit", {"--array", "ints", "AttachedIDs"});
    ASSERT_GE(empty.mLines.size(), 2u);
    EXPECT_EQ(empty.mLines[1], "  \"AttachedIDs\": []");
    const test::ToolRun points = test::RunTool("LiveEdit", {"--array", "points", "Points", "1,2.5"});
    EXPECT_TRUE(points.Has("      \"X\": 1.000,"));
    EXPECT_TRUE(points.Has("      \"Y\": 2.500"));
    const test::ToolRun names = test::RunTool("LiveEdit", {"--array", "names", "GroupNames", "Walls", ""});
    EXPECT_TRUE(names.Has("    \"Walls\","));
    EXPECT_TRUE(names.Has("    \"\""));
    const test::ToolRun groups = test::RunTool("LiveEdit", {"--array", "groups", "ThingGroups", "Yard"});
    EXPECT_TRUE(groups.Has("      \"Id\": \"Yard\","));
    EXPECT_EQ(test::RunTool("LiveEdit", {"--array", "floats", "X"}, test::ToolErrors::Discard).mExitCode, 2);
}

}  // namespace
}  // namespace vel
