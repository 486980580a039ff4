// The pause menu: when the game may be left without losing progress (kiosk mode, editing, a
// running map, pausing, the checkpoint and the hub, in that order), the time since the last save
// and the texts it picks, the ways out it refuses, the takeover countdown, and the world's restart
// through the player's input pass once it closes.
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"

#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include "Support/SaveFolder.h"

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{
TEST(PauseScreenTest, ValidCheckpointFollowsItsRulesInOrder)
{
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint()) << "no world";
    ConfigOptions::KioskMode = true;
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint());
    ConfigOptions::KioskMode = false;

    World::Init();
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint()) << "no map has run";
    World::Instance()->mFrameCount = 1;
    ConfigOptions::ValidCheckpoint = true;
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint());
    ConfigOptions::AllowPause = false;
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint());
    ConfigOptions::EditingMode = true;
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint());
    ConfigOptions::EditingMode = false;
    ConfigOptions::AllowPause = true;

    ConfigOptions::ValidCheckpoint = false;
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint()) << "no script state, so not in the hub";
    ScriptManager::LuaInterface.Reset();
    lua_State* state = ScriptManager::LuaInterface.GetState();
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint());
    lua_pushboolean(state, 1);
    lua_setglobal(state, "CurrentHubRoom");
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint());
    EXPECT_EQ(lua_gettop(state), 0);

    ScriptManager::LuaInterface.Close();
    World::Exit();
    test::RestoreEveryOptionDefault();
}

// A running map with its script state; the texts show their keys, and the stand-ins' calls are
// collected.
class PauseScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigOptions::TextDebugShowIds = true;
        World::Init();
        World::Instance()->mIsRunning = true;
        World::Instance()->mFrameCount = 5;
        ScriptManager::LuaInterface.Reset();
        Controls::Initialize();
        PauseScreen::sCallRecorder = [this](const std::string& call) { mCalls.push_back(call); };
    }
    void TearDown() override
    {
        PauseScreen::sCallRecorder = nullptr;
        ProgressManager::sLastSaveTime = DateTime();
        ProgressManager::sLastLoadTime = DateTime();
        ScriptManager::LuaInterface.Close();
        World::Exit();
        Controls::Shutdown();
        test::RestoreEveryOptionDefault();
    }
    void RunLua(const char* code)
    {
        lua_State* state = ScriptManager::LuaInterface.GetState();
        ASSERT_EQ(luaL_dostring(state, code), 0) << lua_tostring(state, -1);
    }
    bool Called(const std::string& call) const
    {
        for (const std::string& line : mCalls)
            if (line == call)
                return true;
        return false;
    }

    std::vector<std::string> mCalls;
};

TEST_F(PauseScreenFixture, OpeningStopsTheWorldAndClosingLeavesItsStartToThePlayersInputPass)
{
    PauseScreen screen(nullptr, "PauseScreen");
    EXPECT_FALSE(World::Instance()->mIsRunning);
    EXPECT_EQ(screen.GetType(), 0x100003u);
    EXPECT_TRUE(screen.mBlocksInputBelow);
    EXPECT_EQ(screen.mSelected, PauseScreen::kResume);

    // With an off-transition the start waits until the screen has left.
    screen.mTransitionOffTime = TimeSpan::FromSeconds(0.2);
    screen.PressEntry(PauseScreen::kResume);
    EXPECT_TRUE(screen.IsExiting());
    EXPECT_FALSE(World::Instance()->mStartPending);
    screen.Update(0.25f, nullptr);
    screen.Update(0.01f, nullptr);
    EXPECT_EQ(screen.GetScreenState(), ScreenState::Hidden);
    EXPECT_TRUE(World::Instance()->mStartPending);
    EXPECT_FALSE(World::Instance()->mIsRunning);

    PlayerManager& players = PlayerManager::Instance();
    Player* player = players.AddPlayer(0);
    players.AssignController(player, 0);
    players.HandleInput(1.0f / 60.0f);
    EXPECT_TRUE(World::Instance()->mIsRunning);
    EXPECT_FALSE(World::Instance()->mStartPending);
    players.ShutDown();
}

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
    PauseScreen screen(nullptr, "PauseScreen");
    screen.mSelected = PauseScreen::kExit;

    ProgressManager::sLastSaveTime = DateTime::UtcNow();
    screen.Update(0.1f, nullptr);
    EXPECT_EQ(screen.mHintText, "PauseScreen_ValidCheckpoint_Recent");

    // Half a minute past the mark keeps the whole minutes however long the test takes to get here.
    DateTime past;
    past.SetFromUnixTimeUtc(DateTime::UtcNow().ComputeUnixTime() - 119 * 60 - 30);
    ProgressManager::sLastSaveTime = past;
    screen.Update(0.1f, nullptr);
    EXPECT_EQ(screen.mHintText, "PauseScreen_ValidCheckpoint119PauseScreen_ExitConfirm_LastSavePlural");

    ConfigOptions::ValidCheckpoint = false;
    RunLua("MapState = { RoomRequiredObjects = { 12 } }");
    screen.Update(0.1f, nullptr);
    EXPECT_EQ(screen.mHintText, "PauseScreen_InvalidCheckpoint_RewardAvailable");
    RunLua("MapState = { RoomRequiredObjects = {} }");
    screen.Update(0.1f, nullptr);
    EXPECT_EQ(screen.mHintText, "PauseScreen_InvalidCheckpoint");

    screen.mSelected = PauseScreen::kGiveUp;
    screen.Update(0.1f, nullptr);
    EXPECT_EQ(screen.mHintText, "PauseScreen_GiveUp_InvalidCheckpoint");
    RunLua("CurrentHubRoom = 'Hub01'");
    screen.Update(0.1f, nullptr);
    EXPECT_EQ(screen.mHintText, "PauseScreen_GiveUp_DeathArea");
}

TEST_F(PauseScreenFixture, KioskModeHidesTheSettingsAndRefusesTheExitInRed)
{
    ConfigOptions::KioskMode = true;
    PauseScreen screen(nullptr, "PauseScreen");
    EXPECT_FALSE(screen.mEntries[PauseScreen::kSettings].mVisible);
    EXPECT_FALSE(screen.mEntries[PauseScreen::kSettings].mEnabled);
    EXPECT_EQ(screen.mEntries[PauseScreen::kExit].mTextColour, PauseScreen::kGreyText);
    EXPECT_TRUE(screen.mEntries[PauseScreen::kExit].mEnabled) << "greyed, not disabled: the press explains";

    screen.PressEntry(PauseScreen::kExit);
    EXPECT_EQ(mCalls, std::vector<std::string>{"disabled-press mExitButton"}) << "no dialog";
    EXPECT_EQ(screen.mHintColour.ToArgb(), Color::FromFloats(0.812f, 0.1f, 0.1f, 1.0f).ToArgb());
    screen.Update(1.0f, nullptr);
    EXPECT_EQ(screen.mHintColour.ToArgb(), screen.mHintTargetColour.ToArgb()) << "the red fades back";
}

TEST_F(PauseScreenFixture, InTheHubGivingUpIsRefusedAndExitingAsksFirst)
{
    RunLua("CurrentHubRoom = 'Hub01' GameState = { CompletedRunsCache = 0 }");
    PauseScreen screen(nullptr, "PauseScreen");
    EXPECT_EQ(screen.mEntries[PauseScreen::kGiveUp].mTextColour, PauseScreen::kGreyText);
    EXPECT_NE(screen.mEntries[PauseScreen::kExit].mTextColour, PauseScreen::kGreyText);

    screen.PressEntry(PauseScreen::kGiveUp);
    EXPECT_TRUE(Called("disabled-press mExitButton"));
    screen.PressEntry(PauseScreen::kExit);
    EXPECT_TRUE(Called("ExitConfirmDialog PauseScreen_ExitConfirm_InvalidCheckpointFirstRun cancel-first 0"))
        << "no save yet";

    RunLua("CurrentHubRoom = nil");
    ConfigOptions::ValidCheckpoint = false;
    ConfigOptions::AllowPause = true;
    screen.PressEntry(PauseScreen::kGiveUp);
    EXPECT_TRUE(Called("ExitConfirmDialog PauseScreen_ExitConfirm_InvalidCheckpointFirstRun cancel-first 1"))
        << "a first run gets its own text";
    RunLua("GameState.CompletedRunsCache = 3");
    screen.PressEntry(PauseScreen::kGiveUp);
    EXPECT_TRUE(Called("ExitConfirmDialog PauseScreen_ExitConfirm_InvalidCheckpoint cancel-first 1"));
}

TEST_F(PauseScreenFixture, GivingUpMarksTheCheckpointInvalidAndEmptiesTheWorld)
{
    test::SaveFolder saves;
    ProfileManager::sCurrentProfileName = "Profile1";
    ConfigOptions::ValidCheckpoint = true;
    PauseScreen screen(nullptr, "PauseScreen");
    screen.ConfirmGiveUp();
    EXPECT_EQ(screen.GetScreenState(), ScreenState::Hidden) << "no off-transition, so it left at once";
    EXPECT_FALSE(ConfigOptions::ValidCheckpoint);
    EXPECT_FALSE(saves.Read("Profile1.v.sav").empty()) << "the checkpoint marker was written";
    EXPECT_EQ(World::Instance()->mFrameCount, 0) << "the world was cleared";
}

TEST_F(PauseScreenFixture, TheTakeoverCountdownEndsInTheMenuOrInAnAutomaticResume)
{
    for (const bool autoUnpause : {false, true})
    {
        PauseScreen screen(nullptr, "PauseScreen");
        screen.mAutoUnpause = autoUnpause;
        screen.mEntries[PauseScreen::kResume].mEnabled = false;
        screen.mFrontTargetOpacity = 1.0f;
        screen.mForceHideCursor = true;
        PauseScreen::sTakeoverTimer = PauseScreen::kTakeoverEndDelay;

        EXPECT_TRUE(screen.HandleInput(nullptr, -5.0f)) << "a clock jumping back consumes the input";
        EXPECT_FLOAT_EQ(PauseScreen::sTakeoverTimer, PauseScreen::kTakeoverEndDelay) << "and extends nothing";
        EXPECT_TRUE(screen.HandleInput(nullptr, 0.05f));
        EXPECT_FALSE(screen.mEntries[PauseScreen::kResume].mEnabled);
        EXPECT_TRUE(screen.HandleInput(nullptr, 0.06f));
        EXPECT_TRUE(screen.mEntries[PauseScreen::kResume].mEnabled);
        EXPECT_EQ(screen.GetScreenState() == ScreenState::Hidden, autoUnpause) << "resumed";
        if (autoUnpause)
        {
            EXPECT_FLOAT_EQ(PauseScreen::sTakeoverTimer, PauseScreen::kTakeoverResumed);
        }
        else
        {
            EXPECT_EQ(screen.mFrontTargetOpacity, 0.0f);
            EXPECT_TRUE(screen.mForceShowCursor);
            EXPECT_FALSE(screen.mForceHideCursor);
        }
    }
    // Each new pause screen starts without a countdown left by the last one.
    PauseScreen next(nullptr, "PauseScreen");
    EXPECT_EQ(PauseScreen::sTakeoverTimer, 0.0f);
    EXPECT_FALSE(next.HandleInput(nullptr, 0.5f));
}

TEST_F(PauseScreenFixture, StartOpensThePauseUnlessTheScriptsBlockItOrTheMapHasNotRunAnUpdate)
{
    PlayerManager& players = PlayerManager::Instance();
    Player* player = players.AddPlayer(0);
    players.AssignController(player, 0);
    InputHandler* input = players.GetInput(0);
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(player->ShouldOpenPause(*input)) << "Start is not pressed";
    input->SetControlState(Controls::GetControl(HashGuid("Start")), InputHandler::kControlPressed);
    EXPECT_TRUE(player->ShouldOpenPause(*input));
    RunLua("function IsPauseBlocked() return true end");
    EXPECT_FALSE(player->ShouldOpenPause(*input)) << "the keyboard's binding can be refused";
    player->RequestPause();
    EXPECT_TRUE(player->ShouldOpenPause(*input)) << "a request cannot";
    World::Instance()->mFrameCount = 0;
    EXPECT_FALSE(player->ShouldOpenPause(*input)) << "before the map's first update";
    World::Instance()->mFrameCount = 5;
    World::Instance()->mBeginRequest = BeginRequest::LoadMap;
    EXPECT_FALSE(player->ShouldOpenPause(*input)) << "while a map load is pending";
    World::Instance()->mBeginRequest = BeginRequest::NONE;
    player->OpenPauseScreen();
    EXPECT_FALSE(player->mPauseRequested) << "opening consumes the request";
    players.ShutDown();
}
}  // namespace
}  // namespace vel
