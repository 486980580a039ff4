// The LiveEdit tool, started as a program: the live editor driven by key presses, commands and cursor
// moves on the editor map of tests/data/LiveEdit (crates 101 and 102 among "Walls", pillar 103 among
// "Props", the unselectable barrel 104) inside a copy of the demo content, and the map text writer's
// arrays.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"
#include "Support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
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
    // Builds a private content tree out of symlinks. Maps is a real folder, so whatever a save
    // creates there lands in the temporary tree and goes away with it, while the rest of the
    // content is shared with the repository without copying.
    void SetUp() override
    {
        // The path is resolved to an absolute one because a relative symlink target is looked up
        // from the folder of the link, which lies somewhere else entirely than the folder the test
        // runs in.
        const fs::path repository = fs::weakly_canonical(fs::path(test::DataPath("../..")));
        const fs::path content = mRoot / "Content";
        // This creates Content and Maps in one call and has to come before the links, which need
        // an existing folder to go into.
        fs::create_directories(content / "Maps");
        fs::create_directory_symlink(repository / "Assets", mRoot / "Assets");
        for (const fs::directory_entry& entry : fs::directory_iterator(repository / "Content"))
        {
            // Maps already exists as a real folder at this point. Linking the repository's folder
            // over it would fail, and linking it instead would send saves to the repository.
            if (entry.path().filename() != "Maps")
                fs::create_symlink(entry.path(), content / entry.path().filename());
        }
        for (const char* file :
             {"EditorFixture.map_text", "EditorFixture.thing_text", "EditorInput.map_text", "EditorInput.thing_text",
              "EditorWindows.map_text", "EditorWindows.thing_text", "EditorClipboard.map_text",
              "EditorClipboard.thing_text", "EditorRecords.map_text", "EditorRecords.thing_text", "EditSave.map_text",
              "EditSave.thing_text", "GroupEditor.map_text", "GroupEditor.thing_text", "EditorClipboardOther.map_text",
              "EditorClipboardOther.thing_text"})
            fs::create_symlink(fs::path(test::DataPath("LiveEdit/Maps")) / file, content / "Maps" / file);
        // Of the demo's own maps, this one alone is made available. The test that draws in a real
        // window loads it.
        for (const char* file : {"Courtyard01.map_text", "Courtyard01.thing_text"})
            fs::create_symlink(repository / "Content" / "Maps" / file, content / "Maps" / file);
    }

    // Runs the tool once to its end and returns what it printed. Each entry of `options` has the
    // form Name=value and is passed behind its own "--option". The content tree stays between
    // calls of one test, so a later run sees the files that an earlier one saved.
    test::ToolRun Run(const std::string& script, const std::string& map = "EditorFixture",
                      const std::vector<std::string>& options = {})
    {
        const std::string path = mDir.File("script.txt");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tool opens the script. A second Run in the same test replaces the file's
        // whole content.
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
        // The two leading steps run before the test's own commands, and the option replaces the F5
        // press that other tests use to begin editing.
        return Run("step 2\n" + script, "EditorInput", {"EditingMode=true"});
    }

    // Finds the record of `id` in the listing number `skip`, where every "print records" adds one
    // listing. A listing in which the thing does not exist has no line for it and is not counted:
    // a thing deleted in the first listing and back in the second is found with skip 0. The blank
    // after the number keeps id 10 from matching 101.
    static std::string Record(const test::ToolRun& run, int id, size_t skip = 0)
    {
        return run.Line("record " + std::to_string(id) + " ", skip);
    }

    // Must be declared before mRoot, which is initialised from its path. Members are built in
    // declaration order, so swapping the two would read a folder that does not exist yet.
    test::TempDir mDir;
    fs::path mRoot = fs::path(mDir.Path());
};

// The script prints the selection four times: after SelectAll, after reading ids from the
// clipboard, after undoing that selection, and after a clipboard without ids. The skip count
// passed to Line picks among them in this order.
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
    // The log line confirms that the key started the editor, beside the state that "print editing"
    // reports.
    EXPECT_TRUE(run.Has("editor StartLiveEditing"));
    // Ctrl+Shift+Alt+A is "SelectAll": everything selectable, in no set order.
    const std::string all = run.Line("selection ");
    // The ids are searched for one by one because SelectAll promises no order, so comparing the
    // whole line would depend on it. The barrel 104 must be missing, as it is not selectable.
    for (const char* id : {"101", "102", "103"})
        EXPECT_NE(all.find(id), std::string::npos) << all;
    EXPECT_EQ(all.find("104"), std::string::npos) << all;
    // Ids taken from the clipboard do keep their order, so here the whole line can be compared.
    EXPECT_EQ(run.Line("selection ", 1), "selection 101,102");
    EXPECT_TRUE(run.Has("history-undo 1 PrevSelection"));
    // Undoing a selection restores the earlier list with the same order too, which makes this text
    // equal to the first one although that order was not known beforehand.
    EXPECT_EQ(run.Line("selection ", 2), all);
    // A clipboard text without ids clears the selection; it does not leave the former one
    // standing.
    EXPECT_EQ(run.Line("selection ", 3), "selection -");
}

// Four record listings are read here: 0 after the flip, 1 after its undo, 2 after the colour went
// down and 3 after the colour reset. The stacks are also printed four times: after the flip, the
// undo, the redo and at the end.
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
    // The flip mirrors each thing's place and angle. Crate 101 starts at x 200 with an angle of
    // 30, as the listing after the undo shows, and ends at x 300 with 360 - 30 = 330. Crate 102
    // ends at x 200, so the pair has changed sides about x 250.
    EXPECT_NE(flipped101.find("loc 300.000 0.000 angle 330.000"), std::string::npos) << flipped101;
    EXPECT_NE(flipped101.find("skew 160.000 1.000"), std::string::npos) << flipped101;
    EXPECT_NE(flipped101.find("flip 1 0"), std::string::npos) << flipped101;
    const std::string flipped102 = Record(run, 102);
    // An angle of 0 stays 0 when mirrored and does not turn into 360.
    EXPECT_NE(flipped102.find("loc 200.000 0.000 angle 0.000"), std::string::npos) << flipped102;
    EXPECT_NE(flipped102.find("skew 180.000 1.000 "), std::string::npos) << flipped102;
    // The live part of the line shows that the thing in the world has moved along with its record.
    EXPECT_NE(flipped102.find("live 200.000 0.000"), std::string::npos) << flipped102;
    // Two things were flipped, yet there is a single step on the stack.
    EXPECT_EQ(run.Line("undo "), "undo 1 MapThingChanged");
    EXPECT_TRUE(run.Has("unsaved 1"));

    // One undo has to bring back place, angle and flip flag together, since they were changed by
    // one command.
    const std::string restored = Record(run, 101, 1);
    EXPECT_NE(restored.find("loc 200.000 0.000 angle 30.000"), std::string::npos) << restored;
    EXPECT_NE(restored.find("flip 0 0"), std::string::npos) << restored;
    // The step has moved from one stack to the other. On its way it takes the name
    // MapThingsChanged, and it keeps that name when the redo puts it back on the undo stack, which
    // is why the expected names differ between the listings.
    EXPECT_EQ(run.Line("undo ", 1), "undo 0");
    EXPECT_EQ(run.Line("redo ", 1), "redo 1 MapThingsChanged");
    EXPECT_TRUE(run.Has("editor Undo transaction: MapThingChanged"));
    EXPECT_EQ(run.Line("undo ", 2), "undo 1 MapThingsChanged");
    EXPECT_TRUE(run.Has("editor Redo transaction: MapThingsChanged"));
    // After the redo there is one step to undo, but the script undoes twice. The second attempt
    // finds nothing and must say so in the log without ending the run.
    EXPECT_TRUE(run.Has("editor Empty Undo stack"));

    // The colour command lowers red, green and blue by 5, from 255 to 250, and leaves the alpha at
    // 255.
    EXPECT_NE(Record(run, 101, 2).find("color 250 250 250 255"), std::string::npos);
    EXPECT_NE(Record(run, 101, 3).find("color 255 255 255 255"), std::string::npos);
    EXPECT_EQ(run.Line("undo ", 3), "undo 2 MapThingChanged MapThingChanged");
    // The undo before the colour commands had left a step to redo. A new edit drops it, because it
    // could no longer be applied to the state it was recorded from.
    EXPECT_EQ(run.Line("redo ", 3), "redo 0");
}

// Records are listed four times: 0 after the alignment, 1 after SelectionGroupUp, 2 after
// SelectionGroupDown and 3 after the teleport. The pick is printed three times: over the pillar,
// far from everything, and at the place the pillar was moved to.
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
    // Aligning changes y and leaves x alone: crate 101 goes from (200, 0) to (200, 100), and the
    // pillar ends at the same y of 100.
    EXPECT_NE(Record(run, 101).find("loc 200.000 100.000"), std::string::npos) << Record(run, 101);
    EXPECT_NE(Record(run, 103).find("loc 600.000 100.000"), std::string::npos) << Record(run, 103);
    // The single step belongs to the second alignment. The first, with one thing selected,
    // recorded none.
    EXPECT_EQ(run.Line("undo ", 1), "undo 1 MapThingChanged");
    // Up moves the crate from "Walls" to the neighbouring group "Props", and Down takes it back,
    // so the two commands undo each other here.
    EXPECT_NE(Record(run, 101, 1).find("groups Props "), std::string::npos) << Record(run, 101, 1);
    EXPECT_NE(Record(run, 101, 2).find("groups Walls "), std::string::npos) << Record(run, 101, 2);
    // Each command moves the option on to another group. All three printed values are compared at
    // once, which also proves that the value changed every time.
    EXPECT_EQ(run.LinesStartingWith("option EditorDrawGridBeforeGroup "),
              (std::vector<std::string>{"option EditorDrawGridBeforeGroup Shadows",
                                        "option EditorDrawGridBeforeGroup Overlay",
                                        "option EditorDrawGridBeforeGroup Background"}));
    EXPECT_EQ(run.Line("pick "), "pick 103");
    EXPECT_EQ(run.Line("pick ", 1), "pick -");
    EXPECT_EQ(run.Line("pick ", 2), "pick 103") << "the moved pillar is found at the cursor";
    // The check is for the old place being gone. That the pillar really is at the cursor is shown
    // by the pick above, which finds it there.
    EXPECT_EQ(Record(run, 103, 3).find("loc 600.000 100.000"), std::string::npos) << Record(run, 103, 3);
}

// The parts of a record line that a flag test reads.
std::string Flags(const std::string& record)
{
    // Cuts out the words from "frozen" up to "live". A record with " frozen 0 selectable 1 visible
    // 0 live ..." gives "frozen 0 selectable 1 visible 0". A line without the word comes back
    // whole, so a failing comparison shows what was printed instead.
    const size_t at = record.find(" frozen ");
    return at == std::string::npos ? record : record.substr(at + 1, record.find(" live ") - at - 1);
}

// The records are listed seven times: after hiding 102, freezing it, unfreezing it, VisibleAll,
// hiding the group Yard, SelectableNone followed by SelectableAll, and focusing with an empty
// selection. The last argument of Record below is that position, counted from 0.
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
    // Unlike visibility, the frozen flag marks the map as unsaved, as the next check shows. Both
    // kinds of flag stay out of the undo stack.
    EXPECT_EQ(Flags(Record(run, 102, 1)), "frozen 1 selectable 1 visible 0");
    EXPECT_EQ(run.Line("unsaved ", 1), "unsaved 1");
    // A second toggle clears the frozen flag and does not disturb the visibility set earlier.
    EXPECT_EQ(Flags(Record(run, 102, 2)), "frozen 0 selectable 1 visible 0");
    EXPECT_EQ(run.Line("undo "), "undo 0");
    // Id 1 is the hero, who lies outside the group that gets hidden; the others are the fixture's
    // crates, pillar and barrel.
    for (int id : {1, 101, 102, 103, 104})
    {
        EXPECT_NE(Flags(Record(run, id, 3)).find("visible 1"), std::string::npos) << id << " after VisibleAll";
        // Yard's children's records are hidden through the child list; the hero stands elsewhere.
        EXPECT_NE(Flags(Record(run, id, 4)).find(id == 1 ? "visible 1" : "visible 0"), std::string::npos) << id;
        // The command reaches the barrel 104 as well, which was not selectable before.
        EXPECT_NE(Flags(Record(run, id, 5)).find("selectable 1"), std::string::npos) << id << " after SelectableAll";
        // With nothing selected there are no current groups to keep, so every one of these things
        // ends up not selectable.
        EXPECT_NE(Flags(Record(run, id, 6)).find("selectable 0"), std::string::npos) << id << " with nothing selected";
    }
}

// Walks through the ways a click changes the selection: a plain click selects one thing, a click
// with shift held adds one, another plain click replaces the pair, and a right click that does not
// move clears it all.
TEST_F(LiveEditToolTest, ClicksSelectAndARightClickWithoutMovementDeselects)
{
    // There is a step between press and release, so that the editor sees the button go down and
    // come up at different times and not as one unchanged state.
    const std::string click = "button down left\nstep 1\nbutton up left\nstep 1\n";
    const test::ToolRun run = RunInput("mouse on 101\n" + click + "print selection\n" + "down shift\nmouse on 102\n" +
                                       click + "up shift\nprint selection\n" + "mouse on 101\n" + click +
                                       "print selection\n" + "button down right\nstep 1\nbutton up right\nstep 1\n" +
                                       "print selection\nmouse on 103\nprint hover\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // All four listings are compared as one list, which also fixes their order: the plain click on
    // 101 must shrink the pair back to one.
    EXPECT_EQ(run.LinesStartingWith("selection "),
              (std::vector<std::string>{"selection 101", "selection 101,102", "selection 101", "selection -"}));
    // The hover is printed after the selection was cleared, so a thing can be hovered without
    // being selected.
    EXPECT_EQ(run.Line("hover "), "hover 103");
}

// A box drawn with B held adds what it covers and one drawn with N held removes it. The property
// summary is printed before the first box and ten steps after it, and the last part of the script
// drags a vertex with S held.
TEST_F(LiveEditToolTest, LassosPickTheSelectableInsideAndTheSummaryFollowsOnce)
{
    // Holds the key, drags from x -300 to x 900 and releases the button before the key. The key
    // must still be down when the button comes up, or the release would belong to an ordinary
    // drag.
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
    // The line begins with a running count of the summaries sent. The text from character 8 on
    // starts with that number, and stoi stops at the first character that is not a digit.
    const std::string before = run.Line("summary ");
    const std::string after = run.Line("summary ", 1);
    ASSERT_FALSE(after.empty());
    const int sent = std::stoi(before.substr(8));
    // The count has risen by exactly one although ten steps have passed, so the summary is sent
    // when the selection changes and not at every step. Things are grouped by name, with both
    // crates behind one entry.
    EXPECT_EQ(after, "summary " + std::to_string(sent + 1) +
                         " names Crate=101,102;Pillar=103 parallax - color 255 255 255 255 intensity 1.000 "
                         "hsv 0.000 0.000 0.000 skew 6.667 1.000");
    // The second box covers the same area, so it takes out all that the first one had put in.
    EXPECT_EQ(run.Line("selection ", 1), "selection -");
    const std::string snapped = Record(run, 101);
    // x is fixed at 252, where the two edges meet. Which of the corners gets matched is left open,
    // so y may be 0 or 48 to either side.
    EXPECT_TRUE(snapped.find("loc 252.000 0.000 ") != std::string::npos ||
                snapped.find("loc 252.000 48.000 ") != std::string::npos ||
                snapped.find("loc 252.000 -48.000 ") != std::string::npos)
        << snapped;
    // The vertex drag is the single entry, which shows that the two boxes before it left nothing
    // on the edit stack.
    EXPECT_EQ(run.Line("undo "), "undo 1 MapThingChanged");
}

// The first gesture scales the two crates with ctrl held, the other two turn the pillar with ctrl
// and alt held, once with and once without angle snapping. Records are listed after each gesture,
// which gives the skip counts 0, 1 and 2.
TEST_F(LiveEditToolTest, ScaleAndRotateDragsTakeOneUndoStepEach)
{
    // One drag from wherever the mouse stands to (600, 0). The script puts the mouse at (700, 100)
    // before each use, so both turns make the same movement and differ by the snapping option
    // alone.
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
    // The pair grows about its middle: both crates end 100 away from x 250 on opposite sides, at
    // scale 2. Their places therefore change together with their sizes.
    EXPECT_NE(Record(run, 101).find("loc 150.000 0.000 angle 0.000 scale 2.000 "), std::string::npos)
        << Record(run, 101);
    EXPECT_NE(Record(run, 102).find("loc 350.000 0.000 angle 0.000 scale 2.000 "), std::string::npos)
        << Record(run, 102);
    EXPECT_EQ(run.Line("undo "), "undo 1 MapThingChanged") << "one step for the whole drag";
    EXPECT_NE(Record(run, 103, 1).find(" angle 10.000 "), std::string::npos) << "exactly one snapping step";
    // Without snapping the same movement turns the pillar by the full 90 degrees. Added to the 10
    // left by the first turn, this makes 100.
    EXPECT_NE(Record(run, 103, 2).find(" angle 100.000 "), std::string::npos) << "the whole turn without snapping";
    // One scaling and two turns make three steps. The mouse moves in between did not add any of
    // their own.
    EXPECT_EQ(run.Line("undo ", 1), "undo 3 MapThingChanged MapThingChanged MapThingChanged");
}

// A release ends a drag of a window control, and edits of the same property between two releases
// share one undo step. The stacks are printed three times, after the text edits, after the first
// skew edits and after the last ones. The final part checks the value shown beside a clamped
// field.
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
    // The values in order: "12abc" is read up to its first letter and gives 12. A skew scale of 5
    // is held at 3 and one of -1 at 1. The intensity goes to 0.9 and then 0.3 higher, and the sum
    // of 1.2 is held at the given top of 1.
    EXPECT_EQ(
        run.LinesStartingWith("field 103 "),
        (std::vector<std::string>{"field 103 SortIndex 12", "field 103 Collision false", "field 103 CreatesShadows 2",
                                  "field 103 CreatesShadows 2", "field 103 SkewScale 3.000",
                                  "field 103 SkewScale 1.000", "field 103 Intensity 1.000"}));
    // Each of the four text edits has its own step, including the last, which left the printed
    // value as it was.
    EXPECT_EQ(run.Line("undo "), "undo 4 MapThingChanged MapThingChanged MapThingChanged MapThingChanged");
    EXPECT_NE(Record(run, 103, 0).find("color 255 255 255 255 "), std::string::npos) << "1.5 is clamped to 1";
    // With relative editing off, 0.5 is taken as the value itself: 0.5 * 255 = 127.5, stored as
    // 127. Channel 0 is the alpha, the last number of the colour.
    EXPECT_NE(Record(run, 103, 1).find("color 255 255 255 127 "), std::string::npos) << Record(run, 103, 1);
    // The colour drags took two steps; both skew scales share the third, a release between gives two.
    const std::string sameDrag = run.Line("undo ", 1);
    // Counts steps through blanks: the line is "undo", the number and one word for each step, so 7
    // steps give 1 + 7 blanks. The seven are four text edits, two colour drags and one skew drag.
    const std::string twoDrags = run.Line("undo ", 2);
    EXPECT_EQ(std::count(sameDrag.begin(), sameDrag.end(), ' '), 1 + 7);
    // Two more skew edits, each followed or preceded by a release, bring the stack from seven to
    // nine.
    EXPECT_EQ(std::count(twoDrags.begin(), twoDrags.end(), ' '), 1 + 9);
    EXPECT_EQ(run.Line("note 103 "), "note 103 Intensity 1.200") << "the note is the value before the clamp";
    // Crate 101 was not selected during the intensity edit, so it has no note.
    EXPECT_EQ(run.Line("note 101 "), "note 101 -");
}

// Selecting 201 outside attachment mode brings its whole chain, 201 carrying 202 carrying 203.
// Records are listed after the delete, the undo and the redo, so these three can show up in the
// middle listing alone, where skip 0 finds them.
TEST_F(LiveEditToolTest, DeletingASelectedChainLetsGoOfItsLinksAndUndoRedoBringItBackAndAgain)
{
    const test::ToolRun run = Run("step 2\n"
                                  "clipboard { 201, }\n"
                                  "command GoToClipboard\n"
                                  "print selection\n"
                                  "command DeleteSelection\n"
                                  "print stacks\n"
                                  "print records\n"
                                  "command Undo\n"
                                  "print records\n"
                                  "command Redo\n"
                                  "print records\n"
                                  "print unsaved\n",
                                  "EditorClipboard", {"EditingMode=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("selection "), "selection 201,202,203");
    // The chain's two links are let go, each with its step, before the three things go.
    EXPECT_EQ(run.Line("undo "), "undo 1 UndoDeleteThings{Detach Detach UndoDeleteThings}");
    // Deleted, back with the chain's links and live things, deleted again.
    EXPECT_EQ(Record(run, 204), Record(run, 204, 2));
    // The word after "attach" is the parent, with 0 for none, and the next is the list of
    // children, with - for none. Read this way the three lines describe the chain from top to
    // bottom.
    const std::string parent = Record(run, 201);
    const std::string middle = Record(run, 202);
    const std::string child = Record(run, 203);
    EXPECT_NE(parent.find("attach 0 202 "), std::string::npos) << parent;
    EXPECT_NE(middle.find("attach 201 203 "), std::string::npos) << middle;
    EXPECT_NE(child.find("attach 202 - "), std::string::npos) << child;
    // The child is back in the world as well, at its old place, and not just in the map's records.
    EXPECT_NE(child.find("live 200.000 -80.000"), std::string::npos) << child;
    // Only the listing after the undo shows the chain.
    size_t listed = 0;
    // Line returns an empty string once there is no further match, which ends the count. The total
    // is the number of listings that hold thing 203.
    for (size_t skip = 0; !run.Line("record 203 ", skip).empty(); ++skip)
        ++listed;
    EXPECT_EQ(listed, 1u) << run.mOutput;
    EXPECT_TRUE(run.Has("unsaved 1"));
}

// Tries Copy on three selections: two crates with a frozen barrel, the frozen barrel alone, and
// one crate with the barrel. The last sets what the next spawn will create. The script then spawns
// at the cursor and undoes it, with a record listing after each.
TEST_F(LiveEditToolTest, CopyWritesOneIdOrTheSelectionAndSpawnPlacesTheNextIdAtTheCursor)
{
    const test::ToolRun run = Run("step 2\n"
                                  "clipboard { 204, 205, 207, }\n"
                                  "command GoToClipboard\n"
                                  "command Copy\n"
                                  "print clipboard\n"
                                  "clipboard { 207, }\n"
                                  "command GoToClipboard\n"
                                  "command Copy\n"
                                  "print clipboard\n"
                                  "print spawn\n"
                                  "clipboard { 204, 207, }\n"
                                  "command GoToClipboard\n"
                                  "command Copy\n"
                                  "print clipboard\n"
                                  "print spawn\n"
                                  "mouse 1000 300\n"
                                  "command SpawnNewThing\n"
                                  "print selection\n"
                                  "print stacks\n"
                                  "print records\n"
                                  "command Undo\n"
                                  "print records\n",
                                  "EditorClipboard", {"EditingMode=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Frozen things are named in the list but never copied; one copied thing gives its id alone.
    EXPECT_EQ(run.Line("clipboard "), "clipboard { 204, 205, 207, }");
    // A frozen thing alone is still written in braces. The bare form without them is kept for the
    // case in which one thing was really copied.
    EXPECT_EQ(run.Line("clipboard ", 1), "clipboard { 207, }");
    // Copying the barrel armed no spawn, so its fields are still the initial ones.
    EXPECT_EQ(run.Line("spawn "), "spawn 0 Unknown  ");
    // The barrel does not count, which leaves 204 as the one copied thing and gives the bare id.
    // This is also the copy that sets the spawn's kind, name and group.
    EXPECT_EQ(run.Line("clipboard ", 2), "clipboard 204");
    EXPECT_TRUE(run.Has("debug Next Spawn Name: Crate")) << run.mOutput;
    EXPECT_EQ(run.Line("spawn ", 1), "spawn 0 Obstacle Crate Walls");
    // The new thing takes the id after 207 and becomes the selection.
    EXPECT_EQ(run.Line("selection "), "selection 208");
    EXPECT_EQ(run.Line("undo "), "undo 1 Unspawn");
    // The spawned crate takes over the group of the copied one and is live at once, without the
    // map being loaded again.
    const std::string spawned = Record(run, 208);
    EXPECT_NE(spawned.find("Obstacle Crate "), std::string::npos) << spawned;
    EXPECT_NE(spawned.find("groups Walls "), std::string::npos) << spawned;
    EXPECT_NE(spawned.find("live "), std::string::npos) << spawned;
    EXPECT_EQ(run.Line("record 208 ", 1), "") << "the undo removes the spawned thing";
}

// Four record listings are made: after the first paste, after its undo, after the two pastes in
// attachment mode, and after the cut. The ids 208 and 209 belong to the first paste; the later
// pastes get 210 to 212, so undone ids are not handed out again.
TEST_F(LiveEditToolTest, PasteMovesByTheCursorAndKeepsOnlyTheCopiedLinks)
{
    const test::ToolRun run = Run("step 2\n"
                                  "clipboard { 204, 205, }\n"
                                  "command GoToClipboard\n"
                                  "command Copy\n"
                                  "mouse 1000 300\n"
                                  "command Paste\n"
                                  "print selection\n"
                                  "print stacks\n"
                                  "print records\n"
                                  "command Undo\n"
                                  "print records\n"
                                  "option AttachmentMode true\n"
                                  "clipboard { 201, 202, }\n"
                                  "command GoToClipboard\n"
                                  "print selection\n"
                                  "command Copy\n"
                                  "command Paste\n"
                                  "clipboard { 203, }\n"
                                  "command GoToClipboard\n"
                                  "command Copy\n"
                                  "command Paste\n"
                                  "print records\n"
                                  "clipboard { 207, }\n"
                                  "command GoToClipboard\n"
                                  "print stacks\n"
                                  "command Cut\n"
                                  "print stacks\n"
                                  "print records\n",
                                  "EditorClipboard", {"EditingMode=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("selection "), "selection 208,209");
    // A paste is one step that holds two smaller ones, the group change and the removal of the
    // pasted things.
    EXPECT_EQ(run.Line("undo "), "undo 1 UndoPaste{ThingGroupChanged DeleteThings}");
    const std::string first = Record(run, 208);
    const std::string second = Record(run, 209);
    // The first copied thing lands exactly on the cursor and the second keeps its distance to it,
    // 100 to the right.
    EXPECT_NE(first.find("Crate loc 1000.000 300.000 "), std::string::npos) << first;
    EXPECT_NE(second.find("Crate loc 1100.000 300.000 "), std::string::npos) << second;
    EXPECT_EQ(run.Line("record 208 ", 1), "") << "the undo removes both";
    // In attachment mode the two are selected alone; the uncopied 203 is not carried over, and a
    // pasted child whose parent is on the map stays attached to it.
    EXPECT_EQ(run.Line("selection ", 1), "selection 201,202");
    // The copies are linked to each other and not to the originals: 210 carries 211 just as 201
    // carries 202. Neither id exists in the first two listings, so skip 0 finds the third.
    EXPECT_NE(Record(run, 210).find("attach 0 211 "), std::string::npos) << Record(run, 210);
    EXPECT_NE(Record(run, 211).find("attach 210 - "), std::string::npos) << Record(run, 211);
    EXPECT_NE(Record(run, 212).find("attach 202 - "), std::string::npos) << Record(run, 212);
    const std::string torch = run.Line("record 202 ", 2);
    // The original parent now lists the pasted child 212 behind its own child 203. Both ends of
    // the link have to agree, or a later detach or delete would leave half of it behind.
    EXPECT_NE(torch.find("attach 201 203,212 "), std::string::npos) << torch;
    // Cutting the frozen barrel changes nothing and records nothing.
    const std::string before = run.Line("undo ", 1);
    // The two stack lines are printed directly before and after the cut, so equal text means that
    // it added no step.
    EXPECT_EQ(run.Line("undo ", 2), before);
    EXPECT_NE(run.Line("record 207 ", 3).find("Barrel"), std::string::npos) << run.mOutput;
}

// With A held, a click makes the clicked thing the parent of the selection. Records are listed
// after attaching, after the undo, after the refused attempt and after detaching. The redo between
// the second and third listing restores the links that the refused attempt must not damage.
TEST_F(LiveEditToolTest, AnAClickAttachesTheSelectionToTheTargetAndRefusesACircle)
{
    // The same press and release serves both attempts; what differs is the selection and the thing
    // under the mouse.
    const std::string click = "button down left\nstep 1\nbutton up left\nstep 1\n";
    const test::ToolRun run = Run("step 2\n"
                                  "command ToggleAttachmentMode\n"
                                  "clipboard { 204, 205, }\n"
                                  "command GoToClipboard\n"
                                  "down A\n"
                                  "mouse on 206\n" +
                                      click +
                                      "up A\n"
                                      "print stacks\n"
                                      "print records\n"
                                      "command Undo\n"
                                      "print records\n"
                                      "command Redo\n"
                                      "clipboard { 206, }\n"
                                      "command GoToClipboard\n"
                                      "down A\n"
                                      "mouse on 204\n" +
                                      click +
                                      "up A\n"
                                      "print records\n"
                                      "clipboard { 204, }\n"
                                      "command GoToClipboard\n"
                                      "command DetachSelection\n"
                                      "print stacks\n"
                                      "print records\n",
                                  "EditorClipboard", {"EditingMode=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("debug ConfigOptions.AttachmentMode = true")) << run.mOutput;
    // The whole gesture is one step named Attachment. It holds the changes to the things beside
    // one Attach for each new child.
    EXPECT_EQ(run.Line("undo "), "undo 1 Attachment{MapThingChanged MapThingChanged Attach MapThingChanged Attach}");
    // The attached crates leave "Walls" for "Props", the group of their new parent, so attaching
    // changes the group as well as the link.
    EXPECT_NE(Record(run, 204).find("groups Props attach 206 - "), std::string::npos) << Record(run, 204);
    EXPECT_NE(Record(run, 205).find("groups Props attach 206 - "), std::string::npos) << Record(run, 205);
    EXPECT_NE(Record(run, 206).find("attach 0 204,205 "), std::string::npos) << Record(run, 206);
    // The undo puts the groups and links back.
    EXPECT_NE(Record(run, 204, 1).find("groups Walls attach 0 - "), std::string::npos) << Record(run, 204, 1);
    EXPECT_NE(Record(run, 205, 1).find("groups Walls attach 0 - "), std::string::npos) << Record(run, 205, 1);
    EXPECT_NE(Record(run, 206, 1).find("attach 0 - "), std::string::npos) << Record(run, 206, 1);
    // Attaching 206 under its own child is refused and changes nothing.
    EXPECT_TRUE(run.Has("ASSERT Circular attachment created.  Don't do that.")) << run.mOutput;
    // After the refusal the pillar still has its two children and no parent, just as before the
    // attempt.
    EXPECT_NE(Record(run, 206, 2).find("attach 0 204,205 "), std::string::npos) << Record(run, 206, 2);
    // Detaching 204 leaves 205 on the pillar, inside one transaction.
    EXPECT_EQ(run.Line("undo ", 1).rfind("undo 3 UndoDetachSelection{Detach} ", 0), 0u) << run.Line("undo ", 1);
    // The detached crate has neither parent nor children, and the pillar's list has lost that
    // crate alone.
    EXPECT_NE(Record(run, 204, 3).find("attach 0 - "), std::string::npos) << Record(run, 204, 3);
    EXPECT_NE(Record(run, 206, 3).find("attach 0 205 "), std::string::npos) << Record(run, 206, 3);
}

// The copied thing survives the loading of another map. The group list is printed before the
// paste, after it and after the undo, and the test cuts the collected lines into these three
// parts.
TEST_F(LiveEditToolTest, PastingIntoAnotherMapBringsTheGroupsItLacksWithTheirParents)
{
    // The pillar 206 lies in "Props", a child of "Yard"; the second map has neither.
    const test::ToolRun run = Run("step 2\n"
                                  "clipboard { 206, }\n"
                                  "command GoToClipboard\n"
                                  "command Copy\n"
                                  "load EditorClipboardOther\n"
                                  "step 2\n"
                                  "print grouplist\n"
                                  "mouse 700 200\n"
                                  "print cursor\n"
                                  "command Paste\n"
                                  "print grouplist\n"
                                  "print worldgroups\n"
                                  "print records\n"
                                  "command Undo\n"
                                  "print grouplist\n"
                                  "print records\n",
                                  "EditorClipboard", {"EditingMode=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> lists = run.LinesStartingWith("grouplist ");
    // Two groups before the paste, four after it and two after the undo. The ranges taken below
    // rely on this total, so the test stops here if it differs.
    ASSERT_EQ(lists.size(), 2u + 4u + 2u) << run.mOutput;
    EXPECT_EQ(std::vector<std::string>(lists.begin(), lists.begin() + 2),
              (std::vector<std::string>{"grouplist 0 Walls parent - children - blend 0",
                                        "grouplist 1 Standing parent - children - blend 0"}));
    // Yard and Props come in beside Walls, their clipboard neighbour, Props under Yard.
    const std::vector<std::string> pasted(lists.begin() + 2, lists.begin() + 6);
    // Finds the entry of one group and drops "grouplist" and its position: "grouplist 1 Props
    // parent Yard ..." becomes "Props parent Yard ...". The place in the list is thereby left out
    // of the comparison. A missing group gives an empty string, which makes the check fail with
    // the output shown.
    const auto entry = [&pasted](const std::string& name) {
        for (const std::string& line : pasted)
        {
            if (line.find(" " + name + " parent ") != std::string::npos)
                return line.substr(line.find(' ', std::string("grouplist ").size()) + 1);
        }
        return std::string();
    };
    // The link between the two new groups is there from both ends: Props names Yard as its parent,
    // and Yard lists Props among its children.
    EXPECT_EQ(entry("Props"), "Props parent Yard children - blend 0") << run.mOutput;
    EXPECT_EQ(entry("Yard"), "Yard parent - children Props blend 0") << run.mOutput;
    // The world has its own list of groups to draw. A group added to the map alone would hold the
    // pillar without its layer being known there.
    EXPECT_NE(run.Line("worldgroups ").find(" Props "), std::string::npos) << run.Line("worldgroups ");
    // The pillar lies at the cursor in Props; one undo removes it and the two groups.
    const auto words = [](const std::string& line) {
        // Splits a line at blanks, however many there are, so that single fields can be reached by
        // position.
        std::istringstream in(line);
        std::vector<std::string> out;
        for (std::string word; in >> word;)
            out.push_back(word);
        return out;
    };
    // The place is compared with the cursor the tool itself reports, not with the numbers in the
    // script, and within 0.01, as both were printed as rounded text.
    const std::vector<std::string> cursor = words(run.Line("cursor "));
    ASSERT_EQ(cursor.size(), 3u) << run.mOutput;
    const std::string pillar = run.Line("record 402 ");
    ASSERT_FALSE(pillar.empty()) << run.mOutput;
    // The fields are "record", the id, the kind, the name, "loc", x and y. That puts the name at
    // position 3 and the place at 5 and 6.
    const std::vector<std::string> fields = words(pillar);
    EXPECT_EQ(fields[3], "Pillar");
    EXPECT_NEAR(std::stof(fields[5]), std::stof(cursor[1]), 0.01f) << pillar;
    EXPECT_NEAR(std::stof(fields[6]), std::stof(cursor[2]), 0.01f) << pillar;
    EXPECT_NE(pillar.find(" groups Props "), std::string::npos) << pillar;
    // After the undo the list is the same as before the paste, line for line, so the two added
    // groups leave no gap in the numbering.
    EXPECT_EQ(std::vector<std::string>(lists.begin() + 6, lists.end()),
              std::vector<std::string>(lists.begin(), lists.begin() + 2));
    EXPECT_EQ(run.Line("record 402 ", 1), "") << run.mOutput;
}

// The copied pillar is the model for the replacement. The first attempt must do nothing; the
// second has a crate, a torch inside a chain and a frozen barrel selected. Records are then listed
// after the replacement, after the undo and after the redo.
TEST_F(LiveEditToolTest, ReplacingSwapsTheThingInPlaceKeepsItsLinksAndUndoesAsOneStep)
{
    const test::ToolRun run = Run("step 2\n"
                                  "command ToggleAttachmentMode\n"
                                  "clipboard { 206, }\n"
                                  "command GoToClipboard\n"
                                  "command Copy\n"
                                  // The copied name is already selected: the swatch's empty choice
                                  // holds, and nothing changes.
                                  "clipboard { 205, 206, }\n"
                                  "command GoToClipboard\n"
                                  "command ReplaceSelection\n"
                                  "print stacks\n"
                                  "clipboard { 205, 202, 207, }\n"
                                  "command GoToClipboard\n"
                                  "command ReplaceSelection\n"
                                  "print selection\n"
                                  "print stacks\n"
                                  "print records\n"
                                  "command Undo\n"
                                  "print records\n"
                                  "command Redo\n"
                                  "print records\n",
                                  "EditorClipboard", {"EditingMode=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The first attempt left the stack empty, which is checked before the second adds its step.
    EXPECT_EQ(run.Line("undo "), "undo 0");
    EXPECT_TRUE(run.Has("editor ReplaceSelection with Pillar")) << run.mOutput;
    // The frozen barrel stays; the two replacements keep their ids and are selected.
    EXPECT_EQ(run.Line("selection "), "selection 205,202");
    EXPECT_EQ(run.Line("undo ", 1).rfind("undo 1 UndoReplaceSelection{", 0), 0u) << run.Line("undo ", 1);
    // The name has changed from Crate to Pillar, but id, place and group are those of the old
    // thing, so whatever refers to 205 still finds it.
    const std::string crate = Record(run, 205);
    EXPECT_EQ(crate.rfind("record 205 Obstacle Pillar loc 600.000 0.000 ", 0), 0u) << crate;
    EXPECT_NE(crate.find("groups Walls attach 0 - "), std::string::npos) << crate;
    // The torch in the middle of the chain keeps its place under the wall and the dummy under it.
    const std::string torch = Record(run, 202);
    EXPECT_EQ(torch.rfind("record 202 Obstacle Pillar loc 200.000 -40.000 ", 0), 0u) << torch;
    EXPECT_NE(torch.find("attach 201 203 "), std::string::npos) << torch;
    // The neighbours in the chain still name 202. Their records would point at nothing if the
    // replacement had been given a new id.
    EXPECT_NE(Record(run, 201).find("attach 0 202 "), std::string::npos) << Record(run, 201);
    EXPECT_NE(Record(run, 203).find("attach 202 - "), std::string::npos) << Record(run, 203);
    // The barrel was selected with the others but is frozen, so it keeps its name.
    EXPECT_NE(Record(run, 207).find("Obstacle Barrel "), std::string::npos) << Record(run, 207);
    // One undo gives the old things back with their links; the redo replaces them again.
    EXPECT_EQ(Record(run, 205, 1).rfind("record 205 Obstacle Crate ", 0), 0u) << Record(run, 205, 1);
    EXPECT_EQ(Record(run, 202, 1).rfind("record 202 Obstacle WallTorch ", 0), 0u) << Record(run, 202, 1);
    EXPECT_NE(Record(run, 202, 1).find("attach 201 203 "), std::string::npos) << Record(run, 202, 1);
    EXPECT_NE(Record(run, 201, 1).find("attach 0 202 "), std::string::npos) << Record(run, 201, 1);
    // The old torch must be back in the world and not in the records alone, which the "live" field
    // shows.
    EXPECT_NE(Record(run, 202, 1).find(" live "), std::string::npos) << Record(run, 202, 1);
    EXPECT_EQ(Record(run, 205, 2).rfind("record 205 Obstacle Pillar ", 0), 0u) << Record(run, 205, 2);
    EXPECT_NE(Record(run, 202, 2).find("attach 201 203 "), std::string::npos) << Record(run, 202, 2);
}

// Replaces the text editor with a small shell script that reports the arguments it was started
// with. The command is given to the tool as an option.
TEST_F(LiveEditToolTest, TheDataDefinitionOpensInTheTextEditorAtItsLine)
{
    // The text editor writes its arguments into a pipe the test reads, so the test waits for it
    // without any clock.
    const fs::path pipe = mRoot / "arguments";
    // Opening a pipe for writing waits until someone opens it for reading, so the script stands
    // still until the test reads. The tool must therefore return without waiting for its text
    // editor, or this test would not come to an end.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path editor = mRoot / "editor.sh";
    // printf repeats its format for each argument, so every one of them is followed by "|". The
    // pipe's path is put in quotes for the shell.
    std::ofstream(editor) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << pipe.string() << "\"\n";
    // The file was written as ordinary text and has to be made executable before the tool can
    // start it.
    fs::permissions(editor, fs::perms::owner_all);
    const test::ToolRun run = Run("step 2\n"
                                  "clipboard { 204, }\n"
                                  "command GoToClipboard\n"
                                  "command GotoDataDefinition\n",
                                  "EditorClipboard", {"EditingMode=true", "TextEditorCommand=" + editor.string()});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    std::ifstream in(pipe);
    std::string arguments;
    // Reads until the script closes its end of the pipe, as no line break is written. This is what
    // makes the test wait for the editor to have run.
    std::getline(in, arguments);
    // One argument: the obstacle file and the record's line.
    const std::string suffix = "Props.sjson:";
    const size_t at = arguments.find(suffix);
    ASSERT_NE(at, std::string::npos) << arguments;
    // The first "|" is also the last character, so exactly one argument was passed. A path and a
    // line handed over as two arguments would have put a mark in the middle.
    EXPECT_EQ(arguments.find('|'), arguments.size() - 1) << arguments;
    // atoi reads the digits after the colon and stops at the "|". Lines count from 1, and text
    // that is no number would give 0.
    EXPECT_GE(std::atoi(arguments.c_str() + at + suffix.size()), 1) << arguments;
}

// Status 2 stands for a call or script the tool cannot understand: an unknown word, command or
// window operation, a value that is no number, or no script at all. Status 1 is for a proper call
// whose map does not exist.
TEST_F(LiveEditToolTest, BadScriptsAndMapsExitWithTheirStatus)
{
    EXPECT_EQ(Run("frobnicate\n").mExitCode, 2);
    EXPECT_EQ(Run("command NoSuchCommand\n").mExitCode, 2);
    EXPECT_EQ(Run("window NoSuchOperation 1\n").mExitCode, 2);
    EXPECT_EQ(Run("window SetSelectionSkewScale wide\n").mExitCode, 2);
    // This call goes to RunTool directly because the fixture's Run always adds a script, which is
    // just what has to be missing here.
    EXPECT_EQ(
        test::RunTool("LiveEdit", {(mRoot / "Content").string(), "EditorFixture"}, test::ToolErrors::Discard).mExitCode,
        2);
    const std::string path = mDir.File("empty.txt");
    // The script itself is valid, so the status can come from nothing but the map's name.
    std::ofstream(path) << "step\n";
    EXPECT_EQ(test::RunTool("LiveEdit", {(mRoot / "Content").string(), "NoSuchMap", "--script", path},
                            test::ToolErrors::Discard)
                  .mExitCode,
              1);
}

// The windows map: crate 101 at (0, 0) in "Walls", crate 102 at (200, 0) in "Walls" and "Props", the
// inactive pillar 103 at (-200, 0) in "Walls".
class LiveEditWindowsTest : public LiveEditToolTest
{
protected:
    // Unlike RunInput, this does not switch editing on. The scripts press F5 themselves, so that
    // they can look at the state before it too.
    test::ToolRun RunWindows(const std::string& script) { return Run(script, "EditorWindows"); }

    // The fields of a printed line after its first `skip` words.
    static std::vector<std::string> Words(const std::string& line)
    {
        // Splits at blanks and keeps every word, the leading keywords included. A name of two
        // words takes two places: in "window Editor Windows 20 120 192 80" the x is at position 3.
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        return words;
    }
};

// Windows are listed four times: before editing, after F5, after the first button and after the
// second. The options file is printed between the last two, so it shows what the press of the
// first button saved.
TEST_F(LiveEditWindowsTest, TheLauncherOpensTheRecordedWindowsAndAButtonOpensOneAndSavesTheOptions)
{
    const test::ToolRun run = RunWindows("option EditorWindowAutoOpenMapProperties true\n"
                                         "frame\n"
                                         "print windows\n"
                                         "key F5\n"
                                         "frame 3\n"
                                         "print windows\n"
                                         "press Editor Windows|Template Editor\n"
                                         "frame 2\n"
                                         "print windows\n"
                                         "print user-file DebugSettingsWin.sjson\n"
                                         "press Editor Windows|Map Properties\n"
                                         "frame\n"
                                         "print windows\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Nothing before editing starts; then the launcher and the window recorded as open.
    const size_t started = run.IndexOf("editor StartLiveEditing");
    const std::vector<std::string> windows = run.LinesStartingWith("window ");
    ASSERT_GE(windows.size(), 3u) << run.mOutput;
    EXPECT_LT(started, run.IndexOf(windows[0]));
    // The name is compared up to the blank behind it, which leaves the place and size of the
    // window open.
    EXPECT_EQ(windows[0].rfind("window Map Properties ", 0), 0u) << windows[0];
    EXPECT_EQ(windows[1].rfind("window Editor Windows ", 0), 0u) << windows[1];
    // The template editor comes with its button, in the frames after the press.
    const std::string templateEditor = run.Line("window Template Editor ");
    ASSERT_FALSE(templateEditor.empty()) << run.mOutput;
    // The position in the output tells which listing the line belongs to: after the windows of the
    // second and before the contents of the file.
    EXPECT_GT(run.IndexOf(templateEditor), run.IndexOf(windows[1]));
    EXPECT_LT(run.IndexOf(templateEditor), run.IndexOf(run.Line("file ")));
    // The file's lines are printed behind "file ", so the two further blanks belong to the file's
    // own indentation.
    EXPECT_TRUE(run.Has("file   EditorWindowAutoOpenTemplateEditor = true")) << run.mOutput;
    EXPECT_TRUE(run.Has("file   EditorWindowAutoOpenMapProperties = true")) << run.mOutput;
    // A button of a window already open keeps it open, once.
    const std::vector<std::string> last = run.LinesStartingWith("window Map Properties ");
    // One line in each of the three listings made while editing. A second window opened by the
    // button would add a fourth.
    EXPECT_EQ(last.size(), 3u) << run.mOutput;
}

// The map's data is printed before the three presses, after them and after one undo. The second
// half then moves a colour from one crate to the other by way of the template.
TEST_F(LiveEditWindowsTest, MapPropertiesStepTheBrightnessAndTheTemplateCarriesAColourAcross)
{
    const test::ToolRun run = RunWindows("option EditorWindowAutoOpenMapProperties true\n"
                                         "key F5\n"
                                         "frame 3\n"
                                         "print mapdata\n"
                                         // Apart enough for no click to be a double click.
                                         "press Map Properties|+\n"
                                         "frame 30\n"
                                         "press Map Properties|+\n"
                                         "frame 30\n"
                                         "press Map Properties|+\n"
                                         "print mapdata\n"
                                         "print top undo\n"
                                         "command Undo\n"
                                         "print mapdata\n"
                                         // The template: 101's colour grabbed, applied to 102.
                                         "clipboard { 101, }\n"
                                         "command GoToClipboard\n"
                                         "window SetSelectionRgb 255 0 0\n"
                                         "command GrabTemplate\n"
                                         "frame 2\n"
                                         "print windows\n"
                                         "clipboard { 102, }\n"
                                         "command GoToClipboard\n"
                                         "command ApplyTemplate\n"
                                         "print top undo\n"
                                         "print records\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> mapdata = run.LinesStartingWith("mapdata ");
    ASSERT_EQ(mapdata.size(), 3u) << run.mOutput;
    // Takes the number behind the word "brightness", so further fields in the line may change
    // without breaking the test.
    const auto brightness = [](const std::string& line) {
        const std::vector<std::string> words = Words(line);
        return std::stof(words[std::find(words.begin(), words.end(), "brightness") - words.begin() + 1]);
    };
    // Three presses add 0.15, which is 0.05 for each. One undo takes back a single press and
    // leaves 0.10, so the presses were recorded as separate steps. The tolerance covers the
    // rounding of floats.
    EXPECT_NEAR(brightness(mapdata[1]) - brightness(mapdata[0]), 0.15f, 1e-4f) << mapdata[0] << " / " << mapdata[1];
    EXPECT_NEAR(brightness(mapdata[2]) - brightness(mapdata[0]), 0.10f, 1e-4f) << mapdata[2];
    EXPECT_EQ(run.Line("top undo "), "top undo Set Map Brightness") << run.mOutput;
    // The script did not open this window itself; grabbing the template brought it up.
    EXPECT_FALSE(run.Line("window Template Editor ").empty()) << run.mOutput;
    EXPECT_EQ(run.Line("top undo ", 1).rfind("top undo MapThingChanged", 0), 0u) << run.Line("top undo ", 1);
    // Crate 102 was not selected when the colour was set to red, so it can have it from the
    // template alone.
    EXPECT_NE(Record(run, 102).find(" color 255 0 0 "), std::string::npos) << Record(run, 102);
}

// Uses two runs of the tool. The first prints where the slider lies, and the second repeats the
// same start and drags from there. The two must share their opening commands, or the coordinates
// found in the first would not fit the second.
TEST_F(LiveEditWindowsTest, ARelativeOpacityDragRaisesEveryAlphaAlikeInOneUndoStepAndTheColourCopies)
{
    // Both crates at half alpha, that edit's gesture ended; then the editor opened.
    const std::string start = "key F5\n"
                              "frame 2\n"
                              "clipboard { 101, 102 }\n"
                              "command GoToClipboard\n"
                              "window SetSelectionColorChannel 0 -0.5\n"
                              "window-release\n"
                              "command TogglePhysicalEditor\n"
                              "frame 3\n";
    const test::ToolRun layout = RunWindows(start + "print item Physical Property Editor|0.500\n");
    ASSERT_EQ(layout.mExitCode, 0) << layout.mOutput;
    const std::vector<std::string> item = Words(layout.Line("item "));
    // The window's name takes three words, the last joined to the item's text by "|". With "item"
    // in front, the place and size are at positions 4 to 7, eight words in all.
    ASSERT_EQ(item.size(), 8u) << layout.mOutput;
    // The first slider showing 0.500 in relative mode is the opacity's.
    const float x = std::stof(item[4]) + std::stof(item[6]) / 2.0f;
    // The drag begins in the middle of the item, so small changes of its size do not make it miss.
    const float y = std::stof(item[5]) + std::stof(item[7]) / 2.0f;
    char drag[96];
    // Moves 30 to the right at the same height, spread over three moves. The window thus gets
    // several changes from one gesture, which have to end up in a single undo step.
    std::snprintf(drag, sizeof(drag), "ui-drag %.0f %.0f %.0f %.0f 3\n", x, y, x + 30.0f, y);

    const test::ToolRun run = RunWindows(start + "print stacks\n" + drag +
                                         "frame 2\n"
                                         "print stacks\n"
                                         "print records\n"
                                         "press Physical Property Editor|Copy Color to Clipboard\n"
                                         "print clipboard\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("undo "), "undo 1 MapThingChanged");
    EXPECT_EQ(run.Line("undo ", 1), "undo 2 MapThingChanged MapThingChanged") << "one step for the whole drag";
    // The word "color" is followed by red, green, blue and alpha, so the alpha is four places
    // behind it.
    const auto alpha = [](const std::string& record) {
        const std::vector<std::string> words = Words(record);
        return std::stoi(words[std::find(words.begin(), words.end(), "color") - words.begin() + 4]);
    };
    // The start took 0.5 off an alpha of 1, which gives 127 of 255. Dragging to the right has to
    // raise it above that.
    const int first = alpha(Record(run, 101));
    EXPECT_GT(first, 127) << Record(run, 101);
    // Both crates started out alike and take the same change. A difference of 1 is allowed for
    // rounding.
    EXPECT_LE(std::abs(alpha(Record(run, 102)) - first), 1) << Record(run, 102);
    // The clipboard takes the alpha of the first selected crate, so the expected text is built
    // from the value read above and not from a fixed number.
    EXPECT_EQ(run.Line("clipboard "), "clipboard Color = { 255, 255, 255, " + std::to_string(first) + " }")
        << run.mOutput;
}

// The first part puts the intensity at its top of 20 and the ambient at 0.4 in absolute mode. A
// press of the intensity's "+" must then change nothing visible. The last part switches to
// relative mode and picks a preset, which has to set its value and not add it.
TEST_F(LiveEditWindowsTest, TheIntensityStopsAtItsTopAndAPresetSetsTheAmbientEvenInRelativeMode)
{
    const test::ToolRun run = RunWindows("key F5\n"
                                         "frame 2\n"
                                         "clipboard { 101, 102 }\n"
                                         "command GoToClipboard\n"
                                         "option ValueRelativeEditing false\n"
                                         "window SetSelectionIntensity 20 1 20\n"
                                         "window AdjustSelectionProperty Ambient 0.4 0 1\n"
                                         "window-release\n"
                                         "command TogglePhysicalEditor\n"
                                         "frame 30\n"
                                         "print stacks\n"
                                         // The third "+" is the intensity's.
                                         "press Physical Property Editor|+ 3\n"
                                         "frame 2\n"
                                         "print physical\n"
                                         "print stacks\n"
                                         "window-release\n"
                                         "option ValueRelativeEditing true\n"
                                         "print field 101 Ambient\n"
                                         "press Physical Property Editor|Presets\n"
                                         "frame 2\n"
                                         "press |Reset\n"
                                         "frame 2\n"
                                         "print field 101 Ambient\n"
                                         "print field 102 Ambient\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> undo = run.LinesStartingWith("undo ");
    ASSERT_EQ(undo.size(), 2u) << run.mOutput;
    // Both edits before the first release count as one step. The blank at the end of the compared
    // text keeps a count of 10 or more from passing as 1.
    EXPECT_EQ(undo[0].substr(0, 7), "undo 1 ");
    EXPECT_EQ(undo[1].substr(0, 7), "undo 2 ") << "the press at the top still goes to the selection";
    EXPECT_EQ(run.Line("physical ").rfind("physical current skew 0.000 1.000 intensity 20.000 ", 0), 0u)
        << run.Line("physical ");
    // The preset "Reset" brings the ambient from 0.4 to 0. Had it been added as a relative change,
    // a value of 0 would have left 0.4 in place. Both selected crates follow.
    EXPECT_EQ(
        run.LinesStartingWith("field "),
        (std::vector<std::string>{"field 101 Ambient 0.400", "field 101 Ambient 0.000", "field 102 Ambient 0.000"}));
}

// The order number falls along the list: Walls, listed first, has 2 and Standing, listed last, has
// 0. Walls counts all three things and Props just crate 102, which lies in both groups.
TEST_F(LiveEditWindowsTest, TheGroupEditorNumbersTheGroupsFromTheEndAndCountsTheirThings)
{
    const test::ToolRun run = RunWindows("key F5\n"
                                         "frame 2\n"
                                         "press Editor Windows|Group Editor\n"
                                         "frame 2\n"
                                         "print groups\n"
                                         "print rows\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(
        run.LinesStartingWith("group "),
        (std::vector<std::string>{"group Walls parent - children - order 2 states 0 2 2 things 3 holds 0 blend 0",
                                  "group Props parent - children - order 1 states 0 2 2 things 1 holds 0 blend 0",
                                  "group Standing parent - children - order 0 states 2 2 2 things 0 holds 0 blend 0"}));
    // No row of the editor has been clicked, so the list of selected rows is empty after its
    // keyword.
    EXPECT_EQ(run.Line("rows"), "rows ");
}

TEST_F(LiveEditWindowsTest, TheGroupEditorAddsGroupsOnceAndNestsAGroupDroppedOnAnother)
{
    // The add field sits left of "Add New Group"; the new group is drawn first, so the rows are then
    // Cellar, Standing, Props, Walls from the top.
    const test::ToolRun run = RunWindows("key F5\n"
                                         "frame 2\n"
                                         "press Editor Windows|Group Editor\n"
                                         "frame 2\n"
                                         "ui-click 160 791\n"
                                         "type Cellar\n"
                                         "frame\n"
                                         "press Group Editor|Add New Group\n"
                                         "frame 2\n"
                                         "ui-click 160 791\n"
                                         "type Cellar\n"
                                         "frame\n"
                                         "press Group Editor|Add New Group\n"
                                         "frame 2\n"
                                         "print groups\n"
                                         "ui-drag 110 156 110 185 8\n"
                                         "frame 3\n"
                                         "print groups\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The second attempt to add the same name is refused with a message, and the run goes on.
    EXPECT_TRUE(run.Has("ASSERT Cannot add group \"Cellar\". Another group with that name already exists."))
        << run.mOutput;
    const std::vector<std::string> groups = run.LinesStartingWith("group ");
    // Four groups in each of two listings. A second Cellar would show up here as a fifth.
    ASSERT_EQ(groups.size(), 8u) << run.mOutput;
    // The new group comes last in the list and takes number 0, which moves the others up by one.
    EXPECT_EQ(groups[3], "group Cellar parent - children - order 0 states 2 2 2 things 0 holds 0 blend 0");
    // Rows are 29 apart, so the drag from y 156 to y 185 drops Standing on Props. Standing becomes
    // the child, and both ends of the link are listed. Standing also takes the higher of the two
    // numbers, and Props still counts its one thing.
    EXPECT_EQ(std::vector<std::string>(groups.begin() + 4, groups.end()),
              (std::vector<std::string>{
                  "group Walls parent - children - order 3 states 0 2 2 things 3 holds 0 blend 0",
                  "group Standing parent Props children - order 2 states 2 2 2 things 0 holds 0 blend 0",
                  "group Props parent - children Standing order 1 states 0 2 2 things 1 holds 0 blend 0",
                  "group Cellar parent - children - order 0 states 2 2 2 things 0 holds 0 blend 0"}));
}

// The group map: "MapArt" (children "Trees" and "Rocks"), "Standing", "ExitDoors", "Overlay" and
// "Empty"; the frozen crate 301 and the crate 302 (parallax 1.5, also in "Standing") among the trees,
// pillar 303 among the rocks (hidden by the script), barrel 304 standing. The rows are drawn from
// the last group to the first, 29 points apart: Empty, Overlay, ExitDoors, Standing, MapArt, Trees,
// Rocks from y 127 down.
class LiveEditGroupEditorTest : public LiveEditWindowsTest
{
protected:
    // Hides the pillar's group before editing starts, then opens the group editor and leaves the
    // script to go on from there. The clicks in these tests use fixed coordinates, so they depend
    // on this start and on the row order given above.
    test::ToolRun RunGroups(const std::string& script)
    {
        return Run("window SetGroupVisible Rocks 0\n"
                   "key F5\n"
                   "frame 2\n"
                   "press Editor Windows|Group Editor\n"
                   "frame 2\n" +
                       script,
                   "GroupEditor");
    }

    // The lines in a row of the output.
    static bool Shows(const test::ToolRun& run, const std::string& lines)
    {
        // The searched text may span several lines. It then also proves that these lines follow
        // each other directly, which separate searches could not show.
        return run.mOutput.find(lines) != std::string::npos;
    }

    // `count` "group" lines from the `first` one on, as name -> line.
    static std::map<std::string, std::string> Groups(const test::ToolRun& run, size_t first, size_t count = 7)
    {
        const std::vector<std::string> lines = run.LinesStartingWith("group ");
        std::map<std::string, std::string> groups;
        for (size_t i = first; i < first + count && i < lines.size(); ++i)
            groups[Words(lines[i])[1]] = lines[i];
        return groups;
    }
};

// Five listings are made: at the start, after nesting Standing, after the undo, after the drag
// that must fail, and after adding two names. Rows lie 29 apart, so y 214, 243 and 272 are
// Standing, MapArt and Trees.
TEST_F(LiveEditGroupEditorTest, TheLayersAreNumberedFromTheEndAndADragNestsOnlyOutsideItsOwnSubtree)
{
    const test::ToolRun run = RunGroups("print groups\n"
                                        "ui-drag 110 214 110 243 8\n"
                                        "frame 3\n"
                                        "print groups\n"
                                        "print worldgroups\n"
                                        "print stacks\n"
                                        "command Undo\n"
                                        "frame 3\n"
                                        "print groups\n"
                                        "ui-drag 110 243 110 272 8\n"
                                        "frame 3\n"
                                        "print groups\n"
                                        "ui-click 160 791\n"
                                        "type NewLayer\n"
                                        "frame\n"
                                        "press Group Editor|Add New Group\n"
                                        "frame 2\n"
                                        "ui-click 160 791\n"
                                        "type Rocks\n"
                                        "frame\n"
                                        "press Group Editor|Add New Group\n"
                                        "frame 2\n"
                                        "print groups\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The list is sorted by decreasing number; the states count each group with its children.
    const std::vector<std::string> lines = run.LinesStartingWith("group ");
    // Seven groups in each of five listings, and one more in the last, where a new group was
    // added. The start positions 7, 14, 21 and 28 used below rest on this.
    ASSERT_EQ(lines.size(), 7u * 5 + 1) << run.mOutput;
    // The three states read 0 for none, 1 for some and 2 for all. One of the two crates in Trees
    // is frozen, so its first state is 1, and Rocks is hidden, so its last is 0. MapArt covers
    // both groups and has 1 in each of these places, and its count of 3 is the sum of 2 and 1.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
              (std::vector<std::string>{
                  "group Rocks parent MapArt children - order 6 states 0 2 0 things 1 holds 0 blend 0",
                  "group Trees parent MapArt children - order 5 states 1 2 2 things 2 holds 0 blend 0",
                  "group MapArt parent - children Trees,Rocks order 4 states 1 2 1 things 3 holds 0 blend 0",
                  "group Standing parent - children - order 3 states 0 2 2 things 2 holds 0 blend 0",
                  "group ExitDoors parent - children - order 2 states 2 2 2 things 0 holds 0 blend 0",
                  "group Overlay parent - children - order 1 states 2 2 2 things 0 holds 0 blend 0",
                  "group Empty parent - children - order 0 states 2 2 2 things 0 holds 0 blend 0"}));
    // Dropped onto MapArt's name, Standing becomes its last child, in the world's draw order too.
    std::map<std::string, std::string> nested = Groups(run, 7);
    EXPECT_EQ(nested["MapArt"].rfind("group MapArt parent - children Trees,Rocks,Standing ", 0), 0u)
        << nested["MapArt"];
    // The child must name its new parent too, not just be in the parent's list.
    EXPECT_EQ(nested["Standing"].rfind("group Standing parent MapArt ", 0), 0u) << nested["Standing"];
    EXPECT_EQ(run.Line("worldgroups "),
              "worldgroups Standing Rocks Trees MapArt ExitDoors Empty Overlay ScreenOverlay");
    // Nesting by drag is one step, and the listing after the undo shows Standing without a parent
    // again.
    EXPECT_EQ(run.Line("undo "), "undo 1 ThingGroupChanged");
    EXPECT_EQ(Groups(run, 14)["Standing"].rfind("group Standing parent - ", 0), 0u) << Groups(run, 14)["Standing"];
    // MapArt onto its own child changes nothing.
    EXPECT_EQ(Groups(run, 21), Groups(run, 14));
    // The new group is top-level and numbered first; a name taken is refused.
    EXPECT_TRUE(run.Has("ASSERT Cannot add group \"Rocks\". Another group with that name already exists."))
        << run.mOutput;
    // The last listing has eight lines, so the count has to be given here. The size is checked
    // first, since a lookup with at() throws when the name is missing.
    const std::map<std::string, std::string> added = Groups(run, 28, 8);
    ASSERT_EQ(added.size(), 8u) << run.mOutput;
    EXPECT_EQ(added.at("NewLayer"), "group NewLayer parent - children - order 0 states 2 2 2 things 0 holds 0 blend 0");
}

// The group lists here hold six, six and five lines, as one group goes before the first and
// another before the last. With Empty gone, the rows are Overlay at y 127, ExitDoors at 156 and
// Standing at 185.
TEST_F(LiveEditGroupEditorTest, TheLayerMenuDeletesEmptyGroupsSetsBlendModesAndShrinksForSeveralRows)
{
    // Empty first (the rows below move up by one), then Standing, which holds things, then its blend
    // mode; then ExitDoors and Standing together.
    const test::ToolRun run = RunGroups("ui-click 110 127 right\n"
                                        "frame 2\n"
                                        "press |Delete Group\n"
                                        "frame 3\n"
                                        "print groups\n"
                                        "print worldgroups\n"
                                        "ui-click 110 185 right\n"
                                        "frame 2\n"
                                        "press |Delete Group\n"
                                        "frame 3\n"
                                        "ui-click 110 185 right\n"
                                        "frame 2\n"
                                        "press |Blend Mode\n"
                                        "frame 2\n"
                                        "press |Additive\n"
                                        "frame 2\n"
                                        "print groups\n"
                                        "ui-click 110 156\n"
                                        "frame\n"
                                        "down ctrl\n"
                                        "frame\n"
                                        "ui-click 110 185\n"
                                        "frame\n"
                                        "up ctrl\n"
                                        "frame\n"
                                        "print rows\n"
                                        "ui-click 110 185 right\n"
                                        "frame 2\n"
                                        "print texts\n"
                                        "press |Delete Groups\n"
                                        "frame 3\n"
                                        "print groups\n"
                                        "print stacks\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The first range has six lines because the deleted group no longer prints one.
    EXPECT_EQ(Groups(run, 0, 6).count("Empty"), 0u) << run.mOutput;
    // The world's list ends with ScreenOverlay, a layer the editor does not list among the map's
    // groups.
    EXPECT_EQ(run.Line("worldgroups "), "worldgroups Rocks Trees MapArt Standing ExitDoors Overlay ScreenOverlay");
    // Standing holds things and stays; it takes the chosen mode.
    const std::map<std::string, std::string> blended = Groups(run, 6, 6);
    ASSERT_EQ(blended.count("Standing"), 1u) << run.mOutput;
    EXPECT_NE(blended.at("Standing").find(" blend 2"), std::string::npos) << blended.at("Standing");
    // Two rows selected: no rename or regrouping, and the plural delete, which takes ExitDoors only.
    EXPECT_EQ(run.Line("rows "), "rows ExitDoors Standing");
    EXPECT_EQ(run.LinesStartingWith("| Rename Layer").size(), 0u) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("| Assign selected objects to Draw Group").size(), 0u);
    // The menu's texts are those printed while it was open. The entries meant for a single group
    // must be missing, and the plural delete must be there once.
    EXPECT_EQ(run.LinesStartingWith("| Delete Groups").size(), 1u) << run.mOutput;
    const std::map<std::string, std::string> after = Groups(run, 12, 5);
    // ExitDoors has no things and goes. Standing was selected with it but is still in use, so it
    // stays.
    EXPECT_EQ(after.count("ExitDoors"), 0u) << run.mOutput;
    EXPECT_EQ(after.count("Standing"), 1u) << run.mOutput;
    // Every delete and the blend mode left one step each.
    EXPECT_EQ(run.Line("undo ").rfind("undo 4 ", 0), 0u) << run.Line("undo ");
}

TEST_F(LiveEditGroupEditorTest, TheRightPaneCountsTheSelectionByNameAndItsEditsReachEverySelectedThing)
{
    // The ParallaxAmount field and the Frozen box of the first selected thing's properties.
    const test::ToolRun run = RunGroups("clipboard { 301, 302, }\n"
                                        "command GoToClipboard\n"
                                        "frame 10\n"
                                        "print texts\n"
                                        "ui-click 690 838\n"
                                        "frame\n"
                                        "type 0\n"
                                        "frame 2\n"
                                        "ui-click 470 838\n"
                                        "frame 3\n"
                                        "print records\n"
                                        "ui-click 575 763\n"
                                        "frame 3\n"
                                        "print records\n"
                                        "print stacks\n"
                                        "press Group Editor|Drawing\n"
                                        "frame 2\n"
                                        "press Group Editor|Lighting\n"
                                        "frame 2\n"
                                        "press Group Editor|Misc\n"
                                        "frame 2\n"
                                        "press Group Editor|Physical\n"
                                        "frame 2\n"
                                        "clipboard { 304, }\n"
                                        "command GoToClipboard\n"
                                        "frame 10\n"
                                        "print texts\n");
    // The records are listed twice: after the parallax was typed in and after the box was clicked.
    // The texts are printed once for the two crates and once for the barrel.
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // One name row with both ids, the parallax row of the one crate with its own parallax, and the
    // properties of 301 by category.
    EXPECT_TRUE(run.Has("| Crate 2 301, 302")) << run.mOutput;
    // The table lists the one crate whose parallax differs from the usual, and so counts 1 while
    // the name table counts 2.
    EXPECT_TRUE(Shows(run, "| Parallax Count\n| Crate 1")) << run.mOutput;
    EXPECT_TRUE(Shows(run, "| Misc\n| Active\n| Ambient\n| AttachToID - +\n| Frozen\n")) << run.mOutput;
    // A parallax of 0 is stored as 1 on both crates, in one step; the box unfreezes both.
    EXPECT_NE(Record(run, 302).find(" parallax 1.000 "), std::string::npos) << Record(run, 302);
    // The parallax edit must leave the frozen flag alone, so crate 301 is still frozen in the
    // first listing. One click on the box then clears it.
    EXPECT_NE(Record(run, 301).find(" frozen 1 "), std::string::npos) << Record(run, 301);
    EXPECT_NE(Record(run, 301, 1).find(" frozen 0 "), std::string::npos) << Record(run, 301, 1);
    // The box shows the state of 301, but its click writes the same value to every selected thing,
    // so 302 must not come out frozen.
    EXPECT_NE(Record(run, 302, 1).find(" frozen 0 "), std::string::npos) << Record(run, 302, 1);
    // One step for the parallax and one for the box, although each of them changed two things.
    EXPECT_EQ(run.Line("undo "), "undo 2 MapThingChanged MapThingChanged");
    // The barrel alone: no parallax table, and its one group as its draw group.
    EXPECT_TRUE(Shows(run, "| Barrel 1 304\n| Drawing")) << run.mOutput;
    EXPECT_TRUE(Shows(run, "| Group Membership\n| Go to Standing Draw\n")) << run.mOutput;
}

// Without F5 the launcher is not drawn, so there is no such button to press.
TEST_F(LiveEditWindowsTest, PressingATextNotDrawnEndsTheRun)
{
    const test::ToolRun run = RunWindows("frame\n"
                                         "press Editor Windows|Template Editor\n"
                                         "print windows\n");
    EXPECT_EQ(run.mExitCode, 1);
    // The error names the window and the text that were looked for. The command after it is not
    // carried out, as the missing window lines show.
    EXPECT_TRUE(run.Has("error no item Editor Windows|Template Editor")) << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("window ").empty());
}

// Three kinds of thing take three colours: a crate in one group, a crate in two groups, and an
// inactive pillar. All are selected, so each must be drawn with its glow.
TEST_F(LiveEditWindowsTest, SelectedThingsAreHighlightedByGroupsAndActivity)
{
    const test::ToolRun run = RunWindows("key F5\n"
                                         "command SelectAll\n"
                                         "frame\n"
                                         "print draw\n"
                                         "option EditingMode false\n"
                                         "frame\n"
                                         "print draw\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("draw highlight 101 0xFFFFFF00 glow")) << run.mOutput;
    EXPECT_TRUE(run.Has("draw highlight 102 0xFF0000FF glow"));
    EXPECT_TRUE(run.Has("draw highlight 103 0xFFFF0000 glow"));
    // With editing mode off nothing of the overlay is drawn.
    EXPECT_EQ(run.LinesStartingWith("draw highlight ").size(), 3u);
}

// Draws are printed three times: with the mouse over 101, in the middle of the adding box, and in
// the middle of the removing one. The two boxes cover the same things, so the colours differ by
// what the box would do to them.
TEST_F(LiveEditWindowsTest, BoxesColourWhatTheyWouldTakeAndHideTheHover)
{
    // An adding box from above-left of 101 to below-right of 102, then a removing one over both.
    const test::ToolRun run = RunWindows("key F5\n"
                                         "frame\n"
                                         "mouse on 101\n"
                                         "frame\n"
                                         "print draw\n"
                                         "down B\n"
                                         "mouse -120 0\n"
                                         "button down left\n"
                                         "frame\n"
                                         "mouse 320 0\n"
                                         "frame 2\n"
                                         "print draw\n"
                                         "button up left\n"
                                         "frame\n"
                                         "up B\n"
                                         "print selection\n"
                                         "down N\n"
                                         "mouse -120 0\n"
                                         "button down left\n"
                                         "frame\n"
                                         "mouse 320 0\n"
                                         "frame 2\n"
                                         "print draw\n"
                                         "button up left\n"
                                         "frame\n"
                                         "up N\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The position found is used for comparisons below, so the test first makes sure that the line
    // exists at all.
    const size_t hover = run.IndexOf("draw highlight 101 0xFFFFC0CB glow");
    ASSERT_LT(hover, run.mLines.size()) << run.mOutput;
    EXPECT_LT(hover, run.IndexOf("draw string 960.000 540.000 0xFFFFFFFF Crate (101)")) << run.mOutput;
    // While adding, the boxed things take the hover colours and no label is drawn.
    const size_t adding = run.IndexOf("draw highlight 102 0xFFADD8E6 glow");
    // Crate 102 was neither hovered nor selected before, so it can have this colour from the box
    // alone.
    ASSERT_LT(adding, run.mLines.size()) << run.mOutput;
    const size_t selection = run.IndexOf(run.Line("selection "));
    // The box is still open when this is drawn. The selection is printed later, once the button
    // has come up, and then holds both crates.
    EXPECT_LT(adding, selection);
    const std::string selected = run.Line("selection ");
    EXPECT_NE(selected.find("101"), std::string::npos) << selected;
    EXPECT_NE(selected.find("102"), std::string::npos) << selected;
    // While removing, the selected things in the box are purple.
    const std::vector<std::string> draws = run.LinesStartingWith("draw highlight 102 ");
    // The last highlight of 102 comes from the last print, while the removing box is open. Taking
    // the end of the list leaves out the colour it had in the adding box.
    EXPECT_EQ(draws.back(), "draw highlight 102 0xFF800080 glow") << run.mOutput;
    size_t labels = 0;
    for (size_t i = run.IndexOf("down B"); i < run.mLines.size(); ++i)
        labels += run.mLines[i].find("Crate (101)") != std::string::npos ? 1 : 0;
    EXPECT_EQ(labels, 0u);
    // The boxes' own edges: four lines of thickness 16, blue while adding.
    size_t edges = 0;
    // The thickness, the colour and the flag together pick out the edges of the adding box among
    // all the lines drawn.
    for (const std::string& line : run.LinesStartingWith("draw line "))
        edges += line.find(" 16.000 0x7F0000FF screen 0") != std::string::npos ? 1 : 0;
    EXPECT_GE(edges, 4u);
}

// The first print is made before any place for the grid is chosen, the second after choosing the
// group it is drawn before and a size of 64. The lines themselves are then measured, so the test
// does not depend on where the camera stands.
TEST_F(LiveEditWindowsTest, TheGridIsAnIsometricDiamondAlignedToTwiceItsSize)
{
    const test::ToolRun run = RunWindows("key F5\n"
                                         "frame\n"
                                         "print draw\n"
                                         "option EditorDrawGridBeforeGroup Background\n"
                                         "option EditorGridSize 64\n"
                                         "frame\n"
                                         "print camera\n"
                                         "print draw\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The camera line holds x, y and the zoom behind its keyword, which puts the zoom at position
    // 3.
    const float zoom = std::stof(Words(run.Line("camera "))[3]);
    int rising = 0;
    int falling = 0;
    float length = -1.0f;
    for (const std::string& line : run.LinesStartingWith("draw line "))
    {
        // The grid's colour tells its lines from the others of the overlay.
        if (line.find(" 0xFF8A2BE2 ") == std::string::npos)
            continue;
        // draw line x0 y0 x1 y1 thickness colour screen flag
        const std::vector<std::string> w = Words(line);
        const float x0 = std::stof(w[2]);
        const float y0 = std::stof(w[3]);
        const float dx = std::stof(w[4]) - x0;
        const float dy = std::stof(w[5]) - y0;
        EXPECT_EQ(w[9], "0");
        // The thickness is given in world units. Multiplied by the zoom it has to be one pixel, so
        // the lines look equally thin at every zoom.
        EXPECT_FLOAT_EQ(std::stof(w[6]) * zoom, 1.0f);
        // With a size of 64, lines start at multiples of 128 across and of 64 down. A start left
        // of or above the origin gives a remainder of -0.0, which compares equal to 0.
        EXPECT_EQ(std::fmod(x0, 128.0f), 0.0f) << line;
        EXPECT_EQ(std::fmod(y0, 64.0f), 0.0f) << line;
        // Half as far down as across is the slope of an isometric diamond. The absolute value lets
        // lines of both directions pass here, and they are counted apart below.
        EXPECT_NEAR(std::fabs(dy / dx), 0.5f, 1e-4f) << line;
        (dy < 0.0f ? rising : falling) += 1;
        // All lines have to be equally long. The first one sets the length, for which -1 marks
        // that none has been seen yet.
        const float here = std::hypot(dx, dy);
        if (length < 0.0f)
            length = here;
        EXPECT_NEAR(here, length, 0.01f) << line;
    }
    // Without this check, a run that drew no grid at all would pass every test in the loop and the
    // comparison of 0 with 0.
    EXPECT_GT(rising, 0);
    EXPECT_EQ(rising, falling);
    // Before the option named a place, no grid line was drawn.
    EXPECT_GT(run.IndexOf(run.Line("camera ")), 0u);
    // Whatever was printed before the camera line belongs to the first print, where the grid was
    // not switched on yet.
    for (size_t i = 0; i < run.IndexOf(run.Line("camera ")); ++i)
        EXPECT_EQ(run.mLines[i].find("0xFF8A2BE2"), std::string::npos) << run.mLines[i];
}

// Windows are listed three times: with the sort panel alone, with the bounds panel beside it, and
// after the chosen group was changed to one that does not exist.
TEST_F(LiveEditWindowsTest, TheDebugPanelsStandAtTheRightEdgeAndOutlineTheChosenGroup)
{
    const test::ToolRun run = RunWindows("key F5\n"
                                         "key alt S\n"
                                         "frame 2\n"
                                         "print windows\n"
                                         "print texts\n"
                                         "option DebugDrawBounds true\n"
                                         "option DebugSortGroupName Walls\n"
                                         "frame 2\n"
                                         "print windows\n"
                                         "press Debug Draw Bounds|Mouse Over\n"
                                         "frame\n"
                                         "print draw\n"
                                         "option DebugSortGroupName NoSuchGroup\n"
                                         "frame\n"
                                         "print windows\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The numbers behind the name are x, y and the width. The height is left open, as it depends
    // on what the panel lists.
    EXPECT_EQ(run.Line("window Debug Sort ").rfind("window Debug Sort 1440 81 192 ", 0), 0u) << run.mOutput;
    EXPECT_TRUE(run.Has("| Hide Others")) << run.mOutput;
    EXPECT_TRUE(run.Has("| Density: 0.0000")) << run.mOutput;
    EXPECT_EQ(run.Line("window Debug Draw Bounds ").rfind("window Debug Draw Bounds 1776 81 192 ", 0), 0u)
        << run.mOutput;
    size_t edges = 0;
    for (const std::string& line : run.LinesStartingWith("draw rect "))
        edges += line.find(" 0xFF00FFFF") != std::string::npos ? 1 : 0;
    // Four edges and a centre mark for each of the three things of "Walls".
    EXPECT_EQ(edges, 15u) << run.mOutput;
    EXPECT_GE(run.LinesStartingWith("draw string ").size(), 2u);
    bool crateLabel = false;
    // The searched text has 17 characters and must stand at the very end of the line, so this
    // label is the name alone, without an id behind it.
    for (const std::string& line : run.LinesStartingWith("draw string "))
        crateLabel = crateLabel || line.find(" 0xFFFFFFFF Crate") == line.size() - 17;
    EXPECT_TRUE(crateLabel) << run.mOutput;
    // A group that does not exist: the sort panel stays, the bounds panel goes.
    const std::vector<std::string> windows = run.LinesStartingWith("window ");
    // The last "draw" line marks the end of the drawing printed with both panels open. Window
    // lines behind it can come from the final listing alone.
    const size_t last = run.IndexOf(run.LinesStartingWith("draw ").back());
    bool boundsAfter = false;
    bool sortAfter = false;
    for (size_t i = last; i < run.mLines.size(); ++i)
    {
        // The two flags collect whether each panel appears anywhere in that final part, whatever
        // the order of the windows.
        boundsAfter = boundsAfter || run.mLines[i].rfind("window Debug Draw Bounds", 0) == 0;
        sortAfter = sortAfter || run.mLines[i].rfind("window Debug Sort", 0) == 0;
    }
    EXPECT_FALSE(boundsAfter) << run.mOutput;
    EXPECT_TRUE(sortAfter) << run.mOutput;
}

// Draws are printed with the label switched on and then off, while the mouse stays on the same
// crate.
TEST_F(LiveEditWindowsTest, TheHoveredThingIsNamedAboveIt)
{
    const test::ToolRun run = RunWindows("key F5\n"
                                         "frame\n"
                                         "mouse on 101\n"
                                         "frame\n"
                                         "print draw\n"
                                         "option EditorPreviewNameAndId false\n"
                                         "frame\n"
                                         "print draw\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> labels = run.LinesStartingWith("draw string ");
    size_t named = 0;
    // The text compared is the last 23 characters of the line: blank, colour, name and id. The
    // place in front of it is left open.
    for (const std::string& line : labels)
        named += line.size() > 12 && line.compare(line.size() - 23, 23, " 0xFFFFFFFF Crate (101)") == 0 ? 1 : 0;
    // Exactly one label in two prints: the first shows it and the second, with the option off,
    // does not.
    EXPECT_EQ(named, 1u) << run.mOutput;
}

// The length is the root of 300 * 300 + 400 * 400, which is 500. The height is 100 * 2 / 1.732 =
// 115.47 and is shown as 115. Both rulers start at the place where the mouse was when their
// command was given.
TEST_F(LiveEditWindowsTest, TheRulersMeasureToTheCursorAndTheLengthWins)
{
    // The length ruler from (10, 10) to (310, 410) is 500 long; the height ruler from (10, 10) to a
    // cursor 100 lower shows 100 unfolded by 2 / sqrt 3; the length ruler then takes its place.
    const test::ToolRun run = RunWindows("key F5\n"
                                         "mouse 10 10\n"
                                         "command ToggleRulerZ\n"
                                         "mouse 60 110\n"
                                         "frame\n"
                                         "print draw\n"
                                         "mouse 10 10\n"
                                         "command ToggleRuler\n"
                                         "mouse 310 410\n"
                                         "frame\n"
                                         "print draw\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Checks the end of a line, since the coordinates of the label in front of the text do not
    // matter here.
    auto endsWith = [](const std::string& line, const std::string& tail) {
        return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    };
    size_t height = 0;
    size_t length = 0;
    size_t heightAfterLength = 0;
    bool lengthSeen = false;
    for (const std::string& line : run.LinesStartingWith("draw string "))
    {
        height += endsWith(line, " 0xFFFFFFFF Height: 115") ? 1 : 0;
        length += endsWith(line, " 0xFFFFFFFF Length: 500") ? 1 : 0;
        // The lines are visited in the order they were printed, so once the length has been seen,
        // a height label would mean that both rulers were drawn at once.
        lengthSeen = lengthSeen || endsWith(line, "Length: 500");
        heightAfterLength += lengthSeen && line.find("Height:") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(height, 1u) << run.mOutput;
    EXPECT_EQ(length, 1u) << run.mOutput;
    EXPECT_EQ(heightAfterLength, 0u);
}

// Needs a real window, because it compares the colours of pixels. One pixel in the launcher's
// title bar is read before and after editing starts and compared with the colours the style gives
// for it.
TEST_F(LiveEditWindowsTest, TheLauncherIsDrawnOverTheDemoMapInARealWindow)
{
    test::VirtualDisplay display;
    // Without a virtual display the test is skipped and does not fail, as the machine lacks the
    // program and the editor is not at fault.
    if (!display.Start())
        GTEST_SKIP() << "no Xvfb";
    // The two variables last until the end of this test. They are declared after the display, so
    // they are put back before it is shut down.
    const test::ScopedEnv name("DISPLAY", display.GetName().c_str());
    const test::ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    const std::string before = mDir.File("before.png");
    const std::string after = mDir.File("after.png");
    // The pixel's place is written into the script in advance, as the window's position is known
    // only from the same run's output. The checks below make sure that the two still belong
    // together.
    const test::ToolRun run = Run("frame 2\n"
                                  "screenshot " +
                                      before +
                                      "\n"
                                      "print pixel 116 121\n"
                                      "key F5\n"
                                      "frame 2\n"
                                      "print windows\n"
                                      "screenshot " +
                                      after +
                                      "\n"
                                      "print pixel 116 121\n"
                                      "print style\n",
                                  "Courtyard01");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The pixel in the middle of the launcher's title bar, one row below its top edge.
    const std::vector<std::string> launcher = Words(run.Line("window Editor Windows "));
    // "window", two words of name and four numbers make seven words. Anything else would put the
    // wrong numbers into the sum below.
    ASSERT_EQ(launcher.size(), 7u) << run.mOutput;
    // The middle across, and one row below the top. If the launcher moves or changes its width,
    // the two checks on x and y fail and show that the place in the script has to follow.
    const int x = std::stoi(launcher[3]) + std::stoi(launcher[5]) / 2;
    const int y = std::stoi(launcher[4]) + 1;
    ASSERT_EQ(x, 116);
    ASSERT_EQ(y, 121);
    // Joins the last four words of a style line, its red, green, blue and alpha, into the form in
    // which the pixel is printed. A line that is too short gives an empty string, which matches no
    // pixel.
    auto colour = [&run](const std::string& prefix) {
        const std::vector<std::string> w = Words(run.Line(prefix));
        return w.size() >= 4 ? w[w.size() - 4] + " " + w[w.size() - 3] + " " + w[w.size() - 2] + " " + w.back()
                             : std::string();
    };
    const std::string titleBg = colour("style TitleBg ");
    const std::string titleBgActive = colour("style TitleBgActive ");
    const std::vector<std::string> pixels = run.LinesStartingWith("pixel 116 121 = ");
    ASSERT_EQ(pixels.size(), 2u) << run.mOutput;
    // The title bar has one colour with the window in focus and another without. Either will do,
    // since the focus is not what is tested.
    auto matches = [&](const std::string& pixel) {
        const std::string rgba = pixel.substr(std::string("pixel 116 121 = ").size());
        return rgba == titleBg || rgba == titleBgActive;
    };
    // Before editing, the pixel must not have that colour already; otherwise the second check
    // would prove nothing about the launcher.
    EXPECT_FALSE(matches(pixels[0])) << pixels[0];
    EXPECT_TRUE(matches(pixels[1])) << pixels[1] << " " << titleBg << " / " << titleBgActive;
}

// Runs the tool in its array mode, which needs no content or map, so this is a plain test without
// the fixture. The arguments are the kind of array, its name and then its elements.
TEST(LiveEditArrayTest, TheWriterArraysPrintExactly)
{
    const test::ToolRun ints = test::RunTool("LiveEdit", {"--array", "ints", "AttachedIDs", "5", "7"});
    EXPECT_EQ(ints.mExitCode, 0);
    // The complete output is compared, since layout matters in a map file: two blanks for each
    // level, a comma behind every element but the last.
    EXPECT_EQ(ints.mLines, (std::vector<std::string>{"{", "  \"AttachedIDs\": [", "    5,", "    7", "  ]", "}"}));
    const test::ToolRun empty = test::RunTool("LiveEdit", {"--array", "ints", "AttachedIDs"});
    ASSERT_GE(empty.mLines.size(), 2u);
    // An array without elements stays on one line.
    EXPECT_EQ(empty.mLines[1], "  \"AttachedIDs\": []");
    const test::ToolRun points = test::RunTool("LiveEdit", {"--array", "points", "Points", "1,2.5"});
    // One argument is one point, split at its comma. Numbers are written with three places, so 1
    // turns into 1.000 and 2.5 into 2.500.
    EXPECT_TRUE(points.Has("      \"X\": 1.000,"));
    EXPECT_TRUE(points.Has("      \"Y\": 2.500"));
    const test::ToolRun names = test::RunTool("LiveEdit", {"--array", "names", "GroupNames", "Walls", ""});
    EXPECT_TRUE(names.Has("    \"Walls\","));
    // An empty name is still an element and must not be dropped, or the list would lose a place.
    EXPECT_TRUE(names.Has("    \"\""));
    const test::ToolRun groups = test::RunTool("LiveEdit", {"--array", "groups", "ThingGroups", "Yard"});
    EXPECT_TRUE(groups.Has("      \"Id\": \"Yard\","));
    // A kind the tool does not know is an error in the call and gives status 2, like the other
    // wrong calls.
    EXPECT_EQ(test::RunTool("LiveEdit", {"--array", "floats", "X"}, test::ToolErrors::Discard).mExitCode, 2);
}

// Makes one edit, saves it with the keys and saves again without a change. The records are printed
// after the first save, so that they can be compared with what a second run loads from the written
// files.
TEST_F(LiveEditToolTest, CtrlSWritesBothMapFilesWhichLoadBackToTheSameRecords)
{
    const test::ToolRun run = Run("step 2\n"
                                  "clipboard { 301, }\n"
                                  "command GoToClipboard\n"
                                  "command ColorSelectionDown\n"
                                  "key ctrl S\n"
                                  "print unsaved\n"
                                  "frame 20\n"
                                  "print records\n"
                                  "key ctrl S\n",
                                  "EditSave", {"EditingMode=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const fs::path maps = mRoot / "Content" / "Maps";
    // The message names the full path, which must lie in the temporary tree and not in the
    // repository that the links lead to.
    EXPECT_TRUE(run.Has("debug Changes saved to " + (maps / "EditSave.map_text").string())) << run.mOutput;
    EXPECT_EQ(run.Line("unsaved "), "unsaved 0");
    EXPECT_TRUE(run.Has("debug No changes to save!")) << run.mOutput;

    // Nothing else new in the maps folder but the thumbnail, a 640 x 360 picture.
    std::vector<std::string> added;
    for (const fs::directory_entry& entry : fs::directory_iterator(maps))
    {
        // Everything the fixture puts into this folder is a symlink, so a real file was written by
        // the tool. The two map files are among them, which shows that saving put new files in
        // place of the links.
        if (!entry.is_symlink())
            added.push_back(entry.path().filename().string());
    }
    // A folder is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, (std::vector<std::string>{"EditSave.map_text", "EditSave.thing_text", "EditSave_Thumbnail.png"}));
    std::ifstream png(maps / "EditSave_Thumbnail.png", std::ios::binary);
    // A PNG starts with 8 bytes of signature, followed by the length and the name of its first
    // chunk with 4 bytes each. The width is therefore at byte 16 and the height at byte 20, and 24
    // bytes are enough to read both.
    std::vector<unsigned char> head(24);
    png.read(reinterpret_cast<char*>(head.data()), 24);
    // Puts four bytes together with the highest first, the byte order PNG uses for its numbers.
    const auto big = [&head](size_t at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    EXPECT_EQ(big(16), 640);
    EXPECT_EQ(big(20), 360);

    std::ifstream thingFile(maps / "EditSave.thing_text");
    const std::string things((std::istreambuf_iterator<char>(thingFile)), std::istreambuf_iterator<char>());
    // The last five characters are the end of the last thing and of the list, so there is no line
    // break at the end of the file.
    EXPECT_EQ(things.substr(things.size() - 5), "  }\n]");
    // Things are written by rising id, checked on two pairs.
    EXPECT_LT(things.find("\"Id\": 301,"), things.find("\"Id\": 302,"));
    EXPECT_LT(things.find("\"Id\": 305,"), things.find("\"Id\": 306,"));
    // These pieces fix order, indentation and number format of some fields at once, as each spans
    // several lines of the file.
    EXPECT_NE(things.find("      \"A\": 255\n    },\n    \"Intensity\": 1.500,\n"), std::string::npos) << things;
    EXPECT_NE(things.find("    \"Hsv\": {\n      \"X\": 10.000,\n      \"Y\": 0.000,\n      \"Z\": 0.000\n    },\n"),
              std::string::npos);
    // A text with quotation marks inside is written between triple quotes, so its own marks need
    // no escape.
    EXPECT_NE(things.find("    \"Comments\": \"\"\"say \"hi\" here\"\"\",\n    \"CreatesShadows\": true,\n"),
              std::string::npos);
    EXPECT_NE(things.find("    \"GroupNames\": [\n      \"Walls\",\n      \"Props\"\n    ],\n"), std::string::npos);
    EXPECT_NE(things.find("    \"AttachedIDs\": [],\n"), std::string::npos);
    EXPECT_NE(things.find("    \"Points\": [],\n"), std::string::npos);

    // The saved map loads to the records the first run had after its save.
    const test::ToolRun again = Run("step 2\nprint records\n", "EditSave", {"EditingMode=true"});
    ASSERT_EQ(again.mExitCode, 0) << again.mOutput;
    // Both runs print their records after the same number of things has been loaded, so the lists
    // must agree line for line, the lowered colour of 301 included.
    EXPECT_EQ(again.LinesStartingWith("record "), run.LinesStartingWith("record ")) << again.mOutput;
    // Two empty lists would be equal as well; this makes sure that the second run really printed
    // its things.
    EXPECT_NE(Record(again, 303).find("Barrel"), std::string::npos);
}

// Goes through the three answers to the question asked on leaving, and then through leaving
// without an edit. All runs share one folder, so the order matters: the answers that write nothing
// come first, because after a save the files stay written.
TEST_F(LiveEditToolTest, LeavingWithUnsavedEditsAsksAndEachAnswerKeepsItsWord)
{
    // The common beginning, which selects crate 301 and lowers its colour, so that there is an
    // unsaved edit when the script asks to leave.
    const std::string edit = "step 2\nclipboard { 301, }\ncommand GoToClipboard\ncommand ColorSelectionDown\n";
    const fs::path maps = mRoot / "Content" / "Maps";
    // A save puts a real file in place of the fixture's link, so the kind of file tells whether
    // anything has been written.
    const auto written = [&maps] { return !fs::is_symlink(maps / "EditSave.thing_text"); };

    // Cancel stays on the map with the edits unsaved; a second request while the question is open
    // asks nothing more.
    const test::ToolRun stay = Run(edit + "leave\n"
                                          "leave\n"
                                          "frame 2\n"
                                          "print dialog\n"
                                          "print texts\n"
                                          "dialog cancel\n"
                                          "frame 30\n"
                                          "print dialog\n"
                                          "print unsaved\n",
                                   "EditSave", {"EditingMode=true"});
    ASSERT_EQ(stay.mExitCode, 0) << stay.mOutput;
    // The title, the text of the confirm button and the question are printed in one line, so all
    // three are checked together.
    EXPECT_EQ(stay.Line("dialog "),
              "dialog ThreeWayDialog title Unsaved changes confirm Save prompt Save changes to this map?");
    EXPECT_TRUE(stay.Has("text «Save changes to this map?»")) << stay.mOutput;
    // After the answer the question has to be gone, and the map still open with its edit.
    EXPECT_EQ(stay.Line("dialog ", 1), "dialog -");
    EXPECT_EQ(stay.Line("unsaved "), "unsaved 1");
    EXPECT_FALSE(stay.Has("left")) << stay.mOutput;
    EXPECT_FALSE(written());

    // Leaving without saving writes nothing.
    const test::ToolRun discard = Run(edit + "leave\nframe 2\ndialog alternate\n", "EditSave", {"EditingMode=true"});
    // The alternate answer leaves the map and drops the edit.
    ASSERT_EQ(discard.mExitCode, 0) << discard.mOutput;
    EXPECT_TRUE(discard.Has("left")) << discard.mOutput;
    EXPECT_FALSE(written());

    // Saving writes the map first, then leaves.
    const test::ToolRun save =
        Run(edit + "leave\nframe 2\ndialog confirm\nprint unsaved\n", "EditSave", {"EditingMode=true"});
    ASSERT_EQ(save.mExitCode, 0) << save.mOutput;
    // The message about the save is needed beside "left", since leaving alone would also happen
    // with the alternate answer.
    EXPECT_TRUE(save.Has("debug Changes saved to " + (maps / "EditSave.map_text").string())) << save.mOutput;
    EXPECT_TRUE(save.Has("left"));
    EXPECT_EQ(save.Line("unsaved "), "unsaved 0");
    EXPECT_TRUE(written());

    // Without unsaved edits the game goes at once.
    const test::ToolRun clean = Run("step 2\nleave\nprint dialog\n", "EditSave", {"EditingMode=true"});
    ASSERT_EQ(clean.mExitCode, 0) << clean.mOutput;
    EXPECT_TRUE(clean.Has("left"));
    // This run loads the files saved above. It has no edit of its own, so no question comes up.
    EXPECT_EQ(clean.Line("dialog "), "dialog -");
}

// A version-control client on PATH that answers from marker files beside it: "user" is "me",
// "opened" is who has the files open, "outofdate" makes the preview sync answer until a quiet
// sync; "edit" makes the matching files writable. Every call is written to calls.txt, one line
// per call with its arguments each followed by "|".
class LiveEditCheckOutTest : public LiveEditToolTest
{
protected:
    void SetUp() override
    {
        LiveEditToolTest::SetUp();
        fs::create_directories(mBin);
        const fs::path client = mBin / "p4";
        // The script joins all its arguments and picks an answer by pattern. For an edit the file
        // pattern is the third argument and is left without quotes, so the shell expands the star
        // to both map files. A command that matches no pattern gets no output and success.
        std::ofstream(client)
            << "#!/bin/sh\n"
               "dir=$(dirname \"$0\")\n"
               "printf '%s|' \"$@\" >> \"$dir/calls.txt\"\n"
               "echo >> \"$dir/calls.txt\"\n"
               "case \"$*\" in\n"
               "  *' info') echo me ;;\n"
               "  *' opened '*) [ -f \"$dir/opened\" ] && cat \"$dir/opened\" ;;\n"
               "  *' sync -n '*) [ -f \"$dir/outofdate\" ] && echo '//depot/EditSave#4 - updating' ;;\n"
               "  'sync -q '*) rm -f \"$dir/outofdate\" ;;\n"
               "  '-s edit '*) chmod u+w $3 ;;\n"
               "esac\n"
               "exit 0\n";
        fs::permissions(client, fs::perms::owner_all);
        // The folder goes in front of the existing search path, so this client is found before any
        // installed one, while the script's own tools such as dirname and chmod are still found
        // behind it. The fallback serves an environment without the variable.
        const char* path = std::getenv("PATH");
        // The new value is put together here, so the variable is held in an optional that stays
        // empty until then.
        mPath.emplace("PATH", (mBin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str());
    }

    // An empty file is enough for "outofdate", as the client just asks whether it exists. "opened"
    // needs a text, because its content is the answer.
    void Mark(const char* name, const std::string& text = "") { std::ofstream(mBin / name) << text; }

    // The calls about the maps (the game asks about its packages too).
    std::vector<std::string> Calls() const
    {
        // If the client was not called there is no file. Reading then gives no lines and the list
        // stays empty, which one of the tests relies on.
        std::ifstream file(mBin / "calls.txt");
        std::vector<std::string> calls;
        for (std::string line; std::getline(file, line);)
        {
            // The beginning of the path covers both map files and the pattern with the star.
            if (line.find((mMaps / "EditSave").string()) != std::string::npos)
                calls.push_back(line);
        }
        return calls;
    }

    // The map's two files as read-only copies of the fixture's.
    void MakeMapReadOnly()
    {
        // Real copies are needed because changing the permissions of a symlink changes the file it
        // leads to, which would be the fixture in the repository.
        for (const char* file : {"EditSave.map_text", "EditSave.thing_text"})
        {
            const fs::path target = mMaps / file;
            // The link has to go first, since copy_file does not replace an existing file by
            // default.
            fs::remove(target);
            fs::copy_file(fs::path(test::DataPath("LiveEdit/Maps")) / file, target);
            // Write permission is taken from everyone, the owner included, so the tool finds files
            // it may not write, as with a map that is not checked out.
            fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
    }

    std::string Read(const char* file) const
    {
        // Reads the file whole, so that two states can be compared with each other byte for byte.
        std::ifstream in(mMaps / file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Built from mRoot, which belongs to the base class and therefore exists already when these
    // members are initialised.
    fs::path mBin = mRoot / "bin";
    fs::path mMaps = mRoot / "Content" / "Maps";
    std::optional<test::ScopedEnv> mPath;
};

// The script saves twice. The first question is cancelled; the second is confirmed, turns into the
// offer to get the latest version, and is confirmed again. The warnings on starting to edit are
// switched off, so that their calls do not mix with those counted at the end.
TEST_F(LiveEditCheckOutTest, AReadOnlyMapAsksForACheckOutThatSyncsOnlyOnceItIsKnownOutOfDate)
{
    MakeMapReadOnly();
    // The marker makes the preview report a newer version. The quiet sync removes it, which is how
    // the client can tell the two states apart.
    Mark("outofdate");
    // Read before the run, so that the comparison at the end shows whether the save has really
    // changed the file.
    const std::string before = Read("EditSave.thing_text");
    const std::string pattern = (mMaps / "EditSave*").string();
    const test::ToolRun run = Run("step 2\n"
                                  "clipboard { 301, }\n"
                                  "command GoToClipboard\n"
                                  "command ColorSelectionDown\n"
                                  // Cancel closes the question and keeps the edit unsaved.
                                  "key ctrl S\n"
                                  "print dialog\n"
                                  "dialog cancel\n"
                                  "step 30\n"
                                  "print dialog\n"
                                  "print unsaved\n"
                                  // Out of date: the first confirm only says so, the second syncs
                                  // and checks out, then the map is written.
                                  "key ctrl S\n"
                                  "dialog confirm\n"
                                  "print dialog\n"
                                  "dialog confirm\n"
                                  "step 30\n"
                                  "print dialog\n"
                                  "print unsaved\n",
                                  "EditSave", {"EditingMode=true", "EditorWarnIfLocked=false"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // In order: the question after the first save, none after cancelling, the offer to get the
    // latest, and none once the map is written.
    const std::vector<std::string> dialogs = run.LinesStartingWith("dialog ");
    ASSERT_EQ(dialogs.size(), 4u) << run.mOutput;
    // The first 24 characters are the keyword and the dialog's name; the rest of the line is
    // checked piece by piece.
    EXPECT_EQ(dialogs[0].substr(0, 24), "dialog ExitConfirmDialog");
    EXPECT_NE(dialogs[0].find(" confirm Check Out prompt Map must be checked out for editing.  Check out?"),
              std::string::npos)
        << dialogs[0];
    EXPECT_EQ(dialogs[1], "dialog -");
    // It is the same confirm button with a new text. The first press did not check anything out,
    // and just reported what the preview had found.
    EXPECT_NE(dialogs[2].find(" confirm Get Latest prompt Unable to check out. Map is out of date. \\n \\n Get Latest "
                              "and try again?"),
              std::string::npos)
        << dialogs[2];
    EXPECT_EQ(dialogs[3], "dialog -");
    // The edit survives the cancelled question and is saved once the files can be written.
    EXPECT_EQ(run.LinesStartingWith("unsaved "), (std::vector<std::string>{"unsaved 1", "unsaved 0"}));
    const std::string map = (mMaps / "EditSave.map_text").string();
    const std::string things = (mMaps / "EditSave.thing_text").string();
    EXPECT_TRUE(run.Has("debug Successfully checked out " + map + " and " + things)) << run.mOutput;
    EXPECT_TRUE(run.Has("debug Changes saved to " + map)) << run.mOutput;
    // The message could be printed without a write, so the content of the file is compared as
    // well.
    EXPECT_NE(Read("EditSave.thing_text"), before);

    // Starting to edit asked nothing (the warnings are off); the first confirm only previewed.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"-ztag|-F|%action%|sync|-n|-m|1|" + pattern + "|",
                                                 "sync|-q|" + pattern + "|", "-s|edit|" + pattern + "|"}));
}

// Here the check-out reports success but leaves the files read-only. The editor has to notice this
// from the files themselves and ask who has them open.
TEST_F(LiveEditCheckOutTest, ACheckOutThatLeavesTheFilesReadOnlyNamesWhoHoldsThem)
{
    // The files have to be read-only from the start, as this is what brings up the question on
    // saving.
    MakeMapReadOnly();
    // The client answers nothing for the preview but its check-out changes nothing.
    std::ofstream(mBin / "p4") << "#!/bin/sh\n"
                                  "case \"$*\" in\n"
                                  "  *' opened '*) echo someoneelse ;;\n"
                                  "esac\n"
                                  "exit 0\n";
    const test::ToolRun run = Run("step 2\n"
                                  "clipboard { 301, }\n"
                                  "command GoToClipboard\n"
                                  "command ColorSelectionDown\n"
                                  "key ctrl S\n"
                                  "dialog confirm\n"
                                  "print dialog\n"
                                  "print unsaved\n",
                                  "EditSave", {"EditingMode=true", "EditorWarnIfLocked=false"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The name in the question is the answer of the client to the call about opened files. The
    // dialog stays open and offers another try.
    EXPECT_NE(run.Line("dialog ").find(" confirm Check out failed prompt Already locked by "
                                       "{#BoldFormat}someoneelse{#Prev} Try again?"),
              std::string::npos)
        << run.mOutput;
    // Since nothing was written, the edit has to remain marked as unsaved.
    EXPECT_EQ(run.Line("unsaved "), "unsaved 1");
    EXPECT_FALSE(run.Has("debug Changes saved to " + (mMaps / "EditSave.map_text").string()));
}

// Three runs on the same folder: opened by someone else, opened by this user but out of date, and
// the same state with the warnings switched off. The markers stay from one run to the next, so
// each run starts from what the earlier ones have set.
TEST_F(LiveEditCheckOutTest, StartingToEditWarnsOfAnotherUsersLockOrAnOutOfDateCopy)
{
    const std::string map = (mMaps / "EditSave.map_text").string();
    // The dialog is printed before and after confirming, so that every run also shows that the
    // warning closes.
    const std::string script = "step 2\nprint dialog\ndialog confirm\nstep 30\nprint dialog\n";

    Mark("opened", "someoneelse\n");
    const test::ToolRun locked = Run(script, "EditSave", {"EditingMode=true"});
    ASSERT_EQ(locked.mExitCode, 0) << locked.mOutput;
    // 54 characters reach into the word "confirm" that follows the title, so the title is compared
    // to its end and the button's text is left open.
    EXPECT_EQ(locked.Line("dialog ").substr(0, 54), "dialog MessageDialog title WARNING: Already Locked con")
        << locked.mOutput;
    EXPECT_NE(locked.Line("dialog ").find(" prompt EditSave is already locked by {#BoldFormat}someoneelse"),
              std::string::npos);
    // The log line names the full path of the map file, whereas the dialog gives the map's name.
    EXPECT_TRUE(locked.Has("debug WARNING: " + map + " is already locked by someoneelse")) << locked.mOutput;
    EXPECT_EQ(locked.Line("dialog ", 1), "dialog -");

    // Open only by this user: no lock warning, but the copy is out of date.
    Mark("opened", "me\n");
    Mark("outofdate");
    const test::ToolRun stale = Run(script, "EditSave", {"EditingMode=true"});
    ASSERT_EQ(stale.mExitCode, 0) << stale.mOutput;
    // The marker still has one user in it, but it is now the name the client gives for this user.
    // The lock therefore does not count and the check of the version comes next.
    EXPECT_EQ(stale.Line("dialog ").substr(0, 37), "dialog MessageDialog title Get Latest") << stale.mOutput;
    EXPECT_NE(stale.Line("dialog ").find(" prompt {#BoldFormat}WARNING: {#Prev}EditSave is out of date. \\n \\n Get "
                                         "Latest before making changes to avoid conflicts."),
              std::string::npos);
    EXPECT_TRUE(
        stale.Has("debug WARNING: " + map + " is not up to date. Get Latest before making changes to avoid conflicts"));
    // A file opened by the user in person must not be reported as locked.
    EXPECT_FALSE(stale.Has("debug WARNING: " + map + " is already locked by me"));

    // Switched off, nothing is asked at all.
    fs::remove(mBin / "calls.txt");
    const test::ToolRun quiet =
        Run("step 2\nprint dialog\n", "EditSave", {"EditingMode=true", "EditorWarnIfLocked=false"});
    ASSERT_EQ(quiet.mExitCode, 0) << quiet.mOutput;
    // Both markers are still in place, so the silence comes from the option and not from a map
    // without problems.
    EXPECT_EQ(quiet.Line("dialog "), "dialog -");
    // The list of calls was removed before this run. With the warnings off, the client is not even
    // asked about the map.
    EXPECT_TRUE(Calls().empty());
}

// The undo-record map, editing in attachment mode: 40000 carries the torches 12, 13 and 14.
class LiveEditRecordsTest : public LiveEditToolTest
{
protected:
    // In attachment mode things are selected one by one, without the family they are linked to.
    // Most of the tests below depend on that.
    test::ToolRun RunRecords(const std::string& script)
    {
        return Run("step 2\n" + script, "EditorRecords", {"EditingMode=true", "AttachmentMode=true"});
    }

    // Returns two script lines, one that fills the clipboard and one that selects from it. An
    // empty argument gives braces without ids and so clears the selection.
    static std::string Select(const std::string& ids) { return "clipboard { " + ids + " }\ncommand GoToClipboard\n"; }
};

// The first half moves a thing to a group that the map does not have. The second half copies three
// selections, two things, one thing and none, and prints the text that each leaves in the
// clipboard.
TEST_F(LiveEditRecordsTest, TheGroupSnapshotAndTheClipboardIdText)
{
    const test::ToolRun run =
        RunRecords("print unsaved\n" + Select("345,") +
                   "command SelectionGroupStanding\n"
                   "print stacks\n"
                   "print top undo\n"
                   "print unsaved\n"
                   "print records\n" +
                   Select("12, 345,") + "command Copy\nprint clipboard\n" + Select("7,") +
                   "command Copy\nprint clipboard\n" + Select("") + "command Copy\nprint clipboard\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Without a group "Standing" nothing moves, but the snapshot and the unsaved mark are taken.
    EXPECT_EQ(run.Line("unsaved "), "unsaved 0");
    // The step is taken before the editor knows whether anything will move, so it is there
    // although the group stays the same.
    EXPECT_EQ(run.Line("undo "), "undo 1 MapThingChanged");
    EXPECT_EQ(run.Line("top undo "), "top undo MapThingChanged changes 345");
    // The map counts as changed for the same reason, while it was clean at the beginning.
    EXPECT_EQ(run.Line("unsaved ", 1), "unsaved 1");
    EXPECT_NE(Record(run, 345).find(" groups Walls "), std::string::npos) << Record(run, 345);
    // Attachment mode keeps 12's family out of the selection.
    EXPECT_EQ(run.Line("clipboard "), "clipboard { 12, 345, }");
    EXPECT_EQ(run.Line("clipboard ", 1), "clipboard { 7, }");
    // An empty selection still writes its braces, so the former text does not stay in the
    // clipboard.
    EXPECT_EQ(run.Line("clipboard ", 2), "clipboard { }");
}

// Reads the content of the steps and not just their number. Records are listed five times: after
// undoing the delete, after undoing the paste, after its redo, after the detach and after its
// undo.
TEST_F(LiveEditRecordsTest, DeletePasteAndDetachUndoAsOneStepWithTheirRecords)
{
    const test::ToolRun run = RunRecords(Select("13,") +
                                         "command DeleteSelection\n"
                                         "print top undo\n"
                                         "command Undo\n"
                                         "print records\n"
                                         "print top redo\n"
                                         "command Redo\n"
                                         "print top undo\n"
                                         "command Undo\n" +
                                         Select("345, 8,") +
                                         "command Copy\n"
                                         "mouse 1000 300\n"
                                         "command Paste\n"
                                         "print selection\n"
                                         "print top undo\n"
                                         "command Undo\n"
                                         "print top redo\n"
                                         "print records\n"
                                         "command Redo\n"
                                         "print records\n" +
                                         Select("12, 14,") +
                                         "command DetachSelection\n"
                                         "print top undo\n"
                                         "print records\n"
                                         "command Undo\n"
                                         "print records\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // A detach entry holds the child, its former parent and its position among the children. Torch
    // 13 was the middle one of three, so its position is 1.
    const std::string deleted = "top undo UndoDeleteThings{Detach detach 13 40000 1; UndoDeleteThings things 13}";
    EXPECT_EQ(run.Line("top undo "), deleted);
    // Back at its place among the torches, live.
    EXPECT_NE(Record(run, 40000).find("attach 0 12,13,14 "), std::string::npos) << Record(run, 40000);
    // The stored position puts 13 back between 12 and 14. Adding it at the end would have changed
    // the order of the children.
    EXPECT_NE(Record(run, 13).find("attach 40000 - "), std::string::npos) << Record(run, 13);
    // The redo entry holds the opposite actions in the opposite order. The undo first brings the
    // thing back and then links it, so the redo starts its list with the deletion.
    EXPECT_EQ(run.Line("top redo "), "top redo UndoDeleteThings{DeleteThings things 13; Attach thing 13}");
    // After the redo the undo entry is the same text as at first, so going back and forth loses
    // nothing.
    EXPECT_EQ(run.Line("top undo ", 1), deleted);

    // The paste makes two new ids; its undo and redo are one step each, the same ids coming back.
    const std::string selection = run.Line("selection ");
    // The new ids are read from the selection and used in the texts expected below, so the test
    // does not depend on which numbers the map hands out next.
    ASSERT_EQ(selection.rfind("selection ", 0), 0u);
    const std::string pasted = selection.substr(std::string("selection ").size());
    ASSERT_NE(pasted.find(','), std::string::npos) << selection;
    const std::string first = pasted.substr(0, pasted.find(','));
    EXPECT_EQ(run.Line("top undo ", 2), "top undo UndoPaste{ThingGroupChanged groups Walls,Props,Heroes; "
                                        "DeleteThings things " +
                                            pasted + "}");
    // The two parts of the paste come in reverse, and the ids are the same as before. New numbers
    // here would break any later step that refers to the pasted things.
    EXPECT_EQ(run.Line("top redo ", 1), "top redo UndoPaste{UndoDeleteThings things " + pasted +
                                            "; ThingGroupChanged groups Walls,Props,Heroes}");
    // Listed after the redo and the two later listings, never after the undo.
    EXPECT_EQ(run.LinesStartingWith("record " + first + " ").size(), 3u) << run.mOutput;
    // The first listing with this id is the one after the redo, where the crate is back at the
    // cursor and live.
    const std::string redone = run.Line("record " + first + " ");
    EXPECT_NE(redone.find("Crate loc 1000.000 300.000 "), std::string::npos) << redone;
    EXPECT_NE(redone.find(" live "), std::string::npos) << redone;

    // Detaching 12 first moves 14 to index 1; the undo puts both back in order.
    EXPECT_EQ(run.Line("top undo ", 3),
              "top undo UndoDetachSelection{Detach detach 12 40000 0; Detach detach 14 40000 1}");
    // With 12 and 14 detached, 13 is left alone. The undo has to work backwards, first 14 at
    // position 1 and then 12 at position 0, to arrive at 12, 13, 14 again.
    EXPECT_NE(Record(run, 40000, 3).find("attach 0 13 "), std::string::npos) << Record(run, 40000, 3);
    EXPECT_NE(Record(run, 40000, 4).find("attach 0 12,13,14 "), std::string::npos) << Record(run, 40000, 4);
}

// Five record listings are read: after the rename, after its undo, after lowering the colour,
// after destroying thing 8 and undoing, and after the random flip. The rest of the script goes
// through the selections by family.
TEST_F(LiveEditRecordsTest, RenameChangeListsRandomFlipAndTheFamilySelections)
{
    const test::ToolRun run = RunRecords("window RenameGroup Walls Fences\n"
                                         "print top undo\n"
                                         "print records\n"
                                         "command Undo\n"
                                         "print top redo\n"
                                         "print records\n" +
                                         Select("345, 8, 12,") +
                                         "command ColorSelectionDown\n"
                                         "print records\n"
                                         "destroy 8\n"
                                         "command Undo\n"
                                         "print top redo\n"
                                         "print records\n" +
                                         Select("345, 12, 14,") +
                                         "print stacks\n"
                                         "command FlipHorizontalRandom\n"
                                         "print selection\n"
                                         "print stacks\n"
                                         "print top history-redo\n"
                                         "print records\n" +
                                         Select("40000,") + "command SelectChildren\nprint selection\n" +
                                         Select("13,") + "command SelectParents\nprint selection\n" + Select("345,") +
                                         "print stacks\n"
                                         "command SelectChildren\n"
                                         "command DeselectOffCamera\n"
                                         "print selection\n"
                                         "print stacks\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The entry names the group as it is called now and then the name it goes back to. In the redo
    // entry the two have changed places.
    EXPECT_EQ(run.Line("top undo "), "top undo RenameGroup names Fences Walls");
    EXPECT_NE(Record(run, 345).find(" groups Fences "), std::string::npos) << Record(run, 345);
    EXPECT_EQ(run.Line("top redo "), "top redo RenameGroup names Walls Fences");
    // The rename reaches the things of the group as well, and so does its undo.
    EXPECT_NE(Record(run, 345, 1).find(" groups Walls "), std::string::npos) << Record(run, 345, 1);

    // The change list skips the destroyed 8 and restores the other two.
    const std::string original = Record(run, 345, 1);
    // Makes sure that the colour command did change the record; the equality after the undo would
    // mean nothing otherwise.
    EXPECT_NE(Record(run, 345, 2), original);
    // The redo entry lists the things that were really restored, so the destroyed one does not
    // come back with a redo either.
    EXPECT_EQ(run.Line("top redo ", 1), "top redo MapThingsChanged changes 345,12");
    EXPECT_EQ(Record(run, 345, 3), original);
    // The destroyed 8 keeps its record, edited, without a live thing.
    const std::string destroyed = run.Line("record 8 ", 3);
    // The last seven characters say that there is no live thing behind the record.
    EXPECT_EQ(destroyed.substr(destroyed.size() - 7), " live -") << destroyed;
    // Compares the two lines up to the live part, as that part must differ. What is left shows
    // that the undo did not touch the record of 8, which keeps the lowered colour.
    const std::string edited = Record(run, 8, 2);
    EXPECT_EQ(destroyed.substr(0, destroyed.find(" live ")), edited.substr(0, edited.find(" live ")));

    // The flipped things are exactly the coin's picks, which the selection history's redo holds.
    EXPECT_EQ(run.Line("selection "), "selection 345,12,14");
    // The number of steps is read from behind "undo ". It must grow by one, however many things
    // the random choice has picked.
    const std::string before = run.Line("undo ");
    const std::string after = run.Line("undo ", 1);
    EXPECT_EQ(std::stoi(after.substr(5)), std::stoi(before.substr(5)) + 1) << before << "\n" << after;
    const std::string picks = run.Line("top history-redo ");
    std::vector<std::string> flipped;
    // Which things get flipped is random, so the picks are found in the records and the expected
    // line is built from them. The ids are tried in the order of the selection, which is the order
    // in the history entry.
    for (const char* id : {"345", "12", "14"})
    {
        if (Record(run, std::stoi(id), 4).find(" flip 1 0 ") != std::string::npos)
            flipped.push_back(id);
    }
    // With no thing flipped the history has nothing to redo and prints a dash. This case comes up
    // by chance too, so the test has to allow for it.
    std::string expected = "top history-redo -";
    if (!flipped.empty())
    {
        expected = "top history-redo PrevSelection ids ";
        for (size_t i = 0; i < flipped.size(); ++i)
            expected += (i == 0 ? "" : ",") + flipped[i];
    }
    EXPECT_EQ(picks, expected);

    // Children and parents are followed from the one selected thing: 40000 gives its three
    // torches, and torch 13 gives the one that carries it.
    EXPECT_EQ(run.Line("selection ", 1), "selection 12,13,14");
    EXPECT_EQ(run.Line("selection ", 2), "selection 40000");
    // No children and everything on screen: neither selection nor history changes.
    EXPECT_EQ(run.Line("selection ", 3), "selection 345");
    // The two listings lie directly before and after the commands that found nothing to do.
    EXPECT_EQ(run.Line("history-undo ", 2), run.Line("history-undo ", 3));
    // Selection changes never touch the edit history.
    EXPECT_EQ(run.Line("undo ", 2), run.Line("undo ", 3));
}
TEST_F(LiveEditRecordsTest, TheGoToBoxSelectsIdsGroupsAndNamesFromItsQuery)
{
    // Opens the box and waits two frames before typing, so that its field is there to take the
    // text. The second piece below confirms it and prints what was selected.
    const std::string query = "command OpenGoToBox\nframe 2\ntype ";
    const std::string ok = "\nframe 2\npress Go To|OK\nframe 2\nprint selection\nprint windows\n";
    const test::ToolRun run =
        RunRecords("frame 1\n" + query + "Walls,8" + ok + query + "{12 40000abc}" + ok + "print stacks\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The group's things in id order of the map's records, then the id; each query closes the box.
    EXPECT_EQ(run.Line("selection "), "selection 12,13,14,345,40000,8");
    // The windows are listed after the query, so a missing line means that the box has closed.
    EXPECT_EQ(run.Line("window Go To"), "");
    // Braces and blanks separate; a number followed by letters is still the id.
    EXPECT_EQ(run.Line("selection ", 1), "selection 12,40000");
    // Two queries but one step in the history: the first began with nothing selected. Neither of
    // them counts as an edit.
    EXPECT_EQ(run.Line("history-undo "), "history-undo 1 PrevSelection");
    EXPECT_EQ(run.Line("undo "), "undo 0");
}

// The demo content with the obstacle file "Zz.sjson" beside the demo's own (ZzOne, ZzTwo and
// ZzThree, whose pictures lie only in the assets' "Textures/Zz" folder), on the windows map.
class LiveEditSwatchTest : public LiveEditToolTest
{
protected:
    // Starts from the base tree and turns some of its linked folders into real ones, so that files
    // can be added without touching the repository. The obstacle file and its pictures come last.
    void SetUp() override
    {
        LiveEditToolTest::SetUp();
        const fs::path repository = fs::weakly_canonical(fs::path(test::DataPath("../..")));
        // Real folders where the fixture adds files; the rest links to the repository.
        const auto unfold = [](const fs::path& from, const fs::path& to) {
            // Called on a link, remove takes away the link and not the folder behind it. In its
            // place comes a real folder with one link for each entry.
            fs::remove(to);
            fs::create_directory(to);
            for (const fs::directory_entry& entry : fs::directory_iterator(from))
                fs::create_symlink(entry.path(), to / entry.path().filename());
        };
        // The outer folder has to be done before the inner one. As long as Assets is a link, the
        // path to its Textures leads into the repository, and the removal would act on the folder
        // there.
        unfold(repository / "Assets", mRoot / "Assets");
        unfold(repository / "Assets" / "Textures", mRoot / "Assets" / "Textures");
        unfold(repository / "Content" / "Game", mRoot / "Content" / "Game");
        unfold(repository / "Content" / "Game" / "Obstacles", mRoot / "Content" / "Game" / "Obstacles");
        fs::create_directory(mRoot / "Assets" / "Textures" / "Zz");
        // The pictures are copies of an existing one, as their content does not matter. My_Rock
        // belongs to no record; it is for the test that drops a picture on the window.
        for (const char* name : {"One", "Two", "Three", "My_Rock"})
            fs::copy_file(repository / "Assets" / "Textures" / "Props" / "Barrel.png",
                          mRoot / "Assets" / "Textures" / "Zz" / (std::string(name) + ".png"));
        // Written as binary so that the bytes on disk are exactly those of the constant, which the
        // tests compare with the file after an edit.
        std::ofstream(mRoot / "Content" / "Game" / "Obstacles" / "Zz.sjson", std::ios::binary) << kZz;
    }

    test::ToolRun RunSwatch(const std::string& script, const std::vector<std::string>& options = {})
    {
        // Opens the swatch from the launcher on the windows map. The clicks in the scripts use
        // fixed coordinates and so rely on this opening.
        return Run("key F5\nframe 2\npress Editor Windows|Asset Swatch\nframe 2\n" + script, "EditorWindows", options);
    }

    std::string ReadZz() const
    {
        // Read as binary too, so that a changed line ending would be noticed.
        std::ifstream in(mRoot / "Content" / "Game" / "Obstacles" / "Zz.sjson", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The comment and the spacing are there on purpose: an edit of one record must leave all the
    // other text as it is, and the tests look for these exact lines.
    static constexpr const char* kZz = "// Three rocks.\n"
                                       "{\n"
                                       "Obstacles = [\n"
                                       "    { Name = \"ZzOne\" Thing = { Graphic = \"Zz/One\" } }\n"
                                       "    { Name = \"ZzTwo\" Thing = { Graphic = \"Zz/Two\" } }\n"
                                       "    { Name = \"ZzThree\" Thing = { Graphic = \"Zz/Three\" } }\n"
                                       "]\n"
                                       "}\n";
};

// The search field sits right of "Search:"; the "Obstacles" node's arrow at its left end.
TEST_F(LiveEditSwatchTest, TheSearchAndTheTreeNarrowTheGridAndAClickArmsARecord)
{
    // The swatch is printed five times: after the search, after clearing it, after choosing the
    // file Zz, after clicking a record and after choosing the top of the tree. The skip counts
    // below follow this order.
    const test::ToolRun run = RunSwatch("ui-click 420 194\nframe\ntype TREE\nframe 2\nprint swatch\n"
                                        "press Asset Swatch|Clear\nframe\nprint swatch\n"
                                        "ui-click 337 258\nframe 2\npress Asset Swatch|Zz\nframe 2\nprint swatch\n"
                                        "press Asset Swatch|ZzOne\nframe 2\nprint swatch\n"
                                        "press Asset Swatch|Things\nframe 2\nprint swatch\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The search takes "TREE" for the end of PalmTree, so it ignores case and finds the text
    // inside a name.
    EXPECT_EQ(run.Line("swatch candidates "), "swatch candidates PalmTree");
    // "Clear" empties the search in its own frame: every record again.
    const std::string all = run.Line("swatch candidates ", 1);
    EXPECT_NE(all.find(" Archway "), std::string::npos) << all;
    EXPECT_NE(all.find(" Grunt "), std::string::npos) << all;
    // The data file "Zz" among the obstacles: its records only, in name order.
    EXPECT_EQ(run.Line("swatch candidates ", 2), "swatch candidates ZzOne ZzThree ZzTwo");
    EXPECT_EQ(run.Line("swatch organization ", 2), "swatch organization Zz");
    // Clicking a record makes it the next thing to spawn, and the log line and the marked cell
    // have to agree on which one that is.
    EXPECT_TRUE(run.Has("debug Next Spawn Name: ZzOne")) << run.mOutput;
    EXPECT_EQ(run.Line("swatch selected ", 3), "swatch selected ZzOne");
    // A tree click disarms and takes every record again.
    EXPECT_EQ(run.Line("swatch candidates ", 4), all);
    EXPECT_EQ(run.Line("swatch category ", 4), "swatch category Things");
    EXPECT_EQ(run.Line("swatch selected ", 4), "swatch selected -");
    EXPECT_TRUE(run.Has("debug Cleared Next Spawn Name")) << run.mOutput;
}

// The streamed textures show without AutoHotLoad, which never publishes them.
TEST_F(LiveEditSwatchTest, MissingTexturesInViewStreamInOnlyWithLiveCreation)
{
    // With live creation the frames are drawn until the last texture is in; without it, sixty
    // frames show that none ever streams.
    const std::string search = "ui-click 420 194\nframe\ntype Zz\nframe\nprint texts\nprint images\n";
    // The same three things are printed at the end of both runs, so their difference comes from
    // the options alone.
    const std::string shown = "print texts\nprint textures\nprint images\n";
    // Waits for the text that says nothing is missing, and not for a fixed number of frames, as
    // the time needed to load the pictures is not known.
    const test::ToolRun on = RunSwatch(search + "frame until *|Missing 0 textures in current view\n" + shown,
                                       {"LiveCreateTextures=true", "AutoHotLoad=false"});
    ASSERT_EQ(on.mExitCode, 0) << on.mOutput;
    // All three were missing at first. Without that, the zero at the end could mean that the
    // pictures had been there from the beginning.
    EXPECT_LT(on.IndexOf("| Missing 3 textures in current view"), on.IndexOf("| Missing 0 textures in current view"))
        << on.mOutput;
    EXPECT_EQ(on.Line("textures "),
              "textures loaded Zz/One Zz/Three Zz/Two visible Zz/One Zz/Three Zz/Two spawn - remove -");
    // Each cell shows its picture: the missing texture's while streaming, then the record's own.
    EXPECT_EQ(on.Line("images "), "images Dev/Missing") << on.mOutput;
    EXPECT_EQ(on.Line("images ", 1), "images Zz/One.png Zz/Three.png Zz/Two.png") << on.mOutput;
    // Here the option is switched off by the script after the start. There is no text to wait for,
    // so a fixed number of frames has to do.
    const test::ToolRun off = RunSwatch("option LiveCreateTextures false\n" + search + "frame 60\n" + shown);
    ASSERT_EQ(off.mExitCode, 0) << off.mOutput;
    EXPECT_TRUE(off.Has("| Hot loading disabled")) << off.mOutput;
    EXPECT_FALSE(off.Has("| Missing 0 textures in current view")) << off.mOutput;
    // The three pictures are still counted as being in view, but none of them has been loaded.
    EXPECT_EQ(off.Line("textures "), "textures loaded - visible Zz/One Zz/Three Zz/Two spawn - remove -");
}

TEST_F(LiveEditSwatchTest, InheritFromWritesANewRecordAndADroppedPngNamesTheNextObstacle)
{
    // A file that ends in .png but lies beside the texture folder, so it can be refused for its
    // place alone. Its content is never a real picture, which does not matter for that check.
    const std::string outside = (mRoot / "Content" / "Rock.png").string();
    std::ofstream(outside) << "png";
    const test::ToolRun run =
        RunSwatch("ui-click 420 194\nframe\ntype Zz\nframe 2\n"
                  "ui-click 558 346 right\nframe 2\npress *|Inherit From\nframe 2\nprint swatch\nprint texts\n"
                  "ui-click 858 524\nframe\ntype ZzBoulder\nframe 2\npress Add|OK\nframe 2\n"
                  "drop " +
                  (mRoot / "Assets" / "Textures" / "Zz" / "My_Rock.png").string() + "\nprint swatch\ndrop " + outside +
                  "\ndrop " + (mRoot / "Assets" / "Textures" / "Zz" / "Notes.txt").string() + "\nprint swatch\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The popup starts from the record's own name and graphic: a taken name, so "OK" waits.
    EXPECT_EQ(run.Line("newobstacle "), "newobstacle ZzOne Zz 0 ZzOne Zz/One");
    EXPECT_TRUE(run.Has("| Duplicate name. Please pick a unique one.")) << run.mOutput;
    // "OK" writes the record after its source, every other byte kept.
    const std::string zz = ReadZz();
    // The complete line of the source record, used to find where the new one has to begin.
    const std::string one = "    { Name = \"ZzOne\" Thing = { Graphic = \"Zz/One\" } }";
    ASSERT_EQ(zz.find(one), std::string(kZz).find(one)) << zz;
    // Cuts out what was added. It starts right behind the source record and is as long as the file
    // has grown.
    const std::string added = zz.substr(zz.find(one) + one.size(), zz.size() - std::string(kZz).size());
    EXPECT_NE(added.find("Name = \"ZzBoulder\""), std::string::npos) << zz << run.mOutput;
    EXPECT_NE(added.find("InheritFrom = \"ZzOne\""), std::string::npos) << zz;
    EXPECT_NE(added.find("Graphic = \"Zz/One\""), std::string::npos) << zz;
    // With the added part taken out, the rest must be the old file byte for byte, its comment and
    // spacing included.
    EXPECT_EQ(zz.substr(0, zz.find(one) + one.size()) + zz.substr(zz.find(one) + one.size() + added.size()),
              std::string(kZz));
    // A png of the texture folder names the next obstacle; a file outside it or not a png does not.
    EXPECT_EQ(run.Line("newobstacle ", 1), "newobstacle ZzOne Zz 0 MyRock Zz/My_Rock");
    EXPECT_EQ(run.Line("newobstacle ", 2), "newobstacle ZzOne Zz 0 MyRock Zz/My_Rock");
    // The message names the refused file and the folder in which it would have to lie, resolved in
    // the same way as the tool prints it.
    EXPECT_TRUE(run.Has("ASSERT " + outside + " is not located in correct texture path: " +
                        fs::weakly_canonical(mRoot / "Assets" / "Textures").string()))
        << run.mOutput;
}

// The words of a printed line after `word`, as numbers.
std::vector<float> NumbersAfter(const std::string& line, const std::string& word, size_t count)
{
    // Reads up to `count` numbers behind a word and stops early at the first text that is no
    // number. From "window ExtentEditor 10 20 780 310" with a count of 4 it takes all four.
    // Callers check the size, since fewer may come back.
    std::vector<float> numbers;
    std::istringstream words(line.substr(line.find(" " + word + " ") + word.size() + 2));
    float value = 0.0f;
    while (numbers.size() < count && words >> value)
        numbers.push_back(value);
    return numbers;
}

// "Edit Extents" on a streamed-in record opens the extent window; its points, tallness and save
// go through the window's own buttons and canvas.
TEST_F(LiveEditSwatchTest, TheExtentEditorAddsPointsSavesTheRecordAndRefusesAConcaveOutline)
{
    // Filters the grid to the Zz records, waits for their pictures and opens the window from the
    // menu of the first cell. All three runs begin with it.
    const std::string open = "ui-click 420 194\nframe\ntype Zz\nframe until *|Missing 0 textures in current view\n"
                             "ui-click 558 346 right\nframe 2\npress *|Edit Extents\nframe 2\n";
    // The window's state is printed six times: on opening, after three points, after raising the
    // tallness, after applying, after an undo and after a redo.
    const test::ToolRun run = RunSwatch(
        open + "print windows\nprint extents\n" +
            "press ExtentEditor|Add New Point\npress ExtentEditor|Add New Point\n" +
            "press ExtentEditor|Add New Point\nframe\nprint extents\npress ExtentEditor|+\nframe\nprint extents\n" +
            "press ExtentEditor|Apply Changes\nframe\nprint extents\npress ExtentEditor|Undo\nframe\nprint extents\n" +
            "press ExtentEditor|Redo\nframe\nprint extents\n",
        {"LiveCreateTextures=true", "AutoHotLoad=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<float> window = NumbersAfter(run.Line("window ExtentEditor "), "ExtentEditor", 4);
    ASSERT_EQ(window.size(), 4u) << run.mOutput;
    // Checks the least size of the window; its place and a larger size are left open.
    EXPECT_GE(window[2], 780.0f);
    EXPECT_GE(window[3], 310.0f);
    EXPECT_EQ(run.Line("extents ").find("extents record ZzOne open 1 parent - points 0 - offset 0.000 0.000"), 0u)
        << run.mOutput;
    const std::string three = run.Line("extents ", 1);
    // The third point lies halfway between the first two: 17.889 / 2 = 8.944. Each point has its
    // own undo step.
    EXPECT_NE(three.find(" points 3 35.777,0.000;35.777,17.889;35.777,8.944 "), std::string::npos) << three;
    EXPECT_NE(three.find(" unsaved 1 undo 3 "), std::string::npos) << three;
    const std::string taller = run.Line("extents ", 2);
    EXPECT_NE(taller.find(" tallness 86.000 unsaved 1 undo 4 "), std::string::npos) << taller;
    EXPECT_NE(run.Line("extents ", 3).find(" unsaved 0 "), std::string::npos) << run.Line("extents ", 3);
    // The undo goes back behind the applied state, so the record counts as unsaved. The redo
    // returns to exactly what was applied and the mark goes away again, so it tells whether the
    // state differs from the file.
    EXPECT_NE(run.Line("extents ", 4).find(" tallness 85.000 unsaved 1 undo 3 redo 1 "), std::string::npos)
        << run.Line("extents ", 4);
    EXPECT_NE(run.Line("extents ", 5).find(" tallness 86.000 unsaved 0 undo 4 redo 0 "), std::string::npos)
        << run.Line("extents ", 5);

    // Only ZzOne's Thing block is rewritten.
    const std::string zz = ReadZz();
    // Everything from the second record to the end of the file must be as it was, which is
    // compared with the same part of the constant.
    const size_t two = zz.find("    { Name = \"ZzTwo\" Thing = { Graphic = \"Zz/Two\" } }\n");
    ASSERT_NE(two, std::string::npos) << zz;
    EXPECT_EQ(zz.substr(two), std::string(kZz).substr(std::string(kZz).find("    { Name = \"ZzTwo\"")));
    const std::string one = zz.substr(0, two);
    EXPECT_EQ(one.find("// Three rocks.\n{\nObstacles = [\n"), 0u) << one;
    // The file gets whole numbers: 35.777 is written as 36, 17.889 as 18 and 8.944 as 9.
    for (const char* text :
         {"Tallness = 86", "Offset = { X = 0 Y = 0 }", "{ X = 36 Y = 0 }", "{ X = 36 Y = 18 }", "{ X = 36 Y = 9 }"})
        EXPECT_NE(one.find(text), std::string::npos) << text << "\n" << one;

    // Four clicks at the corners of a rectangle, then a fifth inside it towards the first edge.
    const test::ToolRun zoomed = RunSwatch(open + "print extents\n", {"LiveCreateTextures=true", "AutoHotLoad=true"});
    // This run makes no edit. It prints the centre and the scale of the canvas, from which the
    // positions of the clicks are worked out.
    ASSERT_EQ(zoomed.mExitCode, 0) << zoomed.mOutput;
    const std::string shown = zoomed.Line("extents ");
    const std::vector<float> centre = NumbersAfter(shown, "centre", 2);
    const std::vector<float> fit = NumbersAfter(shown, "fit", 1);
    ASSERT_EQ(centre.size(), 2u) << shown;
    ASSERT_EQ(fit.size(), 1u) << shown;
    const float s = fit[0] * 0.5f;  // the zoom after five notches towards the user
    // The corners lie 40 to the sides and 30 above and below the centre. The fifth point is at (0,
    // -22), 8 below the upper edge, so joining it to that edge makes a dent. Each is turned into
    // screen coordinates with the centre and the scale.
    std::string clicks;
    for (const auto& [x, y] :
         std::vector<std::pair<float, float>>{{-40, -30}, {40, -30}, {40, 30}, {-40, 30}, {0, -22}})
        clicks += "ui-click " + std::to_string(centre[0] + x * s) + " " + std::to_string(centre[1] + y * s) + "\n";
    // The file already has the points applied by the first run, so it is read again here and not
    // compared with the constant. For the same reason the next script clears the points first.
    const std::string saved = ReadZz();
    // The mouse is put on the centre before the wheel is turned, and the clicks follow after the
    // zoom, as their positions were worked out for it.
    const test::ToolRun concave = RunSwatch(
        open + "ui-mouse " + std::to_string(centre[0]) + " " + std::to_string(centre[1]) +
            "\nui-wheel -5\npress ExtentEditor|Clear Points!\n" + clicks + "frame\nprint texts\nprint extents\n" +
            "press ExtentEditor|Apply Changes\nframe\npress ExtentEditor|Undo\npress ExtentEditor|Undo\n" +
            "frame\nprint extents\n",
        {"LiveCreateTextures=true", "AutoHotLoad=true"});
    ASSERT_EQ(concave.mExitCode, 0) << concave.mOutput;
    EXPECT_TRUE(concave.Has("| WARNING: Extents are concave")) << concave.mOutput;
    const std::string five = concave.Line("extents ");
    // The points and the warning are checked before the attempt to apply, so a refusal can be put
    // down to the shape.
    EXPECT_NE(five.find(" points 5 "), std::string::npos) << five;
    EXPECT_NE(five.find(" concave 1 "), std::string::npos) << five;
    EXPECT_EQ(ReadZz(), saved) << "a concave outline is not applied";
    const std::string four = concave.Line("extents ", 1);
    // After the undos the dent is gone: four points are left and the outline counts as convex
    // again.
    EXPECT_NE(four.find(" points 4 "), std::string::npos) << four;
    EXPECT_NE(four.find(" concave 0 "), std::string::npos) << four;
}

// A record with a 3D model gets a preview thing in the world while the window is open.
TEST_F(LiveEditSwatchTest, TheExtentEditorOfAModelRecordKeepsAPreviewThingUntilItCloses)
{
    // The window is printed while it is open and once more after F5, which ends the editing and
    // closes it.
    const test::ToolRun run = RunSwatch("ui-click 420 194\nframe\ntype DemoFigure\nframe 2\nui-click 558 346 right\n"
                                        "frame 2\npress *|Edit Extents\nframe 3\nprint extents\nkey F5\nframe 2\n"
                                        "print extents\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::string open = run.Line("extents ");
    EXPECT_EQ(open.find("extents record DemoFigure open 1 "), 0u) << run.mOutput;
    // Any number but 0 means that there is a preview thing. Its id is not fixed, so the test looks
    // for the 0 being absent.
    EXPECT_EQ(open.find(" preview 0"), std::string::npos) << open;
    const std::string closed = run.Line("extents ", 1);
    EXPECT_NE(closed.find(" open 0 "), std::string::npos) << closed;
    // The last ten characters must be the empty preview, so the thing is not left behind in the
    // world.
    EXPECT_EQ(closed.substr(closed.size() - 10), " preview 0") << closed;
}

// The tab is hovered a frame before the press, as a hand on a mouse would.
TEST_F(LiveEditSwatchTest, ThePackagesTabOffersEachPackageAndLoadsTheChecked)
{
    // The package folder as a folder of its own, with a manifest beside the packages.
    const fs::path repository = fs::weakly_canonical(fs::path(test::DataPath("../..")));
    // Content/Packages is a link into the repository at this point. Removing it takes away just
    // the link, after which a real folder can be put in its place and given an extra file.
    const fs::path packages = mRoot / "Content" / "Packages";
    fs::remove(packages);
    fs::create_directories(packages / "1080p");
    for (const fs::directory_entry& entry : fs::directory_iterator(repository / "Content" / "Packages"))
        if (entry.path().filename() != "1080p")
            fs::create_symlink(entry.path(), packages / entry.path().filename());
    // The inner folder is real as well, so its entries are linked one by one. A link to the whole
    // folder would put the manifest below into the repository.
    for (const fs::directory_entry& entry : fs::directory_iterator(repository / "Content" / "Packages" / "1080p"))
        fs::create_symlink(entry.path(), packages / "1080p" / entry.path().filename());
    // An empty file will do, since what counts is its name beside the package.
    std::ofstream(packages / "1080p" / "Crypts.pkg_manifest") << "";
    // Checks one box and presses the load button, then prints the packages, so what is listed at
    // the end shows which of the boxes took effect.
    const test::ToolRun run = RunSwatch("ui-mouse 708 230\nframe\npress Asset Swatch|Packages\nframe 3\nprint texts\n"
                                        "press Asset Swatch|Crypts\nframe 2\npress Asset Swatch|Load Selected\n"
                                        "print packages\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // One box per package; the manifest beside Crypts.pkg gets none.
    EXPECT_TRUE(run.Has("| Base Courtyard01 Crypts")) << run.mOutput;
    EXPECT_TRUE(run.Has("| ScriptsBase")) << run.mOutput;
    EXPECT_TRUE(run.Has("| Load Selected")) << run.mOutput;
    // One line, although two files begin with this name, so the manifest was not taken for a
    // package of its own.
    EXPECT_EQ(run.LinesStartingWith("package Crypts ").size(), 1u) << run.mOutput;
    EXPECT_EQ(run.Line("package Crypts "), "package Crypts 2");
    // The box of Courtyard01 was offered but not checked, so that package must not be in the list.
    EXPECT_EQ(run.Line("package Courtyard01 "), "");
}

}  // namespace
}  // namespace vel
