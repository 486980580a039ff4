// The screen manager's frame as the ScreenStack tool records it: the clear of a world that never
// stepped, the world overlay's place, the layer of faded screens, the brightness pass and the
// notifications' timeline.
#include "ScreenStackRun.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The lines of frame `n` (1 first).
std::vector<std::string> Frame(const test::ToolRun& run, int n)
{
    // IndexOf gives the "frame n" header; the loop's first ++at steps past it and then takes lines
    // while they start with "draw ", so the first line of another kind ends the frame.
    std::vector<std::string> lines;
    size_t at = run.IndexOf("frame " + std::to_string(n));
    for (++at; at < run.mLines.size() && run.mLines[at].rfind("draw ", 0) == 0; ++at)
        lines.push_back(run.mLines[at]);
    return lines;
}

// Returns lines.size() when the line is absent, so a result equal to the frame's size means "not
// drawn", and a caller that indexes with the result has to rule that value out first.
size_t Find(const std::vector<std::string>& lines, const std::string& line)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line)
            return i;
    return lines.size();
}

TEST(ScreenManagerDrawTest, NothingIsDrawnWithoutAVisibleScreen)
{
    // The only screen has left and a notification is posted, yet the frame must stay empty:
    // without a visible screen not even the clear is drawn. The exit code is asserted first,
    // because a run that failed could also leave no draw lines.
    const test::ToolRun run = test::RunScreenStack({"notify AB", "push Gone 0x9", "step 0.01", "exit Gone", "draw"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(Frame(run, 1).empty()) << run.mOutput;
}

TEST(ScreenManagerDrawTest, AClearedWorldStartsTheFrameOpaqueBlackAndASteppedOneDoesNot)
{
    // The same stack is drawn twice with one world step in between, so that step alone accounts
    // for the difference between the two first lines.
    const test::ToolRun run = test::RunScreenStack({"push GameplayScreen 0x101", "draw", "world step", "draw"});
    ASSERT_FALSE(Frame(run, 1).empty()) << run.mOutput;
    EXPECT_EQ(Frame(run, 1)[0], "draw clear 0 0 0 255");
    EXPECT_EQ(Frame(run, 2)[0], "draw screen GameplayScreen");
}

TEST(ScreenManagerDrawTest, TheWorldOverlayLiesUnderThePauseScreenOrComesAfterEveryScreen)
{
    const test::ToolRun paused = test::RunScreenStack(
        {"push GameplayScreen 0x101", "push InGameUI 0x7", "push PauseScreen 0x100003", "world step", "draw"});
    // The world has stepped, so there is no clear at the start of this frame.
    const std::vector<std::string> frame = Frame(paused, 1);
    // The overlay batch comes right before the pause screen.
    const size_t pause = Find(frame, "draw screen PauseScreen");
    // pause is unsigned: with a value of 0 or 1 the subtractions below would wrap round to a huge
    // index.
    ASSERT_GE(pause, 2u) << paused.mOutput;
    EXPECT_EQ(frame[pause - 2], "draw begin Default 1");
    EXPECT_EQ(frame[pause - 1], "draw end");

    const test::ToolRun open =
        test::RunScreenStack({"push GameplayScreen 0x101", "push InGameUI 0x7", "world step", "draw"});
    const std::vector<std::string> plain = Frame(open, 1);
    ASSERT_GE(plain.size(), 4u) << open.mOutput;
    EXPECT_EQ(plain[0], "draw screen GameplayScreen");
    EXPECT_EQ(plain[1], "draw screen InGameUI");
    EXPECT_EQ(plain[4], "draw begin Default 1") << "the overlay after the camera fade's batch";
}

TEST(ScreenManagerDrawTest, WithALoadScreenOnlyItIsDrawn)
{
    const test::ToolRun run =
        test::RunScreenStack({"push GameplayScreen 0x101", "push LoadScreen 0x4003", "push Dialog 0x40003", "draw"});
    const std::vector<std::string> frame = Frame(run, 1);
    EXPECT_EQ(Find(frame, "draw screen LoadScreen"), 1u) << run.mOutput;
    EXPECT_EQ(Find(frame, "draw screen GameplayScreen"), frame.size());
    EXPECT_EQ(Find(frame, "draw screen Dialog"), frame.size());
}

TEST(ScreenManagerDrawTest, AFadingMenuIsDrawnIntoTheLayerAndCompositedAtItsAlpha)
{
    // The menu needs 0.5 s to come on and gets 0.15 s, and 0.15 / 0.5 gives the alpha 0.300
    // expected below.
    const test::ToolRun run =
        test::RunScreenStack({"push GameplayScreen 0x101", "push Menu 0x9 layer on 0.5", "step 0.15", "draw"});
    const std::vector<std::string> frame = Frame(run, 1);
    // The layer is cleared with alpha 0, unlike the frame's own clear with 255, so that whatever
    // the menu leaves uncovered does not hide the gameplay screen when the layer is composited.
    const std::vector<std::string> expected = {"draw screen GameplayScreen",  "draw target FULLSCREEN_TARGET3",
                                               "draw clear 0 0 0 0",          "draw screen Menu",
                                               "draw target default",         "draw begin Default 1",
                                               "draw layer Menu alpha 0.300", "draw end"};
    ASSERT_GE(frame.size(), expected.size() + 1) << run.mOutput;
    EXPECT_EQ(std::vector<std::string>(frame.begin() + 1, frame.begin() + 1 + static_cast<long>(expected.size())),
              expected)
        << run.mOutput;

    // Fully on, the menu is drawn straight; without the layer flag it never goes through the layer.
    const test::ToolRun on =
        test::RunScreenStack({"push GameplayScreen 0x101", "push Menu 0x9 layer on 0.5", "step 0.6", "draw"});
    // After 0.6 s the 0.5 s transition is over. Find returning the frame's size shows that the
    // target was never switched to the layer.
    EXPECT_EQ(Find(Frame(on, 1), "draw target FULLSCREEN_TARGET3"), Frame(on, 1).size()) << on.mOutput;
    const test::ToolRun plain =
        test::RunScreenStack({"push GameplayScreen 0x101", "push Menu 0x9 on 0.5", "step 0.15", "draw"});
    EXPECT_EQ(Find(Frame(plain, 1), "draw target FULLSCREEN_TARGET3"), Frame(plain, 1).size()) << plain.mOutput;
}

TEST(ScreenManagerDrawTest, AnOpaqueScreenAboveCompositesTheLayerUnderItself)
{
    // The menu has had 0.25 + 0.01 = 0.26 s of its 0.5 s when the frame is drawn, which makes
    // 0.520. The dialog is pushed without a transition time of its own.
    const test::ToolRun run = test::RunScreenStack({"push GameplayScreen 0x101", "push Menu 0x9 layer on 0.5",
                                                    "step 0.25", "push Dialog 0x11", "step 0.01", "draw"});
    const std::vector<std::string> frame = Frame(run, 1);
    // The line carries the name of the dialog, the screen about to be drawn, but the alpha is the
    // progress of the menu held in the layer.
    const size_t layer = Find(frame, "draw layer Dialog alpha 0.520");
    ASSERT_LT(layer, frame.size()) << run.mOutput;
    // The line between the two is the "draw end" of the layer's batch, so the dialog is drawn only
    // after the layer is on the screen.
    EXPECT_EQ(frame[layer + 2], "draw screen Dialog");
}

TEST(ScreenManagerDrawTest, BrightnessDrawsADoubledGreyUnlessNeutral)
{
    struct Case
    {
        const char* mValue;
        const char* mRectangle;  // null: none
    };
    // The expected greys are the value times 255, cut to a whole number: 0.3 gives 76.5 and so 76,
    // 0.8 gives 204. The outer rows show the limits: 0.05 gives 25, as 0.1 would, and not 12; 2
    // gives 255, as 1 would.
    for (const Case& row : {Case{"0.5", nullptr}, Case{"0.05", "draw rectangle 0 0 640 360 25 25 25 255"},
                            Case{"0.3", "draw rectangle 0 0 640 360 76 76 76 255"},
                            Case{"0.8", "draw rectangle 0 0 640 360 204 204 204 255"},
                            Case{"2", "draw rectangle 0 0 640 360 255 255 255 255"}})
    {
        const test::ToolRun run = test::RunScreenStack(
            {"push GameplayScreen 0x101", "world step", std::string("option Brightness ") + row.mValue, "draw"});
        const std::vector<std::string> frame = Frame(run, 1);
        const size_t blank = Find(frame, "draw begin DefaultBlank 7");
        if (row.mRectangle == nullptr)
        {
            // The neutral value must leave out the whole batch, not merely draw a rectangle
            // without effect.
            EXPECT_EQ(blank, frame.size()) << run.mOutput;
            continue;
        }
        ASSERT_LT(blank + 1, frame.size()) << row.mValue << "\n" << run.mOutput;
        EXPECT_EQ(frame[blank + 1], row.mRectangle);
    }
}

TEST(ScreenManagerDrawTest, NotificationsWaitFadeAndStackTwentyPixelsApart)
{
    // One posted notification moves per update, at age 0; each later step ages it.
    const test::ToolRun run = test::RunScreenStack(
        {"push GameplayScreen 0x101", "world step", "notify AB", "notify BA", "step 0.01", "step 0.01", "step 0.99",
         "draw", "step 0.6", "draw", "step 2.0", "draw", "capture 1", "draw", "capture 0", "step 1.5", "draw"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Keeps only the notification texts of a frame, in drawing order, so the checks do not depend
    // on what else the frame contains.
    auto texts = [&run](int frame) {
        std::vector<std::string> lines;
        for (const std::string& line : Frame(run, frame))
            if (line.rfind("draw text ", 0) == 0)
                lines.push_back(line);
        return lines;
    };
    // Ages at the five draws, AB first and BA 0.01 s behind: 1.0, 1.6, 3.6, 3.6 and 5.1 s. At 1.0
    // s both are still waiting.
    EXPECT_TRUE(texts(1).empty()) << run.mOutput;
    EXPECT_EQ(texts(2), (std::vector<std::string>{"draw text «AB» 25 45 255 255 255 255",
                                                  "draw text «BA» 25 65 255 255 255 255"}));
    // At 3.6 s the fade has begun. Everything up to the last space is compared exactly; the alpha
    // after it is parsed and may be either of two neighbouring values, which leaves room for float
    // rounding.
    ASSERT_EQ(texts(3).size(), 2u) << run.mOutput;
    EXPECT_EQ(texts(3)[0].substr(0, texts(3)[0].rfind(' ')), "draw text «AB» 25 45 255 255 255");
    const int alpha = std::stoi(texts(3)[0].substr(texts(3)[0].rfind(' ') + 1));
    EXPECT_GE(alpha, 237);
    EXPECT_LE(alpha, 238);
    EXPECT_TRUE(texts(4).empty()) << "a pending screenshot leaves the notifications out";
    EXPECT_TRUE(texts(5).empty()) << "gone once five seconds old";
}

}  // namespace
}  // namespace vel
