// The options menu: the sub-screens its remembered category opens on the first update, the
// category switch an open key mapping screen defers, the Defaults button's rule, paging a long list
// of rows, and what closing does (the restart warning once, the scripts' refresh only with a map,
// the options applied last). Its rows on the demo's own layouts: MiscSettingsDemoLayoutTest.cpp.
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreenTestSupport.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentNumBox.h"
#include "Code/GUI/GenericComponents/GUIComponentOptionFrame.h"
#include "Code/GUI/GenericComponents/GUIComponentSlider.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/AboutScreen.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/KeyMappingScreen.h"
#include "Code/GUI/ScreenManager/Screens/LanguageScreen.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/Player.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Monitors.h"

#include "Code/GUI/Input/InputFrames.h"
#include "Code/GUI/ScreenManager/MenuTestSupport.h"
#include "Code/Players/PlayerTestSupport.h"
#include "Linux/Code/VirtualGamepad.h"
#include "Support/AssertRecorder.h"
#include "Support/SaveFolder.h"
#include "Support/TempDir.h"
#include "Support/TextureDrawScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <lauxlib.h>
#include <lua.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vel
{
namespace
{

// Displays of one mode each, named as given.
class NamedMonitors : public IMonitorProvider
{
public:
    explicit NamedMonitors(std::vector<const char*> names) : mNames(std::move(names)) {}
    void Collect(std::vector<MonitorDesc>& monitors) override
    {
        monitors.clear();
        for (const char* name : mNames)
            monitors.push_back(MonitorDesc{{{1920, 1080}}, {1920, 1080}, name});
    }
    void GetDpiScale(float& x, float& y) override
    {
        x = 1.0f;
        y = 1.0f;
    }

private:
    std::vector<const char*> mNames;
};

TEST_F(MiscSettingsScreenTest, TheRememberedCategoryOpensItsSubScreenOnTheFirstUpdate)
{
    struct Case
    {
        int32_t mCategory;
        const char* mChild;  // null: option rows
        bool mDefaultsShown;
    };
    const Case cases[] = {
        {kControls, "KeyMappingScreen", true},
        {kLanguage, "LanguageScreen", false},
        {kCredits, "AboutScreen", false},
        {kAudio, nullptr, true},
        {0x4000, nullptr, true},  // names no category: nothing shown
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mCategory);
        MiscSettingsScreen* screen = Open(c.mCategory);
        EXPECT_EQ(screen->GetType(), 0x80040Bu);
        EXPECT_EQ(screen->mDefaultsButton->IsEnabled(), c.mDefaultsShown);
        std::vector<std::string> stack{"MiscSettingsScreen"};
        if (c.mChild != nullptr)
            stack.emplace_back(c.mChild);
        EXPECT_EQ(Stack(), stack);
        EXPECT_EQ(screen->mChildScreen != nullptr, c.mChild != nullptr);
        // The audio options' rows; a value that names no category shows none.
        if (c.mCategory == kAudio)
        {
            EXPECT_EQ(screen->mRows.size(), 15u);
        }
        if (c.mCategory == 0x4000)
        {
            EXPECT_TRUE(screen->mRows.empty());
        }
        EXPECT_EQ(screen->mSelectedCategoryButton, screen->GetCategoryButton(c.mCategory));
        mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
    }
}

TEST_F(MiscSettingsScreenTest, AKeyMappingScreenThatRefusesToCloseDefersTheSwitchAndTheClose)
{
    MiscSettingsScreen* screen = Open(kControls);
    ASSERT_NE(screen->mChildScreen, nullptr);
    // An unbound control makes the key mapping screen ask before it closes.
    Controls::GetControl(HashGuid("Attack1"))->ClearKeyboardMouse();

    Press(screen->mAudioOptionsButton);
    EXPECT_EQ(ConfigOptions::CurrentSettingsCategory, kControls) << "the rows stay";
    EXPECT_EQ(screen->mPendingCategoryButton, screen->mAudioOptionsButton);
    EXPECT_EQ(screen->mPendingCategory, kAudio);
    Press(screen->mCancelButton);
    EXPECT_FALSE(Leaving(screen)) << "closing waits for the key mapping screen too";

    // Its confirmation closed it (telling the settings first, as its confirm button does): the
    // deferred switch happens.
    MenuScreen* keyMapping = screen->mChildScreen;
    screen->OnChildScreenClosed();
    keyMapping->ExitScreen();
    EXPECT_EQ(ConfigOptions::CurrentSettingsCategory, kAudio);
    EXPECT_EQ(screen->mRows.size(), 15u);
    EXPECT_EQ(screen->mPendingCategoryButton, nullptr);
    EXPECT_EQ(screen->mChildScreen, nullptr);
    EXPECT_FALSE(Leaving(screen));

    // Without a pending switch the settings close with it.
    mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
    screen = Open(kAudio);
    Press(screen->mControlsOptionsButton);
    ASSERT_NE(screen->mChildScreen, nullptr);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"MiscSettingsScreen", "KeyMappingScreen"}));
    keyMapping = screen->mChildScreen;
    screen->OnChildScreenClosed();
    keyMapping->ExitScreen();
    EXPECT_TRUE(Leaving(screen));
}

// The credits close themselves through their own Back while the settings keep a pointer to them:
// the settings let go of them before the manager deletes them and close with them, as their own
// Back does (the page opened again would make Back do nothing). Credits deleted without an exit
// are only let go of: the settings stay and open the page again. Either way no later switch
// reaches a freed screen. Run through the manager's update walk and draw, with and without an
// off-transition of the credits.
TEST_F(MiscSettingsScreenTest, CreditsClosedByTheirOwnBackCloseTheSettingsAndEveryCategoryShowsAfter)
{
    constexpr float kStep = 1.0f / 60.0f;
    // What the manager's draw hands on (no frame ring: the requests only).
    size_t drawRequests = 0;
    DrawManager::sRecorder = [&drawRequests](const DrawRequest&) { ++drawRequests; };
    for (const char* offTime : {"0", "0.15"})
    {
        SCOPED_TRACE(offTime);
        mContent.Write("GUI/AboutScreen.sjson", std::string("AboutScreen = {\n    TransitionOnTime = 0.15\n"
                                                            "    TransitionOffTime = ") +
                                                    offTime + "\n    CancelButton = { DisplayNameId = \"Back\" }\n}\n");
        mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
        MiscSettingsScreen* screen = Open(kAudio);
        const auto frames = [&](int count) {
            for (int i = 0; i < count; ++i)
            {
                mScreens->Update(kStep);
                drawRequests = 0;
                mScreens->Draw(kStep);
            }
        };
        // The page of the category: its sub-screen on top and fully shown, or its rows.
        const auto expectPage = [&](const char* child) {
            std::vector<std::string> stack{"MiscSettingsScreen"};
            if (child != nullptr)
                stack.emplace_back(child);
            EXPECT_EQ(Stack(), stack);
            EXPECT_EQ(mScreens->GetScreenCount(), stack.size()) << "the closed ones are deleted";
            EXPECT_GT(drawRequests, 0u) << "the last frame drew";
            if (child == nullptr)
            {
                EXPECT_EQ(screen->mChildScreen, nullptr);
                ASSERT_FALSE(screen->mRows.empty());
                EXPECT_EQ(screen->mRows.front()->mTargetOpacity, 1.0f);
                return;
            }
            ASSERT_NE(screen->mChildScreen, nullptr);
            EXPECT_EQ(mScreens->GetScreenAt(1), screen->mChildScreen);
            EXPECT_EQ(screen->mChildScreen->GetScreenState(), ScreenState::Active);
            EXPECT_EQ(screen->mChildScreen->GetSubScreenOwner(), screen);
        };

        Press(screen->mCreditsOptionsButton);
        frames(20);
        expectPage("AboutScreen");
        auto* credits = dynamic_cast<AboutScreen*>(screen->mChildScreen);
        ASSERT_NE(credits, nullptr);
        Press(credits->mCancelButton);
        EXPECT_EQ(ConfigOptions::CurrentSettingsCategory, kCredits);
        frames(30);
        EXPECT_TRUE(Stack().empty());
        EXPECT_EQ(mScreens->GetScreenCount(), 0u) << "the settings closed with the credits and are deleted";

        // Opened again, the remembered page shows the credits; deleted without an exit, they leave
        // the settings open, and the next update shows the page again.
        screen = Open(kCredits);
        frames(20);
        expectPage("AboutScreen");
        mScreens->RemoveScreensAbove(MiscSettingsScreen::kType, true);
        EXPECT_EQ(screen->mChildScreen, nullptr);
        EXPECT_FALSE(Leaving(screen));
        frames(20);
        expectPage("AboutScreen");

        Press(screen->mLanguageOptionsButton);
        frames(20);
        expectPage("LanguageScreen");
        Press(screen->mControlsOptionsButton);
        frames(20);
        expectPage("KeyMappingScreen");
        Press(screen->mAudioOptionsButton);
        frames(20);
        expectPage(nullptr);
        EXPECT_EQ(ConfigOptions::CurrentSettingsCategory, kAudio);
    }
    DrawManager::sRecorder = nullptr;
}

// Each switch frees the rows shown before: the screen's component list does not grow, and a
// selected or hovered row that goes away is let go of (a freed row left selected would be touched
// by the next input).
TEST_F(MiscSettingsScreenTest, SwitchingCategoriesFreesTheRowsShownBefore)
{
    MiscSettingsScreen* screen = Open(kAudio);
    const size_t components = screen->GetComponents().size();
    ASSERT_EQ(screen->mRows.size(), 15u);
    screen->SelectComponent(screen->mRows.front());
    screen->SetMouseOverComponent(screen->mRows.back());
    for (int round = 0; round < 3; ++round)
    {
        Press(screen->mGameplayOptionsButton);
        const std::vector<GUIComponent*>& listed = screen->GetComponents();
        GUIComponent* selected = screen->GetSelectedComponent();
        EXPECT_TRUE(selected == nullptr || std::find(listed.begin(), listed.end(), selected) != listed.end());
        EXPECT_EQ(screen->GetMouseOverComponent(), nullptr);
        Press(screen->mAudioOptionsButton);
    }
    EXPECT_EQ(screen->GetComponents().size(), components);
    EXPECT_EQ(screen->mRows.size(), 15u);
    for (GUIComponent* row : screen->mRows)
        EXPECT_NE(std::find(screen->GetComponents().begin(), screen->GetComponents().end(), row),
                  screen->GetComponents().end());
}

// On the demo's own layouts every kind of option row shows its selection: the cursor on a row (where
// the keyboard's and the pad's selection put it too) marks the row's label selected, and the label's
// style has a selected colour apart from its own to draw it in. The toggles are buttons, whose text
// takes the selected colour as every button's does.
TEST_F(MiscSettingsScreenTest, EveryKindOfRowOfTheDemoLayoutShowsItsSelection)
{
    FileSystem::SetResourceDirectory(kResourceGame, test::DataPath("../../Content/Game"));
    // The layouts' sounds name cues of the demo's banks, which this test does not load.
    ConfigOptions::DisableAudio = true;
    std::set<std::string> kinds;
    MiscSettingsScreen* screen = Open(kAudio);
    for (GUIComponentButton* category : {screen->mAudioOptionsButton, screen->mGraphicsOptionsButton})
    {
        Press(category);
        ASSERT_FALSE(screen->mRows.empty());
        for (GUIComponent* row : screen->mRows)
        {
            GUIComponentTextBox* label = nullptr;
            if (auto* slider = dynamic_cast<GUIComponentSlider*>(row))
            {
                label = slider->GetLabel();
                kinds.insert("slider");
            }
            else if (auto* frame = dynamic_cast<GUIComponentOptionFrame*>(row))
            {
                label = frame->GetLabel();
                kinds.insert(dynamic_cast<GUIComponentNumBox*>(row) != nullptr ? "numbox" : "dropdown");
            }
            // Toggles, and the rows of the pages not shown.
            if (label == nullptr || !row->IsActivated())
                continue;
            SCOPED_TRACE(row->mTag);
            screen->SetMouseOverComponent(row);
            EXPECT_TRUE(label->mIsSelected);
            const ComponentData& data = label->mData;
            EXPECT_TRUE(data.SelectedTextRed >= 0.0f && data.SelectedTextGreen >= 0.0f &&
                        data.SelectedTextBlue >= 0.0f);
            EXPECT_TRUE(data.SelectedTextRed != data.TextRed || data.SelectedTextGreen != data.TextGreen ||
                        data.SelectedTextBlue != data.TextBlue);
            screen->ClearMouseOver();
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"dropdown", "numbox", "slider"}));
}

// Categories without a player's option are marked red; the rumble test buttons come with the
// strength row's selection; a cheat written from its row marks the run as using debug tools.
TEST_F(MiscSettingsScreenTest, RowsMarkTheirCategoryTheirButtonsAndTheRun)
{
    MiscSettingsScreen* screen = Open(kGameplay);
    constexpr uint32_t kRed = 0xFFCC4C4Cu;
    EXPECT_EQ(screen->mEditorOptionsButton->GetTextBox()->mTextColor.ToArgb(), kRed);
    EXPECT_EQ(screen->mCheatsOptionsButton->GetTextBox()->mTextColor.ToArgb(), kRed);
    EXPECT_NE(screen->mGameplayOptionsButton->GetTextBox()->mTextColor.ToArgb(), kRed);
    EXPECT_NE(screen->mAudioOptionsButton->GetTextBox()->mTextColor.ToArgb(), kRed);

    GUIComponent* strength = nullptr;
    GUIComponent* other = nullptr;
    for (GUIComponent* row : screen->mRows)
        (row->mTag == "GeneralRumbleMultiplier" ? strength : other) = row;
    ASSERT_NE(strength, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(screen->mTestLightRumbleButton->mIsEnabled);
    screen->SelectComponent(strength);
    for (GUIComponentButton* button : {screen->mTestLightRumbleButton, screen->mTestHeavyRumbleButton})
    {
        EXPECT_TRUE(button->mIsEnabled);
        EXPECT_FALSE(button->mIsHidden);
    }
    screen->SelectComponent(other);
    for (GUIComponentButton* button : {screen->mTestLightRumbleButton, screen->mTestHeavyRumbleButton})
    {
        EXPECT_FALSE(button->mIsEnabled);
        EXPECT_TRUE(button->mIsHidden);
    }

    ProgressManager::sDebugToolsUsed = 0;
    Press(screen->mCheatsOptionsButton);
    GUIComponent* cheat = nullptr;
    for (GUIComponent* row : screen->mRows)
        if (row->mTag == "DisableDamage")
            cheat = row;
    ASSERT_NE(cheat, nullptr);
    screen->ToggleOptionPressed(cheat);
    EXPECT_NE(ProgressManager::sDebugToolsUsed, 0);
    ProgressManager::sDebugToolsUsed = 0;
}

TEST_F(MiscSettingsScreenTest, TheDefaultsButtonFollowsTheCategoryKind)
{
    MiscSettingsScreen* screen = Open(kLanguage);
    EXPECT_FALSE(screen->mDefaultsButton->IsEnabled());
    Press(screen->mLoggingOptionsButton);
    EXPECT_EQ(ConfigOptions::CurrentSettingsCategory, kLogging);
    EXPECT_FALSE(screen->mDefaultsButton->IsEnabled()) << "a developer category keeps it as it was";
    EXPECT_EQ(screen->mChildScreen, nullptr) << "the language screen closed";
    Press(screen->mGameplayOptionsButton);
    EXPECT_TRUE(screen->mDefaultsButton->IsEnabled());
    Press(screen->mCreditsOptionsButton);
    EXPECT_FALSE(screen->mDefaultsButton->IsEnabled());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"MiscSettingsScreen", "AboutScreen"}));
    Press(screen->mCancelButton);
    EXPECT_TRUE(Stack().empty()) << "closing takes the sub-screen along";
}

TEST_F(MiscSettingsScreenTest, PagingMovesTheWindowByAPageAndSelectsItsEdgeRow)
{
    MiscSettingsScreen* screen = Open(kAudio);
    // The window runs over 25 plain rows in place of the category's own (which stay on the screen).
    screen->mRows.clear();
    std::vector<std::unique_ptr<GUIComponentBox>> rows;
    for (int32_t i = 0; i < 25; ++i)
    {
        rows.push_back(std::make_unique<GUIComponentBox>());
        screen->mRows.push_back(rows.back().get());
    }
    ASSERT_EQ(screen->mVisibleRows, 10);
    const auto selectedIndex = [&] {
        for (size_t i = 0; i < screen->mRows.size(); ++i)
            if (screen->mRows[i] == screen->GetSelectedComponent())
                return static_cast<int32_t>(i);
        return -1;
    };
    struct Step
    {
        bool mDown;
        int32_t mFirst;
        int32_t mSelected;
    };
    const Step steps[] = {{true, 10, 10},  {true, 20, 20}, {true, 20, 20},
                          {false, 10, 19}, {false, 0, 9},  {false, 0, 9}};
    for (const Step& step : steps)
    {
        if (step.mDown)
            screen->PageDown();
        else
            screen->PageUp();
        EXPECT_EQ(screen->mFirstVisibleRow, step.mFirst);
        EXPECT_EQ(selectedIndex(), step.mSelected);
        for (int32_t i = 0; i < 25; ++i)
            EXPECT_EQ(rows[static_cast<size_t>(i)]->mTargetOpacity,
                      i >= step.mFirst && i < step.mFirst + 10 ? 1.0f : 0.0f)
                << "row " << i;
        EXPECT_EQ(screen->mUpArrow->mTargetOpacity, step.mFirst > 0 ? 1.0f : 0.0f);
        EXPECT_EQ(screen->mDownArrow->mTargetOpacity, step.mFirst < 15 ? 1.0f : 0.0f);
    }
    screen->mRows.clear();
}

TEST_F(MiscSettingsScreenTest, ItemsPerPageBelowOneIsReadAsOne)
{
    mContent.Write("GUI/MiscSettingsScreen.sjson", Layout(0));
    LogCapture capture;
    MiscSettingsScreen* screen = Open(kAudio);
    EXPECT_EQ(screen->mVisibleRows, 1);
    EXPECT_TRUE(capture.Contains("GUI/MiscSettingsScreen.sjson: ItemsPerPage 0 is below 1; read as 1"));
}

TEST_F(MiscSettingsScreenTest, ClosingWarnsOnceAboutARestartAndRefreshesTheScriptsOnlyWithAMap)
{
    lua_State* state = ScriptManager::LuaInterface.GetState();
    ASSERT_EQ(luaL_dostring(state, "Refreshes = 0 function UpdateConfigOptionCache() Refreshes = Refreshes + 1 end"),
              0);
    const auto refreshes = [state] {
        lua_getglobal(state, "Refreshes");
        const lua_Integer count = lua_tointeger(state, -1);
        lua_pop(state, 1);
        return count;
    };
    for (const bool mapRunning : {false, true})
    {
        SCOPED_TRACE(mapRunning);
        World::Instance()->mFrameCount = mapRunning ? 5 : 0;
        MiscSettingsScreen* screen = Open(kAudio);
        screen->mRequiresRestart = mapRunning;
        const lua_Integer before = refreshes();
        Press(screen->mCancelButton);
        EXPECT_TRUE(Leaving(screen));
        EXPECT_EQ(refreshes() - before, mapRunning ? 1 : 0);
        size_t warnings = 0;
        for (GameScreen* stacked : mScreens->GetScreens())
            if (auto* dialog = dynamic_cast<MessageDialog*>(stacked))
                warnings += dialog->GetTextKey() == MiscSettingsScreen::kRestartWarningKey ? 1 : 0;
        EXPECT_EQ(warnings, mapRunning ? 1u : 0u);
        mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
    }
}

// Opened from the pause menu the world stands still, and with it the players' own update: the
// screen's update sends the rumble tests to the motors, and only while a player is there.
TEST_F(MiscSettingsScreenTest, TheScreensUpdateSendsTheFirstPlayersRumbleToTheMotors)
{
    MiscSettingsScreen* screen = Open(kGameplay);
    Player& player = test::RumblingPlayer();
    player.Rumble(0.35f, 0.35f, 0.3f);
    ASSERT_EQ(player.mRumbleRequests.size(), 1u);
    screen->Update(1.0f / 60.0f, nullptr);
    EXPECT_TRUE(player.mRumbleRequests.empty());
    EXPECT_EQ(player.mRumbleLow, 0.35f);
    EXPECT_EQ(player.mRumbleHigh, 0.35f);
    PlayerManager::Instance().ShutDown();
    screen->Update(1.0f / 60.0f, nullptr);  // no player: nothing to do
}

// With the pointer resting over none of its components the screen takes the open category's
// button as its focus at its first input, so the keys and the pad start there; a focus held on a
// row goes with the rows a category switch frees, so the next update's input never reads a freed
// row (AddressSanitizer reports one).
TEST_F(MiscSettingsScreenTest, TheScreenOpensOnItsCategoryAndAHeldRowGoesWithTheRows)
{
    PlayerManager& players = PlayerManager::Instance();
    test::RumblingPlayer();
    players.GetInput(0)->mIsMousePlayer = true;
    ConfigOptions::UseMouse = true;
    MiscSettingsScreen* screen = Open(kAudio);
    ASSERT_FALSE(screen->mRows.empty());
    InputHandler* input = players.GetFirstPlayerInput();
    ASSERT_NE(input, nullptr);
    input->mCursor.SetPosition(Vector2(-1000.0f, -1000.0f));
    screen->HandleInput(input, 1.0f / 60.0f);
    GUIComponentButton* audio = screen->mAudioOptionsButton;
    EXPECT_EQ(input->GetCursorPosition(),
              audio->GetPosition() + Vector2(audio->mData.FreeFormSelectOffsetX, audio->mData.FreeFormSelectOffsetY))
        << "the cursor waits on the open category's button";

    screen->TakeFocus(screen->mRows.front());
    Press(screen->mGameplayOptionsButton);
    screen->HandleInput(input, 1.0f / 60.0f);
    const std::vector<GUIComponent*>& listed = screen->GetComponents();
    GUIComponent* over = screen->GetMouseOverComponent();
    EXPECT_TRUE(over == nullptr || std::find(listed.begin(), listed.end(), over) != listed.end());
    players.ShutDown();
}

// The display row steps through the displays by name: long names cut to 24 characters, unnamed
// displays and repeated names told apart by number.
TEST_F(MiscSettingsScreenTest, TheDisplayRowNamesEachDisplay)
{
    NamedMonitors monitors({"A panel with a rather long product name", "Side", "Side", ""});
    Monitors::SetProvider(&monitors);
    ConfigOptions::DisplayIndex = 1;
    MiscSettingsScreen* screen = Open(0x100);
    Monitors::SetProvider(nullptr);
    EXPECT_EQ(screen->mDisplayNames,
              (std::vector<std::string>{"A panel with a rather lo", "Side", "Display 3", "Display 4"}));
    GUIComponentNumBox* row = nullptr;
    for (GUIComponent* candidate : screen->mRows)
        if (candidate->mTag == "DisplayIndex")
            row = dynamic_cast<GUIComponentNumBox*>(candidate);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetValueText()->GetTextCopy(), "Side") << "the current display";
    EXPECT_EQ(ConfigOptions::DisplayIndex, 1) << "building the row changes nothing";
    EXPECT_EQ(row->GetLeftArrow()->mDataName, "OptionLongStringNumBoxLeftArrow");
    EXPECT_EQ(mScreens->GetScreens().size(), 1u) << "and asks nothing";
}

// A stored display past the list (one unplugged since) is clamped once by the row, with the list's
// report; the clamped index is written and, being a change, asked about; going back never names
// the display that is gone.
TEST_F(MiscSettingsScreenTest, AStoredDisplayPastTheListIsClampedAskedAndNeverGoneBackTo)
{
    NamedMonitors monitors({"Main", "Side"});
    Monitors::SetProvider(&monitors);
    ConfigOptions::DisplayIndex = 5;
    test::AssertRecorder recorder;
    MiscSettingsScreen* screen = Open(0x100);
    Monitors::SetProvider(nullptr);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage,
              "Unable to set string list: strArray[0] = Main, strArrayLength = 2, currentIndex = 5");
    EXPECT_EQ(ConfigOptions::DisplayIndex, 1);
    const std::vector<GameScreen*> stack = mScreens->GetScreens();
    ASSERT_EQ(stack.size(), 2u);
    auto* dialog = dynamic_cast<ExitConfirmDialog*>(stack.back());
    ASSERT_NE(dialog, nullptr) << "the change asks";
    ASSERT_NE(screen, nullptr);
    Press(dialog->mCancelButton);
    EXPECT_EQ(ConfigOptions::DisplayIndex, 1) << "the revert stays within the displays there are";
}

// Turning rumble on gives every player's pad a short buzz at 0.7 on both motors, so that the player
// feels it is back; turning it off stops the motors.
TEST_F(MiscSettingsScreenTest, TheRumbleRowBuzzesThePlayersPad)
{
    test::InputSystemScope inputSystem;
    test::VirtualGamepad pad(0x045E, 0x02EA, "Settings Pad");
    ASSERT_TRUE(pad.IsAttached());
    test::UpdateInput();
    test::RumblingPlayer();
    MiscSettingsScreen* screen = Open(kGameplay);
    GUIComponent* rumble = nullptr;
    for (GUIComponent* row : screen->mRows)
        if (row->mTag == "Rumble")
            rumble = row;
    ASSERT_NE(rumble, nullptr);
    ConfigOptions::Rumble = false;
    screen->ToggleOptionPressed(rumble);
    EXPECT_TRUE(ConfigOptions::Rumble);
    screen->ToggleOptionPressed(rumble);
    EXPECT_FALSE(ConfigOptions::Rumble);
    PlayerManager::Instance().ShutDown();
    ASSERT_EQ(pad.mRumbles.size(), 2u);
    // 0.7 of the motors' full 65535, then nothing.
    EXPECT_NEAR(pad.mRumbles[0].mLow, 45874, 1);
    EXPECT_NEAR(pad.mRumbles[0].mHigh, 45874, 1);
    EXPECT_EQ(pad.mRumbles[1].mLow, 0);
    EXPECT_EQ(pad.mRumbles[1].mHigh, 0);
}

// A push of a menu, the settings over it on Controls, an unbound control, then the way to the main
// menu (every screen above the menu asked to leave at once): the key mapping screen's question
// about the unbound control goes with the key mapping screen and the settings, and nothing answers
// to a freed screen later. Also where the key mapping screen alone is deleted under its question:
// the question's answers only close it.
TEST_F(MiscSettingsScreenTest, TheKeyMappingQuestionGoesWithTheScreensItAsksFor)
{
    constexpr float kStep = 1.0f / 60.0f;
    mContent.Write("GUI/ExitConfirmDialog.sjson", "ExitConfirmDialog = { TransitionOffTime = 0.15 }\n");
    auto* menu = VEL_NEW(test::TestMenu, mScreens.get());
    mScreens->PushScreen(menu);
    MiscSettingsScreen* screen = Open(kAudio);
    Press(screen->mControlsOptionsButton);
    ASSERT_NE(screen->mChildScreen, nullptr);
    Controls::GetControl(HashGuid("Attack1"))->ClearKeyboardMouse();

    mScreens->RemoveScreensAbove(test::TestMenu::kType, false);
    for (int i = 0; i < 5; ++i)
        mScreens->Update(kStep);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"TestMenu"}));
    for (GameScreen* stacked : mScreens->GetScreens())
        if (auto* dialog = dynamic_cast<ExitConfirmDialog*>(stacked))
            Press(dialog->mConfirmButton);
    for (int i = 0; i < 5; ++i)
        mScreens->Update(kStep);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"TestMenu"}));
    EXPECT_EQ(mScreens->GetScreenCount(), 1u);

    // The question open, its key mapping screen deleted beneath it.
    for (const bool confirm : {true, false})
    {
        SCOPED_TRACE(confirm);
        screen = Open(kControls);
        auto* keyMapping = dynamic_cast<KeyMappingScreen*>(screen->mChildScreen);
        ASSERT_NE(keyMapping, nullptr);
        Press(screen->mCancelButton);
        ExitConfirmDialog* question = keyMapping->mUnmappedQuestion;
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(mScreens->GetScreens().back(), question);
        // Taken off the stack without an exit, and deleted by the next update.
        mScreens->RemoveScreen(keyMapping);
        mScreens->Update(kStep);
        EXPECT_EQ(question->GetSubScreenOwner(), nullptr);
        Press(confirm ? question->mConfirmButton : question->mCancelButton);
        for (int i = 0; i < 20; ++i)
            mScreens->Update(kStep);
        // The question closed; the settings stay and show their page again.
        EXPECT_EQ(Stack(), (std::vector<std::string>{"TestMenu", "MiscSettingsScreen", "KeyMappingScreen"}));
        EXPECT_FALSE(Leaving(screen));
        mScreens->RemoveScreensAbove(test::TestMenu::kType, true);
    }
}

// A sub-screen let go of by the settings forgets them too: neither side keeps a pointer.
TEST_F(MiscSettingsScreenTest, ASubScreenLetGoOfForgetsTheSettings)
{
    MiscSettingsScreen* screen = Open(kControls);
    auto* keyMapping = dynamic_cast<KeyMappingScreen*>(screen->mChildScreen);
    ASSERT_NE(keyMapping, nullptr);
    EXPECT_EQ(keyMapping->mParentScreen, screen);
    Press(screen->mLanguageOptionsButton);
    EXPECT_EQ(keyMapping->mParentScreen, nullptr);
    EXPECT_EQ(keyMapping->GetSubScreenOwner(), nullptr);

    auto* language = dynamic_cast<LanguageScreen*>(screen->mChildScreen);
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->mParentScreen, screen);
    mScreens->RemoveScreen(screen);
    mScreens->Update(1.0f / 60.0f);
    ASSERT_EQ(Stack(), (std::vector<std::string>{"LanguageScreen"}));
    EXPECT_EQ(language->mParentScreen, nullptr) << "the settings' deletion lets go of it";
    EXPECT_EQ(language->GetSubScreenOwner(), nullptr);
}

}  // namespace
}  // namespace vel
