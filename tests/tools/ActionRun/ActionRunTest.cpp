// The ActionRun tool on the demo content's courtyard, started as a program: script files call the
// actions as the game's scripts do, and the tool's report shows what they did to the running game.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Each test here runs a small Lua script inside a separate tool process and judges it only by the
// exit code and the printed report. A test hands its script to Run or RunOn, which saves it in the
// fixture's temporary folder and starts the tool. Script lines beginning with "--@" direct the
// tool itself (step, dump, probe), and the rest are Lua calls that run between them. Report lines
// are picked by their leading word, and a repeated dump adds further lines with the same one, so
// moving a directive changes which line a skip count or index selects.
class ActionRunTest : public testing::Test
{
protected:
    // The content folder is a sibling of the test program's folder: /build/tests gives
    // /build/Content. parent_path removes just the last component, so a trailing slash on the
    // program folder would yield /build/tests/Content instead.
    static std::filesystem::path DemoContent()
    {
        return std::filesystem::path(test::TestProgramFolder()).parent_path() / "Content";
    }

    // Uses the shared demo content in place, so a test that has to alter content works on its own
    // copy and calls RunOn.
    test::ToolRun Run(const std::string& script, const std::vector<std::string>& extra = {})
    {
        return RunOn(DemoContent(), script, extra);
    }

    // The content folder comes in as a parameter so that a test can point the tool at a modified
    // copy.
    test::ToolRun RunOn(const std::filesystem::path& content, const std::string& script,
                        const std::vector<std::string>& extra = {})
    {
        // The name is the same for each run, so a second run within one test overwrites the script
        // of the first.
        const std::string file = mFolder.File("calls.lua");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool opens it. A named stream would still hold the text in its
        // buffer when the tool starts.
        std::ofstream(file) << script;
        // These three are positional: content folder, map name, script file. The options a test
        // adds go after them.
        std::vector<std::string> arguments = {content.string(), "Courtyard01", file};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return test::RunTool("ActionRun", arguments, test::ToolErrors::Discard);
    }

    // The value printed after `key` on the first line that starts with `prefix` (after `skip`).
    static std::string Field(const test::ToolRun& run, const std::string& prefix, const std::string& key,
                             size_t skip = 0)
    {
        // The added spaces let a key or value at either end of the line match as a whole word.
        // With key "target", "camera target 1" becomes " camera target 1 ", the match is at 7, the
        // value starts at 7 + 6 + 2 = 15, and "1" is returned. An empty line becomes two spaces,
        // in which no key is found.
        const std::string line = " " + run.Line(prefix, skip) + " ";
        const size_t at = line.find(" " + key + " ");
        if (at == std::string::npos)
            return "";
        // The 2 covers the spaces on both sides of the key. If the key is the last word, start
        // equals the length of the line and substr gives an empty string without throwing.
        const size_t start = at + key.size() + 2;
        return line.substr(start, line.find(' ', start) - start);
    }

    // GoogleTest builds a new fixture for each test, so tests do not share a folder. As a member
    // it outlives every run its test makes.
    test::TempDir mFolder;
};

// The five calls share one run because each depends on what the earlier ones left: the first
// speech occupies the speaker, the second returns 0, ALWAYS waits in the queue, and interrupt
// takes over and empties it.
TEST_F(ActionRunTest, SpeechQueuesOnTheFreeSpeakerAndRefusesTheTrueMode)
{
    const test::ToolRun run =
        Run("print('idle', PlaySpeech({ Name = '/VO/Storyteller_0001' }))\n"
            "print('idle', PlaySpeech({ Name = '/VO/Storyteller_0001' }))\n"
            "print('always', PlaySpeech({ Name = '/VO/Storyteller_0001', Queue = 'ALWAYS' }))\n"
            "--@ dump\n"
            "print('interrupt', PlaySpeech({ Name = '/VO/Storyteller_0001', Queue = 'interrupt' }))\n"
            "print('true', PlaySpeech({ Name = '/VO/Storyteller_0001', Queue = 'TRUE' }))\n"
            "--@ dump\n");
    // A refused call prints an assertion into the report but leaves the exit code at 0, so
    // refusals have to be checked through the report.
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> idle = run.LinesStartingWith("lua idle\t");
    ASSERT_EQ(idle.size(), 2u) << run.mOutput;
    // Nine characters are cut: "lua idle" and the tab that Lua's print puts between its arguments.
    // The size check above must come first, since idle[0] is read here.
    EXPECT_GT(std::stoi(idle[0].substr(9)), 0);
    EXPECT_EQ(idle[1], "lua idle\t0");
    // ALWAYS also returns 0, like the refused call before it. What tells them apart is the queue
    // length of 1 in the dump below.
    EXPECT_TRUE(run.Has("lua always\t0"));
    EXPECT_EQ(Field(run, "speech player ", "queue"), "1");
    const std::string interrupt = run.Line("lua interrupt\t");
    ASSERT_FALSE(interrupt.empty());
    // The prefix "lua interrupt" plus its tab is 14 characters. A larger id than the first shows
    // that a new speech began.
    EXPECT_GT(std::stoi(interrupt.substr(14)), std::stoi(idle[0].substr(9)));
    EXPECT_EQ(Field(run, "speech player ", "queue", 1), "0");
    // The position in the report is compared, so the assertion must be printed before the call
    // returns its 0 to the script.
    EXPECT_LT(run.IndexOf("assert false"), run.IndexOf("lua true\t0"));
}

// The script gives colours from 0 to 255 and the report shows them from 0 to 1, so the alpha of
// 255 appears as 1.
TEST_F(ActionRunTest, TheCameraFadeCoversTheScreenAtOnceAndClearsOverItsDuration)
{
    const test::ToolRun run = Run("FadeOut({ Duration = 0, Color = { 0, 0, 0, 255 } })\n"
                                  "--@ dump\n"
                                  "--@ step 1\n"
                                  "--@ probe 160 90\n"
                                  "FadeIn({ Duration = 2 })\n"
                                  "--@ step 60\n"
                                  "--@ dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // This dump comes before any step, so a fade of duration 0 must already be complete when the
    // call returns, with rate 0 because nothing is left to move.
    EXPECT_EQ(run.Line("fade "), "fade 0 0 0 1 target 0 0 0 1 rate 0");
    EXPECT_TRUE(run.Has("pixel 160 90 = 0 0 0 255")) << run.mOutput;
    float alpha = 0.0f;
    // The %*f fields are read but not stored, so a full match counts as 1. Without this check a
    // changed line format would leave alpha at 0 and look like a wrong fade.
    ASSERT_EQ(sscanf(run.Line("fade ", 1).c_str(), "fade %*f %*f %*f %f", &alpha), 1);
    // 60 steps cover half of the 2 seconds, so alpha falls from 1 to 0.5. One step changes it by
    // 1/120, about 0.008, so the tolerance allows roughly two steps either way.
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
}

TEST_F(ActionRunTest, CameraActionsZoomAndShakeAsTheirArgumentsSay)
{
    // Three dumps give three camera lines, read with skip 0, 1 and 2: after the zoom, after the
    // shake with speed 0, and after the shake with speed 10. The shake option is set explicitly,
    // so the result does not rest on its default.
    const test::ToolRun run = Run("AdjustZoom({ Fraction = 1, LerpTime = 3 })\n"
                                  "--@ dump\n"
                                  "FocusCamera({ Fraction = 0.5, Relative = true, Duration = 1 })\n"
                                  "ShakeScreen({ Speed = 0, Distance = 5 })\n"
                                  "--@ dump\n"
                                  "ShakeScreen({ Speed = 10, Distance = 5, Duration = 1 })\n"
                                  "--@ dump\n",
                                  {"--option", "CameraShake=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(Field(run, "camera ", "target"), "1");
    EXPECT_EQ(Field(run, "camera ", "speed"), "1");
    EXPECT_EQ(Field(run, "camera ", "target", 1), "0.5");
    EXPECT_EQ(Field(run, "camera ", "shaking", 1), "0");
    EXPECT_EQ(Field(run, "camera ", "shaking", 2), "1");

    // The same shake call as above with the option turned off, so the option alone accounts for
    // the difference.
    const test::ToolRun off =
        Run("ShakeScreen({ Speed = 10, Distance = 5, Duration = 1 })\n--@ dump\n", {"--option", "CameraShake=false"});
    EXPECT_EQ(Field(off, "camera ", "shaking"), "0") << off.mOutput;
}

TEST_F(ActionRunTest, AnimationsAreCreatedPerEntryAndDestinationAndAlongAChain)
{
    const test::ToolRun run =
        Run("CreateAnimations({ DestinationIds = { 10, 13, 15 }, Anims = { { Name = 'DemoDust' }, { Name = 'DemoFootL' "
            "} } })\n"
            "--@ dump\n"
            "CreateAnimationsBetween({ Id = 1, DestinationId = 13, Spacing = 100, UseZLocation = false, "
            "Animation = 'DemoFootL' })\n"
            "--@ dump\n"
            "CreateAnimationsBetween({ Id = 1, DestinationId = 13, Spacing = 0, UseZLocation = false, "
            "Animation = 'DemoFootL' })\n"
            "SwapAnimation({ Name = 'A', DestinationName = 'B' })\n"
            "--@ dump\n"
            "SwapAnimation({ Name = 'A', Reverse = true })\n"
            "--@ dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Each entry is created at each destination: two entries and three ids give three of DemoDust
    // and three of DemoFootL.
    EXPECT_TRUE(run.Has("anims DemoDust 3")) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("anims DemoFootL ").front(), "anims DemoFootL 3");
    // The count accumulates over the run. The chain adds three to the three already there, which
    // makes 6.
    EXPECT_EQ(run.LinesStartingWith("anims DemoFootL ")[1], "anims DemoFootL 6");
    EXPECT_FALSE(run.Line("assert CreateAnimationsBetween needs a Spacing above 0").empty());
    // The spacing of 0 is rejected with the assertion, and the count stays at 6.
    EXPECT_EQ(run.LinesStartingWith("anims DemoFootL ")[2], "anims DemoFootL 6");
    // Four dumps print just one swap line. It comes from the third, and by the fourth the Reverse
    // call has removed the swap.
    EXPECT_EQ(run.LinesStartingWith("swap "), std::vector<std::string>{"swap A B"});
}

TEST_F(ActionRunTest, ControllerOutlineBloomControlAndMenuActionsReachTheGame)
{
    const test::ToolRun run = Run("Rumble({ Fraction = 0.5, LeftFraction = 1, Duration = 1 })\n"
                                  "--@ step 1\n"
                                  "--@ dump\n"
                                  "Rumble({ Duration = 0 })\n"
                                  "SetLightBarColor({ Color = { 200, 100, 0, 255 } })\n"
                                  "ToggleControl({ Name = 'Attack1', Enabled = false })\n"
                                  "AddOutline({ Id = 1 })\n"
                                  "AdjustFullscreenBloom({ Name = 'CryptGlow', Duration = 0 })\n"
                                  "AdjustFullscreenBloom({ Name = 'Nope' })\n"
                                  "ExitMenu({ Name = 'All', TransitionOffTime = 0 })\n"
                                  "--@ step 2\n"
                                  "--@ dump\n",
                                  {"--option", "GamepadLightBrightness=2", "--option", "UseMouse=false"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The request drives the motors at the next world step; the stop zeroes them.
    EXPECT_EQ(run.LinesStartingWith("rumble "),
              (std::vector<std::string>{"rumble 1 0.5 queued 0", "rumble 0 0 queued 0"}));
    // The brightness option of 2 multiplies the script's colour, and the result is capped at 255:
    // 200 becomes 400 and then 255, 100 becomes 200, and 0 stays 0.
    EXPECT_TRUE(run.Has("lightbar 255 200 0"));
    EXPECT_TRUE(run.Has("control Attack1 enabled 0"));
    // The call passes only an Id, so this line pins the values an outline gets by default.
    EXPECT_EQ(run.Line("outline 1 "), "outline 1 FFFFFFFF 0 0");
    EXPECT_TRUE(run.Has("bloom CryptGlow 1"));
    EXPECT_FALSE(run.Line("assert Bloom setting Nope does not exist.").empty());
    // The first dump shows the stack before ExitMenu, the last after it.
    EXPECT_EQ(run.LinesStartingWith("screen ").back(), "screen GameplayScreen");
    // Screens are listed from the top down, so the first line of the first dump is whatever lay
    // above the gameplay screen before the menus were closed.
    EXPECT_NE(run.LinesStartingWith("screen ").front(), "screen GameplayScreen");
    EXPECT_FALSE(run.Line("pop ").empty());
}

TEST_F(ActionRunTest, PopExistingToFrontOpensNoSecondCopyOfAnOpenScreen)
{
    const test::ToolRun run =
        Run("--@ step 1\n"
            "OpenMenu({ Name = 'InGameUI', PopExistingToFront = true })\n"
            "--@ dump\n"
            "SetMenuOptions({ Name = 'IngameuiScreen', Properties = { Run = 'NoSuchMethod' } })\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("screen "), (std::vector<std::string>{"screen InGameUI", "screen GameplayScreen"}));
    // The screen list alone would look the same if the menu had been closed and opened again. The
    // absence of a push line shows that the open one was reused.
    EXPECT_TRUE(run.LinesStartingWith("push ").empty());
    EXPECT_TRUE(run.Has("assert Method Name Not Found: NoSuchMethod")) << run.mOutput;
}

// A script opens the exit confirmation by name, on top or under the screen it names.
TEST_F(ActionRunTest, OpenMenuOpensTheExitConfirmation)
{
    struct Case
    {
        const char* mCall;
        std::vector<std::string> mScreens;
    };
    // The expected lists run from the top screen down. InsertUnderScreen therefore puts the dialog
    // second, between the named screen and the gameplay screen.
    const Case cases[] = {
        {"OpenMenu({ Name = 'ExitConfirmDialog' })", {"screen ExitConfirmDialog", "screen InGameUI", "screen GameplayScreen"}},
        {"OpenMenu({ Name = 'ExitConfirmDialog', InsertUnderScreen = 'InGameUI' })",
         {"screen InGameUI", "screen ExitConfirmDialog", "screen GameplayScreen"}},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own tool run, so the dialog opened by the first case is not on the
        // stack in the second.
        const test::ToolRun run = Run(std::string("--@ step 1\n") + c.mCall + "\n--@ dump\n");
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_TRUE(run.Has("push ExitConfirmDialog")) << c.mCall << run.mOutput;
        EXPECT_EQ(run.LinesStartingWith("screen "), c.mScreens) << c.mCall;
    }
}

// After the run the tool lists every thing's text boxes and every format container: of two boxes
// on a thing that had none, a destroy with FirstOnly leaves the later; a name created twice is one
// container with the later colour. (The courtyard's thing 10 carries no text of its own.)
TEST_F(ActionRunTest, TheTextBoxesOfTheThingsAndTheFormatContainersAreListed)
{
    const test::ToolRun run = Run("CreateTextBox({ Id = 10, RawText = 'first' })\n"
                                  "CreateTextBox({ Id = 10, RawText = 'second', Scale = 1.5 })\n"
                                  "CreateFormatContainer({ Name = 'ToolGold', Color = { 255, 200, 0, 255 } })\n"
                                  "CreateFormatContainer({ Name = 'ToolGold', Color = { 255, 215, 0, 255 } })\n"
                                  "--@ step 1\n"
                                  "DestroyTextBox({ Id = 10, FirstOnly = true })\n"
                                  "--@ step 1\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> boxes = run.LinesStartingWith("textbox 10 ");
    ASSERT_EQ(boxes.size(), 1u) << run.mOutput;
    // rfind with position 0 can match only at the start, so this is a prefix test. It leaves the
    // scale's printed form open, and the 0 after the id shows the surviving box listed at index 0.
    EXPECT_EQ(boxes[0].rfind("textbox 10 0 second scale ", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(" hidden 0"), std::string::npos) << boxes[0];
    EXPECT_TRUE(run.Has("textbox 1 0 The {#Gold}Hero {#Prev}of the yard scale 1.00 hidden 0")) << "the hero's own";
    EXPECT_EQ(run.LinesStartingWith("format ToolGold "), (std::vector<std::string>{"format ToolGold color 255 215 0 255"}));
}

TEST_F(ActionRunTest, DisplayTextsTakeTheirParametersAndTheIdentityQueriesAnswerForTheCourtyard)
{
    // A copy of the demo content whose English texts hold a greeting with placeholders.
    const std::filesystem::path content = std::filesystem::path(mFolder.File("Content"));
    // The copy goes to the temporary folder because the file is edited below, and the other tests
    // read the original.
    std::filesystem::copy(DemoContent(), content, std::filesystem::copy_options::recursive);
    const std::filesystem::path texts = content / "Game/Text/en/HelpText.en.sjson";
    std::ifstream in(texts);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed here because the same file is reopened for writing below.
    in.close();
    const size_t at = text.find("Texts = [");
    // Has to stop the test: npos + 9 wraps around to 8, and the entry would land in the middle of
    // unrelated text.
    ASSERT_NE(at, std::string::npos);
    // "Texts = [" is nine characters long, so the entry goes directly behind the bracket as the
    // first in the list.
    text.insert(at + 9, "\n        { Id = \"BarGreeting\" DisplayName = \"Hello {0}, meet {1} and {0}\" }");
    std::ofstream(texts, std::ios::trunc) << text;

    // The third greeting depends on the order of replacement. Filling {0} first gives "Hello
    // {0}{1}, meet {1} and {0}{1}", and filling {1} then gives "Hello {0}Bo, meet Bo and {0}Bo".
    const test::ToolRun run =
        RunOn(content, "print(GetDisplayName({ Text = 'BarGreeting', Params = { 'Ann', 'Bo' } }))\n"
                       "print(GetDisplayName({ Text = 'BarGreeting', Params = { 'Ann' } }))\n"
                       "print(GetDisplayName({ Text = 'BarGreeting', Params = { '{0}{1}', 'Bo' } }))\n"
                       "print(IdExists({ Id = 0 }), IdExists({ Id = 1 }))\n"
                       "print(GetGroupName({ Id = 10 }))\n"
                       "print(GetLanguage({}))\n"
                       "print(GetActiveUnitId({}))\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("lua Hello Ann, meet Bo and Ann")) << run.mOutput;
    // A placeholder without a parameter stays in the text as written.
    EXPECT_TRUE(run.Has("lua Hello Ann, meet {1} and Ann"));
    // A parameter holding a placeholder goes in once; "{1}" it brought in is still replaced.
    EXPECT_TRUE(run.Has("lua Hello {0}Bo, meet Bo and {0}Bo"));
    EXPECT_TRUE(run.Has("lua false\ttrue"));
    EXPECT_TRUE(run.Has("lua Walls"));
    EXPECT_TRUE(run.Has("lua en"));
    EXPECT_TRUE(run.Has("lua 1"));
}

TEST_F(ActionRunTest, MapSaveAndOptionRequestsAreReportedAsTheScriptLeftThem)
{
    const test::ToolRun run = Run("LoadMapInternal({ Names = { 'Courtyard01' } })\n"
                                  "SaveCheckpoint({ SaveName = '_Temp', StartNextMap = true })\n"
                                  "SetConfigOption({ Names = { 'NoSuchOption', 'FastForward' }, Value = true })\n"
                                  "DebugPrint({ Text = 'bar %s %d' })\n"
                                  "DebugMessage({ Text = 'Hello', FileName = 'Scripts/Room.lua', LineNum = '12' })\n"
                                  "DebugAssert({ Text = 'bar assert' })\n"
                                  "DebugAssert({ Text = 'held', Condition = true })\n",
                                  {"--option", "VerboseScriptLogging=true", "--show-option", "FastForward"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("begin 2 Courtyard01 resetapp 0 clear 1 resetvideo 0")) << run.mOutput;
    EXPECT_TRUE(run.Has("save name _Temp dev  nextmapsave 1"));
    // The call asks for true, but FastForward stands behind an unknown option in the list and
    // still reads false at the end.
    EXPECT_TRUE(run.Has("option FastForward false"));
    // The %s and %d must come out untouched, so script text may not be used as a format string.
    EXPECT_TRUE(run.Has("print 2 bar %s %d"));
    // Only the last component of the file path is shown, and the line number is given as a string.
    EXPECT_TRUE(run.Has("print 4 Hello [Room.lua, Ln 12]"));
    // Only the beginning is compared, because the place of the call follows "at".
    EXPECT_EQ(run.Line("assert bar assert").rfind("assert bar assert at ", 0), 0u) << "with the calling line";
    // A condition that holds prints nothing.
    EXPECT_TRUE(run.Line("assert held").empty());
}

TEST_F(ActionRunTest, TheInspectorFindsAThingByIdAndTheDumpCountsTheCourtyardsObstacles)
{
    const test::ToolRun run = Run("", {"--inspect", "10", "--dump-obstacles"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("| Hold ALT to change the cursor position")) << run.mOutput;
    const std::vector<std::string> inspected = run.LinesStartingWith("| ");
    const auto shows = [&](const std::string& text) {
        for (const std::string& line : inspected)
        {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(shows("AssetName: CourtyardWall"));
    EXPECT_TRUE(shows("Groups: Walls"));
    EXPECT_TRUE(shows("(X: 0, Y: -300, Z: 0)"));
    // Each inspected thing is taken to print one AssetName line, so counting them shows whether
    // the filter let others through.
    EXPECT_EQ(std::count_if(inspected.begin(), inspected.end(),
                            [](const std::string& line) { return line.find("AssetName: ") != std::string::npos; }),
              1)
        << "the id filter lists its one thing";
    const size_t start = run.IndexOf("==== START DUMP OBSTACLES ====");
    const size_t end = run.IndexOf("==== END DUMP OBSTACLES ====");
    // Establishes the order of the two markers, which the loop below relies on as bounds.
    ASSERT_LT(start, end) << run.mOutput;
    // The last two entries are a breakdown of the total: 9 + 2 = 11. A change to the courtyard's
    // obstacles has to keep the sum in step.
    for (const char* line : {"Obstacle count: 11", "CourtyardWall: 1", "ArchBanner: 1", "0: 9", "1: 2"})
    {
        const size_t index = run.IndexOf(line);
        EXPECT_GT(index, start) << line;
        EXPECT_LT(index, end) << line;
    }
}

// Both the script's directives and the command line are validated, and either kind of mistake ends
// with exit code 2.
TEST_F(ActionRunTest, AnUnknownMarkerOrArgumentIsAUsageError)
{
    EXPECT_EQ(Run("--@ jump 3\n").mExitCode, 2);
    EXPECT_EQ(Run("", {"--steps", "-1"}).mExitCode, 2);
}

}  // namespace
}  // namespace vel
