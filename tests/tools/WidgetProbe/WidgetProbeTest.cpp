// The widget probe over the fixture screen in a content folder of the demo's banks, packages,
// fonts and texts: button shortcuts, presses, sounds and layers, slider values from code, the
// cursor and in Turkish, number-box steps, displays, string lists and the held arrow, and the
// dropdown's value.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Drives the WidgetProbe tool with scripts of timed input and compares what it prints in each
// update. SetUp first puts together a content folder of links, then Run writes the script into it,
// starts the probe with the named widgets and splits the output into lines. During cuts out the
// lines of one update, which is what the tests compare, mostly as complete lists, so an extra
// sound or callback fails them as well.
class WidgetProbeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // The link targets have to be absolute: a relative target would be looked up from the
        // folder of the link and not from the working folder.
        const fs::path demo = fs::absolute(test::DataPath("../../Content"));
        const fs::path root = mContent.Path();
        // Game/GUI is a real folder and not a link, so that the demo's menu screen and the
        // fixture's widget screen can lie side by side in it. Making it also makes Game, which the
        // links below need.
        fs::create_directories(root / "Game/GUI");
        for (const char* folder : {"Audio", "Fonts", "Packages"})
            fs::create_directory_symlink(demo / folder, root / folder);
        fs::create_directory_symlink(demo / "Game/Text", root / "Game/Text");
        fs::create_symlink(demo / "Game/Fonts.sjson", root / "Game/Fonts.sjson");
        fs::create_symlink(demo / "Game/GUI/MenuScreen.sjson", root / "Game/GUI/MenuScreen.sjson");
        fs::create_symlink(fs::absolute(test::DataPath("GUI/Game/GUI/WidgetScreen.sjson")),
                           root / "Game/GUI/WidgetScreen.sjson");
    }

    // The probe's lines over the fixture screen with the widgets and the script given.
    std::vector<std::string> Run(const std::vector<std::string>& widgets, const std::string& script,
                                 const std::vector<std::string>& options = {})
    {
        mContent.Write("script.txt", script);
        std::vector<std::string> arguments = {mContent.Path(), "WidgetScreen"};
        // The widgets come as a flat list of name and kind, so {"Go", "button"} becomes
        // --component Go button. A last name without a kind is passed over.
        for (size_t i = 0; i + 1 < widgets.size(); i += 2)
            arguments.insert(arguments.end(), {"--component", widgets[i], widgets[i + 1]});
        arguments.insert(arguments.end(), {"--script", mContent.File("script.txt")});
        arguments.insert(arguments.end(), options.begin(), options.end());
        const test::ToolRun run = test::RunTool("WidgetProbe", arguments, test::ToolErrors::Discard);
        // Non-fatal, since this function returns a value. The lines are still returned after a
        // failure, so the test's own checks run too.
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        // An assertion anywhere in the output fails the test, even in an update that the test does
        // not look at.
        EXPECT_EQ(run.mOutput.find("ASSERT"), std::string::npos) << run.mOutput;
        std::vector<std::string> lines;
        size_t start = 0;
        // Only text closed by a line break becomes a line; empty lines are kept, and an unfinished
        // last line is dropped.
        for (size_t end = run.mOutput.find('\n'); end != std::string::npos; end = run.mOutput.find('\n', start))
        {
            lines.push_back(run.mOutput.substr(start, end - start));
            start = end + 1;
        }
        mOutput = run.mOutput;
        return lines;
    }

    // The lines printed during update `update`, without its "update" line.
    static std::vector<std::string> During(const std::vector<std::string>& lines, int update)
    {
        // Stays empty both when the update printed nothing and when it never took place, so a
        // check for no lines cannot tell the two apart.
        std::vector<std::string> during;
        bool inside = false;
        for (const std::string& line : lines)
        {
            if (line.rfind("update ", 0) == 0)
            {
                // The whole line is compared, so update 1 is not mistaken for update 10. Every
                // "update" line sets the flag anew, which ends the previous section, and lines
                // before the first one belong to no update.
                inside = line == "update " + std::to_string(update);
                continue;
            }
            if (inside)
                during.push_back(line);
        }
        return during;
    }

    using Lines = std::vector<std::string>;

    test::TempDir mContent;
    std::string mOutput;
};

TEST_F(WidgetProbeTest, ButtonsPressOnTheirPadButtonAndHotKeyOnlyWhileEnabled)
{
    // Each script line starts with the update in which it takes effect, and several lines may
    // share one update. Shortcuts are set in updates 1 and 3, ahead of the presses in 2 and 4.
    const Lines lines = Run({"Go", "button", "Off", "button"}, R"(0 key down G
1 key up G
1 pad-button Go 50
1 pad-button Off 50
1 disable Off
2 pad down a
3 pad up a
3 hotkey Go 71
3 hotkey Off 71
4 key down G
5 key up G
)");
    EXPECT_EQ(During(lines, 0), Lines{}) << "a new button refuses every shortcut\n" << mOutput;
    // One pad press reaches both buttons. Go is pressed and clicks, while the disabled Off also
    // answers true but gives only the hover sound and no press.
    EXPECT_EQ(During(lines, 2), (Lines{"shortcut Go pad true", "press Go", "sound /GUI/Click", "shortcut Off pad true",
                                       "sound /GUI/Mouse/Hover"}))
        << mOutput;
    // The disabled button's refused hot key plays its sound but answers false.
    EXPECT_EQ(During(lines, 4),
              (Lines{"shortcut Go key true", "press Go", "sound /GUI/Click", "sound /GUI/Mouse/Hover"}))
        << mOutput;
}

TEST_F(WidgetProbeTest, ButtonLayersFollowTheSelectedStyleOpacityAndAddColor)
{
    // Only Go is driven by the script. Half and Glow stay untouched, and their layers are checked
    // in the first update alone.
    const Lines lines = Run({"Go", "button", "Half", "button", "Glow", "button"}, R"(0 select Go
1 style Go 0
2 style Go 2
3 unselect Go
)",
                            {"--draw"});
    const Lines back = {"draw Go back Dev/Grid alpha 255 blend 0"};
    // Keeps Go's draw lines of one update and cuts the 8 characters of "draw Go ", so the lists
    // compare the layers in the order they are drawn.
    const auto go = [&](int update) {
        Lines drawn;
        for (const std::string& line : During(lines, update))
            if (line.rfind("draw Go ", 0) == 0)
                drawn.push_back(line.substr(8));
        return drawn;
    };
    // While the button is selected, an overlay lies between the graphic and the front.
    EXPECT_EQ(go(0), (Lines{"back Dev/Grid alpha 255 blend 0", "graphic GUI/Panel alpha 255 blend 0",
                            "overlay GUI/Cursor alpha 255 blend 0", "front Fx/Glow alpha 255 blend 0"}))
        << mOutput;
    // Style 0 replaces the graphic and leaves the other layers as they were.
    EXPECT_EQ(go(1), (Lines{"back Dev/Grid alpha 255 blend 0", "graphic GUI/Cursor alpha 255 blend 0",
                            "overlay GUI/Cursor alpha 255 blend 0", "front Fx/Glow alpha 255 blend 0"}))
        << mOutput;
    // Style 2 brings back the first graphic and adds a highlight, which is drawn before the back
    // layer and so lies beneath everything else.
    EXPECT_EQ(go(2), (Lines{"highlight GUI/Cursor alpha 255 blend 0", "back Dev/Grid alpha 255 blend 0",
                            "graphic GUI/Panel alpha 255 blend 0", "overlay GUI/Cursor alpha 255 blend 0",
                            "front Fx/Glow alpha 255 blend 0"}))
        << mOutput;
    // Unselecting takes away both the overlay and the highlight, although the style is still 2.
    EXPECT_EQ(go(3), (Lines{"back Dev/Grid alpha 255 blend 0", "graphic GUI/Panel alpha 255 blend 0",
                            "front Fx/Glow alpha 255 blend 0"}))
        << mOutput;
    // These lines are searched for and not compared as a list, because the draws of the three
    // buttons are mixed. An alpha of 127 is half of 255, 127.5, cut down to a whole number.
    const Lines first = During(lines, 0);
    for (const char* line :
         {"draw Half back Dev/Grid alpha 127 blend 0", "draw Half graphic GUI/Panel alpha 127 blend 0",
          "draw Glow graphic GUI/Panel alpha 255 blend 7"})
        EXPECT_NE(std::find(first.begin(), first.end(), line), first.end()) << line << "\n" << mOutput;
}

TEST_F(WidgetProbeTest, TheSliderClampsFollowsTheCursorAndTheStick)
{
    // The three cursor positions are the two ends of the slider and its middle: 199 is halfway
    // between 115 and 283, hence 0.5. The focus line must come before the stick lines, which act
    // on the focused widget.
    const std::string script = R"(0 value Volume 1.7
1 value Volume -0.2
2 value Volume 0.999
3 mouse move 115 710
4 mouse down left
5 mouse move 283 710
6 mouse move 199 710
7 mouse up left
8 focus Volume
8 stick 0.4 0
9 stick 0.6 0
10 stick 0 0
)";
    const Lines lines = Run({"Volume", "slider"}, script);
    // The index is the update. The label cuts off decimals and does not round, so 0.999 shows 99%
    // and 0.505 shows 50%. Moving the cursor without a button down changes nothing, and neither
    // does the stick at 0.4, while 0.6 adds 0.005. The literals are split after \xAB because a hex
    // escape would otherwise swallow the digits that follow.
    const Lines expected[] = {
        {"callback Volume value", "value Volume 1 text \xC2\xAB"
                                  "100%\xC2\xBB"},
        {"callback Volume value", "value Volume 0 text \xC2\xAB"
                                  "0%\xC2\xBB"},
        {"callback Volume value", "value Volume 0.999 text \xC2\xAB"
                                  "99%\xC2\xBB"},
        {},
        {"callback Volume value", "value Volume 0 text \xC2\xAB"
                                  "0%\xC2\xBB"},
        {"callback Volume value", "value Volume 1 text \xC2\xAB"
                                  "100%\xC2\xBB"},
        {"callback Volume value", "value Volume 0.5 text \xC2\xAB"
                                  "50%\xC2\xBB"},
        {},
        {},
        {"callback Volume value", "value Volume 0.505 text \xC2\xAB"
                                  "50%\xC2\xBB"},
    };
    // Covers updates 0 to 9, one for each entry; the update that releases the stick is not
    // compared.
    for (int update = 0; update < 10; ++update)
        EXPECT_EQ(During(lines, update), expected[update]) << update << "\n" << mOutput;

    // In Turkish the percent sign comes before the number, also in a label the slider makes
    // itself.
    const Lines turkish = Run({"Volume", "slider"}, "0 value Volume 0.5\n", {"--language", "tr"});
    EXPECT_EQ(During(turkish, 0), (Lines{"callback Volume value", "value Volume 0.5 text \xC2\xAB%50\xC2\xBB"}))
        << mOutput;
}

TEST_F(WidgetProbeTest, NumberBoxesStepShowTheirModesAndRepeatOnAHeldArrow)
{
    // Each box gets its range before its value within the same update, so the value is clamped to
    // the new range: 150 becomes 100.
    const Lines lines =
        Run({"Count", "numbox", "Amount", "numbox", "Pick", "numbox", "Empty", "numbox", "Size", "dropdown"},
            R"(0 range Count 0 100 integer
0 value Count 150
1 range Amount 0 10 float
1 value Amount 0
2 mouse move-to Amount right-arrow
3 mouse down left
50 mouse up left
51 strings Pick 3 1
52 strings Empty 0 0
53 value Size 1920x1080
)");
    // The two digits after "arrows" are the left and the right arrow. At the top of the range only
    // the left one is available, at the bottom only the right one, and in between both.
    EXPECT_EQ(During(lines, 0), (Lines{"callback Count value", "value Count 100 text \xC2\xAB"
                                                               "100\xC2\xBB arrows 10"}))
        << mOutput;
    // The first value is silent; the press steps with its sound, the repeats 0.6 s later and then
    // every third update are silent.
    EXPECT_EQ(During(lines, 1), (Lines{"callback Amount value", "value Amount 0 text \xC2\xAB"
                                                                "0.00\xC2\xBB arrows 01"}))
        << mOutput;
    // One press moves the value by 0.05 in the range 0 to 10, and from then on both arrows are
    // available.
    EXPECT_EQ(During(lines, 3), (Lines{"callback Amount value", "sound /GUI/Click",
                                       "value Amount 0.05 text \xC2\xAB"
                                       "0.05\xC2\xBB arrows 11"}))
        << mOutput;
    std::vector<int> repeats;
    // Starts after the press in update 3, so that only the repeats of the held arrow are
    // collected.
    for (int update = 4; update <= 50; ++update)
    {
        const Lines during = During(lines, update);
        if (!during.empty())
        {
            repeats.push_back(update);
            // Two lines are the callback and the value; a third would mean that a repeat made a
            // sound.
            EXPECT_EQ(during.size(), 2u) << update << "\n" << mOutput;
        }
    }
    // The press was in update 3, and 0.6 seconds are 36 updates at 60 a second, which gives 39 for
    // the first repeat.
    EXPECT_EQ(repeats, (std::vector<int>{39, 42, 45, 48})) << mOutput;
    // The third step: 0.05 from the press, 0.10 in update 39 and 0.15 here.
    EXPECT_EQ(During(lines, 42)[1], "value Amount 0.15 text \xC2\xAB"
                                    "0.15\xC2\xBB arrows 11");
    // Three strings with index 1 chosen: the index counts from 0, so the box shows the middle item
    // and can go both ways.
    EXPECT_EQ(During(lines, 51), (Lines{"callback Pick value", "value Pick 1 text \xC2\xAB"
                                                               "Item1\xC2\xBB arrows 11"}));
    // An empty list must be harmless: the value is 0, the text is empty and neither arrow is
    // available.
    EXPECT_EQ(During(lines, 52), (Lines{"callback Empty value", "value Empty 0 text \xC2\xAB\xC2\xBB arrows 00"}));
    // The dropdown takes its value as text and, unlike the number boxes, makes no callback when
    // the script sets it.
    EXPECT_EQ(During(lines, 53), (Lines{"value Size text \xC2\xAB"
                                        "1920x1080\xC2\xBB"}));
}

}  // namespace
}  // namespace vel
