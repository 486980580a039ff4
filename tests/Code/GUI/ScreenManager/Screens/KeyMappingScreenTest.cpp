// The key mapping screen: the rows it lists, the capture (what it takes, what it ignores, and that
// the press starting it is never taken), the collisions it resolves, the gamepad tab, paging, and
// leaving (the unbound-controls question, the controls file written only after a change).
#include "Code/GUI/ScreenManager/Screens/KeyMappingScreen.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"

#include "Code/GUI/Input/InputFrames.h"
#include "Support/SaveFolder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using namespace KeyboardButtonId;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int32_t kControls = 0x40;

Control& ControlNamed(const char* name)
{
    return *Controls::GetControl(HashGuid(name));
}

class KeyMappingScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProfileManager::sCurrentProfileName = "Profile1";
        ConfigOptions::ControlsStyle = "ControlsStyle_KeyboardMouse";
        Controls::Initialize();
        mSavedGame = FileSystem::GetResourceDirectory(kResourceGame);
        FileSystem::SetResourceDirectory(kResourceGame, mContent.Path());
        mContent.Write("GUI/MenuScreen.sjson", "MenuScreen = {}\n");
        mContent.Write("GUI/MiscSettingsScreen.sjson", "MiscSettingsScreen = { ItemsPerPage = 10 }\n");
        mContent.Write("GUI/KeyMappingScreen.sjson",
                       "KeyMappingScreen = {\n    ItemsPerPage = 10\n"
                       "    ControlButton = { Width = 400 Height = 40 X = 1300 Y = 200 Spacing = 50 }\n"
                       "    RemapInstructions = { DisplayNameId = \"PressAKey\" }\n}\n");
        World::Init();
        ScriptManager::LuaInterface.Reset();
    }
    void TearDown() override
    {
        mScreens.reset();
        KeyMappingScreen::sRemappingControl = nullptr;
        test::InputFrame({});
        ClearPlatformInputState();
        ScriptManager::LuaInterface.Close();
        World::Exit();
        Controls::Shutdown();
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGame);
        ProfileManager::sCurrentProfileName.clear();
        test::RestoreEveryOptionDefault();
    }

    KeyMappingScreen* Open()
    {
        auto* screen = VEL_NEW(KeyMappingScreen, mScreens.get(), nullptr, "Profile1");
        mScreens->PushScreen(screen);
        screen->Update(0.0f, nullptr);
        return screen;
    }

    // One update with exactly these keys and mouse buttons down.
    void Frame(KeyMappingScreen& screen, std::initializer_list<KeyCode> keys,
               std::initializer_list<MouseButtonCode> buttons = {})
    {
        test::InputFrame(keys, buttons);
        screen.HandleInput(&mInput, kFrame);
        // The screens' update also counts the frame, which dates binding changes.
        mScreens->Update(kFrame);
    }

    // One update with exactly these pad buttons down on the player's pad (injected after the
    // input system's roll, as a pad's own report would set them).
    void PadFrame(KeyMappingScreen& screen, std::initializer_list<PadButtonCode> buttons)
    {
        test::InputFrame({});
        for (PadButtonCode button = GamepadButtonId::Start; button <= GamepadButtonId::BigButton; ++button)
            mInput.SetGamepadButtonState(button, std::find(buttons.begin(), buttons.end(), button) != buttons.end());
        screen.HandleInput(&mInput, kFrame);
        mScreens->Update(kFrame);
    }

    // The answer's actions, as a press of the dialog's button runs them.
    static void Answer(GUIComponentButton* button)
    {
        const std::vector<GUICallback> callbacks = button->mPressedCallbacks;
        for (const GUICallback& callback : callbacks)
            callback();
    }

    static bool Leaving(GameScreen* screen)
    {
        return screen->IsExiting() || screen->GetScreenState() == ScreenState::Hidden;
    }

    static KeyMappingScreen::RemappableButtonComponent* Row(KeyMappingScreen& screen, const char* control)
    {
        for (KeyMappingScreen::RemappableButtonComponent* row : screen.mRemappableButtons)
            if (row->GetControl()->mName == control)
                return row;
        return nullptr;
    }

    // Starts the capture of `control` the way a click on its row does: the click is still held.
    void StartCapture(KeyMappingScreen& screen, const char* control)
    {
        KeyMappingScreen::RemappableButtonComponent* row = Row(screen, control);
        ASSERT_NE(row, nullptr);
        test::InputFrame({}, {0});
        row->Press(row->GetPosition());
        ASSERT_EQ(KeyMappingScreen::sRemappingControl, &ControlNamed(control));
        Frame(screen, {}, {0});
        EXPECT_EQ(KeyMappingScreen::sRemappingControl, &ControlNamed(control)) << "the starting click is not taken";
        Frame(screen, {});
    }

    test::InputSystemScope mInputSystem;
    InputHandler mInput{InputHandler::MousePlayerIndex};
    test::SaveFolder mSaves;
    test::TempDir mContent;
    std::string mSavedGame;
    std::unique_ptr<ScreenManager> mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
};

TEST_F(KeyMappingScreenTest, TheRowsFollowTheConsoleAndFeedbackOptions)
{
    struct Case
    {
        bool mConsoleMenus;
        bool mBugReports;
        size_t mRows;
        const char* mLast;
    };
    const Case cases[] = {
        {false, true, 22, "ReportFeedback"},
        {false, false, 21, "TakeScreenshot"},
        {true, true, 20, "MenuRight"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mRows);
        ConfigOptions::EnableConsoleMenus = c.mConsoleMenus;
        ConfigOptions::AllowManualBugReports = c.mBugReports;
        KeyMappingScreen* screen = Open();
        ASSERT_EQ(screen->mControls.size(), c.mRows);
        ASSERT_EQ(screen->mRemappableButtons.size(), c.mRows);
        EXPECT_EQ(screen->mControls.front()->mName, "Attack2");
        EXPECT_EQ(screen->mControls[2]->mName, "Attack1");
        EXPECT_EQ(screen->mControls.back()->mName, c.mLast);
        EXPECT_EQ(screen->GetType(), 0xC0Bu);
        mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
    }
}

// The built-in bindings hold no collision the screen would resolve: opening it and letting it run
// changes nothing, and nothing counts as unbound.
TEST_F(KeyMappingScreenTest, TheDefaultBindingsSurviveTheConflictPass)
{
    for (const char* style : {"ControlsStyle_KeyboardMouse", "ControlsStyle_TypeA"})
    {
        SCOPED_TRACE(style);
        ConfigOptions::ControlsStyle = style;
        KeyMappingScreen* screen = Open();
        Frame(*screen, {});
        for (const Control* control : screen->mControls)
        {
            SCOPED_TRACE(control->mName);
            EXPECT_EQ(control->mKeys, control->mDefaultKeys);
            EXPECT_EQ(control->mMouseButton, control->mDefaultMouseButton);
            EXPECT_EQ(control->mHasGamepadButton, control->mDefaultHasGamepadButton && !control->mNoGamepadBinding);
        }
        EXPECT_FALSE(screen->HasUnmappedControls());
        EXPECT_FALSE(screen->mBindingsChanged);
        mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
    }
}

TEST_F(KeyMappingScreenTest, ACaptureIgnoresReservedKeysAndTakesTheNextKeyAlone)
{
    KeyMappingScreen* screen = Open();
    Control& attack = ControlNamed("Attack1");
    attack.SetMouseButton(2);
    StartCapture(*screen, "Attack1");
    Frame(*screen, {});
    EXPECT_EQ(Row(*screen, "Attack1")->GetKeyText()->GetTextCopy(), "?");

    for (KeyCode ignored : {Escape, CapsLock, LeftWindows, RightWindows, NumLock})
    {
        SCOPED_TRACE(ignored);
        Frame(*screen, {ignored});
        Frame(*screen, {});
        EXPECT_EQ(KeyMappingScreen::sRemappingControl, &attack);
    }
    Frame(*screen, {KeyZ});
    EXPECT_EQ(KeyMappingScreen::sRemappingControl, nullptr);
    EXPECT_EQ(attack.mKeys, (std::vector<KeyCode>{KeyZ}));
    EXPECT_FALSE(attack.HasMouseButton()) << "a key replaces the keys and the mouse button";
    EXPECT_TRUE(screen->mBindingsChanged);
    EXPECT_TRUE(screen->mWaitForRelease) << "the menu waits until the key is up";
    Frame(*screen, {});
    EXPECT_FALSE(screen->mWaitForRelease);
    EXPECT_EQ(Row(*screen, "Attack1")->GetKeyText()->GetTextCopy(), "Z");
}

// A click binds the mouse button; the control changed less recently gives up only what collides.
TEST_F(KeyMappingScreenTest, TheOlderBindingGivesUpWhatCollides)
{
    KeyMappingScreen* screen = Open();
    Control& attack1 = ControlNamed("Attack1");
    Control& attack2 = ControlNamed("Attack2");
    ASSERT_EQ(attack2.mMouseButton, 0);
    StartCapture(*screen, "Attack1");
    Frame(*screen, {}, {0});
    EXPECT_EQ(attack1.mMouseButton, 0);
    EXPECT_TRUE(attack1.mKeys.empty());
    EXPECT_FALSE(attack2.HasMouseButton());
    EXPECT_TRUE(attack2.IsKeyboardMouseUnbound());
    EXPECT_TRUE(screen->HasUnmappedControls());

    struct Case
    {
        const char* mOlder;
        const char* mNewer;
        bool mOlderKeepsKey;
    };
    const Case cases[] = {
        {"Use", "Attack3", false},    {"Gift", "Reroll", true},  // partners share
        {"Rarify", "ItemPin", true},                             // partners share
        {"MenuLeft", "Codex", true},                             // both categorised, and differently
        {"Gift", "Inventory", false},                            // no category competes with every one
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mOlder) + " " + c.mNewer);
        Controls::Initialize();
        Control& older = ControlNamed(c.mOlder);
        Control& newer = ControlNamed(c.mNewer);
        older.ClearKeyboardMouse();
        older.AddKey(KeyK);
        older.AddKey(KeyL);
        older.SetMouseButton(2);
        older.mChangeStamp = 1;
        newer.ClearKeyboardMouse();
        newer.AddKey(KeyK);
        newer.mChangeStamp = 2;
        screen->ResolveConflicts();
        EXPECT_EQ(newer.mKeys, (std::vector<KeyCode>{KeyK}));
        EXPECT_EQ(older.mKeys, c.mOlderKeepsKey ? (std::vector<KeyCode>{KeyK, KeyL}) : (std::vector<KeyCode>{KeyL}));
        EXPECT_EQ(older.mMouseButton, 2) << "a mouse button the winner does not hold stays";
    }
}

// A rebind that takes another control's input names that control on the instructions' line, until
// the next capture shows the instructions again; a rebind that takes nothing names none.
TEST_F(KeyMappingScreenTest, ARebindThatTakesAnotherControlsInputSaysWhichLostIt)
{
    KeyMappingScreen* screen = Open();
    GUIComponentTextBox* line = screen->mRemapInstructions;
    StartCapture(*screen, "Attack1");
    const std::string instructions = line->GetTextCopy();
    ASSERT_FALSE(instructions.empty());
    Frame(*screen, {}, {0});
    Frame(*screen, {});
    Frame(*screen, {});
    ASSERT_FALSE(ControlNamed("Attack2").HasMouseButton()) << "the click was taken from Attack2";
    const std::string named = ControlNamed("Attack2").GetDisplayName();
    const std::string shown = line->GetTextCopy();
    EXPECT_NE(shown, instructions);
    EXPECT_EQ(shown.rfind(named), shown.size() - named.size()) << shown;
    EXPECT_EQ(line->mTargetOpacity, 1.0f);

    StartCapture(*screen, "Attack3");
    EXPECT_EQ(line->GetTextCopy(), instructions);
    Frame(*screen, {KeyZ});
    Frame(*screen, {});
    Frame(*screen, {});
    EXPECT_EQ(ControlNamed("Attack3").mKeys, (std::vector<KeyCode>{KeyZ}));
    EXPECT_EQ(line->mTargetOpacity, 0.0f) << "Z was no other control's";
}

TEST_F(KeyMappingScreenTest, AMenuControlCannotTakeSelectOrCancelInput)
{
    KeyMappingScreen* screen = Open();
    Control& menuLeft = ControlNamed("MenuLeft");
    const std::vector<KeyCode> before = menuLeft.mKeys;
    screen->PageDown();
    StartCapture(*screen, "MenuLeft");
    ASSERT_FALSE(ControlNamed("Select").mKeys.empty());
    Frame(*screen, {ControlNamed("Select").mKeys.front()});
    Frame(*screen, {});
    EXPECT_EQ(KeyMappingScreen::sRemappingControl, &menuLeft) << "refused: the capture keeps waiting";
    EXPECT_EQ(menuLeft.mKeys, before);
    Frame(*screen, {KeyJ});
    EXPECT_EQ(menuLeft.mKeys, (std::vector<KeyCode>{KeyJ}));
}

TEST_F(KeyMappingScreenTest, ThePagesStepByTheLayoutsRowCount)
{
    KeyMappingScreen* screen = Open();
    ASSERT_EQ(screen->mRemappableButtons.size(), 22u);
    ASSERT_EQ(screen->mVisibleRows, 10);
    const auto shown = [screen] {
        std::vector<size_t> rows;
        for (size_t i = 0; i < screen->mRemappableButtons.size(); ++i)
            if (screen->mRemappableButtons[i]->mTargetOpacity > 0.0f)
                rows.push_back(i);
        return rows;
    };
    EXPECT_EQ(shown().size(), 10u);
    EXPECT_EQ(shown().front(), 0u);
    EXPECT_EQ(screen->mUpArrow->mTargetOpacity, 0.0f);
    EXPECT_GT(screen->mDownArrow->mTargetOpacity, 0.0f);
    screen->PageDown();
    screen->PageDown();
    EXPECT_EQ(screen->mFirstVisibleRow, 20);
    EXPECT_EQ(shown(), (std::vector<size_t>{20, 21})) << "the last page may be short";
    EXPECT_EQ(screen->GetSelectedComponent(), screen->mRemappableButtons[20]);
    EXPECT_EQ(screen->mDownArrow->mTargetOpacity, 0.0f);
    screen->PageDown();
    EXPECT_EQ(screen->mFirstVisibleRow, 20);
    screen->PageUp();
    EXPECT_EQ(screen->mFirstVisibleRow, 10);
    EXPECT_EQ(screen->GetSelectedComponent(), screen->mRemappableButtons[19]) << "the page's last row";
    // Rows stack by the spacing within the window.
    EXPECT_FLOAT_EQ(screen->mRemappableButtons[11]->GetPosition().y - screen->mRemappableButtons[10]->GetPosition().y,
                    50.0f);
}

// The tab follows the controls style: a change ends the capture and counts as a change; on the
// gamepad tab the movement rows show "-" yet never count as unbound, while a control that has a
// default pad button does.
TEST_F(KeyMappingScreenTest, TheGamepadTabFollowsTheStyle)
{
    KeyMappingScreen* screen = Open();
    ASSERT_TRUE(screen->IsMouseTabCurrent());
    StartCapture(*screen, "Use");
    ConfigOptions::ControlsStyle = "ControlsStyle_TypeA";
    Frame(*screen, {});
    EXPECT_FALSE(screen->IsMouseTabCurrent());
    EXPECT_EQ(KeyMappingScreen::sRemappingControl, nullptr);
    EXPECT_TRUE(screen->mBindingsChanged);
    EXPECT_EQ(Row(*screen, "MoveUp")->GetKeyText()->GetTextCopy(), "-");
    EXPECT_FALSE(screen->HasUnmappedControls());
    ControlNamed("Use").ClearGamepadButton();
    EXPECT_TRUE(screen->HasUnmappedControls());
    // An unbound keyboard binding does not matter on this tab.
    ControlNamed("Use").SetGamepadButton(GamepadButtonId::Y);
    ControlNamed("Attack1").ClearKeyboardMouse();
    EXPECT_FALSE(screen->HasUnmappedControls());
}

// On the gamepad tab a pad press binds the control: Start never, the first captured button else;
// the control that held that button longer gives it up, and a menu control refuses the button that
// selects.
TEST_F(KeyMappingScreenTest, APadPressBindsTheGamepadTab)
{
    using namespace GamepadButtonId;
    ConfigOptions::ControlsStyle = "ControlsStyle_TypeA";
    KeyMappingScreen* screen = Open();
    ASSERT_FALSE(screen->IsMouseTabCurrent());
    Control& use = ControlNamed("Use");
    Control& attack = ControlNamed("Attack1");
    attack.SetGamepadButton(X);
    attack.mChangeStamp = 1;
    StartCapture(*screen, "Use");

    PadFrame(*screen, {Start});
    PadFrame(*screen, {});
    EXPECT_EQ(KeyMappingScreen::sRemappingControl, &use) << "Start is never taken";
    PadFrame(*screen, {X});
    EXPECT_EQ(KeyMappingScreen::sRemappingControl, nullptr);
    EXPECT_TRUE(use.mHasGamepadButton);
    EXPECT_EQ(use.mGamepadButton, X);
    EXPECT_FALSE(attack.mHasGamepadButton) << "the older binding gives the button up";
    EXPECT_TRUE(screen->mBindingsChanged);
    EXPECT_TRUE(screen->mWaitForRelease) << "the menu waits until the button is up";
    PadFrame(*screen, {});
    EXPECT_FALSE(screen->mWaitForRelease);

    const Control& select = ControlNamed("Select");
    ASSERT_TRUE(select.mHasGamepadButton);
    Control& menuLeft = ControlNamed("MenuLeft");
    screen->PageDown();
    StartCapture(*screen, "MenuLeft");
    PadFrame(*screen, {select.mGamepadButton});
    PadFrame(*screen, {});
    EXPECT_EQ(KeyMappingScreen::sRemappingControl, &menuLeft) << "refused: the capture keeps waiting";
    PadFrame(*screen, {LeftShoulder});
    EXPECT_EQ(menuLeft.mGamepadButton, LeftShoulder);
}

// Leaving with an unbound control asks; going back keeps the screens and the bindings; the
// confirmation closes both and writes the controls file. Restoring the defaults counts as a change
// even when nothing differs.
TEST_F(KeyMappingScreenTest, LeavingWithAnUnboundControlAsksAndTheFileIsWrittenOnClose)
{
    ConfigOptions::CurrentSettingsCategory = kControls;
    auto* settings = VEL_NEW(MiscSettingsScreen, mScreens.get(), nullptr, "Profile1");
    mScreens->PushScreen(settings);
    settings->Update(0.0f, nullptr);
    auto* screen = dynamic_cast<KeyMappingScreen*>(settings->mChildScreen);
    ASSERT_NE(screen, nullptr);
    ControlNamed("Attack1").ClearKeyboardMouse();

    settings->ExitScreen();
    ExitConfirmDialog* dialog = dynamic_cast<ExitConfirmDialog*>(mScreens->GetScreens().back());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTextKey(), KeyMappingScreen::kUnmappedControlKey);
    EXPECT_EQ(dialog->GetMouseOverComponent(), dialog->mCancelButton) << "it opens on the answer that stays";
    Answer(dialog->mCancelButton);
    EXPECT_FALSE(Leaving(settings));
    EXPECT_FALSE(Leaving(screen));
    EXPECT_TRUE(ControlNamed("Attack1").IsKeyboardMouseUnbound());

    settings->ExitScreen();
    dialog = dynamic_cast<ExitConfirmDialog*>(mScreens->GetScreens().back());
    ASSERT_NE(dialog, nullptr);
    Answer(dialog->mConfirmButton);
    EXPECT_TRUE(Leaving(settings));
    EXPECT_TRUE(Leaving(screen));
    screen->OnExit();
    EXPECT_TRUE(mSaves.Read("Profile1.ctrls").empty()) << "nothing changed from this screen";

    // Defaults: a change, written on exit.
    mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
    KeyMappingScreen* again = Open();
    again->RestoreDefaults();
    EXPECT_TRUE(again->mBindingsChanged);
    EXPECT_FALSE(again->HasUnmappedControls());
    again->OnExit();
    EXPECT_FALSE(mSaves.Read("Profile1.ctrls").empty());
}

}  // namespace
}  // namespace vel
