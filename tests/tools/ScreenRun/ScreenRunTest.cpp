// The ScreenRun tool on the demo content, started as a program: a front-end screen on the game's
// own start-up, driven by scripted events, with what it did and its components as printed lines.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class ScreenRunTest : public testing::Test
{
protected:
    // The dates the menu shows are read in UTC.
    void SetUp() override { setenv("TZ", "UTC", 1); }

    test::ToolRun Run(const std::vector<std::string>& arguments, const std::string& events = "")
    {
        std::vector<std::string> all = arguments;
        if (!events.empty())
        {
            mFolder.Write("events.txt", events);
            all.push_back("--events");
            all.push_back(mFolder.File("events.txt"));
        }
        return test::RunTool("ScreenRun", all, test::ToolErrors::Discard);
    }

    // The step of the first "event <step> <what>" line, or -1.
    static int StepOf(const test::ToolRun& run, const std::string& what)
    {
        for (const std::string& line : run.LinesStartingWith("event "))
        {
            const size_t space = line.find(' ', 6);
            if (space != std::string::npos && line.substr(space + 1) == what)
                return atoi(line.c_str() + 6);
        }
        return -1;
    }

    test::TempDir mFolder;
};

TEST_F(ScreenRunTest, TheMainMenuShowsTheUpdateDatesAndCountdownsAtTheClock)
{
    struct Case
    {
        std::vector<std::string> mArguments;
        std::string mExpected;  // the component's line starts so
    };
    const Case cases[] = {
        {{"--option", "LastUpdateDate=03-12-2020"}, "comp mLastUpdateText text \"Last update: 12 Mar 2020\""},
        {{"--option", "LastUpdateDate=07-04-2021"}, "comp mLastUpdateText text \"Last update: 04 Jul 2021\""},
        {{"--option", "NextUpdateDate=01-01-2030", "--clock", "2029-12-31T12:00:00Z"},
         "comp mNextUpdateText text \"Next update: 1 day to go\""},
        {{"--option", "NextUpdateDate=01-01-2030", "--clock", "2029-12-29T12:00:00Z"},
         "comp mNextUpdateText text \"Next update: 3 days to go\""},
        {{"--option", "NextUpdateDate=01-01-2030", "--clock", "2030-01-01T00:00:00Z"},
         "comp mNextUpdateText text \"Next update: out now\""},
        {{"--option", "NextUpdateDate=06-15-2031", "--clock", "2031-06-01T00:00:00Z"},
         "comp mNextUpdateText text \"Next update: 14 days to go\""},
        // An unreadable or impossible date keeps the layout's text.
        {{"--option", "LastUpdateDate=13-45-2020"}, "comp mLastUpdateText text \"Last update: \""},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> arguments = {"MainMenuScreen", "--steps", "1"};
        arguments.insert(arguments.end(), c.mArguments.begin(), c.mArguments.end());
        const test::ToolRun run = Run(arguments);
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        const std::string prefix = c.mExpected.substr(0, c.mExpected.find(" text ") + 1);
        EXPECT_EQ(run.Line(prefix).rfind(c.mExpected, 0), 0u) << c.mArguments.back() << "\n" << run.Line(prefix);
    }
}

TEST_F(ScreenRunTest, TheMainMenuFollowsItsOptions)
{
    const test::ToolRun seen = Run({"MainMenuScreen", "--steps", "1", "--option", "LastPatchNoteRevisionViewed=37000"});
    ASSERT_EQ(seen.mExitCode, 0) << seen.mOutput;
    EXPECT_EQ(seen.Line("comp mNewAnnouncementTag ").find(" hidden"), std::string::npos) << seen.mOutput;
    // The menu plays its music as it opens.
    EXPECT_EQ(StepOf(seen, "sound /Music/MainMenu"), 0) << seen.mOutput;

    const test::ToolRun never = Run({"MainMenuScreen", "--steps", "1", "--option", "LastPatchNoteRevisionViewed=0"});
    EXPECT_NE(never.Line("comp mNewAnnouncementTag ").find(" hidden"), std::string::npos) << never.mOutput;

    const test::ToolRun demo = Run({"MainMenuScreen", "--steps", "1", "--option", "DemoMode=true"});
    ASSERT_EQ(demo.mExitCode, 0) << demo.mOutput;
    EXPECT_EQ(demo.Line("comp mNextUpdateText "), "") << demo.mOutput;
    EXPECT_NE(demo.Line("comp mPlayGameButton "), "") << demo.mOutput;
}

TEST_F(ScreenRunTest, TheMainMenuButtonsSaveQuitAndOpenLinks)
{
    const test::ToolRun exit = Run({"MainMenuScreen"}, "5 press mExitButton\n");
    ASSERT_EQ(exit.mExitCode, 0) << exit.mOutput;
    const size_t save = exit.IndexOf("event 5 profile-save");
    ASSERT_LT(save, exit.mLines.size()) << exit.mOutput;
    EXPECT_LT(save, exit.IndexOf("event 5 quit")) << exit.mOutput;
    EXPECT_EQ(exit.LinesStartingWith("event 5 quit").size(), 1u) << exit.mOutput;

    const test::ToolRun link = Run({"MainMenuScreen"}, "3 press mWebsiteButton\n");
    ASSERT_EQ(link.mExitCode, 0) << link.mOutput;
    const std::string opened = link.Line("event 3 url ");
    EXPECT_EQ(opened.rfind("event 3 url https://", 0), 0u) << link.mOutput;
    EXPECT_EQ(StepOf(link, "quit"), -1) << link.mOutput;
}

TEST_F(ScreenRunTest, TheAnnouncementClosesOnSpaceOnlyAfterItsDelay)
{
    const test::ToolRun run = Run(
        {"AnnouncementScreen:MainMenuScreen_BootAnnouncement_EarlyAccess,MainMenuScreen_Roadmap:0.75", "--steps", "90"},
        "20 key down Space\n21 key up Space\n50 key down Space\n51 key up Space\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const int exit = StepOf(run, "exit AnnouncementScreen");
    EXPECT_GT(exit, 50) << run.mOutput;
    EXPECT_EQ(StepOf(run, "profile-save"), 50) << run.mOutput;
    EXPECT_EQ(run.Line("screen "), "screen GameplayScreen InGameUI") << run.mOutput;
}

// Each dialog opens on its default answer with the pointer resting elsewhere: Enter, Space and the
// pad's A give that answer at once, Escape and B the cancel answer (the message box's only one),
// and a tap shorter than an update counts.
TEST_F(ScreenRunTest, EachDialogAnswersTheKeysAndThePadFromItsDefaultButton)
{
    struct Case
    {
        std::string mDialog;
        std::string mFocus;   // the component it opens on
        std::string mAnswer;  // to Enter, Space and A
        std::string mCancel;  // to Escape and B
    };
    const Case cases[] = {
        {"MessageDialog:ProfileErrorCorrupt", "mConfirmButton", "confirm", "confirm"},
        {"ExitConfirmDialog:SaveErrorGeneric", "mConfirmButton", "confirm", "cancel"},
        {"ExitConfirmDialog:ProfileScreen_ResetGame:cancel", "mCancelButton", "cancel", "cancel"},
        {"ThreeWayDialog:CloudSaveMessage_StorageConflict", "mConfirmButton", "confirm", "cancel"},
        {"ThreeWayDialog:CloudSaveMessage_StorageConflict:cancel", "mCancelButton", "cancel", "cancel"},
    };
    const std::string inputs[] = {"key down Return\n5 key up Return\n", "key down Space\n6 key up Space\n",
                                  "pad down A\n6 pad up A\n", "key down Escape\n5 key up Escape\n",
                                  "pad down B\n6 pad up B\n"};
    for (const Case& c : cases)
    {
        for (size_t input = 0; input < std::size(inputs); ++input)
        {
            const test::ToolRun run = Run({c.mDialog, "--steps", "40"}, "5 " + inputs[input]);
            ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
            const std::string& answer = input < 3 ? c.mAnswer : c.mCancel;
            EXPECT_EQ(StepOf(run, "focus " + c.mFocus), 0) << c.mDialog << "\n" << run.mOutput;
            EXPECT_EQ(StepOf(run, "answer " + answer), 5) << c.mDialog << " " << inputs[input] << run.mOutput;
            EXPECT_EQ(run.LinesStartingWith("event 5 answer").size(), 1u) << run.mOutput;
        }
    }
}

// A screen the main menu opened gives the focus back to the menu's button that opened it once it
// closes, wherever the pointer rests.
TEST_F(ScreenRunTest, TheMainMenuComesBackToTheButtonOfTheScreenItOpened)
{
    const std::pair<std::string, std::string> cases[] = {
        {"mSettingsButton", "MiscSettingsScreen"},
        {"mAnnouncementButton", "PatchNotesScreen"},
    };
    for (const auto& [button, screen] : cases)
    {
        const test::ToolRun run =
            Run({"MainMenuScreen", "--steps", "120", "--option", "DisableAudio=true"},
                "5 press " + button + "\n40 press mCancelButton\n");
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        const int exit = StepOf(run, "exit " + screen);
        ASSERT_GT(exit, 40) << run.mOutput;
        const size_t back = run.IndexOf("event " + std::to_string(exit + 1) + " focus " + button);
        EXPECT_LT(back, run.mLines.size()) << button << "\n" << run.mOutput;
    }
}

// A dialog's default answer keeps the focus while the pointer moves over nothing, so Enter, Space
// and the pad's A still give that answer; once the pointer moves onto another answer, that one has
// the focus and the keys give it.
TEST_F(ScreenRunTest, ADialogsDefaultAnswerStaysFocusedUntilThePointerMovesOntoAnother)
{
    struct Case
    {
        std::string mDialog;
        std::string mDefault;  // its opening focus, and its answer
        std::string mOther;    // the pointer's move onto the other answer, and that answer
        std::string mOtherAnswer;
    };
    const Case cases[] = {
        {"ExitConfirmDialog:ProfileScreen_ResetGame:cancel", "cancel", "3 pointer 820 670\n", "confirm"},
        {"ExitConfirmDialog:SaveErrorGeneric", "confirm", "3 pointer 1100 670\n", "cancel"},
        {"ThreeWayDialog:CloudSaveMessage_StorageConflict:cancel", "cancel", "", ""},
        {"MessageDialog:ProfileErrorCorrupt", "confirm", "", ""},
    };
    const std::string inputs[] = {"key down Return\n12 key up Return\n", "key down Space\n12 key up Space\n",
                                  "pad down A\n12 pad up A\n"};
    for (const Case& c : cases)
    {
        for (const std::string& input : inputs)
        {
            // Away into the window's corner, over none of the dialog's components, then the key.
            const test::ToolRun away = Run({c.mDialog, "--steps", "30"}, "3 pointer 1900 1060\n10 " + input);
            ASSERT_EQ(away.mExitCode, 0) << away.mOutput;
            EXPECT_EQ(StepOf(away, "answer " + c.mDefault), 10) << c.mDialog << " " << input << away.mOutput;
            EXPECT_EQ(away.LinesStartingWith("event 10 answer").size(), 1u) << away.mOutput;
            if (c.mOther.empty())
                continue;
            const test::ToolRun other = Run({c.mDialog, "--steps", "30"}, c.mOther + "10 " + input);
            ASSERT_EQ(other.mExitCode, 0) << other.mOutput;
            EXPECT_EQ(StepOf(other, "answer " + c.mOtherAnswer), 10) << c.mDialog << " " << input << other.mOutput;
            EXPECT_EQ(other.LinesStartingWith("event 10 answer").size(), 1u) << other.mOutput;
        }
    }
}

// Each screen opens with its default focused, and the keys' and the pad's walks of its focus from
// there reach every button it shows (the tool tries each direction from every focus reached).
TEST_F(ScreenRunTest, TheKeysAndThePadAloneReachEveryButtonFromTheOpeningFocus)
{
    struct Case
    {
        std::string mScreen;
        std::string mOpening;  // empty: a sub-screen, which leaves the focus to its owner
        std::vector<std::string> mReached = {};  // buttons the walks must reach besides the opening
    };
    const Case cases[] = {
        {"MainMenuScreen", "mPlayGameButton"},
        {"PatchNotesScreen", "mRevealSpoilersButton"},
        {"AnnouncementScreen:MainMenuScreen_BootAnnouncement_EarlyAccess,MainMenuScreen_Roadmap:0", "mCancelButton"},
        {"AboutScreen", "", {"mCancelButton"}},
        {"MiscSettingsScreen", "OptionSlider"},
        {"PauseScreen", "mResumeGameButton"},
        {"RemoteProfileScreen", "ProfileButton"},
        {"MessageDialog:ProfileErrorCorrupt", "mConfirmButton"},
        {"ExitConfirmDialog:SaveErrorGeneric", "mConfirmButton"},
        {"ThreeWayDialog:CloudSaveMessage_StorageConflict:cancel", "mCancelButton"},
    };
    for (const Case& c : cases)
    {
        // Without sound: the headless mixer never ends the many selection sounds of a walk.
        const test::ToolRun run = Run({c.mScreen, "--walk", "--option", "DisableAudio=true"});
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        for (const char* device : {"key", "pad"})
        {
            const std::string open = run.Line(std::string("walk ") + device + " open ");
            const std::string opening = c.mOpening.empty() ? "none" : c.mOpening + "#";
            EXPECT_EQ(open.rfind(std::string("walk ") + device + " open " + opening, 0), 0u)
                << c.mScreen << "\n" << open;
            for (const std::string& button : c.mReached)
            {
                EXPECT_FALSE(run.Line(std::string("walk ") + device + " reach " + button + "#").empty())
                    << c.mScreen << "\n" << run.mOutput;
            }
        }
        EXPECT_TRUE(run.LinesStartingWith("walk key unreached").empty()) << c.mScreen << "\n" << run.mOutput;
        EXPECT_TRUE(run.LinesStartingWith("walk pad unreached").empty()) << c.mScreen << "\n" << run.mOutput;
        EXPECT_TRUE(run.LinesStartingWith("ASSERT").empty()) << c.mScreen << "\n" << run.mOutput;
    }
}

// The settings' Controls and Language categories open a screen beside the category column: Right
// right after opening reaches its rows, Left from a row the column again, with the keys and the
// pad, and the walks from the opening reach every button of that screen and of the settings' own
// bottom row (Defaults, Back).
TEST_F(ScreenRunTest, TheKeysAndThePadCrossBetweenTheCategoriesAndTheControlsAndTheLanguages)
{
    struct Case
    {
        std::string mCategory;
        std::string mCategoryButton;
        std::string mRow;
        std::vector<std::string> mBottomRow;
    };
    const Case cases[] = {
        {"64", "mControlsOptionsButton", "ControlButton", {"mDefaultsButton", "mCancelButton"}},
        {"2048", "mLanguageOptionsButton", "LanguageButton", {"mCancelButton"}},
    };
    // The settings' fifteen categories.
    constexpr size_t kCategoryButtons = 15;
    // Right at step 31, Left at step 41, each held for two steps.
    const std::string moves[] = {"31 key down Right\n33 key up Right\n41 key down Left\n43 key up Left\n",
                                 "31 pad down dpright\n33 pad up dpright\n41 pad down dpleft\n43 pad up dpleft\n"};
    // The steps of every "event <step> <what>" line.
    const auto stepsOf = [](const test::ToolRun& run, const std::string& what) {
        std::vector<int> steps;
        for (const std::string& line : run.LinesStartingWith("event "))
            if (line.substr(line.find(' ', 6) + 1) == what)
                steps.push_back(atoi(line.c_str() + 6));
        return steps;
    };
    for (const Case& c : cases)
    {
        const std::vector<std::string> options = {"--option", "DisableAudio=true", "--option",
                                                  "CurrentSettingsCategory=" + c.mCategory};
        const std::string column = "focus MiscSettingsScreen:" + c.mCategoryButton;
        for (const std::string& events : moves)
        {
            std::vector<std::string> arguments = {"MiscSettingsScreen", "--steps", "60"};
            arguments.insert(arguments.end(), options.begin(), options.end());
            const test::ToolRun run = Run(arguments, events);
            ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
            const std::vector<int> onColumn = stepsOf(run, column);
            const std::vector<int> onRow = stepsOf(run, "focus " + c.mRow);
            ASSERT_EQ(onColumn.size(), 2u) << "opened there, and back\n" << run.mOutput;
            ASSERT_EQ(onRow.size(), 1u) << run.mOutput;
            EXPECT_LT(onColumn[0], 31) << run.mOutput;
            EXPECT_TRUE(onRow[0] >= 31 && onRow[0] <= 33) << events << run.mOutput;
            EXPECT_TRUE(onColumn[1] >= 41 && onColumn[1] <= 43) << events << run.mOutput;
        }
        std::vector<std::string> walk = {"MiscSettingsScreen", "--walk"};
        walk.insert(walk.end(), options.begin(), options.end());
        const test::ToolRun run = Run(walk);
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        for (const std::string device : {"key", "pad"})
        {
            const std::string reach = "walk " + device + " reach ";
            EXPECT_TRUE(run.LinesStartingWith("walk " + device + " unreached").empty()) << c.mCategory << run.mOutput;
            EXPECT_FALSE(run.LinesStartingWith(reach + c.mRow + "#").empty()) << run.mOutput;
            for (const std::string& button : c.mBottomRow)
                EXPECT_FALSE(run.LinesStartingWith(reach + "MiscSettingsScreen:" + button + "#").empty())
                    << c.mCategory << " " << device << " " << button << "\n" << run.mOutput;
            EXPECT_EQ(run.LinesStartingWith(reach + "MiscSettingsScreen:m").size(),
                      kCategoryButtons + c.mBottomRow.size())
                << "every category, and the bottom row\n" << run.mOutput;
        }
    }
}

// With a save in each of its four slots the profile screen shows every slot's Clear button, and
// the keys alone and the pad alone reach each of them, the slots and Back from the first slot.
TEST_F(ScreenRunTest, TheKeysAndThePadAloneReachEveryButtonOfTheProfileScreenWithItsSlotsSaved)
{
    const test::TempDir saves;
    std::vector<std::string> write = {saves.Path(), "--content", test::DataPath("../../Content"), "--script",
                                      test::DataPath("Progress/Game.lua")};
    for (const char* profile : {"Profile1", "Profile2", "Profile3", "Profile4"})
        write.insert(write.end(), {"--save", profile, "--wait", "--sleep", "400"});
    const test::ToolRun written = test::RunTool("ProgressRun", write, test::ToolErrors::Discard);
    ASSERT_EQ(written.mExitCode, 0) << written.mOutput;

    const test::ToolRun run =
        Run({"RemoteProfileScreen", "--saves", saves.Path(), "--walk", "--option", "DisableAudio=true"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    for (const std::string device : {"key", "pad"})
    {
        EXPECT_EQ(run.Line("walk " + device + " open ").rfind("walk " + device + " open ProfileButton#", 0), 0u)
            << run.mOutput;
        EXPECT_EQ(run.LinesStartingWith("walk " + device + " reach DeleteButton#").size(), 4u) << run.mOutput;
        EXPECT_FALSE(run.Line("walk " + device + " reach mCancelButton#").empty()) << run.mOutput;
        EXPECT_TRUE(run.LinesStartingWith("walk " + device + " unreached").empty()) << run.mOutput;
    }
    EXPECT_TRUE(run.LinesStartingWith("ASSERT").empty()) << run.mOutput;
}

// Each screen switched between 16:9 and 4:3 while it is open (a window resized, full screen
// switched) stands where it stands when it opens at the new size: every component of it and of the
// screens it opened beside it. At 4:3 it stands in the picture between the bars, not where it
// stands at 16:9.
TEST_F(ScreenRunTest, EachScreenFollowsTheWindowBetweenSixteenByNineAndFourByThree)
{
    struct Case
    {
        std::string mScreen;
        std::vector<std::string> mOptions;
    };
    const Case cases[] = {
        {"MainMenuScreen", {}},
        {"AnnouncementScreen:MainMenuScreen_BootAnnouncement_EarlyAccess,MainMenuScreen_Roadmap:0", {}},
        {"PatchNotesScreen", {}},
        {"AboutScreen", {}},
        {"GameStartScreen", {}},
        {"MiscSettingsScreen", {"--option", "CurrentSettingsCategory=1024"}},
        {"MiscSettingsScreen", {"--option", "CurrentSettingsCategory=64"}},
        {"MiscSettingsScreen", {"--option", "CurrentSettingsCategory=2048"}},
        {"PauseScreen", {}},
        {"RemoteProfileScreen", {}},
        {"MessageDialog:ProfileErrorCorrupt", {}},
        {"ExitConfirmDialog:SaveErrorGeneric", {}},
        {"ThreeWayDialog:CloudSaveMessage_StorageConflict", {}},
    };
    // The components' names and places, in list order.
    const auto places = [](const test::ToolRun& run) {
        std::vector<std::string> found;
        for (const std::string& line : run.LinesStartingWith("comp "))
        {
            const size_t x = line.rfind(" x ");
            const size_t end = line.find(" hidden", x);
            found.push_back(line.substr(0, line.find(' ', 5)) + line.substr(x, end == std::string::npos ? end : end - x));
        }
        return found;
    };
    const std::pair<std::string, std::string> switches[] = {{"1920x1080", "1024x768"}, {"1024x768", "1920x1080"}};
    for (const Case& c : cases)
    {
        std::vector<std::string> arguments = {c.mScreen, "--steps", "40", "--option", "DisableAudio=true"};
        arguments.insert(arguments.end(), c.mOptions.begin(), c.mOptions.end());
        std::vector<std::vector<std::string>> atEachSize;
        for (const auto& [from, to] : switches)
        {
            std::vector<std::string> switched = arguments;
            switched.insert(switched.end(), {"--size", from});
            std::vector<std::string> opened = arguments;
            opened.insert(opened.end(), {"--size", to});
            const test::ToolRun afterSwitch = Run(switched, "10 size " + to + "\n");
            const test::ToolRun atOpening = Run(opened);
            ASSERT_EQ(afterSwitch.mExitCode, 0) << afterSwitch.mOutput;
            ASSERT_EQ(atOpening.mExitCode, 0) << atOpening.mOutput;
            ASSERT_FALSE(places(atOpening).empty()) << atOpening.mOutput;
            EXPECT_EQ(places(afterSwitch), places(atOpening)) << c.mScreen << " " << from << " to " << to;
            atEachSize.push_back(places(atOpening));
        }
        EXPECT_NE(atEachSize[0], atEachSize[1]) << c.mScreen << " stands in the same place at either size";
    }
}

TEST_F(ScreenRunTest, TheGameStartScreenWaitsThenStartsTheWorldAfterItsTransition)
{
    struct Case
    {
        std::string mEvents;
        int mEarliest;  // the step range of "world-start"; -1 for none
        int mLatest;
    };
    const Case cases[] = {
        // A key at step 20: the 0.5 s transition off, then the world (about 30 steps).
        {"20 key down Space\n21 key up Space\n", 48, 54},
        // Held from the start: it exits at the first step after 0.25 s.
        {"1 key down Space\n", 44, 50},
        // A mouse button held from the start is no fresh press.
        {"1 mouse down left\n", -1, -1},
    };
    for (const Case& c : cases)
    {
        const test::ToolRun run = Run({"GameStartScreen", "--steps", "90"}, c.mEvents);
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        const int start = StepOf(run, "world-start");
        if (c.mEarliest < 0)
        {
            EXPECT_EQ(start, -1) << c.mEvents << run.mOutput;
            continue;
        }
        EXPECT_GE(start, c.mEarliest) << c.mEvents << run.mOutput;
        EXPECT_LE(start, c.mLatest) << c.mEvents << run.mOutput;
    }
}

TEST_F(ScreenRunTest, EachScreenOpensAndABadCommandLineIsRefused)
{
    const std::vector<std::pair<std::string, std::string>> screens = {
        {"PatchNotesScreen", "screen GameplayScreen InGameUI PatchNotesScreen"},
        {"AboutScreen", "screen GameplayScreen InGameUI MenuScreen AboutScreen"},
        {"GameStartScreen", "screen GameplayScreen InGameUI GameStartScreen"},
    };
    for (const auto& [screen, stack] : screens)
    {
        const test::ToolRun run = Run({screen, "--steps", "2"});
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_TRUE(run.Has(stack)) << run.mOutput;
        EXPECT_TRUE(run.LinesStartingWith("ASSERT").empty()) << run.mOutput;
    }
    const test::ToolRun spoilers = Run({"PatchNotesScreen", "--steps", "2"}, "1 press mRevealSpoilersButton\n");
    EXPECT_EQ(
        spoilers.Line("comp mRevealSpoilersButton ").rfind("comp mRevealSpoilersButton text \"Hide spoilers\"", 0), 0u)
        << spoilers.mOutput;

    const std::vector<std::vector<std::string>> bad = {
        {},
        {"NoSuchScreen"},
        {"AnnouncementScreen:K1"},
        {"AnnouncementScreen::0.5"},
        {"MainMenuScreen", "--clock", "2029-12-31"},
        {"MainMenuScreen", "--size", "0x0"},
        {"MainMenuScreen", "--steps", "0"},
        {"MainMenuScreen", "--option", "NoSuchOption=1"},
        {"MainMenuScreen", "--bogus", "1"},
    };
    for (const std::vector<std::string>& arguments : bad)
        EXPECT_EQ(Run(arguments).mExitCode, 2) << (arguments.empty() ? "" : arguments.back());
    EXPECT_EQ(Run({"MainMenuScreen"}, "0 key down Space\n").mExitCode, 2);
    EXPECT_EQ(Run({"MainMenuScreen"}, "3 jump\n").mExitCode, 2);
}

TEST_F(ScreenRunTest, ThePictureShowsTheMenu)
{
    const std::string png = mFolder.File("menu.png");
    const test::ToolRun run = Run({"MainMenuScreen", "--size", "640x360", "--steps", "30", "--png", png});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    // The title's letters, light on the dark back, around (960, 300) of the design space.
    int bright = 0;
    for (int y = 90; y < 110; ++y)
        for (int x = 260; x < 380; ++x)
            bright += pixels[(y * width + x) * 4] >= 128 ? 1 : 0;
    stbi_image_free(pixels);
    EXPECT_GT(bright, 20);
}

}  // namespace
}  // namespace vel
