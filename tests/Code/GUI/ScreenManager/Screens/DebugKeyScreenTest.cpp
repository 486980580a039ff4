// The debug-key screen over a gameplay test screen, on registries of the test's own actions: which
// actions are listed and how they read, the filter, the pages, and what pressing an action does.
#include "Code/GUI/ScreenManager/Screens/DebugKeyScreen.h"

#include "Code/Debug/DebugKeys.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Players/ProgressManager.h"

#include "../DialogTestSupport.h"
#include "Code/GUI/Input/InputFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

namespace Key = KeyboardButtonId;

// Swaps the three global action registries for empty ones, fills them with actions that only note
// their names, and opens the debug-key screen on the result. Add puts an action in, Open builds a
// screen from what is there at that moment, Captions reads back its buttons, and Type sends single
// key strokes. The tests check captions and positions, or press a button and look at mRan and the
// count of debug tools used. TearDown puts the registries back, which matters because the test
// actions point at the fixture.
class DebugKeyScreenTest : public test::DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Controls::Initialize();
        mSavedKeys = Debug::sKeyActions;
        mSavedMice = Debug::sMouseActions;
        mSavedEditorKeys = Debug::sEditorKeyActions;
        Debug::sKeyActions.clear();
        Debug::sMouseActions.clear();
        Debug::sEditorKeyActions.clear();
        // Starting at y 200 with a step of 400 and at x 160 with a step of 560, these values fix
        // the page size and positions the paging test expects.
        mContent.Write("GUI/DebugKeyScreen.sjson", "DebugKeyScreen = {\n"
                                                   "    TransitionOnTime = 0\n"
                                                   "    TransitionOffTime = 0\n"
                                                   "    DebugKeyButton = { X = 160 Y = 200 SpacingX = 560 SpacingY = "
                                                   "400 }\n"
                                                   "}\n");
        ProgressManager::sDebugToolsUsed = 0;
    }
    void TearDown() override
    {
        ClearPlatformInputState();
        Debug::sKeyActions = mSavedKeys;
        Debug::sMouseActions = mSavedMice;
        Debug::sEditorKeyActions = mSavedEditorKeys;
        ProgressManager::sDebugToolsUsed = 0;
        Controls::Shutdown();
        DialogTest::TearDown();
    }

    // The safe flag decides whether the action is listed without the unsafe option, marks whether
    // running it counts as use of the debug tools. The action holds the fixture's pointer and its
    // own copy of the name, so it must not outlive the fixture.
    void Add(DebugActionRegistry& registry, DebugKeyModifier modifier, int32_t key, const std::string& name, bool safe,
             bool marks)
    {
        DebugAction action([this, name] { mRan.push_back(name); }, name, DebugAction::Source::Code, false, "", "", safe,
                           marks);
        registry[modifier].emplace(key, action);
    }

    DebugKeyScreen* Open()
    {
        auto* screen = VEL_NEW(DebugKeyScreen);
        screen->Init(&mScreens, "");
        mScreens.PushScreen(screen);
        return screen;
    }

    // Filtered-out buttons stay in the screen's list but disabled, so by default only the enabled
    // ones are read, in list order.
    static std::vector<std::string> Captions(const DebugKeyScreen& screen, bool visibleOnly = true)
    {
        std::vector<std::string> captions;
        for (GUIComponentButton* button : screen.mDebugKeyButtons)
            if (!visibleOnly || button->IsEnabled())
                captions.push_back(button->GetTextCopy());
        return captions;
    }

    // A press and then a release, each handled by the screen. Without the release the same key
    // could not count as pressed again, as with Back five times in a row.
    void Type(DebugKeyScreen* screen, KeyCode key)
    {
        test::InputFrame({key});
        mInput.Update(kStep);
        screen->HandleInput(&mInput, kStep);
        test::InputFrame({});
        mInput.Update(kStep);
        screen->HandleInput(&mInput, kStep);
    }

    DebugActionRegistry mSavedKeys;
    DebugActionRegistry mSavedMice;
    DebugActionRegistry mSavedEditorKeys;
    std::vector<std::string> mRan;
    test::InputSystemScope mInputSystem;
    InputHandler mInput{0};
};

TEST_F(DebugKeyScreenTest, SafeActionsAreListedWithTheirKeysAndUnsafeOnesOnlyWhenAllowed)
{
    Add(Debug::sKeyActions, DebugKeyModifier::None, Key::F5, "Reload", true, true);
    Add(Debug::sKeyActions, DebugKeyModifier::ControlShift, Key::F6, "Heal", true, false);
    Add(Debug::sKeyActions, DebugKeyModifier::Alt, Key::F7, "Wipe", false, true);
    Add(Debug::sMouseActions, DebugKeyModifier::Shift, 1, "", true, false);
    Add(Debug::sEditorKeyActions, DebugKeyModifier::None, Key::F8, "EditorOnly", true, true);

    DebugKeyScreen* screen = Open();
    EXPECT_EQ(screen->GetType(), 0x43u);
    // Three of five: Alt F7 is unsafe and F8 belongs to the editor, so neither is listed.
    const std::vector<std::string> safe = Captions(*screen);
    ASSERT_EQ(safe.size(), 3u);
    EXPECT_EQ(safe[0], "None F5@GUI/HUD/tooltip_arrow Reload");
    EXPECT_EQ(safe[1], "ControlShift F6@GUI/HUD/tooltip_arrow Heal");
    // Searching backwards from position 0 returns 0 only when the caption starts with this prefix,
    // so the button's own label is left open.
    EXPECT_EQ(safe[2].rfind("Shift ", 0), 0u) << "a mouse action reads its modifiers and button: " << safe[2];
    EXPECT_EQ(safe[2].find("@GUI"), std::string::npos) << "an action without a name shows no arrow";
    EXPECT_EQ(screen->mSelectedComponent, screen->mDebugKeyButtons.front());
    screen->ExitScreen();
    Step();

    ConfigOptions::UnsafeDebugKeysEnabled = true;
    screen = Open();
    EXPECT_EQ(Captions(*screen).size(), 4u) << "the unsafe Alt F7 too";
    screen->ExitScreen();
    Step();

    // Editing mode switches to the editor's registry alone. The unsafe option is still on, yet
    // none of the other four actions appears.
    ConfigOptions::EditingMode = true;
    screen = Open();
    EXPECT_EQ(Captions(*screen), std::vector<std::string>{"None F8@GUI/HUD/tooltip_arrow EditorOnly"});
}

TEST_F(DebugKeyScreenTest, TheFilterIgnoresCaseTakesSpacesAndEnterPressesTheSelection)
{
    Add(Debug::sKeyActions, DebugKeyModifier::None, Key::F5, "Reload", true, true);
    Add(Debug::sKeyActions, DebugKeyModifier::ControlShift, Key::F6, "Heal", true, false);
    Add(Debug::sKeyActions, DebugKeyModifier::Control, Key::F9, "Step", true, false);
    DebugKeyScreen* screen = Open();
    ASSERT_EQ(Captions(*screen).size(), 3u);

    // The filter is matched against the modifier names too: cont finds Control and ControlShift,
    // while None F5 Reload has no such part.
    for (KeyCode key : {Key::KeyC, Key::KeyO, Key::KeyN, Key::KeyT})
        Type(screen, key);
    EXPECT_EQ(screen->mFileFilter->GetText(), "cont");
    EXPECT_EQ(ConfigOptions::DebugKeyScreenFilter, std::string("cont"));
    EXPECT_EQ(Captions(*screen), (std::vector<std::string>{"Control F9@GUI/HUD/tooltip_arrow Step",
                                                           "ControlShift F6@GUI/HUD/tooltip_arrow Heal"}));
    EXPECT_EQ(screen->mNumVisibleKeys, 2);
    // Button 1 is Control F9. Button 0 is filtered out, and its place goes to the first match
    // instead of staying empty.
    EXPECT_EQ(screen->mDebugKeyButtons[1]->GetPosition(), Vector2(160.0f, 200.0f)) << "laid out from the start";

    Type(screen, Key::Space);
    EXPECT_EQ(screen->mFileFilter->GetText(), "cont ") << "a space is typed";
    EXPECT_TRUE(mRan.empty()) << "and presses nothing";
    // Control goes on with r after cont, so the added space leaves no match.
    EXPECT_EQ(Captions(*screen).size(), 0u);

    // Five strokes for the five characters of the filter, its trailing space included.
    for (int i = 0; i < 5; ++i)
        Type(screen, Key::Back);
    EXPECT_EQ(screen->mFileFilter->GetText(), "");
    EXPECT_EQ(Captions(*screen).size(), 3u) << "an emptied filter shows every action again";
    // Button 0 is None F5 again, so Enter must run Reload, not whatever the filter left selected.
    screen->SelectComponent(screen->mDebugKeyButtons[0]);
    Type(screen, Key::Enter);
    EXPECT_EQ(mRan, std::vector<std::string>{"Reload"});
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 1) << "Reload marks the run";
    EXPECT_EQ(mScreens.GetScreens().back(), screen) << "the screen stays open";
}

TEST_F(DebugKeyScreenTest, PagesFollowTheVisibleButtonsAndRunningAnUnmarkedActionLeavesTheMark)
{
    // SpacingY 400 from y 200: two buttons a column; columns 560 apart from x 160 give three
    // columns left of the safe area's edge, so six buttons a page.
    for (int32_t i = 0; i < 6; ++i)
        Add(Debug::sKeyActions, DebugKeyModifier::None, Key::F1 + i, "A" + std::to_string(i), true, false);
    DebugKeyScreen* screen = Open();
    EXPECT_EQ(screen->mKeysPerPage, 6);
    EXPECT_EQ(screen->GetLastPage(), 0) << "exactly one page";
    screen->NextPage();
    EXPECT_EQ(screen->mPage, 0);
    screen->ExitScreen();
    Step();

    Add(Debug::sKeyActions, DebugKeyModifier::None, Key::F7, "A6", true, false);
    screen = Open();
    EXPECT_EQ(screen->GetLastPage(), 1);
    // The arrows follow the page: only the right one while a later page exists.
    screen->Update(kStep, nullptr);
    EXPECT_EQ(screen->mRightArrow->mTargetOpacity, 1.0f);
    EXPECT_EQ(screen->mLeftArrow->mTargetOpacity, 0.0f);
    // Read before the page turns, since turning it moves the buttons themselves.
    const float x = screen->mDebugKeyButtons[6]->GetPosition().x;
    screen->NextPage();
    EXPECT_EQ(screen->mPage, 1);
    // The seventh button heads the fourth column (x 1840, past the safe area); the page moves the
    // three columns' width, so it lands where the first column starts rather than off the screen.
    EXPECT_FLOAT_EQ(x, 160.0f + 3 * 560.0f);
    EXPECT_FLOAT_EQ(screen->mDebugKeyButtons[6]->GetPosition().x, 160.0f);
    screen->Update(kStep, nullptr);
    EXPECT_EQ(screen->mLeftArrow->mTargetOpacity, 1.0f);
    EXPECT_EQ(screen->mRightArrow->mTargetOpacity, 0.0f) << "the last page";
    screen->PreviousPage();
    // The second call comes on page 0 and must not go below it.
    screen->PreviousPage();
    EXPECT_EQ(screen->mPage, 0);

    screen->mDebugKeyButtons[0]->GUIComponent::Press({});
    EXPECT_EQ(mRan, std::vector<std::string>{"A0"});
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 0);

    // Without any action: no buttons, nothing selected, and the last page is 1.
    screen->ExitScreen();
    Step();
    // The mouse and editor registries have been empty since SetUp, so this leaves no action at
    // all.
    Debug::sKeyActions.clear();
    screen = Open();
    EXPECT_TRUE(screen->mDebugKeyButtons.empty());
    EXPECT_EQ(screen->mSelectedComponent, nullptr);
    EXPECT_EQ(screen->GetLastPage(), 1);
}

TEST_F(DebugKeyScreenTest, OpeningLeavesTheWorldAsItIsAndClosingStartsIt)
{
    // Stopped first so that both halves show: opening must not start the world, and closing must,
    // even though it was not running before.
    World::Instance()->mIsRunning = false;
    DebugKeyScreen* screen = Open();
    EXPECT_FALSE(World::Instance()->mIsRunning);
    screen->ExitScreen();
    EXPECT_TRUE(World::Instance()->mIsRunning);
}

}  // namespace
}  // namespace vel
