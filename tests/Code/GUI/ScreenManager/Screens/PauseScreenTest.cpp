// The pause menu: when the game may be left without losing progress (kiosk mode, editing, a
// running map, pausing, the checkpoint and the hub, in that order), the time since the last save
// and the texts it picks, the ways out it refuses, the takeover countdown, and the world's restart
// through the player's input pass once it closes.
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"
#include "Code/Helpers/Resolution.h"

#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"

#include "Support/SaveFolder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Each step sets one condition while the ones asked later would give the other answer, so the
// result shows which rule comes first. There is no fixture here, so the test itself has to undo
// the world, the script state and the options.
TEST(PauseScreenTest, ValidCheckpointFollowsItsRulesInOrder)
{
    // Without a world nothing can be lost, so leaving is allowed; kiosk mode still refuses, which
    // puts its rule ahead of the question whether a world exists.
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint()) << "no world";
    ConfigOptions::KioskMode = true;
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint());
    ConfigOptions::KioskMode = false;

    World::Init();
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint()) << "no map has run";
    // A frame count above zero means the map has run an update. From here on the pause and
    // checkpoint options decide; with a count of 0 the answer was true without them.
    World::Instance()->mFrameCount = 1;
    ConfigOptions::ValidCheckpoint = true;
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint());
    // The checkpoint option is still true here, so the refusal can only come from AllowPause.
    // Editing is then switched on with AllowPause still false, and the answer turns true: editing
    // is asked before pausing.
    ConfigOptions::AllowPause = false;
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint());
    ConfigOptions::EditingMode = true;
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint());
    ConfigOptions::EditingMode = false;
    ConfigOptions::AllowPause = true;

    // With no checkpoint, only being in the hub still allows leaving. That is asked three times:
    // with no Lua state, with a state in which CurrentHubRoom is nil, and with the global set.
    ConfigOptions::ValidCheckpoint = false;
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint()) << "no script state, so not in the hub";
    ScriptManager::LuaInterface.Reset();
    lua_State* state = ScriptManager::LuaInterface.GetState();
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint());
    // A plain boolean is enough here, while the fixture's tests set a room name; both count as
    // being in the hub.
    lua_pushboolean(state, 1);
    lua_setglobal(state, "CurrentHubRoom");
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint());
    // lua_setglobal has popped the pushed value, so the stack was empty before the call. Anything
    // left on it now would come from IsValidCheckpoint, and such leftovers would pile up with
    // repeated calls.
    EXPECT_EQ(lua_gettop(state), 0);

    ScriptManager::LuaInterface.Close();
    World::Exit();
    // The options are static and outlive the test; a changed one left behind would alter the tests
    // that run after it in the same process.
    test::RestoreEveryOptionDefault();
}

// A running map with its script state and a screen manager; the texts show their keys, the layouts
// are the bare menus of a temporary content folder.
class PauseScreenFixture : public ::testing::Test
{
protected:
    // The controls are loaded while the resource directory still points at the game's content;
    // after the switch only the files written here can be found. The layouts have to be written
    // before a test pushes a screen that reads them.
    void SetUp() override
    {
        ConfigOptions::TextDebugShowIds = true;
        // The controls come from the game's own content.
        Controls::Initialize();
        // The tests look controls up by the hash of their name. A null here means the bindings
        // were not loaded, and the fatal assertion keeps the test body from running with null
        // controls.
        ASSERT_NE(Controls::GetControl(HashGuid("Cancel")), nullptr);
        mSavedGame = FileSystem::GetResourceDirectory(kResourceGame);
        FileSystem::SetResourceDirectory(kResourceGame, mContent.Path());
        mContent.Write("GUI/MenuScreen.sjson", "MenuScreen = {}\n");
        mContent.Write("GUI/ExitConfirmDialog.sjson", "ExitConfirmDialog = {\n"
                                                      "    ConfirmButton = { DisplayNameId = \"Yes\" }\n"
                                                      "    CancelButton = { DisplayNameId = \"No\" }\n"
                                                      "}\n");
        // The hint's colour is the one the kiosk test expects the red to fade back to, so the two
        // must change together. No button gets a help text here; the exit hint test relies on that
        // for the resume button.
        mContent.Write("GUI/PauseScreen.sjson",
                       "PauseScreen = {\n"
                       "    ResumeGameButton = { DisplayNameId = \"Resume\" }\n"
                       "    SettingsButton = { DisplayNameId = \"Settings\" }\n"
                       "    GiveUpButton = { DisplayNameId = \"GiveUp\" }\n"
                       "    ExitButton = { DisplayNameId = \"Exit\" }\n"
                       "    LastSaveTimeHint = { Red = 0.5 Green = 0.5 Blue = 0.5 Alpha = 1 }\n"
                       "}\n");
        World::Init();
        // The world runs so that opening the pause can be seen to stop it. The frame count only
        // has to be above zero: with 0, IsValidCheckpoint would answer true at once and Start
        // would not open the pause.
        World::Instance()->mIsRunning = true;
        World::Instance()->mFrameCount = 5;
        ScriptManager::LuaInterface.Reset();
    }
    // The screens go first, while the world, the script state and the controls they work with
    // still exist. The rest restores static state that would otherwise reach the next test.
    void TearDown() override
    {
        mScreens.reset();
        // Default dates stand for no save and no load yet. Only with both of them does
        // GetMinutesSinceLastSave give -1, which the tests expecting a first run's text depend on.
        ProgressManager::sLastSaveTime = DateTime();
        ProgressManager::sLastLoadTime = DateTime();
        ScriptManager::LuaInterface.Close();
        World::Exit();
        Controls::Shutdown();
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGame);
        // The record of ended runs is kept in memory across tests; without this, a profile whose
        // run was given up in one test would still count as ended in the next.
        EndedRuns::Forget();
        test::RestoreEveryOptionDefault();
    }
    // On an error Lua leaves its message on top of the stack, which the assertion prints. The
    // fatal assertion leaves only this helper, not the calling test. Globals set here last until
    // TearDown closes the state, so a test that wants one gone has to set it to nil.
    void RunLua(const char* code)
    {
        lua_State* state = ScriptManager::LuaInterface.GetState();
        ASSERT_EQ(luaL_dostring(state, code), 0) << lua_tostring(state, -1);
    }
    // The returned pointer is good only as long as the manager in mScreens stands; a test that
    // replaces the manager has to push a new screen. The update passes zero seconds, so no time is
    // spent on transitions or fades.
    PauseScreen* Push()
    {
        auto* screen = VEL_NEW(PauseScreen, mScreens.get(), "PauseScreen");
        mScreens->PushScreen(screen);
        // The first update lays the buttons' labels out, which makes them pressable.
        screen->Update(0.0f, nullptr);
        return screen;
    }
    // Pressing at the button's own position keeps the tests independent of where the layout or the
    // letterbox puts it.
    static void Press(GUIComponentButton* button) { button->Press(button->GetPosition()); }
    // Leaving or gone: a screen without an off-transition leaves at once.
    static bool Leaving(GameScreen* screen)
    {
        return screen->IsExiting() || screen->GetScreenState() == ScreenState::Hidden;
    }
    // The exit confirmation on top of the stack, when it is there and not leaving.
    ExitConfirmDialog* TopDialog() const
    {
        // The count is checked first because count - 1 on an empty stack would wrap round to a
        // huge index. Another kind of screen on top gives null through the cast, and a dismissed
        // dialog that is still stacked is left out by Leaving.
        const size_t count = mScreens->GetScreenCount();
        auto* dialog = count > 0 ? dynamic_cast<ExitConfirmDialog*>(mScreens->GetScreenAt(count - 1)) : nullptr;
        return dialog != nullptr && !Leaving(dialog) ? dialog : nullptr;
    }
    std::string HintText(PauseScreen& screen) const { return screen.mLastSaveTimeHint->GetTextCopy(); }

    test::TempDir mContent;
    std::string mSavedGame;
    // Made with the fixture object, so it exists before SetUp runs. Tests that go through several
    // cases put a new manager here between them, to begin each with an empty stack.
    std::unique_ptr<ScreenManager> mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
};

// Closing the screen does not start the world itself: it only sets mStartPending, and the next
// PlayerManager::HandleInput turns that into mIsRunning and clears the mark.
TEST_F(PauseScreenFixture, OpeningStopsTheWorldAndClosingLeavesItsStartToThePlayersInputPass)
{
    PauseScreen* screen = Push();
    EXPECT_FALSE(World::Instance()->mIsRunning);
    EXPECT_EQ(screen->GetType(), 0x100003u);
    EXPECT_TRUE(screen->mBlocksInputBelow);
    EXPECT_EQ(screen->GetSelectedComponent(), screen->mResumeGameButton);

    // With an off-transition the start waits until the screen has left.
    screen->mTransitionOffTime = TimeSpan::FromSeconds(0.2);
    Press(screen->mResumeGameButton);
    EXPECT_TRUE(Leaving(screen));
    EXPECT_FALSE(World::Instance()->mStartPending);
    // 0.25 seconds runs past the 0.2 of the transition, and the short second update gives the
    // screen one more pass after that time is up. The state is checked only after both.
    screen->Update(0.25f, nullptr);
    screen->Update(0.01f, nullptr);
    EXPECT_EQ(screen->GetScreenState(), ScreenState::Hidden);
    EXPECT_TRUE(World::Instance()->mStartPending);
    EXPECT_FALSE(World::Instance()->mIsRunning);

    // The player manager is a singleton, so the player added here has to go again with ShutDown at
    // the end, or later tests would find it.
    PlayerManager& players = PlayerManager::Instance();
    Player* player = players.AddPlayer(0);
    players.AssignController(player, 0);
    players.HandleInput(1.0f / 60.0f);
    EXPECT_TRUE(World::Instance()->mIsRunning);
    EXPECT_FALSE(World::Instance()->mStartPending);
    players.ShutDown();
}

// Opened in a letterboxed window, the pause stands in the picture; when the window changes while it
// is open (full screen switched, the window resized), it follows the new bars.
TEST_F(PauseScreenFixture, ThePauseFollowsTheLetterboxWhenTheWindowChanges)
{
    const Vector2 saved = Resolution::sDesignOffset;
    Resolution::sDesignOffset = Vector2(0.0f, 180.0f);
    PauseScreen* screen = Push();
    const Vector2 atFourByThree = screen->mResumeGameButton->GetPosition();
    // The new offset goes into the static first; the call then gets the old one, and the screen
    // moves by new minus old. From (0, 180) to (0, 0) the button goes up by 180; from (0, 0) to
    // (160, 0) it goes right by 160, which makes (160, -180) against the first position.
    Resolution::sDesignOffset = Vector2(0.0f, 0.0f);
    mScreens->ForEachMenuScreenResolutionChanged(0.0f, 180.0f);
    EXPECT_EQ(screen->mResumeGameButton->GetPosition(), atFourByThree - Vector2(0.0f, 180.0f));
    Resolution::sDesignOffset = Vector2(160.0f, 0.0f);
    mScreens->ForEachMenuScreenResolutionChanged(0.0f, 0.0f);
    EXPECT_EQ(screen->mResumeGameButton->GetPosition(), atFourByThree + Vector2(160.0f, -180.0f));
    Resolution::sDesignOffset = saved;
}

// Its layout loaded again (the live editor's reload), the pause stands in the picture still: a
// button the layout places, and one it leaves where it is.
TEST_F(PauseScreenFixture, AReloadedLayoutKeepsThePauseInThePicture)
{
    // Replaces the layout written by SetUp, which must happen before Push reads it. Only the
    // resume button has coordinates.
    mContent.Write("GUI/PauseScreen.sjson", "PauseScreen = {\n"
                                            "    ResumeGameButton = { DisplayNameId = \"Resume\" X = 960 Y = 500 }\n"
                                            "    SettingsButton = { DisplayNameId = \"Settings\" }\n"
                                            "}\n");
    const Vector2 saved = Resolution::sDesignOffset;
    Resolution::sDesignOffset = Vector2(0.0f, 180.0f);
    PauseScreen* screen = Push();
    // The layout's Y of 500 plus the bar of 180 gives 680. After the reload it must be 680 again,
    // neither 500 with the offset lost nor 860 with it added twice.
    EXPECT_EQ(screen->mResumeGameButton->GetPosition(), Vector2(960.0f, 680.0f));
    const Vector2 unplaced = screen->mSettingsButton->GetPosition();
    screen->Reload();
    EXPECT_EQ(screen->mResumeGameButton->GetPosition(), Vector2(960.0f, 680.0f));
    EXPECT_EQ(screen->mSettingsButton->GetPosition(), unplaced);
    Resolution::sDesignOffset = saved;
}

TEST_F(PauseScreenFixture, TheCancelControlResumes)
{
    PlayerManager& players = PlayerManager::Instance();
    Player* player = players.AddPlayer(0);
    players.AssignController(player, 0);
    InputHandler* input = players.GetInput(0);
    ASSERT_NE(input, nullptr);
    const Control* cancel = Controls::GetControl(HashGuid("Cancel"));
    PauseScreen* screen = Push();
    // The state is set directly on the player's handler, in place of a real key. HandleInput
    // returns false although the screen acts on the press and leaves, so the result does not tell
    // whether it resumed.
    input->SetControlState(cancel, InputHandler::kControlPressed);
    EXPECT_FALSE(screen->HandleInput(input, 0.01f));
    EXPECT_TRUE(Leaving(screen));
    players.ShutDown();
}

// A larger unit is used only from two of it on, which is why hours and days need no singular: 119
// minutes stay minutes, 120 / 60 gives 2 hours, 2879 / 60 is cut down to 47 hours, and 2880 / 1440
// gives 2 days. The number stands directly before the text's key because the texts show their ids.
TEST_F(PauseScreenFixture, TheTimeSinceTheLastSaveCountsMinutesThenHoursThenDays)
{
    struct Case
    {
        int32_t mMinutes;
        const char* mText;
    };
    const Case cases[] = {
        {1, "1PauseScreen_ExitConfirm_LastSaveSingular"},
        {119, "119PauseScreen_ExitConfirm_LastSavePlural"},
        {120, "2PauseScreen_ExitConfirm_LastSavePluralHours"},
        {2879, "47PauseScreen_ExitConfirm_LastSavePluralHours"},
        {2880, "2PauseScreen_ExitConfirm_LastSavePluralDays"},
        {1440 * 60, "60PauseScreen_ExitConfirm_LastSavePluralDays"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PauseScreen::FormatTimeSinceLastSave(c.mMinutes), c.mText) << c.mMinutes << " minutes";

    // The flag is an output: it starts as true and the expected values alternate, so each call has
    // to write it. Zero minutes gives the recent text without a time, 7 asks for the time to be
    // appended, and -1, no save known, gives the first run's text without one.
    bool appendTime = true;
    EXPECT_EQ(PauseScreen::GetQuitConfirmationKey(0, appendTime), "PauseScreen_ExitConfirm_ValidCheckpoint_Recent");
    EXPECT_FALSE(appendTime);
    EXPECT_EQ(PauseScreen::GetQuitConfirmationKey(7, appendTime), "PauseScreen_ExitConfirm_ValidCheckpoint");
    EXPECT_TRUE(appendTime);
    EXPECT_EQ(PauseScreen::GetQuitConfirmationKey(-1, appendTime), "PauseScreen_ExitConfirm_InvalidCheckpointFirstRun");
    EXPECT_FALSE(appendTime);

    EXPECT_EQ(PauseScreen::GetMinutesSinceLastSave(), -1) << "no save or load yet";
}

TEST_F(PauseScreenFixture, TheExitHintFollowsTheCheckpointAndTheTimeSinceTheLastSave)
{
    ConfigOptions::ValidCheckpoint = true;
    PauseScreen* screen = Push();
    // The hint belongs to the selected button and is worked out anew in Update, so each change of
    // selection, option or script state below needs an update before the text is read.
    screen->SelectComponent(screen->mExitButton);

    ProgressManager::sLastSaveTime = DateTime::UtcNow();
    screen->Update(0.1f, nullptr);
    EXPECT_EQ(HintText(*screen), "PauseScreen_ValidCheckpoint_Recent");

    // Half a minute past the mark keeps the whole minutes however long the test takes to get here.
    DateTime past;
    past.SetFromUnixTimeUtc(DateTime::UtcNow().ComputeUnixTime() - 119 * 60 - 30);
    ProgressManager::sLastSaveTime = past;
    screen->Update(0.1f, nullptr);
    EXPECT_EQ(HintText(*screen), "PauseScreen_ValidCheckpoint119PauseScreen_ExitConfirm_LastSavePlural");

    ConfigOptions::ValidCheckpoint = false;
    // An entry in RoomRequiredObjects selects the text about a reward; the empty table further
    // down gives the plain one. CurrentHubRoom is not set yet, so the hub does not make the
    // checkpoint valid.
    RunLua("MapState = { RoomRequiredObjects = { 12 } }");
    screen->Update(0.1f, nullptr);
    EXPECT_EQ(HintText(*screen), "PauseScreen_InvalidCheckpoint_RewardAvailable");
    RunLua("MapState = { RoomRequiredObjects = {} }");
    screen->Update(0.1f, nullptr);
    EXPECT_EQ(HintText(*screen), "PauseScreen_InvalidCheckpoint");

    screen->SelectComponent(screen->mGiveUpButton);
    screen->Update(0.1f, nullptr);
    EXPECT_EQ(HintText(*screen), "PauseScreen_GiveUp_InvalidCheckpoint");
    // The checkpoint option is still false, yet the text changes: for giving up, the hub is asked
    // before the checkpoint.
    RunLua("CurrentHubRoom = 'Hub01'");
    screen->Update(0.1f, nullptr);
    EXPECT_EQ(HintText(*screen), "PauseScreen_GiveUp_DeathArea");

    // Another button shows its help text, fading in anew for a new id; without one the hint goes.
    screen->mSettingsButton->mData.HelpTextId = HashGuid("SettingsHelp");
    screen->SelectComponent(screen->mSettingsButton);
    screen->Update(0.1f, nullptr);
    EXPECT_EQ(HintText(*screen), "SettingsHelp");
    EXPECT_EQ(screen->mLastSaveTimeHint->mTargetOpacity, 1.0f);
    screen->SelectComponent(screen->mResumeGameButton);
    screen->Update(0.1f, nullptr);
    EXPECT_EQ(screen->mLastSaveTimeHint->mTargetOpacity, 0.0f);
}

TEST_F(PauseScreenFixture, KioskModeHidesTheSettingsAndRefusesTheExitInRed)
{
    // Set before Push, because the hidden settings button and the grey exit text are checked right
    // after opening.
    ConfigOptions::KioskMode = true;
    PauseScreen* screen = Push();
    EXPECT_TRUE(screen->mSettingsButton->mIsHidden);
    EXPECT_FALSE(screen->mSettingsButton->IsEnabled());
    EXPECT_EQ(screen->mExitButton->GetTextBox()->mTextColor.ToArgb(), PauseScreen::kGreyText);
    EXPECT_TRUE(screen->mExitButton->IsEnabled()) << "greyed, not disabled: the press explains";

    Press(screen->mExitButton);
    EXPECT_EQ(TopDialog(), nullptr) << "no dialog";
    EXPECT_EQ(screen->mHintColour.ToArgb(), Color::FromFloats(0.812f, 0.1f, 0.1f, 1.0f).ToArgb());
    EXPECT_EQ(screen->mHintTargetColour.ToArgb(), Color::FromFloats(1.0f, 0.5f, 0.5f, 0.5f).ToArgb())
        << "the hint's data colour";
    // A single update of one second is enough to finish the fade; the packed colours are compared,
    // so it has to end on the target itself.
    screen->Update(1.0f, nullptr);
    EXPECT_EQ(screen->mHintColour.ToArgb(), screen->mHintTargetColour.ToArgb()) << "the red fades back";
}

TEST_F(PauseScreenFixture, InTheHubGivingUpIsRefusedAndExitingAsksFirst)
{
    // Being in the hub makes leaving valid whatever the checkpoint option says, so exit stays in
    // its normal colour while giving up is greyed. No completed runs marks a first run for the
    // give-up text below.
    RunLua("CurrentHubRoom = 'Hub01' GameState = { CompletedRunsCache = 0 }");
    PauseScreen* screen = Push();
    EXPECT_EQ(screen->mGiveUpButton->GetTextBox()->mTextColor.ToArgb(), PauseScreen::kGreyText);
    EXPECT_NE(screen->mExitButton->GetTextBox()->mTextColor.ToArgb(), PauseScreen::kGreyText);

    Press(screen->mGiveUpButton);
    EXPECT_EQ(TopDialog(), nullptr);
    Press(screen->mExitButton);
    ExitConfirmDialog* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    // Exiting is allowed here, but the minutes since the last save are -1, and
    // GetQuitConfirmationKey answers that with the first run's key.
    EXPECT_EQ(dialog->GetTextKey(), "PauseScreen_ExitConfirm_InvalidCheckpointFirstRun") << "no save yet";
    EXPECT_FLOAT_EQ(dialog->mPromptText->mData.TextSymbolScale, PauseScreen::kDialogSymbolScale);
    Press(dialog->mCancelButton);
    EXPECT_TRUE(Leaving(dialog));
    EXPECT_EQ(screen->GetSelectedComponent(), screen->mExitButton) << "cancel selects the button again";
    EXPECT_FALSE(Leaving(screen));

    // The pause screen stays open while the scripts' state changes. The same button that was
    // refused now opens a dialog, so the press looks at the current state and not at the one found
    // on opening.
    RunLua("CurrentHubRoom = nil");
    ConfigOptions::ValidCheckpoint = false;
    Press(screen->mGiveUpButton);
    ASSERT_NE(TopDialog(), nullptr);
    EXPECT_EQ(TopDialog()->GetTextKey(), "PauseScreen_ExitConfirm_InvalidCheckpointFirstRun")
        << "a first run gets its own text";
    Press(TopDialog()->mCancelButton);
    EXPECT_EQ(screen->GetSelectedComponent(), screen->mGiveUpButton);
    // With the checkpoint still invalid, only the number of completed runs changes: 0 gave the
    // first run's text, 3 gives the general one.
    RunLua("GameState.CompletedRunsCache = 3");
    Press(screen->mGiveUpButton);
    ASSERT_NE(TopDialog(), nullptr);
    EXPECT_EQ(TopDialog()->GetTextKey(), "PauseScreen_ExitConfirm_InvalidCheckpoint");
}

TEST_F(PauseScreenFixture, ConfirmingAWayOutSavesClearsTheWorldAndOpensTheMainMenu)
{
    // Confirming writes the profile's files, so the test needs a save folder of its own and a
    // current profile name; the name is static and cleared at the end.
    test::SaveFolder saves;
    ProfileManager::sCurrentProfileName = "Profile1";
    struct Case
    {
        bool mGiveUp;
        int32_t mMinutesAgo;
        const char* mKey;
        const char* mPromptEnd;
    };
    const Case cases[] = {
        {false, 0, "PauseScreen_ExitConfirm_ValidCheckpoint_Recent", ""},
        {false, 120, "PauseScreen_ExitConfirm_ValidCheckpoint", "2PauseScreen_ExitConfirm_LastSavePluralHours"},
        {true, 0, "PauseScreen_ExitConfirm_AbandonWhileQuitAvailable", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mKey);
        // Confirming sets the frame count to 0, and giving up clears the checkpoint option, so
        // both are set again for each case.
        World::Instance()->mFrameCount = 5;
        ConfigOptions::ValidCheckpoint = true;
        DateTime last;
        // Five seconds past the mark keep the whole minutes from falling one short: 120 minutes
        // and 5 seconds count as 120 and show 2 hours, while 119 would still be shown in minutes.
        // In the cases with 0 the save is 5 seconds old, which counts as recent.
        last.SetFromUnixTimeUtc(DateTime::UtcNow().ComputeUnixTime() - c.mMinutesAgo * 60 - 5);
        ProgressManager::sLastSaveTime = last;
        PauseScreen* screen = Push();
        Press(c.mGiveUp ? screen->mGiveUpButton : screen->mExitButton);
        ExitConfirmDialog* dialog = TopDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTextKey(), c.mKey);
        const std::string prompt = dialog->mPromptText->GetTextCopy();
        // The time is appended behind the confirmation text, so only the prompt's tail, as long as
        // the expected ending, is compared.
        EXPECT_EQ(prompt.substr(prompt.size() - std::string(c.mPromptEnd).size()), c.mPromptEnd);
        Press(dialog->mConfirmButton);
        EXPECT_TRUE(Leaving(dialog));
        EXPECT_TRUE(Leaving(screen));
        EXPECT_EQ(World::Instance()->mFrameCount, 0) << "the world was cleared";
        // Exiting keeps the checkpoint to come back to; giving up the run takes it away.
        EXPECT_EQ(ConfigOptions::ValidCheckpoint, !c.mGiveUp);
        const size_t count = mScreens->GetScreenCount();
        ASSERT_GT(count, 0u);
        EXPECT_STREQ(mScreens->GetScreenAt(count - 1)->GetName(), "MainMenuScreen");
        EXPECT_EQ(mScreens->GetScreenAt(count - 1)->mTransitionOnTime.GetTotalMilliseconds(), 0);
        // A run given up is over for the profile screen, also once its marker is read back.
        EXPECT_EQ(EndedRuns::HasEnded("Profile1", {}), c.mGiveUp);
        if (c.mGiveUp)
        {
            EXPECT_FALSE(saves.Read("Profile1.v.sav").empty()) << "the checkpoint marker was written";
            // With the record in memory dropped, the answer can only come from the marker among
            // the listed save files. The check before the condition passed no files and so rested
            // on the memory alone.
            EndedRuns::Forget();
            EXPECT_TRUE(EndedRuns::HasEnded("Profile1", CloudSaveDownloadDialog::ListSaveFiles(&saves.mDevice)));
        }
        mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
    }
    ProfileManager::sCurrentProfileName.clear();
}

TEST_F(PauseScreenFixture, TheTakeoverCountdownEndsInTheMenuOrInAnAutomaticResume)
{
    for (const bool autoUnpause : {false, true})
    {
        // The countdown's state is set by hand after Push, since opening a pause screen resets the
        // static timer to 0. The resume button is disabled, the front opaque and the cursor
        // hidden, so that the end of the countdown has something to undo.
        PauseScreen* screen = Push();
        screen->mAutoUnpause = autoUnpause;
        screen->mResumeGameButton->Disable();
        screen->mFront->SetTargetOpacityFull();
        screen->mForceHideCursor = true;
        PauseScreen::sTakeoverTimer = PauseScreen::kTakeoverEndDelay;

        // Subtracting a negative step would lengthen the countdown by five seconds; the timer must
        // stay as it was.
        EXPECT_TRUE(screen->HandleInput(nullptr, -5.0f)) << "a clock jumping back consumes the input";
        EXPECT_FLOAT_EQ(PauseScreen::sTakeoverTimer, PauseScreen::kTakeoverEndDelay) << "and extends nothing";
        // The first step leaves the countdown running and the second, 0.11 seconds in all, ends
        // it. Changing kTakeoverEndDelay to 0.05 or less, or to more than 0.11, would break these
        // steps.
        EXPECT_TRUE(screen->HandleInput(nullptr, 0.05f));
        EXPECT_FALSE(screen->mResumeGameButton->IsEnabled());
        EXPECT_TRUE(screen->HandleInput(nullptr, 0.06f));
        EXPECT_TRUE(screen->mResumeGameButton->IsEnabled());
        EXPECT_EQ(Leaving(screen), autoUnpause) << "resumed";
        if (autoUnpause)
        {
            // After an automatic resume the timer holds a value of its own instead of 0; the next
            // pause screen clears it, as checked after the loop.
            EXPECT_FLOAT_EQ(PauseScreen::sTakeoverTimer, PauseScreen::kTakeoverResumed);
        }
        else
        {
            EXPECT_EQ(screen->mFront->mTargetOpacity, 0.0f);
            EXPECT_TRUE(screen->mForceShowCursor);
            EXPECT_FALSE(screen->mForceHideCursor);
        }
        mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
    }
    // Each new pause screen starts without a countdown left by the last one.
    PauseScreen* next = Push();
    EXPECT_EQ(PauseScreen::sTakeoverTimer, 0.0f);
    // With no countdown running the input is not consumed, so the same call now returns false.
    EXPECT_FALSE(next->HandleInput(nullptr, 0.5f));
}

TEST_F(PauseScreenFixture, StartOpensThePauseUnlessTheScriptsBlockItOrTheMapHasNotRunAnUpdate)
{
    PlayerManager& players = PlayerManager::Instance();
    Player* player = players.AddPlayer(0);
    players.AssignController(player, 0);
    InputHandler* input = players.GetInput(0);
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(player->ShouldOpenPause(*input)) << "Start is not pressed";
    // The control state is set once and not released, so the refusals that follow come from the
    // scripts, the frame count or the pending load, not from a missing press.
    input->SetControlState(Controls::GetControl(HashGuid("Start")), InputHandler::kControlPressed);
    EXPECT_TRUE(player->ShouldOpenPause(*input));
    RunLua("function IsPauseBlocked() return true end");
    EXPECT_FALSE(player->ShouldOpenPause(*input)) << "the keyboard's binding can be refused";
    // The blocking function stays defined and the request stays set for the next checks: a request
    // gets past the scripts, but not past a map without an update or a pending load.
    player->RequestPause();
    EXPECT_TRUE(player->ShouldOpenPause(*input)) << "a request cannot";
    World::Instance()->mFrameCount = 0;
    EXPECT_FALSE(player->ShouldOpenPause(*input)) << "before the map's first update";
    World::Instance()->mFrameCount = 5;
    World::Instance()->mBeginRequest = BeginRequest::LoadMap;
    EXPECT_FALSE(player->ShouldOpenPause(*input)) << "while a map load is pending";
    // Both conditions are back to normal before the screen is opened, so the last check concerns
    // only the request flag; left set, it would ask for the pause again.
    World::Instance()->mBeginRequest = BeginRequest::NONE;
    player->OpenPauseScreen();
    EXPECT_FALSE(player->mPauseRequested) << "opening consumes the request";
    players.ShutDown();
}
}  // namespace
}  // namespace vel
