// The credits beside a menu that owns them, and the press-any-button screen: the credit lists'
// scroll and fade, the arrows that limit it, the input shared with the owner; the start screen's
// input delay, what closes it and when the world starts.
#include "Code/GUI/ScreenManager/Screens/AboutScreen.h"

#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/Screens/GameStartScreen.h"
#include "Code/Helpers/Resolution.h"

#include "../DialogTestSupport.h"
#include "../MenuTestSupport.h"
#include "Code/GUI/Input/InputFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class FrontEndScreenTest : public test::DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Controls::Initialize();
        ConfigOptions::UseMouse = false;
        mContent.Write("GUI/AboutScreen.sjson", "AboutScreen = {\n"
                                                "    TransitionOnTime = 0\n"
                                                "    TransitionOffTime = 0\n"
                                                "    CreditText = { Height = 300 ScrollSpeed = 600 }\n"
                                                "    CreditH1 = { DisplayNameId = \"Heading\" X = 500 Y = 500 }\n"
                                                "    UpArrow = { DisplayNameId = \"Up\" FadeSpeed = 100 }\n"
                                                "    DownArrow = { DisplayNameId = \"Down\" FadeSpeed = 100 }\n"
                                                "    CreditNames = [\n"
                                                "        { DisplayNameId = \"A\" X = 960 Y = 222.5 }\n"
                                                "        { DisplayNameId = \"B\" SpacingY = 277.5 }\n"
                                                "        { DisplayNameId = \"C\" SpacingY = 397.5 }\n"
                                                "    ]\n"
                                                "}\n");
        mOwner = VEL_NEW(test::TestMenu, &mScreens);
        mScreens.PushScreen(mOwner);
    }
    void TearDown() override
    {
        ClearPlatformInputState();
        Controls::Shutdown();
        DialogTest::TearDown();
    }

    // One update of the manager and its screens, then `screen`'s input with exactly `keys` down
    // while the update left it on the stack.
    void Frame(MenuScreen* screen, std::initializer_list<KeyCode> keys,
               std::initializer_list<MouseButtonCode> buttons = {})
    {
        mScreens.Update(kStep);
        test::InputFrame(keys, buttons);
        mInput.Update(kStep);
        const std::vector<GameScreen*>& stacked = mScreens.GetScreens();
        if (std::find(stacked.begin(), stacked.end(), screen) != stacked.end())
            screen->HandleInput(&mInput, kStep);
    }

    test::InputSystemScope mInputSystem;
    InputHandler mInput{0};
    test::TestMenu* mOwner = nullptr;
};

TEST_F(FrontEndScreenTest, CreditListsFadeAtTheBandsEdgesAndOnlyTheyScroll)
{
    auto* about = VEL_NEW(AboutScreen, &mScreens, mOwner);
    mScreens.PushScreen(about);
    EXPECT_EQ(about->GetType(), 0x1Bu);
    EXPECT_FALSE(about->mBlocksInputBelow) << "the owner keeps its input";
    EXPECT_EQ(about->mLinkedScreen, mOwner);

    const char* const lists[] = {"CreditNames[0]", "CreditNames[1]", "CreditNames[2]"};
    Frame(about, {});
    const float expected[] = {0.5f, 1.0f, 0.5f};
    for (int i = 0; i < 3; ++i)
    {
        GUIComponent* list = about->FindComponentByName(lists[i]);
        ASSERT_NE(list, nullptr) << lists[i];
        EXPECT_FLOAT_EQ(list->mOpacity, expected[i]) << lists[i];
    }
    EXPECT_FLOAT_EQ(AboutScreen::BandOpacity(150.0f), 0.0f);
    EXPECT_FLOAT_EQ(AboutScreen::BandOpacity(875.0f), 1.0f);
    EXPECT_FLOAT_EQ(AboutScreen::BandOpacity(1000.0f), 0.0f);

    // Right after opening the lists cannot go up; the down arrow shows from the first frame.
    EXPECT_EQ(about->mUpArrow->mTargetOpacity, 0.0f);
    EXPECT_EQ(about->mDownArrow->mTargetOpacity, 1.0f);
    Frame(about, {KeyboardButtonId::Up});
    EXPECT_FLOAT_EQ(about->mScrollOffset, 0.0f);

    Frame(about, {KeyboardButtonId::Down});
    EXPECT_FLOAT_EQ(about->mScrollOffset, -10.0f) << "ScrollSpeed x dt per held frame";
    EXPECT_FLOAT_EQ(about->FindComponentByName(lists[1])->GetPosition().y, 490.0f);
    EXPECT_FLOAT_EQ(about->mCreditH1->GetPosition().y, 500.0f) << "headings stand";
    EXPECT_EQ(about->mUpArrow->mTargetOpacity, 1.0f);
    for (int i = 0; i < 40; ++i)
        Frame(about, {KeyboardButtonId::Down});
    EXPECT_LE(about->mScrollOffset, -300.0f);
    EXPECT_GE(about->mScrollOffset, -310.0f) << "at most one step past the range";
    EXPECT_EQ(about->mDownArrow->mTargetOpacity, 0.0f);
}

// In a letterboxed window the lists stand in the picture, lower by the bar, and the band moves
// with them: each fades as it does at 16:9.
TEST_F(FrontEndScreenTest, TheBandFollowsTheListsIntoThePictureOfALetterboxedWindow)
{
    const Vector2 saved = Resolution::sDesignOffset;
    Resolution::sDesignOffset = Vector2(0.0f, 180.0f);
    auto* about = VEL_NEW(AboutScreen, &mScreens, mOwner);
    mScreens.PushScreen(about);
    Frame(about, {});
    const char* const lists[] = {"CreditNames[0]", "CreditNames[1]", "CreditNames[2]"};
    const float expected[] = {0.5f, 1.0f, 0.5f};
    for (int i = 0; i < 3; ++i)
    {
        GUIComponent* list = about->FindComponentByName(lists[i]);
        ASSERT_NE(list, nullptr) << lists[i];
        EXPECT_FLOAT_EQ(list->mOpacity, expected[i]) << lists[i];
    }
    Resolution::sDesignOffset = saved;
}

TEST_F(FrontEndScreenTest, WithoutAScrollRangeTheCreditsNeverScroll)
{
    mContent.Write("GUI/AboutScreen.sjson", "AboutScreen = {\n"
                                            "    TransitionOnTime = 0\n"
                                            "    CreditText = { Width = 100 Height = 0 }\n"
                                            "    DownArrow = { DisplayNameId = \"Down\" }\n"
                                            "}\n");
    auto* about = VEL_NEW(AboutScreen, &mScreens, mOwner);
    mScreens.PushScreen(about);
    for (int i = 0; i < 10; ++i)
        Frame(about, {KeyboardButtonId::Down});
    EXPECT_FLOAT_EQ(about->mScrollOffset, 0.0f);
    EXPECT_EQ(about->mDownArrow->mTargetOpacity, 0.0f);
}

TEST_F(FrontEndScreenTest, TheStartScreenWaitsAQuarterSecondThenClosesOnKeysButNotOnAHeldMouseButton)
{
    mContent.Write("GUI/GameStartScreen.sjson", "GameStartScreen = {\n    TransitionOffTime = 0.5\n}\n");
    World::Instance()->mIsRunning = false;

    // A key held from the start closes it at the first frame after 0.25 s.
    auto* start = VEL_NEW(GameStartScreen, &mScreens);
    mScreens.PushScreen(start);
    EXPECT_EQ(start->GetType(), 0x203u);
    EXPECT_EQ(start->GetTransitionPosition(), 0.0f) << "shown at once";
    int frames = 0;
    while (!start->IsExiting() && frames < 60)
    {
        Frame(start, {KeyboardButtonId::KeyK});
        ++frames;
    }
    // 0.25 s are 15 frames of 1/60 s; the first frame past them closes it (the clock's sum of
    // fifteenths may land a hair on either side of 0.25).
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
    // The world starts when the off-transition ends, 0.5 s after the key.
    int offFrames = 0;
    while (!World::Instance()->mIsRunning && offFrames < 60)
    {
        EXPECT_TRUE(mScreens.HasScreen(GameStartScreen::kType)) << "the world starts as the screen leaves";
        Frame(start, {});
        ++offFrames;
    }
    EXPECT_GE(offFrames, 29);
    EXPECT_LE(offFrames, 32);
    Step(2);
    ASSERT_FALSE(mScreens.HasScreen(GameStartScreen::kType));

    // A mouse button held from the start never closes it: only a press in the frame counts.
    World::Instance()->mIsRunning = false;
    start = VEL_NEW(GameStartScreen, &mScreens);
    mScreens.PushScreen(start);
    for (int i = 0; i < 40; ++i)
        Frame(start, {}, {0});
    EXPECT_FALSE(start->IsExiting());
    Frame(start, {}, {});
    Frame(start, {}, {0});
    EXPECT_TRUE(start->IsExiting()) << "pressed anew after the delay";
}

}  // namespace
}  // namespace vel
