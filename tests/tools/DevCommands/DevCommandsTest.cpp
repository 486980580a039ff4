// The DevCommands tool, started as a program: the game on the demo courtyard with the debug keys,
// the developer commands and the debug displays live, driven frame by frame by a script.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Drives the DevCommands program through scripts and judges it by its exit code, its printed lines
// and, in one test, its pictures. Run writes the script into the fixture's folder, starts the tool
// on map Courtyard01 and hands back the captured output. Frame then cuts that output down to one
// frame, and Has and HasStarting look for a whole line or the start of one in the result. The
// environment members are in place before a test body runs, so the started program sees the
// temporary folders and the offscreen video driver.
class DevCommandsTest : public testing::Test
{
protected:
    test::ToolRun Run(const std::string& script, std::vector<std::string> arguments = {}) const
    {
        // A later Run in the same test replaces this file. That works because RunTool returns a
        // finished run, with its exit code and output, before the next script is written.
        mFolder.Write("script.txt", script);
        // Resolves the ".." steps, so the tool gets a plain path. The weak form does not throw
        // when the last part of the path is absent.
        const std::string content =
            std::filesystem::weakly_canonical(std::filesystem::path(test::DataPath("../../Content"))).string();
        std::vector<std::string> all = {content,    "Courtyard01",          "--script", mFolder.File("script.txt"),
                                        "--option", "DebugKeysEnabled=true"};
        // The caller's arguments come last, so the content folder and the map keep the first two
        // positions.
        all.insert(all.end(), arguments.begin(), arguments.end());
        return test::RunTool("DevCommands", all, test::ToolErrors::Discard);
    }

    // The lines of frame `frame`: its "frame" line up to the next one.
    static std::vector<std::string> Frame(const test::ToolRun& run, int frame)
    {
        // The closing space keeps frame 1 from also matching "frame 10" or "frame 12".
        const std::string start = "frame " + std::to_string(frame) + " ";
        std::vector<std::string> lines;
        bool in = false;
        for (const std::string& line : run.mLines)
        {
            // Each "frame" line decides anew whether the lines after it belong to the wanted
            // frame. For frame 3, "frame 3 paused 0" turns collecting on and "frame 4" turns it
            // off again. Lines before the first "frame" line are dropped, as the flag starts
            // false.
            if (line.rfind("frame ", 0) == 0)
                in = line.rfind(start, 0) == 0;
            if (in)
                lines.push_back(line);
        }
        // Element 0 is the "frame" line itself. The result is empty when the run did not reach
        // that frame, so callers that read element 0 depend on a script or frame count that gets
        // there.
        return lines;
    }

    // The whole line must match, so this suits output whose every character is known.
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // For lines whose tail varies from run to run, such as ids and times. With position 0, rfind
    // tests the start of the line alone instead of searching through it.
    static bool HasStarting(const std::vector<std::string>& lines, const std::string& start)
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
    }

    // Must stay the first member: the next two build their values from it while the fixture is
    // constructed, and members are initialised in declaration order. Being destroyed in the
    // reverse order, the folder also outlives them.
    test::TempDir mFolder;
    // Points the user data directory into the temporary folder, so that the run does not read or
    // write the data of whoever starts the tests.
    test::ScopedEnv mData{"XDG_DATA_HOME", mFolder.File("data").c_str()};
    test::ScopedEnv mRuntime{"XDG_RUNTIME_DIR", mFolder.Path().c_str()};
    // SDL's offscreen driver needs no display, which lets the tests run on a machine without a
    // screen.
    test::ScopedEnv mDriver{"SDL_VIDEODRIVER", "offscreen"};
};

TEST_F(DevCommandsTest, TheBotPlaysTheSameForOneSeedPicksItsPersonaFromTheScriptsAndShowsItsWindow)
{
    // Only the prints and the window's name are read: a small window.
    auto botRun = [this](const char* seed, std::vector<std::string> extra = {}) {
        // The seed is the one argument that differs between the first three runs, so a difference
        // in their prints comes from it.
        std::vector<std::string> arguments = {"--option", "FastForward=true",
                                              "--option", "DebugDisplay=AutoPlay",
                                              "--option", "UseMouse=false",
                                              "--option", "DebugDraw=true",
                                              "--option", std::string("DebugRNGSeed=") + seed,
                                              "--frames", "300",
                                              "--size",   "320x180"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return Run("", arguments);
    };
    // The debug prints, but for the scripts' note that a voice line has finished: the line's end
    // follows the audio's clock, not the game's updates, so it falls between other prints wherever
    // the machine's speed puts it.
    auto prints = [](const test::ToolRun& run) {
        std::vector<std::string> lines;
        for (const std::string& line : run.mLines)
            if (line.rfind("print ", 0) == 0 && line.rfind("print Script notifyExistingWaiters( /VO/", 0) != 0)
                lines.push_back(line);
        // The order of the prints is kept, so comparing two results checks the sequence of events
        // as well as their text.
        return lines;
    };
    const test::ToolRun first = botRun("7");
    ASSERT_EQ(first.mExitCode, 0) << first.mOutput;
    const std::vector<std::string> lines = prints(first);
    // The demo scripts have no persona table; the bot goes for an enemy of the yard.
    EXPECT_TRUE(HasStarting(lines, "print Default AutoPlay Persona: 'Default' out of 0 option(s).")) << first.mOutput;
    // One such line is enough: the bot may pick several targets in 300 frames, and at least one
    // must be something other than the hero.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("print AutoPlay New Target: ", 0) == 0 && line.find("Name = Hero") == std::string::npos;
    })) << first.mOutput;
    // Searched in the whole run, because the filtered list holds "print" lines and no "window"
    // lines.
    EXPECT_TRUE(Has(first.mLines, "window debug_display_autoplay"));
    EXPECT_EQ(prints(botRun("7")), lines) << "one seed, one game";
    // Needs a run long enough for the seeds to lead to different choices; with far fewer frames
    // both games could still print the same.
    EXPECT_NE(prints(botRun("8")), lines);

    // One persona of the four can qualify on Courtyard01. A's pattern 'Court.*' covers the whole
    // name. B's is for another map, C names the map exactly but has weight 0, and D's 'Court'
    // matches just the beginning, which is not enough despite the highest weight.
    mFolder.Write("personas.lua", "PlayerAIPersonaData = {\n"
                                  "  A = { Maps = { { Name = 'Court.*', Weight = 2 } } },\n"
                                  "  B = { Maps = { { Name = 'Crypt.*', Weight = 3 } } },\n"
                                  "  C = { Maps = { { Name = 'Courtyard01', Weight = 0 } } },\n"
                                  "  D = { Maps = { { Name = 'Court', Weight = 5 } } } }\n");
    const test::ToolRun personas = botRun("7", {"--lua", mFolder.File("personas.lua")});
    ASSERT_EQ(personas.mExitCode, 0) << personas.mOutput;
    // The count of 1 shows that the other three were ruled out beforehand, not that A happened to
    // win a draw.
    EXPECT_TRUE(Has(personas.mLines, "print Default AutoPlay Persona: 'A' out of 1 option(s).")) << personas.mOutput;
}

TEST_F(DevCommandsTest, SafeKeysActCallsRunByExactNameAndControlDShowsTheDebugDisplay)
{
    // A script line is a frame number followed by a command. P goes down at frames 0 and 3 with a
    // release between, so it toggles the pause twice. The chords press Control before the letter
    // and release it after, so the letter is seen with the modifier held.
    const test::ToolRun run = Run("0 key down P\n1 key up P\n3 key down P\n4 key up P\n"
                                  "6 key down Left Ctrl\n6 key down A\n7 key up A\n7 key up Left Ctrl\n"
                                  "8 call ToggleExtents\n8 call doCrash\n"
                                  "9 key down Left Ctrl\n9 key down D\n10 key up D\n10 key up Left Ctrl\n",
                                  {"--option", "DebugDraw=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> first = Frame(run, 0);
    ASSERT_FALSE(first.empty()) << run.mOutput;
    // rfind with position 0 gives 0 when the line begins with this text and npos otherwise. Frame
    // 0 already reads "paused 1", so a key takes effect in the frame that presses it.
    EXPECT_EQ(first[0].rfind("frame 0 paused 1 timescale 1.0000 zoom 1.0000 scale 0.75 scroll 0 category None", 0), 0u)
        << run.mOutput;
    EXPECT_TRUE(Has(first, "print Default Activated Debug Action: TogglePause")) << run.mOutput;
    // The second press undoes the first, again within its own frame.
    EXPECT_EQ(Frame(run, 3)[0].rfind("frame 3 paused 0 ", 0), 0u) << run.mOutput;
    // Control+A is the unsafe "Copy": nothing fires while unsafe keys are off.
    for (int frame : {6, 7})
        EXPECT_FALSE(HasStarting(Frame(run, frame), "print ")) << run.mOutput;
    // The number after the name tells whether the call ran: 1 for ToggleExtents, 0 for a name that
    // was not found.
    const std::vector<std::string> calls = Frame(run, 8);
    EXPECT_TRUE(Has(calls, "call ToggleExtents 1")) << run.mOutput;
    EXPECT_TRUE(Has(calls, "print Default ConfigOptions::DrawExtents = true")) << run.mOutput;
    // Names are exact: the lower-case spelling runs nothing.
    EXPECT_TRUE(Has(calls, "call doCrash 0")) << run.mOutput;
    // Control+D moves the category from None, as seen at frame 0, to Default, the first of the
    // twelve pages.
    const std::vector<std::string> shown = Frame(run, 9);
    EXPECT_EQ(shown[0].rfind("frame 9 paused 0 timescale 1.0000 zoom 1.0000 scale 0.75 scroll 0 category Default", 0),
              0u)
        << run.mOutput;
    EXPECT_TRUE(Has(shown, "window DEBUG DISPLAY: Default (1/12)")) << run.mOutput;
    EXPECT_TRUE(Has(shown, "| Auto-scroll Clear Log")) << run.mOutput;
}

TEST_F(DevCommandsTest, TheWheelStepsTheTimeScaleAndZoomsOnlyWithUnsafeKeys)
{
    // The three modifiers stay down from frame 0 to 13, so each of the twelve wheel steps acts on
    // the time scale.
    std::string script = "0 key down Left Ctrl\n0 key down Left Shift\n0 key down Left Alt\n";
    for (int i = 1; i <= 12; ++i)
        script += std::to_string(i) + " wheel -1\n";
    // Frame 14 turns the wheel with no key held. Frames 15 to 21 press "-" three times under
    // Control and Alt, with a release between so that each press counts. The modifiers are up
    // again before frame 24, so the last wheel step is a plain one and differs from frame 14 just
    // by its direction-neutral setup: unsafe keys are now on.
    script += "13 key up Left Shift\n13 key up Left Alt\n13 key up Left Ctrl\n14 wheel 1\n"
              "15 key down Left Ctrl\n15 key down Left Alt\n16 key down -\n17 key up -\n18 key down -\n"
              "19 key up -\n20 key down -\n21 key up -\n22 key up Left Ctrl\n22 key up Left Alt\n"
              "23 option UnsafeDebugKeysEnabled true\n24 wheel 1\n";
    const test::ToolRun run = Run(script);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The expected values fit a division by 1.15 at every notch: 1 / 1.15 is 0.87, ten notches
    // give 0.247, eleven 0.215 and twelve 0.1869. The last one is printed with four decimals, the
    // others with two.
    const struct
    {
        int mFrame;
        const char* mPrint;
    } steps[] = {
        {1, "TimeScale = 0.87"}, {10, "TimeScale = 0.25"}, {11, "TimeScale = 0.21"}, {12, "TimeScale = 0.1869"}};
    for (const auto& step : steps)
        EXPECT_TRUE(Has(Frame(run, step.mFrame), std::string("print Default ") + step.mPrint)) << step.mFrame;
    EXPECT_EQ(Frame(run, 12)[0].rfind("frame 12 paused 0 timescale 0.1869 zoom 1.0000 ", 0), 0u) << run.mOutput;
    // The wheel alone does not zoom while unsafe keys are off.
    EXPECT_EQ(Frame(run, 14)[0].rfind("frame 14 paused 0 timescale 0.1869 zoom 1.0000 ", 0), 0u) << run.mOutput;
    // Both searches give the same position when the scale field reads 0.30. The leading space
    // keeps " scale " from matching inside "timescale". Starting at 0.75, three presses down to
    // 0.30 come to 0.15 a press if the steps are equal.
    EXPECT_EQ(Frame(run, 21)[0].find(" scale 0.30 "), Frame(run, 21)[0].find(" scale ")) << run.mOutput;
    const std::vector<std::string> zoomed = Frame(run, 24);
    // The same wheel step that did nothing at frame 14 now adds a tenth to the zoom.
    EXPECT_NE(zoomed[0].find(" zoom 1.1000 "), std::string::npos) << run.mOutput;
    EXPECT_TRUE(HasStarting(zoomed, "print Default Camera Zoom: ")) << run.mOutput;
}

TEST_F(DevCommandsTest, TheInputUnitsAndThingViewsShowTheirPanels)
{
    // The script sets up three moments to look at: frame 1 has the Input page but no pad, frame 4
    // has a pad with its stick pushed, and frame 5 has switched to the Units page.
    const test::ToolRun run = Run("0 option DebugDisplay Input\n2 pad add 045E 02EA\n3 pad axis 0 leftx 32767\n"
                                  "5 option DebugDisplay Units\n",
                                  {"--option", "DebugDraw=true", "--thing-info", "Hero"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // A tab bar opens its first tab from its second frame on.
    const std::vector<std::string> empty = Frame(run, 1);
    for (const char* tab : {"tab Pad: 0", "tab Pad: 4"})
        EXPECT_TRUE(Has(empty, tab)) << run.mOutput;
    EXPECT_TRUE(Has(empty, "window Input Watcher")) << run.mOutput;
    EXPECT_TRUE(Has(empty, "| Status: Not Connected")) << run.mOutput;
    // The controller's own window depends on a connected pad, unlike the watcher window and its
    // tabs.
    EXPECT_FALSE(Has(empty, "window Controller 0")) << run.mOutput;

    const std::vector<std::string> pushed = Frame(run, 4);
    EXPECT_TRUE(Has(pushed, "| Status: Connected")) << run.mOutput;
    // 32767 is the largest signed 16-bit value, so the stick is fully to the right and reads as 1.
    EXPECT_TRUE(Has(pushed, "| Left X 1.000000")) << run.mOutput;
    EXPECT_TRUE(Has(pushed, "window Controller 0")) << run.mOutput;

    const std::vector<std::string> units = Frame(run, 5);
    EXPECT_TRUE(Has(units, "window DEBUG DISPLAY: Units (5/12)")) << run.mOutput;
    EXPECT_TRUE(Has(units, "| SimulationSpeed = 1.000000")) << run.mOutput;
    EXPECT_TRUE(HasStarting(units, "| Collapse All Highlight Unit on Hover Show Unit Counts")) << run.mOutput;

    // The hero is a unit: its panel has the ten rows and no obstacle rows.
    EXPECT_TRUE(Has(units, "window Editor: Debug Info")) << run.mOutput;
    for (const char* row : {"| Name Hero", "| SortMode Isometric", "| Flipped H | V no | no"})
        EXPECT_TRUE(Has(units, row)) << row << "\n" << run.mOutput;
    // The values of these two rows are not fixed here, so just their labels are checked.
    EXPECT_TRUE(HasStarting(units, "| Id ")) << run.mOutput;
    EXPECT_TRUE(HasStarting(units, "| DrawGroup ")) << run.mOutput;
    EXPECT_FALSE(HasStarting(units, "| Definition")) << run.mOutput;
}

// The share of pixels of a rectangle (fractions of the picture) that differ between two pictures.
double DifferingShare(const std::string& a, const std::string& b, double x0, double y0, double x1, double y1)
{
    int width = 0, height = 0, channels = 0, width2 = 0, height2 = 0;
    // The final 4 makes stb_image deliver four bytes a pixel whatever the file holds, which the
    // index arithmetic below relies on. The channel count it reports is not used.
    unsigned char* first = stbi_load(a.c_str(), &width, &height, &channels, 4);
    unsigned char* second = stbi_load(b.c_str(), &width2, &height2, &channels, 4);
    double share = -1.0;
    // A picture that failed to load or differs in size leaves the share at -1, which callers can
    // tell from a real share of 0 to 1.
    if (first != nullptr && second != nullptr && width == width2 && height == height2)
    {
        int differing = 0, total = 0;
        // Rows and columns are cut to whole pixels and the end is excluded. In a 320 by 180
        // picture, the rectangle 0, 0.05, 1/3, 0.5 covers columns 0 to 105 and rows 9 to 89.
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
        {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x)
            {
                const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
                // Compares red, green and blue exactly and leaves alpha out.
                differing += std::equal(first + at, first + at + 3, second + at) ? 0 : 1;
                ++total;
            }
        }
        // An empty rectangle would divide by zero, so it reports -1 as well.
        share = total > 0 ? static_cast<double>(differing) / total : -1.0;
    }
    stbi_image_free(first);
    stbi_image_free(second);
    return share;
}

TEST_F(DevCommandsTest, TheDebugDisplayIsDrawnOverTheGameInTheLeftThird)
{
    std::string script = "0 option DebugDisplay Default\n";
    // Thirty calls in one frame give the debug display plenty of prints, and an even number of
    // toggles leaves the extents option where it began.
    for (int i = 0; i < 30; ++i)
        script += "1 call ToggleExtents\n";
    // Seed, frame count and script are shared, so the two pictures should differ by the debug
    // drawing alone.
    const std::vector<std::string> common = {"--option", "DebugRNGSeed=7", "--frames", "4"};
    std::vector<std::string> on = common;
    on.insert(on.end(), {"--option", "DebugDraw=true", "--png", mFolder.File("on.png")});
    std::vector<std::string> off = common;
    off.insert(off.end(), {"--option", "DebugDraw=false", "--png", mFolder.File("off.png")});
    ASSERT_EQ(Run(script, on).mExitCode, 0);
    ASSERT_EQ(Run(script, off).mExitCode, 0);
    const double window = DifferingShare(mFolder.File("on.png"), mFolder.File("off.png"), 0.0, 0.05, 1.0 / 3.0, 0.5);
    const double corner = DifferingShare(mFolder.File("on.png"), mFolder.File("off.png"), 0.5, 0.5, 1.0, 1.0);
    EXPECT_GT(window, 0.05);
    // Catches the -1 of an unusable picture, which the upper limit below would let through.
    EXPECT_GE(corner, 0.0);
    EXPECT_LT(corner, 0.02);
}

TEST_F(DevCommandsTest, TheScriptPageShowsAFilteredWatchTheWaitingThreadsAndTheLatestCrash)
{
    // The list ends on "--lua" on purpose: each run copies it and appends its own script path as
    // that option's value.
    const std::vector<std::string> page = {"--option", "DebugDraw=true",
                                           "--option", "DebugDisplay=Script",
                                           "--option", "ScriptDebugFilter=BarWatch.",
                                           "--frames", "3",
                                           "--lua"};
    std::vector<std::string> watch = page;
    watch.push_back(test::DataPath("Scripts/DevCommands/BarWatch.lua"));
    const test::ToolRun run = Run("", watch);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // With three frames, numbered 0 to 2, this is the last one, which gives the script time to
    // start and the page time to settle.
    const std::vector<std::string> shown = Frame(run, 2);
    for (const char* line : {"window DEBUG DISPLAY: Script (2/12)", "window Threads", "tab Lua Variables",
                             "| Status: Running Collapse All Toggle Sorting", "| BarWatch = {", "| Alpha  =  1.235",
                             "| Beta  =  true", "| Empty = { }", "| Items = { ... }"})
        EXPECT_TRUE(Has(shown, line)) << line << "\n" << run.mOutput;
    // Only the filtered global shows, and no crash tab before an error.
    EXPECT_FALSE(HasStarting(shown, "| Barely")) << run.mOutput;
    EXPECT_FALSE(Has(shown, "tab Latest Crash")) << run.mOutput;
    EXPECT_TRUE(HasStarting(shown, "| wait( ")) << run.mOutput;
    // The remaining time stands between "wait( " and the tag and changes with the run, so the
    // start and the tag are matched separately.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& line) {
        return line.rfind("| wait( ", 0) == 0 && line.find(" 7 BarTag 7(): BarTag 7 ") != std::string::npos;
    })) << run.mOutput;
    EXPECT_TRUE(HasStarting(shown, "| waitUntil BarEvent(): BarEvent ")) << run.mOutput;

    std::vector<std::string> crash = page;
    crash.push_back(test::DataPath("Scripts/DevCommands/BarCrash.lua"));
    const test::ToolRun failed = Run("", crash);
    // An error in the script does not fail the program: it still exits with 0 and reports the
    // crash on the page.
    ASSERT_EQ(failed.mExitCode, 0) << failed.mOutput;
    EXPECT_TRUE(Has(Frame(failed, 2), "tab Latest Crash")) << failed.mOutput;
}

}  // namespace
}  // namespace vel
