// How a menu takes input: the interact delay, the vertical cycle with and without wrapping, the
// free-form search (grid, repeat, push strength, the probe's end and its wrapping, the first push
// after mouse use), the direction style and the mouse-over and press choice between equal
// candidates.
#include "Code/GUI/ScreenManager/MenuScreen.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Platform/Os/Memory.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/Input/InputFrames.h"
#include "MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Feeds sticks, keys and cursor positions straight into one menu and checks which component ends
// up selected or under the cursor. The fixture's Step and Push set up the input for a single step
// and pass it to HandleInput, while other tests call one selection style or the mouse-over
// directly. Selection, mouse-over and cursor position are separate state, so tests often set more
// than one of them first. The step of 0.125 s is exact in binary, so sums of steps meet delays
// such as 0.5 s without rounding.
constexpr float kStep = 0.125f;

class MenuScreenInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ConfigOptions::UseMouse = false;
        mMenu = VEL_NEW(test::TestMenu, &mScreens);
        mScreens.PushScreen(mMenu);
    }
    // The key state and the options are shared by the whole process, so what one test leaves in
    // them would reach the next.
    void TearDown() override
    {
        ClearPlatformInputState();
        test::RestoreEveryOptionDefault();
    }

    // Name of the component, "-" for none.
    static std::string NameOf(const GUIComponent* component)
    {
        return component != nullptr ? component->mDataName : "-";
    }

    // One step with exactly `keys` down.
    bool Step(std::initializer_list<KeyCode> keys)
    {
        test::InputFrame(keys);
        return mMenu->HandleInput(&mInput, kStep);
    }

    // One step with the left stick at `stick` (y up) and no key down.
    bool Push(Vector2 stick)
    {
        // The empty frame comes first and the stick is written after it, directly into the
        // handler, so HandleInput sees this value.
        test::InputFrame({});
        mInput.mLeftStick = stick;
        return mMenu->HandleInput(&mInput, kStep);
    }

    // Moving the cursor does not change the mouse-over by itself; UpdateMouseOver has to follow.
    void PlaceCursorOn(GUIComponent* component)
    {
        mInput.mCursor.SetPosition(component->GetPosition());
        mMenu->UpdateMouseOver(&mInput, mInput.GetCursorScreenPosition());
    }

    // Six buttons on a 3 x 2 grid: Button0-2 in the upper row, Button3-5 below.
    void MakeGrid()
    {
        for (float y : {400.0f, 680.0f})
            for (float x : {480.0f, 960.0f, 1440.0f})
                mMenu->AddButton({x, y});
    }

    // Members are built in this order and destroyed in reverse, so the input system exists for the
    // whole life of the handler.
    test::InputSystemScope mInputSystem;
    InputHandler mInput{0};
    ScreenManager mScreens{nullptr, nullptr};
    test::TestMenu* mMenu = nullptr;
};

// Makes the list Spoiler, Button0, Button1, Button2 with wrapping on, the buttons 100 apart in one
// column. The tests walk that list with Up and Down.
class VerticalCycleTest : public MenuScreenInputTest
{
protected:
    void SetUp() override
    {
        MenuScreenInputTest::SetUp();
        mMenu->mScreenData.GamepadSelectionStyle = GamepadSelectionStyle::VerticalCycle;
        mMenu->mScreenData.FreeFormSelectWrapping = true;
        for (float y : {300.0f, 400.0f, 500.0f})
            mMenu->AddButton({960.0f, y});
    }

    // The mouse-over after a press of `key` and one step without it.
    std::string Press(KeyCode key)
    {
        // The second step lets the key go. Without it two presses of Down in a row would be one
        // held key.
        Step({key});
        Step({});
        return NameOf(mMenu->GetMouseOverComponent());
    }
};

TEST_F(VerticalCycleTest, TheInteractDelayHoldsInputBackThenDownUpAndWrappingWalkTheList)
{
    mMenu->mScreenData.InteractDelay = 0.5f;
    mMenu->OnOpen();
    // Four steps of 0.125 s: Down pressed within the first 0.5 s changes nothing.
    for (int step = 0; step < 2; ++step)
    {
        EXPECT_FALSE(Step({KeyboardButtonId::Down})) << step;
        EXPECT_EQ(NameOf(mMenu->GetMouseOverComponent()), "-") << step;
        Step({});
    }
    // Two rounds of two steps are 4 x 0.125 = 0.5 s, so the timer ends at exactly 0.
    EXPECT_EQ(mMenu->mInteractDelayTimer, 0.0f);

    // The spoiler leads the list and never takes the selection, so from no mouse-over (size + 1
    // gives index 1) the first Down reaches Button0.
    using namespace KeyboardButtonId;
    EXPECT_EQ(Press(Down), "Button0");
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(960.0f, 300.0f));
    EXPECT_EQ(Press(Down), "Button1");
    EXPECT_EQ(Press(Up), "Button0");
    EXPECT_EQ(Press(Up), "Button2") << "past the list's start to its end";
    EXPECT_EQ(Press(Down), "Button0") << "past its end to the first selectable";
    EXPECT_EQ(NameOf(mMenu->GetSelectedComponent()), "Button0") << "the mouse-over selects";
}

TEST_F(VerticalCycleTest, WithoutWrappingTheCycleStopsAtTheListsEnds)
{
    using namespace KeyboardButtonId;
    mMenu->mScreenData.FreeFormSelectWrapping = false;
    EXPECT_EQ(Press(Down), "Button0");
    EXPECT_EQ(Press(Up), "Button0") << "the spoiler before it is skipped and the search ends";
    // The failed Up left the position in the list alone, so Down goes on from Button0.
    EXPECT_EQ(Press(Down), "Button1");
}

TEST_F(VerticalCycleTest, AListWithoutSelectableComponentsEndsAfterTryingEachOnce)
{
    // Wrapping is on here, so the list has no end that would stop the search; it has to give up by
    // itself after one round.
    for (test::TestButton* button : mMenu->mButtons)
        button->mData.FreeFormSelectable = false;
    const Vector2 before = mInput.mCursor.mPosition;
    EXPECT_EQ(Press(KeyboardButtonId::Down), "-");
    EXPECT_EQ(Press(KeyboardButtonId::Up), "-");
    EXPECT_EQ(mInput.mCursor.mPosition, before);
}

// Starts with Button0, the upper left of the grid, both selected and under the cursor, so a push
// has one clear starting point.
class FreeFormTest : public MenuScreenInputTest
{
protected:
    void SetUp() override
    {
        MenuScreenInputTest::SetUp();
        MakeGrid();
        mMenu->SelectComponent(mMenu->mButtons[0]);
        PlaceCursorOn(mMenu->mButtons[0]);
    }
};

TEST_F(FreeFormTest, APushMovesToTheNeighbourInItsDirection)
{
    struct Case
    {
        Vector2 stick;  // y up
        const char* from;
        const char* to;
    };
    // The rows are one walk: each begins where the row before it ended, so their order matters.
    // The stick has y up and the screen y down, which is why (0, -1) leads from Button2 in the
    // upper row to Button5 below it.
    const Case cases[] = {
        {{1.0f, 0.0f}, "Button0", "Button1"},  {{1.0f, 0.0f}, "Button1", "Button2"},
        {{0.0f, -1.0f}, "Button2", "Button5"}, {{-1.0f, 0.0f}, "Button5", "Button4"},
        {{0.0f, 1.0f}, "Button4", "Button1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        ASSERT_EQ(NameOf(mMenu->GetSelectedComponent()), c.from);
        EXPECT_TRUE(Push(c.stick));
        EXPECT_EQ(NameOf(mMenu->GetSelectedComponent()), c.to);
        // Letting go also makes the next row's push a fresh one and not a held one.
        EXPECT_FALSE(Push({})) << "letting go moves nothing";
    }
}

TEST_F(FreeFormTest, AHeldPushRepeatsAfterTheDelayAndThenAtTheInterval)
{
    ConfigOptions::FreeFormSelectRepeatDelay = 0.5f;
    ConfigOptions::FreeFormSelectRepeatInterval = 0.25f;
    // A row has three buttons, so four moves to the right need wrapping: Button1, Button2,
    // Button0, Button1. Without it the later repeats would find nothing and return false.
    mMenu->mScreenData.FreeFormSelectWrapping = true;
    std::vector<int> moves;
    for (int step = 0; step < 11; ++step)
        if (Push({1.0f, 0.0f}))
            moves.push_back(step);
    // The first repeat comes 4 x 0.125 = 0.5 s after the push. With the interval at 0.25 s the
    // later moves are three steps apart.
    EXPECT_EQ(moves, (std::vector<int>{0, 4, 7, 10}));

    ConfigOptions::FreeFormSelectRepeatDelay = 0.0f;
    // Releases the stick held by the loop above, so that step 0 below counts as a new push.
    Push({});
    moves.clear();
    for (int step = 0; step < 11; ++step)
        if (Push({1.0f, 0.0f}))
            moves.push_back(step);
    EXPECT_EQ(moves, (std::vector<int>{0})) << "without a delay a held push never repeats";
}

TEST_F(FreeFormTest, APushOfSquaredLengthExactlyHalfIsFreshAndAPreviousOneDoesNotBlock)
{
    // With repeating off, a second move in a row can come only from a push that counts as fresh.
    ConfigOptions::FreeFormSelectRepeatDelay = 0.0f;
    mMenu->AddButton({680.0f, 200.0f});  // up and to the right of Button0
    EXPECT_FALSE(Push({0.5f, 0.4f})) << "0.41 is below a push";
    Push({});
    // 0.25 + 0.25 = 0.5 is just enough for a push. As the previous stick the same value is not
    // enough to count as held, so the push to the right below works without letting go first.
    EXPECT_TRUE(Push({0.5f, 0.5f}));
    EXPECT_EQ(NameOf(mMenu->GetSelectedComponent()), "Button6");
    EXPECT_TRUE(Push({1.0f, 0.0f})) << "the held (0.5, 0.5) was not above 0.5";
    EXPECT_EQ(NameOf(mMenu->GetSelectedComponent()), "Button1");
}

TEST_F(FreeFormTest, APushTowardAnEmptyAreaEndsAfterTheProbeAndWrappingReEntersOpposite)
{
    mMenu->SelectComponent(mMenu->mButtons[2]);
    PlaceCursorOn(mMenu->mButtons[2]);
    // Button2 is the rightmost of its row, so the direct search to the right finds nothing, and
    // the push that follows leaves the selection where it is.
    EXPECT_EQ(mMenu->FindComponentInDirection({1440.0f, 400.0f}, {1.0f, 0.0f}, 8.0f, false, false), nullptr);
    EXPECT_FALSE(Push({1.0f, 0.0f}));
    EXPECT_EQ(NameOf(mMenu->GetSelectedComponent()), "Button2");
    Push({});

    mMenu->mScreenData.FreeFormSelectWrapping = true;
    EXPECT_TRUE(Push({1.0f, 0.0f}));
    // The search leaves on the right and comes back in on the left of the same row, where Button0
    // is the first it meets.
    EXPECT_EQ(NameOf(mMenu->GetSelectedComponent()), "Button0");
}

TEST_F(MenuScreenInputTest, GridLockInOneDimensionMeasuresAlongThePushOnly)
{
    // One button nearly in line horizontally but far below, and one in the row further away.
    test::TestButton* below = mMenu->AddButton({400.0f, 1000.0f});
    test::TestButton* inRow = mMenu->AddButton({700.0f, 400.0f});
    ScreenData& layout = mMenu->mScreenData;
    layout.FreeFormSelectGridLock = true;
    layout.FreeFormSelectOneDimension = true;
    // Along the push, below is 200 away and inRow 500, so below wins although it lies 600 off the
    // line.
    EXPECT_EQ(mMenu->FindComponentInDirection({200.0f, 400.0f}, {1.0f, 0.0f}, 8.0f, true, false), below);
    // The limit applies across the push: below is 600 off the line and drops out, while inRow is
    // on it and stays, although it is 500 away along it.
    layout.FreeFormSelectMaxGridDistance = 100.0f;
    EXPECT_EQ(mMenu->FindComponentInDirection({200.0f, 400.0f}, {1.0f, 0.0f}, 8.0f, true, false), inRow);
    EXPECT_EQ(mMenu->FindComponentInDirection({200.0f, 400.0f}, {1.0f, 0.0f}, 8.0f, false, false), inRow)
        << "measured in both axes the far one is out of reach";
}

TEST_F(FreeFormTest, AfterMouseUseTheFirstPushOnlyPutsTheCursorBack)
{
    mMenu->Deselect();
    mInput.mCursor.SetPosition({10.0f, 10.0f});
    // Nothing lies at (10, 10), so the menu has neither a selection nor a mouse-over when the push
    // comes.
    mMenu->UpdateMouseOver(&mInput, mInput.GetCursorScreenPosition());
    ConfigOptions::UseMouse = true;
    mInput.mLeftStick = Vector2(1.0f, 0.0f);
    EXPECT_FALSE(mMenu->HandleFreeFormSelection(&mInput, kStep));
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(480.0f, 400.0f)) << "onto the default selection";
    EXPECT_FALSE(ConfigOptions::UseMouse);

    // With something under the cursor the cursor snaps onto it and the same push searches on,
    // from the selected component as it was before the snap.
    ConfigOptions::UseMouse = true;
    // Without this, putting the cursor on Button4 would select it, and the test needs the
    // selection and the mouse-over to differ.
    mMenu->mButtons[4]->mData.SelectOnMouseOver = false;
    PlaceCursorOn(mMenu->mButtons[4]);
    mMenu->SelectComponent(mMenu->mButtons[3]);
    mInput.mLeftStick = Vector2();
    // A step with the stick at rest ends the push from the first half, so the next one is new.
    mMenu->HandleFreeFormSelection(&mInput, kStep);
    mInput.mLeftStick = Vector2(1.0f, 0.0f);
    EXPECT_TRUE(mMenu->HandleFreeFormSelection(&mInput, kStep));
    // A search from Button4, the component under the cursor, would have gone on to Button5 at
    // (1440, 680).
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(960.0f, 680.0f)) << "from the selected Button3 to Button4";
}

TEST_F(FreeFormTest, OnlyTheTopMenuMovesTheSelection)
{
    auto* above = VEL_NEW(test::TestMenu, &mScreens);
    above->mAllowDuplicates = true;
    mScreens.PushScreen(above);
    // Push hands the input to the lower menu directly, past the manager, so it is the menu itself
    // that checks whether it is on top.
    EXPECT_FALSE(Push({1.0f, 0.0f}));
    EXPECT_EQ(NameOf(mMenu->GetSelectedComponent()), "Button0");
}

TEST_F(MenuScreenInputTest, TheDirectionStyleTakesTheBestAlignedComponent)
{
    MakeGrid();
    mMenu->mScreenData.GamepadSelectionStyle = GamepadSelectionStyle::Direction;
    mMenu->SelectComponent(mMenu->mButtons[0]);
    mMenu->HandleDirectionSelection(&mInput);
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(960.0f, 540.0f)) << "no push, no move";
    mInput.mLeftStick = Vector2(0.0f, -1.0f);
    mMenu->HandleDirectionSelection(&mInput);
    // The search starts from the selected component and not from the cursor: straight down from
    // (960, 540) lies Button4.
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(480.0f, 680.0f)) << "the centre of Button3's bounds";
}

TEST_F(MenuScreenInputTest, MouseOverTakesTheLaterOfEqualCandidatesAndAPressTheEarlier)
{
    test::TestButton* first = mMenu->AddButton({900.0f, 540.0f});
    test::TestButton* second = mMenu->AddButton({1020.0f, 540.0f});
    // The buttons are 200 wide, so they overlap between 920 and 1000, and the cursor is 60 from
    // both centres.
    mInput.mCursor.SetPosition({960.0f, 540.0f});
    mMenu->UpdateMouseOver(&mInput, mInput.GetCursorScreenPosition());
    EXPECT_EQ(mMenu->GetMouseOverComponent(), second);
    EXPECT_EQ(mMenu->GetSelectedComponent(), second) << "SelectOnMouseOver";
    EXPECT_TRUE(mMenu->PressComponentAt({960.0f, 540.0f}));
    EXPECT_EQ(mMenu->mPresses, (std::vector<std::string>{first->mDataName}));

    mInput.mCursor.SetPosition({100.0f, 100.0f});
    mMenu->UpdateMouseOver(&mInput, mInput.GetCursorScreenPosition());
    EXPECT_EQ(mMenu->GetMouseOverComponent(), nullptr);
    EXPECT_EQ(mMenu->GetSelectedComponent(), nullptr) << "DeselectOnMouseOff";
    EXPECT_FALSE(mMenu->PressComponentAt({100.0f, 100.0f}));
}

TEST_F(MenuScreenInputTest, AForceDeselectComponentLosesTheSelectionWhenPressed)
{
    test::TestButton* button = mMenu->AddButton({960.0f, 540.0f});
    button->mData.ForceDeselectOnClick = true;
    button->mData.SelectOnClick = false;
    mMenu->SelectComponent(button);
    EXPECT_TRUE(mMenu->PressComponentAt({960.0f, 540.0f}));
    EXPECT_EQ(mMenu->GetSelectedComponent(), nullptr);

    // The press above left nothing selected, so this second half shows a press selecting the
    // button.
    button->mData.ForceDeselectOnClick = false;
    button->mData.SelectOnClick = true;
    EXPECT_TRUE(mMenu->PressComponentAt({960.0f, 540.0f}));
    EXPECT_EQ(mMenu->GetSelectedComponent(), button) << "SelectOnClick";
}

}  // namespace
}  // namespace vel
