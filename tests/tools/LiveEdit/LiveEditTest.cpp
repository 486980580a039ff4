// The LiveEdit tool, started as a program: the live editor driven by key presses, commands and cursor
// moves on the editor map of tests/data/LiveEdit (crates 101 and 102 among "Walls", pillar 103 among
// "Props", the unselectable barrel 104) inside a copy of the demo content, and the map text writer's
// arrays.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        for (const char* file :
             {"EditorFixture.map_text", "EditorFixture.thing_text", "EditorInput.map_text", "EditorInput.thing_text"})
            fs::create_symlink(fs::path(test::DataPath("LiveEdit/Maps")) / file, content / "Maps" / file);
    }

    test::ToolRun Run(const std::string& script, const std::string& map = "EditorFixture",
                      const std::vector<std::string>& options = {})
    {
        const std::string path = mDir.File("script.txt");
        std::ofstream(path) << script;
        std::vector<std::string> arguments = {(mRoot / "Content").string(), map, "--script", path};
        for (const std::string& option : options)
        {
            arguments.push_back("--option");
            arguments.push_back(option);
        }
        return test::RunTool("LiveEdit", arguments, test::ToolErrors::Discard);
    }

    // The input map, editing from the start.
    test::ToolRun RunInput(const std::string& script)
    {
        return Run("step 2\n" + script, "EditorInput", {"EditingMode=true"});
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

// The parts of a record line that a flag test reads.
std::string Flags(const std::string& record)
{
    const size_t at = record.find(" frozen ");
    return at == std::string::npos ? record : record.substr(at + 1, record.find(" live ") - at - 1);
}

TEST_F(LiveEditToolTest, FlagsTakeNoUndoStepAndWalkTheGroupTree)
{
    const test::ToolRun run = RunInput("clipboard 102\n"
                                       "command GoToClipboard\n"
                                       "command ToggleVisible\n"
                                       "print records\n"
                                       "print unsaved\n"
                                       "command ToggleFrozen\n"
                                       "print records\n"
                                       "print unsaved\n"
                                       "command ToggleFrozen\n"
                                       "print records\n"
                                       "print stacks\n"
                                       "command VisibleAll\n"
                                       "print records\n"
                                       "window SetGroupVisible Yard 0\n"
                                       "print records\n"
                                       "command SelectableNone\n"
                                       "command SelectableAll\n"
                                       "print records\n"
                                       "clipboard { }\n"
                                       "command GoToClipboard\n"
                                       "command FocusSelectableCurrentGroups\n"
                                       "print records\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(Flags(Record(run, 102, 0)), "frozen 0 selectable 1 visible 0");
    EXPECT_EQ(run.Line("unsaved "), "unsaved 0") << "Visible is not saved with the map";
    EXPECT_EQ(Flags(Record(run, 102, 1)), "frozen 1 selectable 1 visible 0");
    EXPECT_EQ(run.Line("unsaved ", 1), "unsaved 1");
    EXPECT_EQ(Flags(Record(run, 102, 2)), "frozen 0 selectable 1 visible 0");
    EXPECT_EQ(run.Line("undo "), "undo 0");
    for (int id : {1, 101, 102, 103, 104})
    {
        EXPECT_NE(Flags(Record(run, id, 3)).find("visible 1"), std::string::npos) << id << " after VisibleAll";
        // Yard's children's records are hidden through the child list; the hero stands elsewhere.
        EXPECT_NE(Flags(Record(run, id, 4)).find(id == 1 ? "visible 1" : "visible 0"), std::string::npos) << id;
        EXPECT_NE(Flags(Record(run, id, 5)).find("selectable 1"), std::string::npos) << id << " after SelectableAll";
        EXPECT_NE(Flags(Record(run, id, 6)).find("selectable 0"), std::string::npos) << id << " with nothing selected";
    }
}

TEST_F(LiveEditToolTest, ClicksSelectAndARightClickWithoutMovementDeselects)
{
    const std::string click = "button down left\nstep 1\nbutton up left\nstep 1\n";
    const test::ToolRun run = RunInput("mouse on 101\n" + click + "print selection\n" + "down shift\nmouse on 102\n" +
                                       click + "up shift\nprint selection\n" + "mouse on 101\n" + click +
                                       "print selection\n" + "button down right\nstep 1\nbutton up right\nstep 1\n" +
                                       "print selection\nmouse on 103\nprint hover\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("selection "),
              (std::vector<std::string>{"selection 101", "selection 101,102", "selection 101", "selection -"}));
    EXPECT_EQ(run.Line("hover "), "hover 103");
}

TEST_F(LiveEditToolTest, LassosPickTheSelectableInsideAndTheSummaryFollowsOnce)
{
    auto lasso = [](const char* key) {
        return std::string("down ") + key + "\nmouse -300 0\nbutton down left\nstep 1\nmouse 900 0\n" +
               "button up left\nstep 1\nup " + key + "\n";
    };
    const test::ToolRun run = RunInput("print summary\n" + lasso("B") + "print selection\nstep 10\nprint summary\n" +
                                       lasso("N") + "print selection\n" +
                                       // Vertex snap: 101 dragged with S towards 102's left edge.
                                       "clipboard 101\ncommand GoToClipboard\ndown S\nmouse on 101\n"
                                       "button down left\nstep 1\nmouse 275 20\nbutton up left\nstep 1\nup S\n"
                                       "print records\nprint stacks\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("selection "), "selection 101,102,103") << "not the unselectable hero and barrel";
    const std::string before = run.Line("summary ");
    const std::string after = run.Line("summary ", 1);
    ASSERT_FALSE(after.empty());
    const int sent = std::stoi(before.substr(8));
    EXPECT_EQ(after, "summary " + std::to_string(sent + 1) +
                         " names Crate=101,102;Pillar=103 parallax - color 255 255 255 255 intensity 1.000 "
                         "hsv 0.000 0.000 0.000 skew 6.667 1.000");
    EXPECT_EQ(run.Line("selection ", 1), "selection -");
    const std::string snapped = Record(run, 101);
    EXPECT_TRUE(snapped.find("loc 252.000 0.000 ") != std::string::npos ||
                snapped.find("loc 252.000 48.000 ") != std::string::npos ||
                snapped.find("loc 252.000 -48.000 ") != std::string::npos)
        << snapped;
    EXPECT_EQ(run.Line("undo "), "undo 1 MapThingChanged");
}

TEST_F(LiveEditToolTest, ScaleAndRotateDragsTakeOneUndoStepEach)
{
    const std::string drag = "button down left\nstep 1\nmouse 600 0\nbutton up left\nstep 1\n";
    const test::ToolRun run = RunInput("clipboard 101 102\ncommand GoToClipboard\n"
                                       "mouse screen 960 800\nstep 1\ndown ctrl\nbutton down left\nstep 1\n"
                                       "mouse screen 960 300\nstep 1\nbutton up left\nstep 1\nup ctrl\n"
                                       "print records\nprint stacks\n"
                                       "clipboard 103\ncommand GoToClipboard\ndown ctrl\ndown alt\n"
                                       "option EditorAngleSnapping 10\nmouse 700 100\n" +
                                       drag + "print records\noption EditorAngleSnapping 0\nmouse 700 100\n" + drag +
                                       "up alt\nup ctrl\nprint records\nprint stacks\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_NE(Record(run, 101).find("loc 150.000 0.000 angle 0.000 scale 2.000 "), std::string::npos)
        << Record(run, 101);
    EXPECT_NE(Record(run, 102).find("loc 350.000 0.000 angle 0.000 scale 2.000 "), std::string::npos)
        << Record(run, 102);
    EXPECT_EQ(run.Line("undo "), "undo 1 MapThingChanged") << "one step for the whole drag";
    EXPECT_NE(Record(run, 103, 1).find(" angle 10.000 "), std::string::npos) << "exactly one snapping step";
    EXPECT_NE(Record(run, 103, 2).find(" angle 100.000 "), std::string::npos) << "the whole turn without snapping";
    EXPECT_EQ(run.Line("undo ", 1), "undo 3 MapThingChanged MapThingChanged MapThingChanged");
}

TEST_F(LiveEditToolTest, WindowEditsParseClampAndTakeOneStepPerDrag)
{
    const test::ToolRun run = RunInput("clipboard 103\ncommand GoToClipboard\n"
                                       "window SetSelectionPropertyText SortIndex 12abc\n"
                                       "print field 103 SortIndex\n"
                                       "window SetSelectionPropertyText Collision true\n"
                                       "print field 103 Collision\n"
                                       "window SetSelectionPropertyText CreatesShadows True\n"
                                       "print field 103 CreatesShadows\n"
                                       "window SetSelectionPropertyText CreatesShadows true\n"
                                       "print field 103 CreatesShadows\n"
                                       "print stacks\n"
                                       "window SetSelectionColorChannel 0 0.5\n"
                                       "print records\n"
                                       "window-release\n"
                                       "option ValueRelativeEditing false\n"
                                       "window SetSelectionColorChannel 0 0.5\n"
                                       "print records\n"
                                       "window-release\n"
                                       "window SetSelectionSkewScale 5\n"
                                       "print field 103 SkewScale\n"
                                       "window SetSelectionSkewScale -1\n"
                                       "print field 103 SkewScale\n"
                                       "print stacks\n"
                                       "window-release\n"
                                       "window SetSelectionSkewScale 2\n"
                                       "window-release\n"
                                       "window SetSelectionSkewScale 3\n"
                                       "print stacks\n"
                                       "window-release\n"
                                       "window SetSelectionIntensity 0.9 0 1\n"
                                       "option ValueRelativeEditing true\n"
                                       "window SetSelectionIntensity 0.3 0 1\n"
                                       "print field 103 Intensity\n"
                                       "print note 103\n"
                                       "print note 101\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(
        run.LinesStartingWith("field 103 "),
        (std::vector<std::string>{"field 103 SortIndex 12", "field 103 Collision false", "field 103 CreatesShadows 2",
                                  "field 103 CreatesShadows 2", "field 103 SkewScale 3.000",
                                  "field 103 SkewScale 1.000", "field 103 Intensity 1.000"}));
    EXPECT_EQ(run.Line("undo "), "undo 4 MapThingChanged MapThingChanged MapThingChanged MapThingChanged");
    EXPECT_NE(Record(run, 103, 0).find("color 255 255 255 255 "), std::string::npos) << "1.5 is clamped to 1";
    EXPECT_NE(Record(run, 103, 1).find("color 255 255 255 127 "), std::string::npos) << Record(run, 103, 1);
    // The colour drags took two steps; both skew scales share the third, a release between gives two.
    const std::string sameDrag = run.Line("undo ", 1);
    const std::string twoDrags = run.Line("undo ", 2);
    EXPECT_EQ(std::count(sameDrag.begin(), sameDrag.end(), ' '), 1 + 7);
    EXPECT_EQ(std::count(twoDrags.begin(), twoDrags.end(), ' '), 1 + 9);
    EXPECT_EQ(run.Line("note 103 "), "note 103 Intensity 1.200") << "the note is the value before the clamp";
    EXPECT_EQ(run.Line("note 101 "), "note 101 -");
}

TEST_F(LiveEditToolTest, BadScriptsAndMapsExitWithTheirStatus)
{
    EXPECT_EQ(Run("frobnicate\n").mExitCode, 2);
    EXPECT_EQ(Run("command NoSuchCommand\n").mExitCode, 2);
    EXPECT_EQ(Run("window NoSuchOperation 1\n").mExitCode, 2);
    EXPECT_EQ(Run("window SetSelectionSkewScale wide\n").mExitCode, 2);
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
