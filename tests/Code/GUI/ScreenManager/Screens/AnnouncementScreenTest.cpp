// The announcement and patch-notes screens over a gameplay test screen: their texts, when they
// may close and how, what closing does, and the patch notes' scroll bar and spoiler button. Text
// boxes show their text keys, and a text is made long by giving its box a content height.
#include "Code/GUI/ScreenManager/Screens/AnnouncementScreen.h"

#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/Screens/PatchNotesScreen.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/ScriptActionArgs.h"

#include "../DialogTestSupport.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Writes small layouts for both screens, opens them on the base fixture's screen manager and
// drives them with simulated input frames. A test builds a screen from message keys and a close
// delay, pushes it with Open, then calls Frame, which moves the clock first and hands the screen
// its input last. Results are read straight from the screen's components as texts, target
// opacities and scroll offsets, so no fade has to be waited for. The configuration, world and
// profile state the tests touch is global, so several put it back before they go on or end.
class AnnouncementScreenTest : public test::DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Controls::Initialize();
        ConfigOptions::UseMouse = false;
        // Both layouts share this box. Its height of 400 sets how far a text can scroll: a content
        // height of 1000 leaves 600, one of 1400 leaves 1000. ScrollSpeed 600 gives the 10 px a
        // frame the scroll test counts on.
        const std::string text = "        Width = 1000\n        Height = 400\n        ScrollSpeed = 600\n";
        // With transition times of 0 a screen is Hidden as soon as ExitScreen returns, which the
        // closing tests check without another update.
        mContent.Write("GUI/AnnouncementScreen.sjson", "AnnouncementScreen = {\n"
                                                       "    TransitionOnTime = 0\n"
                                                       "    TransitionOffTime = 0\n"
                                                       "    AnnouncementText = {\n" +
                                                           text +
                                                           "    }\n"
                                                           "    SignatureText = { DisplayNameId = \"Sig\" }\n"
                                                           "}\n");
        mContent.Write("GUI/PatchNotesScreen.sjson",
                       "PatchNotesScreen = {\n"
                       "    TransitionOnTime = 0\n"
                       "    TransitionOffTime = 0\n"
                       "    AnnouncementText = {\n" +
                           text +
                           "    }\n"
                           "    UpArrow = { DisplayNameId = \"Up\" X = 1500 Y = 200 }\n"
                           "    DownArrow = { DisplayNameId = \"Down\" X = 1500 Y = 800 }\n"
                           "    ScrollBar = { X = 1500 Y = 500 Width = 40 Height = 600 }\n"
                           "    RevealSpoilersButton = { DisplayNameId = \"Reveal\" }\n"
                           "}\n");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, with the simulated keys released first so that none stays down
        // for a later test.
        ClearPlatformInputState();
        Controls::Shutdown();
        DialogTest::TearDown();
    }

    // Hands back the concrete type. The manager removes the screen after it exits, so the pointer
    // must not be used beyond that.
    template <class T>
    T* Open(T* screen)
    {
        mScreens.PushScreen(screen);
        return screen;
    }

    // One update of `seconds` of the screen manager's clock and the screen, then its input with
    // exactly `keys` and `buttons` down (and the cursor at `cursor`, when given).
    void Frame(MenuScreen* screen, std::initializer_list<KeyCode> keys, std::initializer_list<MouseButtonCode> buttons,
               float seconds = kStep, std::optional<Vector2> cursor = std::nullopt)
    {
        // The clock moves before the input is read, so this frame's own seconds already count
        // towards the close delay.
        mScreens.Update(seconds);
        // InputFrame sets the whole key and button state, and mInput compares it with the frame
        // before. A key has to be up for one frame before it counts as a new press.
        test::InputFrame(keys, buttons);
        mInput.Update(seconds);
        if (cursor)
            mInput.mCursor.SetPosition(*cursor);
        screen->HandleInput(&mInput, seconds);
    }

    // Declared before mInput, so it is constructed first and destroyed last.
    test::InputSystemScope mInputSystem;
    InputHandler mInput{0};
};

TEST_F(AnnouncementScreenTest, MessagesJoinWithThreeBreaksUnderTheLastKeysTitleAndAReloadKeepsThem)
{
    AnnouncementScreen* screen =
        Open(VEL_NEW(AnnouncementScreen, &mScreens, std::vector<std::string>{"K1", "K2", "K3"}, "Sub", 0.0f));
    const std::string joined = "K1 \n  \n  \n K2 \n  \n  \n K3";
    EXPECT_EQ(screen->mAnnouncementText->GetTextCopy(), joined);
    EXPECT_EQ(screen->mTitleText->GetTextCopy(), "K3");
    EXPECT_EQ(screen->mSubHeader->GetTextCopy(), "Sub");
    EXPECT_EQ(screen->mBackground->mTargetOpacity, 0.0f) << "an opener may fade the background in";
    // The joined text comes from the keys, not the layout, so the screen has to apply it again
    // when it reloads.
    screen->Reload();
    EXPECT_EQ(screen->mAnnouncementText->GetTextCopy(), joined);
    EXPECT_EQ(screen->GetType(), 0x2Bu);
    EXPECT_TRUE(screen->mBlocksInputBelow);

    // Never pushed, so no manager removes it and the test deletes it itself. Its texts are already
    // there after construction.
    AnnouncementScreen* plain = VEL_NEW(AnnouncementScreen, &mScreens, std::vector<std::string>{}, "", 0.0f);
    EXPECT_EQ(plain->mAnnouncementText->GetTextCopy(), "") << "without keys the layout's text stays";
    EXPECT_EQ(plain->mSubHeader->GetTextCopy(), "");
    VEL_DELETE(plain);
}

TEST_F(AnnouncementScreenTest, TheArrowsAndTheSignatureFollowTheScroll)
{
    AnnouncementScreen* screen = Open(VEL_NEW(AnnouncementScreen, &mScreens, std::vector<std::string>{"K1"}, "", 0.0f));
    Frame(screen, {}, {});
    EXPECT_EQ(screen->mUpArrow->mTargetOpacity, 0.0f);
    EXPECT_EQ(screen->mDownArrow->mTargetOpacity, 0.0f) << "a text that fits shows no arrows";
    EXPECT_EQ(screen->mSignatureText->mTargetOpacity, 1.0f) << "and its signature at once";

    screen->mAnnouncementText->mContentHeight = 1000.0f;  // 600 to scroll
    // The new height reaches the arrows and the signature in the next frame, not when the field is
    // set.
    Frame(screen, {}, {});
    EXPECT_EQ(screen->mDownArrow->mTargetOpacity, 1.0f);
    EXPECT_EQ(screen->mSignatureText->mTargetOpacity, 0.0f);
    // Held Down scrolls by ScrollSpeed x dt: 10 px per 1/60 s.
    Frame(screen, {KeyboardButtonId::Down}, {});
    EXPECT_FLOAT_EQ(screen->mAnnouncementText->GetScrollOffset(), -10.0f);
    EXPECT_EQ(screen->mUpArrow->mTargetOpacity, 1.0f);
    // With the frame above, 71 frames of 10 px would reach 710, past the 600 there is to scroll.
    for (int i = 0; i < 70; ++i)
        Frame(screen, {KeyboardButtonId::Down}, {});
    EXPECT_FLOAT_EQ(screen->mAnnouncementText->GetScrollOffset(), -600.0f) << "the box clamps at its end";
    EXPECT_EQ(screen->mDownArrow->mTargetOpacity, 0.0f);
    EXPECT_EQ(screen->mSignatureText->mTargetOpacity, 1.0f) << "read to the end: the signature shows";
}

TEST_F(AnnouncementScreenTest, TheClosingKeysWaitForTheCloseDelayAndClosingRunsTheCallbacksOnce)
{
    const struct
    {
        const char* mName;
        KeyCode mKey;
    } keys[] = {{"Space", KeyboardButtonId::Space},
                {"Enter (Confirm)", KeyboardButtonId::Enter},
                {"I (MenuInfo)", KeyboardButtonId::KeyI}};
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key.mName);
        AnnouncementScreen* screen =
            Open(VEL_NEW(AnnouncementScreen, &mScreens, std::vector<std::string>{"K1"}, "", 0.75f));
        // Counted by reference: the callback lives in the screen, so the screen must be gone
        // before this local is, which the Step at the end of the pass sees to.
        int closed = 0;
        screen->mOnCloseCallbacks.push_back([&closed] { ++closed; });
        // 0.7 s with the key pressed at its end: not yet.
        Frame(screen, {}, {}, 0.35f);
        // Together 0.7 s. The key frame below adds 1/60 s, so the press comes at about 0.717 s,
        // still short of 0.75.
        Frame(screen, {}, {}, 0.35f);
        Frame(screen, {key.mKey}, {});
        EXPECT_EQ(closed, 0);
        // Brings the clock to about 0.817 s, past the delay, with the key up. The early press must
        // not be remembered and close the screen late.
        Frame(screen, {}, {}, 0.1f);
        EXPECT_EQ(closed, 0) << "released: nothing went down";
        Frame(screen, {key.mKey}, {});
        EXPECT_EQ(closed, 1) << "after 0.75 s the key closes it";
        EXPECT_EQ(screen->GetScreenState(), ScreenState::Hidden);
        screen->ExitScreen();
        EXPECT_EQ(closed, 1) << "a second exit does nothing";
        Step(2);
        // Only the address is compared; the screen itself may no longer be touched.
        ASSERT_NE(Top(), screen) << "removed";
    }
}

TEST_F(AnnouncementScreenTest, InKioskModeClosingBeginsTheKiosksMap)
{
    ConfigOptions::KioskMode = true;
    ConfigOptions::DirectLoad = std::string("Crypt01");
    AnnouncementScreen* screen = Open(VEL_NEW(AnnouncementScreen, &mScreens, std::vector<std::string>{"K1"}, "", 0.0f));
    screen->ExitScreen();
    EXPECT_EQ(screen->GetScreenState(), ScreenState::Hidden);
    EXPECT_EQ(World::Instance()->mBeginRequest, BeginRequest::LoadMap);
    EXPECT_EQ(World::Instance()->mNextMapName, "Crypt01");

    ConfigOptions::KioskMode = false;
    // The world still holds the first half's request, which the last check would otherwise see.
    // DirectLoad is left set, which shows that a map name alone starts nothing.
    World::Instance()->mBeginRequest = BeginRequest::NONE;
    Step();
    screen = Open(VEL_NEW(AnnouncementScreen, &mScreens, std::vector<std::string>{"K1"}, "", 0.0f));
    screen->ExitScreen();
    EXPECT_EQ(World::Instance()->mBeginRequest, BeginRequest::NONE) << "outside kiosk mode the profile is saved";
}

TEST_F(AnnouncementScreenTest, ScriptsOpenAnAnnouncementWithItsSignature)
{
    test::ScriptTestHost host;
    const ScriptActionArgs args = host.MakeArgs("{ MessageId = 'K9', SignatureId = 'Sig9' }");
    auto* screen = static_cast<AnnouncementScreen*>(mScreens.AddScreen("AnnouncementScreen", args));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Top(), screen);
    EXPECT_EQ(screen->mAnnouncementText->GetTextCopy(), "K9");
    EXPECT_EQ(screen->mSignatureText->GetTextCopy(), "Sig9");
    screen->ExitScreen();
    Step();
    // The same arguments go in under the patch notes' name, but here SignatureId must not reach
    // the signature text.
    auto* notes = static_cast<AnnouncementScreen*>(mScreens.AddScreen("PatchNotesScreen", args));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->GetType(), AnnouncementScreen::kType) << "the scripts' patch notes are an announcement";
    EXPECT_NE(notes->mSignatureText->GetTextCopy(), "Sig9");
}

// The announcement that ends the run (the demo's end) saves the profile once as it closes: the
// run's end saves it, the close adds no second save. Closing a direct run's end leaves the profile
// and its settings as they were.
TEST_F(AnnouncementScreenTest, TheRunsEndSavesTheProfileOnce)
{
    std::vector<std::string> saves;
    ProfileManager::sCallRecorder = [&saves](const std::string& call) { saves.push_back(call); };
    test::ScriptTestHost host;
    const ScriptActionArgs args = host.MakeArgs("{ MessageId = 'DemoComplete', EndsRun = true }");
    for (const bool direct : {false, true})
    {
        SCOPED_TRACE(direct);
        saves.clear();
        // The ended-run state outlives a pass, so it is forgotten before each one; the second pass
        // then marks its run as direct.
        EndedRuns::Forget();
        if (direct)
            EndedRuns::BeginDirectRun();
        // Set to true first so that its loss can be seen: the profile's own run must turn it
        // false, a direct run must leave it true.
        ConfigOptions::ValidCheckpoint = true;
        auto* screen = static_cast<AnnouncementScreen*>(mScreens.AddScreen("AnnouncementScreen", args));
        ASSERT_NE(screen, nullptr);
        screen->ExitScreen();
        EXPECT_EQ(saves.size(), direct ? 0u : 1u);
        EXPECT_EQ(ConfigOptions::ValidCheckpoint, direct) << "only the profile's own run leaves no checkpoint";
        Step();
    }
    // The recorder refers to the local list, so it has to be taken off before the test returns.
    ProfileManager::sCallRecorder = nullptr;
    EndedRuns::Forget();
}

TEST_F(AnnouncementScreenTest, PatchNotesCloseOnSpaceAndTheirScrollBarJumpsThroughTheText)
{
    PatchNotesScreen* notes =
        Open(VEL_NEW(PatchNotesScreen, &mScreens, std::vector<std::string>{"Notes1", "Notes2"}, 0.0f));
    EXPECT_EQ(notes->GetType(), 0x8000Bu);
    EXPECT_EQ(notes->mAnnouncementText->GetTextCopy(), "Notes1 \n  \n  \n Notes2");
    EXPECT_EQ(notes->mTitleText->GetTextCopy(), "") << "the patch notes keep the layout's title";
    Frame(notes, {}, {});
    EXPECT_EQ(notes->mScrollBar->mTargetOpacity, 0.0f) << "a short text has no scroll bar";

    // Up arrow at 200, down arrow at 800: the track runs from 250 to 750.
    const struct
    {
        float mY;
        float mFraction;
    } points[] = {{250.0f, 0.0f}, {750.0f, 1.0f}, {500.0f, 0.5f}, {210.0f, 0.0f}, {790.0f, 1.0f}};
    // The expected values follow (y - 250) / 500, held between 0 and 1: 500 gives 0.5, while 210
    // gives -0.08 and ends as 0, and 790 gives 1.08 and ends as 1.
    for (const auto& point : points)
        EXPECT_FLOAT_EQ(notes->TrackFraction(point.mY), point.mFraction) << point.mY;

    notes->mAnnouncementText->mContentHeight = 1400.0f;  // 1000 to scroll
    ConfigOptions::UseMouse = true;
    // Button 0 is held with the cursor at the bar's X and the track's foot: fraction 1 of 1000
    // gives an offset of -1000.
    Frame(notes, {}, {0}, kStep, Vector2(1500.0f, 750.0f));
    EXPECT_FLOAT_EQ(notes->mAnnouncementText->GetScrollOffset(), -1000.0f) << "held at the track's foot: the end";
    EXPECT_EQ(notes->mScrollBar->mTargetOpacity, 1.0f);
    // The tracker sits at 91 % of the way from the up to the down arrow.
    EXPECT_FLOAT_EQ(notes->mScrollBarTracker->GetPosition().y, 200.0f + 600.0f * 0.91f);
    Frame(notes, {}, {0}, kStep, Vector2(1500.0f, 250.0f));
    EXPECT_FLOAT_EQ(notes->mAnnouncementText->GetScrollOffset(), 0.0f) << "at its head: the top";
    // The same height as the foot of the track, but 500 px to its left. Were X ignored, the offset
    // would jump back to -1000.
    Frame(notes, {}, {0}, kStep, Vector2(1000.0f, 750.0f));
    EXPECT_FLOAT_EQ(notes->mAnnouncementText->GetScrollOffset(), 0.0f) << "held beside the bar: nothing";

    Frame(notes, {KeyboardButtonId::Space}, {});
    EXPECT_EQ(notes->GetScreenState(), ScreenState::Hidden);
}

TEST_F(AnnouncementScreenTest, TheSpoilerButtonRevealsAndHidesThePassagesAndFlashesOnce)
{
    PatchNotesScreen* notes = Open(VEL_NEW(PatchNotesScreen, &mScreens, std::vector<std::string>{"Notes1"}, 0.0f));
    EXPECT_FALSE(notes->mAnnouncementText->mSpoilerRevealed);
    // The qualified call runs GUIComponent's own Press, bypassing any version in the button class,
    // so no cursor or input frame is needed.
    notes->mRevealSpoilersButton->GUIComponent::Press({});
    EXPECT_TRUE(notes->mAnnouncementText->mSpoilerRevealed);
    EXPECT_EQ(notes->mRevealSpoilersButton->GetTextCopy(), PatchNotesScreen::kHideSpoilersKey);
    EXPECT_TRUE(notes->mSpoiler->mFlash.mActive);
    EXPECT_TRUE(notes->mSpoiler->mFlash.mExpireAfterCycle);
    notes->mRevealSpoilersButton->GUIComponent::Press({});
    EXPECT_FALSE(notes->mAnnouncementText->mSpoilerRevealed);
    EXPECT_EQ(notes->mRevealSpoilersButton->GetTextCopy(), PatchNotesScreen::kShowSpoilersKey);
}

}  // namespace
}  // namespace vel
