// The screen stack: transitions, the update walk with its input rules, insertion, removal, the
// focus rule and the queries. The walk and transitions run through the ScreenStack tool on the
// application's screen manager; the removals during a walk and the script entry run in process.
#include "Code/GUI/ScreenManager/ScreenManager.h"

#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenType.h"
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Platform/Os/Memory.h"
#include "ScreenStackRun.h"
#include "Support/AssertRecorder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Scripts push from the bottom up, so the in-game UI stands above the gameplay screen. The hex
// number is the screen's type value.
const std::vector<std::string> kGameplayStack = {"push GameplayScreen 0x101", "push InGameUI 0x7"};

// Takes the first list by value, so appending to it leaves kGameplayStack unchanged for the other
// tests.
std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST(ScreenStackTest, TheTopScreenTakesInputFirstAndBlockingOrConsumingClosesItBelow)
{
    // Blocking closes only the input: all three screens still update, from the top down, and the
    // two below the pause screen are listed after "without". The count is copied from the tool's
    // own line, since its value is not what this test is about.
    const test::ToolRun pause =
        test::RunScreenStack(With(kGameplayStack, {"push PauseScreen 0x100003 block", "step 0.0166667"}));
    ASSERT_EQ(pause.mExitCode, 0) << pause.mOutput;
    EXPECT_TRUE(pause.Has("step 1 update PauseScreen InGameUI GameplayScreen input PauseScreen without InGameUI "
                          "GameplayScreen count " +
                          pause.Line("step 1").substr(pause.Line("step 1").rfind(' ') + 1)))
        << pause.mOutput;

    // Here the top screen does not block but consumes the input, which must shut out the two below
    // in the same way.
    const test::ToolRun consume =
        test::RunScreenStack(With(kGameplayStack, {"push Top 0x9 consume", "step 0.0166667"}));
    EXPECT_NE(consume.Line("step 1 update Top InGameUI GameplayScreen input Top without InGameUI GameplayScreen "), "")
        << consume.mOutput;

    // No block, no consumption: everything gets input, top first.
    const test::ToolRun open = test::RunScreenStack(With(kGameplayStack, {"push Top 0x9", "step 0.0166667"}));
    EXPECT_NE(open.Line("step 1 update Top InGameUI GameplayScreen input Top InGameUI GameplayScreen without count"),
              "")
        << open.mOutput;
}

TEST(ScreenStackTest, WhileALoadScreenIsUpOnlyItAdvancesButInputStillFlows)
{
    // The update list holds the load screen alone, while the input list still holds all three.
    // Position 1 is fully off and 0 fully on, so the in-game UI is still at the start of its
    // transition after the step.
    const test::ToolRun run = test::RunScreenStack(With(kGameplayStack, {"push LoadScreen 0x4003", "step 0.0166667"}));
    EXPECT_NE(run.Line("step 1 update LoadScreen input LoadScreen InGameUI GameplayScreen without count"), "")
        << run.mOutput;
    // Screens that do not advance keep their state: they never finished their on-transition.
    EXPECT_TRUE(run.Has("state InGameUI TransitionOn 1")) << run.mOutput;
    EXPECT_TRUE(run.Has("state LoadScreen Active 0")) << run.mOutput;
}

TEST(ScreenStackTest, InsertingUnderAScreenByItsTypeNameFallsBackToTheTop)
{
    const test::ToolRun under = test::RunScreenStack(
        With(kGameplayStack, {"push PauseScreen 0x100003", "insert Dialog 0x40003 under PauseScreen", "step 0.01"}));
    // State lines run from the top of the stack down, so the line right after the pause screen's
    // belongs to the screen directly under it, and the in-game UI has moved one further down.
    const size_t pause = under.IndexOf("state PauseScreen Active 0");
    EXPECT_EQ(under.IndexOf("state Dialog Active 0"), pause + 1) << under.mOutput;
    EXPECT_EQ(under.IndexOf("state InGameUI Active 0"), pause + 2) << under.mOutput;

    const test::ToolRun top =
        test::RunScreenStack(With(kGameplayStack, {"insert Dialog 0x40003 under PauseScreen", "step 0.01"}));
    // No pause screen is stacked this time. The first state line is the top screen's, so the
    // dialog went on top instead of being dropped.
    EXPECT_EQ(top.Line("state "), "state Dialog Active 0") << top.mOutput;
}

TEST(ScreenStackTest, AZeroTimeScreenIsActiveAtOnceAndHiddenAsSoonAsItExits)
{
    const test::ToolRun run =
        test::RunScreenStack({"push Quick 0x9", "step 0.0166667", "exit Quick", "step 0.0166667"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The three lines must come in this order. The loop keeps the index of the last one found and
    // requires the next to be no earlier.
    const std::vector<std::string> expected = {"state Quick Active 0", "state Quick Hidden 0", "deleted Quick"};
    size_t at = 0;
    for (const std::string& line : expected)
    {
        const size_t found = run.IndexOf(line);
        ASSERT_LT(found, run.mLines.size()) << line << "\n" << run.mOutput;
        EXPECT_GE(found, at) << line;
        at = found;
    }
    // The hidden state is printed by the exit, before the second step's line.
    EXPECT_LT(run.IndexOf("state Quick Hidden 0"), run.IndexOf(run.Line("step 2")));
    // Exiting only hides the screen. It is deleted by the update that follows, so its line comes
    // after that of step 2.
    EXPECT_GT(run.IndexOf("deleted Quick"), run.IndexOf(run.Line("step 2")));
}

TEST(ScreenStackTest, AnOffTransitionEndsAtOneAndTheScreenGoesOneStepLater)
{
    // With 0.5 s to go off, a step of 1/60 s moves the position by about 0.0333. Thirty steps
    // reach 1, and the 31st deletes the screen.
    const test::ToolRun run =
        test::RunScreenStack({"push Slow 0x9 off 0.5", "step 0.0166667", "exit Slow", "step 0.0166667 31"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> states = run.LinesStartingWith("state Slow");
    // One state line after the first step, one after the exit, then one per step until deletion.
    ASSERT_EQ(states.size(), 32u) << run.mOutput;
    // Index 0 follows the first step and index 1 the exit, so index n + 1 holds the position after
    // n steps of the off-transition: index 30 is 29 x 0.0333334 = 0.966669. At index 31 the sum
    // would pass 1 by a hair, yet exactly 1 is expected.
    EXPECT_EQ(states[0], "state Slow Active 0");
    EXPECT_EQ(states[2], "state Slow TransitionOff 0.0333334");
    EXPECT_EQ(states[30], "state Slow TransitionOff 0.966669");
    EXPECT_EQ(states[31], "state Slow TransitionOff 1");
    EXPECT_EQ(run.IndexOf("deleted Slow"), run.IndexOf(run.Line("step 32")) + 1) << run.mOutput;
}

TEST(ScreenStackTest, ExitingDuringTheOnTransitionTurnsBackFromWhereItIs)
{
    // Each step of 0.1 s is a fifth of either transition. The position goes 1, 0.8, 0.6 while
    // coming on, then from 0.6 up to 0.8 after the exit, so the off-transition does not start over
    // from 0.
    const test::ToolRun run =
        test::RunScreenStack({"push Fade 0x9 on 0.5 off 0.5", "step 0.1", "step 0.1", "exit Fade", "step 0.1"});
    EXPECT_TRUE(run.Has("state Fade TransitionOn 0.6")) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("state Fade").back(), "state Fade TransitionOff 0.8") << run.mOutput;
}

TEST(ScreenStackTest, DuplicatesAreReportedAndStackedAndScriptsGetNullForUnknownNames)
{
    // The second pause screen sets off an assertion but is stacked all the same, hence two state
    // lines after the step. The unknown name and the empty one both give null.
    const test::ToolRun run = test::RunScreenStack(
        {"push PauseScreen 0x100003", "push PauseScreen 0x100003", "add ProfileScreen", "add ", "step 0.01"});
    EXPECT_TRUE(run.Has("ASSERT Duplicate screen PauseScreen added")) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("state PauseScreen").size(), 2u);
    EXPECT_TRUE(run.Has("add ProfileScreen null"));
    EXPECT_TRUE(run.Has("add  null"));

    // With "dup" given, a second screen of the same type must raise no report.
    const test::ToolRun allowed = test::RunScreenStack({"push Dialog 0x83 dup", "push Dialog 0x83 dup"});
    EXPECT_FALSE(allowed.Has("ASSERT Duplicate screen NotValid added")) << allowed.mOutput;
}

TEST(ScreenStackTest, AnInactiveWindowSuspendsARunningWorldUnlessTheLaunchScreenIsUp)
{
    // Suspension needs a world that has stepped, an inactive window and the focus option still on.
    // Steps 2 and 3 meet all three; switching the option off lets step 4 run with the window still
    // inactive.
    const test::ToolRun run =
        test::RunScreenStack(With(kGameplayStack, {"step 0.01", "world step", "window active 0", "step 0.01",
                                                   "step 0.01", "option RequireFocusToUpdate false", "step 0.01"}));
    const std::string first = run.Line("step 1 update");
    // The count is whatever follows the line's last space. Steps 2 and 3 must repeat the number
    // from step 1, which shows that a suspended step does not advance it.
    const std::string count = first.substr(first.rfind(' ') + 1);
    EXPECT_TRUE(run.Has("step 2 suspended count " + count)) << run.mOutput;
    EXPECT_TRUE(run.Has("step 3 suspended count " + count)) << run.mOutput;
    EXPECT_NE(run.Line("step 4 update"), "") << run.mOutput;

    const test::ToolRun launch =
        test::RunScreenStack({"push LaunchScreen 0x2003", "world step", "window active 0", "step 0.01"});
    EXPECT_NE(launch.Line("step 1 update LaunchScreen"), "") << launch.mOutput;

    // A world that never stepped since it was cleared is not held either.
    const test::ToolRun cleared = test::RunScreenStack(With(kGameplayStack, {"window active 0", "step 0.01"}));
    EXPECT_NE(cleared.Line("step 1 update"), "") << cleared.mOutput;
}

// A screen whose own visit of the update walk removes screens at once, as an error dialog's button
// that resets the game does.
class ResettingScreen : public GameScreen
{
public:
    // The action may be empty: the tests pass nullptr and set mAction afterwards, and Update
    // checks it before calling.
    explicit ResettingScreen(std::function<void()> action) : GameScreen(0x9), mAction(std::move(action)) {}
    const char* GetName() const override { return "ResettingScreen"; }
    bool HandleInput(InputHandler*, float) override { return false; }
    void Update(float dt, PlayerManager* players) override
    {
        // The base update comes first because the action may take this very screen off the stack;
        // nothing in this method touches the screen once the action has run.
        GameScreen::Update(dt, players);
        if (mAction)
            mAction();
    }

    // Owned by the screen and run from within its own Update, so the screen has to outlive that
    // call even when the action removes it.
    std::function<void()> mAction;
};

// Reports its updates and its deletion into the test's own counters, and takes its type from the
// caller so that it can stand in for different kinds of screen.
class CountingScreen : public GameScreen
{
public:
    CountingScreen(uint32_t type, int& updates, int& deletions)
        : GameScreen(type),
          mUpdates(updates),
          mDeletions(deletions)
    {
    }
    // Counts real destruction, which lets a test tell a screen that is merely marked or hidden
    // from one that has been deleted.
    ~CountingScreen() override { ++mDeletions; }
    const char* GetName() const override { return "CountingScreen"; }
    void Update(float dt, PlayerManager* players) override
    {
        ++mUpdates;
        GameScreen::Update(dt, players);
    }

private:
    // Held by reference and written to even in the destructor, so both counters must be declared
    // before the manager that owns the screen.
    int& mUpdates;
    int& mDeletions;
};

TEST(ScreenStackTest, ScreensRemovedAtOnceDuringTheWalkAreNeitherVisitedNorTouchedAfterDeletion)
{
    // The counters outlive the manager, whose destructor deletes the screens that count.
    int updates = 0;
    int deletions = 0;
    ScreenManager screens(nullptr, nullptr);
    screens.PushScreen(VEL_NEW(CountingScreen, 0x101, updates, deletions));
    screens.PushScreen(VEL_NEW(CountingScreen, 0x43, updates, deletions));
    ResettingScreen* resetting = VEL_NEW(ResettingScreen, nullptr);
    resetting->mAction = [&screens] { screens.RemoveAllNonGameplayScreens(false, true, false); };
    screens.PushScreen(resetting);

    // The resetting screen removes itself and the menu below it while its own visit runs.
    screens.Update(1.0f / 60.0f);
    // The one deletion is the 0x43 menu. The resetting screen goes as well but has no counter, and
    // the gameplay screen stays.
    EXPECT_EQ(deletions, 1);
    ASSERT_EQ(screens.GetScreenCount(), 1u);
    EXPECT_EQ(screens.GetScreenAt(0)->GetType(), 0x101u);
    EXPECT_EQ(updates, 1) << "only the gameplay screen was visited after the removal";
}

// Menus removed at once during the walk, one standing beside the other, go one after the other
// after the walk: each one's deletion only looks at those still to go, never at one already gone.
TEST(ScreenStackTest, MenusRemovedAtOnceDuringTheWalkGoOneAfterTheOther)
{
    // The counters outlive the manager, whose destructor deletes the screen that counts.
    int updates = 0;
    int deletions = 0;
    ScreenManager screens(nullptr, nullptr);
    screens.PushScreen(VEL_NEW(CountingScreen, 0x101, updates, deletions));
    // Both menus are plain MenuScreens of one type, so duplicates are allowed to keep the second
    // push from being reported.
    auto* owner = VEL_NEW(MenuScreen, &screens);
    owner->mAllowDuplicates = true;
    screens.PushScreen(owner);
    auto* beside = VEL_NEW(MenuScreen, &screens);
    beside->mAllowDuplicates = true;
    // Ties this menu to the other in two ways, so deleting one could lead to the other; the order
    // in which the two go therefore matters.
    beside->mLinkedScreen = owner;
    beside->SetSubScreenOwner(owner);
    screens.PushScreen(beside);
    ResettingScreen* resetting = VEL_NEW(ResettingScreen, nullptr);
    resetting->mAction = [&screens] { screens.RemoveAllNonGameplayScreens(false, true, false); };
    screens.PushScreen(resetting);

    screens.Update(1.0f / 60.0f);
    ASSERT_EQ(screens.GetScreenCount(), 1u);
    EXPECT_EQ(screens.GetScreenAt(0)->GetType(), 0x101u);
    // Only the gameplay screen counts, and it still stands. The menus' removal shows in the screen
    // count instead.
    EXPECT_EQ(deletions, 0);
}

TEST(ScreenStackTest, RemovalsThatAreNotImmediateExitAtOnceAndGoWithTheNextUpdate)
{
    int updates = 0;
    int deletions = 0;
    ScreenManager screens(nullptr, nullptr);
    for (uint32_t type : {0x101u, 0x7u, 0x100003u, 0x40003u})
        screens.PushScreen(VEL_NEW(CountingScreen, type, updates, deletions));
    // Gives the 0x100003 screen an off-transition that would normally take time, so finding it
    // Hidden right after the removal proves that the transition was skipped.
    screens.GetScreenAt(2)->mTransitionOffTime = TimeSpan(500);

    // Keeps the in-game UI (0x7) and does not remove at once: the two screens above it are marked
    // now and deleted by the next update.
    screens.RemoveAllNonGameplayScreens(true, false, false);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(screens.GetScreenAt(2)->mScreenState, ScreenState::Hidden) << "the off-transition was skipped";
    EXPECT_TRUE(screens.GetScreenAt(3)->mMarkedForRemoval);
    screens.Update(1.0f / 60.0f);
    EXPECT_EQ(deletions, 2);
    ASSERT_EQ(screens.GetScreenCount(), 2u);
    EXPECT_EQ(screens.GetScreenAt(1)->GetType(), 0x7u);

    // Now the in-game UI is not kept and removal is immediate. Outside an update walk the deletion
    // happens within the call, so the counter reaches 3 without another update.
    screens.RemoveAllNonGameplayScreens(false, true, false);
    EXPECT_EQ(deletions, 3);
}

TEST(ScreenStackTest, QueriesTellBitsFromExactTypes)
{
    int updates = 0;
    int deletions = 0;
    ScreenManager screens(nullptr, nullptr);
    // A plain menu screen reports 0x1: no menu query finds it. (Pushed first: every screen has bit
    // 0x1, so a 0x1 screen above any other counts as a duplicate.)
    screens.PushScreen(VEL_NEW(CountingScreen, ScreenTypeValue::MenuScreen, updates, deletions));
    // The two queries differ on 0x1: it lacks the menu bit 0x2, so no top menu is found, yet it is
    // neither the gameplay screen nor the in-game UI and so counts as an open menu.
    EXPECT_EQ(screens.GetTopMenuScreen(false), nullptr);
    EXPECT_TRUE(screens.IsAnyMenuOpen());
    screens.RemoveAllNonGameplayScreens(false, true, false);
    screens.PushScreen(VEL_NEW(CountingScreen, 0x101, updates, deletions));
    EXPECT_FALSE(screens.IsAnyMenuOpen());
    EXPECT_EQ(screens.GetTopMenuScreen(false), nullptr);

    GameScreen* dialog = VEL_NEW(CountingScreen, 0x83, updates, deletions);
    screens.PushScreen(dialog);
    EXPECT_EQ(screens.GetTopMenuScreen(false), dialog);
    // HasScreen matches bits: 0x83 contains both 0x3 and 0x80, though no stacked screen has either
    // as its whole type.
    EXPECT_TRUE(screens.HasScreen(0x3));
    EXPECT_TRUE(screens.HasScreen(0x80));
    EXPECT_EQ(screens.GetScreen(0x83), dialog);
    EXPECT_TRUE(screens.IsNoBlockingMenuOpen());
    dialog->mBlocksInputBelow = true;
    EXPECT_FALSE(screens.IsNoBlockingMenuOpen());
    // The off time keeps the dialog in transition after its exit. Passing true leaves out screens
    // on their way off, while false still returns it.
    dialog->mTransitionOffTime = TimeSpan(100);
    dialog->ExitScreen();
    EXPECT_EQ(screens.GetTopMenuScreen(true), nullptr);
    EXPECT_EQ(screens.GetTopMenuScreen(false), dialog);

    EXPECT_FALSE(screens.IsLoading());
    GameScreen* load = VEL_NEW(CountingScreen, 0x4003, updates, deletions);
    screens.PushScreen(load);
    EXPECT_TRUE(screens.IsLoading());
    EXPECT_EQ(screens.GetLoadScreen(), load);

    struct NameCase
    {
        uint32_t mType;
        const char* mName;
    };
    // Names go by the whole value, not by bits: 0x7 contains the menu bits 0x3 and still gives
    // "NotValid".
    for (const NameCase& row :
         {NameCase{0x1, "GameScreen"}, NameCase{0x3, "MenuScreen"}, NameCase{0x100000B, "SettingsMenu"},
          NameCase{0x400000B, "CloudSettingsMenu"}, NameCase{0x2B, "AnnouncementScreen"},
          NameCase{0x2003, "LaunchScreen"}, NameCase{0x100003, "PauseScreen"}, NameCase{0x4003, "LoadScreen"},
          NameCase{0x40003, "MessageDialog"}, NameCase{0x20003, "MainMenu"}, NameCase{0x101, "NotValid"},
          NameCase{0x7, "NotValid"}})
        EXPECT_STREQ(ScreenManager::GetScreenTypeName(row.mType), row.mName) << std::hex << row.mType;
}

TEST(ScreenStackTest, FindingByNameSkipsScreensOnTheirWayOut)
{
    int updates = 0;
    int deletions = 0;
    ScreenManager screens(nullptr, nullptr);
    GameScreen* menu = VEL_NEW(CountingScreen, 0x20003, updates, deletions);
    screens.PushScreen(menu);
    // The search goes by the name of the type: 0x20003 gives "MainMenu", while this screen's
    // GetName returns "CountingScreen".
    EXPECT_EQ(screens.FindScreenByName("MainMenu"), menu);
    // Without an off time the exit would hide the screen at once. This way the null result comes
    // from a screen still in its transition.
    menu->mTransitionOffTime = TimeSpan(100);
    menu->ExitScreen();
    EXPECT_EQ(screens.FindScreenByName("MainMenu"), nullptr);
}

TEST(ScreenStackTest, GoingToTheMainMenuKeepsAStackedOneAndWaitsForTheLaunchScreen)
{
    int updates = 0;
    int deletions = 0;
    ScreenManager screens(nullptr, nullptr);
    GameScreen* launch = VEL_NEW(CountingScreen, 0x2003, updates, deletions);
    screens.PushScreen(launch);
    screens.GoToMainMenu();
    EXPECT_EQ(screens.GetScreen(0x20003), nullptr) << "not while the launch screen is up";
    screens.RemoveAllNonGameplayScreens(false, true, false);

    screens.GoToMainMenu();
    GameScreen* menu = screens.GetScreen(0x20003);
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu->GetName(), "MainMenuScreen");
    screens.Update(1.0f / 60.0f);
    EXPECT_EQ(menu->mScreenState, ScreenState::Active) << "fully on after its first update";

    // Puts two other menus above the main menu. Going to the main menu must clear both by the next
    // update and leave the same object in place, hence the comparison by pointer.
    screens.PushScreen(VEL_NEW(CountingScreen, 0x9, updates, deletions));
    screens.PushScreen(VEL_NEW(CountingScreen, 0x11, updates, deletions));
    screens.GoToMainMenu();
    screens.Update(1.0f / 60.0f);
    ASSERT_EQ(screens.GetScreenCount(), 1u);
    EXPECT_EQ(screens.GetScreenAt(0), menu) << "the stacked menu stays and no second one comes";
}

TEST(ScreenStackTest, ScriptsOpenThePauseScreenUnderTheScreenTheyName)
{
    // The counters outlive the manager, whose destructor deletes the screens that count.
    int updates = 0;
    int deletions = 0;
    ScreenManager screens(nullptr, nullptr);
    screens.PushScreen(VEL_NEW(CountingScreen, 0x101, updates, deletions));
    // With default-constructed arguments the pause screen lands on top of the gameplay screen, at
    // index 1.
    ScriptActionArgs args;
    GameScreen* pause = screens.AddScreen("PauseScreen", args);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetType(), 0x100003u);
    EXPECT_EQ(screens.GetScreenAt(1), pause);
    EXPECT_EQ(screens.AddScreen("ProfileScreen", args), nullptr);
    EXPECT_EQ(screens.AddScreen("", args), nullptr);
    // Neither failed call has pushed anything: the gameplay and pause screens are still the only
    // two.
    EXPECT_EQ(screens.GetScreenCount(), 2u);
}

TEST(ScreenStackTest, ANonPositiveStepIsReportedAndStillRuns)
{
    // Set up before the update so that it is there to record the failed check on the step.
    test::AssertRecorder asserts;
    ScreenManager screens(nullptr, nullptr);
    // The counter is static and carries over from earlier tests in the same process, so only its
    // growth by one is compared.
    const uint32_t before = ScreenManager::GetUpdateCount();
    screens.Update(0.0f);
    EXPECT_EQ(ScreenManager::GetUpdateCount(), before + 1);
    EXPECT_TRUE(asserts.Saw("elapsedSeconds > 0.0f"));
}

}  // namespace
}  // namespace vel
